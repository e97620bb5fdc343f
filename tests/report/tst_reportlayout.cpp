#include "TestDatabase.h"
#include "TestLocale.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"
#include "platform/report_data/DBPipeline.h"
#include "platform/report/Report.h"
#include "platform/report/ReportError.h"

#include <QtTest>
#include <memory>

using namespace rpt;

namespace {

const QString kAmount = QStringLiteral("#,0.00;-#,0.00");
const QString kBalance = QStringLiteral("#,0.00;(#,0.00)");

bool nearMm(double a, double b) { return qAbs(a - b) < 0.01; }

#define COMPARE_MM(actual, expected)                                                                   \
    do {                                                                                               \
        const double a_ = (actual), e_ = (expected);                                                   \
        if (!nearMm(a_, e_))                                                                           \
            QFAIL(qPrintable(QStringLiteral("%1 is %2 mm, expected %3 mm").arg(#actual).arg(a_).arg(e_))); \
    } while (0)

// Page index of every item a component produced, in placement order.
QList<int> pagesOf(const PageModel &m, const Component &c)
{
    QList<int> out;
    for (int p = 0; p < m.pageCount(); ++p) {
        for (const PageItem &it : m.page(p)) {
            if (it.component == &c)
                out << p;
        }
    }
    return out;
}

std::vector<const PageItem *> itemsOf(const PageModel &m, const Component &c, int page = -1)
{
    return m.itemsOf(&c, page);
}

} // namespace

// Layouts over queries of the private PostgreSQL, checked on the page model.
class TestReportLayout : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void bandOrder();
    void groupTotalsAndResets();
    void keepTogether_data();
    void keepTogether();
    void memoStretchesBand();
    void pageNumbersAndPageHeaders();
    void subReportRowsPerMaster();
    void subReportCrossesPageBreak();
    void pipelineOpensAndCloses_data();
    void pipelineOpensAndCloses();
    void emptyQueryPrintsOnePage();
    void componentGeometry();
    void layoutErrors();
    void queryFailureKeepsPages();

private:
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<db::Database> m_data;
    std::unique_ptr<db::Query> m_master;
    std::unique_ptr<db::Query> m_sub;
    std::unique_ptr<db::Query> m_many;
};

void TestReportLayout::initTestCase()
{
    useBrazilianLocale();
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->runScript(
        "CREATE TABLE t_adiant (fornecedor integer, nome varchar(60), chave integer, valor numeric(15,2),"
        " compensado numeric(15,2), doc text, dia date);"
        "INSERT INTO t_adiant VALUES"
        " (10, 'Alfa', 1, 100.00, 30.00, 'Compensação da nota fiscal de entrada número 4711 contra o"
        " adiantamento pago ao fornecedor no mês anterior, conforme acordo comercial', '2026-03-01'),"
        " (10, 'Alfa', 2, 250.50, 0.00, 'curto', '2026-03-02'),"
        " (20, 'Beta', 3, 1000.00, 1200.00, 'Palavralongademaisparaacaixadomemo fim', '2026-03-03'),"
        " (30, 'Gama', 4, 0.00, NULL, NULL, '2026-03-04'),"
        " (30, 'Gama', 5, 10.00, 0.00, NULL, '2026-03-05');"
        "CREATE TABLE t_mov (chave integer, seq integer, valor numeric(15,2), doc text);"
        "INSERT INTO t_mov VALUES (1, 1, 5.00, 'NF 1'), (1, 2, 7.00, 'NF 2'),"
        " (3, 1, 1.00, 'A'), (3, 2, 2.00, 'B'), (3, 3, 3.00, 'C'), (4, 1, 9.00, 'D');"
        "CREATE TABLE t_muitos AS SELECT n, 3 AS chave, n::numeric(15,2) AS valor FROM generate_series(1, 120) n;"));
    m_data = std::make_unique<db::Database>();
    m_data->attach(m_db->connectionName());
}

void TestReportLayout::cleanupTestCase()
{
    m_master.reset();
    m_sub.reset();
    m_many.reset();
    m_data.reset();
    m_db.reset();
}

void TestReportLayout::init()
{
    m_master = std::make_unique<db::Query>();
    m_master->setSql({"select fornecedor, nome, chave, valor, compensado, doc, dia", "from t_adiant",
                      "order by fornecedor, chave"});
    m_sub = std::make_unique<db::Query>();
    m_sub->setSql({"select chave, seq, valor, doc from t_mov order by chave, seq"});
    m_many = std::make_unique<db::Query>();
    m_many->setSql({"select n, chave, valor from t_muitos order by n"});
}

void TestReportLayout::bandOrder()
{
    Report r(QStringLiteral("ordem"));
    r.page.orientation = QPageLayout::Landscape;
    DBPipeline pipe(m_master.get(), QStringLiteral("master"));
    r.pipeline = &pipe;
    r.pageHeader().height = 10;
    r.pageHeader().addLabel("CABECALHO", {0, 0, 60, 5});
    r.title().height = 8;
    r.title().addLabel("TITULO", {0, 0, 60, 5});
    Group &g = r.addGroup("FORNECEDOR");
    g.header().height = 6;
    g.header().addLabel("GRUPO", {0, 0, 20, 5});
    g.header().addDBText("NOME", {25, 0, 40, 5});
    r.detail().height = 5;
    r.detail().addDBText("CHAVE", {0, 0, 20, 5});
    g.footer().height = 6;
    g.footer().addLabel("Total:", {0, 0, 20, 5});
    r.summary().height = 7;
    r.summary().addLabel("TOTAL GERAL", {0, 0, 40, 5});
    r.pageFooter().height = 7;
    r.pageFooter().addLabel("RODAPE", {0, 1, 40, 5});
    r.pageFooter().addSystemVariable(SystemVar::PageNumber, {270, 1, 10, 5}, Font(), Qt::AlignRight);

    const auto m = r.generate();
    QCOMPARE(m->pageCount(), 1);
    QCOMPARE(m->paperSizeMm(), QSizeF(297, 210));
    const QStringList expected{"CABECALHO", "TITULO",
                               "GRUPO", "Alfa", "1", "2", "Total:",
                               "GRUPO", "Beta", "3", "Total:",
                               "GRUPO", "Gama", "4", "5", "Total:",
                               "TOTAL GERAL", "RODAPE", "1"};
    QCOMPARE(m->texts(0), expected);

    // Bands stack from the top margin without gaps; the footer sits on the
    // bottom margin.
    const double top = 6.35;
    COMPARE_MM(m->findText("CABECALHO")->y, top);
    COMPARE_MM(m->findText("TITULO")->y, top + 10);
    COMPARE_MM(m->findText("GRUPO")->y, top + 18);
    COMPARE_MM(m->findText("1")->y, top + 24);
    COMPARE_MM(m->findText("2")->y, top + 29);
    COMPARE_MM(m->findText("Total:")->y, top + 34);
    COMPARE_MM(m->findText("Beta")->y, top + 40);
    COMPARE_MM(m->findText("TOTAL GERAL")->y, top + 18 + 3 * 12 + 5 * 5);
    COMPARE_MM(m->findText("RODAPE")->y, 210 - 6.35 - 7 + 1);
    COMPARE_MM(m->findText("CABECALHO")->x, 6.35);
}

void TestReportLayout::groupTotalsAndResets()
{
    Report r;
    DBPipeline pipe(m_master.get());
    r.pipeline = &pipe;
    const Font f8("Arial", 8);
    Group &g = r.addGroup("FORNECEDOR");
    r.detail().height = 4;
    DBText &valor = r.detail().addDBText("VALOR", {100, 0, 25, 4}, f8, Qt::AlignRight, kAmount);
    DBText &comp = r.detail().addDBText("COMPENSADO", {130, 0, 25, 4}, f8, Qt::AlignRight, kAmount);
    comp.blankWhenZero = true;

    g.footer().height = 5;
    DBCalc &sum = g.footer().addDBCalc("VALOR", CalcType::Sum, {100, 0, 25, 4}, f8, Qt::AlignRight, kAmount);
    sum.resetGroup = &g;
    DBCalc &max = g.footer().addDBCalc("COMPENSADO", CalcType::Max, {130, 0, 25, 4}, f8, Qt::AlignRight, kAmount);
    max.resetGroup = &g;
    max.blankWhenZero = true;
    Variable &balance = g.footer().addVariable({160, 0, 25, 4}, f8, Qt::AlignRight, kBalance);
    balance.onCalc = [&] { return QVariant(sum.value() - max.value()); };

    r.summary().height = 5;
    DBCalc &total = r.summary().addDBCalc("VALOR", CalcType::Sum, {100, 0, 25, 4}, f8, Qt::AlignRight, kAmount);
    DBCalc &totalComp = r.summary().addDBCalc("COMPENSADO", CalcType::Sum, {130, 0, 25, 4}, f8, Qt::AlignRight, kAmount);
    totalComp.blankWhenZero = true;
    DBCalc &maxAll = r.summary().addDBCalc("COMPENSADO", CalcType::Max, {190, 0, 25, 4}, f8, Qt::AlignRight, kAmount);
    Variable &grand = r.summary().addVariable({160, 0, 25, 4}, f8, Qt::AlignRight, kBalance);
    grand.onCalc = [&] { return QVariant(total.value() - totalComp.value()); };
    DBText &lastName = r.summary().addDBText("NOME", {250, 0, 25, 4}, f8);
    Variable &zero = r.summary().addVariable({220, 0, 25, 4}, f8, Qt::AlignRight, kBalance);
    zero.onCalc = [&] { return QVariant(total.value() - total.value()); };

    const auto m = r.generate();
    QCOMPARE(m->textsOf(&valor), (QStringList{"100,00", "250,50", "1.000,00", "0,00", "10,00"}));
    QCOMPARE(m->textsOf(&comp), (QStringList{"30,00", "", "1.200,00", "", ""}));
    // One footer per supplier, also for the supplier with a single advance;
    // each calculation starts again at its group.
    QCOMPARE(m->textsOf(&sum), (QStringList{"350,50", "1.000,00", "10,00"}));
    QCOMPARE(m->textsOf(&max), (QStringList{"30,00", "1.200,00", ""}));
    QCOMPARE(m->textsOf(&balance), (QStringList{"320,50", "(200,00)", "10,00"}));
    QCOMPARE(m->textsOf(&total), QStringList{"1.360,50"});
    QCOMPARE(m->textsOf(&totalComp), QStringList{"1.230,00"});
    QCOMPARE(m->textsOf(&maxAll), QStringList{"1.200,00"});
    QCOMPARE(m->textsOf(&grand), QStringList{"130,50"});
    QCOMPARE(m->textsOf(&zero), QStringList{"0,00"});
    // After the data the summary still reads the last row.
    QCOMPARE(m->textsOf(&lastName), QStringList{"Gama"});
    QCOMPARE(balance.value().toDouble(), 10.0);

    // Right-aligned texts carry their measured width for the devices.
    const PageItem *it = m->itemsOf(&sum).front();
    QCOMPARE(it->alignment(), Qt::AlignRight);
    QVERIFY(it->textWidth > 5 && it->textWidth < 25);

    // A second run starts every total from zero again.
    const auto again = r.generate();
    QCOMPARE(again->textsOf(&total), QStringList{"1.360,50"});
    QCOMPARE(again->textsOf(&sum), (QStringList{"350,50", "1.000,00", "10,00"}));
}

void TestReportLayout::keepTogether_data()
{
    QTest::addColumn<bool>("keep");
    QTest::addColumn<double>("titleHeight");
    QTest::addColumn<double>("footerHeight");
    QTest::addColumn<QList<int>>("headerPages");
    QTest::addColumn<QList<int>>("detailPages");

    // Body 284.3 mm; Alfa 120 mm, Beta 70 mm, Gama 120 mm with 94.3 mm left.
    QTest::newRow("kept group moves to the next page")
        << true << 0.0 << 10.0 << QList<int>{0, 0, 1} << QList<int>{0, 0, 0, 1, 1};
    QTest::newRow("without keep-together the group splits")
        << false << 0.0 << 10.0 << QList<int>{0, 0, 0} << QList<int>{0, 0, 0, 0, 1};
    // Groups of 310 mm fit on no page: they flow from where they are, while
    // Beta (260 mm) still moves to a fresh page.
    QTest::newRow("group taller than a page flows")
        << true << 50.0 << 200.0 << QList<int>{0, 2, 2} << QList<int>{0, 0, 2, 3, 3};
}

void TestReportLayout::keepTogether()
{
    QFETCH(bool, keep);
    QFETCH(double, titleHeight);
    QFETCH(double, footerHeight);
    QFETCH(QList<int>, headerPages);
    QFETCH(QList<int>, detailPages);

    Report r;
    DBPipeline pipe(m_master.get());
    r.pipeline = &pipe;
    r.title().height = titleHeight;
    Group &g = r.addGroup("FORNECEDOR");
    g.keepTogether = keep;
    g.header().height = 10;
    DBText &name = g.header().addDBText("NOME", {0, 0, 40, 5});
    r.detail().height = 50;
    DBText &key = r.detail().addDBText("CHAVE", {0, 0, 20, 5});
    g.footer().height = footerHeight;
    g.footer().addLabel("Total:", {0, 0, 20, 5});

    const auto m = r.generate();
    QCOMPARE(pagesOf(*m, name), headerPages);
    QCOMPARE(pagesOf(*m, key), detailPages);
    // A moved group starts at the top of its page.
    if (keep && titleHeight == 0)
        COMPARE_MM(itemsOf(*m, name, 1).front()->y, 6.35);
}

void TestReportLayout::memoStretchesBand()
{
    Report r;
    DBPipeline pipe(m_master.get());
    r.pipeline = &pipe;
    r.detail().height = 5;
    DBText &key = r.detail().addDBText("CHAVE", {0, 0, 15, 5});
    DBMemo &memo = r.detail().addDBMemo("DOC", {20, 0.5, 30, 4}, Font("Arial", 8));

    const auto m = r.generate();
    const auto keys = itemsOf(*m, key);
    QCOMPARE(keys.size(), size_t(5));

    // Row 1: a long text wraps into several lines, whole words only, each
    // line within the box.
    std::vector<const PageItem *> lines1;
    for (const PageItem *it : itemsOf(*m, memo)) {
        if (it->y < keys[1]->y)
            lines1.push_back(it);
    }
    QVERIFY2(lines1.size() >= 3, "the long text should wrap");
    QStringList joined;
    const double lh = lines1.front()->h;
    for (size_t i = 0; i < lines1.size(); ++i) {
        const PageItem *line = lines1[i];
        COMPARE_MM(line->y, keys[0]->y + 0.5 + double(i) * lh);
        QVERIFY2(m->fonts().widthMm(line->font, line->text) <= 30.01, qPrintable(line->text));
        QVERIFY(!line->text.startsWith(' ') && !line->text.endsWith(' '));
        joined << line->text;
    }
    QCOMPARE(joined.join(' '),
             QStringLiteral("Compensação da nota fiscal de entrada número 4711 contra o adiantamento pago ao "
                            "fornecedor no mês anterior, conforme acordo comercial"));

    // The band grew to hold the memo, keeping the space below it.
    const double stretched = 0.5 + double(lines1.size()) * lh + 0.5;
    QVERIFY(stretched > 5);
    COMPARE_MM(keys[1]->y - keys[0]->y, stretched);
    // A short text leaves the band at its height.
    COMPARE_MM(keys[2]->y - keys[1]->y, 5.0);
    // A word wider than the box is never broken: it keeps a line of its own.
    const auto row3 = m->textsOf(&memo);
    QVERIFY(row3.contains("Palavralongademaisparaacaixadomemo"));
    QVERIFY(row3.contains("fim"));
    // Rows without text print no memo lines and keep the design height.
    COMPARE_MM(keys[4]->y - keys[3]->y, 5.0);
}

void TestReportLayout::pageNumbersAndPageHeaders()
{
    Report r;
    DBPipeline pipe(m_many.get());
    r.pipeline = &pipe;
    r.pageHeader().height = 20;
    Label &head = r.pageHeader().addLabel("Relatório", {0, 0, 50, 6});
    DBText &firstRow = r.pageHeader().addDBText("N", {60, 0, 20, 6});
    r.detail().height = 5;
    DBText &n = r.detail().addDBText("N", {0, 0, 20, 5});
    r.pageFooter().height = 10;
    SystemVariable &pageNo = r.pageFooter().addSystemVariable(SystemVar::PageNumber, {180, 2, 10, 5}, Font(),
                                                              Qt::AlignRight);
    SystemVariable &pages = r.pageFooter().addSystemVariable(SystemVar::PageCount, {192, 2, 10, 5});
    SystemVariable &printed = r.pageFooter().addSystemVariable(SystemVar::PrintDateTime, {100, 2, 40, 5});
    r.setFixedPrintDateTime(QDateTime(QDate(2026, 3, 7), QTime(9, 5, 42)));

    const auto m = r.generate();
    // Body 297 - 12.7 - 20 - 10 = 254.3 mm: 50 rows of 5 mm per page.
    QCOMPARE(m->pageCount(), 3);
    QCOMPARE(m->textsOf(&pageNo), (QStringList{"1", "2", "3"}));
    QCOMPARE(m->textsOf(&pages), (QStringList{"3", "3", "3"}));
    QCOMPARE(m->textsOf(&printed), QStringList(3, "07/03/2026 09:05"));
    QCOMPARE(m->textsOf(&head).size(), 3);
    // The page header shows the row the page starts with.
    QCOMPARE(m->textsOf(&firstRow), (QStringList{"1", "51", "101"}));
    QCOMPARE(m->textsOf(&n, 0).size(), 50);
    QCOMPARE(m->textsOf(&n, 1).size(), 50);
    QCOMPARE(m->textsOf(&n, 2).size(), 20);
    COMPARE_MM(itemsOf(*m, n, 1).front()->y, 6.35 + 20);
    for (const PageItem *it : itemsOf(*m, n))
        QVERIFY(it->y + 5 <= 297 - 6.35 - 10 + 0.01);
    QVERIFY(itemsOf(*m, pageNo).front()->textWidth > 0);
}

void TestReportLayout::subReportRowsPerMaster()
{
    Report r;
    DBPipeline master(m_master.get(), QStringLiteral("master"));
    DBPipeline sub(m_sub.get(), QStringLiteral("sub"));
    r.pipeline = &master;
    const Font f8("Arial", 8);
    r.detail().height = 4.5;
    DBText &key = r.detail().addDBText("CHAVE", {15.3, 1.3, 13.2, 3.5}, f8, Qt::AlignRight);
    SubReport &sr = r.detail().addSubReport({0, 0, 284.3, 0}, &sub);
    sr.title().height = 1.06;
    sr.detail().height = 3.2;
    DBText &val = sr.detail().addDBText("VALOR", {126.2, 0, 19.8, 3.2}, f8, Qt::AlignRight, kAmount);
    DBText &doc = sr.detail().addDBText("DOC", {199.8, 0, 34.7, 3.2}, f8);
    r.detail().beforePrint = [&] {
        m_sub->setFiltered(false);
        m_sub->setFilter("chave = " + m_master->value("chave").toString());
        m_sub->setFiltered(true);
    };

    const auto m = r.generate();
    QCOMPARE(m->textsOf(&key), (QStringList{"1", "2", "3", "4", "5"}));
    QCOMPARE(m->textsOf(&val), (QStringList{"5,00", "7,00", "1,00", "2,00", "3,00", "9,00"}));
    QCOMPARE(m->textsOf(&doc), (QStringList{"NF 1", "NF 2", "A", "B", "C", "D"}));

    const auto keys = itemsOf(*m, key);
    const auto vals = itemsOf(*m, val);
    const double row1 = keys[0]->y - 1.3;
    // The first movement prints on the advance's own line, the next below.
    COMPARE_MM(vals[0]->y, row1 + 1.06);
    COMPARE_MM(vals[1]->y, row1 + 1.06 + 3.2);
    COMPARE_MM(vals[0]->x, 6.35 + 126.2);
    // The band grew to hold both movements.
    const double row2 = keys[1]->y - 1.3;
    COMPARE_MM(row2 - row1, 1.06 + 2 * 3.2);
    // An advance without movements keeps its own height.
    const double row3 = keys[2]->y - 1.3;
    COMPARE_MM(row3 - row2, 4.5);
    COMPARE_MM(vals[2]->y, row3 + 1.06);
    COMPARE_MM(keys[3]->y - 1.3 - row3, 1.06 + 3 * 3.2);
    COMPARE_MM(keys[4]->y - keys[3]->y, 4.5);
}

void TestReportLayout::subReportCrossesPageBreak()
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
    QVERIFY(m->pageCount() >= 2);
    QCOMPARE(m->textsOf(&head).size(), m->pageCount());
    // The movements of advance 3 continue right under the next page's header.
    const auto onPage1 = itemsOf(*m, n, 0);
    const auto onPage2 = itemsOf(*m, n, 1);
    QVERIFY(!onPage1.empty());
    QVERIFY(!onPage2.empty());
    COMPARE_MM(onPage2.front()->y, 6.35 + 10);
    QVERIFY(onPage1.back()->y + 3.2 <= 297 - 6.35 + 0.01);
    // The advance's own line stays with its first movements; the later
    // advances follow the last movement.
    QCOMPARE(pagesOf(*m, key), (QList<int>{0, 0, 0, m->pageCount() - 1, m->pageCount() - 1}));
    const PageItem *last = itemsOf(*m, n).back();
    COMPARE_MM(itemsOf(*m, key)[3]->y - 1.3, last->y + 3.2);
}

