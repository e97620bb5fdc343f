/*
 * Finds out whether the ledger can be read through its view, and says what stands in the way. The
 * rows of one catalogue query are reduced to a single fault, tested from the broadest cause to the
 * narrowest: view, right to read, column. checkLedgerView runs the same test with the default for
 * readsLatest and turns a fault into an exception whose text is meant for the user.
 */
#include "LedgerView.h"
#include "Statements.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"

#include <QSet>

namespace advances {

QStringList ledgerViewColumns()
{
    return {QStringLiteral("conta_contabil"), QStringLiteral("codigo_empresa"), QStringLiteral("codigo_fornecedor"),
            QStringLiteral("chave_documento"), QStringLiteral("data"),           QStringLiteral("debito"),
            QStringLiteral("credito")};
}

LedgerViewFault ledgerViewFault(const QString &databaseAlias, bool readsLatest)
{
    db::Query q(nullptr, databaseAlias);
    q.setSql(reportStatement(QStringLiteral("ledger_view_check")));
    q.setReadsLatest(readsLatest);
    q.open();
    const int view = q.fieldIndex(QStringLiteral("visao"));
    const int column = q.fieldIndex(QStringLiteral("coluna"));
    QSet<QString> columns;
    bool found = false;
    for (int row = 0; row < q.recordCount(); ++row) {
        // One row that names the view is enough, even when its column is null; such a null enters
        // the set as an empty name.
        found = found || !q.valueAt(row, view).isNull();
        columns.insert(q.valueAt(row, column).toString());
    }
    q.close();
    using Kind = LedgerViewFault::Kind;
    // Must come before the test for an empty set: a missing view leaves no columns either and
    // would pass for an unreadable one.
    if (!found)
        return {Kind::NoView, {}};
    // Columns are listed only to whom may read them.
    columns.remove(QString());
    if (columns.isEmpty())
        return {Kind::Unreadable, {}};
    // The order of ledgerViewColumns decides which name is reported: with data and credito both
    // absent, the fault names data.
    for (const QString &name : ledgerViewColumns())
        if (!columns.contains(name))
            return {Kind::NoColumn, name};
    return {};
}

void checkLedgerView(const QString &databaseAlias)
{
    const LedgerViewFault fault = ledgerViewFault(databaseAlias);
    switch (fault.kind) {
    case LedgerViewFault::Kind::None:
        return;
    case LedgerViewFault::Kind::NoView:
        throw db::DatabaseError(
            QStringLiteral("A visão %1, pela qual o relatório lê a contabilidade, não existe.").arg(LedgerViewName));
    case LedgerViewFault::Kind::Unreadable:
        throw db::DatabaseError(
            QStringLiteral("A visão %1 existe, mas o usuário do relatório não pode lê-la.").arg(LedgerViewName));
    case LedgerViewFault::Kind::NoColumn:
        throw db::DatabaseError(QStringLiteral("A visão %1 não tem a coluna %2.").arg(LedgerViewName, fault.column));
    }
}

} // namespace advances
