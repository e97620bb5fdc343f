// Data pipelines and sub-reports over queries of the private PostgreSQL,
// checked on the page model: rows per master, a sub-report across a page
// break, when pipelines open and close, an empty query, a failing one.
#include "LayoutFixture.h"
#include "platform/db/DatabaseError.h"
#include "platform/report_data/DBPipeline.h"
#include "platform/report/Report.h"
#include "platform/report/ReportError.h"

using namespace rpt;
using namespace layouttest;

// Prints small reports over the fixture's queries and compares the finished pages with expected
// texts and millimetre positions. Master and sub-report are linked solely by the detail band's
// beforePrint, which narrows the sub-query to the current master row before that band prints.
// Expected positions add up the 6.35 page margin, the heights of the bands above and the item's
// offset in its own band, so changing a height in a test changes the numbers checked further down.
class TestSubReports : public LayoutTest
{
    Q_OBJECT
private slots:
    void subReportRowsPerMaster();
    void subReportCrossesPageBreak();
    void pipelineOpensAndCloses_data();
    void pipelineOpensAndCloses();
    void emptyQueryPrintsOnePage();
    void queryFailureKeepsPages();
};

void TestSubReports::subReportRowsPerMaster()
{
    Report r;
    DBPipeline master(m_master.get(), QStringLiteral("master"));
    DBPipeline sub(m_sub.get(), QStringLiteral("sub"));
    r.pipeline = &master;
    const Font f8("Arial", 8);
    r.detail().height = 4.5;
    DBText &key = r.detail().addDBText("CHAVE", {15.3, 1.3, 13.2, 3.5}, f8, Qt::AlignRight);
    // Placed at the top of the band with height 0, so its own bands decide how much room it takes.
    // The 1.06 title then sets the first movement 1.06 below the top of the row.
    SubReport &sr = r.detail().addSubReport({0, 0, 284.3, 0}, &sub);
    sr.title().height = 1.06;
    sr.detail().height = 3.2;
    DBText &val = sr.detail().addDBText("VALOR", {126.2, 0, 19.8, 3.2}, f8, Qt::AlignRight, kAmount);
    DBText &doc = sr.detail().addDBText("DOC", {199.8, 0, 34.7, 3.2}, f8);
    // Runs for each master row before its band prints. The filter goes off, takes the new key and
    // goes on again, so for the second advance the sub-query holds just the rows of "chave = 2".
    r.detail().beforePrint = [&] {
        m_sub->setFiltered(false);
        m_sub->setFilter("chave = " + m_master->value("chave").toString());
        m_sub->setFiltered(true);
    };

    const auto m = r.generate();
    QCOMPARE(m->textsOf(&key), (QStringList{"1", "2", "3", "4", "5"}));
    // Together with the heights checked below, the six movements split 2, 0, 3, 0 and 1 over the
    // five advances.
    QCOMPARE(m->textsOf(&val), (QStringList{"5,00", "7,00", "1,00", "2,00", "3,00", "9,00"}));
    QCOMPARE(m->textsOf(&doc), (QStringList{"NF 1", "NF 2", "A", "B", "C", "D"}));

    const auto keys = itemsOf(*m, key);
    const auto vals = itemsOf(*m, val);
    // The key sits 1.3 down in its band; taking that off gives the top of the row.
    const double row1 = keys[0]->y - 1.3;
    // The first movement prints on the advance's own line, the next below.
    COMPARE_MM(vals[0]->y, row1 + 1.06);
    COMPARE_MM(vals[1]->y, row1 + 1.06 + 3.2);
    COMPARE_MM(vals[0]->x, 6.35 + 126.2);
    // The band grew to hold both movements.
    const double row2 = keys[1]->y - 1.3;
    // 1.06 + 6.4 = 7.46, more than the designed 4.5, which therefore acts as a minimum.
    COMPARE_MM(row2 - row1, 1.06 + 2 * 3.2);
    // An advance without movements keeps its own height.
    const double row3 = keys[2]->y - 1.3;
    COMPARE_MM(row3 - row2, 4.5);
    // Index 2 is the first movement of advance 3: advance 1 used 0 and 1, and advance 2 has none.
    COMPARE_MM(vals[2]->y, row3 + 1.06);
    COMPARE_MM(keys[3]->y - 1.3 - row3, 1.06 + 3 * 3.2);
    COMPARE_MM(keys[4]->y - keys[3]->y, 4.5);
}

