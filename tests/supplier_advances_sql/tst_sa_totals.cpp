// The analytic and the synthetic listing count every advance once and in the
// same currency: for the same filters their advanced, compensated,
// reimbursed and open amounts agree to the cent, supplier by supplier, on the
// demo books, on a book of advances with several records each and on a
// generated book with dollar advances (with a closing rate, with rate 0 and
// with none recorded).
#include "StatementHarness.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

namespace {

struct Totals
{
    qint64 adiantado = 0;
    qint64 compensado = 0;
    qint64 ressarcido = 0;
    qint64 saldo = 0;
    int lines = 0;

    bool operator==(const Totals &o) const
    {
        return adiantado == o.adiantado && compensado == o.compensado && ressarcido == o.ressarcido
               && saldo == o.saldo;
    }
};

qint64 centavos(const QString &v)
{
    return qRound64(v.toDouble() * 100);
}

// The listing's totals per supplier (and overall under the key ""), from the
// amounts each of its lines prints; the balance is the line's own when it
// prints one, else what the analytic layout computes from the other three.
QMap<QString, Totals> porFornecedor(StatementHarness &h, const QString &statement, const StatementFilters &f,
                                    const QStringList &amounts)
{
    QMap<QString, Totals> totals;
    for (const QString &row : h.rows(statement, f, QStringList{"CODIGO_FORNECEDOR:0"} + amounts)) {
        const QStringList v = row.split(u'|');
        for (const QString &keyValue : {v[0], QString()}) {
            Totals &t = totals[keyValue];
            t.adiantado += centavos(v[1]);
            t.compensado += centavos(v[2]);
            t.ressarcido += centavos(v[3]);
            t.saldo += v.size() > 4 ? centavos(v[4]) : centavos(v[1]) - centavos(v[2]) - centavos(v[3]);
            ++t.lines;
        }
    }
    return totals;
}

QMap<QString, Totals> analiticoPorFornecedor(StatementHarness &h, const StatementFilters &f)
{
    return porFornecedor(h, QStringLiteral("Q_Relatorio"), f, {"VALOR_ADIANTAMENTO", "T_COMPENSADO", "T_RESARCIDO"});
}

QMap<QString, Totals> sinteticoPorFornecedor(StatementHarness &h, const StatementFilters &f)
{
    return porFornecedor(h, QStringLiteral("Q_RelatorioSintetico"), f, {"VALOR_ADIANTAMENTO", "COMPENSADO", "RESARCIDO", "SALDO"});
}

QString reais(qint64 c)
{
    return QString::number(double(c) / 100, 'f', 2);
}

// Both listings for the same filters: the four totals of every supplier
// and of the whole listing agree to the cent. Returns the whole listing's.
Totals concordam(StatementHarness &h, const StatementFilters &f)
{
    const QMap<QString, Totals> a = analiticoPorFornecedor(h, f);
    const QMap<QString, Totals> s = sinteticoPorFornecedor(h, f);
    [&] { QCOMPARE(a.keys(), s.keys()); }();
    for (auto it = a.cbegin(); it != a.cend(); ++it) {
        const Totals &x = it.value();
        const Totals y = s.value(it.key());
        const QString diferenca =
            QStringLiteral("supplier %1: analytic %2 %3 %4 %5, synthetic %6 %7 %8 %9")
                .arg(it.key().isEmpty() ? QStringLiteral("(all)") : it.key(), reais(x.adiantado), reais(x.compensado),
                     reais(x.ressarcido), reais(x.saldo), reais(y.adiantado), reais(y.compensado), reais(y.ressarcido),
                     reais(y.saldo));
        [&] { QVERIFY2(x == y, qPrintable(diferenca)); }();
    }
    return a.value(QString());
}

} // namespace

class TstSaTotals : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<StatementHarness> h;

