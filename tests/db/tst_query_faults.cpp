#include "BackendTerminator.h"
#include "TestDatabase.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QtTest>
#include <memory>

// Faults of the server under a query: the backend terminated while rows
// stream, a server error in a long result, a connection dropped
// while idle, the server unreachable and back again. A query that did not
// get its whole result throws the server's text and holds no rows; the next
// statement reopens the connection by itself.
class TestQueryFaults : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void terminatedWhileRowsStream_data();
    void terminatedWhileRowsStream();
    void serverErrorKeepsTheConnection();
    void droppedWhileIdleIsReopened_data();
    void droppedWhileIdleIsReopened();
    void serverAwayThenBack_data();
    void serverAwayThenBack();
    void errorTextIsNeverEmpty();

private:
    // The alias of the attached component or of the one with its own login.
    static QString alias(bool own) { return own ? QStringLiteral("Propria") : QStringLiteral("Data_Base"); }
    int pidOf(bool own);
    // Both components' connections (the attached one is the test's own).
    void dropConnection(bool own);

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<db::Database> m_attached;
    std::unique_ptr<db::Database> m_own;
    std::unique_ptr<BackendTerminator> m_terminator;
    int m_connects = 0;
};

// Enough rows that the server is still sending when the client holds a few
// thousand: far more than the socket buffers between them.
static const QString kLongResult = QStringLiteral("select g, repeat('x', 40) t from generate_series(1, 1000000) g");

void TestQueryFaults::initTestCase()
{
    m_db = std::make_unique<TestDatabase>();
    m_attached = std::make_unique<db::Database>(alias(false));
    m_attached->attach(m_db->connectionName());
    m_own = std::make_unique<db::Database>(alias(true));
    m_own->setParams({QStringLiteral("SERVER NAME=") + m_db->databaseName()});
    m_own->afterConnect = [this](db::Database &db) {
        ++m_connects;
        db::Query q(nullptr, db.alias());
        q.setSql({QStringLiteral("select set_config('application_name', 'vorta_faults', false)")});
        q.open();
    };
    m_terminator = std::make_unique<BackendTerminator>(m_db->databaseName());
    QVERIFY(m_terminator->isReady());
}

void TestQueryFaults::cleanupTestCase()
{
    m_terminator.reset();
    m_own.reset();
    m_attached.reset();
    m_db.reset();
}

int TestQueryFaults::pidOf(bool own)
{
    db::Query q(nullptr, alias(own));
    q.setSql({QStringLiteral("select pg_backend_pid() pid")});
    q.open();
    return q.value(QStringLiteral("pid")).toInt();
}

void TestQueryFaults::terminatedWhileRowsStream_data()
{
    QTest::addColumn<bool>("own");
    QTest::addColumn<int>("afterRows");
    QTest::addColumn<bool>("unidirectional");
    QTest::newRow("attached, first row") << false << 1 << false;
    QTest::newRow("attached, 20000 rows") << false << 20000 << false;
    QTest::newRow("own login, 5000 rows") << true << 5000 << false;
    // Read as the cursor moves: the cut shows on the move that finds it.
    QTest::newRow("unidirectional, first row") << false << 1 << true;
    QTest::newRow("unidirectional, 20000 rows") << false << 20000 << true;
    QTest::newRow("unidirectional, own login") << true << 5000 << true;
}

void TestQueryFaults::terminatedWhileRowsStream()
{
    QFETCH(bool, own);
    QFETCH(int, afterRows);
    QFETCH(bool, unidirectional);
    const int pid = pidOf(own);
    const int connectsBefore = m_connects;

    db::Query q(nullptr, alias(own));
    db::QueryModel *model = q.model();
    q.setUnidirectional(unidirectional);
    q.setSql({kLongResult});
    m_terminator->terminateWhileFetching(pid, afterRows);
    try {
        q.open();
        int rows = 0;
        for (; !q.eof(); q.next()) {
            q.releaseRowsBefore(q.recNo());
            ++rows;
        }
        QFAIL(qPrintable(QStringLiteral("a cut result looked complete: %1 rows").arg(std::max(rows, q.recordCount()))));
    } catch (const db::DatabaseError &e) {
        // The client library's words follow ours: the server had no time to
        // say more while it was sending.
        QVERIFY2(e.message().startsWith(QStringLiteral("Conexão com o banco de dados perdida.\n")),
                 qPrintable(e.message()));
        QVERIFY2(e.message().contains(QLatin1String("server closed the connection unexpectedly"))
                     || e.message().contains(QLatin1String("terminating connection due to administrator command")),
                 qPrintable(e.message()));
    }
    // The server was still sending when its process ended.
    QVERIFY(m_terminator->terminated());
    QCOMPARE(m_terminator->stateAtTermination(), QStringLiteral("active"));
    QVERIFY(!q.isOpen());
    QCOMPARE(q.recordCount(), 0);
    QCOMPARE(q.fieldCount(), 0);
    QCOMPARE(model->rowCount(), 0);

    // The next statement runs on a new connection, with its session set up.
    const int newPid = pidOf(own);
    QVERIFY(newPid != 0 && newPid != pid);
    if (own) {
        QCOMPARE(m_connects, connectsBefore + 1);
        db::Query setting(nullptr, alias(own));
        setting.setSql({QStringLiteral("select current_setting('application_name') app")});
        setting.open();
        QCOMPARE(setting.value(QStringLiteral("app")).toString(), QStringLiteral("vorta_faults"));
    }
    q.setSql({QStringLiteral("select g from generate_series(1, 30000) g")});
    q.open();
    while (!q.eof())
        q.next();
    QCOMPARE(q.recordCount(), 30000);
}

