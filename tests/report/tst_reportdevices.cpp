#include "TestDatabase.h"
#include "TestLocale.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/report_data/DBPipeline.h"
#include "platform/report/PagePainter.h"
#include "platform/report_view/PageViewer.h"
#include "platform/report/Report.h"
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

namespace {

const QString kAmount = QStringLiteral("#,0.00;-#,0.00");
const QString kBalance = QStringLiteral("#,0.00;(#,0.00)");

QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// "Pages" and "Page size" as pdfinfo reports them.
struct PdfInfo
{
    int pages = -1;
    double width = 0, height = 0;
};

PdfInfo pdfInfo(const QString &file)
{
    PdfInfo info;
    const QString out = run(QStringLiteral("pdfinfo"), {file});
    const auto pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(out);
    if (pages.hasMatch())
        info.pages = pages.captured(1).toInt();
    const auto size = QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts")).match(out);
    if (size.hasMatch()) {
        info.width = size.captured(1).toDouble();
        info.height = size.captured(2).toDouble();
    }
    return info;
}

// True when the texts occur in this order in the haystack.
bool inOrder(const QString &haystack, const QStringList &needles, QString *missing)
{
    qsizetype from = 0;
    for (const QString &n : needles) {
        const qsizetype at = haystack.indexOf(n, from);
        if (at < 0) {
            *missing = n;
            return false;
        }
        from = at + n.size();
    }
    return true;
}

QImage sampleLogo()
{
    QImage img(370, 148, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient grad(0, 0, 370, 148);
    grad.setColorAt(0, QColor(20, 60, 140));
    grad.setColorAt(1, QColor(90, 170, 230));
    p.fillRect(img.rect(), grad);
    p.setPen(Qt::white);
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(60);
    f.setBold(true);
    p.setFont(f);
    p.drawText(img.rect(), Qt::AlignCenter, QStringLiteral("VORTA"));
    return img;
}

// A landscape listing in the manner of the supplier advance report: page
// header with logo, title, check boxes and captions; suppliers as groups
// with a coloured bar; a sub-report of movements in the detail band;
// supplier totals, a summary and the page footer.
struct Sample
{
    Report report{QStringLiteral("Amostra")};
    DBPipeline master;
    DBPipeline sub;
    Image *logo = nullptr;
    Label *user = nullptr;
    DBCalc *sum = nullptr;
    DBCalc *maxComp = nullptr;
    DBCalc *total = nullptr;
    int beforePrintRuns = 0;

    Sample(Query *masterQuery, Query *subQuery)
        : master(masterQuery, QStringLiteral("master")), sub(subQuery, QStringLiteral("sub"))
    {
        Report &r = report;
        r.page.orientation = QPageLayout::Landscape;
        r.pipeline = &master;
        r.cachePages = true;
        const double full = r.page.printableWidth();
        const Font f8("Arial", 8), f8b("Arial", 8, true), f10("Arial", 10);

        Band &h = r.pageHeader();
        h.height = 42.6;
        logo = &h.addImage({0, 0, 37.0, 14.8});
        h.addLabel(QStringLiteral("Acompanhamento de Adiantamento a Fornecedores - Analítico"), {120, 5, 161, 7},
                   Font("Arial", 14, true), Qt::AlignRight);
        h.addLine({0, 15.9, full, 0});
        h.addCheckBox({223.0, 16.1, 6, 6}, true);
        h.addLabel(QStringLiteral("Pendentes"), {230.0, 17.0, 22, 5}, Font("MS Sans Serif", 10));
        h.addCheckBox({254.3, 16.1, 6, 6}, false);
        h.addLabel(QStringLiteral("Compensados"), {261.3, 17.0, 22, 5}, Font("MS Sans Serif", 10));
        h.addLabel(QStringLiteral("Empresa:"), {0, 19.3, 27.5, 4.2}, Font("Arial", 10, true, true), Qt::AlignRight);
        h.addLabel(QStringLiteral("Empresa Demonstração Ltda"), {28.8, 19.3, 100, 4.2}, Font("Arial", 10, false, true));
        h.addLabel(QStringLiteral("Fornecedor:"), {0, 23.8, 27.5, 4.2}, Font("Arial", 10, true, true), Qt::AlignRight);
        h.addLabel(QStringLiteral("Período:"), {0, 33.1, 27.5, 4.2}, Font("Arial", 10, true, true), Qt::AlignRight);
        h.addLabel(QStringLiteral("01/03/2026 a 31/03/2026"), {28.8, 33.1, 60, 4.2}, Font("Arial", 10, false, true));
        h.addShape({269.9, 37.3, 14.6, 5.0}, QColor(215, 215, 215), false);
        h.addLabel(QStringLiteral("FIN081"), {269.9, 37.6, 14.6, 4.4}, Font("Arial", 9, true), Qt::AlignHCenter);
        h.addLine({0, 42.3, full, 0});

        Group &g = r.addGroup(QStringLiteral("FORNECEDOR"));
        g.keepTogether = true;
        g.header().height = 15.6;
        g.header().addShape({0, 3.4, full, 5.3}, QColor(192, 192, 192), false);
        g.header().addLabel(QStringLiteral("Fornecedor:"), {0, 3.8, 20.6, 4.4}, f10, Qt::AlignRight);
        g.header().addDBText(QStringLiteral("NOME"), {21.4, 3.8, 100, 4.4}, f10);
        const struct { const char *caption; double left, width; bool right; } cols[] = {
            {"Chave", 15.3, 13.2, true},       {"Data", 48.7, 15.3, false},
            {"Adiantamento", 102.1, 21.7, true}, {"Compensado", 128.1, 19.6, true},
            {"Tit/Docto", 199.0, 12.7, true},  {"Valor", 265.4, 7.7, true}};
        for (const auto &c : cols)
            g.header().addLabel(QString::fromUtf8(c.caption), {c.left, 10.6, c.width, 3.6}, f8b,
                                c.right ? Qt::AlignRight : Qt::AlignLeft);
        g.header().addLine({0, 15.6, full, 0}, LinePosition::Top);

        Band &d = r.detail();
        d.height = 4.5;
        d.addDBText(QStringLiteral("CHAVE"), {15.3, 1.3, 13.2, 3.4}, f8, Qt::AlignRight);
        d.addDBText(QStringLiteral("DIA"), {48.7, 1.3, 15.3, 3.4}, f8, Qt::AlignLeft, QStringLiteral("dd/mm/yyyy"));
        d.addDBText(QStringLiteral("VALOR"), {102.1, 1.3, 21.7, 3.4}, f8, Qt::AlignRight, kAmount);
        SubReport &sr = d.addSubReport({0, 0, full, 0}, &sub);
        sr.title().height = 1.06;
        sr.detail().height = 3.2;
        DBText &comp = sr.detail().addDBText(QStringLiteral("VALOR"), {126.2, 0, 19.8, 3.2}, f8, Qt::AlignRight, kAmount);
        comp.blankWhenZero = true;
        sr.detail().addDBMemo(QStringLiteral("DOC"), {199.8, 0, 34.7, 3.2}, f8);
        sr.detail().addDBText(QStringLiteral("VALOR"), {255.8, 0, 17.3, 3.2}, f8, Qt::AlignRight, kAmount);
        d.beforePrint = [this] {
            Query *q = sub.query();
            q->setFiltered(false);
            q->setFilter(QStringLiteral("chave = ") + master.query()->value(QStringLiteral("chave")).toString());
            q->setFiltered(true);
        };

        g.footer().height = 5.6;
        g.footer().addLine({0, 0, full, 0});
        g.footer().addLabel(QStringLiteral("Total:"), {0, 1.1, 20, 3.6}, f8b);
        sum = &g.footer().addDBCalc(QStringLiteral("VALOR"), CalcType::Sum, {102.1, 1.1, 21.7, 3.6}, f8b,
                                    Qt::AlignRight, kAmount);
        sum->resetGroup = &g;
        maxComp = &g.footer().addDBCalc(QStringLiteral("COMPENSADO"), CalcType::Max, {126.2, 1.1, 19.8, 3.6}, f8b,
                                        Qt::AlignRight, kAmount);
        maxComp->resetGroup = &g;
        maxComp->blankWhenZero = true;
        Variable &bal = g.footer().addVariable({177.3, 1.1, 17.5, 3.6}, f8b, Qt::AlignRight, kBalance);
        bal.onCalc = [this] { return QVariant(sum->value() - maxComp->value()); };

        r.summary().height = 8.7;
        r.summary().addLine({0, 0, full, 0});
        r.summary().addLabel(QStringLiteral("TOTAL"), {0, 1.1, 20, 3.6}, f8b);
        total = &r.summary().addDBCalc(QStringLiteral("VALOR"), CalcType::Sum, {102.1, 1.1, 21.7, 3.6}, f8b,
                                       Qt::AlignRight, kAmount);
        r.summary().addLine({0, 4.5, full, 0});

        Band &f = r.pageFooter();
        f.height = 6.9;
        f.addLine({0, 0.3, full, 0});
        f.addLabel(QStringLiteral("CORVANE Software"), {1.3, 1.3, 26.4, 3.6}, f8, Qt::AlignHCenter);
        user = &f.addLabel(QStringLiteral("ppNomeUsuario"), {83.6, 1.3, 60, 3.6}, f8);
        f.addLabel(QStringLiteral("Emissão:"), {177.3, 1.3, 13, 3.6}, f8);
        f.addSystemVariable(SystemVar::PrintDateTime, {190.5, 1.3, 25, 3.6}, f8);
        f.addLabel(QStringLiteral("Página:"), {270.9, 1.3, 11, 3.6}, f8);
        f.addSystemVariable(SystemVar::PageNumber, {282.3, 1.3, 2, 3.6}, f8, Qt::AlignRight);
        r.setFixedPrintDateTime(QDateTime(QDate(2026, 3, 7), QTime(9, 5)));

        r.beforePrint = [this] {
            ++beforePrintRuns;
            if (logo->visible && logo->tag == 0) {
                logo->tag = 1;
                logo->setPicture(sampleLogo());
            }
            user->text = QStringLiteral("Usuário: VORTA_APP");
        };
    }
};

} // namespace

// The devices: PDF file, printer (answered by the hook), and the viewer.
class TestReportDevices : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void pdfDevice();
    void pdfPortraitPaper();
    void pdfFileErrors();
    void pdfRunFailingHalfWay();
    void printerDevice_data();
    void printerDevice();
    void printerCancelled();
    void painterDrawsTheModel();
    void viewerPaging();
    void viewerZoom();
    void viewerPrints_data();
    void viewerPrints();
    void viewerGenerationFailure();
    void viewerShowsPagesWhileLaidOut();
    void viewerRunEndedEarly_data();
    void viewerRunEndedEarly();
    void screenDevice();

private:
    std::unique_ptr<Sample> makeSample() { return std::make_unique<Sample>(m_master.get(), m_sub.get()); }

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<Database> m_data;
    std::unique_ptr<Query> m_master;
    std::unique_ptr<Query> m_sub;
    QTemporaryDir m_dir;
};

