#include "FilterChecks.h"
#include "AgeLimits.h"
#include "Statements.h"

#include "platform/db/Query.h"
#include "session/UtilRotinas.h"

#include <QCoreApplication>
#include <cmath>
#include <functional>

namespace advances {

namespace {

const QString Todos = QStringLiteral("< Todos >");
const QString Todas = QStringLiteral("< Todas >");

// The window's own texts: one translation context for the report.
QString text(const char *source)
{
    return QCoreApplication::translate("TF_RelAcompanhamentoAdiantFornec", source);
}

Refusal warning(const char *message, const char *field)
{
    return {text(message), Severity::Warning, QString::fromLatin1(field)};
}

} // namespace

Filters defaultFilters()
{
    Filters f;
    f.company = RetornaEmpresaAtual();
    // One reading of the server's clock per field, as each field is set.
    f.start = RetornaDataHoraServidor().date();
    f.end = RetornaDataHoraServidor().date();
    f.base = RetornaDataHoraServidor().date();
    // The workstation's year, not the server's.
    f.purchaseYear = QDate::currentDate().year();
    return f;
}

QString wholeNumberText(double value)
{
    if (!std::isfinite(value))
        value = 0;
    QString s = QString::number(value, 'f', 0);
    if (s == QLatin1String("-0"))
        s = QStringLiteral("0");
    return s;
}

CodeCheck checkSupplier(double code)
{
    if (code == 0)
        return {Todos, {}};
    const QVariant name = RetornaValorCampo(QStringLiteral("VORTA_MAT.FORNECEDOR"), QStringLiteral("RAZAO_SOCIAL"),
                                            QStringLiteral("CODIGO_FORNECEDOR"), QString(), code);
    // An unknown code would print an empty listing as if the supplier had
    // no advances: refused like the other codes.
    if (name.isNull())
        return {QString(), warning("Fornecedor inexistente!!", "edtFornecedor")};
    return {name.toString(), {}};
}

CodeCheck checkCommitment(double code)
{
    if (code == 0)
        return {Todos, {}};
    db::Query q(nullptr, QStringLiteral("Data_Base"));
    q.setSql(advances::reportStatement(QStringLiteral("commitment_check")));
    q.paramByName(QStringLiteral("codigo_empenho")).setAsFloat(code);
    q.open();
    CodeCheck c;
    c.name = q.isEmpty() ? QString() : q.value(QStringLiteral("descricao")).toString();
    // The first failure counts.
    if (q.isEmpty())
        c.refusal = warning("Empenho inexistente!!", "NumEdit2");
    else if (q.value(QStringLiteral("ativo")).toDouble() == 0)
        c.refusal = warning("Empenho Desativado!!", "NumEdit2");
    else if (q.value(QStringLiteral("tipo_empenho_financeiro")).toDouble() == 0)
        c.refusal = warning("Empenho não ativado para Financeiro!!", "NumEdit2");
    return c;
}

CodeCheck checkSalesOrder(double id, qint64 company)
{
    if (id <= 0)
        return {Todas, {}};
    const QVariant contract = RetornaValorCampo(
        QStringLiteral("vorta_ven.ordem_venda"), QStringLiteral("numero_referencia_frigorifico"),
        QStringLiteral("id_ordem_venda"), QStringLiteral("codigo_empresa = ") + QString::number(company), id);
    // The typed order stays in its field, so that a run never widens the filter.
    if (contract.isNull())
        return {QString(), warning("Ordem Venda não localizada! Por favor verifique!", "edtOrdemVenda")};
    return {contract.toString(), {}};
}

CodeCheck checkPurchaseOrder(const QString &yearText, const QString &numberText)
{
    const QString number = numberText.trimmed();
    // An emptied field means no order, as 0 does (the statement could not
    // read an empty text as a number).
    if (number == QLatin1String("0") || number.isEmpty())
        return {Todas, {}};
    QString year = yearText.trimmed();
    if (year.isEmpty())
        year = QStringLiteral("0");
    bool exists = false;
    {
        // Any order with that number (and year, unless 0), in any company.
        db::Query q(nullptr, QStringLiteral("Data_Base"));
        q.setSql(advances::reportStatement(QStringLiteral("purchase_order_check")));
        q.paramByName(QStringLiteral("AnoOrdem")).setAsString(year);
        q.paramByName(QStringLiteral("NoOrdem")).setAsString(number);
        q.open();
        exists = !q.isEmpty();
    }
    if (!exists)
        return {Todas, Refusal{text("Ordem inexistente !"), Severity::Error, QStringLiteral("edtNumeroOrdemCompra")}};
    return {QString(), {}};
}

Refusal dateRefusal(const QString &typed, const QString &field)
{
    const QString t = typed.trimmed();
    return {t.isEmpty() ? text("Data não informada! Informe uma data no formato dd/mm/aaaa.")
                        : text("Data inválida: \"%1\". Informe uma data no formato dd/mm/aaaa.").arg(t),
            Severity::Warning, field};
}

std::optional<Refusal> checkPeriod(const Filters &f)
{
    if (f.end < f.start)
        return Refusal{text("A data inicial não pode ser maior que a final!"), Severity::Warning, QString()};
    return {};
}

std::optional<Refusal> checkAgeLimits(const Filters &f)
{
    if (f.listing != Listing::Ageing)
        return {};
    const QString error = ageing::limitsError(f.ageLimits);
    if (error.isEmpty())
        return {};
    return Refusal{error, Severity::Warning, QStringLiteral("edtFaixas")};
}

std::optional<Refusal> checkFilters(const Filters &f)
{
    if (!f.start.isValid())
        return dateRefusal(QString(), QStringLiteral("cxDateEdit1"));
    if (!f.end.isValid())
        return dateRefusal(QString(), QStringLiteral("cxDateEdit2"));
    // One after the other: a refused code ends the checks.
    const std::function<CodeCheck()> codes[] = {
        [&] { return checkSupplier(f.supplier); },
        [&] { return checkCommitment(f.commitment); },
        [&] { return checkSalesOrder(f.salesOrder, f.company); },
        [&] { return checkPurchaseOrder(wholeNumberText(f.purchaseYear), wholeNumberText(f.purchaseNumber)); },
    };
    for (const auto &check : codes)
        if (std::optional<Refusal> r = check().refusal)
            return r;
    if (!f.base.isValid())
        return dateRefusal(QString(), QStringLiteral("cxDateEdit3"));
    if (std::optional<Refusal> r = checkPeriod(f))
        return r;
    return checkAgeLimits(f);
}

} // namespace advances
