// The report's core without a window, on the demo books: the checks of a
// run's filters (each refusal with its message, kind and field, the first
// one winning) and the statements bound to a run's filters.
#include "StatementHarness.h"

#include "platform/db/Query.h"
#include "platform/report/Components.h"
#include "reports/supplier_advances/core/AdvanceReport.h"
#include "reports/supplier_advances/core/FilterChecks.h"

#include <QtTest>

namespace {

using advances::Filters;

// The trailing space separates these words from the ones a row appends. Some rows repeat a key, as
// in Year + "ano=0 oc=877", and count on the later value replacing the earlier.
const QString Year = QStringLiteral("empresa=1 inicial=2026-01-01 final=2026-12-31 base=2026-12-31 ano=2026 ");

// "on", "off": the optional block as the statement's text holds it.
QString blockState(const db::Query &q, const QString &name)
{
    const QString text = q.sqlText();
    // Both markers are complete comments of their own here, so the SQL between them is live.
    if (text.contains("/*" + name + "(I)*/") && text.contains("/*" + name + "(F)*/"))
        return QStringLiteral("on");
    if (text.contains("/*" + name + "(R)") && text.contains(name + "(R)*/"))
        return QStringLiteral("off");
    // Neither form was found. No expected value contains "?", so a missing or half-switched block
    // fails the comparison in binding().
    return QStringLiteral("?");
}

} // namespace

// Two data-driven tests share one harness on the demo books. Neither changes it, so the rows can
// run in any order or alone.
class TstSaCore : public QObject
{
    Q_OBJECT
    std::unique_ptr<StatementHarness> h;

private slots:
    void initTestCase() { h = std::make_unique<StatementHarness>(StatementHarness::Dados::Demo); }
    void cleanupTestCase() { h.reset(); }

    void checks_data();
    void checks();
    void binding_data();
    void binding();
};

void TstSaCore::checks_data()
{
    QTest::addColumn<QString>("filters");
    QTest::addColumn<QString>("message");   // empty: accepted
    // Severity and field are compared for refusals only; accepted rows carry 0 and "" because each
    // row must fill every column.
    QTest::addColumn<int>("severity");
    QTest::addColumn<QString>("field");
    const int warning = int(advances::Severity::Warning), error = int(advances::Severity::Error);
    const QString salesOrder = QStringLiteral("Ordem Venda não localizada! Por favor verifique!");
    QTest::newRow("every filter usable") << Year + "fornecedor=6 empenho=101 ov=5001 oc=1001" << "" << 0 << "";
    // The boundary of the period check: equal dates pass, and only a start after the end is
    // refused.
    QTest::newRow("a one-day period") << "inicial=2026-03-02 final=2026-03-02" << "" << 0 << "";
    QTest::newRow("unknown supplier") << Year + "fornecedor=999" << "Fornecedor inexistente!!" << warning
                                      << "edtFornecedor";
    QTest::newRow("unknown commitment") << Year + "empenho=999" << "Empenho inexistente!!" << warning << "NumEdit2";
    QTest::newRow("inactive commitment") << Year + "empenho=105" << "Empenho Desativado!!" << warning << "NumEdit2";
    QTest::newRow("commitment not for finance")
        << Year + "empenho=106" << "Empenho não ativado para Financeiro!!" << warning << "NumEdit2";
    // Commitment 107 fails both conditions shown separately by 105 and 106, so the message tells
    // which check runs first.
    QTest::newRow("inactive and not for finance: the first") << Year + "empenho=107" << "Empenho Desativado!!"
                                                              << warning << "NumEdit2";
    QTest::newRow("sales order of another company") << Year + "ov=5003" << salesOrder << warning << "edtOrdemVenda";
    // Order 5001 is accepted under company 1 in the first row; here only the company differs, so
    // company 0 doesn't match every sales order.
    QTest::newRow("sales order with every company") << Year + "empresa=0 ov=5001" << salesOrder << warning
                                                    << "edtOrdemVenda";
    QTest::newRow("unknown purchase order") << Year + "oc=9999" << "Ordem inexistente !" << error
                                            << "edtNumeroOrdemCompra";
    // The same order 877 passes two rows down with ano=0, so it's the year 2026 that causes this
    // refusal and not a missing order.
    QTest::newRow("purchase order of another year") << Year + "oc=877" << "Ordem inexistente !" << error
                                                    << "edtNumeroOrdemCompra";
    QTest::newRow("purchase order, year 0: any year") << Year + "ano=0 oc=877" << "" << 0 << "";
    // The start is one day after the end. This refusal names no field, unlike those for the codes.
    QTest::newRow("reversed period") << "inicial=2026-02-01 final=2026-01-31"
                                     << "A data inicial não pode ser maior que a final!" << warning << "";
    // In the window's order: codes before the period, supplier first.
    QTest::newRow("supplier before commitment") << Year + "fornecedor=999 empenho=999" << "Fornecedor inexistente!!"
                                                << warning << "edtFornecedor";
    // Each code is refused on its own in a row above, so only the order of the checks decides the
    // message.
    QTest::newRow("commitment before sales order") << Year + "empenho=106 ov=5003"
                                                   << "Empenho não ativado para Financeiro!!" << warning << "NumEdit2";
    QTest::newRow("codes before the period") << "inicial=2026-02-01 final=2026-01-31 empenho=999"
                                             << "Empenho inexistente!!" << warning << "NumEdit2";
}

