#include "BufferedRows.h"
#include "Database.h"

#include <QSqlError>
#include <QSqlQuery>

namespace db {

void BufferedRows::read(Database &db, QSqlQuery &result)
{
    readFields(result);
    while (readRow(result)) {
    }
    // next() answers false at the end and on a failure alike (the driver
    // reads a forward-only result row by row, so a dropped connection or a
    // server error can end it half-way). Part of a result is no result.
    if (result.lastError().isValid() || db.connectionLost())
        fail(db, result);
}

} // namespace db
