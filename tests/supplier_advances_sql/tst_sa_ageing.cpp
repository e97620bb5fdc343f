// The open advances by age on a hand-worked book (scenarios/idade.sql):
// each open advance's balance at the base date in the bucket of its age,
// ties on a limit in the lower bucket, an advance dated after the base date
// in its own bucket, a settled one left out; lines per supplier and
// company, totals and shares; the limits refused; the PDF and the files.
#include "StatementHarness.h"
#include "TestLocale.h"

#include "platform/output/OutputFile.h"
#include "platform/report/BarChart.h"
#include "reports/supplier_advances/core/AdvanceReport.h"
#include "reports/supplier_advances/core/AgeLimits.h"
#include "reports/supplier_advances/core/FilterChecks.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using advances::AgeingTable;

// Runs the listing by age against one loaded book and compares it as table lines, totals, chart
// series, PDF text, CSV and spreadsheet. initTestCase() loads the book once for all tests; each
// test then builds its own AdvanceReport from ageingFilters(). The table tests call prepare() and
// read ageingTable() directly, while the file tests write a file and read it back, the PDF and the
// spreadsheet through outside programs. Filter words are appended straight to Base, so its
// trailing blank is needed to keep them apart.
const QString Base = QStringLiteral("base=2024-06-30 ");

// Amounts are held in whole cents; 205000 gives "2050.00". QString::number() ignores the default
// locale, so the expected lines keep the decimal point even under the Brazilian locale set in
// initTestCase().
QString amount(qint64 cents)
{
    return QString::number(double(cents) / 100.0, 'f', 2);
}

// "supplier/company count: bucket amounts... = total"
QStringList lineTexts(const AgeingTable &t)
{
    QStringList lines;
    for (const AgeingTable::Line &l : t.lines()) {
        QStringList amounts;
        for (qint64 c : l.cents)
            amounts << amount(c);
        // For supplier 9001 in company 901 the cents 50000, 30000, 30000, 25000, 0 and 70000 give
        // "9001/901 6: 500.00 300.00 300.00 250.00 0.00 700.00 = 2050.00". The total is the line's
        // own field, not a sum made here, so a total that disagrees with its buckets shows up in
        // the comparison.
        lines << QStringLiteral("%1/%2 %3: %4 = %5")
                     .arg(l.supplier)
                     .arg(l.company)
                     .arg(l.count)
                     .arg(amounts.join(u' '), amount(l.total));
    }
    return lines;
}

// Listing and limits are set after the words are parsed, because StatementFilters has no field for
// either. A list of n limits makes n + 2 buckets: one for advances after the base date, one up to
// each limit and one above the last, so the default four give six.
advances::Filters ageingFilters(const QString &words, const std::vector<int> &limits = {30, 60, 90, 180})
{
    advances::Filters f = StatementFilters::parse(words).core();
    f.listing = advances::Listing::Ageing;
    f.ageLimits = limits;
    return f;
}

// Returns what the program printed, or a text starting with "failed: " when it does not start,
// exits with an error or takes longer than 60 seconds. Callers don't test for that text: it lacks
// what they look for, so their next check fails and can show it.
QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QStringLiteral("failed: ") + program + u' ' + QString::fromUtf8(p.readAllStandardError());
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

class TstSaAgeing : public QObject
{
    Q_OBJECT
    std::unique_ptr<StatementHarness> h;

private slots:
    // The locale is set before any report is built, and the scenario can only be loaded once the
    // harness has its database.
    void initTestCase()
    {
        useBrazilianLocale();
        h = std::make_unique<StatementHarness>();
        h->loadScenario(QStringLiteral("idade"));
    }
    // Ends the harness, and with it the test database, as the last step of the run instead of
    // leaving it to the test object's destructor.
    void cleanupTestCase() { h.reset(); }

    // Qt Test pairs slots by name: buckets_data() fills the table and buckets() then runs once for
    // each of its rows. The same holds for limits_data() and limits().
    void buckets_data();
    void buckets();
    void totalsAndShares();
    void chartSeries();
    void limits_data();
    void limits();
    void refusedBeforeRun();
    void pdf();
    void emptyPdf();
    void csv();
    void xlsxWithChart();
};

