// The outline of both listings on the demo data: the analytic one has a
// node per supplier (its header's text, on the header's page) with the
// pages the supplier prints on under it; the synthetic one a node per
// page. The PDF written by the window carries the same bookmarks.
#include "ReportFormFixture.h"

#include "forms/U_Preview.h"
#include "platform/report/Band.h"
#include "platform/report_view/OutlineView.h"
#include "platform/report_view/PageViewer.h"
#include "platform/report/PageModel.h"
#include "platform/report/Report.h"
#include "reports/supplier_advances/U_RelAcompanhamentoAdiantFornec.h"

#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>
#include <set>

namespace {

using Form = TF_RelAcompanhamentoAdiantFornec;

std::shared_ptr<const rpt::PageModel> run(Form &f, bool analytic, const QString &pdf)
{
    setDemoYear(f);
    f.setPending(true);
    f.setSettled(true);
    f.setAnalytic(analytic);
    f.writePdf(pdf);
    // The PDF was written page by page as laid out; the same run again
    // keeps its pages to look at.
    return f.chosenReport().generate();
}

} // namespace

class TstSaOutline : public ReportFormTest
{
    Q_OBJECT
    QTemporaryDir dir;

private slots:
    void init() { db->setSessionCompany(1); }

    void analyticSupplierNodes()
    {
        Form f;
        const QString pdf = dir.filePath(QStringLiteral("analitico.pdf"));
        const auto m = run(f, true, pdf);
        const rpt::Component *header = f.ppReport1->groups()[0]->header().find(QStringLiteral("txtDescricaoFornecedor"));
        QVERIFY(header);

        // The supplier headers in print order, with their pages.
        QStringList suppliers;
        QList<int> headerPages;
        for (int p = 0; p < m->pageCount(); ++p)
            for (const rpt::PageItem *it : m->itemsOf(header, p)) {
                suppliers << it->text;
                headerPages << p;
            }
        QVERIFY(suppliers.size() >= 3);

        const auto &nodes = m->outline();
        QStringList groupTitles;
        QList<int> groupPages;
        std::set<int> reached;
        for (size_t i = 0; i < nodes.size(); ++i) {
            reached.insert(nodes[i].page);
            if (nodes[i].kind != rpt::OutlineNode::Group)
                continue;
            QCOMPARE(nodes[i].parent, -1);
            groupTitles << nodes[i].title;
            groupPages << nodes[i].page;
            // Its pages follow under it, in order, starting at its own.
            QList<int> pages;
            for (const auto &n : nodes)
                if (n.parent == int(i))
                    pages << n.page;
            QVERIFY(!pages.isEmpty());
            QCOMPARE(pages.first(), nodes[i].page);
            for (int k = 1; k < pages.size(); ++k)
                QCOMPARE(pages[k], pages[k - 1] + 1);
        }
        QCOMPARE(groupTitles, suppliers);
        QCOMPARE(groupPages, headerPages);
        QCOMPARE(int(reached.size()), m->pageCount());

        // The same suppliers, on the same pages, as the PDF's bookmarks.
        const auto marks = bookmarks(pdf);
        QStringList markTitles;
        for (const auto &mk : marks)
            if (suppliers.contains(mk.first)) {
                markTitles << mk.first;
                QCOMPARE(mk.second, headerPages[suppliers.indexOf(mk.first)] + 1);
            }
        QCOMPARE(markTitles, suppliers);
    }

    // A picture of the preview with its outline panel open on a supplier,
    // for a person to look at.
    void previewScreenshot()
    {
        Form f;
        run(f, true, dir.filePath(QStringLiteral("tela.pdf")));
        TF_Preview w;
        w.ppViewer1->setReport(&f.chosenReport());
        w.resize(1400, 860);
        w.show();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTRY_VERIFY(w.executed());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9);
        QTRY_VERIFY(w.ppOutline1->isVisible() && w.ppOutline1->width() >= 120);
        QTreeWidgetItem *second = w.ppOutline1->topLevelItem(1);
        QVERIFY(second);
        w.ppOutline1->expandItem(second);
        QTest::mouseClick(w.ppOutline1->viewport(), Qt::LeftButton, {}, w.ppOutline1->visualItemRect(second).center());
        QCOMPARE(w.ppViewer1->absolutePageNo(), rpt::OutlineView::pageOf(second) + 1);
        const QString file = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("preview_outline.png"));
        QVERIFY(w.grab().save(file));
        qInfo("screenshot: %s", qPrintable(file));
        w.close();
    }

    void syntheticPageNodes()
    {
        Form f;
        const QString pdf = dir.filePath(QStringLiteral("sintetico.pdf"));
        const auto m = run(f, false, pdf);
        QCOMPARE(int(m->outline().size()), m->pageCount());
        for (int p = 0; p < m->pageCount(); ++p) {
            QCOMPARE(m->outline()[size_t(p)].kind, rpt::OutlineNode::Page);
            QCOMPARE(m->outline()[size_t(p)].title, QStringLiteral("Página %1").arg(p + 1));
        }
        const auto marks = bookmarks(pdf);
        QCOMPARE(marks.size(), qsizetype(m->pageCount()));
        QCOMPARE(marks.first(), qMakePair(QStringLiteral("Página 1"), 1));
    }
};

QTEST_MAIN(TstSaOutline)
#include "tst_sa_outline.moc"
