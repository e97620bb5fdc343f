// The synthetic statement: one line per supplier and company, with the
// totals as of the base date and the share of the total advanced.
#include "StatementHarness.h"

#include <QtTest>

namespace {

// Runs Q_RelatorioSintetico against small named scenarios and compares its rows as texts, with the
// columns joined by "|" in the order asked for. A number after a colon sets the decimals, so
// PERCENTUAL:4 gives 60.0000. Each test loads its scenario first, then parses the filter text and
// reads the rows through the one harness they share. The last test also reads Q_Relatorio, to hold
// both listings to the same converted amounts.
const QStringList kLine{"CODIGO_FORNECEDOR:0", "DESCRICAO_FORNECEDOR", "VALOR_ADIANTAMENTO", "COMPENSADO",
                        "RESARCIDO", "SALDO", "PERCENTUAL:4"};

} // namespace

class TstSaSynthetic : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<StatementHarness> h;

private slots:
    void initTestCase() { h = std::make_unique<StatementHarness>(); }
    void cleanupTestCase() { h.reset(); }

    void lines_data();
    void lines();
    void percentagesAddUpTo100_data();
    void percentagesAddUpTo100();
    void captions_data();
    void captions();
    void foreignInstalmentsConvertedAsInTheAnalytic();
};

// In each expected line the balance is the advance less compensation and reimbursement, and the
// percentage is the line's advance over the sum of the advances listed. A changed scenario amount
// can therefore shift the percentages of other lines too.
void TstSaSynthetic::lines_data()
{
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<QString>("filters");
    QTest::addColumn<QStringList>("expected");

    // Supplier 9001 has two lines, one for each company. The advances add up to 1000, so 600 is
    // 60%; the second line leaves 300 - 100 = 200.
    QTest::newRow("one line per supplier and company")
        << "sintetico" << ""
        << QStringList{"9001|9001 - ZULU INSUMOS|600.00|0.00|0.00|600.00|60.0000",
                       "9001|9001 - ZULU INSUMOS|300.00|100.00|0.00|200.00|30.0000",
                       "9002|9002 - ALFA GRAOS|100.00|0.00|40.00|60.00|10.0000"};
    // The share is taken of what the filter leaves: without the 300 of the other company the total
    // is 700, and 600 / 700 gives 85.7143.
    QTest::newRow("one company")
        << "sintetico" << "empresa=901"
        << QStringList{"9001|9001 - ZULU INSUMOS|600.00|0.00|0.00|600.00|85.7143",
                       "9002|9002 - ALFA GRAOS|100.00|0.00|40.00|60.00|14.2857"};
    QTest::newRow("numeric order")
        << "ordem" << ""
        << QStringList{"9001|9001 - ZULU INSUMOS|1100.00|0.00|0.00|1100.00|73.3333",
                       "9001|9001 - ZULU INSUMOS|100.00|0.00|0.00|100.00|6.6667",
                       "9002|9002 - ALFA GRAOS|300.00|0.00|0.00|300.00|20.0000"};
    // ALFA now precedes ZULU although its code is higher. The shares are those of the numeric
    // order, and the two lines of 9001 keep their sequence.
    QTest::newRow("alphabetic order")
        << "ordem" << "ordem=alfabetica"
        << QStringList{"9002|9002 - ALFA GRAOS|300.00|0.00|0.00|300.00|20.0000",
                       "9001|9001 - ZULU INSUMOS|1100.00|0.00|0.00|1100.00|73.3333",
                       "9001|9001 - ZULU INSUMOS|100.00|0.00|0.00|100.00|6.6667"};
    // Only 400 of the 1500 in this scenario remains, and it counts as 100%: the order filter
    // narrows the total as well as the lines.
    QTest::newRow("purchase order block")
        << "ordem" << "oc=9001 ano=2024"
        << QStringList{"9001|9001 - ZULU INSUMOS|400.00|0.00|0.00|400.00|100.0000"};
    QTest::newRow("sales order block")
        << "ordem" << "ov=90001"
        << QStringList{"9001|9001 - ZULU INSUMOS|400.00|0.00|0.00|400.00|100.0000"};
    // Choosing 9001 with rede=1 also brings in 9003 and 9004, each with its own line and a third
    // of the 300.
    QTest::newRow("network of 9001")
        << "rede" << "fornecedor=9001 rede=1"
        << QStringList{"9001|9001 - ZULU INSUMOS|100.00|0.00|0.00|100.00|33.3333",
                       "9003|9003 - ZULU FILIAL MESMO CGC|100.00|0.00|0.00|100.00|33.3333",
                       "9004|9004 - ZULU FILIAL NORTE|100.00|0.00|0.00|100.00|33.3333"};
    QTest::newRow("write-off N/1 dropped with Pendentes")
        << "baixa" << ""
        << QStringList{"9001|9001 - ZULU INSUMOS|700.00|0.00|0.00|700.00|100.0000"};
    // The fully compensated 500 appears here, while the 700 of the row above, with nothing
    // compensated, drops out.
    QTest::newRow("write-off N/1 kept with Compensados only")
        << "baixa" << "pendente=N"
        << QStringList{"9001|9001 - ZULU INSUMOS|500.00|500.00|0.00|0.00|100.0000"};
    // Expects no row at all, not a line of zeros.
    QTest::newRow("neither pending nor settled") << "baixa" << "pendente=N compensado=N" << QStringList{};
    // The amounts as in the master statement (1040 + 1000 + 1100), 1703's
    // unknown rate read as none; the instalments converted as there
    // (260 + 250 + 275).
    QTest::newRow("conversion")
        << "conversao" << ""
        << QStringList{"9001|9001 - ZULU INSUMOS|3140.00|785.00|220.00|2135.00|100.0000"};
    QTest::newRow("base date")
        << "data_base" << "base=2024-06-30"
        << QStringList{"9001|9001 - ZULU INSUMOS|2000.00|400.00|100.00|1500.00|100.0000"};
    QTest::newRow("reimbursement of the record, travel record elsewhere")
        << "viagem" << ""
        << QStringList{"9001|9001 - ZULU INSUMOS|200.00|0.00|60.00|140.00|100.0000"};
    QTest::newRow("B5, dated at the invoice's issue")
        << "b5_nota_unica" << "base=2024-03-05"
        << QStringList{"9001|9001 - ZULU INSUMOS|3000.00|1600.00|0.00|1400.00|100.0000"};
    QTest::newRow("B6 with compensation and reimbursement")
        << "b6_aberto" << ""
        << QStringList{"9001|9001 - ZULU INSUMOS|2500.00|500.00|200.00|1800.00|100.0000"};
    QTest::newRow("two records: each movement once")
        << "dois_registros" << ""
        << QStringList{"9001|9001 - ZULU INSUMOS|1500.00|400.00|0.00|1100.00|100.0000"};
    // The movements narrow along with the advances: from 1500 and 400 in the row above to 1000 and
    // 300, leaving 700.
    QTest::newRow("two records, one purchase order")
        << "dois_registros" << "oc=9002 ano=2024"
        << QStringList{"9001|9001 - ZULU INSUMOS|1000.00|300.00|0.00|700.00|100.0000"};
    QTest::newRow("two records, one sales order")
        << "dois_registros" << "ov=90001"
        << QStringList{"9001|9001 - ZULU INSUMOS|1000.00|300.00|0.00|700.00|100.0000"};
    // The total is 1500 + 800 = 2300, hence 65.2174 and 34.7826. Supplier 9002 stays listed with a
    // balance of 0, since settled advances are included by default.
    QTest::newRow("supplier totals after the write-off exclusion")
        << "totais_fornecedor" << ""
        << QStringList{"9001|9001 - ZULU INSUMOS|1500.00|300.00|200.00|1000.00|65.2174",
                       "9002|9002 - ALFA GRAOS|800.00|800.00|0.00|0.00|34.7826"};
    // The only listed advance adds up to 0: no share rather than a division
    // by zero that would fail the whole listing.
    QTest::newRow("total advanced of zero")
        << "total_zero" << ""
        << QStringList{"9001|9001 - ZULU INSUMOS|0.00|0.00|0.00|0.00|0.0000"};
}

