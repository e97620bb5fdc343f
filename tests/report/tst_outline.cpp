// The report's outline: nodes the engine records while laying out (a node
// per run of a group that asks for one, with the pages it prints on under
// it, and page nodes), and the same outline as the PDF's bookmarks, read
// back with qpdf.
#include "TestLocale.h"
#include "platform/report/DataPipeline.h"
#include "platform/report/PageModel.h"
#include "platform/report/PdfOutline.h"
#include "platform/report/Report.h"
#include "platform/report/PdfDevice.h"
#include "platform/report/ReportError.h"
#include "platform/report_view/ReportPrinting.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <set>
#include <unistd.h>

using namespace rpt;

namespace {

// Groups of rows: each group's caption and how many detail lines it has.
struct GroupSpec
{
    QString caption;
    int rows;
};

// A4 portrait: page header, a group header with the caption, one detail
// line per row (its number), a group footer, a summary; about 50 lines a
// page.
struct OutlineReport
{
    MemoryPipeline rows{{QStringLiteral("GRUPO"), QStringLiteral("NOME"), QStringLiteral("N")}, QStringLiteral("rows")};
    Report report{QStringLiteral("outline")};
    Group *group = nullptr;
    const Component *caption = nullptr;
    const Component *number = nullptr;
    std::vector<int> groupOfRow;

    OutlineReport(const QList<GroupSpec> &groups, bool outline, bool keepTogether = true)
    {
        int n = 0;
        for (int g = 0; g < groups.size(); ++g) {
            for (int i = 0; i < groups[g].rows; ++i) {
                rows.addRow({QVariant(g), QVariant(groups[g].caption), QVariant(++n)});
                groupOfRow.push_back(g);
            }
        }
        report.pipeline = &rows;
        report.pageHeader().height = 12;
        report.pageHeader().addLabel(QStringLiteral("Listagem"), {0, 0, 100, 6});
        group = &report.addGroup(QStringLiteral("GRUPO"));
        group->keepTogether = keepTogether;
        if (outline)
            group->setOutline(QStringLiteral("NOME"));
        group->header().height = 8;
        caption = &group->header().addDBText(QStringLiteral("NOME"), {0, 1, 150, 5});
        report.detail().height = 5;
        number = &report.detail().addDBText(QStringLiteral("N"), {10, 0.5, 30, 4});
        group->footer().height = 5;
        group->footer().addLabel(QStringLiteral("Total do grupo"), {0, 0.5, 50, 4});
        report.summary().height = 6;
        report.summary().addLabel(QStringLiteral("TOTAL"), {0, 1, 50, 4});
        report.pageFooter().height = 6;
        report.pageFooter().addSystemVariable(SystemVar::PageNumber, {150, 1, 30, 4});
    }
};

// Children of node `parent` (-1: the top), as indexes.
std::vector<int> childrenOf(const PageModel &m, int parent)
{
    std::vector<int> out;
    for (size_t i = 0; i < m.outline().size(); ++i)
        if (m.outline()[i].parent == parent)
            out.push_back(int(i));
    return out;
}

QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The PDF's bookmarks as qpdf reads them: [{title, page (1-based), kids}].
QJsonArray bookmarks(const QString &file)
{
    const QString json = run(QStringLiteral("qpdf"), {QStringLiteral("--json=2"), QStringLiteral("--json-key=outlines"), file});
    return QJsonDocument::fromJson(json.toUtf8()).object().value(QStringLiteral("outlines")).toArray();
}

// The model's outline below `parent` against the bookmarks at one level.
void compareTree(const PageModel &m, int parent, const QJsonArray &marks)
{
    const std::vector<int> kids = childrenOf(m, parent);
    QCOMPARE(marks.size(), qsizetype(kids.size()));
    for (size_t k = 0; k < kids.size(); ++k) {
        const OutlineNode &node = m.outline()[size_t(kids[k])];
        const QJsonObject mark = marks[qsizetype(k)].toObject();
        QCOMPARE(mark.value(QStringLiteral("title")).toString(), node.title);
        QCOMPARE(mark.value(QStringLiteral("destpageposfrom1")).toInt(), node.page + 1);
        compareTree(m, kids[k], mark.value(QStringLiteral("kids")).toArray());
        if (QTest::currentTestFailed())
            return;
    }
}

} // namespace

