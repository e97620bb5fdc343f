// Layouts over queries of the private PostgreSQL, checked on the page model:
// band order, groups, keep-together, stretching memos, page numbers,
// component geometry and layout errors.
#include "LayoutFixture.h"
#include "platform/db/DatabaseError.h"
#include "platform/report_data/DBPipeline.h"
#include "platform/report/Report.h"
#include "platform/report/ReportError.h"

using namespace rpt;
using namespace layouttest;

namespace {

// The first section formats positive numbers and zero, the second negative ones: 320.5 prints as
// "320,50", -200 as "(200,00)" without a minus sign.
const QString kBalance = QStringLiteral("#,0.00;(#,0.00)");

} // namespace

// The expected figures rest on five rows from m_master: Alfa with keys 1 and 2, Beta with 3, Gama
// with 4 and 5. VALOR is 100, 250.50, 1000, 0 and 10 in that order. Changing those rows changes
// nearly every expectation here. Positions are in millimetres from the corner of the paper, with
// margins of 6.35.
class TestReportLayout : public LayoutTest
{
    Q_OBJECT
private slots:
    void bandOrder();
    void groupTotalsAndResets();
    void keepTogether_data();
    void keepTogether();
    void memoStretchesBand();
    void pageNumbersAndPageHeaders();
    void componentGeometry();
    void layoutErrors();
};

