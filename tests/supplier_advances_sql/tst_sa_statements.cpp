// The four report statements as texts: their output columns (the layouts
// read them by name), their parameters (the report form binds them by name,
// also after switching blocks), the optional blocks in every combination
// the form can ask for, and the company list.
#include "StatementHarness.h"

#include "platform/db/Dialect.h"
#include "platform/db/Query.h"
#include "session/UtilRotinas.h"

#include <QRegularExpression>
#include <QtTest>

// Checks the report statements in two ways: as plain text, and by running them through one
// StatementHarness that all tests share. Most tests come in pairs, where the _data slot fills a
// table and its partner fetches each row by the same column names and types, so the two must
// change together. The tests of parameters, block markers and dialect translation work on text
// alone. The others read rows or columns through the harness, and those that need advances load
// the "ordem" scenario first.
class TstSaStatements : public QObject
{
    Q_OBJECT
private:
    // Null until initTestCase has run; the tests that go through it do not check for that.
    std::unique_ptr<StatementHarness> h;

private slots:
    void initTestCase() { h = std::make_unique<StatementHarness>(); }
    void cleanupTestCase() { h.reset(); }

    void outputColumns_data();
    void outputColumns();
    void parameters_data();
    void parameters();
    void blockMarkers_data();
    void blockMarkers();
    void everyBlockCombinationRuns_data();
    void everyBlockCombinationRuns();
    void companyList();
    void companyListWithoutPermittedCompanies();
    void stringAggregateForPostgres_data();
    void stringAggregateForPostgres();
    void headerCaptions_data();
    void headerCaptions();
};

// The lists are compared as they stand, order included, so adding, removing or moving a column in
// a statement means changing its list here too.
void TstSaStatements::outputColumns_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("Q_Relatorio") << "Q_Relatorio"
        << QStringList{"CODIGO_FORNECEDOR", "RAZAO_SOCIAL", "CODIGO_EMPRESA", "RAZAO_EMPRESA", "CHAVE",
                       "NUMERO_TITULO", "DATA", "VALOR_ADIANTAMENTO", "ORDEM_COMPRA", "ID_ORDEM_VENDA",
                       "T_COMPENSADO", "T_RESARCIDO", "TOTAL_COMPENSADO", "TOTAL_RESARCIDO",
                       "DESCRICAO_FORNECEDOR", "QUEBRA_FORNECEDOR", "RAZAO_FORNECEDOR", "RAZAO_SOCIAL_EMPRESA",
                       "CONTA_CONTABIL", "P_ORDEM_COMPRA", "P_ORDEM_VENDA", "P_ANO_ORDEM_COMPRA",
                       "DATA_INICIAL", "DATA_FINAL", "DATA_BASE"};
    // Here the movement's own COMPENSADO and RESARCIDO stand beside the T_ pair, so the two must
    // not be mixed up by name. The P_ORDEM columns are absent, in line with parameters_data, which
    // expects no order parameters for this statement.
    QTest::newRow("Q_SubRelatorio") << "Q_SubRelatorio"
        << QStringList{"TIPO", "CODIGO_FORNECEDOR", "RAZAO_SOCIAL", "CODIGO_EMPRESA", "RAZAO_EMPRESA", "CHAVE",
                       "NUMERO_TITULO", "DATA", "VALOR_ADIANTAMENTO", "COMPENSADO", "RESARCIDO", "DOC",
                       "DATA_DOC", "VALOR_DOC", "DESCRICAO_FORNECEDOR", "QUEBRA_FORNECEDOR", "RAZAO_FORNECEDOR",
                       "RAZAO_SOCIAL_EMPRESA", "DATA_INICIAL", "DATA_FINAL", "T_COMPENSADO", "T_RESARCIDO",
                       "SALDO"};
    QTest::newRow("Q_RelatorioSintetico") << "Q_RelatorioSintetico"
        << QStringList{"DESCRICAO_FORNECEDOR", "RAZAO_SOCIAL", "QUEBRA_FORNECEDOR", "CODIGO_FORNECEDOR",
                       "RAZAO_FORNECEDOR", "RAZAO_SOCIAL_EMPRESA", "CONTA_CONTABIL", "DATA_INICIAL",
                       "DATA_FINAL", "VALOR_ADIANTAMENTO", "COMPENSADO", "RESARCIDO", "SALDO", "PERCENTUAL",
                       "P_ORDEM_COMPRA", "P_ORDEM_VENDA", "P_ANO_ORDEM_COMPRA", "CODIGO_EMPRESA",
                       "RAZAO_EMPRESA"};
    QTest::newRow("Q_Empresa") << "Q_Empresa" << QStringList{"CODIGO", "RAZAO_SOCIAL"};
}