// Each row gives filter words, limits as typed and the exact lines in order. The rows describe the
// same book, so they can be checked against each other: with limits 10 and 100 the 300.00 of
// bucket 0-30 splits into 100.00 up to 10 days and 200.00 older, which joins 300.00 and 250.00 to
// make 750.00. At the later base date the 700.00 is gone, and 2050.00 becomes 1350.00.
void TstSaAgeing::buckets_data()
{
    QTest::addColumn<QString>("filters");
    QTest::addColumn<QString>("limits");
    QTest::addColumn<QStringList>("lines");
    // Buckets: after the base date, 0-30, 31-60, 61-90, 91-180, over 180.
    QTest::newRow("every company, ties in the lower bucket")
        << Base << "30,60,90,180"
        << QStringList{"9001/901 6: 500.00 300.00 300.00 250.00 0.00 700.00 = 2050.00",
                       "9001/902 1: 0.00 0.00 0.00 0.00 800.00 0.00 = 800.00",
                       "9002/901 1: 0.00 800.00 0.00 0.00 0.00 0.00 = 800.00"};
    // Only the line of company 902 goes; the other two keep their count and amounts.
    QTest::newRow("one company") << Base + "empresa=901" << "30,60,90,180"
                                 << QStringList{"9001/901 6: 500.00 300.00 300.00 250.00 0.00 700.00 = 2050.00",
                                                "9002/901 1: 0.00 800.00 0.00 0.00 0.00 0.00 = 800.00"};
    // By name 9002 (ALFA GRAOS) comes before 9001 (ZULU INSUMOS), the reverse of the order by code
    // in the other rows.
    QTest::newRow("alphabetic order") << Base + "ordem=alfabetica" << "30,60,90,180"
                                      << QStringList{"9002/901 1: 0.00 800.00 0.00 0.00 0.00 0.00 = 800.00",
                                                     "9001/901 6: 500.00 300.00 300.00 250.00 0.00 700.00 = 2050.00",
                                                     "9001/902 1: 0.00 0.00 0.00 0.00 800.00 0.00 = 800.00"};
    QTest::newRow("pending only: the same") << Base + "compensado=N" << "30,60,90,180"
                                            << QStringList{"9001/901 6: 500.00 300.00 300.00 250.00 0.00 700.00 = 2050.00",
                                                           "9001/902 1: 0.00 0.00 0.00 0.00 800.00 0.00 = 800.00",
                                                           "9002/901 1: 0.00 800.00 0.00 0.00 0.00 0.00 = 800.00"};
    // 0-10, 11-100, over 100.
    QTest::newRow("other limits") << Base << "10,100"
                                  << QStringList{"9001/901 6: 500.00 100.00 750.00 700.00 = 2050.00",
                                                 "9001/902 1: 0.00 0.00 0.00 800.00 = 800.00",
                                                 "9002/901 1: 0.00 0.00 800.00 0.00 = 800.00"};
    // A month later 2607 is compensated and every advance a month older.
    QTest::newRow("later base date") << "base=2024-07-31" << "30,60,90,180"
                                     << QStringList{"9001/901 5: 0.00 500.00 100.00 500.00 250.00 0.00 = 1350.00",
                                                    "9001/902 1: 0.00 0.00 0.00 0.00 0.00 800.00 = 800.00",
                                                    "9002/901 1: 0.00 0.00 800.00 0.00 0.00 0.00 = 800.00"};
    // With the pending ones left out no line remains at all, rather than lines of zeros.
    QTest::newRow("settled only: nothing open") << Base + "pendente=N" << "30,60,90,180" << QStringList{};
}

void TstSaAgeing::buckets()
{
    QFETCH(QString, filters);
    QFETCH(QString, limits);
    QFETCH(QStringList, lines);
    advances::AdvanceReport report;
    // The parsed limits are used without a check, so every row of buckets_data() must hold limits
    // that parseLimits() accepts; refused ones belong in limits_data().
    report.prepare(ageingFilters(filters, *advances::ageing::parseLimits(limits, nullptr)), true);
    QCOMPARE(lineTexts(report.ageingTable()), lines);
}