void TestQueryFaults::serverErrorKeepsTheConnection()
{
    // An error of the statement itself is not a lost connection: the text
    // is the server's alone and the same session goes on.
    const int pid = pidOf(false);
    db::Query q;
    q.setSql({QStringLiteral("select g, 1 / (g - 150000) r from generate_series(1, 300000) g")});
    try {
        q.open();
        QFAIL(qPrintable(QStringLiteral("a cut result looked complete: %1 rows").arg(q.recordCount())));
    } catch (const db::DatabaseError &e) {
        QVERIFY2(e.message().startsWith(QLatin1String("ERROR:  division by zero")), qPrintable(e.message()));
    }
    QVERIFY(!q.isOpen());
    QCOMPARE(q.recordCount(), 0);
    QCOMPARE(pidOf(false), pid);
}

void TestQueryFaults::droppedWhileIdleIsReopened_data()
{
    QTest::addColumn<bool>("own");
    QTest::newRow("attached") << false;
    QTest::newRow("own login") << true;
}

void TestQueryFaults::dropConnection(bool own)
{
    const int pid = pidOf(own);
    QCOMPARE(m_terminator->terminate(pid), QStringLiteral("idle"));
    QVERIFY(m_terminator->terminated());
}

void TestQueryFaults::droppedWhileIdleIsReopened()
{
    // Nothing failed yet: the dead connection is noticed before the
    // statement, so the user never sees an error for it.
    QFETCH(bool, own);
    const int pid = pidOf(own);
    dropConnection(own);
    db::Query q(nullptr, alias(own));
    q.setSql({QStringLiteral("select count(*) n from generate_series(1, 10)")});
    q.open();
    QCOMPARE(q.value(QStringLiteral("n")).toInt(), 10);
    QVERIFY(pidOf(own) != pid);
    // Statements without rows reconnect as well.
    dropConnection(own);
    db::Query exec(nullptr, alias(own));
    exec.setSql({QStringLiteral("select pg_sleep(0)")});
    exec.execSql();
}

void TestQueryFaults::serverAwayThenBack_data()
{
    QTest::addColumn<bool>("own");
    QTest::newRow("attached") << false;
    QTest::newRow("own login") << true;
}

void TestQueryFaults::serverAwayThenBack()
{
    // The server is made unreachable by pointing the connection at a port
    // where nothing listens (the shared cluster itself stays up).
    QFETCH(bool, own);
    pidOf(own);
    dropConnection(own);
    QSqlDatabase host = QSqlDatabase::database(m_db->connectionName(), false);
    const int port = host.port();
    const QByteArray envPort = qgetenv("VORTA_DB_PORT");
    if (own)
        qputenv("VORTA_DB_PORT", "1");
    else
        host.setPort(1);

    db::Query q(nullptr, alias(own));
    q.setSql({QStringLiteral("select 1 um")});
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            q.open();
            QFAIL("ran without a server");
        } catch (const db::DatabaseError &e) {
            QVERIFY2(e.message().contains(QLatin1String("Connection refused")), qPrintable(e.message()));
        }
    }

    if (own) {
        if (envPort.isNull())
            qunsetenv("VORTA_DB_PORT");
        else
            qputenv("VORTA_DB_PORT", envPort);
    } else {
        host.setPort(port);
    }
    q.open();
    QCOMPARE(q.value(QStringLiteral("um")).toInt(), 1);
}

void TestQueryFaults::errorTextIsNeverEmpty()
{
    QCOMPARE(db::DatabaseError(QString()).message(), db::DatabaseError::noReason());
    QCOMPARE(db::DatabaseError(QStringLiteral(" \n")).message(), db::DatabaseError::noReason());
    QCOMPARE(QString::fromStdString(db::DatabaseError(QString()).what()), db::DatabaseError::noReason());
    // A failure without a word from the server or the driver, on a
    // connection that is gone, says so.
    const int pid = pidOf(false);
    m_terminator->terminate(pid);
    QCOMPARE(m_attached->errorText(QSqlError()), QStringLiteral("Conexão com o banco de dados perdida."));
    pidOf(false);
    QCOMPARE(m_attached->errorText(QSqlError()), db::DatabaseError::noReason());
}

QTEST_GUILESS_MAIN(TestQueryFaults)
#include "tst_query_faults.moc"
