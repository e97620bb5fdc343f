// The analytic statements: Q_SubRelatorio (movement rows with the running
// balance) and Q_Relatorio (one row per advance with its totals), each
// scenario a few advances written for one rule (scenarios/*.sql, where the
// expected amounts are worked out).
#include "StatementHarness.h"

#include "platform/db/DatabaseError.h"

#include <QtTest>

namespace {

// One movement row: key, kind, document, document date, compensated,
// reimbursed, document amount, running balance.
const QStringList kMovement{"CHAVE:0", "TIPO", "DOC", "DATA_DOC", "COMPENSADO", "RESARCIDO", "VALOR_DOC", "SALDO"};
// One advance row: key, supplier, company, amount, compensated and
// reimbursed up to the base date, the supplier's totals, purchase and sales order.
const QStringList kMaster{"CHAVE:0", "CODIGO_FORNECEDOR:0", "CODIGO_EMPRESA:0", "VALOR_ADIANTAMENTO",
                          "T_COMPENSADO", "T_RESARCIDO", "TOTAL_COMPENSADO", "TOTAL_RESARCIDO",
                          "ORDEM_COMPRA", "ID_ORDEM_VENDA:0"};

} // namespace

// Each test runs once per row of its _data twin: it loads the row's scenario, runs one statement
// with the row's filters and compares whole lines, so a change in order, rounding or null handling
// fails as well as a wrong amount. Rows that share a scenario differ only in their filters or
// statement.
class TstSaAnalytic : public QObject
{
    Q_OBJECT
private:
    // One database for the whole run. Tests stay independent because each loads its own scenario
    // before it reads.
    std::unique_ptr<StatementHarness> h;

private slots:
    // QtTest calls this once before the first test, and cleanupTestCase once after the last. The
    // default constructor loads the master data that the scenarios build on.
    void initTestCase() { h = std::make_unique<StatementHarness>(); }
    void cleanupTestCase() { h.reset(); }

    void movements_data();
    void movements();
    void advances_data();
    void advances();
    void selection_data();
    void selection();
    void captions_data();
    void captions();
    void occurrenceWithoutDateFailsTheStatement_data();
    void occurrenceWithoutDateFailsTheStatement();
};

