#include "BackendTerminator.h"
#include "TestDatabase.h"
#include "platform/db/BackgroundFetch.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"

#include <QSemaphore>
#include <QSqlQuery>
#include <QtTest>
#include <memory>

// A query read on a second session while the main connection serves other
// statements: it answers exactly as the main session would (its settings,
// its role, its parameters), and whenever the second session cannot or
// fails, the rows still come whole, from the main connection.
class TestBackgroundFetch : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void answersAsTheMainSession_data();
    void answersAsTheMainSession();
    void terminatedWhileRowsCome();
    void terminatedWhileRowsStream();
    void closedWhileTheStatementRuns();

private:
    int mainPid();
    bool onMain(const QString &sql);

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<db::Database> m_database;
    std::unique_ptr<BackendTerminator> m_terminator;
};

// Holds the second session once it has read `rows` rows, until kill() ends
// its server process and lets it go on.
class HeldSecondSession
{
public:
    explicit HeldSecondSession(int rows)
    {
        db::BackgroundFetch::setProbe(rows, [this](int backendPid) {
            m_pid = backendPid;
            m_reached.release();
            m_resume.acquire();
        });
    }
    ~HeldSecondSession() { db::BackgroundFetch::setProbe(-1, {}); }

    // False when the session never got there, was the main one, or did not end.
    bool kill(BackendTerminator &terminator, int mainPid)
    {
        if (!m_reached.tryAcquire(1, 60000))
            return false;
        const bool ended = m_pid != 0 && m_pid != mainPid
                           && terminator.terminate(m_pid) == QLatin1String("active") && terminator.terminated();
        m_resume.release();
        return ended;
    }

private:
    QSemaphore m_reached, m_resume;
    int m_pid = 0;
};

// Every row tells the session that made it and what that session had set.
static const QStringList kRows = {
    QStringLiteral("select g, g * 0.5 metade, date '2026-01-01' + g dia, repeat('x', g % 7) texto,"),
    QStringLiteral("       current_setting('vorta.empresa', true) empresa, current_setting('DateStyle') estilo,"),
    QStringLiteral("       cast(current_user as text) usuario, pg_backend_pid() pid"),
    QStringLiteral("  from generate_series(1, :ate) g order by g"),
};

void TestBackgroundFetch::initTestCase()
{
    m_db = std::make_unique<TestDatabase>();
    m_database = std::make_unique<db::Database>();
    m_database->attach(m_db->connectionName());
    m_terminator = std::make_unique<BackendTerminator>(m_db->databaseName());
    QVERIFY(m_terminator->isReady());
    // The session state the plug-in sets after connecting.
    QVERIFY(onMain(QStringLiteral("select set_config('vorta.empresa', '7', false)")));
    QVERIFY(onMain(QStringLiteral("select set_config('DateStyle', 'ISO, DMY', false)")));
}

void TestBackgroundFetch::cleanupTestCase()
{
    db::BackgroundFetch::setProbe(-1, {});
    m_terminator.reset();
    m_database.reset();
    m_db.reset();
}

int TestBackgroundFetch::mainPid()
{
    return BackendTerminator::backendPid(m_db->connectionName());
}

bool TestBackgroundFetch::onMain(const QString &sql)
{
    QSqlQuery q(QSqlDatabase::database(m_db->connectionName(), false));
    return q.exec(sql);
}

void TestBackgroundFetch::answersAsTheMainSession_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("user");
    QTest::addColumn<bool>("secondSession");
    QTest::newRow("idle session") << QString() << QString() << QString() << true;
    QTest::newRow("role set") << "set role vorta_user" << "reset role" << "vorta_user" << true;
    // Another session would not see what this one has not committed.
    QTest::newRow("inside a transaction") << "begin" << "rollback" << QString() << false;
}

