// vorta_report_cli against real faults: values the run cannot take, signals
// while a run is held at a known point, and the server's backend terminated
// while the rows stream. A failed run must leave no file and an older file
// untouched.
#include "CliFixture.h"
#include "TestLocale.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QtTest>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A table locked by the database's superuser from a psql session of its
// own, so a run that needs it waits at that point until the lock goes.
class LockedTable
{
public:
    LockedTable(const QString &dbName, const QString &table)
    {
        m_psql.start(QStringLiteral("bash"), {TestDatabase::sourceDir() + QStringLiteral("/scripts/pg.sh"),
                                              QStringLiteral("superpsql"), QStringLiteral("-d"), dbName,
                                              QStringLiteral("-tA")});
        m_psql.write(QStringLiteral("BEGIN;\nLOCK TABLE %1 IN ACCESS EXCLUSIVE MODE;\nSELECT 'travada';\n")
                         .arg(table)
                         .toUtf8());
        QByteArray readBack;
        while (!readBack.contains("travada") && m_psql.waitForReadyRead(60000))
            readBack += m_psql.readAllStandardOutput();
        m_locked = readBack.contains("travada");
    }
    ~LockedTable()
    {
        m_psql.write("ROLLBACK;\n");
        m_psql.closeWriteChannel();
        if (!m_psql.waitForFinished(60000))
            m_psql.kill();
    }
    bool locked() const { return m_locked; }

private:
    QProcess m_psql;
    bool m_locked = false;
};

// Waits until a backend of the application name shows the wait and returns
// its pid; 0, with what was seen last in `visto`, when the run ends first.
int waitForBackend(const QString &connection, const QString &app, const QString &condition, QProcess &runner,
                  QString *seen = nullptr, qint64 timeoutMs = 120000)
{
    QSqlDatabase db = QSqlDatabase::database(connection);
    QElapsedTimer clock;
    clock.start();
    // waitForFinished(0) takes in the runner's end, which no event loop here would.
    while (runner.state() != QProcess::NotRunning && !runner.waitForFinished(0) && clock.elapsed() < timeoutMs) {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("SELECT pid, (") + condition
                  + QStringLiteral(")::int, concat_ws(' ', state, wait_event_type, wait_event, left(query, 60)) "
                                   "FROM pg_stat_activity WHERE application_name = ?"));
        q.addBindValue(app);
        if (!q.exec()) {
            if (seen)
                *seen = q.lastError().text();
        }
        while (q.next()) {
            if (q.value(1).toInt())
                return q.value(0).toInt();
            if (seen)
                *seen = q.value(2).toString();
        }
        QThread::msleep(2);
    }
    if (seen)
        *seen += QStringLiteral(" (runner %1 after %2 ms)")
                      .arg(runner.state() == QProcess::NotRunning ? QStringLiteral("ended") : QStringLiteral("running"))
                      .arg(clock.elapsed());
    return 0;
}

QString applicationName(const char *testName)
{
    return QStringLiteral("tst_cli_faults_%1_%2").arg(QLatin1String(testName)).arg(::getpid());
}

} // namespace

class TstCliFaults : public CliTest
{
    Q_OBJECT
private:
    std::unique_ptr<TestDatabase> grande;   // thousands of advances, made on first use
    QTemporaryDir settings;            // settings files of the refusals

private slots:
    void cleanupTestCase()
    {
        grande.reset();
        fx.reset();
    }

    void refusedValue_data();
    void refusedValue();
    void signalMidway_data();
    void signalMidway();
    void connectionLostWhileRowsStream_data();
    void connectionLostWhileRowsStream();
};

// --- values the run cannot take ---------------------------------------------------------------------

