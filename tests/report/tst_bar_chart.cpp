// The stacked bar chart component: round steps on its axis, each bar its
// series stacked in order (negative values under the zero line), a legend
// entry per series, everything inside its box; and the chart as a report
// run lays it out and a PDF shows it.
#include "platform/report/Band.h"
#include "platform/report/BarChart.h"
#include "platform/report/DataPipeline.h"
#include "platform/report/PageModel.h"
#include "platform/report/Report.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using rpt::BarChart;

// Texts as wide as 1 mm per character, lines 4 mm high.
std::vector<BarChart::Mark> layOut(const BarChart &c)
{
    return c.layOut([](const QString &t) { return double(t.size()); }, 4.0);
}

std::vector<BarChart::Mark> marksOf(const std::vector<BarChart::Mark> &marks, BarChart::Mark::Kind kind)
{
    std::vector<BarChart::Mark> out;
    for (const BarChart::Mark &m : marks)
        if (m.kind == kind)
            out.push_back(m);
    return out;
}

} // namespace

class TstBarChart : public QObject
{
    Q_OBJECT
private slots:
    void axis_data()
    {
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        QTest::addColumn<double>("axisLow");
        QTest::addColumn<double>("axisHigh");
        QTest::addColumn<double>("step");
        QTest::newRow("nothing") << 0.0 << 0.0 << 0.0 << 1.0 << 1.0;
        QTest::newRow("hundreds") << 0.0 << 1100.0 << 0.0 << 1500.0 << 500.0;
        QTest::newRow("exactly on a step") << 0.0 << 1000.0 << 0.0 << 1000.0 << 200.0;
        QTest::newRow("below zero too") << -300.0 << 1000.0 << -500.0 << 1000.0 << 500.0;
        QTest::newRow("below zero only") << -80.0 << 0.0 << -80.0 << 0.0 << 20.0;
        QTest::newRow("small amounts") << 0.0 << 3.2 << 0.0 << 4.0 << 1.0;
        QTest::newRow("cents") << 0.0 << 0.35 << 0.0 << 0.4 << 0.1;
        QTest::newRow("millions") << 0.0 << 9.1e6 << 0.0 << 1e7 << 2e6;
    }
    void axis()
    {
        QFETCH(double, low);
        QFETCH(double, high);
        QFETCH(double, axisLow);
        QFETCH(double, axisHigh);
        QFETCH(double, step);
        const BarChart::Axis a = BarChart::axis(low, high);
        QVERIFY2(qFuzzyCompare(a.step, step), qPrintable(QString::number(a.step)));
        QVERIFY2(qAbs(a.low - axisLow) < step * 1e-9, qPrintable(QString::number(a.low)));
        QVERIFY2(qAbs(a.high - axisHigh) < step * 1e-9, qPrintable(QString::number(a.high)));
        QVERIFY((a.high - a.low) / a.step <= 6.0 + 1e-9);
    }

