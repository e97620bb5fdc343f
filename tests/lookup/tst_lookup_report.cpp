// The multi-selection search dialog for reports against the demo
// commitments: ticks over in-memory rows, the active-flag bar, the one-row
// rule, and every way a call ends without a result.
#include "LookupTestSupport.h"
#include "TestLocale.h"
#include "lookup/C_PesquisaGlobal5Report.h"
#include "lookup/ReportGridModel.h"
#include "lookup/ReportRowDelegate.h"
#include "platform/db/Query.h"
#include "platform/ui/Application.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableView>
#include <QToolButton>
#include <QtTest>
#include <memory>

namespace {

// Five commitments enabled for finance, newest code first.
QString multiStatement()
{
    // The filter leaves codes 101 to 105 out of the seven commitments. Descending order makes the
    // query's order differ from the grid's ascending sort, which the tick tests depend on.
    return QStringLiteral("SELECT 0 AS SEL, descricao \"Descrição\", codigo_empenho \"Código\" "
                          "FROM vorta_ger.empenho WHERE tipo_empenho_financeiro = 1 "
                          "ORDER BY codigo_empenho DESC");
}

// Every commitment with its active flag last.
QString flagStatement()
{
    return QStringLiteral("SELECT descricao \"Descrição\", codigo_empenho \"Código\", ativo "
                          "FROM vorta_ger.empenho ORDER BY codigo_empenho");
}

// Prepares a multi-selection call. Field numbers do not count the SEL column, so 1 is "Descrição"
// and 2 is "Código". Open() resets the record, so this has to be called again before another such
// call.
void fillMulti(TF_PesquisaGlobal5Report &dlg)
{
    TParametrosPesquisa &p = dlg.parametrosPesquisa;
    p.Sql = multiStatement();
    p.utilizaMultiplasSelecao = true;
    p.ResultField = 2;
    p.DefaultField = 1;
}

// Reads the codes from the query itself, so sorting in the grid does not affect the order
// returned.
QStringList queryCodes(TF_PesquisaGlobal5Report &dlg)
{
    QStringList out;
    const int f = dlg.Query->fieldIndex(QStringLiteral("Código"));
    for (int r = 0; r < dlg.Query->recordCount(); ++r)
        out << dlg.Query->valueAt(r, f).toString();
    return out;
}

QList<bool> ticks(TF_PesquisaGlobal5Report &dlg)
{
    QList<bool> out;
    for (int r = 0; r < dlg.gridModel()->rowCount(); ++r)
        out << dlg.gridModel()->isTicked(r);
    return out;
}

// Holds the record's default values: result field 1, search field 2, operator 3, single selection
// and no statement. Open() must leave the record like this however it ends, so that one call's
// settings do not reach the next.
bool isReset(const TParametrosPesquisa &p)
{
    return p.Sql.isEmpty() && p.ResultField.toInt() == 1 && p.DefaultField.toInt() == 2
           && p.DefaultOperator.toInt() == 3 && p.nomeCampoAtivo.isEmpty() && p.Style == pgWordSearch
           && !p.utilizaMultiplasSelecao;
}

// Finds a column by the title the user sees; -1 if no column has it.
int gridColumnOf(TF_PesquisaGlobal5Report &dlg, const QString &caption)
{
    for (int c = 0; c < dlg.gridModel()->columnCount(); ++c)
        if (dlg.gridModel()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString() == caption)
            return c;
    return -1;
}

} // namespace

// Open() returns an optional list, and the cases keep its two empty forms apart: no value means
// that the call was cancelled or failed, an empty list that it was accepted with nothing ticked.
// Where that matters, value_or gets a "none" entry, which no commitment code equals. The clicking
// happens in ModalDriver callbacks while Open() blocks, and the dialog's record is filled before
// each call.
class TestLookupReport : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void ticksComeBackInQueryOrder_data();
    void ticksComeBackInQueryOrder();
    void oneRowIsAcceptedAtOnce_data();
    void oneRowIsAcceptedAtOnce();
    void invertTwiceRestoresEveryTick();
    void selectAllAndNone();
    void doubleClickTicksAndAccepts();
    void singleSelectionReturnsTheCurrentRow();
    void columnsFollowEachCall();
    void flagBar();
    void rowColours();
    void ticksNeverReachTheDatabase();
    void endsWithoutResult_data();
    void endsWithoutResult();
    void cancellingResetsTheRecord_data();
    void cancellingResetsTheRecord();
    void userSearchErrorKeepsTheDialog();

    void screenshots();