// No scenario is loaded and the filters stay at their defaults, since the names of a result's
// columns do not depend on its rows.
void TstSaStatements::outputColumns()
{
    QFETCH(QString, statement);
    QFETCH(QStringList, expected);
    QCOMPARE(h->columns(statement, StatementFilters{}), expected);
}

void TstSaStatements::parameters_data()
{
    // The order of these names is free, because parameters() sorts both sides before comparing.
    const QStringList run{"CODIGO_EMPRESA", "CODIGO_FORNECEDOR", "DATA_BASE", "DATA_FINAL", "DATA_INICIAL",
                          "EMPENHO", "FILTRA_REDE", "PENDENTE", "COMPENSADO"};
    const QStringList order{"ANO_ORDEM_COMPRA", "ID_ORDEM_VENDA", "NUMERO_ORDEM_COMPRA"};
    QTest::addColumn<QString>("statement");
    QTest::addColumn<bool>("orderBlocksOn");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("Q_Relatorio, order blocks on") << "Q_Relatorio" << true << run + order;
    // The form binds the order parameters after switching the blocks off:
    // the captions keep them in the statement.
    QTest::newRow("Q_Relatorio, order blocks off") << "Q_Relatorio" << false << run + order;
    QTest::newRow("Q_RelatorioSintetico, order blocks on") << "Q_RelatorioSintetico" << true << run + order;
    QTest::newRow("Q_RelatorioSintetico, order blocks off") << "Q_RelatorioSintetico" << false << run + order;
    // According to blockMarkers_data this statement has neither order block, so one row with the
    // flag off is enough.
    QTest::newRow("Q_SubRelatorio") << "Q_SubRelatorio" << false << run;
    QTest::newRow("Q_Empresa") << "Q_Empresa" << false << QStringList{};
}

// Nothing is executed here: the query only holds the text and reports its parameter names. The
// text has to be set before HabilitaBlocoSQL switches it, and the names are read last, so they are
// those left after switching. A parameter that stood only inside a block that was switched off
// could then go missing, which is what the "off" rows watch for.
void TstSaStatements::parameters()
{
    QFETCH(QString, statement);
    QFETCH(bool, orderBlocksOn);
    QFETCH(QStringList, expected);
    db::Query q(nullptr, QStringLiteral("Data_Base"));
    q.setSql(StatementHarness::statement(statement));
    HabilitaBlocoSQL(q, {QStringLiteral("ORDEM_COMPRA"), QStringLiteral("ORDEM_VENDA")}, orderBlocksOn);
    QStringList names;
    // Upper case makes the comparison independent of how the SQL spells a parameter.
    for (const QString &n : q.paramNames())
        names << n.toUpper();
    // Sorting drops the order but not repeats: a name reported twice would still fail the
    // comparison.
    names.sort();
    expected.sort();
    QCOMPARE(names, expected);
}

