/*
 * Sends a finished statement through a query, either directly or by prepare, bind and execute, and
 * turns a failure into a DatabaseError for callers of exec().
 */
#include "PreparedStatement.h"
#include "Database.h"
#include "DatabaseError.h"

#include <QSqlError>
#include <QSqlQuery>

namespace db {

bool PreparedStatement::run(QSqlQuery &q) const
{
    if (direct)
        return q.exec(text);
    if (!q.prepare(text))
        return false;
    for (const QVariant &v : values)
        q.addBindValue(v);
    return q.exec();
}

void PreparedStatement::exec(Database &db, QSqlQuery &q) const
{
    if (!run(q))
        throw DatabaseError(db.errorText(q.lastError()));
}

} // namespace db