void TestBackgroundFetch::answersAsTheMainSession()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(QString, user);
    QFETCH(bool, secondSession);
    const int pid = mainPid();

    db::Query plain;
    plain.setSql(kRows);
    plain.paramByName(QStringLiteral("ate")).setAsInteger(20000);
    db::Query background;
    background.setSql(kRows);
    background.paramByName(QStringLiteral("ate")).setAsInteger(20000);
    int beforeOpen = 0;
    background.beforeOpen = [&beforeOpen](db::Query &) { ++beforeOpen; };

    if (!before.isEmpty())
        QVERIFY(onMain(before));
    const auto undo = qScopeGuard([&] {
        if (!after.isEmpty())
            onMain(after);
    });
    background.openInBackground();
    QCOMPARE(background.isOpen(), !secondSession);
    // The main connection serves other statements meanwhile.
    plain.open();
    background.open();
    QVERIFY(background.isOpen());
    QCOMPARE(beforeOpen, 1);

    QCOMPARE(background.recordCount(), 20000);
    QCOMPARE(background.fieldCount(), plain.fieldCount());
    const int pidField = background.fieldIndex(QStringLiteral("pid"));
    QCOMPARE(background.value(QStringLiteral("empresa")).toString(), QStringLiteral("7"));
    QCOMPARE(background.value(QStringLiteral("estilo")).toString(), QStringLiteral("ISO, DMY"));
    QCOMPARE(background.value(QStringLiteral("usuario")).toString(),
             user.isEmpty() ? plain.value(QStringLiteral("usuario")).toString() : user);
    if (secondSession)
        QVERIFY(background.value(pidField).toInt() != pid);
    else
        QCOMPARE(background.value(pidField).toInt(), pid);
    for (int row = 0; row < 20000; ++row)
        for (int f = 0; f < plain.fieldCount(); ++f) {
            if (f == pidField)
                continue;
            const QVariant a = background.valueAt(row, f), b = plain.valueAt(row, f);
            if (a != b || a.metaType() != b.metaType())
                QFAIL(qPrintable(QStringLiteral("row %1, %2: %3 against %4")
                                     .arg(row)
                                     .arg(plain.fieldName(f), a.toString(), b.toString())));
        }
}

void TestBackgroundFetch::terminatedWhileRowsCome()
{
    // The second session's server process ends while it sends: its rows are
    // dropped, and the main connection reads the whole result instead.
    const int pid = mainPid();
    HeldSecondSession held(5000);
    db::Query q;
    q.setSql(kRows);
    q.paramByName(QStringLiteral("ate")).setAsInteger(1000000);
    q.openInBackground();
    QVERIFY(held.kill(*m_terminator, pid));
    q.open();
    QCOMPARE(q.recordCount(), 1000000);
    q.moveTo(999999);
    QCOMPARE(q.value(QStringLiteral("g")).toInt(), 1000000);
    QCOMPARE(q.value(QStringLiteral("pid")).toInt(), pid);
}

void TestBackgroundFetch::terminatedWhileRowsStream()
{
    // Streamed rows already taken cannot be read again: a second session
    // that ends while it sends ends the reading with the server's error,
    // never with a shorter result.
    HeldSecondSession held(5000);
    db::Query q;
    q.setSql(kRows);
    q.paramByName(QStringLiteral("ate")).setAsInteger(1000000);
    q.setUnidirectional(true);
    q.openInBackground();
    q.open();
    QVERIFY(held.kill(*m_terminator, mainPid()));
    int rows = 0;
    bool failed = false;
    try {
        for (; !q.eof(); q.next()) {
            ++rows;
            q.releaseRowsBefore(q.recNo());
        }
    } catch (const db::DatabaseError &e) {
        failed = true;
        QVERIFY2(!e.message().isEmpty(), qPrintable(e.message()));
    }
    QVERIFY(failed);
    QVERIFY2(rows < 1000000, qPrintable(QString::number(rows)));
}

void TestBackgroundFetch::closedWhileTheStatementRuns()
{
    // Closing the query cancels the statement on the server instead of
    // waiting for it (the test would time out on the sleep).
    db::Query q;
    q.setSql({QStringLiteral("select pg_sleep(900) dorme")});
    q.openInBackground();
    QVERIFY(!q.isOpen());
    QTest::qWait(300);
    q.close();
    QVERIFY(!q.isOpen());
    QSqlQuery check(QSqlDatabase::database(m_db->connectionName(), false));
    QVERIFY(check.exec(QStringLiteral("select count(*) from pg_stat_activity where state = 'active'"
                                      " and query like 'select pg_sleep(900)%'"))
            && check.next());
    QCOMPARE(check.value(0).toInt(), 0);
    // And the query opens again as usual afterwards.
    q.setSql({QStringLiteral("select 1 um")});
    q.openInBackground();
    q.open();
    QCOMPARE(q.value(QStringLiteral("um")).toInt(), 1);
}

QTEST_GUILESS_MAIN(TestBackgroundFetch)
#include "tst_background_fetch.moc"
