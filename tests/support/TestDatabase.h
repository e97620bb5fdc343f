#pragma once
#include <QString>

// A fresh database copied from the stand-in ERP template for one test
// process, dropped again when the object goes. The private cluster is
// started (and the template rebuilt when erpdb/ changed) on first use.
// Runs `sql` on the test's "host" connection; fails the running test
// function on error.
void runSql(const QString &sql);

class TestDatabase
{
public:
    // Opens a Qt SQL connection named `connectionName` on the new database.
    explicit TestDatabase(const QString &connectionName = QStringLiteral("host"));
    ~TestDatabase();
    TestDatabase(const TestDatabase &) = delete;
    TestDatabase &operator=(const TestDatabase &) = delete;

    QString connectionName() const { return m_connection; }
    QString databaseName() const { return m_database; }

    // Runs SQL as the application login on this database (psql script text).
    // Fails the test on error.
    static bool runScript(const QString &databaseName, const QString &sql);
    bool runScript(const QString &sql) const { return runScript(m_database, sql); }

    // The same as the database's superuser (for faults a login cannot cause).
    bool runSuperScript(const QString &sql) const;

    // Runs one statement on a Qt SQL connection of the test; false, with a
    // warning naming the statement and the error, when it fails.
    static bool execute(const QString &sql, const QString &connection = QStringLiteral("host"));

    static QString sourceDir();
    // Runs scripts/pg.sh with the arguments; returns its exit code.
    static int pg(const QStringList &args, QByteArray *output = nullptr);

private:
    QString m_connection;
    QString m_database;
};