void TestReportLayout::pipelineOpensAndCloses_data()
{
    QTest::addColumn<bool>("closeAtEnd");
    QTest::newRow("closes its query at the end") << true;
    QTest::newRow("leaves its query open") << false;
}

void TestReportLayout::pipelineOpensAndCloses()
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
    bool openAtBeforePrint = true;
    r.beforePrint = [&] {
        ++before;
        openAtBeforePrint = m_master->isOpen();
    };

    QVERIFY(!m_master->isOpen());
    r.generate();
    QCOMPARE(before, 1);
    QVERIFY(!openAtBeforePrint);
    QCOMPARE(opens, 1);
    QCOMPARE(m_master->isOpen(), !closeAtEnd);

    // An open query is used as it is; a closed one is opened again.
    r.generate();
    QCOMPARE(before, 2);
    QCOMPARE(opens, closeAtEnd ? 2 : 1);
}

void TestReportLayout::emptyQueryPrintsOnePage()
{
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
    QCOMPARE(m->textsOf(&total), QStringList{"0,00"});
    QCOMPARE(m->texts(0), (QStringList{"", "TITULO", "0,00", "RODAPE"}));
}

void TestReportLayout::componentGeometry()
{
    Report r;
    r.page.orientation = QPageLayout::Landscape;
    DBPipeline pipe(m_master.get());
    r.pipeline = &pipe;
    Band &h = r.pageHeader();
    h.height = 42.6;
    Image &logo = h.addImage({0, 0, 37.0, 14.8});
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::red);
    logo.setPicture(picture);
    Line &rule = h.addLine({0, 15.9, 284.3, 0});
    Line &side = h.addLine({10, 0, 5, 8}, LinePosition::Right, 1.5);
    Shape &box = h.addShape({269.9, 37.3, 14.6, 5.0}, QColor(215, 215, 215), false);
    Label &code = h.addLabel("FIN081", {269.9, 37.3, 14.6, 5.0}, Font("Arial", 9, true), Qt::AlignHCenter);
    CheckBox &pend = h.addCheckBox({223.0, 16.1, 6, 6}, true);
    CheckBox &comp = h.addCheckBox({254.3, 16.1, 6, 6}, false);
    Label &cap = h.addLabel("Empresa:", {0, 19.3, 27.5, 4.2}, Font("Arial", 10, true, true), Qt::AlignRight);
    Label &hidden = h.addLabel("oculto", {0, 30, 20, 4});
    hidden.visible = false;
    Label &user = h.addLabel("ppNomeUsuario", {100, 30, 60, 4});
    r.beforePrint = [&] { user.text = QStringLiteral("Usuário: VORTA_APP"); };

    // A band hidden by its before-print handler takes no space.
    Group &g = r.addGroup("FORNECEDOR");
    g.header().height = 7;
    g.header().addLabel("escondido", {0, 0, 20, 5});
    g.header().beforePrint = [&] { g.header().visible = false; };
    r.detail().height = 5;
    DBText &key = r.detail().addDBText("CHAVE", {0, 0, 20, 5});

    const auto m = r.generate();
    const auto page = m->page(0);
    auto one = [&](const Component &c) {
        const auto items = m->itemsOf(&c, 0);
        return items.size() == 1 ? items.front() : nullptr;
    };
    const double o = 6.35;
    const PageItem *img = one(logo);
    QVERIFY(img);
    QCOMPARE(img->kind, ItemKind::Image);
    COMPARE_MM(img->x, o);
    COMPARE_MM(img->y, o);
    COMPARE_MM(img->w, 37.0);
    COMPARE_MM(img->h, 14.8);
    QCOMPARE(m->image(img->image).size(), QSize(40, 20));

    const PageItem *line = one(rule);
    QCOMPARE(line->kind, ItemKind::Line);
    COMPARE_MM(line->y, o + 15.9);
    COMPARE_MM(line->w, 284.3);
    COMPARE_MM(line->h, 0);
    const PageItem *vline = one(side);
    COMPARE_MM(vline->x, o + 15);
    COMPARE_MM(vline->w, 0);
    COMPARE_MM(vline->h, 8);
    QCOMPARE(vline->penWidth, 1.5f);

    const PageItem *rect = one(box);
    QCOMPARE(rect->kind, ItemKind::Rect);
    QCOMPARE(QColor::fromRgba(rect->fill), QColor(215, 215, 215));
    QVERIFY(!(rect->flags & PageItem::Border));
    const PageItem *codeItem = one(code);
    QCOMPARE(codeItem->alignment(), Qt::AlignHCenter);
    COMPARE_MM(codeItem->x, o + 269.9);
    QVERIFY(codeItem->textWidth > 5 && codeItem->textWidth < 14.6);
    QVERIFY(m->fonts().entry(codeItem->font).spec.bold);
    QCOMPARE(m->fonts().entry(codeItem->font).spec.size, 9.0);

    QVERIFY(one(pend)->isChecked());
    QVERIFY(!one(comp)->isChecked());
    QCOMPARE(one(pend)->kind, ItemKind::CheckBox);
    COMPARE_MM(one(comp)->x, o + 254.3);

    const PageItem *capItem = one(cap);
    QCOMPARE(capItem->alignment(), Qt::AlignRight);
    QVERIFY(m->fonts().entry(capItem->font).spec.italic);
    QVERIFY(!one(hidden));
    QCOMPARE(one(user)->text, QStringLiteral("Usuário: VORTA_APP"));

    QVERIFY(!m->findText("escondido"));
    COMPARE_MM(itemsOf(*m, key).front()->y, o + 42.6);
    QVERIFY(page.size() > 10);
}