void TstSaCore::checks()
{
    QFETCH(QString, filters);
    QFETCH(QString, message);
    QFETCH(int, severity);
    QFETCH(QString, field);
    const std::optional<advances::Refusal> r = advances::checkFilters(StatementFilters::parse(filters).core());
    // An accepted run compares as an empty message. This catches a refusal that was not expected
    // as well as one that is missing, and it must precede the return below.
    QCOMPARE(r ? r->message : QString(), message);
    if (!r)
        return;
    QCOMPARE(int(r->severity), severity);
    QCOMPARE(r->field, field);
}

void TstSaCore::binding_data()
{
    QTest::addColumn<QString>("filters");
    QTest::addColumn<bool>("analytic");
    // The values are joined with | in the order of the name list in binding(); a change to one
    // needs the same change in the other.
    QTest::addColumn<QString>("parameters");
    QTest::addColumn<QString>("blocks");   // numeric, alphabetic, purchase order, sales order
    // Codes that aren't given bind as 0. The year still binds as 2026 although the purchase order
    // block is off, so the block follows the order number and not the year.
    QTest::newRow("analytic, every order") << Year + "pendente=S compensado=N" << true
                                           << "1|0|0|0|S|N|0|2026|0" << "on off off off";
    // pendente isn't among the words, yet S is expected: that is the value the filters start with.
    QTest::newRow("synthetic, alphabetic, network, both orders")
        << Year + "fornecedor=9 rede=1 empenho=101 ov=5002 oc=1004 ordem=alfabetica compensado=S" << false
        << "1|9|101|1|S|S|1004|2026|5002" << "off on on on";
}

void TstSaCore::binding()
{
    QFETCH(QString, filters);
    QFETCH(bool, analytic);
    QFETCH(QString, parameters);
    QFETCH(QString, blocks);
    Filters f = StatementFilters::parse(filters).core();
    // The layout isn't one of the filter words, so it is set here, before openListing reads the
    // filters.
    f.listing = analytic ? advances::Listing::Analytic : advances::Listing::Synthetic;
    // The report must outlive q and the check boxes read below; the test holds only plain pointers
    // to them and deletes none.
    advances::AdvanceReport report;
    db::Query *q = report.openListing(f, false);
    QStringList values;
    for (const char *name : {"codigo_empresa", "codigo_fornecedor", "empenho", "filtra_rede", "pendente",
                             "compensado", "NUMERO_ORDEM_COMPRA", "ANO_ORDEM_COMPRA", "ID_ORDEM_VENDA"})
        values << q->paramByName(QLatin1String(name)).value().toString();
    // Comparing one joined text checks all nine parameters at once, and a failure shows the whole
    // set.
    QCOMPARE(values.join(u'|'), parameters);
    QStringList states;
    for (const char *name : {"ORDEM_NUMERICA", "ORDEM_ALFABETICA", "ORDEM_COMPRA", "ORDEM_VENDA"})
        states << blockState(*q, QLatin1String(name));
    QCOMPARE(states.join(u' '), blocks);
    // The dates are compared as dates, apart from the joined list, so no text format enters the
    // check.
    QCOMPARE(q->paramByName(QStringLiteral("data_inicial")).value().toDate(), f.start);
    QCOMPARE(q->paramByName(QStringLiteral("data_base")).value().toDate(), f.base);
    // The header of the chosen layout echoes the statuses.
    const auto &boxes = analytic ? std::pair(report.analytic().myCheckBox1, report.analytic().myCheckBox2)
                                 : std::pair(report.synthetic().myCheckBox3, report.synthetic().myCheckBox4);
    // Each layout has its own pair of boxes; choosing the pair first lets the same two comparisons
    // serve both rows.
    QCOMPARE(boxes.first->checked, f.pending);
    QCOMPARE(boxes.second->checked, f.settled);
}

QTEST_MAIN(TstSaCore)
#include "tst_sa_core.moc"
