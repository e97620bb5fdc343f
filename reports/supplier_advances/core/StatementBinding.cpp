/*
 * Carries the filters into a statement in two parts: bindRun sets the parameters of the run, and
 * beforeOpen switches optional SQL blocks by name and binds the order parameters that go with
 * them.
 */
#include "StatementBinding.h"

#include "platform/db/Query.h"
#include "session/UtilRotinas.h"

namespace advances {

namespace {

QString yesNo(bool on)
{
    return on ? QStringLiteral("S") : QStringLiteral("N");
}

} // namespace

void bindRun(db::Query &q, const Filters &f)
{
    q.paramByName(QStringLiteral("codigo_empresa")).setAsFloat(double(f.company));
    q.paramByName(QStringLiteral("codigo_fornecedor")).setAsFloat(f.supplier);
    q.paramByName(QStringLiteral("empenho")).setAsFloat(f.commitment);
    q.paramByName(QStringLiteral("data_inicial")).setAsDate(f.start);
    q.paramByName(QStringLiteral("data_final")).setAsDate(f.end);
    q.paramByName(QStringLiteral("data_base")).setAsDate(f.base);
    q.paramByName(QStringLiteral("filtra_rede")).setAsFloat(f.supplierNetwork ? 1 : 0);
    q.paramByName(QStringLiteral("pendente")).setAsString(yesNo(f.pending));
    q.paramByName(QStringLiteral("compensado")).setAsString(yesNo(f.settled));
}

void beforeOpen(db::Query &q, const Filters &f, bool masterStatement)
{
    const bool alphabetic = f.order == SupplierOrder::Alphabetic;
    // The two calls take opposite conditions, so exactly one ordering block is active.
    HabilitaBlocoSQL(q, {QStringLiteral("ORDEM_NUMERICA")}, !alphabetic);
    HabilitaBlocoSQL(q, {QStringLiteral("ORDEM_ALFABETICA")}, alphabetic);
    if (!masterStatement)
        return;
    // The purchase number alone decides: a year given with number 0 leaves the block off. The
    // blocks are switched before their parameters are bound, because switching rewrites the
    // statement.
    HabilitaBlocoSQL(q, {QStringLiteral("ORDEM_COMPRA")}, f.purchaseNumber > 0);
    HabilitaBlocoSQL(q, {QStringLiteral("ORDEM_VENDA")}, f.salesOrder > 0);
    q.paramByName(QStringLiteral("NUMERO_ORDEM_COMPRA")).setAsFloat(f.purchaseNumber);
    q.paramByName(QStringLiteral("ANO_ORDEM_COMPRA")).setAsFloat(f.purchaseYear);
    q.paramByName(QStringLiteral("ID_ORDEM_VENDA")).setAsFloat(f.salesOrder);
}

} // namespace advances
