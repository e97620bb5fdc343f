#pragma once
#include <QString>
#include <QStringList>

namespace advances {

// The one view the report reads the ledger through, and its columns.
inline const QString LedgerViewName = QStringLiteral("vorta_ctb.razao_adiantamento");
QStringList ledgerViewColumns();

// What the database `databaseAlias` lacks of the view: nothing (None), the
// view, the right to read it, or a column (the first one missing). With
// `readsLatest` the catalogue is read as it is now, not in a run's moment.
struct LedgerViewFault
{
    enum class Kind { None, NoView, Unreadable, NoColumn };
    Kind kind = Kind::None;
    QString column;   // NoColumn: the one missing
};
LedgerViewFault ledgerViewFault(const QString &databaseAlias, bool readsLatest = false);

// Throws db::DatabaseError naming the view, or the first of its columns,
// that the database `databaseAlias` does not have.
void checkLedgerView(const QString &databaseAlias);

} // namespace advances
