/*
 * Drives a PageViewer over the sample report and checks what the user would see: current page,
 * status text, scroll bars, signals and the PDF that printing writes. Each test takes a report
 * from makeSample, hands it to a viewer with setReport and then calls generate, which either
 * finishes the whole run or, with a first-pages time of zero, returns early while the rest is laid
 * out as events are processed. Tests of such partial runs therefore wait for a signal before they
 * look at the final state. The query behind the report is reached through m_sample.master, which
 * some tests change to make a run fail or to read rows as they are needed.
 */
#include "SampleListing.h"
#include "TestLocale.h"
#include "platform/report/PagePainter.h"
#include "platform/report_view/PageViewer.h"
#include "platform/report_view/PrinterDevice.h"
#include "platform/report/ReportError.h"
#include "platform/report_view/ReportPrinting.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using namespace rpt;
using namespace sample;

// The page viewer: paging, zoom, printing from it, and pages shown while the
// run lays them out or after it ended early.
class TestPageViewer : public SampleTest
{
    Q_OBJECT
private slots:
    void viewerPaging();
    void viewerZoom();
    void viewerPrints_data();
    void viewerPrints();
    void viewerGenerationFailure();
    void viewerShowsPagesWhileLaidOut();
    void viewerRunEndedEarly_data();
    void viewerRunEndedEarly();
};

void TestPageViewer::viewerPaging()
{
    auto s = makeSample();
    PageViewer viewer;
    viewer.resize(900, 650);
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    // The spies are connected before the report is set, so their counts cover everything from the
    // first generate on.
    QSignalSpy pageSpy(&viewer, &PageViewer::pageChanged);
    QSignalSpy statusSpy(&viewer, &PageViewer::statusChanged);
    viewer.setReport(&s->report);
    // Setting a report does not run it; only generate does.
    QVERIFY(!viewer.isGenerated());
    viewer.generate();
    const int n = viewer.pageCount();
    // With three pages or more, the first, a middle and the last page are different, so the moves
    // below can be told apart.
    QVERIFY(n >= 3);
    QCOMPARE(viewer.absolutePageNo(), 1);
    QCOMPARE(viewer.statusText(), QStringLiteral("Página 1 de %1").arg(n));
    QCOMPARE(statusSpy.last().at(0).toString(), viewer.statusText());
    QCOMPARE(pageSpy.size(), 1);

    viewer.nextPage();
    QCOMPARE(viewer.absolutePageNo(), 2);
    QCOMPARE(viewer.statusText(), QStringLiteral("Página 2 de %1").arg(n));
    viewer.lastPage();
    QCOMPARE(viewer.absolutePageNo(), n);
    viewer.nextPage();   // stays on the last page
    QCOMPARE(viewer.absolutePageNo(), n);
    viewer.priorPage();
    QCOMPARE(viewer.absolutePageNo(), n - 1);
    viewer.firstPage();
    QCOMPARE(viewer.absolutePageNo(), 1);
    viewer.priorPage();
    QCOMPARE(viewer.absolutePageNo(), 1);
    viewer.gotoPage(3);
    QCOMPARE(viewer.absolutePageNo(), 3);
    // Page numbers out of range are clamped: 999 leads to the last page and -4 to the first.
    viewer.gotoPage(999);
    QCOMPARE(viewer.absolutePageNo(), n);
    viewer.gotoPage(-4);
    QCOMPARE(viewer.absolutePageNo(), 1);
    // One signal from generate and one for each of the nine moves, including those that stay on
    // the same page, such as nextPage on the last one.
    QCOMPARE(pageSpy.size(), 10);
    QCOMPARE(statusSpy.last().at(0).toString(), QStringLiteral("Página 1 de %1").arg(n));

    // The page is painted on screen.
    const QImage shot = viewer.grab().toImage();
    int dark = 0;
    // Looks at every second pixel in both directions, a quarter of the image, and counts the dark
    // ones; each comparison adds 0 or 1.
    for (int y = 0; y < shot.height(); y += 2) {
        for (int x = 0; x < shot.width(); x += 2)
            dark += shot.pixelColor(x, y).lightness() < 80;
    }
    // A blank page would have next to no dark pixels, while printed text gives many; the exact
    // number depends on fonts and screen.
    QVERIFY(dark > 50);
}

