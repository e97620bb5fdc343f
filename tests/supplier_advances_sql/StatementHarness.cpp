/*
 * Runs the supplier advances statements against a test database and turns their rows into text
 * lines that tests compare. The filter words become a StatementFilters, prepare sets the SQL,
 * binds the parameters and installs the before-open handler, and the opened query's cells are then
 * formatted one by one. The constructor opens the connection "host" and attaches the component
 * "Data_Base" to it; scripts run on the first name and queries on the second, so both see the same
 * books. Loading a scenario replaces only the financial rows, so the master data must have been
 * loaded before.
 */
#include "StatementHarness.h"

#include "platform/db/Query.h"
#include "reports/supplier_advances/core/StatementBinding.h"
#include "reports/supplier_advances/core/Statements.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

namespace {

// Ends the process when the file cannot be opened, so a missing script never passes for an empty
// one. Text mode reads CRLF as one line feed, which keeps carriage returns out of the lines that
// statement() splits.
QString readText(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        qFatal("cannot read %s", qPrintable(path));
    return QString::fromUtf8(f.readAll());
}

QString fixturePath(const QString &file)
{
    return TestDatabase::sourceDir() + QStringLiteral("/tests/supplier_advances_sql/") + file;
}

// Q_Empresa runs as it stands, with no filter bound. Q_Cabecalho also gives true here, but prepare
// has dealt with it before asking.
bool isReportStatement(const QString &name)
{
    return name != QLatin1String("Q_Empresa");
}

// Goes to advances::beforeOpen as its last argument; Q_SubRelatorio, for one, passes false.
bool hasOrderBlocks(const QString &name)
{
    return name == QLatin1String("Q_Relatorio") || name == QLatin1String("Q_RelatorioSintetico");
}

// The header captions of a listing without rows take the listing's
// parameters that they name.
void prepareCaptions(db::Query &q, const StatementFilters &f)
{
    // A name that the statement does not use is skipped, so one list serves any subset of these
    // parameters.
    auto bind = [&q](const char *name, const QVariant &v) {
        if (q.hasParam(QLatin1String(name)))
            q.paramByName(QLatin1String(name)).setValue(v);
    };
    bind("CODIGO_EMPRESA", f.empresa);
    bind("CODIGO_FORNECEDOR", f.fornecedor);
    bind("EMPENHO", f.empenho);
    bind("DATA_INICIAL", f.inicial);
    bind("DATA_FINAL", f.final_);
    bind("DATA_BASE", f.base);
    bind("NUMERO_ORDEM_COMPRA", f.numeroOrdemCompra);
    bind("ANO_ORDEM_COMPRA", f.anoOrdemCompra);
    bind("ID_ORDEM_VENDA", f.ordemVenda);
}

// Binds the run parameters, then switches the blocks and binds the order
// parameters in the before-open handler, as the report does.
void prepare(db::Query &q, const QString &name, const StatementFilters &f, const QStringList &text = {})
{
    // The SQL is set first, because the binding below works on the parameters of that text.
    q.setSql(text.isEmpty() ? StatementHarness::statement(name) : text);
    if (name == QLatin1String("Q_Cabecalho"))
        return prepareCaptions(q, f);
    if (!isReportStatement(name))
        return;
    // The report's own binding, as its core runs the statements.
    const advances::Filters filters = f.core();
    advances::bindRun(q, filters);
    // The handler runs at open(), after this function has returned, so it holds copies of the
    // filters and the flag and no reference to a local.
    q.beforeOpen = [filters, master = hasOrderBlocks(name)](db::Query &query) {
        advances::beforeOpen(query, filters, master);
    };
}

// Cell text for rows(). A key of 1101 with 0 decimals reads "1101", an amount of 250 with 2 reads
// "250.00". Types without a case of their own, such as text, ignore the decimals.
QString show(const QVariant &v, int decimals)
{
    if (v.isNull())
        return QStringLiteral("-");
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
        return QString::number(v.toDouble(), 'f', decimals);
    case QMetaType::QDate:
        return v.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        // The time shows only when it is not midnight: 10:00 on 1 February 2024 prints as
        // "2024-02-01 10:00", 00:00 as "2024-02-01".
        return dt.time() == QTime(0, 0) ? dt.date().toString(Qt::ISODate)
                                         : dt.toString(QStringLiteral("yyyy-MM-dd hh:mm"));
    }
    default:
        return v.toString();
    }
}