void TstSaStatements::blockMarkers_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QStringList>("blocks");
    const QStringList order{"ORDEM_NUMERICA", "ORDEM_ALFABETICA"};
    // The four tags all differ, so a text stored under another statement's name fails at the first
    // check.
    QTest::newRow("Q_Relatorio") << "Q_Relatorio" << "/*PRG7879 2*/"
                                 << order + QStringList{"ORDEM_COMPRA", "ORDEM_VENDA"};
    QTest::newRow("Q_SubRelatorio") << "Q_SubRelatorio" << "/*PRG7879 1*/" << order;
    QTest::newRow("Q_RelatorioSintetico") << "Q_RelatorioSintetico" << "/*PRG7879 3*/"
                                          << order + QStringList{"ORDEM_COMPRA", "ORDEM_VENDA"};
    QTest::newRow("Q_Empresa") << "Q_Empresa" << "/*PRG7879*/" << QStringList{};
}

// The tag follows the first SELECT; every block is written on, holds no
// comment of its own, and no other block name hides in the text.
void TstSaStatements::blockMarkers()
{
    QFETCH(QString, statement);
    QFETCH(QString, tag);
    QFETCH(QStringList, blocks);
    const QString text = StatementHarness::statement(statement).join(u'\n');
    QVERIFY(text.startsWith(QStringLiteral("SELECT ") + tag));
    static const QRegularExpression anyMarker(QStringLiteral("/\\*(\\w+)\\((I|F|R)\\)"));
    QSet<QString> found;
    for (auto it = anyMarker.globalMatch(text); it.hasNext();)
        found.insert(it.next().captured(1));
    QCOMPARE(found, QSet<QString>(blocks.begin(), blocks.end()));
    // The whole text is searched, so even a string literal containing "(R)" would fail here.
    QVERIFY(!text.contains(QStringLiteral("(R)")));
    for (const QString &b : blocks) {
        const QString on = QStringLiteral("/*") + b + QStringLiteral("(I)*/");
        const QString off = QStringLiteral("/*") + b + QStringLiteral("(F)*/");
        // The loop below starts from opening markers and would not notice a surplus closing one;
        // the equal counts catch that.
        QVERIFY2(text.count(on) == text.count(off), qPrintable(b));
        qsizetype from = 0;
        for (;;) {
            const qsizetype s = text.indexOf(on, from);
            if (s < 0)
                break;
            const qsizetype e = text.indexOf(off, s);
            // A missing closing marker gives e = -1, which fails here before a wrong length
            // reaches mid().
            QVERIFY2(e > s, qPrintable(b));
            // The text strictly between the markers. For ORDEM_VENDA the opening marker has 18
            // characters, so with s = 100 and e = 150 it takes 32 characters starting at 118.
            const QString inside = text.mid(s + on.size(), e - s - on.size());
            QVERIFY2(!inside.contains(QStringLiteral("/*")) && !inside.contains(QStringLiteral("*/"))
                         && !inside.contains(QStringLiteral("--")),
                     qPrintable(b + QStringLiteral(": ") + inside));
            // Going on behind the closing marker checks each further occurrence of the same block
            // and lets the loop end.
            from = e + off.size();
        }
    }
}

// Gives 18 rows: each of the two master statements runs with 2 orders x 2 purchase order states x
// 2 sales order states, that is 8, and Q_SubRelatorio only with the 2 orders.
void TstSaStatements::everyBlockCombinationRuns_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("filters");
    for (const char *st : {"Q_Relatorio", "Q_RelatorioSintetico", "Q_SubRelatorio"}) {
        for (const char *ordem : {"numerica", "alfabetica"}) {
            const bool orderBlocks = QByteArray(st) != "Q_SubRelatorio";
            // Without order blocks the bound is 1, so oc and ov stay at 0 and no identical run is
            // repeated.
            for (int oc = 0; oc < (orderBlocks ? 2 : 1); ++oc)
                for (int ov = 0; ov < (orderBlocks ? 2 : 1); ++ov) {
                    const QString f = QStringLiteral("ordem=%1 oc=%2 ov=%3")
                                          .arg(QLatin1String(ordem))
                                          .arg(oc ? 9001 : 0)
                                          .arg(ov ? 90001 : 0);
                    QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(st), f)))
                        << QString::fromLatin1(st) << f;
                }
        }
    }
}

