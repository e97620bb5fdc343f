/*
 * Runs the report program as a child process against a demo database, and reads the report's own
 * statements in the test process with the same filters, so that a test can compare the two. A
 * RunFilters value feeds both sides: it becomes option words for the child and the core's filters
 * for the statements, so a filter added to one conversion has to be added to the other. The
 * constructor attaches "Data_Base" to the test connection before any statement is read. A run
 * passes through three steps in order: the environment and folder are set, the process starts, and
 * its exit code and texts are collected.
 */
#include "CliFixture.h"

#include "platform/db/Query.h"
#include "reports/supplier_advances/core/StatementBinding.h"
#include "reports/supplier_advances/core/Statements.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QtTest>
#include <dirent.h>
#include <unistd.h>

namespace {

QString dateText(const QDate &d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

// Goes through qint64 because QString::number on a double keeps six digits: 12345678 would be
// written 1.23457e+07, which is no code for the runner. A fraction is cut off.
QString number(double v)
{
    return QString::number(qint64(v));
}

// The same filters as the report's core takes them, so the statements are
// bound here as every run binds them.
advances::Filters filtersOf(const RunFilters &f)
{
    advances::Filters filters;
    filters.company = f.company;
    filters.supplier = f.supplier;
    filters.supplierNetwork = f.network;
    filters.commitment = f.commitment;
    filters.salesOrder = f.salesOrder;
    filters.purchaseYear = f.purchaseYear;
    filters.purchaseNumber = f.purchaseNumber;
    filters.start = f.start;
    filters.end = f.end;
    filters.base = f.base;
    filters.pending = f.pending;
    filters.settled = f.settled;
    // The layout text of RunFilters has no counterpart here. It changes the option given to the
    // runner, while the statements are bound by the analytic flag.
    filters.listing = f.analytic ? advances::Listing::Analytic : advances::Listing::Synthetic;
    filters.order = f.alphabetic ? advances::SupplierOrder::Alphabetic : advances::SupplierOrder::Numeric;
    return filters;
}

} // namespace

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // A short write fails the comparison. The file is closed when f goes out of scope, so a
    // process started after this call reads the whole content.
    QCOMPARE(f.write(bytes), bytes.size());
}

QStringList leftoverTemporaries(const QString &folder)
{
    // The names begin with a dot, so without QDir::Hidden the list would be empty even when
    // temporaries were left behind.
    return QDir(folder).entryList({QStringLiteral(".vorta-*")}, QDir::Files | QDir::Hidden | QDir::System);
}

QStringList RunFilters::options() const
{
    QStringList o{QStringLiteral("--empresa"), QString::number(company),
                  QStringLiteral("--data-inicial"), dateText(start),
                  QStringLiteral("--data-final"), dateText(end),
                  QStringLiteral("--data-base"), dateText(base),
                  QStringLiteral("--fornecedor"), number(supplier),
                  QStringLiteral("--conta-contabil"), number(commitment),
                  QStringLiteral("--ordem-venda"), number(salesOrder),
                  QStringLiteral("--ano-ordem-compra"), number(purchaseYear),
                  QStringLiteral("--ordem-compra"), number(purchaseNumber),
                  pending ? QStringLiteral("--pendentes") : QStringLiteral("--sem-pendentes"),
                  settled ? QStringLiteral("--compensados") : QStringLiteral("--sem-compensados"),
                  !layout.isEmpty() ? layout
                  : analytic        ? QStringLiteral("--analitico")
                                    : QStringLiteral("--sintetico"),
                  alphabetic ? QStringLiteral("--alfabetica") : QStringLiteral("--numerica")};
    // A false network is said by leaving the flag out; the paired choices above are written in one
    // form or the other.
    if (network)
        o << QStringLiteral("--rede");
    return o;
}

CliFixture::CliFixture()
    : m_db(std::make_unique<TestDatabase>(QStringLiteral("host"))),
      m_database(std::make_unique<db::Database>(QStringLiteral("Data_Base"))),
      m_folder(std::make_unique<QTemporaryDir>())
{
    // m_db is declared before m_database, so the test database named "host" exists by the time
    // "Data_Base" attaches to that name.
    m_database->attach(QStringLiteral("host"));
}