private:
    std::unique_ptr<LookupDatabase> m_db;
};

void TestLookupReport::initTestCase()
{
    useBrazilianLocale();
    ui::Application::instance();
    m_db = std::make_unique<LookupDatabase>();
}

void TestLookupReport::cleanupTestCase()
{
    m_db.reset();
}

void TestLookupReport::ticksComeBackInQueryOrder_data()
{
    QTest::addColumn<QList<int>>("gridRows");   // ticked after sorting by code, ascending
    QTest::addColumn<QStringList>("expected");
    // Accepting without a tick is still a result: an empty list, not a missing one.
    QTest::newRow("nothing ticked") << QList<int>{} << QStringList{};
    // Sorted ascending, grid rows 0 to 4 are codes 101 to 105. Rows 0 and 3 are 101 and 104, and
    // they come back in the query's descending order.
    QTest::newRow("two rows") << QList<int>{0, 3} << QStringList{"104", "101"};
    // The clicks fall on 105, 102 and 103 in that order, so the expected list matches neither the
    // order of ticking nor the grid's sort.
    QTest::newRow("three rows") << QList<int>{4, 1, 2} << QStringList{"105", "103", "102"};
}

void TestLookupReport::ticksComeBackInQueryOrder()
{
    QFETCH(QList<int>, gridRows);
    QFETCH(QStringList, expected);
    TF_PesquisaGlobal5Report dlg;
    fillMulti(dlg);
    QStringList listed;
    ModalDriver driver([&](QDialog *) {
        listed = queryCodes(dlg);
        QTableView *grid = dlg.cxGrid1DBTableView1;
        // The grid's own sort shows the rows in another order than the query's.
        clickTitle(grid, gridColumnOf(dlg, QStringLiteral("Código")));
        // Alternates the two ways of ticking: the first row by a click on its check cell, the next
        // by Space. The click on column 1 before Space just makes the row current.
        bool space = false;
        for (int row : gridRows) {
            if (space) {
                clickCell(grid, row, 1);
                QTest::keyClick(grid, Qt::Key_Space);
            } else {
                clickCell(grid, row, lookup::ReportGridModel::CheckColumn);
            }
            space = !space;
        }
        dlg.B_OK->click();
    });
    const std::optional<QStringList> result = dlg.Open();
    QVERIFY(driver.ran());
    QCOMPARE(listed, (QStringList{"105", "104", "103", "102", "101"}));
    QVERIFY(result.has_value());
    QCOMPARE(*result, expected);
    QVERIFY(isReset(dlg.parametrosPesquisa));
    QVERIFY(!dlg.Query->isOpen());
}

void TestLookupReport::oneRowIsAcceptedAtOnce_data()
{
    QTest::addColumn<bool>("multi");
    QTest::addColumn<bool>("byUser");
    // The first two rows never show the dialog, because the very first search finds one row. In
    // the third the dialog opens on the full list and the user narrows it.
    QTest::newRow("first search, multi-selection") << true << false;
    QTest::newRow("first search, single selection") << false << false;
    QTest::newRow("user's search, multi-selection") << true << true;
}