void TestReportDevices::initTestCase()
{
    useBrazilianLocale();
    QVERIFY(m_dir.isValid());
    m_db = std::make_unique<TestDatabase>();
    // Enough suppliers and movements for several landscape pages.
    QVERIFY(m_db->runScript(
        "CREATE TABLE t_adiant (fornecedor integer, nome varchar(60), chave integer, valor numeric(15,2),"
        " compensado numeric(15,2), dia date);"
        "INSERT INTO t_adiant SELECT 1 + (k - 1) / 4, 'Fornecedor ' || chr(64 + 1 + (k - 1) / 4) || ' Ltda', k,"
        " 1000 + k * 137.25, CASE WHEN k % 3 = 0 THEN 0 ELSE 500 + k END, DATE '2026-03-01' + k"
        " FROM generate_series(1, 40) k;"
        "CREATE TABLE t_mov (chave integer, seq integer, valor numeric(15,2), doc text);"
        "INSERT INTO t_mov SELECT k, s, s * 10.5, 'NF ' || (k * 100 + s) ||"
        " CASE WHEN s = 2 THEN ' compensada contra o título a pagar do mesmo fornecedor' ELSE '' END"
        " FROM generate_series(1, 40) k, generate_series(1, 1 + k % 4) s;"));
    m_data = std::make_unique<Database>();
    m_data->attach(m_db->connectionName());
}