private slots:
    void initTestCase() { h = std::make_unique<StatementHarness>(StatementHarness::Dados::Demo); }
    void cleanupTestCase() { h.reset(); }

    void demo_data();
    void demo();
    void book_data();
    void book();
    void bookAdvances();
    void bookMovements();
    void bookSynthetic();
    void tiesKeepTheirOrder();
    void generatedBook_data();
    void generatedBook();

private:
    void livro();
    bool m_livro = false;
    bool m_generated = false;
};

// Switches from the demo books to the fixture book, once.
void TstSaTotals::livro()
{
    if (!m_livro) {
        h->useFixtures();
        h->loadScenario(QStringLiteral("varios_registros"));
        m_livro = true;
    }
}

void TstSaTotals::demo_data()
{
    QTest::addColumn<QString>("filters");
    QTest::addColumn<QString>("adiantado");    // both listings
    QTest::addColumn<QString>("compensado");   // both listings, where worked out by hand
    const QString ano = QStringLiteral("inicial=2026-01-01 final=2026-12-31 base=2026-12-31 ano=2026 ");
    // Supplier 11's dollar advances are consumed by invoices: 1013's
    // instalment of US$ 4.000 at its rate 5,4321 (21.728,40) and 1038's own
    // invoice of US$ 1.200 at the index of 13/10/2026 (6.042,60). The
    // synthetic listing once added US$ 5.200 as reais here (255.850,40).
    QTest::newRow("every company, every status") << ano << "552466.50" << "278421.40";
    QTest::newRow("supplier 11, in dollars") << ano + "fornecedor=11" << "" << "27771.00";
    QTest::newRow("company 1") << ano + "empresa=1" << "341809.75" << "";
    QTest::newRow("purchase order 2026/1003") << ano + "oc=1003" << "68000.00" << "";
    QTest::newRow("purchase order 2026/1004, the second of 1020") << ano + "oc=1004" << "22938.75" << "";
    QTest::newRow("sales order 5002") << ano + "ov=5002" << "68000.00" << "";
    QTest::newRow("supplier 9") << ano + "fornecedor=9" << "80938.75" << "";
    QTest::newRow("base date in June, pending only")
        << ano + "base=2026-06-30 compensado=N" << "" << "";
}

void TstSaTotals::demo()
{
    QFETCH(QString, filters);
    QFETCH(QString, adiantado);
    QFETCH(QString, compensado);
    const StatementFilters f = StatementFilters::parse(filters);
    const Totals t = concordam(*h, f);
    if (QTest::currentTestFailed())
        return;
    if (!adiantado.isEmpty())
        QCOMPARE(reais(t.adiantado), adiantado);
    if (!compensado.isEmpty())
        QCOMPARE(reais(t.compensado), compensado);
}

void TstSaTotals::book_data()
{
    QTest::addColumn<QString>("filters");
    QTest::addColumn<QString>("adiantado");
    QTest::addColumn<QString>("compensado");
    QTest::addColumn<QString>("ressarcido");
    // 3004's instalment: US$ 200 converted at 5,00 (1.000,00) in both.
    QTest::newRow("all") << "" << "27000.00" << "10500.00" << "1900.00";
    QTest::newRow("purchase order 2024/9002: 3001 and 3004") << "oc=9002 ano=2024" << "14000.00" << "3000.00"
                                                               << "1500.00";
    QTest::newRow("sales order 90001: 3001 and 3002") << "ov=90001" << "15000.00" << "3700.00" << "1500.00";
    QTest::newRow("sales order 90002: 3002 by its third record") << "ov=90002" << "6000.00" << "1700.00" << "0.00";
    QTest::newRow("company 902") << "empresa=902" << "5000.00" << "1000.00" << "0.00";
    QTest::newRow("supplier 9002") << "fornecedor=9002" << "2000.00" << "800.00" << "400.00";
}

void TstSaTotals::book()
{
    QFETCH(QString, filters);
    QFETCH(QString, adiantado);
    QFETCH(QString, compensado);
    QFETCH(QString, ressarcido);
    livro();
    const Totals t = concordam(*h, StatementFilters::parse(filters));
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(reais(t.adiantado), adiantado);
    QCOMPARE(reais(t.compensado), compensado);
    QCOMPARE(reais(t.ressarcido), ressarcido);
}