// Expected lines follow kMovement. The last column is the balance after that row: the balance
// before it less the compensated and reimbursed amounts of the row. The document amount does not
// enter into it, and an empty filter string means the defaults, with the base date 2024-12-31.
void TstSaAnalytic::movements_data()
{
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<QString>("filters");
    QTest::addColumn<QStringList>("expected");

    // The receivable is worth 600, but only the 250 received by the base date counts: 1000 - 250 =
    // 750.
    QTest::newRow("B1 reimbursement paid by the base date")
        << "b1_reembolso" << ""
        << QStringList{"1101|N|TIT - AD-1101|2024-02-01|0.00|0.00|1000.00|1000.00",
                       "1101|R|TIT - RC-5101|2024-03-15|0.00|250.00|600.00|750.00"};
    // Moving the base date from 2024-12-31 to 2025-01-31 takes in 100 more, so 350 is reimbursed
    // and 650 remains.
    QTest::newRow("B1 receipt after the base date counts once the base date passes it")
        << "b1_reembolso" << "base=2025-01-31"
        << QStringList{"1101|N|TIT - AD-1101|2024-02-01|0.00|0.00|1000.00|1000.00",
                       "1101|R|TIT - RC-5101|2024-03-15|0.00|350.00|600.00|650.00"};
    // The receivable is dated 2024-03-15, five days after this base date, so its row goes and the
    // balance stays at 1000.
    QTest::newRow("B1 receivable issued after the base date is hidden")
        << "b1_reembolso" << "base=2024-03-10"
        << QStringList{"1101|N|TIT - AD-1101|2024-02-01|0.00|0.00|1000.00|1000.00"};
    // Invoice 777 is worth 1500 but takes only 300 off the advance: 1000 - 300 = 700, then 700 -
    // 200 = 500. The balance starts afresh with 1202, whose single invoice uses up its 500.
    QTest::newRow("B2 instalments")
        << "b2_parcelas" << ""
        << QStringList{"1201|N|TIT - AD-1201|2024-02-01|0.00|0.00|1000.00|1000.00",
                       "1201|N|NF - 777|2024-03-05|300.00|0.00|1500.00|700.00",
                       "1201|N|NF - 778|2024-04-10|200.00|0.00|200.00|500.00",
                       "1202|N|NF - 779|2024-04-20|500.00|0.00|500.00|0.00"};
    // No opening row is listed here, yet the balance still starts from the advance's 1000: 1000 -
    // 500 = 500, then 500 - 400 = 100.
    QTest::newRow("B3 payments grouped per payable and transaction; a group over the amount is dropped")
        << "b3_outro_titulo" << ""
        << QStringList{"1301|N|TIT.AD TIT-1391|2024-03-20|500.00|0.00|800.00|500.00",
                       "1301|N|TIT.AD TIT-1392|2024-05-02|400.00|0.00|400.00|100.00"};
    // The occurrence has no amount of its own, hence the "-", and takes whatever is left: for 1401
    // that is 1000 - 300 - 150 = 550, for 1402 the whole 500. Both end at 0.
    QTest::newRow("B4 occurrence settles the rest")
        << "b4_ocorrencia" << ""
        << QStringList{"1401|N|NF - 901|2024-03-01|300.00|0.00|300.00|700.00",
                       "1401|N|TIT.AD TIT-1491|2024-03-10|150.00|0.00|150.00|550.00",
                       "1401|N|OCR-ENCONTRO DE CONTAS COM O FORNE…|2024-06-15|550.00|0.00|-|0.00",
                       "1402|N|TIT - AD-1402|2024-02-02|0.00|0.00|500.00|500.00",
                       "1402|N|OCR-ACERTO COM DATA PONTUADA|2024-06-20|500.00|0.00|-|0.00"};
    // 1501's invoice of 1200 is worth more than the advance and compensates only 1000, so the
    // balance stops at 0 and does not go negative.
    QTest::newRow("B5 the invoice on the advance, dated at its entry")
        << "b5_nota_unica" << ""
        << QStringList{"1501|N|TIT - AD-1501|2024-02-01|0.00|0.00|1000.00|1000.00",
                       "1501|N|NF - 950|2024-03-08|1000.00|0.00|1200.00|0.00",
                       "1502|N|TIT - AD-1502|2024-02-02|0.00|0.00|1000.00|1000.00",
                       "1502|N|NF - 951|2024-03-09|600.00|0.00|600.00|400.00",
                       "1503|N|TIT - AD-1503|2024-02-03|0.00|0.00|1000.00|1000.00",
                       "1503|N|NF - 953|2024-03-11|100.00|0.00|100.00|900.00"};
    // The invoices are dated 8, 9 and 11 March in the row above, all after 5 March, so only the
    // opening rows remain.
    QTest::newRow("B5 invoices entered after the base date are hidden")
        << "b5_nota_unica" << "base=2024-03-05"
        << QStringList{"1501|N|TIT - AD-1501|2024-02-01|0.00|0.00|1000.00|1000.00",
                       "1502|N|TIT - AD-1502|2024-02-02|0.00|0.00|1000.00|1000.00",
                       "1503|N|TIT - AD-1503|2024-02-03|0.00|0.00|1000.00|1000.00"};
    // An opening row can carry a compensation itself: 1601 shows 1000 - 300 = 700 at once, then
    // 700 - 200 = 500. The receivable of 1603 has nothing reimbursed, so it is listed but leaves
    // the balance at 600.
    QTest::newRow("B6 open line with compensation and reimbursement")
        << "b6_aberto" << ""
        << QStringList{"1601|N|TIT - AD-1601|2024-02-01|300.00|0.00|1000.00|700.00",
                       "1601|R|TIT - RC-5601|2024-04-01|0.00|200.00|200.00|500.00",
                       "1603|N|NF - 961|2024-03-02|100.00|0.00|100.00|700.00",
                       "1603|N|NF - 962|2024-03-04|100.00|0.00|100.00|600.00",
                       "1603|R|TIT - RC-5603|2024-04-01|0.00|0.00|50.00|600.00",
                       "1604|N|TIT - AD-1604|2024-02-05|0.00|0.00|700.00|700.00"};
    // A movement repeated for each record would take 300 off 2801 twice and leave 400; the
    // expected balance is 700.
    QTest::newRow("two records: each movement once")
        << "dois_registros" << ""
        << QStringList{"2801|N|TIT - AD-2801|2024-02-01|0.00|0.00|1000.00|1000.00",
                       "2801|N|NF - 981|2024-03-02|300.00|0.00|300.00|700.00",
                       "2802|N|TIT - AD-2802|2024-02-02|0.00|0.00|500.00|500.00",
                       "2802|N|NF - 982|2024-03-04|100.00|0.00|100.00|400.00"};
    // Each invoice takes a quarter of its advance after conversion: 260 of 1040, 250 of 1000 and
    // 275 of 1100. The reimbursement then brings 1701 from 780 to 560. 1703 comes before 1702
    // because the listing does not follow the key.
    QTest::newRow("conversion with a closing rate, with the index (rate 0 or none) and by the receivable's own rate")
        << "conversao" << ""
        << QStringList{"1701|N|TIT - AD-1701|2024-02-01|0.00|0.00|1040.00|1040.00",
                       "1701|N|NF - 71|2024-03-01|260.00|0.00|624.00|780.00",
                       "1701|R|TIT - RC-5704|2024-07-15|0.00|220.00|550.00|560.00",
                       "1703|N|TIT - AD-1703|2024-02-01|0.00|0.00|1000.00|1000.00",
                       "1703|N|NF - 73|2024-03-01|250.00|0.00|300.00|750.00",
                       "1702|N|TIT - AD-1702|2024-08-01|0.00|0.00|1100.00|1100.00",
                       "1702|N|NF - 72|2024-09-01|275.00|0.00|330.00|825.00"};
    // Reimbursements and invoices alternate by date, so the balance has to follow the dates and
    // not the kind of row: 1000, 800, 500, 400.
    QTest::newRow("running balance falls document by document")
        << "saldo" << ""
        << QStringList{"2401|N|TIT - AD-2401|2024-02-01|0.00|0.00|1000.00|1000.00",
                       "2401|R|TIT - RC-5401|2024-03-01|0.00|200.00|200.00|800.00",
                       "2401|N|NF - 41|2024-04-01|300.00|0.00|300.00|500.00",
                       "2401|R|TIT - RC-5402|2024-05-01|0.00|100.00|100.00|400.00"};
    // The movement rows judge an advance on all its movements, whatever
    // their date: 1801 is settled today, so "Pendentes" alone hides it here
    // although the master row lists it as pending at 30/06.
    QTest::newRow("base date, both")
        << "data_base" << "base=2024-06-30"
        << QStringList{"1801|N|NF - 81|2024-03-01|400.00|0.00|400.00|600.00",
                       "1802|N|TIT - AD-1802|2024-02-02|0.00|0.00|1000.00|1000.00",
                       "1802|R|TIT - RC-5802|2024-03-01|0.00|100.00|300.00|900.00"};
    // Same base date as the row above, but 1801 is gone, while the advances test with these
    // filters keeps it.
    QTest::newRow("base date, pending only")
        << "data_base" << "base=2024-06-30 compensado=N"
        << QStringList{"1802|N|TIT - AD-1802|2024-02-02|0.00|0.00|1000.00|1000.00",
                       "1802|R|TIT - RC-5802|2024-03-01|0.00|100.00|300.00|900.00"};
    // With both choices on, the default, 1902 is missing; it appears only in the next row, where
    // Pendentes is off.
    QTest::newRow("write-off N/1 dropped with Pendentes")
        << "baixa" << ""
        << QStringList{"1903|N|TIT - AD-1903|2024-02-03|0.00|0.00|300.00|300.00",
                       "1904|N|TIT - AD-1904|2024-02-04|0.00|0.00|400.00|400.00"};
    QTest::newRow("write-off N/1 kept with Compensados only")
        << "baixa" << "pendente=N"
        << QStringList{"1902|N|NF - 91|2024-03-01|500.00|0.00|500.00|0.00"};
    // 2111 is listed although its document date, 2023-12-23, lies before the default period, so
    // the period is not tested against DATA_DOC.
    QTest::newRow("commitment, strict except for payables and occurrences")
        << "filtros_titulo" << ""
        << QStringList{"2111|N|TIT - AD-2111|2023-12-23|0.00|0.00|100.00|100.00",
                       "2101|N|TIT - AD-2101|2024-02-01|0.00|0.00|100.00|100.00",
                       "2102|N|TIT - AD-2102|2024-02-02|0.00|0.00|100.00|100.00",
                       "2103|N|OCR-ACERTO|2024-04-01|100.00|0.00|-|0.00",
                       "2107|N|TIT - AD-2107|2024-02-07|0.00|0.00|100.00|100.00",
                       "2110|N|TIT - AD-2110|2024-02-10|0.00|0.00|100.00|100.00"};
    // 2102 is listed under commitment 0 as well, in the row above; choosing 9002 leaves it alone.
    QTest::newRow("commitment chosen")
        << "filtros_titulo" << "empenho=9002"
        << QStringList{"2102|N|TIT - AD-2102|2024-02-02|0.00|0.00|100.00|100.00"};
    // The balance starts from the advance's 100, not from the reimbursed record's 60.
    QTest::newRow("travel record excludes all but the other record's reimbursement")
        << "viagem" << ""
        << QStringList{"2202|R|TIT - RC-5202|2024-03-01|0.00|60.00|60.00|40.00",
                       "2203|N|TIT - AD-2203|2024-02-03|0.00|0.00|100.00|100.00"};
    // The two instalments use up the advance exactly: 500 - 200 = 300, then 300 - 300 = 0.
    QTest::newRow("foreign currency compensated by instalments")
        << "moeda_parcelas" << ""
        << QStringList{"2601|N|NF - 61|2024-03-01|200.00|0.00|200.00|300.00",
                       "2601|N|NF - 62|2024-04-01|300.00|0.00|300.00|0.00"};
    // Both choices off selects nothing; it does not mean that the choice is ignored.
    QTest::newRow("neither pending nor settled") << "b2_parcelas" << "pendente=N compensado=N" << QStringList{};
}