    void stacks()
    {
        BarChart c(QRectF(0, 0, 200, 80));
        c.categories = {"A", "B", "C"};
        c.series = {{"um", QColor(Qt::red), {100, 0, -50}}, {"dois", QColor(), {300, 200, 100}}};
        const auto marks = layOut(c);
        const auto rects = marksOf(marks, BarChart::Mark::Rect);
        // Bars: A has two segments, B one, C one above and one below zero;
        // then a square per legend entry.
        QCOMPARE(rects.size(), size_t(5 + 2));
        const QRectF a1 = rects[0].mm, a2 = rects[1].mm, b2 = rects[2].mm, c1 = rects[3].mm, c2 = rects[4].mm;
        QCOMPARE(rects[0].color, QColor(Qt::red));
        QCOMPARE(rects[1].color, BarChart::paletteColor(1));
        // Stacked: the second segment starts where the first ends, and
        // heights follow the values (the scale: A's 100 against B's 200).
        QVERIFY(qAbs(a2.bottom() - a1.top()) < 1e-9);
        QVERIFY(qAbs(a1.height() * 3 - a2.height()) < 1e-9);
        QVERIFY(qAbs(b2.height() - 2 * a1.height()) < 1e-9);
        QVERIFY(qAbs(a1.bottom() - b2.bottom()) < 1e-9);
        // Below the zero line for a negative value, above it otherwise.
        const double zero = a1.bottom();
        QVERIFY(qAbs(c1.top() - zero) < 1e-9 && qAbs(c1.height() - a1.height() / 2) < 1e-9);
        QVERIFY(qAbs(c2.bottom() - zero) < 1e-9);
        // Bars side by side in their order, the same width.
        QVERIFY(a1.left() < b2.left() && b2.left() < c1.left());
        QVERIFY(qAbs(a1.width() - b2.width()) < 1e-9);

        // Captions under the bars, centred; legend entries in order.
        QStringList texts;
        for (const BarChart::Mark &m : marksOf(marks, BarChart::Mark::Text))
            texts << m.text;
        QVERIFY(texts.contains("A") && texts.contains("B") && texts.contains("C"));
        QVERIFY(texts.indexOf("um") < texts.indexOf("dois"));
        for (const BarChart::Mark &m : marks) {
            const QRectF b = m.mm.normalized();
            QVERIFY2(b.left() > -1e-9 && b.top() > -1e-9 && b.right() < 200 + 1e-9 && b.bottom() < 80 + 1e-9,
                     qPrintable(m.text));
        }
    }

    void emptyChartHasItsAxis()
    {
        BarChart c(QRectF(0, 0, 100, 50));
        c.categories = {"X"};
        const auto marks = layOut(c);
        QVERIFY(marksOf(marks, BarChart::Mark::Rect).empty());
        QVERIFY(!marksOf(marks, BarChart::Mark::Line).empty());
    }

    // Laid out by a run as rectangles, lines and texts of the page, and
    // written to the PDF as the other components are.
    void inAReport()
    {
        rpt::MemoryPipeline rows({"N"}, "rows");
        rows.addRow({QVariant(1)});
        rpt::Report r(QStringLiteral("chart"));
        r.pipeline = &rows;
        r.title().height = 80;
        auto &chart = r.title().add<BarChart>(QRectF(0, 0, 180, 78));   // within A4 portrait
        chart.font = rpt::Font(QStringLiteral("Arial"), 8);
        chart.categories = {"0 a 30", "31 a 60"};
        chart.series = {{"FORNECEDOR UM", QColor(), {1500, 200}}, {"Demais", QColor(), {500, 0}}};
        const auto model = r.generate();
        std::vector<const rpt::PageItem *> rects;
        QStringList texts;
        for (const rpt::PageItem *it : model->itemsOf(&chart)) {
            if (it->kind == rpt::ItemKind::Rect)
                rects.push_back(it);
            else if (it->kind == rpt::ItemKind::Text)
                texts << it->text;
        }
        QCOMPARE(rects.size(), size_t(3 + 2));
        QCOMPARE(rects[0]->fill, BarChart::paletteColor(0).rgba());
        QVERIFY(texts.contains("0 a 30") && texts.contains("FORNECEDOR UM") && texts.contains("Demais"));
        QVERIFY(texts.contains("2.000") || texts.contains("2,000"));

        QTemporaryDir dir;
        const QString pdf = dir.filePath("chart.pdf");
        r.deviceType = rpt::DevicePdfFile;
        r.showPrintDialog = false;
        r.printToPdf(pdf);
        QProcess p;
        p.start("pdftotext", {pdf, "-"});
        QVERIFY(p.waitForFinished(30000));
        const QString text = QString::fromUtf8(p.readAllStandardOutput());
        QVERIFY2(text.contains("FORNECEDOR UM") && text.contains("31 a 60"), qPrintable(text));
    }
};

QTEST_MAIN(TstBarChart)
#include "tst_bar_chart.moc"