void TstSaAgeing::totalsAndShares()
{
    advances::AdvanceReport report;
    report.prepare(ageingFilters(Base), true);
    const AgeingTable &t = report.ageingTable();
    // 8 is the 6 + 1 + 1 advances of the three lines, and 365000 is 205000 + 80000 + 80000 cents.
    QCOMPARE(t.count(), 8);
    QCOMPARE(t.total(), qint64(365000));
    // Sums down the lines: the second bucket is 30000 of supplier 9001 and 80000 of 9002.
    const std::vector<qint64> totals{50000, 110000, 30000, 25000, 80000, 70000};
    QCOMPARE(t.bucketTotals(), totals);
    // Percentages of the grand total, such as 50000 / 365000 = 13.69863. They are written to five
    // decimals, hence the tolerance of 1e-5 below; their sum is held to 1e-9 because share()
    // itself is not rounded.
    const double shares[] = {13.69863, 30.13699, 8.21918, 6.84932, 21.91781, 19.17808};
    double sum = 0;
    for (int b = 0; b < t.bucketCount(); ++b) {
        QVERIFY2(qAbs(t.share(b) - shares[b]) < 1e-5, qPrintable(QString::number(t.share(b))));
        sum += t.share(b);
    }
    QVERIFY(qAbs(sum - 100.0) < 1e-9);
}

void TstSaAgeing::chartSeries()
{
    advances::AdvanceReport report;
    report.prepare(ageingFilters(Base), true);
    // Each supplier's companies together, the largest first.
    const std::vector<AgeingTable::Series> all = report.ageingTable().chartSeries();
    QCOMPARE(all.size(), size_t(2));
    QCOMPARE(all[0].name, QStringLiteral("9001 - ZULU INSUMOS"));
    // The 80000 in the fifth bucket comes from company 902 and the rest from 901. Together they
    // make 285000, which puts this supplier ahead of 9002 with 80000.
    QCOMPARE(all[0].cents, (std::vector<qint64>{50000, 30000, 30000, 25000, 80000, 70000}));
    QCOMPARE(all[1].name, QStringLiteral("9002 - ALFA GRAOS"));
    // One apart, the rest together.
    const std::vector<AgeingTable::Series> top = report.ageingTable().chartSeries(1);
    // The argument counts only the suppliers shown by name, so asking for 1 still gives two series
    // when others are left over.
    QCOMPARE(top.size(), size_t(2));
    QCOMPARE(top[0].name, QStringLiteral("9001 - ZULU INSUMOS"));
    QCOMPARE(top[1].name, QStringLiteral("Demais"));
    // Only 9002 is left over here, so the rest equals that supplier's own amounts.
    QCOMPARE(top[1].cents, (std::vector<qint64>{0, 80000, 0, 0, 0, 0}));
    // The rest's stack is what the chart shows of the page.
    QCOMPARE(report.ageing().chart->series.size(), size_t(2));
    // One label per bucket, in bucket order, so that a series' amounts and the categories match by
    // position.
    QCOMPARE(report.ageing().chart->categories,
             (QStringList{"Após data base", "0 a 30", "31 a 60", "61 a 90", "91 a 180", "Acima de 180"}));
}

void TstSaAgeing::limits_data()
{
    // The second column is a part of the expected message, not the whole of it.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("named");   // empty: accepted
    QTest::newRow("default") << "30,60,90,180" << "";
    QTest::newRow("blanks around") << " 15 , 45 " << "";
    QTest::newRow("one limit") << "30" << "";
    QTest::newRow("six limits") << "1,2,3,4,5,6" << "";
    // Each limit has to be larger than the one before it, and the message names both; an equal one
    // is refused in the same way.
    QTest::newRow("decreasing") << "30,20" << "\"20\" não é maior que \"30\"";
    QTest::newRow("repeated") << "30,30" << "\"30\" não é maior que \"30\"";
    QTest::newRow("zero") << "0,30" << "\"0\" não é maior que zero";
    // A minus sign already fails the whole-number check, so the message differs from the one for a
    // plain 0.
    QTest::newRow("negative") << "-5" << "\"-5\" não é um número inteiro";
    QTest::newRow("letters") << "a,b" << "\"a\" não é um número inteiro";
    QTest::newRow("empty between commas") << "30,,60" << "limite vazio";
    QTest::newRow("decimal") << "30.5" << "\"30.5\" não é um número inteiro";
    QTest::newRow("empty") << "" << "nenhum limite";
    // Six limits are the most accepted, as the row "six limits" shows; the seventh is refused
    // although the values do increase.
    QTest::newRow("too many") << "1,2,3,4,5,6,7" << "no máximo 6 limites";
    // All digits, but beyond the range of a 32-bit int (2147483647), and reported like text that
    // is not a number.
    QTest::newRow("too large") << "99999999999" << "\"99999999999\" não é um número inteiro";
}