// The scenario is loaded for each row, even when the row before used the same one, so no row sees
// another's changes.
void TstSaAnalytic::movements()
{
    QFETCH(QString, scenario);
    QFETCH(QString, filters);
    QFETCH(QStringList, expected);
    h->loadScenario(scenario);
    QCOMPARE(h->rows(QStringLiteral("Q_SubRelatorio"), StatementFilters::parse(filters), kMovement), expected);
}

// Expected lines follow kMaster. The supplier's totals are the sums over that supplier's listed
// advances and repeat on each of its lines. A purchase order that is missing shows as empty text
// between two bars, a missing sales order as "-" because it is null.
void TstSaAnalytic::advances_data()
{
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<QString>("filters");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("B1")
        << "b1_reembolso" << ""
        << QStringList{"1101|9001|901|1000.00|0.00|250.00|0.00|250.00||-"};
    // Each line has its own 500 compensated, and both carry the supplier's 500 + 500 = 1000.
    QTest::newRow("B2, supplier totals")
        << "b2_parcelas" << ""
        << QStringList{"1201|9001|901|1000.00|500.00|0.00|1000.00|0.00||-",
                       "1202|9001|901|500.00|500.00|0.00|1000.00|0.00||-"};
    // 1202 is settled and drops out, and its 500 leaves the supplier's total too, which falls from
    // 1000 to 500.
    QTest::newRow("B2, pending only: totals over the kept rows")
        << "b2_parcelas" << "compensado=N"
        << QStringList{"1201|9001|901|1000.00|500.00|0.00|500.00|0.00||-"};
    // The same 500 + 400 = 900 that the movement rows take off one by one.
    QTest::newRow("B3")
        << "b3_outro_titulo" << ""
        << QStringList{"1301|9001|901|1000.00|900.00|0.00|900.00|0.00||-"};
    // The payment of 400 is dated 2024-05-02, after this base date, so only the 500 of March
    // counts.
    QTest::newRow("B3 transaction after the base date")
        << "b3_outro_titulo" << "base=2024-04-30"
        << QStringList{"1301|9001|901|1000.00|500.00|0.00|500.00|0.00||-"};
    // The occurrence's share is part of the compensated amount: 300 + 150 + 550 = 1000 for 1401.
    // The supplier's total is 1000 + 500 = 1500.
    QTest::newRow("B4 settles")
        << "b4_ocorrencia" << ""
        << QStringList{"1401|9001|901|1000.00|1000.00|0.00|1500.00|0.00||-",
                       "1402|9001|901|500.00|500.00|0.00|1500.00|0.00||-"};
    // Both advances end with a balance of 0, so pending only leaves no line at all.
    QTest::newRow("B4 settled is not pending")
        << "b4_ocorrencia" << "compensado=N" << QStringList{};
    // The supplier's total is 1000 + 600 + 100 = 1700; 1501 counts with 1000 and not with its
    // invoice's 1200.
    QTest::newRow("B5")
        << "b5_nota_unica" << ""
        << QStringList{"1501|9001|901|1000.00|1000.00|0.00|1700.00|0.00||-",
                       "1502|9001|901|1000.00|600.00|0.00|1700.00|0.00||-",
                       "1503|9001|901|1000.00|100.00|0.00|1700.00|0.00||-"};
    // Here the invoice counts at its issue date (01/03 and 02/03), not at
    // its entry as in the movement rows.
    QTest::newRow("B5 dated at the invoice's issue")
        << "b5_nota_unica" << "base=2024-03-05"
        << QStringList{"1501|9001|901|1000.00|1000.00|0.00|1600.00|0.00||-",
                       "1502|9001|901|1000.00|600.00|0.00|1600.00|0.00||-",
                       "1503|9001|901|1000.00|0.00|0.00|1600.00|0.00||-"};
    // The totals add up over the three lines: 300 + 200 + 0 = 500 compensated and 200 reimbursed,
    // which 1604 shows too although it has no movement.
    QTest::newRow("B6")
        << "b6_aberto" << ""
        << QStringList{"1601|9001|901|1000.00|300.00|200.00|500.00|200.00||-",
                       "1603|9001|901|800.00|200.00|0.00|500.00|200.00||-",
                       "1604|9001|901|700.00|0.00|0.00|500.00|200.00||-"};
    // One line per advance: 2801's two purchase orders in one column, the
    // sales order that one of them names, its movement once.
    QTest::newRow("two records")
        << "dois_registros" << ""
        << QStringList{"2801|9001|901|1000.00|300.00|0.00|400.00|0.00|2024/9001, 2024/9002|90001",
                       "2802|9001|901|500.00|100.00|0.00|400.00|0.00||-"};
    // The order number picks the advance, but the column still shows both of its orders. The total
    // falls from 400 to 300 because 2802 is no longer listed.
    QTest::newRow("two records, either purchase order selects the advance")
        << "dois_registros" << "oc=9002 ano=2024"
        << QStringList{"2801|9001|901|1000.00|300.00|0.00|300.00|0.00|2024/9001, 2024/9002|90001"};
    // The same line as for the purchase order: whichever record matches, the advance comes back
    // once and complete.
    QTest::newRow("two records, the sales order of one of them selects the advance")
        << "dois_registros" << "ov=90001"
        << QStringList{"2801|9001|901|1000.00|300.00|0.00|300.00|0.00|2024/9001, 2024/9002|90001"};
    // The totals add converted amounts: 260 + 250 + 275 = 785.
    QTest::newRow("conversion; an unknown closing rate read as none in every line")
        << "conversao" << ""
        << QStringList{"1701|9001|901|1040.00|260.00|220.00|785.00|220.00||-",
                       "1703|9001|901|1000.00|250.00|0.00|785.00|220.00||-",
                       "1702|9001|901|1100.00|275.00|0.00|785.00|220.00||-"};
    // At 30 June 1801 has 400 of its 1000 compensated and is still pending, so it stays, unlike in
    // the movement rows.
    QTest::newRow("base date: settled today, pending then")
        << "data_base" << "base=2024-06-30 compensado=N"
        << QStringList{"1801|9001|901|1000.00|400.00|0.00|400.00|100.00||-",
                       "1802|9001|901|1000.00|0.00|100.00|400.00|100.00||-"};
    // The later base date lets in the rest: 1801 goes from 400 to 1000 compensated and 1802 from
    // 100 to 300 reimbursed.
    QTest::newRow("base date at the year's end")
        << "data_base" << ""
        << QStringList{"1801|9001|901|1000.00|1000.00|0.00|1000.00|300.00||-",
                       "1802|9001|901|1000.00|0.00|300.00|1000.00|300.00||-"};
    // 2203 has no reimbursement of its own; the 60 on its line is the supplier's total, which
    // comes from 2202.
    QTest::newRow("travel")
        << "viagem" << ""
        << QStringList{"2202|9001|901|100.00|0.00|60.00|0.00|60.00||-",
                       "2203|9001|901|100.00|0.00|0.00|0.00|60.00||-"};
    QTest::newRow("foreign currency compensated by instalments, converted")
        << "moeda_parcelas" << ""
        << QStringList{"2601|9001|901|500.00|500.00|0.00|500.00|0.00||-"};
    // The 500 compensated equals the converted amount of the row above, so the advance is settled
    // and not pending.
    QTest::newRow("foreign currency compensated by instalments, pending only")
        << "moeda_parcelas" << "compensado=N" << QStringList{};
    // Totals are kept per supplier: 9001 adds 300 + 0 compensated and 0 + 200 reimbursed, while
    // the 800 of 9002 stays on its own line.
    QTest::newRow("supplier totals after the write-off exclusion")
        << "totais_fornecedor" << ""
        << QStringList{"2701|9001|901|1000.00|300.00|0.00|300.00|200.00||-",
                       "2702|9001|901|500.00|0.00|200.00|300.00|200.00||-",
                       "2703|9002|901|800.00|800.00|0.00|800.00|0.00||-"};
    // An advance of 0 is still listed, with zeros and not with the "-" of a null.
    QTest::newRow("a listed advance that adds up to nothing")
        << "total_zero" << ""
        << QStringList{"2521|9001|901|0.00|0.00|0.00|0.00|0.00||-"};
    // No order is chosen here, so advances without one are listed too, although the year filter
    // stands at its default of 2024. The year alone does not select.
    QTest::newRow("order blocks off")
        << "ordem" << ""
        << QStringList{"2304|9001|901|400.00|0.00|0.00|0.00|0.00|2024/9001|90001",
                       "2305|9001|901|500.00|0.00|0.00|0.00|0.00|2024/9002|-",
                       "2302|9001|901|200.00|0.00|0.00|0.00|0.00||-",
                       "2301|9001|902|100.00|0.00|0.00|0.00|0.00||-",
                       "2303|9002|901|300.00|0.00|0.00|0.00|0.00||-"};
    // With a number given, advances without a purchase order drop out and only the order 2024/9002
    // matches.
    QTest::newRow("purchase order")
        << "ordem" << "oc=9002 ano=2024"
        << QStringList{"2305|9001|901|500.00|0.00|0.00|0.00|0.00|2024/9002|-"};
    // Number 9001 exists in 2024 only, so number and year have to match together.
    QTest::newRow("purchase order of another year") << "ordem" << "oc=9001 ano=2023" << QStringList{};
    QTest::newRow("sales order")
        << "ordem" << "ov=90001"
        << QStringList{"2304|9001|901|400.00|0.00|0.00|0.00|0.00|2024/9001|90001"};
    // Sales order 90001 belongs to 2304 and purchase order 9002 to 2305. Both filters must hold
    // for one advance, so nothing is left.
    QTest::newRow("sales order of another purchase order") << "ordem" << "ov=90001 oc=9002" << QStringList{};
}

