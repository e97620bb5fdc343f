#pragma once
#include <QString>
#include <QVariant>

class QSqlQuery;

namespace db {

class Database;

// A statement as the driver runs it: the text with the engine's placeholders
// and forms, and the values for them in order. SqlStatement::prepare() makes
// it; the query runs it on the main connection and BackgroundFetch on a
// second session, so both send exactly the same.
struct PreparedStatement
{
    QString text;
    QVariantList values;
    // Run unprepared: an anonymous block without parameters cannot be
    // prepared on PostgreSQL (Dialect::mustExecDirectly).
    bool direct = false;

    // Runs it on `q`; false with q.lastError() set when it fails.
    bool run(QSqlQuery &q) const;
    // Runs it on `q`, a query on `db`'s connection; throws DatabaseError
    // with the database's text when it fails.
    void exec(Database &db, QSqlQuery &q) const;
};

} // namespace db
