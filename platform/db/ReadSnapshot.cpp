#include "ReadSnapshot.h"
#include "Database.h"
#include "Dialect.h"
#include "PgHandle.h"
#include "Query.h"

#include <QSqlQuery>

namespace db {

ReadSnapshot::ReadSnapshot(Database &db) : m_db(db)
{
    const QString &begin = db.dialect().readSnapshotBegin();
    if (begin.isEmpty() || db.streaming())
        return;
    const QSqlDatabase c = db.connection();
    if (PGconn *conn = pgConnOf(c); conn && PQtransactionStatus(conn) != PQTRANS_IDLE)
        return;
    QSqlQuery q(c);
    // A session that cannot begin one reads as it did before: each
    // statement at its own moment. A lost connection fails the statements.
    if (!q.exec(begin))
        return;
    m_begun = true;
    if (!db.dialect().sharesSnapshots())
        return;
    if (q.exec(QStringLiteral("SELECT pg_export_snapshot()")) && q.next()) {
        db.setSharedSnapshot(q.value(0).toString());
        return;
    }
    // A server that cannot export it (a standby of an older server) has
    // aborted the transaction: begun again, kept to this session.
    q.exec(QStringLiteral("ROLLBACK"));
    m_begun = q.exec(begin);
}

ReadSnapshot::~ReadSnapshot()
{
    if (!m_begun)
        return;
    m_db.setSharedSnapshot(QString());
    // A listing stopped half-way still has its rows coming on this session.
    if (Query *streaming = m_db.streaming())
        streaming->close();
    // A session gone since took its transaction with it.
    if (!m_db.isConnected() || m_db.connectionLost())
        return;
    QSqlQuery q(m_db.connection());
    q.exec(QStringLiteral("ROLLBACK"));
}

} // namespace db