void TestPageViewer::viewerZoom()
{
    auto s = makeSample();
    PageViewer viewer;
    viewer.resize(900, 500);
    viewer.show();
    // The scroll bars report themselves visible only once the window is shown, so the checks below
    // need it on screen.
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    viewer.setReport(&s->report);
    viewer.generate();

    // Page width is the initial setting.
    QCOMPARE(viewer.zoomSetting(), PageViewer::ZoomSetting::PageWidth);
    QWidget *canvas = viewer.widget();
    QVERIFY(viewer.verticalScrollBar()->isVisible());
    QVERIFY(!viewer.horizontalScrollBar()->isVisible());
    QVERIFY(canvas->width() <= viewer.viewport()->width());
    // Rounding may leave the canvas up to two pixels narrower than the viewport, but never wider,
    // or a horizontal bar would appear.
    QVERIFY(canvas->width() >= viewer.viewport()->width() - 2);
    QCOMPARE(viewer.verticalScrollBar()->maximum(), canvas->height() - viewer.viewport()->height());

    viewer.setZoomSetting(PageViewer::ZoomSetting::WholePage);
    QVERIFY(canvas->width() <= viewer.viewport()->width());
    QVERIFY(canvas->height() <= viewer.viewport()->height());
    // The whole page must also be as large as fits: at least one direction fills the viewport to
    // within two pixels.
    QVERIFY(canvas->width() >= viewer.viewport()->width() - 2 || canvas->height() >= viewer.viewport()->height() - 2);
    QCOMPARE(viewer.verticalScrollBar()->maximum(), 0);

    viewer.setZoomPercentage(100);
    QCOMPARE(viewer.zoomSetting(), PageViewer::ZoomSetting::Percentage);
    QCOMPARE(viewer.zoomPercentage(), 100);
    // An inch is 25.4 mm. At 96 dpi this gives about 3.78 pixels per mm, so the landscape A4 page
    // of 297 x 210 mm becomes 1123 x 794 pixels.
    const double pxPerMm = canvas->logicalDpiX() / 25.4;
    QCOMPARE(viewer.pageSizePixels(), QSize(qRound(297 * pxPerMm), qRound(210 * pxPerMm)));
    // The canvas is larger than the page by 60 pixels in each direction, which leaves a margin
    // around it.
    QCOMPARE(canvas->size(), viewer.pageSizePixels() + QSize(60, 60));

    // Zoomed in, both scroll bars can move; a page change goes to the top.
    viewer.setZoomPercentage(150);
    QCOMPARE(viewer.zoomPercentage(), 150);
    QScrollBar *v = viewer.verticalScrollBar();
    QScrollBar *h = viewer.horizontalScrollBar();
    QVERIFY(v->maximum() > 0);
    QVERIFY(h->maximum() > 0);
    QCOMPARE(v->maximum(), canvas->height() - viewer.viewport()->height());
    QCOMPARE(v->pageStep(), viewer.viewport()->height());
    QVERIFY(v->singleStep() > 0);
    // Starts from the bottom, so that a value of zero afterwards can only come from the page
    // change.
    v->setValue(v->maximum());
    viewer.nextPage();
    QCOMPARE(v->value(), 0);

    viewer.setZoomPercentage(10);
    QCOMPARE(viewer.zoomPercentage(), 10);
    // At 10 % the page fits in the viewport, so nothing is left to scroll.
    QCOMPARE(v->maximum(), 0);
}

void TestPageViewer::viewerPrints_data()
{
    QTest::addColumn<bool>("cachePages");
    QTest::newRow("cached pages print as shown") << true;
    QTest::newRow("uncached pages run again") << false;
}