void TestReportDevices::cleanupTestCase()
{
    m_master.reset();
    m_sub.reset();
    m_data.reset();
    m_db.reset();
}

void TestReportDevices::init()
{
    m_master = std::make_unique<Query>();
    m_master->setSql({"select fornecedor, nome, chave, valor, compensado, dia from t_adiant order by fornecedor, chave"});
    m_sub = std::make_unique<Query>();
    m_sub->setSql({"select chave, seq, valor, doc from t_mov order by chave, seq"});
}

void TestReportDevices::cleanup()
{
    devices::setPrinterHook(nullptr);
}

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

void TestReportDevices::viewerPaging()
{
    auto s = makeSample();
    PageViewer viewer;
    viewer.resize(900, 650);
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    QSignalSpy pageSpy(&viewer, &PageViewer::pageChanged);
    QSignalSpy statusSpy(&viewer, &PageViewer::statusChanged);
    viewer.setReport(&s->report);
    QVERIFY(!viewer.isGenerated());
    viewer.generate();
    const int n = viewer.pageCount();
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
    viewer.gotoPage(999);
    QCOMPARE(viewer.absolutePageNo(), n);
    viewer.gotoPage(-4);
    QCOMPARE(viewer.absolutePageNo(), 1);
    QCOMPARE(pageSpy.size(), 10);
    QCOMPARE(statusSpy.last().at(0).toString(), QStringLiteral("Página 1 de %1").arg(n));

    // The page is painted on screen.
    const QImage shot = viewer.grab().toImage();
    int dark = 0;
    for (int y = 0; y < shot.height(); y += 2) {
        for (int x = 0; x < shot.width(); x += 2)
            dark += shot.pixelColor(x, y).lightness() < 80;
    }
    QVERIFY(dark > 50);
}