void TstCliFaults::refusedValue_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");   // standard error, whole
    const QString usage = QStringLiteral("vorta_report_cli: %1\nUse --help para ver as opções.\n");
    QTest::newRow("company code past the integer range")
        << QStringList{"--empresa", "4294967297"} << QStringList() << ExitUsage
        << usage.arg("Valor inválido para --empresa: \"4294967297\" (o código de empresa vai até 2147483647).");
    QTest::newRow("session company past the integer range")
        << QStringList{"--empresa-sessao=2147483648"} << QStringList() << ExitUsage
        << usage.arg("Valor inválido para --empresa-sessao: \"2147483648\" (o código de empresa vai até 2147483647).");
    QTest::newRow("session company the login may not see")
        << QStringList{"--empresa-sessao", "4"} << QStringList() << ExitRefused
        << QStringLiteral("Empresa da sessão 4 não encontrada entre as empresas permitidas.\n");
    // 0 is "every company" for the listing, never a session's company.
    QTest::newRow("session company 0")
        << QStringList{"--empresa-sessao", "0"} << QStringList() << ExitRefused
        << QStringLiteral("Empresa da sessão 0 não encontrada entre as empresas permitidas.\n");
    QTest::newRow("session company 0 from the environment")
        << QStringList() << QStringList{"VORTA_EMPRESA=0"} << ExitRefused
        << QStringLiteral("Empresa da sessão 0 não encontrada entre as empresas permitidas.\n");
    QTest::newRow("session company from the environment, not permitted")
        << QStringList() << QStringList{"VORTA_EMPRESA=4"} << ExitRefused
        << QStringLiteral("Empresa da sessão 4 não encontrada entre as empresas permitidas.\n");
    QTest::newRow("session company from the environment, not a number")
        << QStringList() << QStringList{"VORTA_EMPRESA=abc"} << ExitUsage
        << QStringLiteral("VORTA_EMPRESA=\"abc\" não é um código de empresa.\n");
    QTest::newRow("first day of the calendar")
        << QStringList{"--data-inicial", "01/01/0001"} << QStringList() << ExitUsage
        << usage.arg("Data fora do intervalo aceito para --data-inicial: \"01/01/0001\" (de 14/09/1752 a 31/12/9999).");
    QTest::newRow("the day before the window's first")
        << QStringList{"--data-base", "13/09/1752"} << QStringList() << ExitUsage
        << usage.arg("Data fora do intervalo aceito para --data-base: \"13/09/1752\" (de 14/09/1752 a 31/12/9999).");
    QTest::newRow("settings file missing")
        << QStringList() << QStringList{"VORTA_DB_SETTINGS=/nao/existe/credentials.ini"} << ExitDatabase
        << QStringLiteral("Erro no banco de dados: O arquivo de conexão \"/nao/existe/credentials.ini\" "
                          "(VORTA_DB_SETTINGS) não existe.\n");
    QTest::newRow("settings file is a folder")
        << QStringList() << QStringList{"VORTA_DB_SETTINGS=/tmp"} << ExitDatabase
        << QStringLiteral("Erro no banco de dados: Não foi possível ler o arquivo de conexão \"/tmp\" "
                          "(VORTA_DB_SETTINGS): não é um arquivo comum.\n");
    const QString ini = settings.filePath(QStringLiteral("porta.ini"));
    writeFile(ini, "[database]\nhost=127.0.0.1\nport=5432x\n");
    QTest::newRow("port in the settings file that is no number")
        << QStringList() << QStringList{QStringLiteral("VORTA_DB_SETTINGS=") + ini} << ExitDatabase
        << QStringLiteral("Erro no banco de dados: A porta \"5432x\" do arquivo de conexão \"%1\" não é um número de "
                          "1 a 65535.\n").arg(ini);
    QTest::newRow("port that is no number")
        << QStringList() << QStringList{"VORTA_DB_PORT=abc"} << ExitDatabase
        << QStringLiteral("Erro no banco de dados: VORTA_DB_PORT=\"abc\" não é um número de porta (1 a 65535).\n");
    QTest::newRow("port out of range")
        << QStringList() << QStringList{"VORTA_DB_PORT=70000"} << ExitDatabase
        << QStringLiteral("Erro no banco de dados: VORTA_DB_PORT=\"70000\" não é um número de porta (1 a 65535).\n");
}

void TstCliFaults::refusedValue()
{
    QFETCH(QStringList, args);
    QFETCH(QStringList, environment);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    const QString destination = fx->file(QStringLiteral("r.pdf"));
    writeFile(destination, "versão anterior");
    const RunResult r = fx->run(args << QStringLiteral("-o") << destination, environment);
    QCOMPARE(r.exitCode, exitCode);
    QCOMPARE(r.err, message);
    QCOMPARE(fx->filesInFolder(), QStringList{QStringLiteral("r.pdf")});
    QCOMPARE(readFile(destination), QByteArray("versão anterior"));
}

// --- interruptions ---------------------------------------------------------------------------------

void TstCliFaults::signalMidway_data()
{
    QTest::addColumn<int>("sinal");
    QTest::addColumn<QString>("file");
    QTest::newRow("SIGTERM, pdf") << int(SIGTERM) << "s.pdf";
    QTest::newRow("SIGINT, csv") << int(SIGINT) << "s.csv";
    QTest::newRow("SIGHUP, xlsx") << int(SIGHUP) << "s.xlsx";
}