void TestLookupReport::oneRowIsAcceptedAtOnce()
{
    QFETCH(bool, multi);
    QFETCH(bool, byUser);
    TF_PesquisaGlobal5Report dlg;
    fillMulti(dlg);
    if (!multi) {
        // Without multi-selection the statement needs no SEL column; the search text alone narrows
        // the commitments to one.
        dlg.parametrosPesquisa.utilizaMultiplasSelecao = false;
        dlg.parametrosPesquisa.Sql = QStringLiteral("SELECT descricao \"Descrição\", codigo_empenho \"Código\" "
                                                    "FROM vorta_ger.empenho");
    }
    // Text already in the box takes part in the first search. With "fretes" there, Open() finds
    // one row and returns at once; with an empty box it lists the five commitments and waits for
    // the user.
    dlg.Word_Search->setText(byUser ? QString() : QStringLiteral("fretes"));
    ModalDriver driver([&](QDialog *) {
        QTest::keyClicks(dlg.Word_Search, QStringLiteral("fretes"));
        dlg.B_Localiza->click();
    });
    const std::optional<QStringList> result = dlg.Open();
    // The callback runs only when the dialog is shown, so this checks that the window appeared in
    // the user's search and in neither of the others.
    QCOMPARE(driver.ran(), byUser);
    QVERIFY(result.has_value());
    QCOMPARE(*result, QStringList{"102"});   // never ticked
}

void TestLookupReport::invertTwiceRestoresEveryTick()
{
    TF_PesquisaGlobal5Report dlg;
    fillMulti(dlg);
    QList<bool> before, once, twice;
    ModalDriver driver([&](QDialog *) {
        clickCell(dlg.cxGrid1DBTableView1, 0, lookup::ReportGridModel::CheckColumn);
        clickCell(dlg.cxGrid1DBTableView1, 2, lookup::ReportGridModel::CheckColumn);
        // A click outside the check column makes row 3 current and leaves its tick alone, which
        // gives the invert button a current row to keep.
        clickCell(dlg.cxGrid1DBTableView1, 3, 1);
        before = ticks(dlg);
        dlg.b_InverterSelecao->click();
        once = ticks(dlg);
        QCOMPARE(dlg.cxGrid1DBTableView1->currentIndex().row(), 3);   // the current row stays
        dlg.b_InverterSelecao->click();
        twice = ticks(dlg);
        dlg.B_OK->click();
    });
    const std::optional<QStringList> result = dlg.Open();
    QVERIFY(driver.ran());
    QCOMPARE(before, (QList<bool>{true, false, true, false, false}));
    QCOMPARE(once, (QList<bool>{false, true, false, true, true}));
    QCOMPARE(twice, before);
    // Rows 0 and 2 of the descending list are 105 and 103, the ticks left after two inversions.
    QCOMPARE(result.value_or(QStringList{"none"}), (QStringList{"105", "103"}));
}

void TestLookupReport::selectAllAndNone()
{
    TF_PesquisaGlobal5Report dlg;
    fillMulti(dlg);
    QList<bool> all, none;
    ModalDriver driver([&](QDialog *) {
        QVERIFY(dlg.pnlMultiplasSelecao->isVisible());
        QCOMPARE(dlg.b_SelecionarTodos->toolTip(), QStringLiteral("Selecionar Todos"));
        QCOMPARE(dlg.b_DesmarcarTodos->toolTip(), QStringLiteral("Desmarcar Todos"));
        QCOMPARE(dlg.b_InverterSelecao->toolTip(), QStringLiteral("Inverter Seleção"));
        dlg.b_SelecionarTodos->click();
        all = ticks(dlg);
        dlg.b_DesmarcarTodos->click();
        none = ticks(dlg);
        // Everything is ticked again after being cleared, so the accepted list depends on this
        // last click and also shows that clearing does not block a later selection.
        dlg.b_SelecionarTodos->click();
        dlg.B_OK->click();
    });
    const std::optional<QStringList> result = dlg.Open();
    QVERIFY(driver.ran());
    QCOMPARE(all, QList<bool>(5, true));
    QCOMPARE(none, QList<bool>(5, false));
    QCOMPARE(result.value_or(QStringList{}), (QStringList{"105", "104", "103", "102", "101"}));
}