void TstSaSynthetic::lines()
{
    QFETCH(QString, scenario);
    QFETCH(QString, filters);
    QFETCH(QStringList, expected);
    h->loadScenario(scenario);
    // The whole list is compared, so the sequence of the lines and any extra line count too.
    QCOMPARE(h->rows(QStringLiteral("Q_RelatorioSintetico"), StatementFilters::parse(filters), kLine), expected);
}

void TstSaSynthetic::percentagesAddUpTo100_data()
{
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<QString>("filters");
    QTest::newRow("thirds") << "terco" << "";
    QTest::newRow("three lines") << "sintetico" << "";
    QTest::newRow("mixed order amounts") << "ordem" << "ordem=alfabetica";
    QTest::newRow("write-off") << "totais_fornecedor" << "";
}

void TstSaSynthetic::percentagesAddUpTo100()
{
    QFETCH(QString, scenario);
    QFETCH(QString, filters);
    h->loadScenario(scenario);
    // Twelve decimals keep rounding out of the sum. With four, three thirds would give 3 x 33.3333
    // = 99.9999, far outside the tolerance of 1e-9 used below.
    const QStringList shares = h->rows(QStringLiteral("Q_RelatorioSintetico"), StatementFilters::parse(filters),
                                       {QStringLiteral("PERCENTUAL:12")});
    // A single line would be 100% by itself and prove nothing about the division.
    QVERIFY(shares.size() >= 2);
    double sum = 0;
    for (const QString &s : shares)
        sum += s.toDouble();
    QVERIFY2(qAbs(sum - 100.0) < 1e-9, qPrintable(QString::number(sum, 'f', 12)));
}