CliFixture::~CliFixture()
{
    // The attached database goes first, while the connection it is attached to still exists.
    m_database.reset();
    m_db.reset();
}

QString CliFixture::folder() const
{
    return m_folder->path();
}

void CliFixture::clearFolder() const
{
    // By the names' bytes: names that are not valid UTF-8 go too.
    const QByteArray filePath = QFile::encodeName(folder());
    DIR *d = ::opendir(filePath.constData());
    if (!d)
        return;
    while (dirent *e = ::readdir(d)) {
        // Entries are removed relative to the open folder, by their raw names. An entry whose type
        // the file system does not report is tried too; with flag 0, unlinkat refuses a folder.
        if (e->d_type != DT_DIR)
            ::unlinkat(::dirfd(d), e->d_name, 0);
    }
    ::closedir(d);
}

QStringList CliFixture::filesInFolder() const
{
    // Sorted by name, so that a test can compare the result with a literal list.
    return QDir(folder()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

void CliFixture::prepare(QProcess &p, const QStringList &environment) const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The connection travels as settings, never on the command line.
    env.insert(QStringLiteral("VORTA_DB_SETTINGS"),
               TestDatabase::sourceDir() + QStringLiteral("/build/pg/credentials.ini"));
    env.insert(QStringLiteral("VORTA_DB_NAME"), m_db->databaseName());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // A session company set in the developer's shell would otherwise change the runs. The loop
    // below comes later, so a test can still set it.
    env.remove(QStringLiteral("VORTA_EMPRESA"));
    for (const QString &par : environment) {
        // Split at the first "=", so "A=b=c" sets A to "b=c".
        const qsizetype same = par.indexOf(u'=');
        env.insert(par.left(same), par.mid(same + 1));
    }
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(folder());
}

RunResult CliFixture::result(QProcess &p)
{
    RunResult r;
    // After five minutes the process is killed and the default result goes back: exit code -1 and
    // empty texts.
    if (!p.waitForFinished(300000)) {
        p.kill();
        p.waitForFinished();
        qWarning("vorta_report_cli did not finish");
        return r;
    }
    // A process ended by a signal also gives -1. A runner that catches the signal and exits with
    // 128 plus its number counts as a normal exit and keeps that code.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

RunResult CliFixture::run(const QStringList &arguments, const QStringList &environment) const
{
    QProcess p;
    prepare(p, environment);
    p.start(QStringLiteral(VORTA_REPORT_CLI), arguments);
    return result(p);
}

StatementRows CliFixture::rows(const QString &statementName, const RunFilters &f) const
{
    db::Query q(nullptr, QStringLiteral("Data_Base"));
    q.setSql(advances::reportStatement(statementName));
    const advances::Filters filters = filtersOf(f);
    advances::bindRun(q, filters);
    // The filters are captured by value for use when open() runs the callback. Every statement but
    // Q_SubRelatorio is bound as a master.
    q.beforeOpen = [filters, master = statementName != QLatin1String("Q_SubRelatorio")](db::Query &query) {
        advances::beforeOpen(query, filters, master);
    };
    q.open();
    StatementRows l;
    // Upper case matches StatementRows::column(), which raises the name it looks for.
    for (int c = 0; c < q.fieldCount(); ++c)
        l.columns << q.fieldName(c).toUpper();
    for (int r = 0; r < q.recordCount(); ++r) {
        QVector<QVariant> row(q.fieldCount());
        for (int c = 0; c < q.fieldCount(); ++c)
            row[c] = q.valueAt(r, c);
        l.values.push_back(std::move(row));
    }
    return l;
}

QByteArray CliFixture::runProgram(const QString &name, const QStringList &arguments)
{
    QProcess p;
    p.start(name, arguments);
    // A timeout of two minutes, a crash and a non-zero exit all end in a warning and an empty
    // result.
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        qWarning("%s failed: %s", qPrintable(name), p.readAllStandardError().constData());
        return {};
    }
    return p.readAllStandardOutput();
}