// The same steps as movements(), on the statement with one line per advance.
void TstSaAnalytic::advances()
{
    QFETCH(QString, scenario);
    QFETCH(QString, filters);
    QFETCH(QStringList, expected);
    h->loadScenario(scenario);
    QCOMPARE(h->rows(QStringLiteral("Q_Relatorio"), StatementFilters::parse(filters), kMaster), expected);
}

// Checks which advances a filter lets through and in what order, without the amounts.
void TstSaAnalytic::selection_data()
{
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("filters");
    QTest::addColumn<QStringList>("expected");   // CHAVE|CODIGO_FORNECEDOR|CODIGO_EMPRESA|RAZAO_FORNECEDOR

    const QString rel = QStringLiteral("Q_Relatorio");
    const QString sub = QStringLiteral("Q_SubRelatorio");
    // The same expectations go to both statements, so the master rows and the movement rows have
    // to agree on the selection. The statement's name in the row title tells which of them failed.
    for (const QString &st : {rel, sub}) {
        // Supplier comes first, then company: 2301 of company 902 follows the advances of 901, and
        // 2303 of supplier 9002 is last. Within one company the keys are not in order.
        QTest::addRow("%s: numeric order", qPrintable(st)) << "ordem" << st << ""
            << QStringList{"2304|9001|901|< TODOS >", "2305|9001|901|< TODOS >", "2302|9001|901|< TODOS >",
                           "2301|9001|902|< TODOS >", "2303|9002|901|< TODOS >"};
        // Only the order of the suppliers changes: 9002 now comes before 9001, and the advances of
        // 9001 keep their sequence.
        QTest::addRow("%s: alphabetic order", qPrintable(st)) << "ordem" << st << "ordem=alfabetica"
            << QStringList{"2303|9002|901|< TODOS >", "2304|9001|901|< TODOS >", "2305|9001|901|< TODOS >",
                           "2302|9001|901|< TODOS >", "2301|9001|902|< TODOS >"};
        QTest::addRow("%s: company", qPrintable(st)) << "ordem" << st << "empresa=902"
            << QStringList{"2301|9001|902|< TODOS >"};
        QTest::addRow("%s: every supplier", qPrintable(st)) << "rede" << st << ""
            << QStringList{"2001|9001|901|< TODOS >", "2007|9002|901|< TODOS >", "2002|9003|901|< TODOS >",
                           "2003|9004|901|< TODOS >", "2004|9005|901|< TODOS >", "2005|9006|901|< TODOS >",
                           "2006|9007|901|< TODOS >"};
        QTest::addRow("%s: one supplier", qPrintable(st)) << "rede" << st << "fornecedor=9001"
            << QStringList{"2001|9001|901|9001 - ZULU INSUMOS"};
        // 9003 comes in by the shared CGC and 9004 by the head office. Each line names its own
        // supplier and not the one chosen.
        QTest::addRow("%s: network of 9001 (same CGC or head office)", qPrintable(st)) << "rede" << st
            << "fornecedor=9001 rede=1"
            << QStringList{"2001|9001|901|9001 - ZULU INSUMOS", "2002|9003|901|9003 - ZULU FILIAL MESMO CGC",
                           "2003|9004|901|9004 - ZULU FILIAL NORTE"};
        // 9004 is missing, although 9001 shares a network with both: the link is tested against
        // the chosen supplier only and is not followed from one member to the next.
        QTest::addRow("%s: network of 9003 (CGC only)", qPrintable(st)) << "rede" << st << "fornecedor=9003 rede=1"
            << QStringList{"2001|9001|901|9001 - ZULU INSUMOS", "2002|9003|901|9003 - ZULU FILIAL MESMO CGC"};
        QTest::addRow("%s: network of 9004 (head office only shared)", qPrintable(st)) << "rede" << st
            << "fornecedor=9004 rede=1"
            << QStringList{"2001|9001|901|9001 - ZULU INSUMOS", "2003|9004|901|9004 - ZULU FILIAL NORTE"};
        // Not even the supplier's own advance 2004 is listed, though it appears when the network
        // option is off.
        QTest::addRow("%s: network of a supplier without CGC", qPrintable(st)) << "rede" << st
            << "fornecedor=9005 rede=1" << QStringList{};
        // Without a chosen supplier the network option still has an effect: 2004, of the supplier
        // without CGC, is left out, and the other six remain.
        QTest::addRow("%s: network of every supplier", qPrintable(st)) << "rede" << st << "rede=1"
            << QStringList{"2001|9001|901|< TODOS >", "2007|9002|901|< TODOS >", "2002|9003|901|< TODOS >",
                           "2003|9004|901|< TODOS >", "2005|9006|901|< TODOS >", "2006|9007|901|< TODOS >"};
        QTest::addRow("%s: write-off, pending only", qPrintable(st)) << "baixa" << st << "compensado=N"
            << QStringList{"1903|9001|901|< TODOS >", "1904|9001|901|< TODOS >"};
        // The same two advances as for pending only. Both choices together are not the sum of the
        // two single ones, since 1902 is listed for settled only.
        QTest::addRow("%s: write-off, both", qPrintable(st)) << "baixa" << st << ""
            << QStringList{"1903|9001|901|< TODOS >", "1904|9001|901|< TODOS >"};
        QTest::addRow("%s: write-off, settled only", qPrintable(st)) << "baixa" << st << "pendente=N"
            << QStringList{"1902|9001|901|< TODOS >"};
        QTest::addRow("%s: write-off, neither", qPrintable(st)) << "baixa" << st << "pendente=N compensado=N"
            << QStringList{};
        QTest::addRow("%s: commitment 9002", qPrintable(st)) << "filtros_titulo" << st << "empenho=9002"
            << QStringList{"2102|9001|901|< TODOS >"};
        QTest::addRow("%s: commitment that does not exist", qPrintable(st)) << "filtros_titulo" << st
            << "empenho=9999" << QStringList{};
        // A company that is not permitted gives an empty listing and no error.
        QTest::addRow("%s: company not permitted", qPrintable(st)) << "filtros_titulo" << st << "empresa=903"
            << QStringList{};
        // First and last day are the same, so the period includes its limits. The document date of
        // 2102 is 2024-02-02, which shows again that another date is tested.
        QTest::addRow("%s: one-day period", qPrintable(st)) << "filtros_titulo" << st
            << "inicial=2024-02-11 final=2024-02-11" << QStringList{"2102|9001|901|< TODOS >"};
    }
    // Lenient commitment: lines without a commitment or with a removed one
    // count as commitment 0; no cost line, a rejected advance, another
    // origin, a company not permitted and a payment at 10:00 on the last day
    // are out.
    QTest::newRow("Q_Relatorio: title filters") << "filtros_titulo" << rel << ""
        << QStringList{"2111|9001|901|< TODOS >", "2101|9001|901|< TODOS >", "2102|9001|901|< TODOS >",
                       "2103|9001|901|< TODOS >", "2104|9001|901|< TODOS >", "2107|9001|901|< TODOS >",
                       "2110|9001|902|< TODOS >"};
}