void TestLookupReport::doubleClickTicksAndAccepts()
{
    TF_PesquisaGlobal5Report dlg;
    fillMulti(dlg);
    ModalDriver driver([&](QDialog *) {
        clickCell(dlg.cxGrid1DBTableView1, 4, lookup::ReportGridModel::CheckColumn);
        // Row 1, code 104, must end up ticked although the helper sends a single click before the
        // double click. OK is never pressed: the double click itself accepts, together with the
        // earlier tick on row 4, code 101.
        doubleClickCell(dlg.cxGrid1DBTableView1, 1, lookup::ReportGridModel::CheckColumn);
    });
    const std::optional<QStringList> result = dlg.Open();
    QVERIFY(driver.ran());
    QCOMPARE(result.value_or(QStringList{"none"}), (QStringList{"104", "101"}));
}

void TestLookupReport::singleSelectionReturnsTheCurrentRow()
{
    TF_PesquisaGlobal5Report dlg;
    dlg.parametrosPesquisa.Sql = QStringLiteral("SELECT descricao \"Descrição\", codigo_empenho \"Código\" "
                                                "FROM vorta_ger.empenho WHERE tipo_empenho_financeiro = 1 "
                                                "ORDER BY 2");
    dlg.parametrosPesquisa.ResultField = 2;
    dlg.parametrosPesquisa.DefaultField = 1;
    ModalDriver driver([&](QDialog *) {
        QVERIFY(!dlg.pnlMultiplasSelecao->isVisible());
        QVERIFY(!dlg.pnlAtivo->isVisible());
        // The check column stays in the grid's model and is merely hidden for a single selection,
        // so data columns start at 1 in both modes.
        QVERIFY(dlg.cxGrid1DBTableView1->isColumnHidden(lookup::ReportGridModel::CheckColumn));
        // The list is ascending from 101, so row 3 is 104; Return takes the current row without
        // any tick.
        clickCell(dlg.cxGrid1DBTableView1, 3, 1);
        QTest::keyClick(dlg.cxGrid1DBTableView1, Qt::Key_Return);
    });
    const std::optional<QStringList> result = dlg.Open();
    QVERIFY(driver.ran());
    QCOMPARE(result.value_or(QStringList{}), QStringList{"104"});
}

void TestLookupReport::columnsFollowEachCall()
{
    TF_PesquisaGlobal5Report dlg;
    QList<bool> wide, narrow;
    QStringList wideColumns;
    // Notes for each grid column whether it is visible. The grid has a fixed set of 11 columns,
    // the check column and ten for data, and a call shows as many as its statement needs.
    auto shown = [&] {
        QList<bool> out;
        for (int c = 0; c < lookup::ReportGridModel::ColumnCount; ++c)
            out << !dlg.cxGrid1DBTableView1->isColumnHidden(c);
        return out;
    };
    {
        fillMulti(dlg);
        // Replaces the statement from fillMulti with one that has four data columns beside SEL.
        dlg.parametrosPesquisa.Sql = QStringLiteral(
            "SELECT 0 AS SEL, descricao \"Descrição\", codigo_empenho \"Código\", conta_contabil \"Conta\", "
            "codigo_grupo_empenho \"Grupo\" FROM vorta_ger.empenho");
        // SEL is not counted, so 3 is "Conta". The operator keeps its default, which the callback
        // sees as "Contendo".
        dlg.parametrosPesquisa.DefaultField = 3;
        ModalDriver driver([&](QDialog *) {
            wide = shown();
            for (int i = 0; i < dlg.ComboBox1->count(); ++i)
                wideColumns << dlg.ComboBox1->itemText(i);
            QCOMPARE(dlg.ComboBox1->currentText(), QStringLiteral("Conta"));
            QCOMPARE(dlg.ComboBox2->currentText(), QStringLiteral("Contendo"));
            QCOMPARE(dlg.cxGrid1DBTableView1->columnWidth(lookup::ReportGridModel::CheckColumn), 41);
            QCOMPARE(dlg.gridModel()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QString());
            dlg.B_Cancela->click();
        });
        QVERIFY(!dlg.Open().has_value());
        QVERIFY(driver.ran());
    }
    {
        // Only the statement is set for the second call. Everything else comes from the reset
        // after the first, so the check column must be hidden again and the "Conta" and "Grupo"
        // columns must not linger.
        dlg.parametrosPesquisa.Sql = QStringLiteral("SELECT descricao \"Descrição\", codigo_empenho \"Código\" "
                                                    "FROM vorta_ger.empenho");
        ModalDriver driver([&](QDialog *) {
            narrow = shown();
            dlg.B_Cancela->click();
        });
        QVERIFY(!dlg.Open().has_value());
        QVERIFY(driver.ran());
    }
    QCOMPARE(wideColumns, (QStringList{"Descrição", "Código", "Conta", "Grupo"}));
    QCOMPARE(wide, (QList<bool>{true, true, true, true, true, false, false, false, false, false, false}));
    QCOMPARE(narrow, (QList<bool>{false, true, true, false, false, false, false, false, false, false, false}));
}