void TestPageViewer::viewerPrints()
{
    QFETCH(bool, cachePages);
    const QString file = m_dir.filePath(QStringLiteral("visualizador.pdf"));
    // A file left by the previous row must not pass for this row's output.
    QFile::remove(file);
    bool dialogWanted = false;
    // The hook receives the printer together with whether a dialog was asked for. It notes the
    // request and sends the output to a PDF, so the test runs without a dialog or a real printer.
    devices::setPrinterHook([&](QPrinter &printer, bool wanted) {
        dialogWanted = wanted;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        return true;
    });
    auto s = makeSample();
    s->report.cachePages = cachePages;
    s->report.showPrintDialog = true;
    PageViewer viewer;
    viewer.setReport(&s->report);
    viewer.generate();
    // beforePrintRuns tells how many times the report has run; generate accounts for the first.
    QCOMPARE(s->beforePrintRuns, 1);
    // Kept from before printing, so the PDF is compared with the pages that were on screen even if
    // printing runs the report again.
    const auto shown = viewer.pages();

    QVERIFY(viewer.print());
    QVERIFY(dialogWanted);
    // Cached pages are printed without another run, so the count stays at 1; without the cache,
    // printing adds a second run.
    QCOMPARE(s->beforePrintRuns, cachePages ? 1 : 2);
    // After printing, the report must be set to the screen device, not left on the printer.
    QCOMPARE(s->report.deviceType, DeviceScreen);
    QCOMPARE(pdfInfo(file).pages, shown->pageCount());
    // The logo was loaded once, at the first run.
    QCOMPARE(s->logo->tag, 1);
}

void TestPageViewer::viewerGenerationFailure()
{
    auto s = makeSample();
    PageViewer viewer;
    viewer.setReport(&s->report);
    // The table does not exist, so the query fails during generate and the exception has to reach
    // the caller.
    m_sample.master->setSql({"select * from tabela_inexistente"});
    QSignalSpy pageSpy(&viewer, &PageViewer::pageChanged);
    QVERIFY_THROWS_EXCEPTION(std::exception, viewer.generate());
    QVERIFY(!viewer.isGenerated());
    QCOMPARE(viewer.statusText(), QString());
    QCOMPARE(pageSpy.size(), 0);

    // The next attempt runs the report again.
    m_sample.master->setSql({"select fornecedor, nome, chave, valor, compensado, dia from t_adiant order by fornecedor, chave"});
    // The viewer still has its report after the failure, so generate works without another
    // setReport.
    viewer.generate();
    QVERIFY(viewer.isGenerated());
    QCOMPARE(viewer.absolutePageNo(), 1);
    QVERIFY(viewer.statusText().startsWith(QStringLiteral("Página 1 de ")));
}

void TestPageViewer::viewerShowsPagesWhileLaidOut()
{
    // The whole run, to compare with.
    auto whole = makeSample();
    // This run is completed in one go, and its texts and outline are the reference for the run
    // laid out in parts.
    const auto expected = whole->report.generate();
    const int n = expected->pageCount();
    QVERIFY(n >= 3);

    auto s = makeSample();
    m_sample.master->setUnidirectional(true);   // rows read as they are laid out
    PageViewer viewer;
    viewer.resize(900, 650);
    viewer.setReport(&s->report);
    // Zero means generate does not wait for more pages once there is something to show.
    viewer.setFirstPagesTime(0);
    QSignalSpy generated(&viewer, &PageViewer::generated);
    viewer.generate();

    // The first page shows before the rest exists; the count so far is no
    // promise, nor are the outline or the last page.
    QVERIFY(viewer.isGenerating());
    const int first = viewer.pageCount();
    // Fewer pages than the whole run has, which proves that generate returned partway.
    QVERIFY(first >= 1 && first < n);
    QCOMPARE(viewer.absolutePageNo(), 1);
    QCOMPARE(viewer.statusText(), QStringLiteral("Página 1 de %1 (gerando...)").arg(first));
    // Neither the viewer nor the report gives out its pages before the run is complete, so no
    // caller can take a partial listing for a whole one.
    QVERIFY(!viewer.pages());
    QVERIFY(!s->report.pages());
    viewer.lastPage();
    QCOMPARE(viewer.absolutePageNo(), 1);

    // Asked for while it was laid out, the last page shows once it is known.
    QVERIFY(generated.wait(10000));
    QVERIFY(!viewer.isGenerating());
    QCOMPARE(viewer.pageCount(), n);
    QCOMPARE(viewer.absolutePageNo(), n);
    QCOMPARE(viewer.statusText(), QStringLiteral("Página %1 de %1").arg(n));
    // The viewer and the report hold the same finished pages, not two copies.
    QCOMPARE(viewer.pages(), s->report.pages());
    for (int p = 0; p < n; ++p)
        QCOMPARE(viewer.pages()->texts(p), expected->texts(p));
    QCOMPARE(viewer.pages()->outline().size(), expected->outline().size());
    // Put back, so that later tests do not inherit the row-by-row reading.
    m_sample.master->setUnidirectional(false);
}