// Gives each band a height of its own where the sums need it, so that the position of a text shows
// which bands were printed above it.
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
    // Set beside the label in the group header, the field shows the supplier of the row that opens
    // the group.
    g.header().addDBText("NOME", {25, 0, 40, 5});
    r.detail().height = 5;
    r.detail().addDBText("CHAVE", {0, 0, 20, 5});
    g.footer().height = 6;
    g.footer().addLabel("Total:", {0, 0, 20, 5});
    r.summary().height = 7;
    r.summary().addLabel("TOTAL GERAL", {0, 0, 40, 5});
    r.pageFooter().height = 7;
    r.pageFooter().addLabel("RODAPE", {0, 1, 40, 5});
    // Prints "1" on the only page, the same text as the first row's key; the expected list
    // therefore has a "1" at its end as well.
    r.pageFooter().addSystemVariable(SystemVar::PageNumber, {270, 1, 10, 5}, Font(), Qt::AlignRight);

    const auto m = r.generate();
    QCOMPARE(m->pageCount(), 1);
    QCOMPARE(m->paperSizeMm(), QSizeF(297, 210));
    // Header and footer appear once for each of the three suppliers, the title and the summary
    // once for the run. The page footer is listed last.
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
    // Page header 10 and title 8 put the first group at 18 mm below the margin.
    COMPARE_MM(m->findText("GRUPO")->y, top + 18);
    // The first match is the detail row's key, not the page number in the footer: 18 + 6 for the
    // group header gives 24.
    COMPARE_MM(m->findText("1")->y, top + 24);
    COMPARE_MM(m->findText("2")->y, top + 29);
    COMPARE_MM(m->findText("Total:")->y, top + 34);
    // Beta's header follows Alfa's whole group: 18 + 6 + 2 * 5 + 6 = 40.
    COMPARE_MM(m->findText("Beta")->y, top + 40);
    // Three groups with 6 mm of header and 6 of footer, and five rows of 5 mm: 18 + 36 + 25 = 79
    // mm below the margin.
    COMPARE_MM(m->findText("TOTAL GERAL")->y, top + 18 + 3 * 12 + 5 * 5);
    // The last 1 is the label's own offset within the footer band, which starts 7 mm above the
    // bottom margin.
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
    // The components are kept by reference because the model is later asked for the texts of each
    // one by its address.
    DBText &amount = r.detail().addDBText("VALOR", {100, 0, 25, 4}, f8, Qt::AlignRight, kAmount);
    DBText &comp = r.detail().addDBText("COMPENSADO", {130, 0, 25, 4}, f8, Qt::AlignRight, kAmount);
    comp.blankWhenZero = true;

    g.footer().height = 5;
    DBCalc &sum = g.footer().addDBCalc("VALOR", CalcType::Sum, {100, 0, 25, 4}, f8, Qt::AlignRight, kAmount);
    // Ties the calculation to the group, so that it starts afresh for each supplier. The
    // calculations in the summary have no such group and run over all rows.
    sum.resetGroup = &g;
    DBCalc &max = g.footer().addDBCalc("COMPENSADO", CalcType::Max, {130, 0, 25, 4}, f8, Qt::AlignRight, kAmount);
    max.resetGroup = &g;
    // Affects only the printed text: Gama's maximum is blank, yet value() still gives the balance
    // a zero to subtract.
    max.blankWhenZero = true;
    Variable &balance = g.footer().addVariable({160, 0, 25, 4}, f8, Qt::AlignRight, kBalance);
    // Reads the two calculations of the same footer, so it must be evaluated after the group's
    // last row has been added and before they are reset: 350.50 - 30 = 320.50 for Alfa.
    balance.onCalc = [&] { return QVariant(sum.value() - max.value()); };

    r.summary().height = 5;
    DBCalc &total = r.summary().addDBCalc("VALOR", CalcType::Sum, {100, 0, 25, 4}, f8, Qt::AlignRight, kAmount);
    DBCalc &totalCompensated = r.summary().addDBCalc("COMPENSADO", CalcType::Sum, {130, 0, 25, 4}, f8, Qt::AlignRight, kAmount);
    totalCompensated.blankWhenZero = true;
    DBCalc &maxAll = r.summary().addDBCalc("COMPENSADO", CalcType::Max, {190, 0, 25, 4}, f8, Qt::AlignRight, kAmount);
    Variable &grand = r.summary().addVariable({160, 0, 25, 4}, f8, Qt::AlignRight, kBalance);
    // The same sum over the whole run: 1,360.50 - 1,230.00 = 130.50.
    grand.onCalc = [&] { return QVariant(total.value() - totalCompensated.value()); };
    DBText &lastName = r.summary().addDBText("NOME", {250, 0, 25, 4}, f8);
    Variable &zero = r.summary().addVariable({220, 0, 25, 4}, f8, Qt::AlignRight, kBalance);
    // A difference of exactly zero, to show that zero takes the first section of the format and is
    // not left blank.
    zero.onCalc = [&] { return QVariant(total.value() - total.value()); };

    const auto m = r.generate();
    // Row 4 holds a zero and prints "0,00", because only the other column is set to leave zeros
    // blank.
    QCOMPARE(m->textsOf(&amount), (QStringList{"100,00", "250,50", "1.000,00", "0,00", "10,00"}));
    QCOMPARE(m->textsOf(&comp), (QStringList{"30,00", "", "1.200,00", "", ""}));
    // One footer per supplier, also for the supplier with a single advance;
    // each calculation starts again at its group.
    QCOMPARE(m->textsOf(&sum), (QStringList{"350,50", "1.000,00", "10,00"}));
    QCOMPARE(m->textsOf(&max), (QStringList{"30,00", "1.200,00", ""}));
    // Beta's compensation exceeds its advance, 1,000 - 1,200, which brings in the section with
    // parentheses.
    QCOMPARE(m->textsOf(&balance), (QStringList{"320,50", "(200,00)", "10,00"}));
    QCOMPARE(m->textsOf(&total), QStringList{"1.360,50"});
    QCOMPARE(m->textsOf(&totalCompensated), QStringList{"1.230,00"});
    QCOMPARE(m->textsOf(&maxAll), QStringList{"1.200,00"});
    QCOMPARE(m->textsOf(&grand), QStringList{"130,50"});
    QCOMPARE(m->textsOf(&zero), QStringList{"0,00"});
    // After the data the summary still reads the last row.
    QCOMPARE(m->textsOf(&lastName), QStringList{"Gama"});
    // After the run a variable keeps its last result, here that of Gama's footer: 10 - 0.
    QCOMPARE(balance.value().toDouble(), 10.0);

    // Right-aligned texts carry their measured width for the devices.
    const PageItem *it = m->itemsOf(&sum).front();
    QCOMPARE(it->alignment(), Qt::AlignRight);
    // The width is that of the text, so it has to be less than the 25 mm of the box.
    QVERIFY(it->textWidth > 5 && it->textWidth < 25);

    // A second run starts every total from zero again.
    const auto again = r.generate();
    QCOMPARE(again->textsOf(&total), QStringList{"1.360,50"});
    QCOMPARE(again->textsOf(&sum), (QStringList{"350,50", "1.000,00", "10,00"}));
}