void TestLookupReport::flagBar()
{
    MessageLog log;
    TF_PesquisaGlobal5Report dlg;
    dlg.parametrosPesquisa.Sql = flagStatement();
    dlg.parametrosPesquisa.ResultField = 2;
    dlg.parametrosPesquisa.DefaultField = 1;
    dlg.chkAtivos->setChecked(false);    // showing ticks it again
    dlg.chkInativos->setChecked(true);
    QStringList onShow, both, inactiveOnly, afterMessage, columns;
    QString activeLine, messageLine;
    QList<bool> red;
    ModalDriver driver([&](QDialog *) {
        QVERIFY(dlg.pnlAtivo->isVisible());
        QVERIFY(dlg.chkAtivos->isChecked());
        QVERIFY(!dlg.chkInativos->isChecked());
        // The flag column drives the check boxes and the row colour; it must not be offered as a
        // search column.
        for (int i = 0; i < dlg.ComboBox1->count(); ++i)
            columns << dlg.ComboBox1->itemText(i);
        onShow = queryCodes(dlg);
        // The flag condition is the last line of the query's statement, so reading that line shows
        // which filter is in force.
        activeLine = dlg.Query->sql().last();
        // With both boxes ticked, active and inactive commitments are listed together, all seven.
        dlg.chkInativos->click();
        both = queryCodes(dlg);
        for (int r = 0; r < dlg.gridModel()->rowCount(); ++r)
            red << (dlg.gridModel()->index(r, 1).data(Qt::ForegroundRole).value<QColor>() == QColor(Qt::red));
        // Unticks the active box, which leaves the inactive commitments alone.
        dlg.chkAtivos->click();
        inactiveOnly = queryCodes(dlg);
        messageLine = dlg.Query->sql().last();
        dlg.chkInativos->click();   // neither: the message, the list stays
        afterMessage = queryCodes(dlg);
        // An unchanged last line shows that the refused click did not alter the statement behind
        // the list.
        QCOMPARE(dlg.Query->sql().last(), messageLine);
        dlg.B_Cancela->click();
    });
    QVERIFY(!dlg.Open().has_value());
    QVERIFY(driver.ran());
    QCOMPARE(columns, (QStringList{"Descrição", "Código"}));
    QCOMPARE(onShow, (QStringList{"101", "102", "103", "104", "106"}));
    QCOMPARE(activeLine, QStringLiteral(" AND ATIVO = 1 "));
    QCOMPARE(both, (QStringList{"101", "102", "103", "104", "105", "106", "107"}));
    // Rows 4 and 6 of the full list are 105 and 107, the same codes the inactive filter returns.
    QCOMPARE(red, (QList<bool>{false, false, false, false, true, false, true}));
    QCOMPARE(inactiveOnly, (QStringList{"105", "107"}));
    QCOMPARE(messageLine, QStringLiteral(" AND ATIVO = 0 "));
    QCOMPARE(afterMessage, inactiveOnly);
    QCOMPARE(log.entries.size(), 1);
    QCOMPARE(log.entries.first().icon, ui::Msg::Icon::Information);
    QCOMPARE(log.entries.first().text, QStringLiteral("Informe uma das situações, \"Ativo\" ou \"Inativo\" !"));
}