void TestSubReports::subReportCrossesPageBreak()
{
    Report r;
    DBPipeline master(m_master.get());
    DBPipeline sub(m_many.get());
    r.pipeline = &master;
    r.pageHeader().height = 10;
    Label &head = r.pageHeader().addLabel("CAB", {0, 0, 20, 5});
    r.detail().height = 4.5;
    DBText &key = r.detail().addDBText("CHAVE", {0, 1.3, 13, 3.5});
    SubReport &sr = r.detail().addSubReport({0, 0, 284.3, 0}, &sub);
    sr.title().height = 1.06;
    sr.detail().height = 3.2;
    DBText &n = sr.detail().addDBText("N", {100, 0, 20, 3.2});
    r.detail().beforePrint = [&] {
        m_many->setFiltered(false);
        m_many->setFilter("chave = " + m_master->value("chave").toString());
        m_many->setFiltered(true);
    };

    const auto m = r.generate();
    QStringList all;
    for (int i = 1; i <= 120; ++i)
        all << QString::number(i);
    QCOMPARE(m->textsOf(&n), all);
    // 120 movements of 3.2 need 384 mm, more than the 297 mm page, so there must be a break.
    QVERIFY(m->pageCount() >= 2);
    QCOMPARE(m->textsOf(&head).size(), m->pageCount());
    // The movements of advance 3 continue right under the next page's header.
    const auto onPage1 = itemsOf(*m, n, 0);
    const auto onPage2 = itemsOf(*m, n, 1);
    QVERIFY(!onPage1.empty());
    QVERIFY(!onPage2.empty());
    // Margin plus header, 16.35, is all that lies above: the sub-report's 1.06 title is not
    // printed again after the break.
    COMPARE_MM(onPage2.front()->y, 6.35 + 10);
    // The last movement has to end above the bottom margin, at 290.65; the 0.01 absorbs rounding.
    QVERIFY(onPage1.back()->y + 3.2 <= 297 - 6.35 + 0.01);
    // The advance's own line stays with its first movements; the later
    // advances follow the last movement.
    QCOMPARE(pagesOf(*m, key), (QList<int>{0, 0, 0, m->pageCount() - 1, m->pageCount() - 1}));
    const PageItem *last = itemsOf(*m, n).back();
    // The next advance starts exactly at the bottom edge of the last movement, with no gap left by
    // the grown band.
    COMPARE_MM(itemsOf(*m, key)[3]->y - 1.3, last->y + 3.2);
}

void TestSubReports::pipelineOpensAndCloses_data()
{
    QTest::addColumn<bool>("closeAtEnd");
    QTest::newRow("closes its query at the end") << true;
    QTest::newRow("leaves its query open") << false;
}

void TestSubReports::pipelineOpensAndCloses()
{
    QFETCH(bool, closeAtEnd);
    int opens = 0;
    m_master->beforeOpen = [&](db::Query &) { ++opens; };
    Report r;
    DBPipeline pipe(m_master.get());
    pipe.closeAtEnd = closeAtEnd;
    r.pipeline = &pipe;
    r.detail().height = 5;
    r.detail().addDBText("NOME", {0, 0, 40, 5});
    int before = 0;
    // Starts as true, so the check below fails unless beforePrint ran and found the query closed.
    bool openAtBeforePrint = true;
    r.beforePrint = [&] {
        ++before;
        openAtBeforePrint = m_master->isOpen();
    };

    QVERIFY(!m_master->isOpen());
    r.generate();
    QCOMPARE(before, 1);
    // Fixes the order: the report's beforePrint comes first, the pipeline opens the query
    // afterwards.
    QVERIFY(!openAtBeforePrint);
    QCOMPARE(opens, 1);
    QCOMPARE(m_master->isOpen(), !closeAtEnd);

    // An open query is used as it is; a closed one is opened again.
    r.generate();
    QCOMPARE(before, 2);
    QCOMPARE(opens, closeAtEnd ? 2 : 1);
}

void TestSubReports::emptyQueryPrintsOnePage()
{
    // Keeps the columns that the bands name but matches no row.
    m_master->setSql({"select fornecedor, nome, chave, valor from t_adiant where fornecedor = -1"});
    Report r;
    DBPipeline pipe(m_master.get());
    r.pipeline = &pipe;
    r.pageHeader().height = 10;
    DBText &headName = r.pageHeader().addDBText("NOME", {0, 0, 40, 5});
    r.title().height = 5;
    r.title().addLabel("TITULO", {0, 0, 40, 5});
    Group &g = r.addGroup("FORNECEDOR");
    g.header().height = 5;
    Label &gh = g.header().addLabel("GRUPO", {0, 0, 40, 5});
    r.detail().height = 5;
    DBText &d = r.detail().addDBText("CHAVE", {0, 0, 40, 5});
    r.summary().height = 5;
    DBCalc &total = r.summary().addDBCalc("VALOR", CalcType::Sum, {0, 0, 40, 5}, Font(), Qt::AlignRight, kAmount);
    r.pageFooter().height = 5;
    r.pageFooter().addLabel("RODAPE", {0, 0, 40, 5});

    const auto m = r.generate();
    QCOMPARE(m->pageCount(), 1);
    QVERIFY(m->itemsOf(&gh).empty());
    QVERIFY(m->itemsOf(&d).empty());
    QCOMPARE(m->textsOf(&headName), QStringList{""});
    // A sum over no rows prints as a formatted zero, whereas the field in the page header prints
    // as empty text.
    QCOMPARE(m->textsOf(&total), QStringList{"0,00"});
    QCOMPARE(m->texts(0), (QStringList{"", "TITULO", "0,00", "RODAPE"}));
}

void TestSubReports::queryFailureKeepsPages()
{
    Report r;
    DBPipeline pipe(m_master.get());
    // The query has to be closed between runs: an open one would be used as it is, and the failing
    // SQL would not be reached.
    pipe.closeAtEnd = true;
    r.pipeline = &pipe;
    r.detail().height = 5;
    r.detail().addDBText("NOME", {0, 0, 40, 5});
    const auto first = r.generate();

    m_master->setSql({"select nome from tabela_que_nao_existe"});
    QVERIFY_THROWS_EXCEPTION(db::DatabaseError, r.generate());
    // The failed run must leave the earlier result in place, not a half-built one.
    QCOMPARE(r.pages(), first);
    // The flag has to be cleared on the exception path too, or the report would still count as
    // busy.
    QVERIFY(!r.isGenerating());

    m_master->setSql({"select nome from t_adiant order by chave"});
    const auto again = r.generate();
    // One name for each of the five advances, with nothing left over from the failed run.
    QCOMPARE(again->texts(0).size(), 5);
}



QTEST_MAIN(TestSubReports)
#include "tst_subreports.moc"
