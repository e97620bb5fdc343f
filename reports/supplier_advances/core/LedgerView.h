#pragma once
#include <QString>
#include <QStringList>

namespace advances {

// The one view the report reads the ledger through, and its columns.
inline const QString LedgerViewName = QStringLiteral("vorta_ctb.razao_adiantamento");
QStringList ledgerViewColumns();

// Throws db::DatabaseError naming the view, or the first of its columns,
// that the database `databaseAlias` does not have.
void checkLedgerView(const QString &databaseAlias);

} // namespace advances