void TstSaAgeing::limits()
{
    QFETCH(QString, typed);
    QFETCH(QString, named);
    QString error;
    const std::optional<std::vector<int>> limits = advances::ageing::parseLimits(typed, &error);
    // Accepted exactly when the row names no fault, so a bad list let through fails here just as a
    // good one refused does.
    QCOMPARE(limits.has_value(), named.isEmpty());
    if (named.isEmpty())
        return;
    // The message has to quote the whole text as typed as well as name the fault: for "30,20" it
    // holds both "30,20" in quotes and the part about 20 not being larger than 30.
    QVERIFY2(error.contains(u'"' + typed + u'"'), qPrintable(error));
    QVERIFY2(error.contains(named), qPrintable(error));
}

void TstSaAgeing::refusedBeforeRun()
{
    // Limits held as numbers are checked with the other filters, for the
    // listing by age alone.
    advances::Filters f = ageingFilters(Base, {60, 30});
    // These limits never went through parseLimits(), so checkFilters() has to notice the wrong
    // order by itself.
    const std::optional<advances::Refusal> r = advances::checkFilters(f);
    QVERIFY(r);
    QCOMPARE(r->field, QStringLiteral("edtFaixas"));
    QVERIFY2(r->message.contains(QStringLiteral("\"60,30\"")), qPrintable(r->message));
    // The limits stay in the wrong order; only the listing changes, and that alone makes the
    // filters acceptable.
    f.listing = advances::Listing::Synthetic;
    QVERIFY(!advances::checkFilters(f));
}

void TstSaAgeing::pdf()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("idade.pdf"));
    advances::AdvanceReport report;
    report.writePdf(ageingFilters(Base), file);
    // With -layout the cells of one table row stay on one text line, which the comparisons below
    // depend on; the last "-" sends the text to standard output.
    const QString text = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    const QStringList lines = text.split(u'\n');
    // Finds the first line with the given start, with runs of blanks reduced to one so that column
    // widths don't matter. When there is none the result is empty and the comparison fails.
    auto lineWith = [&](const QString &start) {
        for (const QString &l : lines)
            if (l.simplified().startsWith(start))
                return l.simplified();
        return QString();
    };
    QVERIFY2(text.contains(QStringLiteral("Adiantamentos em Aberto por Idade")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("Faixas (dias): 30,60,90,180")));
    QCOMPARE(lineWith(QStringLiteral("Empresa Fornecedor")),
             QStringLiteral("Empresa Fornecedor Qtde. Após data base 0 a 30 31 a 60 61 a 90 91 a 180 Acima de 180 Total"));
    // A bucket of zero prints as blank: between 250,00 and 700,00 nothing stands for 91 a 180.
    QCOMPARE(lineWith(QStringLiteral("901 9001 - ZULU")),
             QStringLiteral("901 9001 - ZULU INSUMOS 6 500,00 300,00 300,00 250,00 700,00 2.050,00"));
    QCOMPARE(lineWith(QStringLiteral("902 9001 - ZULU")), QStringLiteral("902 9001 - ZULU INSUMOS 1 800,00 800,00"));
    QCOMPARE(lineWith(QStringLiteral("TOTAL")),
             QStringLiteral("TOTAL 8 500,00 1.100,00 300,00 250,00 800,00 700,00 3.650,00"));
    // Each share is rounded by itself, 13,69863 to 13,70. The rounded ones add up to 100,01, so
    // the 100,00 at the end is not their sum.
    QCOMPARE(lineWith(QStringLiteral("% do total")),
             QStringLiteral("% do total 13,70 % 30,14 % 8,22 % 6,85 % 21,92 % 19,18 % 100,00 %"));
    // The chart: its axis, the buckets under the bars and the legend.
    for (const char *tick : {"1.500", "1.000", "500", "0"})
        QVERIFY2(!lineWith(QString::fromLatin1(tick)).isEmpty(), tick);
    // The table's heading starts with "Empresa", so a line starting with the first bucket's name
    // can only be the labels under the bars.
    QCOMPARE(lineWith(QStringLiteral("Após data base 0 a 30")),
             QStringLiteral("Após data base 0 a 30 31 a 60 61 a 90 91 a 180 Acima de 180"));
    // Table rows start with the company code, so a line that starts with the supplier is its
    // legend entry.
    QCOMPARE(lineWith(QStringLiteral("9001 - ZULU INSUMOS")), QStringLiteral("9001 - ZULU INSUMOS"));
    QCOMPARE(lineWith(QStringLiteral("9002 - ALFA GRAOS")), QStringLiteral("9002 - ALFA GRAOS"));
}

