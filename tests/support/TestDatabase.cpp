/*
 * Creates a throwaway PostgreSQL database per object through scripts/pg.sh, opens a named Qt
 * connection on it, and closes and drops both on destruction. Single statements use that
 * connection, while scripts run in a separate psql session and so see only what the connection has
 * committed. A failed setup aborts the process; later failures give a warning.
 */
#include "TestDatabase.h"
#include "platform/db/ConnectionSettings.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QUuid>
#include <QtTest>

QString TestDatabase::sourceDir()
{
    const QByteArray env = qgetenv("VORTA_SOURCE_DIR");
    return env.isEmpty() ? QStringLiteral(VORTA_SOURCE_DIR) : QString::fromLocal8Bit(env);
}

bool TestDatabase::execute(const QString &sql, const QString &connection)
{
    QSqlQuery q(QSqlDatabase::database(connection));
    if (!q.exec(sql)) {
        qWarning("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
        return false;
    }
    return true;
}

void runSql(const QString &sql)
{
    // QVERIFY2 returns from this function only, so a calling test must check currentTestFailed()
    // if it should stop too.
    QVERIFY2(TestDatabase::execute(sql), qPrintable(sql));
}

int TestDatabase::pg(const QStringList &args, QByteArray *output)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("bash"), QStringList{sourceDir() + QStringLiteral("/scripts/pg.sh")} + args);
    p.waitForFinished(300000);
    const QByteArray out = p.readAll();
    if (output)
        *output = out;
    if (p.exitCode() != 0)
        qWarning("pg.sh %s: %s", qPrintable(args.join(' ')), out.constData());
    // A crash becomes -1, because exitCode() has a meaning only after a normal exit.
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

TestDatabase::TestDatabase(const QString &connectionName)
    : m_connection(connectionName)
{
    static bool ensured = false;
    if (!ensured) {
        if (pg({QStringLiteral("ensure")}) != 0)
            qFatal("could not start the private PostgreSQL");
        ensured = true;
    }
    // Lower-casing comes before the filter, which would otherwise drop capitals: "Tst-Ab" gives
    // "t_tstab_" plus ten random hex digits, which keep simultaneous runs apart.
    m_database = QStringLiteral("t_%1_%2")
                     .arg(QCoreApplication::applicationName().toLower().remove(QRegularExpression("[^a-z0-9_]")))
                     .arg(QUuid::createUuid().toString(QUuid::Id128).left(10));
    if (pg({QStringLiteral("createdb"), m_database}) != 0)
        qFatal("could not create the test database");

    db::ConnectionSettings s = db::ConnectionSettings::load();
    s.database = m_database;
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_connection);
    s.applyTo(db);
    if (!db.open())
        qFatal("could not connect to the test database: %s", qPrintable(db.lastError().text()));
}

TestDatabase::~TestDatabase()
{
    {
        // Scoped so that this handle is gone before removeDatabase(), which warns while a copy is
        // still in use; false avoids reopening the connection.
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        if (db.isValid())
            db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
    // Comes last, as PostgreSQL refuses to drop a database that still has sessions.
    pg({QStringLiteral("dropdb"), m_database});
}

bool TestDatabase::runScript(const QString &databaseName, const QString &sql)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    // Without ON_ERROR_STOP psql would carry on past a failed statement and still exit with 0.
    p.start(QStringLiteral("bash"), {sourceDir() + QStringLiteral("/scripts/pg.sh"), QStringLiteral("psql"),
                                     QStringLiteral("-q"), QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"),
                                     QStringLiteral("-d"), databaseName});
    p.write(sql.toUtf8());
    // Gives psql its end of input; without it psql would keep waiting for more.
    p.closeWriteChannel();
    p.waitForFinished(120000);
    if (p.exitCode() != 0) {
        qWarning("psql failed: %s", p.readAll().constData());
        return false;
    }
    return true;
}

bool TestDatabase::runSuperScript(const QString &sql) const
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("bash"), {sourceDir() + QStringLiteral("/scripts/pg.sh"), QStringLiteral("superpsql"),
                                     QStringLiteral("-d"), m_database, QStringLiteral("-c"), sql});
    p.waitForFinished(120000);
    if (p.exitCode() != 0) {
        qWarning("psql failed: %s", p.readAll().constData());
        return false;
    }
    return true;
}
