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

// The devices: PDF file, printer (answered by the hook), painter and screen.
class TestReportDevices : public SampleTest
{
    Q_OBJECT
private slots:
    void pdfDevice();
    void pdfPortraitPaper();
    void pdfFileErrors();
    void pdfRunFailingHalfWay();
    void printerDevice_data();
    void printerDevice();
    void printerCancelled();
    void painterDrawsTheModel();
    void screenDevice();
};

void TestReportDevices::pdfDevice()
{
    auto s = makeSample();
    const QString file = m_dir.filePath(QStringLiteral("amostra.pdf"));
    s->report.deviceType = DevicePdfFile;
    s->report.outputFileName = file;
    QVERIFY(rpt::print(s->report));
    // A copy to look at, on request.
    const QByteArray keep = qgetenv("VORTA_REPORT_SAMPLE_DIR");
    if (!keep.isEmpty()) {
        const QString copy = QString::fromLocal8Bit(keep) + QStringLiteral("/report_sample.pdf");
        QFile::remove(copy);
        QFile::copy(file, copy);
    }

    const auto pages = s->report.pages();
    QVERIFY(pages->pageCount() >= 3);
    const PdfInfo info = pdfInfo(file);
    QCOMPARE(info.pages, pages->pageCount());
    QCOMPARE(qRound(info.width), 842);    // A4 landscape
    QCOMPARE(qRound(info.height), 595);

    const QString text = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    QString missing;
    QVERIFY2(inOrder(text, {"Acompanhamento de Adiantamento a Fornecedores - Analítico", "Pendentes", "Compensados",
                            "Empresa:", "FIN081", "Fornecedor:", "Fornecedor A Ltda", "Chave", "Adiantamento",
                            "02/03/2026", "1.137,25", "10,50", "Total:", "Fornecedor B Ltda", "CORVANE Software",
                            "Usuário: VORTA_APP", "Emissão:", "07/03/2026 09:05", "Página:"},
                     &missing),
             qPrintable("missing or out of order: " + missing));
    // The last page ends with the grand total and its own page number.
    const QStringList pageTexts = text.split(QChar(u'\f'), Qt::SkipEmptyParts);
    QCOMPARE(pageTexts.size(), pages->pageCount());
    QVERIFY(inOrder(pageTexts.last(), {"TOTAL", "152.545,00", "Página:", QString::number(pages->pageCount())},
                    &missing));

    // The fonts are embedded (Arial stands in as Liberation Sans).
    const QString fonts = run(QStringLiteral("pdffonts"), {file});
    QVERIFY2(fonts.contains(QStringLiteral("LiberationSans")), qPrintable(fonts));

}

void TestReportDevices::pdfPortraitPaper()
{
    // The printed list of inconsistencies: A4 portrait given in its exact
    // figures, with a bottom margin of its own.
    MemoryPipeline rows({QStringLiteral("DESCRICAO")});
    for (int i = 0; i < 90; ++i)
        rows.addRow({QStringLiteral("Inconsistência %1 do lançamento contábil da nota de entrada").arg(i + 1)});
    Report r(QStringLiteral("Relatorio"));
    r.page.paperWidth = 210.079;
    r.page.paperHeight = 296.863;
    r.page.marginBottom = 19.05;
    r.pipeline = &rows;
    r.pageHeader().height = 38.1;
    r.pageHeader().addLabel(QStringLiteral("Relação Inconsistências Contabilização"), {99.748, 11.377, 97.102, 6},
                            Font("Arial", 14, true), Qt::AlignRight);
    r.detail().height = 3.704;
    r.detail().addDBMemo(QStringLiteral("DESCRICAO"), {107.950, 0, 85.461, 3.704}, Font("Arial", 8));
    r.pageFooter().height = 5.027;
    r.pageFooter().addSystemVariable(SystemVar::PageNumber, {194.998, 0.529, 8, 4}, Font("Arial", 9), Qt::AlignRight);

    const QString file = m_dir.filePath(QStringLiteral("retrato.pdf"));
    r.printToPdf(file);
    const PdfInfo info = pdfInfo(file);
    QCOMPARE(qRound(info.width), 595);
    QCOMPARE(qRound(info.height), 842);
    // The PDF is written while it is laid out and keeps no pages: the same
    // run again, kept, to look at them.
    QCOMPARE(r.pages()->firstKeptPage(), r.pages()->pageCount());
    const auto m = r.generate();
    QCOMPARE(info.pages, m->pageCount());
    QVERIFY(info.pages >= 2);
    // Nothing runs into the bottom margin.
    for (int p = 0; p < m->pageCount(); ++p) {
        for (const PageItem &it : m->page(p))
            QVERIFY(it.y + it.h <= 296.863 - 19.05 + 0.01);
    }
}

void TestReportDevices::pdfFileErrors()
{
    auto s = makeSample();
    QVERIFY_THROWS_EXCEPTION(ReportError, s->report.printToPdf(QString()));
    try {
        s->report.printToPdf(m_dir.filePath(QStringLiteral("nao/existe/x.pdf")));
        QFAIL("an unwritable path must fail");
    } catch (const ReportError &e) {
        QVERIFY(e.message().contains(QStringLiteral("x.pdf")));
    }
    s->report.deviceType = QStringLiteral("Fax");
    QVERIFY_THROWS_EXCEPTION(ReportError, rpt::print(s->report));
}