class TestOutline : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { useBrazilianLocale(); }

    // A node per group run with the pages it prints on under it, in
    // order; the node leads to where the group's header starts; a page the
    // summary alone adds gets a node of its own at the top.
    void groupNodes_data()
    {
        QTest::addColumn<QList<int>>("sizes");
        QTest::addColumn<bool>("keepTogether");
        QTest::newRow("small groups share pages") << QList<int>{3, 4, 2, 5} << true;
        QTest::newRow("a group over several pages") << QList<int>{3, 160, 2, 45, 70} << true;
        QTest::newRow("without keep-together") << QList<int>{30, 30, 30, 30} << false;
    }
    void groupNodes()
    {
        QFETCH(QList<int>, sizes);
        QFETCH(bool, keepTogether);
        QList<GroupSpec> specs;
        for (int i = 0; i < sizes.size(); ++i)
            specs << GroupSpec{QStringLiteral("Fornecedor %1").arg(i + 1), sizes[i]};
        OutlineReport r(specs, true, keepTogether);
        const auto m = r.report.generate();

        // Pages each group prints on, from the items themselves.
        std::vector<std::set<int>> pagesOf(size_t(sizes.size()));
        std::vector<const PageItem *> headers;
        std::vector<int> headerPage;
        for (int p = 0; p < m->pageCount(); ++p) {
            for (const PageItem &it : m->page(p)) {
                if (it.component == r.number)
                    pagesOf[size_t(r.groupOfRow[size_t(it.text.toInt() - 1)])].insert(p);
                if (it.component == r.caption) {
                    headers.push_back(&it);
                    headerPage.push_back(p);
                    pagesOf[headers.size() - 1].insert(p);
                }
            }
        }
        QCOMPARE(int(headers.size()), sizes.size());

        const std::vector<int> top = childrenOf(*m, -1);
        QVERIFY(int(top.size()) >= sizes.size());
        for (int g = 0; g < sizes.size(); ++g) {
            const OutlineNode &node = m->outline()[size_t(top[size_t(g)])];
            QCOMPARE(node.kind, OutlineNode::Group);
            QCOMPARE(node.title, specs[g].caption);
            QCOMPARE(node.page, headerPage[size_t(g)]);
            // The header's caption sits 1 mm below the band's top.
            QVERIFY2(qAbs(headers[size_t(g)]->y - node.y - 1.0f) < 0.01f, qPrintable(QString::number(node.y)));
            std::vector<int> pages;
            for (int kid : childrenOf(*m, top[size_t(g)])) {
                const OutlineNode &page = m->outline()[size_t(kid)];
                QCOMPARE(page.kind, OutlineNode::Page);
                QCOMPARE(page.title, QStringLiteral("Página %1").arg(page.page + 1));
                QVERIFY(childrenOf(*m, kid).empty());
                pages.push_back(page.page);
            }
            QCOMPARE(pages, std::vector<int>(pagesOf[size_t(g)].begin(), pagesOf[size_t(g)].end()));
        }
        // After the groups, only page nodes (the summary's page).
        for (size_t i = size_t(sizes.size()); i < top.size(); ++i)
            QCOMPARE(m->outline()[size_t(top[i])].kind, OutlineNode::Page);
        QVERIFY(top.size() <= size_t(sizes.size()) + 1);
        // Every page is reachable.
        std::set<int> reached;
        for (const OutlineNode &n : m->outline())
            reached.insert(n.page);
        QCOMPARE(int(reached.size()), m->pageCount());
    }

    // Without a group that asks for nodes: one top-level node per page.
    void pageNodesOnly_data()
    {
        QTest::addColumn<QList<int>>("sizes");
        QTest::newRow("three pages") << QList<int>{60, 60};
        QTest::newRow("no rows") << QList<int>{};
    }
    void pageNodesOnly()
    {
        QFETCH(QList<int>, sizes);
        QList<GroupSpec> specs;
        for (int s : sizes)
            specs << GroupSpec{QStringLiteral("G"), s};
        OutlineReport r(specs, false);
        const auto m = r.report.generate();
        QVERIFY(m->pageCount() >= 1);
        QCOMPARE(int(m->outline().size()), m->pageCount());
        for (int p = 0; p < m->pageCount(); ++p) {
            const OutlineNode &n = m->outline()[size_t(p)];
            QCOMPARE(n.parent, -1);
            QCOMPARE(n.page, p);
            QCOMPARE(n.title, QStringLiteral("Página %1").arg(p + 1));
        }
    }

    // A caption field the pipeline lacks is an error of the layout.
    void unknownCaptionField()
    {
        OutlineReport r({{QStringLiteral("A"), 2}}, false);
        r.group->setOutline(QStringLiteral("NAO_EXISTE"));
        QVERIFY_THROWS_EXCEPTION(ReportError, r.report.generate());
    }

    // The PDF carries the same tree as bookmarks, any characters in the
    // titles, and stays a sound PDF with the same pages and texts.
    void pdfBookmarks()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("outline.pdf"));
        OutlineReport r({{QStringLiteral("Açúcar & Álcool (São Paulo) \\ Ltda"), 3},
                         {QStringLiteral("Ωmega – 100% ☂"), 120},
                         {QStringLiteral("Zé"), 2}},
                        true);
        r.report.outputFileName = file;
        r.report.deviceType = DevicePdfFile;
        QVERIFY(rpt::print(r.report));
        const auto m = r.report.pages();

        const QJsonArray marks = bookmarks(file);
        QVERIFY2(!marks.isEmpty(), "qpdf found no bookmarks");
        compareTree(*m, -1, marks);

        const QString check = run(QStringLiteral("qpdf"), {QStringLiteral("--check"), file});
        QVERIFY2(check.contains(QStringLiteral("No syntax or stream encoding errors")), qPrintable(check));
        const QString info = run(QStringLiteral("pdfinfo"), {file});
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(m->pageCount()))), qPrintable(info));
        const QString text = run(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QStringLiteral("1"),
                                                               QStringLiteral("-l"), QStringLiteral("1"), file,
                                                               QStringLiteral("-")});
        QVERIFY(text.contains(QStringLiteral("Açúcar & Álcool (São Paulo) \\ Ltda")));
    }

    // The disk fills while the bookmarks are appended (the pages fitted):
    // an error naming the file, which is cut back to the pages alone and
    // still reads as a PDF. Needs root for a small tmpfs.
    void diskFullDuringTheBookmarks()
    {
        if (geteuid() != 0)
            QSKIP("mounting a small tmpfs needs root");
        QList<GroupSpec> specs;
        for (int g = 0; g < 600; ++g)
            specs << GroupSpec{QStringLiteral("Fornecedor com um nome bem comprido número %1 Ltda").arg(g), 2};
        OutlineReport r(specs, true);
        const auto m = r.report.generate();

        // Written elsewhere first: the pages end at the first "%%EOF", the
        // bookmarks' update follows.
        QTemporaryDir scratch;
        const QString whole = scratch.filePath(QStringLiteral("inteiro.pdf"));
        QVERIFY_THROWS_NO_EXCEPTION(devices::writePdf(*m, whole));
        QFile f(whole);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        const qint64 pagesOnly = bytes.indexOf("%%EOF") + 6;
        QVERIFY(bytes.size() - pagesOnly > 64 * 1024);

        // Room for the pages and 8 KiB more.
        QTemporaryDir mountPoint;
        const qint64 kib = (pagesOnly + 4095) / 4096 * 4 + 8;
        if (QProcess::execute(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                                        QStringLiteral("size=%1k").arg(kib), QStringLiteral("tmpfs"),
                                                        mountPoint.path()})
            != 0)
            QSKIP("this machine refuses to mount a tmpfs");
        const QString file = mountPoint.filePath(QStringLiteral("cheio.pdf"));
        QString error;
        try {
            devices::writePdf(*m, file);
        } catch (const ReportError &e) {
            error = e.message();
        }
        const qint64 left = QFileInfo(file).size();
        const QString info = run(QStringLiteral("pdfinfo"), {file});
        QProcess::execute(QStringLiteral("umount"), {mountPoint.path()});
        QVERIFY2(error.contains(file) && error.contains(QStringLiteral("índice")), qPrintable(error));
        QCOMPARE(left, pagesOnly);
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(m->pageCount()))), qPrintable(info));
    }

    // A file that is not a PDF: an error naming it, the file as it was.
    void unreadableFileIsAnError()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("não-pdf.pdf"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("isto não é um PDF\n");
        f.close();
        OutlineReport r({{QStringLiteral("A"), 2}}, true);
        const auto m = r.report.generate();
        try {
            pdf::appendOutline(file, *m);
            QFAIL("no error");
        } catch (const ReportError &e) {
            QVERIFY2(e.message().contains(file), e.what());
        }
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("isto não é um PDF\n"));
    }
};

QTEST_MAIN(TestOutline)
#include "tst_outline.moc"