void TstSaAnalytic::selection()
{
    QFETCH(QString, scenario);
    QFETCH(QString, statement);
    QFETCH(QString, filters);
    QFETCH(QStringList, expected);
    h->loadScenario(scenario);
    QStringList rows = h->rows(statement, StatementFilters::parse(filters),
                               {"CHAVE:0", "CODIGO_FORNECEDOR:0", "CODIGO_EMPRESA:0", "RAZAO_FORNECEDOR"});
    // Keeps the first of equal lines and so the order of the listing. An advance with several
    // movements would otherwise appear once for each of them.
    rows.removeDuplicates();   // an advance's movement rows
    QCOMPARE(rows, expected);
}

// Each expected text is a single line, so the filters must leave exactly one advance of the
// scenario.
void TstSaAnalytic::captions_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("filters");
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<QString>("expected");

    const QStringList master{"DESCRICAO_FORNECEDOR", "QUEBRA_FORNECEDOR", "RAZAO_FORNECEDOR",
                             "RAZAO_SOCIAL_EMPRESA", "CONTA_CONTABIL", "P_ORDEM_COMPRA", "P_ORDEM_VENDA",
                             "P_ANO_ORDEM_COMPRA:0", "DATA_INICIAL", "DATA_FINAL", "DATA_BASE"};
    QTest::newRow("Q_Relatorio, every filter chosen") << "Q_Relatorio"
        << "empresa=901 fornecedor=9001 empenho=9001 oc=9001 ano=2024 ov=90001 inicial=2024-02-01 "
           "final=2024-02-29 base=2024-06-30"
        << master
        << "9001 - ZULU INSUMOS|ZULU INSUMOS 9001|9001 - ZULU INSUMOS|( 901 ) - EMPRESA TESTE UM|"
           "( 9001 ) - ADIANTAMENTOS DE INSUMOS|2024/9001|90001|2024|2024-02-01|2024-02-29|2024-06-30";
    // The period of one day, 2024-02-15, narrows the scenario to 2304. Its order is of 2024 and
    // the year filter says 2023: without an order number the year only reaches its caption.
    QTest::newRow("Q_Relatorio, all") << "Q_Relatorio" << "ano=2023 inicial=2024-02-15 final=2024-02-15"
        << master
        << "9001 - ZULU INSUMOS|ZULU INSUMOS 9001|< TODOS >|< TODAS >|< TODAS >|< TODAS >|< TODAS >|2023|"
           "2024-02-15|2024-02-15|2024-12-31";
    const QStringList sub{"DESCRICAO_FORNECEDOR", "QUEBRA_FORNECEDOR", "RAZAO_FORNECEDOR",
                          "RAZAO_SOCIAL_EMPRESA", "DATA_INICIAL", "DATA_FINAL"};
    // The movement statement is checked on fewer captions, without the account, the orders and the
    // base date.
    QTest::newRow("Q_SubRelatorio, every filter chosen") << "Q_SubRelatorio"
        << "empresa=901 fornecedor=9001 empenho=9001 inicial=2024-02-15 final=2024-02-15"
        << sub
        << "9001 - ZULU INSUMOS|ZULU INSUMOS 9001|9001 - ZULU INSUMOS|( 901 ) - EMPRESA TESTE UM|"
           "2024-02-15|2024-02-15";
    QTest::newRow("Q_SubRelatorio, all") << "Q_SubRelatorio" << "inicial=2024-02-15 final=2024-02-15" << sub
        << "9001 - ZULU INSUMOS|ZULU INSUMOS 9001|< TODOS >|< TODAS >|2024-02-15|2024-02-15";
}