void TstSaAgeing::emptyPdf()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("vazio.pdf"));
    advances::AdvanceReport report;
    // No advance is left by these filters, yet a PDF has to be written, with a notice and a zero
    // total.
    report.writePdf(ageingFilters(Base + "pendente=N"), file);
    const QString text = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    QVERIFY2(text.contains(QStringLiteral("Nenhum adiantamento para os filtros informados.")), qPrintable(text));
    // The second form allows for the label and its value being set apart in the extracted text.
    QVERIFY(text.contains(QStringLiteral("Empresa:< TODAS >")) || text.contains(QStringLiteral("< TODAS >")));
    QVERIFY(!text.contains(QStringLiteral("Demais")));
    // The count, six buckets and the total. Unlike the supplier rows, the total row prints its
    // zeros.
    QVERIFY(text.simplified().contains(QStringLiteral("TOTAL 0 0,00 0,00 0,00 0,00 0,00 0,00 0,00")));
}

void TstSaAgeing::csv()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("idade.csv"));
    advances::AdvanceReport report;
    output::OutputFile out(file);
    report.writeListing(ageingFilters(Base, {30, 90}), out, true);
    // Has to come before the file is opened by name below, since the output object is still alive
    // at that point.
    out.commit();
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Two limits make four buckets, and 300 + 250 of the default ones become 550 in 31 to 90.
    // Zeros are written out and there is no total row. The empty last piece means that the file
    // ends with a line break.
    QCOMPARE(QString::fromUtf8(f.readAll()).split(u'\n'),
             (QStringList{"CODIGO_FORNECEDOR;RAZAO_SOCIAL;CODIGO_EMPRESA;RAZAO_EMPRESA;QUANTIDADE;APOS_DATA_BASE;"
                          "DE_0_A_30;DE_31_A_90;ACIMA_DE_90;TOTAL",
                          "9001;ZULU INSUMOS;901;EMPRESA TESTE UM;6;500;300;550;700;2050",
                          "9001;ZULU INSUMOS;902;EMPRESA TESTE DOIS;1;0;0;0;800;800",
                          "9002;ALFA GRAOS;901;EMPRESA TESTE UM;1;0;800;0;0;800", ""}));
}