void TestPageViewer::viewerRunEndedEarly_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("a handler fails after the first page") << QStringLiteral("fails");
    QTest::newRow("printed while laid out") << QStringLiteral("printed");
    QTest::newRow("viewer closed while laid out") << QStringLiteral("closed");
    QTest::newRow("report taken away while laid out") << QStringLiteral("unset");
}

void TestPageViewer::viewerRunEndedEarly()
{
    QFETCH(QString, how);
    const QString file = m_dir.filePath(QStringLiteral("interrompido.pdf"));
    QFile::remove(file);
    devices::setPrinterHook([&](QPrinter &printer, bool) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        return true;
    });
    auto s = makeSample();
    if (how == QLatin1String("fails")) {
        // The sample's own handler is copied first, because the replacement below still calls it
        // for the rows that do not fail.
        auto filter = s->report.detail().beforePrint;
        s->report.detail().beforePrint = [filter, q = m_sample.master.get()] {
            // Fails at a row that comes after the first page, so some pages are already on show
            // when the error arises. The text is looked for again when the error is taken.
            if (q->value(QStringLiteral("chave")).toInt() == 35)
                throw ReportError(QStringLiteral("falha na chave 35"));
            filter();
        };
    }
    // Held by pointer so that the "closed" row can destroy the viewer in the middle of the run.
    auto viewer = std::make_unique<PageViewer>();
    viewer->setReport(&s->report);
    viewer->setFirstPagesTime(0);
    QSignalSpy failed(viewer.get(), &PageViewer::generationFailed);
    viewer->generate();
    QVERIFY(viewer->isGenerating());
    // Both states hold at once: there are pages to show, and more are still being laid out.
    QVERIFY(viewer->isGenerated());

    if (how == QLatin1String("fails")) {
        // What was shown was part of a listing that will never be whole.
        QVERIFY(failed.wait(10000));
        QVERIFY(!viewer->isGenerating());
        QVERIFY(!viewer->isGenerated());
        // The pages already shown are dropped, and the status text is cleared with them.
        QCOMPARE(viewer->pageCount(), 0);
        QCOMPARE(viewer->statusText(), QString());
        // The error arose after generate had returned, so it could not be thrown to the caller; it
        // is kept for takeError, which hands it over once and is empty the second time.
        std::exception_ptr error = viewer->takeError();
        QVERIFY(error);
        QVERIFY(!viewer->takeError());
        try {
            std::rethrow_exception(error);
        } catch (const std::exception &e) {
            QVERIFY(QString::fromUtf8(e.what()).contains(QStringLiteral("chave 35")));
        }
        QVERIFY(!s->report.pages());
    } else if (how == QLatin1String("printed")) {
        // Printing needs every page: the rest is laid out first.
        QVERIFY(viewer->print());
        QVERIFY(!viewer->isGenerating());
        // The PDF must hold the full count, not just the pages that were ready when print was
        // called.
        QCOMPARE(pdfInfo(file).pages, viewer->pageCount());
        QVERIFY(viewer->pageCount() >= 3);
        QCOMPARE(failed.size(), 0);
    } else if (how == QLatin1String("unset")) {
        // No pages of a run given up stay on screen.
        viewer->setReport(nullptr);
        QVERIFY(!viewer->isGenerating());
        QVERIFY(!viewer->isGenerated());
        QCOMPARE(viewer->pageCount(), 0);
    } else {
        // Destroying the viewer must also end the run it had started, since the report lives on
        // without it.
        viewer.reset();
    }
    // The report is free for the next run.
    QVERIFY(!s->report.isGenerating());
    // The failing handler is still installed and would throw at the same row again, so an empty
    // one takes its place.
    if (how == QLatin1String("fails"))
        s->report.detail().beforePrint = [] {};
    // A complete run shows that nothing of the interrupted one is left to block or shorten it.
    QVERIFY(s->report.generate()->pageCount() >= 3);
}

// Widgets need a full QApplication, which this macro creates.
QTEST_MAIN(TestPageViewer)
#include "tst_pageviewer.moc"
