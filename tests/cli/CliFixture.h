#pragma once
#include "TestDatabase.h"
#include "TestLocale.h"
#include "platform/db/Database.h"

#include <QDate>
#include <QObject>
#include <QMetaType>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

// The runner as a separate process on a fresh demo database, and the
// report's statements run in the test with the same filters for comparison.

// The runner's exit codes, as its --help lists them.
constexpr int ExitOk = 0, ExitUsage = 2, ExitRefused = 3, ExitDatabase = 4, ExitFile = 5;

// A file's bytes (empty when it cannot be read).
QByteArray readFile(const QString &path);
// Writes `bytes` as the whole file (fails the test when it cannot).
void writeFile(const QString &path, const QByteArray &bytes);
// Temporary files the runner would leave in `folder`: ".vorta-" and eight
// characters.
QStringList leftoverTemporaries(const QString &folder);

// The filters both sides use, written the way the runner takes them.
struct RunFilters
{
    int company = 0;
    double supplier = 0;
    bool network = false;
    double commitment = 0;
    double salesOrder = 0;
    double purchaseYear = QDate::currentDate().year();
    double purchaseNumber = 0;
    QDate start{2026, 1, 1};
    QDate end{2026, 12, 31};
    QDate base{2026, 12, 31};
    bool pending = true;
    bool settled = true;
    bool analytic = true;
    QString layout;   // another layout's option ("--idade", "--conciliacao") instead
    bool alphabetic = false;

    // Every filter as an option (nothing left to the defaults).
    QStringList options() const;
};

Q_DECLARE_METATYPE(RunFilters)

struct RunResult
{
    int exitCode = -1;
    QString out;   // standard output
    QString err;   // standard error
};

// A statement's rows as the test reads them through the database layer.
struct StatementRows
{
    QStringList columns;                     // upper case
    std::vector<QVector<QVariant>> values;   // one per row
    int column(const QString &name) const { return int(columns.indexOf(name.toUpper())); }
};

class CliFixture
{
public:
    CliFixture();
    ~CliFixture();

    TestDatabase &db() { return *m_db; }

    // Runs vorta_report_cli with the arguments on the test database.
    // `environment` adds or overrides variables ("NAME=value").
    RunResult run(const QStringList &arguments, const QStringList &environment = {}) const;
    // The same environment and folder on a process the test starts itself.
    void prepare(QProcess &process, const QStringList &environment = {}) const;
    // Waits for a started runner and collects its exit code and texts.
    static RunResult result(QProcess &process);

    // Q_Relatorio, Q_SubRelatorio or Q_RelatorioSintetico with the filters
    // bound by the report's core, as every run binds them.
    StatementRows rows(const QString &statementName, const RunFilters &f) const;

    // A folder for output files, emptied for each test.
    QString folder() const;
    QString file(const QString &name) const { return folder() + u'/' + name; }
    void clearFolder() const;
    // Files in the folder (hidden ones too: temporary files must not stay).
    QStringList filesInFolder() const;

    // Runs a program and returns its standard output (fails the test on a
    // non-zero exit).
    static QByteArray runProgram(const QString &name, const QStringList &arguments);

private:
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<db::Database> m_database;
    std::unique_ptr<class QTemporaryDir> m_folder;
};

// What every test of the runner starts from: the demo database, Brazilian
// formats, and the output folder emptied before each test.
class CliTest : public QObject
{
    Q_OBJECT
protected:
    std::unique_ptr<CliFixture> fx;
    // Every company, 2026, pending and settled, analytic.
    static RunFilters tudo() { return RunFilters{}; }
    static QStringList filters() { return RunFilters{}.options(); }

private slots:
    void initTestCase()
    {
        useBrazilianLocale();
        fx = std::make_unique<CliFixture>();
    }
    void cleanupTestCase() { fx.reset(); }
    void init() { fx->clearFolder(); }
};