// Checks the painted pixels, not the model's colours. The picture and the row rectangles are taken
// inside the callback while the grid is on screen, and the pixels are counted after the dialog has
// closed.
void TestLookupReport::rowColours()
{
    TF_PesquisaGlobal5Report dlg;
    dlg.parametrosPesquisa.Sql = flagStatement();
    dlg.parametrosPesquisa.DefaultField = 1;
    QImage picture;
    QRect selectedRow, inactiveRow, activeRow;
    ModalDriver driver([&](QDialog *) {
        // Lists the inactive commitments too; without them there would be no red row and row 4
        // would be another code.
        dlg.chkInativos->click();
        QTableView *grid = dlg.cxGrid1DBTableView1;
        clickCell(grid, 1, 1);
        auto rowRect = [&](int row) {
            return grid->visualRect(grid->model()->index(row, 1)).united(
                grid->visualRect(grid->model()->index(row, 2)));
        };
        selectedRow = rowRect(1);
        inactiveRow = rowRect(4);   // code 105, inactive
        activeRow = rowRect(3);
        // Grabbing the viewport, not the whole grid, keeps the picture in the coordinates
        // visualRect uses, with no offset for headers.
        picture = grid->viewport()->grab().toImage();
        dlg.B_Cancela->click();
    });
    dlg.Open();
    QVERIFY(driver.ran());
    QVERIFY(!picture.isNull());
    // Counts the pixels of a rectangle that pass a test. The area is first clipped to the picture,
    // because reading a pixel outside an image is invalid.
    auto countColour = [&](const QRect &r, auto test) {
        int n = 0;
        const QRect area = r.intersected(picture.rect());
        // QRect's bottom and right are the last pixels inside it, hence <=: a row with top 0 and
        // height 20 has bottom 19.
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                n += test(QColor(picture.pixel(x, y)));
        return n;
    };
    // Three pixels in from the left edge at half height, chosen to meet the row's background and
    // not its text.
    const QPoint inside = selectedRow.topLeft() + QPoint(3, selectedRow.height() / 2);
    QCOMPARE(QColor(picture.pixel(inside)), lookup::ReportRowDelegate::SelectedBackground);
    // Text edges are smoothed into blends of two colours, so both tests accept a range and the
    // checks ask for more than ten matching pixels instead of an exact count.
    auto white = [](const QColor &c) { return c.red() > 240 && c.green() > 240 && c.blue() > 240; };
    auto reddish = [](const QColor &c) { return c.red() > 150 && c.green() < 90 && c.blue() < 90; };
    QVERIFY(countColour(selectedRow, white) > 10);          // white text on dark blue
    QVERIFY(countColour(inactiveRow, reddish) > 10);        // red text
    // An active row without a single reddish pixel shows that the red follows the flag and is not
    // painted on every row.
    QCOMPARE(countColour(activeRow, reddish), 0);
}

void TestLookupReport::ticksNeverReachTheDatabase()
{
    // Here sel is a stored column, unlike the constant 0 in the other statements, so a tick
    // written back to the database would leave a trace.
    QVERIFY(m_db->exec(QStringLiteral("CREATE TABLE lookup_marcas (sel numeric(1) NOT NULL DEFAULT 0, "
                                      "codigo numeric(4), nome varchar(20))")));
    QVERIFY(m_db->exec(QStringLiteral("INSERT INTO lookup_marcas (codigo, nome) VALUES (1, 'um'), (2, 'dois'), (3, 'três')")));
    TF_PesquisaGlobal5Report dlg;
    dlg.parametrosPesquisa.Sql = QStringLiteral("SELECT sel, nome \"Nome\", codigo \"Código\" FROM lookup_marcas ORDER BY codigo");
    dlg.parametrosPesquisa.utilizaMultiplasSelecao = true;
    // With SEL not counted, field 1 is "Nome", so the result is a name and not a code.
    dlg.parametrosPesquisa.ResultField = 1;
    dlg.parametrosPesquisa.DefaultField = 1;
    ModalDriver driver([&](QDialog *) {
        // Ticks all three rows, then clears them by inverting; the click on row 2 leaves just
        // "três" ticked. Each tick control is used at least once before the table is read.
        dlg.b_SelecionarTodos->click();
        dlg.b_InverterSelecao->click();
        clickCell(dlg.cxGrid1DBTableView1, 2, lookup::ReportGridModel::CheckColumn);
        dlg.B_OK->click();
    });
    const std::optional<QStringList> result = dlg.Open();
    QVERIFY(driver.ran());
    QCOMPARE(result.value_or(QStringList{}), QStringList{"três"});
    QSqlQuery q(QSqlDatabase::database(QStringLiteral("host")));
    // The stored column started at 0 in all three rows, so any tick saved as 1 would raise the
    // sum.
    QVERIFY(q.exec(QStringLiteral("SELECT sum(sel) FROM lookup_marcas")) && q.next());
    QCOMPARE(q.value(0).toInt(), 0);
}