// Captions of the page header, for the one advance 2304 of the "ordem" scenario.
void TstSaAnalytic::captions()
{
    QFETCH(QString, statement);
    QFETCH(QString, filters);
    QFETCH(QStringList, columns);
    QFETCH(QString, expected);
    h->loadScenario(QStringLiteral("ordem"));
    QCOMPARE(h->rows(statement, StatementFilters::parse(filters), columns), QStringList{expected});
}

// The three statements that have to refuse this scenario, the summary one included.
void TstSaAnalytic::occurrenceWithoutDateFailsTheStatement_data()
{
    QTest::addColumn<QString>("statement");
    QTest::newRow("Q_Relatorio") << "Q_Relatorio";
    QTest::newRow("Q_SubRelatorio") << "Q_SubRelatorio";
    QTest::newRow("Q_RelatorioSintetico") << "Q_RelatorioSintetico";
}

// An occurrence whose date cannot be read must stop the listing with a database error; a listing
// that leaves it out or shows a wrong balance does not pass.
void TstSaAnalytic::occurrenceWithoutDateFailsTheStatement()
{
    QFETCH(QString, statement);
    h->loadScenario(QStringLiteral("ocorrencia_invalida"));
    // Without this flag a statement that runs through without an error would pass the test,
    // because the check in the handler is never reached.
    bool failed = false;
    try {
        h->rows(statement, StatementFilters{}, {QStringLiteral("CODIGO_FORNECEDOR:0")});
    } catch (const db::DatabaseError &e) {
        failed = true;
        // The error has to be about the date: its message holds either the text that could not be
        // read or a part of the date pattern. Another database error, such as a missing column,
        // fails here.
        QVERIFY2(QString::fromUtf8(e.what()).contains(QStringLiteral("A COMBINAR"))
                     || QString::fromUtf8(e.what()).contains(QStringLiteral("DD")),
                 e.what());
    }
    QVERIFY(failed);
}

// Runs without a GUI application, so the test needs no display.
QTEST_GUILESS_MAIN(TstSaAnalytic)
#include "tst_sa_analytic.moc"
