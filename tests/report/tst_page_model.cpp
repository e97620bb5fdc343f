// The pages of a run: items of whole pages kept in several arrays, pages
// handed out while the run goes on (a device writing as it goes). Every page
// still kept must give exactly its own items, in order, whatever the sizes
// of the pages and wherever the hand-outs fall.
#include "platform/report/Components.h"
#include "platform/report/PageModel.h"

#include <QRandomGenerator>
#include <QtTest>

namespace {

// Each item says where it belongs: x its page, y its place on the page.
rpt::PageItem itemOf(int page, int place)
{
    rpt::PageItem it;
    it.x = float(page);
    it.y = float(place);
    it.text = QString::number(page) + u'.' + QString::number(place);
    return it;
}

void checkPage(const rpt::PageModel &model, int page, int size)
{
    const auto items = model.page(page);
    QCOMPARE(int(items.size()), size);
    for (int i = 0; i < size; ++i) {
        QCOMPARE(items[size_t(i)].x, float(page));
        QCOMPARE(items[size_t(i)].y, float(i));
    }
}

} // namespace

class TstPageModel : public QObject
{
    Q_OBJECT
private slots:
    void pagesKeepTheirItemsThroughHandOuts_data()
    {
        QTest::addColumn<bool>("handOut");
        QTest::newRow("all kept (preview)") << false;
        QTest::newRow("handed out as it goes") << true;
    }
    void pagesKeepTheirItemsThroughHandOuts()
    {
        QFETCH(bool, handOut);
        QRandomGenerator random(20261218);
        rpt::PageModel model;
        std::vector<int> sizes;
        std::vector<std::pair<int, int>> handedOut;   // page, size as received
        size_t total = 0;
        for (int page = 0; page < 400; ++page) {
            model.beginPage();
            // Mostly pages of a few hundred items, some empty, one larger
            // than an array of items.
            const int size = page == 150 ? 40000 : random.bounded(10) == 0 ? 0 : random.bounded(600);
            for (int i = 0; i < size; ++i)
                model.add(itemOf(page, i));
            sizes.push_back(size);
            total += size_t(size);
            if (handOut && random.bounded(4) == 0) {
                const int end = model.firstKeptPage() + random.bounded(model.pageCount() - model.firstKeptPage() + 1);
                const rpt::PageBatch batch = model.takePages(end);
                for (int p = 0; p < batch.pageCount(); ++p) {
                    const auto items = batch.page(p);
                    handedOut.emplace_back(batch.firstPage + p, int(items.size()));
                    for (size_t i = 0; i < items.size(); ++i)
                        QCOMPARE(items[i].x, float(batch.firstPage + p));
                }
            }
            for (int p = model.firstKeptPage(); p < model.pageCount(); p += 7)
                checkPage(model, p, sizes[size_t(p)]);
        }
        QCOMPARE(model.nextItemIndex(), total);
        for (int p = model.firstKeptPage(); p < model.pageCount(); ++p)
            checkPage(model, p, sizes[size_t(p)]);
        for (int p = 0; p < model.firstKeptPage(); ++p)
            QVERIFY(model.page(p).empty());
        // Every page handed out once, whole, in order.
        QCOMPARE(int(handedOut.size()), model.firstKeptPage());
        for (size_t k = 0; k < handedOut.size(); ++k)
            QCOMPARE(handedOut[k], std::make_pair(int(k), sizes[k]));
        // Items found again by their number (a page count filled in at the end).
        if (!handOut) {
            size_t index = 0;
            for (int p = 0; p < model.pageCount(); ++p) {
                if (sizes[size_t(p)] > 0)
                    QCOMPARE(model.itemAt(index).text, QString::number(p) + QStringLiteral(".0"));
                index += size_t(sizes[size_t(p)]);
            }
        }
    }

    // A value that repeats from row to row for one layout element is kept
    // once; another element's equal text, or a changed value, is its own.
    void repeatedValuesShareOneText()
    {
        const rpt::Variable va(QRectF(0, 0, 20, 4)), vb(QRectF(20, 0, 20, 4));
        const rpt::Component *const a = &va, *const b = &vb;
        rpt::PageModel model;
        model.beginPage();
        const auto text = [&model](const rpt::Component *c, const char *s) -> const QString & {
            rpt::PageItem it;
            it.component = c;
            it.text = QString::fromLatin1(s);   // a fresh copy, as a row's formatting makes
            return model.add(std::move(it)).text;
        };
        const QChar *first = text(a, "0,00").constData();
        QCOMPARE(text(a, "0,00").constData(), first);
        QVERIFY(text(b, "0,00").constData() != first);
        QVERIFY(text(a, "1,00").constData() != first);
        QCOMPARE(model.texts(0), (QStringList{"0,00", "0,00", "0,00", "1,00"}));
    }
};

QTEST_MAIN(TstPageModel)
#include "tst_page_model.moc"