// Switched in any state the form can choose, each statement stays valid SQL
// (commas and ANDs around the blocks) and still finds the advance 2304,
// which has purchase order 2024/9001 and sales order 90001.
void TstSaStatements::everyBlockCombinationRuns()
{
    QFETCH(QString, statement);
    QFETCH(QString, filters);
    h->loadScenario(QStringLiteral("ordem"));
    // With a single column a row is just the supplier code, and ":0" prints it without decimals.
    // The contains() below therefore compares whole rows with "9001", not parts of them.
    const QStringList rows = h->rows(statement, StatementFilters::parse(filters), {QStringLiteral("CODIGO_FORNECEDOR:0")});
    QVERIFY(!rows.isEmpty());
    QVERIFY(rows.contains(QStringLiteral("9001")));
}

void TstSaStatements::companyList()
{
    // The permitted companies 901 and 902 (not 903), after "<Todas>".
    const QStringList rows = h->rows(QStringLiteral("Q_Empresa"), StatementFilters{},
                                     {QStringLiteral("CODIGO:0"), QStringLiteral("RAZAO_SOCIAL")});
    // A lower bound, not an exact count, so further permitted companies in the database do not
    // break the test.
    QVERIFY(rows.size() >= 3);
    QCOMPARE(rows.first(), QStringLiteral("0|<Todas>"));
    QVERIFY(rows.contains(QStringLiteral("901|( 901 ) - EMPRESA TESTE UM")));
    QVERIFY(rows.contains(QStringLiteral("902|( 902 ) - EMPRESA TESTE DOIS")));
    QVERIFY(!rows.contains(QStringLiteral("903|( 903 ) - EMPRESA SEM PERMISSAO")));
    QStringList codes;
    for (const QString &r : rows)
        codes << r.section(u'|', 0, 0);
    // Compares the codes as numbers, since as text "1000" would come before "901". The entry
    // "<Todas>" has code 0 and so belongs first.
    QStringList sorted = codes;
    std::sort(sorted.begin(), sorted.end(), [](const QString &a, const QString &b) { return a.toInt() < b.toInt(); });
    QCOMPARE(codes, sorted);
}

void TstSaStatements::companyListWithoutPermittedCompanies()
{
    // The copy must be made before the delete. A temporary table is visible only to the session
    // that created it, so the restore below has to run on the same connection.
    h->exec(QStringLiteral("CREATE TEMP TABLE permitidas_antes AS SELECT * FROM vorta.usuario_empresa;"
                           "DELETE FROM vorta.usuario_empresa;"));
    const QStringList rows = h->rows(QStringLiteral("Q_Empresa"), StatementFilters{},
                                     {QStringLiteral("CODIGO:0"), QStringLiteral("RAZAO_SOCIAL")});
    // Restored before the comparison, because a failing QCOMPARE leaves the function at once and
    // the later tests would find no permitted company.
    h->exec(QStringLiteral("INSERT INTO vorta.usuario_empresa SELECT * FROM permitidas_antes;"
                           "DROP TABLE permitidas_antes;"));
    QCOMPARE(rows, QStringList{QStringLiteral("0|<Todas>")});
}

// The master statement lists an advance's purchase orders with Oracle's
// LISTAGG; PostgreSQL runs it as STRING_AGG, whatever the parentheses and
// quotes inside, and leaves a LISTAGG it cannot read as it is.
void TstSaStatements::stringAggregateForPostgres_data()
{
    QTest::addColumn<QString>("oracle");
    QTest::addColumn<QString>("postgres");
    QTest::newRow("plain") << "SELECT LISTAGG(A, ', ') WITHIN GROUP (ORDER BY A) L FROM T"
                           << "SELECT STRING_AGG(A, ', ' ORDER BY A) L FROM T";
    // Covers what a simple search would miss: parentheses inside a quoted separator, commas inside
    // a call, lower case, a line break before WITHIN and two aggregates in one statement. Blanks
    // just inside the group's parentheses go, while the case of "order by" is kept.
    QTest::newRow("nested and quoted")
        << "SELECT listagg(CAST(A AS VARCHAR(20)) || ')(' || B, ', ')\n  within  group ( order by A, B ) L, "
           "LISTAGG(C, '/') WITHIN GROUP (ORDER BY F(C, 2)) M FROM T"
        << "SELECT STRING_AGG(CAST(A AS VARCHAR(20)) || ')(' || B, ', ' order by A, B) L, "
           "STRING_AGG(C, '/' ORDER BY F(C, 2)) M FROM T";
    QTest::newRow("without WITHIN GROUP") << "SELECT LISTAGG(A, ',') L FROM T" << "SELECT LISTAGG(A, ',') L FROM T";
}