void TstSaAgeing::xlsxWithChart()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("idade.xlsx"));
    {
        // The inner block ends the report and the output object before another program opens the
        // file.
        advances::AdvanceReport report;
        output::OutputFile out(file);
        report.writeListing(ageingFilters(Base), out, false);
        out.commit();
    }
    // The cells, and the chart's XML: openpyxl does not read charts back.
    const QString script = QStringLiteral(
        "import json,sys,zipfile,openpyxl\n"
        "import xml.etree.ElementTree as ET\n"
        "ws=openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
        "rows=[[('%g' % c.value) if isinstance(c.value,(int,float)) else ('' if c.value is None else str(c.value))"
        " for c in r] for r in ws.iter_rows()]\n"
        "z=zipfile.ZipFile(sys.argv[1])\n"
        "charts=[n for n in z.namelist() if n.startswith('xl/charts/')]\n"
        "ns={'c':'http://schemas.openxmlformats.org/drawingml/2006/chart'}\n"
        "x=ET.fromstring(z.read('xl/charts/chart1.xml'))\n"
        "bar=x.find('.//c:barChart',ns)\n"
        "ser=[{'name':s.find('c:tx//c:f',ns).text,'cat':s.find('c:cat//c:f',ns).text,"
        "'val':s.find('c:val//c:f',ns).text} for s in bar.findall('c:ser',ns)]\n"
        "print(json.dumps({'sheet':ws.title,'rows':rows,'charts':charts,"
        "'dir':bar.find('c:barDir',ns).get('val'),'grouping':bar.find('c:grouping',ns).get('val'),"
        "'legend':x.find('.//c:legend/c:legendPos',ns).get('val'),'series':ser,"
        "'anchor':len(z.read('xl/drawings/drawing1.xml'))>0},ensure_ascii=False))");
    // With -c the script itself takes argument 0, so the file arrives as sys.argv[1].
    const QString out = run(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, file});
    const QJsonObject o = QJsonDocument::fromJson(out.toUtf8()).object();
    // The "failed: " text of run() is not JSON and leaves the object empty, so the program's own
    // error is shown here.
    QVERIFY2(!o.isEmpty(), qPrintable(out));
    QCOMPARE(o.value("sheet").toString(), QStringLiteral("Por Idade"));
    const QJsonArray rows = o.value("rows").toArray();
    auto row = [&](int i) {
        QStringList cells;
        for (const QJsonValue &c : rows.at(i).toArray())
            cells << c.toString();
        // openpyxl returns rows as wide as the sheet, so the empty cells at the end are dropped.
        // Empty cells further left stay and keep the columns countable.
        while (!cells.isEmpty() && cells.last().isEmpty())
            cells.removeLast();
        return cells.join(u'|');
    };
    QCOMPARE(row(0), QStringLiteral("CODIGO_FORNECEDOR|RAZAO_SOCIAL|CODIGO_EMPRESA|RAZAO_EMPRESA|QUANTIDADE|"
                                    "APOS_DATA_BASE|DE_0_A_30|DE_31_A_60|DE_61_A_90|DE_91_A_180|ACIMA_DE_180|TOTAL"));
    QCOMPARE(row(1), QStringLiteral("9001|ZULU INSUMOS|901|EMPRESA TESTE UM|6|500|300|300|250|0|700|2050"));
    // Index 0 is the heading and 1 to 3 are the lines, so the total is at index 4.
    QCOMPARE(row(4), QStringLiteral("|TOTAL|||8|500|1100|300|250|800|700|3650"));
    // The sheet holds fractions, not percentages, and the script's %g cuts them to six significant
    // digits: 110000 / 365000 = 0.3013699 reads 0.30137.
    QCOMPARE(row(5), QStringLiteral("|% do total||||0.136986|0.30137|0.0821918|0.0684932|0.219178|0.191781|1"));
    QCOMPARE(row(7), QStringLiteral("|Gráfico: maiores fornecedores||||Após data base|0 a 30|31 a 60|61 a 90|"
                                    "91 a 180|Acima de 180"));
    // The chart's own rows hold the suppliers with their companies added up, so the 800 of company
    // 902 stands here beside the amounts of 901.
    QCOMPARE(row(8), QStringLiteral("|9001 - ZULU INSUMOS||||500|300|300|250|800|700"));
    QCOMPARE(row(9), QStringLiteral("|9002 - ALFA GRAOS||||0|800|0|0|0|0"));

    QCOMPARE(o.value("charts").toArray().size(), 1);
    QCOMPARE(o.value("dir").toString(), QStringLiteral("col"));
    QCOMPARE(o.value("grouping").toString(), QStringLiteral("stacked"));
    QCOMPARE(o.value("legend").toString(), QStringLiteral("r"));
    const QJsonArray series = o.value("series").toArray();
    QCOMPARE(series.size(), 2);
    // A sheet name with a blank in it needs the quotes in a cell reference.
    const QString sheet = QStringLiteral("'Por Idade'!");
    for (int i = 0; i < 2; ++i) {
        const QJsonObject s = series.at(i).toObject();
        // Sheet rows count from 1 and row() from 0, so the series at row(8) and row(9) are sheet
        // rows 9 and 10, with their headings in row 8. Columns F to K are the six buckets; the
        // chart refers to these cells instead of carrying separate figures.
        QCOMPARE(s.value("name").toString(), sheet + QStringLiteral("$B$%1").arg(9 + i));
        QCOMPARE(s.value("cat").toString(), sheet + QStringLiteral("$F$8:$K$8"));
        QCOMPARE(s.value("val").toString(), sheet + QStringLiteral("$F$%1:$K$%1").arg(9 + i));
    }
}

QTEST_MAIN(TstSaAgeing)
#include "tst_sa_ageing.moc"