void TestReportDevices::viewerZoom()
{
    auto s = makeSample();
    PageViewer viewer;
    viewer.resize(900, 500);
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    viewer.setReport(&s->report);
    viewer.generate();

    // Page width is the initial setting.
    QCOMPARE(viewer.zoomSetting(), PageViewer::ZoomSetting::PageWidth);
    QWidget *canvas = viewer.widget();
    QVERIFY(viewer.verticalScrollBar()->isVisible());
    QVERIFY(!viewer.horizontalScrollBar()->isVisible());
    QVERIFY(canvas->width() <= viewer.viewport()->width());
    QVERIFY(canvas->width() >= viewer.viewport()->width() - 2);
    QCOMPARE(viewer.verticalScrollBar()->maximum(), canvas->height() - viewer.viewport()->height());

    viewer.setZoomSetting(PageViewer::ZoomSetting::WholePage);
    QVERIFY(canvas->width() <= viewer.viewport()->width());
    QVERIFY(canvas->height() <= viewer.viewport()->height());
    QVERIFY(canvas->width() >= viewer.viewport()->width() - 2 || canvas->height() >= viewer.viewport()->height() - 2);
    QCOMPARE(viewer.verticalScrollBar()->maximum(), 0);

    viewer.setZoomPercentage(100);
    QCOMPARE(viewer.zoomSetting(), PageViewer::ZoomSetting::Percentage);
    QCOMPARE(viewer.zoomPercentage(), 100);
    const double pxPerMm = canvas->logicalDpiX() / 25.4;
    QCOMPARE(viewer.pageSizePixels(), QSize(qRound(297 * pxPerMm), qRound(210 * pxPerMm)));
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
    v->setValue(v->maximum());
    viewer.nextPage();
    QCOMPARE(v->value(), 0);

    viewer.setZoomPercentage(10);
    QCOMPARE(viewer.zoomPercentage(), 10);
    QCOMPARE(v->maximum(), 0);
}

void TestReportDevices::viewerPrints_data()
{
    QTest::addColumn<bool>("cachePages");
    QTest::newRow("cached pages print as shown") << true;
    QTest::newRow("uncached pages run again") << false;
}

void TestReportDevices::viewerPrints()
{
    QFETCH(bool, cachePages);
    const QString file = m_dir.filePath(QStringLiteral("visualizador.pdf"));
    QFile::remove(file);
    bool dialogWanted = false;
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
    QCOMPARE(s->beforePrintRuns, 1);
    const auto shown = viewer.pages();

    QVERIFY(viewer.print());
    QVERIFY(dialogWanted);
    QCOMPARE(s->beforePrintRuns, cachePages ? 1 : 2);
    QCOMPARE(s->report.deviceType, DeviceScreen);
    QCOMPARE(pdfInfo(file).pages, shown->pageCount());
    // The logo was loaded once, at the first run.
    QCOMPARE(s->logo->tag, 1);
}