void TestReportLayout::layoutErrors()
{
    Report r;
    DBPipeline pipe(m_master.get(), QStringLiteral("master"));
    r.pipeline = &pipe;
    r.detail().height = 5;
    DBText &t = r.detail().addDBText("NAO_EXISTE", {0, 0, 20, 5});
    try {
        r.generate();
        QFAIL("an unknown field must fail the run");
    } catch (const ReportError &e) {
        QVERIFY(e.message().contains("NAO_EXISTE"));
    }
    QVERIFY(!r.isGenerating());
    QVERIFY(!r.pages());

    t.field = QStringLiteral("nome");   // names compare without case
    Group &g = r.addGroup("SEM_CAMPO");
    QVERIFY_THROWS_EXCEPTION(ReportError, r.generate());
    g.breakField = QStringLiteral("fornecedor");
    const auto m = r.generate();
    QCOMPARE(m->textsOf(&t).size(), 5);
}

void TestReportLayout::queryFailureKeepsPages()
{
    Report r;
    DBPipeline pipe(m_master.get());
    pipe.closeAtEnd = true;
    r.pipeline = &pipe;
    r.detail().height = 5;
    r.detail().addDBText("NOME", {0, 0, 40, 5});
    const auto first = r.generate();

    m_master->setSql({"select nome from tabela_que_nao_existe"});
    QVERIFY_THROWS_EXCEPTION(db::DatabaseError, r.generate());
    QCOMPARE(r.pages(), first);
    QVERIFY(!r.isGenerating());

    m_master->setSql({"select nome from t_adiant order by chave"});
    const auto again = r.generate();
    QCOMPARE(again->texts(0).size(), 5);
}

QTEST_MAIN(TestReportLayout)
#include "tst_reportlayout.moc"