void TstCliFaults::signalMidway()
{
    QFETCH(int, sinal);
    QFETCH(QString, file);
    const QString destination = fx->file(file);
    writeFile(destination, "versão anterior");
    // The listing's statement waits for a table the test holds, so the run
    // is at a known point, its temporary file there, when the signal comes.
    LockedTable trava(fx->db().databaseName(), QStringLiteral("vorta_fin.adiantamento_fornecedor"));
    QVERIFY(trava.locked());
    const QString app = applicationName("sinal");
    QProcess p;
    fx->prepare(p, {QStringLiteral("PGAPPNAME=") + app});
    p.start(QStringLiteral(VORTA_REPORT_CLI), filters() << QStringLiteral("-o") << destination);
    QVERIFY(waitForBackend(fx->db().connectionName(), app, QStringLiteral("wait_event_type = 'Lock'"), p) > 0);
    QCOMPARE(leftoverTemporaries(fx->folder()).size(), 1);

    QVERIFY(::kill(pid_t(p.processId()), sinal) == 0);
    const RunResult r = CliFixture::result(p);
    QCOMPARE(r.exitCode, 128 + sinal);
    QCOMPARE(fx->filesInFolder(), QStringList{file});
    QCOMPARE(readFile(destination), QByteArray("versão anterior"));
}

// --- the connection lost while rows stream -----------------------------------------------------------

void TstCliFaults::connectionLostWhileRowsStream_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("csv") << "linhas.csv";
    QTest::newRow("pdf") << "linhas.pdf";
    QTest::newRow("xlsx") << "linhas.xlsx";
}

void TstCliFaults::connectionLostWhileRowsStream()
{
    QFETCH(QString, file);
    if (!grande) {
        // Enough rows that the server waits for the runner to read them.
        grande = std::make_unique<TestDatabase>(QStringLiteral("grande"));
        QProcess g;
        g.setProcessChannelMode(QProcess::MergedChannels);
        g.start(QStringLiteral("bash"), {TestDatabase::sourceDir() + QStringLiteral("/erpdb/generate.sh"),
                                         grande->databaseName(), QStringLiteral("20000")});
        QVERIFY(g.waitForFinished(300000));
        QVERIFY2(g.exitCode() == 0, g.readAll().constData());
    }
    RunFilters f;
    f.start = QDate(2000, 1, 1);
    f.end = QDate(2030, 12, 31);
    const QString app = applicationName("conexao");
    QProcess p;
    fx->prepare(p, {QStringLiteral("VORTA_DB_NAME=") + grande->databaseName(), QStringLiteral("PGAPPNAME=") + app});
    p.start(QStringLiteral(VORTA_REPORT_CLI), f.options() << QStringLiteral("-o") << fx->file(file));

    // The server blocked on sending rows the runner has not read yet. A
    // runner that reads as fast as the server sends would never leave it
    // blocked: it is stopped while a statement of its has run a while (the
    // listing's, not a check's), and let go on if that statement's rows all
    // fitted on the way.
    QString seen;
    int backend = 0;
    const pid_t pid = pid_t(p.processId());
    auto resume = qScopeGuard([pid] { ::kill(pid, SIGCONT); });
    QElapsedTimer clock;
    clock.start();
    const QString listingRuns = QStringLiteral("state = 'active' AND clock_timestamp() - query_start > interval '100 ms'");
    while (backend == 0 && clock.elapsed() < 120000
           && waitForBackend(grande->connectionName(), app, listingRuns, p, &seen) > 0) {
        QVERIFY(::kill(pid, SIGSTOP) == 0);
        backend = waitForBackend(grande->connectionName(), app, QStringLiteral("wait_event = 'ClientWrite'"), p,
                                 &seen, 5000);
        if (backend == 0)
            QVERIFY(::kill(pid, SIGCONT) == 0);
    }
    QVERIFY2(backend > 0, qPrintable(QStringLiteral("the runner's backend was never seen sending rows; last seen: ")
                                     + seen));
    QSqlQuery termina(QSqlDatabase::database(grande->connectionName()));
    termina.prepare(QStringLiteral("SELECT pg_terminate_backend(?)"));
    termina.addBindValue(backend);
    QVERIFY(termina.exec() && termina.next() && termina.value(0).toBool());
    resume.dismiss();   // the runner goes on and meets the broken connection
    ::kill(pid, SIGCONT);

    const RunResult r = CliFixture::result(p);
    QVERIFY2(r.exitCode == ExitDatabase, qPrintable(QStringLiteral("exit %1: %2").arg(r.exitCode).arg(r.err)));
    const QString prefixo = QStringLiteral("Erro no banco de dados: ");
    QVERIFY2(r.err.startsWith(prefixo) && r.err.trimmed().size() > prefixo.size() + 5, qPrintable(r.err));
    QCOMPARE(fx->filesInFolder(), QStringList());
}

QTEST_GUILESS_MAIN(TstCliFaults)
#include "tst_cli_faults.moc"