void TestReportDevices::viewerGenerationFailure()
{
    auto s = makeSample();
    PageViewer viewer;
    viewer.setReport(&s->report);
    m_master->setSql({"select * from tabela_inexistente"});
    QSignalSpy pageSpy(&viewer, &PageViewer::pageChanged);
    QVERIFY_THROWS_EXCEPTION(std::exception, viewer.generate());
    QVERIFY(!viewer.isGenerated());
    QCOMPARE(viewer.statusText(), QString());
    QCOMPARE(pageSpy.size(), 0);

    // The next attempt runs the report again.
    m_master->setSql({"select fornecedor, nome, chave, valor, compensado, dia from t_adiant order by fornecedor, chave"});
    viewer.generate();
    QVERIFY(viewer.isGenerated());
    QCOMPARE(viewer.absolutePageNo(), 1);
    QVERIFY(viewer.statusText().startsWith(QStringLiteral("Página 1 de ")));
}

void TestReportDevices::viewerShowsPagesWhileLaidOut()
{
    // The whole run, to compare with.
    auto whole = makeSample();
    const auto expected = whole->report.generate();
    const int n = expected->pageCount();
    QVERIFY(n >= 3);

    auto s = makeSample();
    m_master->setUnidirectional(true);   // rows read as they are laid out
    PageViewer viewer;
    viewer.resize(900, 650);
    viewer.setReport(&s->report);
    viewer.setFirstPagesTime(0);
    QSignalSpy generated(&viewer, &PageViewer::generated);
    viewer.generate();

    // The first page shows before the rest exists; the count so far is no
    // promise, nor are the outline or the last page.
    QVERIFY(viewer.isGenerating());
    const int first = viewer.pageCount();
    QVERIFY(first >= 1 && first < n);
    QCOMPARE(viewer.absolutePageNo(), 1);
    QCOMPARE(viewer.statusText(), QStringLiteral("Página 1 de %1 (gerando...)").arg(first));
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
    QCOMPARE(viewer.pages(), s->report.pages());
    for (int p = 0; p < n; ++p)
        QCOMPARE(viewer.pages()->texts(p), expected->texts(p));
    QCOMPARE(viewer.pages()->outline().size(), expected->outline().size());
    m_master->setUnidirectional(false);
}

void TestReportDevices::viewerRunEndedEarly_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("a handler fails after the first page") << QStringLiteral("fails");
    QTest::newRow("printed while laid out") << QStringLiteral("printed");
    QTest::newRow("viewer closed while laid out") << QStringLiteral("closed");
    QTest::newRow("report taken away while laid out") << QStringLiteral("unset");
}

void TestReportDevices::viewerRunEndedEarly()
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
        auto filter = s->report.detail().beforePrint;
        s->report.detail().beforePrint = [filter, q = m_master.get()] {
            if (q->value(QStringLiteral("chave")).toInt() == 35)
                throw ReportError(QStringLiteral("falha na chave 35"));
            filter();
        };
    }
    auto viewer = std::make_unique<PageViewer>();
    viewer->setReport(&s->report);
    viewer->setFirstPagesTime(0);
    QSignalSpy failed(viewer.get(), &PageViewer::generationFailed);
    viewer->generate();
    QVERIFY(viewer->isGenerating());
    QVERIFY(viewer->isGenerated());

    if (how == QLatin1String("fails")) {
        // What was shown was part of a listing that will never be whole.
        QVERIFY(failed.wait(10000));
        QVERIFY(!viewer->isGenerating());
        QVERIFY(!viewer->isGenerated());
        QCOMPARE(viewer->pageCount(), 0);
        QCOMPARE(viewer->statusText(), QString());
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
        viewer.reset();
    }
    // The report is free for the next run.
    QVERIFY(!s->report.isGenerating());
    if (how == QLatin1String("fails"))
        s->report.detail().beforePrint = [] {};
    QVERIFY(s->report.generate()->pageCount() >= 3);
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