// Every digit a double holds, so that two values print alike only when equal.
QString exact(const QVariant &v)
{
    if (v.isNull())
        return QStringLiteral("-");
    // 17 significant digits tell any two different doubles apart; 0.1 prints as
    // 0.10000000000000001.
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', 17);
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().toString(Qt::ISODateWithMs);
    return v.toString();
}

} // namespace

// The cast drops any fraction of the company number, and the alphabetic flag becomes one of the
// two sort orders.
advances::Filters StatementFilters::core() const
{
    advances::Filters c;
    c.company = qint64(empresa);
    c.supplier = fornecedor;
    c.commitment = empenho;
    c.supplierNetwork = rede;
    c.start = inicial;
    c.end = final_;
    c.base = base;
    c.pending = pendentes;
    c.settled = compensados;
    c.order = alfabetica ? advances::SupplierOrder::Alphabetic : advances::SupplierOrder::Numeric;
    c.salesOrder = ordemVenda;
    c.purchaseYear = anoOrdemCompra;
    c.purchaseNumber = numeroOrdemCompra;
    return c;
}

// Starts from the defaults, so an empty string changes nothing, and a key given twice keeps its
// last value. A value cannot contain a space, since the space ends the word.
StatementFilters StatementFilters::parse(const QString &words)
{
    StatementFilters f;
    for (const QString &word : words.split(u' ', Qt::SkipEmptyParts)) {
        const QString k = word.section(u'=', 0, 0);
        const QString v = word.section(u'=', 1);
        // Called only for the date keys, as the other values are not dates. A day such as
        // 2024-02-30 ends the process.
        auto date = [&] {
            const QDate d = QDate::fromString(v, Qt::ISODate);
            if (!d.isValid())
                qFatal("bad date in filter %s", qPrintable(word));
            return d;
        };
        // Text that is not a number reads as 0. Each flag is true for one spelling only, so
        // pendente=N and pendente=x both switch it off.
        if (k == QLatin1String("empresa")) f.empresa = v.toDouble();
        else if (k == QLatin1String("fornecedor")) f.fornecedor = v.toDouble();
        else if (k == QLatin1String("empenho")) f.empenho = v.toDouble();
        else if (k == QLatin1String("rede")) f.rede = v == QLatin1String("1");
        else if (k == QLatin1String("inicial")) f.inicial = date();
        else if (k == QLatin1String("final")) f.final_ = date();
        else if (k == QLatin1String("base")) f.base = date();
        else if (k == QLatin1String("pendente")) f.pendentes = v == QLatin1String("S");
        else if (k == QLatin1String("compensado")) f.compensados = v == QLatin1String("S");
        else if (k == QLatin1String("ordem")) f.alfabetica = v == QLatin1String("alfabetica");
        else if (k == QLatin1String("ov")) f.ordemVenda = v.toDouble();
        else if (k == QLatin1String("ano")) f.anoOrdemCompra = v.toDouble();
        else if (k == QLatin1String("oc")) f.numeroOrdemCompra = v.toDouble();
        else qFatal("unknown filter %s", qPrintable(word));
    }
    return f;
}

// m_db is declared before m_database and so is built first; the connection "host" has to exist
// before attach() names it.
StatementHarness::StatementHarness(Dados data)
    : m_db(std::make_unique<TestDatabase>(QStringLiteral("host"))),
      m_database(std::make_unique<db::Database>(QStringLiteral("Data_Base")))
{
    m_database->attach(QStringLiteral("host"));
    if (data == Dados::Fixtures)
        useFixtures();
}

void StatementHarness::useFixtures()
{
    exec(readText(fixturePath(QStringLiteral("fixture_reset.sql"))));
    exec(readText(fixturePath(QStringLiteral("fixture_base.sql"))));
}

StatementHarness::~StatementHarness()
{
    // The component goes first, while the connection it is attached to still exists.
    m_database.reset();
    m_db.reset();
}