void TstSaStatements::stringAggregateForPostgres()
{
    QFETCH(QString, oracle);
    QFETCH(QString, postgres);
    QCOMPARE(db::Dialect::forDriver(QStringLiteral("QPSQL")).translate(oracle), postgres);
    // For Oracle's driver the text must come back unchanged.
    QCOMPARE(db::Dialect::forDriver(QStringLiteral("QOCI")).translate(oracle), oracle);
}

// The page header's captions for a listing without rows: the texts the
// statements give for the same filters.
void TstSaStatements::headerCaptions_data()
{
    QTest::addColumn<QString>("filters");
    QTest::addColumn<QString>("expected");
    QTest::newRow("every filter chosen")
        << "empresa=901 fornecedor=9001 empenho=9001 oc=9001 ano=2024 ov=90001 inicial=2024-02-01 "
           "final=2024-02-29 base=2024-06-30"
        << "( 901 ) - EMPRESA TESTE UM|9001 - ZULU INSUMOS|9001ZULU INSUMOS|( 9001 ) - ADIANTAMENTOS DE INSUMOS|"
           "2024/9001|90001|2024-02-01|2024-02-29|2024-06-30";
    // A year without an order number chooses no purchase order, so that caption stays "< TODAS >".
    // The filter text names no dates, so the three expected here are the defaults.
    QTest::newRow("all") << "ano=2023"
        << "< TODAS >|< TODOS >|< TODOS >|< TODAS >|< TODAS >|< TODAS >|2024-01-01|2024-12-31|2024-12-31";
}

void TstSaStatements::headerCaptions()
{
    QFETCH(QString, filters);
    QFETCH(QString, expected);
    h->loadScenario(QStringLiteral("ordem"));
    const QStringList columns{"RAZAO_SOCIAL_EMPRESA", "RAZAO_FORNECEDOR", "RAZAO_FORNECEDOR_SINTETICO",
                              "CONTA_CONTABIL", "P_ORDEM_COMPRA", "P_ORDEM_VENDA", "DATA_INICIAL", "DATA_FINAL",
                              "DATA_BASE"};
    // Also requires exactly one row.
    QCOMPARE(h->rows(QStringLiteral("Q_Cabecalho"), StatementFilters::parse(filters), columns), QStringList{expected});
    // The same as the listings' own captions where they have rows.
    const QStringList master = h->rows(QStringLiteral("Q_Relatorio"), StatementFilters::parse(filters),
                                       {"RAZAO_SOCIAL_EMPRESA", "RAZAO_FORNECEDOR", "CONTA_CONTABIL",
                                        "P_ORDEM_COMPRA", "P_ORDEM_VENDA"});
    // Without a master row there is nothing to compare, and the header check above stands alone.
    if (!master.isEmpty()) {
        const QStringList e = expected.split(u'|');
        // Picks the five captions both statements share. Index 2, the synthetic listing's supplier
        // caption, and the dates at 6 to 8 are left out. Splitting works because no expected
        // caption contains "|".
        QCOMPARE(master.first(), QStringList({e[0], e[1], e[3], e[4], e[5]}).join(u'|'));
    }
}

// A QCoreApplication is enough, as no pages are laid out here.
QTEST_GUILESS_MAIN(TstSaStatements)
#include "tst_sa_statements.moc"