// The PDF is written while the run is laid out: pages already painted do
// not make a file. A run that fails after them leaves none; one that fails
// before its first page leaves what the name held.
void TestReportDevices::pdfRunFailingHalfWay()
{
    auto s = makeSample();
    const QString file = m_dir.filePath(QStringLiteral("metade.pdf"));
    int rows = 0;
    int failAt = 30;   // rows 1 to 4 fill no page; row 30 is pages on
    const auto filter = s->report.detail().beforePrint;
    s->report.detail().beforePrint = [&, filter] {
        filter();
        if (++rows == failAt)
            throw ReportError(QStringLiteral("falha no meio"));
    };
    QVERIFY_THROWS_EXCEPTION(ReportError, s->report.printToPdf(file));
    QCOMPARE(rows, failAt);
    QVERIFY(!QFile::exists(file));

    {
        QFile old(file);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("anterior");
    }
    rows = 0;
    failAt = 1;
    QVERIFY_THROWS_EXCEPTION(ReportError, s->report.printToPdf(file));
    QFile old(file);
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("anterior"));
}

void TestReportDevices::printerDevice_data()
{
    QTest::addColumn<bool>("showDialog");
    QTest::newRow("with the print dialog") << true;
    QTest::newRow("straight to the printer") << false;
}

void TestReportDevices::printerDevice()
{
    QFETCH(bool, showDialog);
    const QString file = m_dir.filePath(QStringLiteral("impressora.pdf"));
    QFile::remove(file);
    int asked = 0;
    bool dialogWanted = !showDialog;
    QPageLayout layout;
    devices::setPrinterHook([&](QPrinter &printer, bool wanted) {
        ++asked;
        dialogWanted = wanted;
        layout = printer.pageLayout();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        return true;
    });
    auto s = makeSample();
    s->report.deviceType = DevicePrinter;
    s->report.showPrintDialog = showDialog;
    QVERIFY(rpt::print(s->report));
    QCOMPARE(asked, 1);
    QCOMPARE(dialogWanted, showDialog);
    QCOMPARE(layout.orientation(), QPageLayout::Landscape);
    QCOMPARE(layout.pageSize().id(), QPageSize::A4);
    const PdfInfo info = pdfInfo(file);
    QCOMPARE(info.pages, s->report.pages()->pageCount());
    QCOMPARE(qRound(info.width), 842);
}

void TestReportDevices::printerCancelled()
{
    devices::setPrinterHook([](QPrinter &, bool) { return false; });
    auto s = makeSample();
    s->report.deviceType = DevicePrinter;
    QVERIFY(!rpt::print(s->report));
    // Cancelled before the run: nothing was generated.
    QCOMPARE(s->beforePrintRuns, 0);
    QVERIFY(!s->report.pages());
}

void TestReportDevices::painterDrawsTheModel()
{
    auto s = makeSample();
    const auto m = s->report.generate();
    // 5 pixels per mm (127 dpi).
    QImage img(QSize(297 * 5, 210 * 5), QImage::Format_RGB32);
    img.setDotsPerMeterX(5000);
    img.setDotsPerMeterY(5000);
    img.fill(Qt::white);
    QPainter p(&img);
    PagePainter::paint(p, *m, 0);
    p.end();
    auto at = [&](double xmm, double ymm) { return img.pixelColor(int(xmm * 5), int(ymm * 5)); };
    const double o = 6.35;
    // The grey code box (left edge, clear of its text).
    QCOMPARE(at(o + 270.4, o + 37.8), QColor(215, 215, 215));
    // The logo is stretched over its whole box.
    QVERIFY(at(o + 1, o + 1).blue() > 100 && at(o + 1, o + 1).red() < 100);
    QVERIFY(at(o + 36, o + 14).blue() > 150);
    // The rule under the title and the check box outline are black.
    QVERIFY(at(o + 100, o + 15.9).lightness() < 100);
    QVERIFY(at(o + 223.0, o + 19).lightness() < 100);
    // Text is drawn: the title's area is not blank.
    int dark = 0;
    for (int x = int((o + 120) * 5); x < int((o + 281) * 5); ++x) {
        for (int y = int((o + 5) * 5); y < int((o + 12) * 5); ++y)
            dark += img.pixelColor(x, y).lightness() < 128;
    }
    QVERIFY(dark > 500);
}

void TestReportDevices::screenDevice()
{
    // Without a preview window of its own the "Screen" device shows a
    // modal viewer with the run's pages.
    auto s = makeSample();
    s->report.deviceType = DeviceScreen;
    int seenPages = 0;
    QTimer closer;
    closer.setInterval(20);
    connect(&closer, &QTimer::timeout, [&] {
        if (QWidget *w = QApplication::activeModalWidget()) {
            if (auto *viewer = w->findChild<PageViewer *>())
                seenPages = viewer->pageCount();
            w->close();
        }
    });
    closer.start();
    QVERIFY(rpt::print(s->report));
    QVERIFY(seenPages >= 3);
    QCOMPARE(seenPages, s->report.pages()->pageCount());
}

QTEST_MAIN(TestReportDevices)
#include "tst_reportdevices.moc"
