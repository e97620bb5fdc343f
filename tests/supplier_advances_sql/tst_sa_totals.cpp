// The analytic and the synthetic listing count every advance once: for the
// same filters the advanced amounts of the two add up to the same cent, on
// the demo books and on a book of advances with several records each.
#include "StatementHarness.h"

#include <QtTest>

namespace {

// Sum of a column shown with two decimals, in cents.
qint64 centavos(const QStringList &valores)
{
    qint64 soma = 0;
    for (const QString &v : valores)
        soma += qRound64(v.toDouble() * 100);
    return soma;
}

struct Totais
{
    qint64 adiantado = 0;
    qint64 compensado = 0;
    qint64 ressarcido = 0;
    int linhas = 0;
};

Totais analitico(StatementHarness &h, const Filtros &f)
{
    Totais t;
    const QStringList linhas = h.rows(QStringLiteral("Q_Relatorio"), f, {"VALOR_ADIANTAMENTO"});
    t.adiantado = centavos(linhas);
    t.compensado = centavos(h.rows(QStringLiteral("Q_Relatorio"), f, {"T_COMPENSADO"}));
    t.ressarcido = centavos(h.rows(QStringLiteral("Q_Relatorio"), f, {"T_RESARCIDO"}));
    t.linhas = int(linhas.size());
    return t;
}

Totais sintetico(StatementHarness &h, const Filtros &f)
{
    Totais t;
    const QStringList linhas = h.rows(QStringLiteral("Q_RelatorioSintetico"), f, {"VALOR_ADIANTAMENTO"});
    t.adiantado = centavos(linhas);
    t.compensado = centavos(h.rows(QStringLiteral("Q_RelatorioSintetico"), f, {"COMPENSADO"}));
    t.ressarcido = centavos(h.rows(QStringLiteral("Q_RelatorioSintetico"), f, {"RESARCIDO"}));
    t.linhas = int(linhas.size());
    return t;
}

QString reais(qint64 c)
{
    return QString::number(double(c) / 100, 'f', 2);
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
    void demoCompensationDiffersOnlyInForeignCurrency();
    void book_data();
    void book();
    void bookAdvances();
    void bookMovements();
    void bookSynthetic();
    void tiesKeepTheirOrder();

private:
    void livro();
    bool m_livro = false;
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
    QTest::addColumn<QString>("adiantado");   // both listings
    const QString ano = QStringLiteral("inicial=2026-01-01 final=2026-12-31 base=2026-12-31 ano=2026 ");
    QTest::newRow("every company, every status") << ano << "552466.50";
    QTest::newRow("company 1") << ano + "empresa=1" << "341809.75";
    QTest::newRow("purchase order 2026/1003") << ano + "oc=1003" << "68000.00";
    QTest::newRow("purchase order 2026/1004, the second of 1020") << ano + "oc=1004" << "22938.75";
    QTest::newRow("sales order 5002") << ano + "ov=5002" << "68000.00";
    QTest::newRow("supplier 9") << ano + "fornecedor=9" << "80938.75";
}

void TstSaTotals::demo()
{
    QFETCH(QString, filters);
    QFETCH(QString, adiantado);
    const Filtros f = Filtros::parse(filters);
    const Totais a = analitico(*h, f);
    const Totais s = sintetico(*h, f);
    qInfo().noquote() << "analytic" << reais(a.adiantado) << reais(a.compensado) << reais(a.ressarcido) << a.linhas
                      << "synthetic" << reais(s.adiantado) << reais(s.compensado) << reais(s.ressarcido) << s.linhas;
    QCOMPARE(reais(a.adiantado), adiantado);
    QCOMPARE(reais(s.adiantado), adiantado);
    QCOMPARE(reais(a.ressarcido), reais(s.ressarcido));
}

// Supplier by supplier, the two listings' compensated and reimbursed
// amounts agree except for supplier 11, whose dollar advances are consumed
// by invoices (1013's instalments, 1038's own invoice) that only the
// analytic listing converts: US$ 4.000 at 5,4321 and US$ 1.200 at the
// index of 13/10/2026, 27.771,00 there against 5.200,00.
void TstSaTotals::demoCompensationDiffersOnlyInForeignCurrency()
{
    const QString ano = QStringLiteral("inicial=2026-01-01 final=2026-12-31 base=2026-12-31 ano=2026");
    QStringList fornecedores = h->rows(QStringLiteral("Q_RelatorioSintetico"), Filtros::parse(ano),
                                       {"CODIGO_FORNECEDOR:0"});
    fornecedores.removeDuplicates();
    QCOMPARE(fornecedores.size(), 13);
    for (const QString &codigo : fornecedores) {
        const Filtros f = Filtros::parse(ano + QStringLiteral(" fornecedor=") + codigo);
        const Totais a = analitico(*h, f);
        const Totais s = sintetico(*h, f);
        QCOMPARE(reais(a.adiantado), reais(s.adiantado));
        QCOMPARE(reais(a.ressarcido), reais(s.ressarcido));
        if (codigo == QLatin1String("11")) {
            QCOMPARE(reais(a.compensado), QStringLiteral("27771.00"));
            QCOMPARE(reais(s.compensado), QStringLiteral("5200.00"));
        } else {
            QCOMPARE(reais(a.compensado), reais(s.compensado));
        }
    }
}

void TstSaTotals::book_data()
{
    QTest::addColumn<QString>("filters");
    QTest::addColumn<QString>("adiantado");
    QTest::addColumn<QString>("compensadoAnalitico");
    QTest::addColumn<QString>("compensadoSintetico");
    QTest::addColumn<QString>("ressarcido");
    // 3004's instalment: US$ 200 converted at 5,00 in the analytic listing only.
    QTest::newRow("all") << "" << "27000.00" << "10500.00" << "9700.00" << "1900.00";
    QTest::newRow("purchase order 2024/9002: 3001 and 3004")
        << "oc=9002 ano=2024" << "14000.00" << "3000.00" << "2200.00" << "1500.00";
    QTest::newRow("sales order 90001: 3001 and 3002") << "ov=90001" << "15000.00" << "3700.00" << "3700.00"
                                                      << "1500.00";
    QTest::newRow("sales order 90002: 3002 by its third record")
        << "ov=90002" << "6000.00" << "1700.00" << "1700.00" << "0.00";
    QTest::newRow("company 902") << "empresa=902" << "5000.00" << "1000.00" << "200.00" << "0.00";
    QTest::newRow("supplier 9002") << "fornecedor=9002" << "2000.00" << "800.00" << "800.00" << "400.00";
}

void TstSaTotals::book()
{
    QFETCH(QString, filters);
    QFETCH(QString, adiantado);
    QFETCH(QString, compensadoAnalitico);
    QFETCH(QString, compensadoSintetico);
    QFETCH(QString, ressarcido);
    livro();
    const Filtros f = Filtros::parse(filters);
    const Totais a = analitico(*h, f);
    const Totais s = sintetico(*h, f);
    qInfo().noquote() << "analytic" << reais(a.adiantado) << reais(a.compensado) << reais(a.ressarcido) << a.linhas
                      << "synthetic" << reais(s.adiantado) << reais(s.compensado) << reais(s.ressarcido) << s.linhas;
    QCOMPARE(reais(a.adiantado), adiantado);
    QCOMPARE(reais(s.adiantado), adiantado);
    QCOMPARE(reais(a.compensado), compensadoAnalitico);
    QCOMPARE(reais(s.compensado), compensadoSintetico);
    QCOMPARE(reais(a.ressarcido), ressarcido);
    QCOMPARE(reais(s.ressarcido), ressarcido);
}

// One line per advance, with all its purchase orders.
void TstSaTotals::bookAdvances()
{
    livro();
    QCOMPARE(h->rows(QStringLiteral("Q_Relatorio"), Filtros{},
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
    QCOMPARE(h->rows(QStringLiteral("Q_SubRelatorio"), Filtros{},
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
    QCOMPARE(h->rows(QStringLiteral("Q_RelatorioSintetico"), Filtros{},
                     {"CODIGO_FORNECEDOR:0", "DESCRICAO_FORNECEDOR", "VALOR_ADIANTAMENTO", "COMPENSADO", "RESARCIDO",
                      "SALDO", "PERCENTUAL:4", "CODIGO_EMPRESA:0", "RAZAO_EMPRESA"}),
             (QStringList{"9001|9001 - ZULU INSUMOS|20000.00|8700.00|1500.00|9800.00|74.0741|901|EMPRESA TESTE UM",
                          "9001|9001 - ZULU INSUMOS|5000.00|200.00|0.00|4800.00|18.5185|902|EMPRESA TESTE DOIS",
                          "9002|9002 - ALFA GRAOS|2000.00|800.00|400.00|800.00|7.4074|901|EMPRESA TESTE UM"}));
}

// Three documents of 3005 share a date: their order and balances stay the
// same however the rows lie in the tables (an update moves them, ANALYZE
// changes the plans).
void TstSaTotals::tiesKeepTheirOrder()
{
    livro();
    const QStringList colunas{"DOC", "SALDO"};
    const Filtros f = Filtros::parse(QStringLiteral("fornecedor=9002"));
    const QStringList esperado{"TIT - AD-3005|2000.00", "TIT - RC-6005|1600.00", "NF - 305|1300.00",
                               "NF - 306|800.00"};
    QCOMPARE(h->rows(QStringLiteral("Q_SubRelatorio"), f, colunas), esperado);
    h->exec(QStringLiteral("UPDATE vorta_mat.vencimentos_nota SET valor_pago = valor_pago "
                           "WHERE sequencial_nota_entrada = 3305; "
                           "UPDATE vorta_fin.titulo_receber SET valor = valor WHERE sequencial_titulo_receber = 6005; "
                           "ANALYZE"));
    QCOMPARE(h->rows(QStringLiteral("Q_SubRelatorio"), f, colunas), esperado);
}

QTEST_GUILESS_MAIN(TstSaTotals)
#include "tst_sa_totals.moc"