// One line per advance, with all its purchase orders.
void TstSaTotals::bookAdvances()
{
    livro();
    QCOMPARE(h->rows(QStringLiteral("Q_Relatorio"), StatementFilters{},
                     {"CHAVE:0", "CODIGO_FORNECEDOR:0", "CODIGO_EMPRESA:0", "VALOR_ADIANTAMENTO", "T_COMPENSADO",
                      "T_RESARCIDO", "TOTAL_COMPENSADO", "TOTAL_RESARCIDO", "ORDEM_COMPRA", "ID_ORDEM_VENDA:0"}),
             (QStringList{"3001|9001|901|9000.00|2000.00|1500.00|9700.00|1500.00|2024/9001, 2024/9002|90001",
                          "3002|9001|901|6000.00|1700.00|0.00|9700.00|1500.00|2024/9001, 2024/9003|-",
                          "3003|9001|901|5000.00|5000.00|0.00|9700.00|1500.00||-",
                          "3004|9001|902|5000.00|1000.00|0.00|9700.00|1500.00|2024/9002|-",
                          "3005|9002|901|2000.00|800.00|400.00|800.00|400.00||-"}));
}

// Each movement once, the balance falling from the advance's own amount.
void TstSaTotals::bookMovements()
{
    livro();
    QCOMPARE(h->rows(QStringLiteral("Q_SubRelatorio"), StatementFilters{},
                     {"CHAVE:0", "TIPO", "DOC", "DATA_DOC", "COMPENSADO", "RESARCIDO", "VALOR_DOC", "SALDO"}),
             (QStringList{"3001|N|TIT - AD-3001|2024-02-01|0.00|0.00|9000.00|9000.00",
                          "3001|N|NF - 301|2024-03-01|2000.00|0.00|2500.00|7000.00",
                          "3001|R|TIT - RC-6001|2024-04-01|0.00|1500.00|3000.00|5500.00",
                          "3002|N|TIT.AD TIT-3091|2024-03-15|1000.00|0.00|1000.00|5000.00",
                          "3002|N|TIT.AD TIT-3092|2024-04-20|700.00|0.00|700.00|4300.00",
                          "3003|N|TIT - AD-3003|2024-02-03|0.00|0.00|5000.00|5000.00",
                          "3003|N|NF - 303|2024-03-05|1000.00|0.00|1000.00|4000.00",
                          "3003|N|OCR-ENCONTRO DE CONTAS|2024-06-30|4000.00|0.00|-|0.00",
                          "3004|N|TIT - AD-3004|2024-02-04|0.00|0.00|5000.00|5000.00",
                          "3004|N|NF - 304|2024-03-10|1000.00|0.00|1000.00|4000.00",
                          "3005|N|TIT - AD-3005|2024-02-05|0.00|0.00|2000.00|2000.00",
                          "3005|R|TIT - RC-6005|2024-03-01|0.00|400.00|400.00|1600.00",
                          "3005|N|NF - 305|2024-03-01|300.00|0.00|300.00|1300.00",
                          "3005|N|NF - 306|2024-03-01|500.00|0.00|500.00|800.00"}));
}

// One line per supplier and company; the company's code and name close the
// line so that files tell 9001's two lines apart.
void TstSaTotals::bookSynthetic()
{
    livro();
    QCOMPARE(h->rows(QStringLiteral("Q_RelatorioSintetico"), StatementFilters{},
                     {"CODIGO_FORNECEDOR:0", "DESCRICAO_FORNECEDOR", "VALOR_ADIANTAMENTO", "COMPENSADO", "RESARCIDO",
                      "SALDO", "PERCENTUAL:4", "CODIGO_EMPRESA:0", "RAZAO_EMPRESA"}),
             (QStringList{"9001|9001 - ZULU INSUMOS|20000.00|8700.00|1500.00|9800.00|74.0741|901|EMPRESA TESTE UM",
                          "9001|9001 - ZULU INSUMOS|5000.00|1000.00|0.00|4000.00|18.5185|902|EMPRESA TESTE DOIS",
                          "9002|9002 - ALFA GRAOS|2000.00|800.00|400.00|800.00|7.4074|901|EMPRESA TESTE UM"}));
}