bool StatementHarness::generate(int advances, double seed)
{
    QStringList args{QStringLiteral("superpsql"), QStringLiteral("-d"), m_db->databaseName(),
                     QStringLiteral("-v"), QStringLiteral("n=%1").arg(advances)};
    // A seed of 0 is not passed on, which leaves the script its own. generate(500, 0.25) passes
    // n=500 and seed=0.25.
    if (seed != 0)
        args << QStringLiteral("-v") << QStringLiteral("seed=%1").arg(seed);
    args << QStringLiteral("-f") << TestDatabase::sourceDir() + QStringLiteral("/erpdb/generate.sql");
    return TestDatabase::pg(args) == 0;
}

void StatementHarness::exec(const QString &sql)
{
    // The script goes to the driver whole, in one call, and is not split into statements here.
    QSqlQuery q(QSqlDatabase::database(QStringLiteral("host")));
    if (!q.exec(sql))
        QFAIL(qPrintable(q.lastError().text()));
}

// Clears what the scenario before it left, so tests do not depend on their order. The master data
// is not reloaded here.
void StatementHarness::loadScenario(const QString &name)
{
    exec(readText(fixturePath(QStringLiteral("fixture_reset.sql"))));
    exec(readText(fixturePath(QStringLiteral("scenarios/%1.sql").arg(name))));
}

QStringList StatementHarness::statement(const QString &name)
{
    // SA_SQL_DIR runs other copies of the statements (to compare with an
    // earlier version) against the same books.
    const QString dir = qEnvironmentVariable("SA_SQL_DIR");
    // The directory needs a file for each statement that is run, since readText ends the process
    // on a missing one.
    if (!dir.isEmpty())
        return readText(dir + QStringLiteral("/%1.sql").arg(name)).split(u'\n');
    return advances::reportStatement(name);
}

QStringList StatementHarness::rows(const QString &statementName, const StatementFilters &f, const QStringList &columns)
{
    db::Query q(nullptr, QStringLiteral("Data_Base"));
    prepare(q, statementName, f);
    q.open();
    QStringList out;
    for (q.first(); !q.eof(); q.next()) {
        QStringList cells;
        for (const QString &c : columns) {
            // "CHAVE:0" gives the field CHAVE with 0 decimals; "SALDO" has no second part and
            // falls back to 2.
            const QString field = c.section(u':', 0, 0);
            const QString decimals = c.section(u':', 1);
            cells << show(q.value(field), decimals.isEmpty() ? 2 : decimals.toInt());
        }
        out << cells.join(u'|');
    }
    return out;
}

QStringList StatementHarness::everyColumn(const QString &statementName, const StatementFilters &f,
                                          const QStringList &text)
{
    db::Query q(nullptr, QStringLiteral("Data_Base"));
    prepare(q, statementName, f, text);
    q.open();
    QStringList out;
    QStringList header;
    for (int i = 0; i < q.fieldCount(); ++i)
        header << q.fieldName(i).toUpper();
    // Added before the loop, so a statement without rows still returns one line.
    out << header.join(u'|');
    for (q.first(); !q.eof(); q.next()) {
        QStringList cells;
        for (int i = 0; i < q.fieldCount(); ++i)
            cells << exact(q.value(i));
        out << cells.join(u'|');
    }
    return out;
}

// The caller owns the query. Its before-open handler keeps its own copy of the filters, so f need
// not outlive the call.
std::unique_ptr<db::Query> StatementHarness::open(const QString &statementName, const StatementFilters &f)
{
    auto q = std::make_unique<db::Query>(nullptr, QStringLiteral("Data_Base"));
    prepare(*q, statementName, f);
    q->open();
    return q;
}

// The names come from the opened result and not from its rows, so an empty listing gives them too.
QStringList StatementHarness::columns(const QString &statementName, const StatementFilters &f)
{
    db::Query q(nullptr, QStringLiteral("Data_Base"));
    prepare(q, statementName, f);
    q.open();
    QStringList names;
    for (int i = 0; i < q.fieldCount(); ++i)
        names << q.fieldName(i).toUpper();
    return names;
}

QString StatementHarness::connectionName() const
{
    return m_db->connectionName();
}
