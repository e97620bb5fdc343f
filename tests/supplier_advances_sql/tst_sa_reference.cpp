// The listing's statements against the ones they replaced, kept in
// reference/: for every case of a filter table, on the fixture books and on
// generated books of several seeds and sizes, the same columns, the same rows
// and the same order, every value as exactly as the program reads it.
#include "StatementHarness.h"
#include "TestDatabase.h"
#include "platform/db/DatabaseError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

namespace {

const char *const kStatements[] = {"Q_SubRelatorio", "Q_Relatorio", "Q_RelatorioSintetico"};

QStringList reference(const QString &name)
{
    QFile f(TestDatabase::sourceDir() + QStringLiteral("/tests/supplier_advances_sql/reference/%1.sql").arg(name));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        qFatal("cannot read the reference statement %s", qPrintable(name));
    return QString::fromUtf8(f.readAll()).split(u'\n');
}

// The first line where two listings part, for a readable failure.
QString firstDifference(const QStringList &expected, const QStringList &actual)
{
    for (qsizetype i = 0; i < std::max(expected.size(), actual.size()); ++i) {
        const QString e = expected.value(i, QStringLiteral("(none)"));
        const QString a = actual.value(i, QStringLiteral("(none)"));
        if (e != a)
            return QStringLiteral("row %1 of %2/%3\n  reference: %4\n  new:       %5")
                .arg(i)
                .arg(expected.size() - 1)
                .arg(actual.size() - 1)
                .arg(e, a);
    }
    return {};
}

// A statement that fails must fail alike: its message stands for its rows.
QStringList listing(StatementHarness &h, const QString &name, const StatementFilters &f, const QStringList &text)
{
    try {
        return h.everyColumn(name, f, text);
    } catch (const db::DatabaseError &e) {
        return {QStringLiteral("error: ") + e.message()};
    }
}

} // namespace

class TstSaReference : public QObject
{
    Q_OBJECT

private slots:
    void fixtureBooks_data();
    void fixtureBooks();
    void generatedBooks_data();
    void generatedBooks();
    void cleanupTestCase();

private:
    // Compares the three statements under each filter; false once one differs.
    bool compareAll(StatementHarness &h, const QStringList &filterCases);
    // Values of the generated book that the filter cases name: a busy
    // supplier in a network, a purchase order and a sales order in use.
    QString resolve(StatementHarness &h, QString words);

    std::unique_ptr<StatementHarness> m_fixtures;
};

bool TstSaReference::compareAll(StatementHarness &h, const QStringList &filterCases)
{
    for (const QString &words : filterCases) {
        const StatementFilters f = StatementFilters::parse(resolve(h, words));
        for (const char *st : kStatements) {
            const QString name = QLatin1String(st);
            const QStringList expected = listing(h, name, f, reference(name));
            const QStringList actual = listing(h, name, f, {});
            if (expected != actual) {
                qWarning().noquote() << name << "with" << words << "\n" << firstDifference(expected, actual);
                return false;
            }
        }
    }
    return true;
}

QString TstSaReference::resolve(StatementHarness &h, QString words)
{
    if (!words.contains(u'@'))
        return words;
    QSqlDatabase c = QSqlDatabase::database(h.connectionName());
    auto scalar = [&c](const char *sql) {
        QSqlQuery q(c);
        if (!q.exec(QLatin1String(sql)) || !q.next())
            qFatal("%s", sql);
        return q.value(0).toString();
    };
    words.replace(QStringLiteral("@fornecedor"),
                  scalar("SELECT tp.codigo_fornecedor FROM vorta_fin.titulo_pagar tp"
                         "  JOIN vorta_mat.fornecedor f ON f.codigo_fornecedor = tp.codigo_fornecedor"
                         " WHERE tp.origem = 'A' AND f.cgc_matriz IS NOT NULL"
                         " GROUP BY 1 ORDER BY count(*) DESC, 1 LIMIT 1"));
    words.replace(QStringLiteral("@oc"),
                  scalar("SELECT 'ano=' || ano_ordem_compra || ' oc=' || numero_ordem_compra"
                         "  FROM vorta_fin.adiantamento_fornecedor WHERE numero_ordem_compra IS NOT NULL"
                         " GROUP BY 1 ORDER BY count(*) DESC, 1 LIMIT 1"));
    words.replace(QStringLiteral("@ov"),
                  scalar("SELECT 'ov=' || oc.id_ordem_venda || ' ano=' || oc.ano_ordem_compra"
                         "  FROM vorta_fin.adiantamento_fornecedor af"
                         "  JOIN vorta_mat.ordem_compra oc ON oc.ano_ordem_compra = af.ano_ordem_compra"
                         "   AND oc.numero_ordem_compra = af.numero_ordem_compra"
                         " WHERE oc.id_ordem_venda IS NOT NULL GROUP BY 1 ORDER BY count(*) DESC, 1 LIMIT 1"));
    return words;
}