void TstSaSynthetic::captions_data()
{
    QTest::addColumn<QString>("filters");
    QTest::addColumn<QString>("expected");
    QTest::newRow("every filter chosen")
        << "empresa=901 fornecedor=9001 empenho=9001 oc=9001 ano=2024 ov=90001 inicial=2024-02-01 final=2024-02-29"
        << "ZULU INSUMOS|ZULU INSUMOS 9001|9001ZULU INSUMOS|( 901 ) - EMPRESA TESTE UM|"
           "( 9001 ) - ADIANTAMENTOS DE INSUMOS|2024-02-01|2024-02-29|2024/9001|90001|2024";
    QTest::newRow("all") << "ano=2023 inicial=2024-02-15 final=2024-02-15"
        << "ZULU INSUMOS|ZULU INSUMOS 9001|< TODOS >|< TODAS >|< TODAS >|2024-02-15|2024-02-15|"
           "< TODAS >|< TODAS >|2023";
}

// Captions for the one line of advance 2304 ("ordem" scenario).
void TstSaSynthetic::captions()
{
    QFETCH(QString, filters);
    QFETCH(QString, expected);
    h->loadScenario(QStringLiteral("ordem"));
    // The expected text is wrapped in a list of one, so a second line in the listing would fail as
    // well.
    QCOMPARE(h->rows(QStringLiteral("Q_RelatorioSintetico"), StatementFilters::parse(filters),
                     {"RAZAO_SOCIAL", "QUEBRA_FORNECEDOR", "RAZAO_FORNECEDOR", "RAZAO_SOCIAL_EMPRESA",
                      "CONTA_CONTABIL", "DATA_INICIAL", "DATA_FINAL", "P_ORDEM_COMPRA", "P_ORDEM_VENDA",
                      "P_ANO_ORDEM_COMPRA:0"}),
             QStringList{expected});
}

// US$ 100 at 5,00 paid off by instalments of US$ 40 + 60: both listings
// convert them (500, settled).
void TstSaSynthetic::foreignInstalmentsConvertedAsInTheAnalytic()
{
    h->loadScenario(QStringLiteral("moeda_parcelas"));
    // The two statements name the same totals differently, and Q_Relatorio has no SALDO, so each
    // needs its own column list.
    const QStringList master{"VALOR_ADIANTAMENTO", "T_COMPENSADO", "T_RESARCIDO"};
    const QStringList line{"VALOR_ADIANTAMENTO", "COMPENSADO", "RESARCIDO", "SALDO"};
    // 40 x 5,00 + 60 x 5,00 = 200 + 300 = 500, equal to the converted advance. Instalments added
    // up unconverted would give only 100 and leave 400 open.
    QCOMPARE(h->rows(QStringLiteral("Q_Relatorio"), StatementFilters{}, master), QStringList{"500.00|500.00|0.00"});
    QCOMPARE(h->rows(QStringLiteral("Q_RelatorioSintetico"), StatementFilters{}, line),
             QStringList{"500.00|500.00|0.00|0.00"});
    // With settled advances left out, both listings must be empty. An advance wrongly seen as
    // partly open would still show up here.
    const StatementFilters pendentes = StatementFilters::parse(QStringLiteral("compensado=N"));
    QCOMPARE(h->rows(QStringLiteral("Q_Relatorio"), pendentes, master), QStringList{});
    QCOMPARE(h->rows(QStringLiteral("Q_RelatorioSintetico"), pendentes, line), QStringList{});
}

QTEST_GUILESS_MAIN(TstSaSynthetic)
#include "tst_sa_synthetic.moc"