void TestLookupReport::endsWithoutResult_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("multi");
    QTest::newRow("statement the database rejects") << "SELECT nada FROM tabela_que_nao_existe" << false;
    QTest::newRow("empty statement") << "" << false;
    // SEL plus eleven data columns, one more than the ten data columns the grid has.
    QTest::newRow("more columns than the grid")
        << "SELECT 0 AS SEL, 1 a, 2 b, 3 c, 4 d, 5 e, 6 f, 7 g, 8 h, 9 i, 10 j, 11 k FROM dual" << true;
    // Multi-selection is asked for, but the statement supplies no SEL column to tick.
    QTest::newRow("multi-selection without SEL") << "SELECT descricao \"Descrição\", 1 \"Um\" FROM vorta_ger.empenho" << true;
    // The word ATIVO anywhere asks for the flag column, which this result lacks.
    QTest::newRow("mentions INATIVO")
        << "SELECT descricao \"Descrição\", codigo_empenho \"Código\" FROM vorta_ger.empenho WHERE descricao <> 'INATIVO'"
        << false;
    // Search field 1 is the json column, which the database cannot compare with a search text, so
    // the first search already fails.
    QTest::newRow("search column that cannot be searched")
        << "SELECT CAST('{}' AS json) \"Dados\", 1 \"Um\" FROM dual" << false;
}

void TestLookupReport::endsWithoutResult()
{
    QFETCH(QString, sql);
    QFETCH(bool, multi);
    MessageLog log;
    TF_PesquisaGlobal5Report dlg;
    dlg.parametrosPesquisa.Sql = sql;
    dlg.parametrosPesquisa.utilizaMultiplasSelecao = multi;
    dlg.parametrosPesquisa.DefaultField = 1;
    // Not expected to run. Should the dialog appear after all, OK closes it, so the case fails on
    // its checks instead of waiting for input.
    ModalDriver driver([&](QDialog *) { dlg.B_OK->click(); });
    QVERIFY(!dlg.Open().has_value());
    QVERIFY(!driver.ran());
    QVERIFY(isReset(dlg.parametrosPesquisa));
    QVERIFY(!dlg.Query->isOpen());
    QVERIFY(!dlg.isVisible());
    QVERIFY(log.entries.isEmpty());   // errors inside Open never leave it
}

void TestLookupReport::cancellingResetsTheRecord_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Cancela") << "cancel";
    QTest::newRow("Escape") << "escape";
    QTest::newRow("window closed") << "close";
}

void TestLookupReport::cancellingResetsTheRecord()
{
    QFETCH(QString, how);
    TF_PesquisaGlobal5Report dlg;
    fillMulti(dlg);
    ModalDriver driver([&](QDialog *) {
        // Leaves a tick behind before cancelling: a result of 105 here would mean that cancelling
        // had returned the selection.
        clickCell(dlg.cxGrid1DBTableView1, 0, lookup::ReportGridModel::CheckColumn);
        if (how == QLatin1String("cancel"))
            dlg.B_Cancela->click();
        else if (how == QLatin1String("escape"))
            QTest::keyClick(dlg.cxGrid1DBTableView1, Qt::Key_Escape);
        else
            dlg.close();
        // Checked inside the callback, so each way of leaving has to hide the dialog at once,
        // before Open() returns.
        QVERIFY(!dlg.isVisible());
    });
    QVERIFY(!dlg.Open().has_value());
    QVERIFY(driver.ran());
    QVERIFY(isReset(dlg.parametrosPesquisa));
    // A second call without filling the record runs an empty statement.
    ModalDriver second([&](QDialog *) { dlg.B_OK->click(); });
    QVERIFY(!dlg.Open().has_value());
    // Were the statement kept from the first call, the dialog would open again and the callback
    // would run.
    QVERIFY(!second.ran());
}

