// The lines of data rows a kept run records (Band::lineKey): one per band
// instance, on the page its items land on, with the box of the band's own
// items and its key; a sub-report's rows after their band's own line; a key
// wider than a line holds kept whole; none for a run whose pages leave as
// they are laid out.
#include "TestLocale.h"
#include "platform/report/DataPipeline.h"
#include "platform/report/PageModel.h"
#include "platform/report/Report.h"

#include <QtTest>

using namespace rpt;

namespace {

// A4 portrait: a master line per row (its number at the left, its name),
// under it the rows of a sub-report (a code at the right); about 20 masters
// a page with three sub-rows each.
struct LinesReport
{
    MemoryPipeline rows{{QStringLiteral("N"), QStringLiteral("NOME")}, QStringLiteral("rows")};
    MemoryPipeline subRows{{QStringLiteral("K")}, QStringLiteral("sub")};
    Report report{QStringLiteral("lines")};
    const Component *number = nullptr;
    const Component *code = nullptr;
    quint64 wide = 0;   // added to every master's key

    LinesReport(int masters, int subs)
    {
        for (int i = 1; i <= masters; ++i)
            rows.addRow({QVariant(i), QStringLiteral("Nome %1").arg(i)});
        for (int k = 0; k < subs; ++k)
            subRows.addRow({QVariant(k)});
        report.pipeline = &rows;
        report.pageHeader().height = 12;
        report.pageHeader().addLabel(QStringLiteral("Listagem"), {0, 0, 100, 6});
        Band &d = report.detail();
        d.height = 4;
        d.canGrow = true;
        SubReport &sub = d.addSubReport({0, 4, 190, 0}, &subRows);
        sub.detail().height = 3.5;
        code = &sub.detail().addDBText(QStringLiteral("K"), {150, 0.2, 20, 3});
        number = &d.addDBText(QStringLiteral("N"), {2, 0.5, 15, 3});
        d.addDBText(QStringLiteral("NOME"), {20, 0.5, 60, 3});
        d.lineKey = [this] { return wide + quint64(rows.DataPipeline::value(QStringLiteral("N")).toInt()) * 2; };
        sub.detail().lineKey = [this] {
            return quint64(1 | (subRows.DataPipeline::value(QStringLiteral("K")).toInt() << 1));
        };
    }
};

} // namespace

class TstPageLines : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { useBrazilianLocale(); }

    void linesFollowTheirItems_data()
    {
        QTest::addColumn<int>("masters");
        QTest::addColumn<int>("subs");
        QTest::newRow("one page") << 5 << 2;
        QTest::newRow("many pages") << 120 << 3;
        QTest::newRow("no sub-rows") << 60 << 0;
    }
    void linesFollowTheirItems()
    {
        QFETCH(int, masters);
        QFETCH(int, subs);
        LinesReport r(masters, subs);
        const auto m = r.report.generate();
        QVERIFY(m->pageCount() >= 1);
        const double left = r.report.page.marginLeft;
        int seen = 0;
        for (int p = 0; p < m->pageCount(); ++p) {
            const auto numbers = m->itemsOf(r.number, p);
            const auto codes = m->itemsOf(r.code, p);
            int n = 0, c = 0;
            for (int l = 0; l < m->lineCount(p); ++l) {
                const quint64 key = m->lineKey(p, l);
                const QRectF box = m->lineRect(p, l);
                if (key & 1) {
                    // A sub-row: the code's box, at the code's height.
                    QVERIFY(c < int(codes.size()));
                    QCOMPARE(int(key >> 1), codes[size_t(c)]->text.toInt());
                    QCOMPARE(box.left(), std::round((left + 150) * 100) / 100);
                    QCOMPARE(box.right(), std::round((left + 170) * 100) / 100);
                    QVERIFY(std::abs(box.top() - codes[size_t(c)]->y) < 0.01);
                    ++c;
                } else {
                    // A master: from its number to the end of its name, and
                    // on the page its number is.
                    QVERIFY(n < int(numbers.size()));
                    QCOMPARE(int(key / 2), numbers[size_t(n)]->text.toInt());
                    QCOMPARE(int(key / 2), ++seen);
                    QCOMPARE(box.left(), std::round((left + 2) * 100) / 100);
                    QCOMPARE(box.right(), std::round((left + 80) * 100) / 100);
                    QVERIFY(std::abs(box.top() - numbers[size_t(n)]->y) < 0.01);
                    QVERIFY(std::abs(box.height() - 3.0) < 0.06);
                    ++n;
                }
            }
            QCOMPARE(n, int(numbers.size()));
            QCOMPARE(c, int(codes.size()));
        }
        QCOMPARE(seen, masters);
    }

    // A point on a line finds it; beside it on the same height, the nearest
    // line there; elsewhere none.
    void lineAtAPoint()
    {
        LinesReport r(3, 1);
        const auto m = r.report.generate();
        QCOMPARE(m->lineCount(0), 6);
        const QRectF master = m->lineRect(0, 2);
        const QRectF sub = m->lineRect(0, 3);
        QCOMPARE(m->lineAt(0, master.center()), 2);
        QCOMPARE(m->lineAt(0, sub.center()), 3);
        QCOMPARE(m->lineAt(0, QPointF(sub.right() + 10, sub.center().y())), 3);
        QCOMPARE(m->lineAt(0, QPointF(100, 280)), -1);
        QCOMPARE(m->lineAt(1, master.center()), -1);
    }

    // Keys past 31 bits are kept whole, beside the line.
    void wideKeysKeptWhole()
    {
        LinesReport r(4, 0);
        r.wide = quint64(1) << 41;
        const auto m = r.report.generate();
        QCOMPARE(m->lineCount(0), 4);
        for (int l = 0; l < 4; ++l)
            QCOMPARE(m->lineKey(0, l), r.wide + quint64(l + 1) * 2);
    }

    // Pages handed out as they are laid out (the PDF device) keep no lines.
    void noLinesForPagesThatLeave()
    {
        LinesReport r(60, 2);
        int pages = 0;
        const auto m = r.report.generate([&pages](PageBatch &&b) { pages += b.pageCount(); });
        QVERIFY(pages > 1);
        for (int p = 0; p < m->pageCount(); ++p)
            QCOMPARE(m->lineCount(p), 0);
    }
};

QTEST_MAIN(TstPageLines)
#include "tst_page_lines.moc"