// Page numbers in the expected lists count from 0. A group is as tall as its header of 10, its
// rows of 50 each and its footer.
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
    // Gama starts at 190 mm: its header ends at 200 and row 4 at 250. Row 5 would end at 300,
    // beyond the 284.3 mm of the body, and goes to the next page.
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
    // A height of 0, as in the first two cases, leaves the whole body to the groups.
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
    // In the tall case Alfa's rows end at 160 mm and its footer of 200 goes to page 1. The 84.3 mm
    // left there are too few for Beta, which moves to page 2 and ends at 260. Gama's header still
    // fits below it, and its rows go to page 3.
    QCOMPARE(pagesOf(*m, name), headerPages);
    QCOMPARE(pagesOf(*m, key), detailPages);
    // A moved group starts at the top of its page.
    if (keep && titleHeight == 0)
        COMPARE_MM(itemsOf(*m, name, 1).front()->y, 6.35);
}

// Only the memo can change the height of a row, so the distances between the keys, which sit at
// the top of the band, measure how far each row was stretched.
void TestReportLayout::memoStretchesBand()
{
    Report r;
    DBPipeline pipe(m_master.get());
    r.pipeline = &pipe;
    r.detail().height = 5;
    DBText &key = r.detail().addDBText("CHAVE", {0, 0, 15, 5});
    // The memo starts 0.5 mm down and is 4 mm high in a band of 5, which leaves 0.5 mm below it.
    DBMemo &memo = r.detail().addDBMemo("DOC", {20, 0.5, 30, 4}, Font("Arial", 8));

    const auto m = r.generate();
    const auto keys = itemsOf(*m, key);
    QCOMPARE(keys.size(), size_t(5));

    // Row 1: a long text wraps into several lines, whole words only, each
    // line within the box.
    std::vector<const PageItem *> lines1;
    // Lines of all rows come back together; those above the second row's key belong to the first
    // row.
    for (const PageItem *it : itemsOf(*m, memo)) {
        if (it->y < keys[1]->y)
            lines1.push_back(it);
    }
    QVERIFY2(lines1.size() >= 3, "the long text should wrap");
    QStringList joined;
    // Taken from the first line and expected of the rest: each line must start exactly one line
    // height below the one before.
    const double lh = lines1.front()->h;
    for (size_t i = 0; i < lines1.size(); ++i) {
        const PageItem *line = lines1[i];
        COMPARE_MM(line->y, keys[0]->y + 0.5 + double(i) * lh);
        // The extra 0.01 mm allows for rounding in the measured width.
        QVERIFY2(m->fonts().widthMm(line->font, line->text) <= 30.01, qPrintable(line->text));
        QVERIFY(!line->text.startsWith(' ') && !line->text.endsWith(' '));
        joined << line->text;
    }
    // Joining the lines with single spaces must restore the text, which shows that wrapping lost,
    // repeated or split no word.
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

// Uses a query of 120 rows, enough for two full pages and a third with 20 rows.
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
    // The total is known only when the last page has been laid out, yet the first page has to show
    // it too.
    SystemVariable &pages = r.pageFooter().addSystemVariable(SystemVar::PageCount, {192, 2, 10, 5});
    SystemVariable &printed = r.pageFooter().addSystemVariable(SystemVar::PrintDateTime, {100, 2, 40, 5});
    // A fixed time makes the printed text predictable. The seconds are set to 42 and must not
    // appear in it.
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
    // The page header takes its 20 mm on the second page as well, before the first row there.
    COMPARE_MM(itemsOf(*m, n, 1).front()->y, 6.35 + 20);
    // Rows must end above the footer, at 280.65 mm. On a full page the last one ends at 6.35 + 20
    // + 50 * 5 = 276.35.
    for (const PageItem *it : itemsOf(*m, n))
        QVERIFY(it->y + 5 <= 297 - 6.35 - 10 + 0.01);
    QVERIFY(itemsOf(*m, pageNo).front()->textWidth > 0);
}