// Three documents of 3005 share a date: their order and balances stay the
// same however the rows lie in the tables (an update moves them, ANALYZE
// changes the plans).
void TstSaTotals::tiesKeepTheirOrder()
{
    livro();
    const QStringList columns{"DOC", "SALDO"};
    const StatementFilters f = StatementFilters::parse(QStringLiteral("fornecedor=9002"));
    const QStringList expected{"TIT - AD-3005|2000.00", "TIT - RC-6005|1600.00", "NF - 305|1300.00",
                               "NF - 306|800.00"};
    QCOMPARE(h->rows(QStringLiteral("Q_SubRelatorio"), f, columns), expected);
    h->exec(QStringLiteral("UPDATE vorta_mat.vencimentos_nota SET valor_pago = valor_pago "
                           "WHERE sequencial_nota_entrada = 3305; "
                           "UPDATE vorta_fin.titulo_receber SET valor = valor WHERE sequencial_titulo_receber = 6005; "
                           "ANALYZE"));
    QCOMPARE(h->rows(QStringLiteral("Q_SubRelatorio"), f, columns), expected);
}

void TstSaTotals::generatedBook_data()
{
    QTest::addColumn<QString>("filters");
    const QString period = QStringLiteral("inicial=2025-01-01 final=2026-12-31 ano=2025 ");
    QTest::newRow("both statuses, base at the end") << period + "base=2026-12-31";
    QTest::newRow("base date mid-way, pending only") << period + "base=2025-12-31 compensado=N";
    QTest::newRow("settled only") << period + "base=2026-12-31 pendente=N";
    QTest::newRow("company 2, alphabetic") << period + "base=2026-12-31 empresa=2 ordem=alfabetica";
}

// Generated advances of every movement kind, some in dollars with a closing
// rate, with rate 0 and with none recorded.
void TstSaTotals::generatedBook()
{
    QFETCH(QString, filters);
    if (!m_generated) {
        h.reset();
        h = std::make_unique<StatementHarness>(StatementHarness::Dados::Demo);
        QVERIFY(h->generate(3000));
        m_generated = true;
        m_livro = false;
    }
    const StatementFilters f = StatementFilters::parse(filters);
    const Totals t = concordam(*h, f);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(t.lines > 100);
    if (QTest::currentDataTag() != QLatin1String("both statuses, base at the end"))
        return;
    // The listing holds dollar advances of the three kinds.
    QSqlQuery q(QSqlDatabase::database(QStringLiteral("host")));
    QVERIFY(q.exec(QStringLiteral(
        "SELECT DISTINCT CASE WHEN tp.valor_fechamento_cambio IS NULL THEN 'none' "
        "                     WHEN tp.valor_fechamento_cambio = 0 THEN 'zero' ELSE 'rate' END "
        "  FROM vorta_fin.titulo_pagar tp CROSS JOIN vorta.config_vorta c "
        " WHERE tp.origem = 'A' AND tp.codigo_indice <> c.moeda_nacional "
        "   AND tp.sequencial_titulo_pagar IN (%1)")
                       .arg(h->rows(QStringLiteral("Q_Relatorio"), f, {"CHAVE:0"}).join(u','))));
    QStringList kinds;
    while (q.next())
        kinds << q.value(0).toString();
    kinds.sort();
    QCOMPARE(kinds, (QStringList{"none", "rate", "zero"}));
}

QTEST_GUILESS_MAIN(TstSaTotals)
#include "tst_sa_totals.moc"