void TstSaReference::fixtureBooks_data()
{
    QTest::addColumn<QString>("scenario");
    const QDir dir(TestDatabase::sourceDir() + QStringLiteral("/tests/supplier_advances_sql/scenarios"));
    for (const QString &file : dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
        QTest::newRow(qPrintable(file)) << QFileInfo(file).completeBaseName();
}

// Every scenario the statement tests build, under the filters that part its
// advances: statuses, a base date inside the movements, both orders.
void TstSaReference::fixtureBooks()
{
    QFETCH(QString, scenario);
    if (!m_fixtures)
        m_fixtures = std::make_unique<StatementHarness>();
    m_fixtures->loadScenario(scenario);
    QVERIFY(compareAll(*m_fixtures, {QString(), QStringLiteral("pendente=N"), QStringLiteral("compensado=N"),
                            QStringLiteral("base=2024-03-31"), QStringLiteral("ordem=alfabetica rede=1"),
                            QStringLiteral("empresa=1 empenho=1")}));
}

void TstSaReference::generatedBooks_data()
{
    QTest::addColumn<int>("advances");
    QTest::addColumn<double>("seed");
    QTest::newRow("400 advances, seed 0.11") << 400 << 0.11;
    QTest::newRow("1500 advances, seed 0.37") << 1500 << 0.37;
    QTest::newRow("3000 advances, the benchmarks' seed") << 3000 << 0.0;
}

void TstSaReference::generatedBooks()
{
    QFETCH(int, advances);
    QFETCH(double, seed);
    StatementHarness h(StatementHarness::Dados::Demo);
    QVERIFY(h.generate(advances, seed));
    const QString period = QStringLiteral("inicial=2025-01-01 final=2026-12-31 ano=2026 ");
    QVERIFY(compareAll(h, {period + QStringLiteral("base=2026-12-31"),
                           period + QStringLiteral("base=2026-12-31 ordem=alfabetica"),
                           period + QStringLiteral("base=2026-12-31 pendente=N"),
                           period + QStringLiteral("base=2026-12-31 compensado=N"),
                           // Before most movements, and half way through them.
                           period + QStringLiteral("base=2025-02-28"),
                           period + QStringLiteral("base=2025-12-31 compensado=N"),
                           QStringLiteral("inicial=2026-01-01 final=2026-06-30 base=2026-12-31 ano=2026"),
                           period + QStringLiteral("base=2026-12-31 empresa=2"),
                           period + QStringLiteral("base=2026-12-31 empenho=101"),
                           period + QStringLiteral("base=2026-12-31 fornecedor=@fornecedor"),
                           period + QStringLiteral("base=2026-12-31 fornecedor=@fornecedor rede=1"),
                           period + QStringLiteral("base=2026-12-31 rede=1 ordem=alfabetica"),
                           QStringLiteral("inicial=2025-01-01 final=2026-12-31 base=2026-12-31 @oc"),
                           QStringLiteral("inicial=2025-01-01 final=2026-12-31 base=2026-12-31 @ov")}));
}

void TstSaReference::cleanupTestCase()
{
    m_fixtures.reset();
}

QTEST_GUILESS_MAIN(TstSaReference)
#include "tst_sa_reference.moc"