// An error in the user's own search is shown and the dialog stays usable, while an error in the
// first search ends Open() without a message.
void TestLookupReport::userSearchErrorKeepsTheDialog()
{
    MessageLog log;
    TF_PesquisaGlobal5Report dlg;
    fillMulti(dlg);
    bool stayed = false;
    QStringList after;
    ModalDriver driver([&](QDialog *) {
        dlg.RadioIdentico->click();
        dlg.ComboBox1->setCurrentIndex(dlg.ComboBox1->findText(QStringLiteral("Código")));
        dlg.ComboBox2->setCurrentIndex(dlg.ComboBox2->findText(QStringLiteral(">")));
        // "abc" compared with the numeric code by ">" is what makes the database refuse the
        // search.
        QTest::keyClicks(dlg.Word_Search, QStringLiteral("abc"));
        dlg.B_Localiza->click();
        stayed = dlg.isVisible();
        dlg.Word_Search->clear();
        // Column and operator are still set from the failed search, so the new text alone makes it
        // code > 103: 105 and 104 remain.
        QTest::keyClicks(dlg.Word_Search, QStringLiteral("103"));
        dlg.B_Localiza->click();
        after = queryCodes(dlg);
        dlg.b_SelecionarTodos->click();
        dlg.B_OK->click();
    });
    const std::optional<QStringList> result = dlg.Open();
    QVERIFY(driver.ran());
    QVERIFY(stayed);
    // One entry for two searches: the second one ran without a message.
    QCOMPARE(log.entries.size(), 1);
    QCOMPARE(log.entries.first().icon, ui::Msg::Icon::Error);
    QCOMPARE(after, (QStringList{"105", "104"}));
    QCOMPARE(result.value_or(QStringList{}), (QStringList{"105", "104"}));
}

void TestLookupReport::screenshots()
{
    // Skips the case unless a folder is named, so ordinary runs report it as skipped and write no
    // file.
    if (qEnvironmentVariableIsEmpty("LOOKUP_SCREENSHOTS"))
        QSKIP("set LOOKUP_SCREENSHOTS to a folder to save the dialog's picture");
    TF_PesquisaGlobal5Report dlg;
    // Has both SEL and ativo, so one picture shows the selection buttons and the active-flag bar.
    dlg.parametrosPesquisa.Sql = QStringLiteral("SELECT 0 AS SEL, descricao \"Descrição\", codigo_empenho \"Código\", "
                                                "conta_contabil \"Conta Contábil\", ativo "
                                                "FROM vorta_ger.empenho ORDER BY codigo_empenho");
    dlg.parametrosPesquisa.utilizaMultiplasSelecao = true;
    dlg.parametrosPesquisa.DefaultField = 1;
    ModalDriver driver([&](QDialog *) {
        dlg.chkInativos->click();
        // Ticks rows 0 and 2 and makes row 3 current, so the picture holds ticked, plain and
        // selected rows along with the red inactive ones.
        clickCell(dlg.cxGrid1DBTableView1, 0, lookup::ReportGridModel::CheckColumn);
        clickCell(dlg.cxGrid1DBTableView1, 2, lookup::ReportGridModel::CheckColumn);
        clickCell(dlg.cxGrid1DBTableView1, 3, 1);
        screenshot(&dlg, QStringLiteral("PesquisaGlobal5Report"));
        dlg.B_Cancela->click();
    });
    dlg.Open();
}

QTEST_MAIN(TestLookupReport)
#include "tst_lookup_report.moc"