// Places one component of each kind in a single page header and compares the items made from them
// with the design, shifted by the margins.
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
    // As wide as the page between its margins: 297 - 2 * 6.35 = 284.3 mm.
    Line &rule = h.addLine({0, 15.9, 284.3, 0});
    // The line lies on the right edge of its box, not across it: the box runs from 10 to 15 mm, so
    // the item is at 15 with no width and the full height of 8.
    Line &side = h.addLine({10, 0, 5, 8}, LinePosition::Right, 1.5);
    // The last argument turns the border off, leaving a plain grey area behind the code printed at
    // the same place.
    Shape &box = h.addShape({269.9, 37.3, 14.6, 5.0}, QColor(215, 215, 215), false);
    Label &code = h.addLabel("FIN081", {269.9, 37.3, 14.6, 5.0}, Font("Arial", 9, true), Qt::AlignHCenter);
    CheckBox &pend = h.addCheckBox({223.0, 16.1, 6, 6}, true);
    CheckBox &comp = h.addCheckBox({254.3, 16.1, 6, 6}, false);
    Label &cap = h.addLabel("Empresa:", {0, 19.3, 27.5, 4.2}, Font("Arial", 10, true, true), Qt::AlignRight);
    Label &hidden = h.addLabel("oculto", {0, 30, 20, 4});
    hidden.visible = false;
    Label &user = h.addLabel("ppNomeUsuario", {100, 30, 60, 4});
    // Runs ahead of the layout, so the header must print this text and not the one given in the
    // design.
    r.beforePrint = [&] { user.text = QStringLiteral("Usuário: VORTA_APP"); };

    // A band hidden by its before-print handler takes no space.
    Group &g = r.addGroup("FORNECEDOR");
    g.header().height = 7;
    g.header().addLabel("escondido", {0, 0, 20, 5});
    // The band hides itself from within its own handler, so the layout has to look at visible
    // after calling it, not before.
    g.header().beforePrint = [&] { g.header().visible = false; };
    r.detail().height = 5;
    DBText &key = r.detail().addDBText("CHAVE", {0, 0, 20, 5});

    const auto m = r.generate();
    const auto page = m->page(0);
    // Gives the component's item on the first page, or null if there is none or more than one; a
    // hidden component and one printed twice both show up as null.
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
    // The item holds only an index. The picture itself is kept in the model at its own 40 by 20
    // pixels, whatever size its box has.
    QCOMPARE(m->image(img->image).size(), QSize(40, 20));

    const PageItem *line = one(rule);
    QCOMPARE(line->kind, ItemKind::Line);
    COMPARE_MM(line->y, o + 15.9);
    COMPARE_MM(line->w, 284.3);
    COMPARE_MM(line->h, 0);
    const PageItem *vline = one(side);
    // 6.35 for the margin, 10 for the left edge of the box and 5 for its width.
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
    // The item's font is an index into the model's font table, where the original specification
    // can be read back.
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
    // The rows start directly below the 42.6 mm page header; had the hidden group header taken its
    // 7 mm, they would be lower.
    COMPARE_MM(itemsOf(*m, key).front()->y, o + 42.6);
    // Nine visible header components and five keys make 14 items.
    QVERIFY(page.size() > 10);
}

// Takes one report through two failures and then a successful run, to show that an error leaves
// nothing behind that would block the next attempt.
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
        // The message has to name the field, so that the faulty component can be found in the
        // design.
        QVERIFY(e.message().contains("NAO_EXISTE"));
    }
    // A failed run must clear its running state and leave no half-finished pages to be shown or
    // printed.
    QVERIFY(!r.isGenerating());
    QVERIFY(!r.pages());

    t.field = QStringLiteral("nome");   // names compare without case
    Group &g = r.addGroup("SEM_CAMPO");
    // The detail field is valid by now, so the failure can only come from the group's break field.
    QVERIFY_THROWS_EXCEPTION(ReportError, r.generate());
    // Also in lower case, so the break field is looked up without regard to case just like the
    // text's field.
    g.breakField = QStringLiteral("fornecedor");
    const auto m = r.generate();
    QCOMPARE(m->textsOf(&t).size(), 5);
}

QTEST_MAIN(TestReportLayout)
#include "tst_reportlayout.moc"
