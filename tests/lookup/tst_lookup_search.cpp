// The search dialogs against the stand-in ERP database: the suppliers of
// the demo data plus three whose names carry a quote, a percent sign and
// digits, driven through their real widgets while they run modally.
#include "LookupTestSupport.h"
#include "TestLocale.h"
#include "lookup/C_PesquisaGlobal.h"
#include "lookup/C_PesquisaGlobal2.h"
#include "lookup/C_PesquisaGlobal5.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"
#include "platform/ui/Application.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>
#include <QtTest>
#include <algorithm>
#include <memory>

namespace {

int countLines(const QStringList &lines, const QString &start)
{
    return int(std::count_if(lines.begin(), lines.end(), [&](const QString &l) { return l.startsWith(start); }));
}

// Words other than "lower" and "same" fall through to upper case, so a mistyped mode in a data row
// runs as "upper" without failing.
QRadioButton *caseRadio(lookup::WordSearchDialog *d, const QString &mode)
{
    if (mode == QLatin1String("lower"))
        return d->RadioMinuscula;
    if (mode == QLatin1String("same"))
        return d->RadioIdentico;
    return d->RadioMaiuscula;
}

} // namespace

// The tests share one database but each builds its own dialog. Open blocks until the dialog ends,
// so a ModalDriver must be set up before the call and its lambda does the clicking meanwhile.
// Values the lambda gathers are compared once Open has returned, and driver.ran() proves that the
// lambda was reached, as otherwise its checks would be skipped unnoticed.
class TestLookupSearch : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    // TF_PesquisaGlobal5
    void wrapsTheStatement_data();
    void wrapsTheStatement();
    void showsTheDefaults_data();
    void showsTheDefaults();
    void search_data();
    void search();
    void searchingTwiceReplacesTheCondition();
    void sortingAfterASearchKeepsIt();
    void howTheDialogEnds_data();
    void howTheDialogEnds();
    void enterInTheSearchTextSearchesAndF3Too();
    void localizarFollowsTheSearchText();
    void searchTextAndCaseKeptBetweenCalls();
    void failingSearchReachesTheHandlerAndTheDialogStays();
    void rejectedStatementEndsOpen();
    void resultFieldBeyondTheColumnsFails();

    // TF_PesquisaGlobal2
    void member2Differences();

    void screenshots();

private:
    // Held by pointer so that it is built in initTestCase, after the locale and the application
    // object, and not together with the test object.
    std::unique_ptr<LookupDatabase> m_db;
};

void TestLookupSearch::initTestCase()
{
    useBrazilianLocale();
    ui::Application::instance();   // errors of handlers reach its handler
    m_db = std::make_unique<LookupDatabase>();
}

void TestLookupSearch::cleanupTestCase()
{
    m_db.reset();
}

// --- TF_PesquisaGlobal5 ----------------------------------------------------

void TestLookupSearch::wrapsTheStatement_data()
{
    // An empty orderField must leave the ORDER BY marker as the last line, so the order inside the
    // caller's statement shows through. A given one adds a quoted ORDER BY line, with the blanks
    // around the name trimmed.
    QTest::addColumn<QString>("orderField");
    QTest::addColumn<QStringList>("tail");
    QTest::addColumn<int>("firstCode");
    QTest::newRow("statement's own order") << QString() << QStringList{"/* Clausula ORDER BY */"} << 9004;
    QTest::newRow("initial order") << QStringLiteral("  Razão Social ")
                                   << QStringList{"/* Clausula ORDER BY */", "ORDER BY \"Razão Social\""} << 0;
}

void TestLookupSearch::wrapsTheStatement()
{
    QFETCH(QString, orderField);
    QFETCH(QStringList, tail);
    QFETCH(int, firstCode);
    // The statement brings a subselect and its own ORDER BY, to prove that it can be nested whole.
    // Column 2 is the code, so descending order puts 9004 first, while the initial order by name
    // puts code 0 there.
    const QString sql = QStringLiteral("SELECT * FROM (") + supplierStatement()
                        + QStringLiteral(") x ORDER BY 2 DESC");
    TF_PesquisaGlobal5 dlg;
    QStringList seen;
    QList<int> rows;
    ModalDriver driver([&](QDialog *) {
        // Read while the dialog is still up, because the query is closed again by the time Open
        // returns.
        seen = dlg.Query->sql();
        rows = codes(dlg.Query);
        dlg.B_Cancela->click();
    });
    const QVariant result = dlg.Open(sql, 2, 1, 1, pgWordSearch, orderField);
    QVERIFY(driver.ran());
    QVERIFY(result.isNull());
    // The statement sits on a line of its own between "SELECT * FROM (" and ") T", with the WHERE
    // marker at index 3. A search puts its condition right after that marker, so the position of
    // these lines matters.
    QCOMPARE(seen, (QStringList{"SELECT * FROM (", sql, ") T", "/* Clausula WHERE */"} + tail));
    // The 18 rows are the codes 0 to 13 and 9001 to 9004, the same ones the "different" row of
    // search_data lists, plus code 0.
    QCOMPARE(rows.size(), 18);
    QCOMPARE(rows.first(), firstCode);   // "< Todos >" sorts first by name
    QVERIFY(!dlg.Query->isOpen());
}

void TestLookupSearch::showsTheDefaults_data()
{
    // The style travels as an int column and is cast back to pgStyle for the call to Open.
    QTest::addColumn<int>("style");
    QTest::newRow("word search") << int(pgWordSearch);
    QTest::newRow("list only") << int(pgSingle);
}

void TestLookupSearch::showsTheDefaults()
{
    QFETCH(int, style);
    const bool bar = style == pgWordSearch;
    TF_PesquisaGlobal5 dlg;
    // Set before Open, to show that a text already there survives the opening and comes up
    // selected, so that typing replaces it.
    dlg.Word_Search->setText(QStringLiteral("alfa"));
    ModalDriver driver([&](QDialog *) {
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Pesquisa "));
        QCOMPARE(dlg.Panel1->isVisible(), bar);
        QCOMPARE(dlg.B_Localiza->isVisible(), bar);
        // The action is checked by being enabled, not visible: with the list-only style its
        // command must be off, not just the bar hidden.
        QCOMPARE(dlg.Localizar1->isEnabled(), bar);
        QVERIFY(!dlg.B_Tabela->isVisible());
        // ROWID is the statement's first column: hidden and not offered,
        // though DefaultField counted it.
        QVERIFY(dlg.DBGrid1->isColumnHidden(0));
        QVERIFY(!dlg.DBGrid1->isColumnHidden(1));
        if (bar) {
            // Three columns less the hidden ROWID leave two to choose from.
            QCOMPARE(dlg.ComboBox1->count(), 2);
            // MatchFixedString ignores case, so the check holds however the database spells the
            // column's name; -1 means that it is not in the list.
            QCOMPARE(dlg.ComboBox1->findText(QStringLiteral("rowid"), Qt::MatchFixedString), -1);
            QCOMPARE(dlg.ComboBox1->currentText(), QStringLiteral("Razão Social"));
            QCOMPARE(dlg.ComboBox2->currentText(), QStringLiteral("Contendo"));
            // focusWidget() of the dialog names the child that holds its focus even when the
            // window is not the active one, so the check does not depend on the desktop.
            QCOMPARE(dlg.focusWidget(), dlg.Word_Search);
            QCOMPARE(dlg.Word_Search->selectedText(), QStringLiteral("alfa"));
            QVERIFY(dlg.B_Localiza->isEnabled());
        } else {
            QCOMPARE(dlg.focusWidget(), dlg.DBGrid1);
        }
        dlg.B_Cancela->click();
    });
    // The column numbers count from 1 and include ROWID: 3 returns "Código" and 2 preselects
    // "Razão Social". The last 3 starts ComboBox2 on "Contendo"; in TF_PesquisaGlobal2 a 1 does
    // that, as its list begins with that operator.
    dlg.Open(QStringLiteral("SELECT codigo_fornecedor AS ROWID, razao_social \"Razão Social\", "
                            "codigo_fornecedor \"Código\" FROM vorta_mat.fornecedor"),
             3, 2, 3, pgStyle(style), QString());
    QVERIFY(driver.ran());
}

void TestLookupSearch::search_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("value");
    // Codes in ascending order, because search() sorts what it finds before comparing. The length
    // matters as well: a single code means that the dialog must close by itself, any other length
    // that it must stay open.
    QTest::addColumn<QList<int>>("expected");

    const QString name = QStringLiteral("Razão Social");
    QTest::newRow("begins") << "upper" << name << "Iniciado" << "transportadora" << QList<int>{4, 5};
    QTest::newRow("ends") << "upper" << name << "Finalizado" << "filial castro" << QList<int>{2};
    QTest::newRow("contains") << "upper" << name << "Contendo" << "rota sul" << QList<int>{4, 5};
    QTest::newRow("trimmed value") << "upper" << name << "Iniciado" << "  transportadora  " << QList<int>{4, 5};
    QTest::newRow("single quote") << "upper" << name << "Contendo" << "d'avila" << QList<int>{9001};
    QTest::newRow("a quote alone") << "same" << name << "Contendo" << "'" << QList<int>{9001};
    // The value is bound to :PESQUISA and not written into the statement, so its quotes are plain
    // text that no name contains.
    QTest::newRow("quotes cannot end the value") << "upper" << name << "Contendo" << "x' OR '1'='1" << QList<int>{};
    QTest::newRow("percent is a pattern") << "upper" << name << "Iniciado" << "beta%natural" << QList<int>{9002, 9003};
    // The underscore stands for any one character, so "beta_1" finds names that begin with BETA,
    // one more character and a 1.
    QTest::newRow("underscore is a pattern") << "upper" << name << "Iniciado" << "beta_1" << QList<int>{9002, 9003};
    QTest::newRow("backslash is a plain character") << "upper" << name << "Contendo" << "c:\\sul" << QList<int>{9004};
    // Were the backslash an escape, "\%" would ask for a real percent sign after "c:" and 9004
    // would be missed. As a plain character it matches itself, and the percent sign after it
    // matches whatever follows.
    QTest::newRow("backslash escapes nothing") << "upper" << name << "Contendo" << "c:\\%" << QList<int>{9004};
    // The typed percent sign is a wildcard and not a literal, so names with 100 and no percent
    // sign after it are found too.
    QTest::newRow("typed percent matches more") << "upper" << name << "Contendo" << "100%" << QList<int>{9002, 9003};
    // Only a to z are raised: the accented letters stay lower case while the
    // database raises the whole column.
    QTest::newRow("accents in upper mode") << "upper" << name << "Contendo" << "são jorge" << QList<int>{};
    QTest::newRow("plain letters in upper mode") << "upper" << name << "Contendo" << "jorge" << QList<int>{7};
    QTest::newRow("accents in lower mode") << "lower" << name << "Contendo" << "SÃO JORGE" << QList<int>{};
    QTest::newRow("as typed") << "same" << name << "Contendo" << "São Jorge" << QList<int>{7};
    QTest::newRow("as typed keeps case") << "same" << name << "Contendo" << "são jorge" << QList<int>{};
    // Equality takes the whole field: "rota sul" is raised to match the raised column and finds
    // only code 4, though a search by "Contendo" in the names finds 4 and 5.
    QTest::newRow("equal") << "upper" << "Fantasia" << "=" << "rota sul" << QList<int>{4};
    // Compared as text, "10" would come before "3" and the codes 10 to 13 would be listed too;
    // only a numeric comparison gives 0, 1 and 2.
    QTest::newRow("number as number") << "same" << "Código" << "<" << "3" << QList<int>{0, 1, 2};
    // A pattern operator treats the code as text: 1 and 10 to 13 begin with "1", while 9001 merely
    // contains it.
    QTest::newRow("number as text") << "upper" << "Código" << "Iniciado" << "1" << QList<int>{1, 10, 11, 12, 13};
    QTest::newRow("different") << "same" << "Código" << "<>" << "0" << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 9001, 9002, 9003, 9004};
}

void TestLookupSearch::search()
{
    QFETCH(QString, mode);
    QFETCH(QString, column);
    QFETCH(QString, op);
    QFETCH(QString, value);
    QFETCH(QList<int>, expected);

    TF_PesquisaGlobal5 dlg;
    QList<int> listed;
    bool stayedOpen = false;
    ModalDriver driver([&](QDialog *) {
        caseRadio(&dlg, mode)->click();
        dlg.ComboBox1->setCurrentIndex(dlg.ComboBox1->findText(column));
        dlg.ComboBox2->setCurrentIndex(dlg.ComboBox2->findText(op));
        typeSearch(dlg.Word_Search, value);
        dlg.B_Localiza->click();
        // A search with one hit has already accepted and closed the dialog, so there is no list
        // left to read and nothing to cancel.
        if (!dlg.isVisible())
            return;
        stayedOpen = true;
        listed = codes(dlg.Query);
        dlg.B_Cancela->click();
    });
    const QVariant result = dlg.Open(supplierStatement(), 2, 1, 1, pgWordSearch, QString());
    QVERIFY(driver.ran());
    // For "filial castro" the expected list is {2}: the click on B_Localiza ends the dialog and
    // Open returns 2 as a double. For {4, 5}, or for an empty list, the dialog stays, and the
    // Cancela click makes the result null.
    if (expected.size() == 1) {
        // One row found: accepted at once, the value with its column's type.
        QVERIFY(!stayedOpen);
        QCOMPARE(result.typeId(), QMetaType::Double);
        QCOMPARE(result.toInt(), expected.first());
    } else {
        QVERIFY(stayedOpen);
        QVERIFY(result.isNull());
        QCOMPARE(sorted(listed), expected);
    }
    QVERIFY(!dlg.Query->isOpen());
}

void TestLookupSearch::searchingTwiceReplacesTheCondition()
{
    TF_PesquisaGlobal5 dlg;
    QList<int> first, second;
    QStringList lines;
    ModalDriver driver([&](QDialog *) {
        dlg.ComboBox2->setCurrentIndex(dlg.ComboBox2->findText(QStringLiteral("Contendo")));
        typeSearch(dlg.Word_Search, QStringLiteral("rota sul"));
        dlg.B_Localiza->click();
        first = codes(dlg.Query);
        typeSearch(dlg.Word_Search, QStringLiteral("cooperativa"));
        dlg.B_Localiza->click();
        second = codes(dlg.Query);
        lines = dlg.Query->sql();
        dlg.B_Cancela->click();
    });
    // The initial order by code lets both lists be compared as they come, without sorting, and
    // shows that the ORDER BY line survives both searches.
    dlg.Open(supplierStatement(), 2, 1, 1, pgWordSearch, QStringLiteral("Código"));
    QVERIFY(driver.ran());
    QCOMPARE(first, (QList<int>{4, 5}));
    QCOMPARE(second, (QList<int>{1, 2}));
    QCOMPARE(countLines(lines, QStringLiteral("WHERE ")), 1);
    QCOMPARE(countLines(lines, QStringLiteral("/* Clausula WHERE */")), 1);
    // The condition names the parameter and not the text, so the line reads the same after either
    // search; the rows in second prove that the new value was bound. No radio button was clicked,
    // so Upper also shows the default case mode.
    QCOMPARE(lines.mid(3), (QStringList{"/* Clausula WHERE */", "WHERE Upper(\"Razão Social\") LIKE :PESQUISA",
                                       "/* Clausula ORDER BY */", "ORDER BY \"Código\""}));
}

void TestLookupSearch::sortingAfterASearchKeepsIt()
{
    TF_PesquisaGlobal5 dlg;
    QList<int> found, resorted;
    QStringList fantasias;
    ModalDriver driver([&](QDialog *) {
        dlg.ComboBox2->setCurrentIndex(dlg.ComboBox2->findText(QStringLiteral("Contendo")));
        typeSearch(dlg.Word_Search, QStringLiteral("ltda"));
        dlg.B_Localiza->click();
        found = codes(dlg.Query);
        // The position is looked up by name, so the test does not depend on where the statement
        // puts "Fantasia".
        clickTitle(dlg.DBGrid1, dlg.Query->fieldIndex(QStringLiteral("Fantasia")));
        resorted = codes(dlg.Query);
        fantasias = columnTexts(dlg.DBGrid1, dlg.Query->fieldIndex(QStringLiteral("Fantasia")));
        // The title click replaces the order by "Código" given to Open; it does not add a second
        // ORDER BY line.
        QCOMPARE(dlg.Query->sql().last(), QStringLiteral("ORDER BY \"Fantasia\""));
        dlg.B_Cancela->click();
    });
    dlg.Open(supplierStatement(), 2, 1, 1, pgWordSearch, QStringLiteral("Código"));
    QVERIFY(driver.ran());
    // Enough rows are needed for the next checks to mean something: the same set of codes, in
    // another sequence. With one or two rows the new order could equal the old one.
    QVERIFY(found.size() > 5);
    QCOMPARE(sorted(resorted), sorted(found));
    QVERIFY(resorted != found);
    QVERIFY(std::is_sorted(fantasias.begin(), fantasias.end()));
}

// Each way of ending starts from the same selected row, so a null result comes from the cancelling
// and not from a missing selection.
void TestLookupSearch::howTheDialogEnds_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("Cancela button") << "cancel" << false;
    QTest::newRow("Escape") << "escape" << false;
    QTest::newRow("window closed") << "close" << false;
    QTest::newRow("OK button") << "ok" << true;
    QTest::newRow("Enter in the grid") << "enter" << true;
    QTest::newRow("double click") << "double" << true;
}

void TestLookupSearch::howTheDialogEnds()
{
    QFETCH(QString, how);
    QFETCH(bool, accepted);
    TF_PesquisaGlobal5 dlg;
    ModalDriver driver([&](QDialog *) {
        clickCell(dlg.DBGrid1, 2, 0);   // ordered by code: the third row is code 2
        if (how == QLatin1String("cancel"))
            dlg.B_Cancela->click();
        else if (how == QLatin1String("escape"))
            QTest::keyClick(dlg.Word_Search, Qt::Key_Escape);
        else if (how == QLatin1String("close"))
            dlg.close();
        else if (how == QLatin1String("ok"))
            dlg.B_OK->click();
        else if (how == QLatin1String("enter"))
            QTest::keyClick(dlg.DBGrid1, Qt::Key_Return);
        else
            doubleClickCell(dlg.DBGrid1, 2, 0);
        // Checked inside the lambda, so that the action itself must have closed the dialog before
        // Open returns.
        QVERIFY(!dlg.isVisible());
    });
    const QVariant result = dlg.Open(supplierStatement(), 2, 1, 1, pgWordSearch, QStringLiteral("Código"));
    QVERIFY(driver.ran());
    QCOMPARE(result.isNull(), !accepted);
    if (accepted)
        QCOMPARE(result.toInt(), 2);
    QVERIFY(!dlg.Query->isOpen());
}

void TestLookupSearch::enterInTheSearchTextSearchesAndF3Too()
{
    TF_PesquisaGlobal5 dlg;
    QList<int> byEnter, byF3;
    bool openAfterEnter = false;
    QWidget *focusAfterEnter = nullptr;
    ModalDriver driver([&](QDialog *) {
        dlg.ComboBox2->setCurrentIndex(dlg.ComboBox2->findText(QStringLiteral("Contendo")));
        typeSearch(dlg.Word_Search, QStringLiteral("rota sul"));
        // Return means search in the text field but accept in the grid, as howTheDialogEnds shows.
        // After the search the focus is in the grid, so a second Return would accept the row.
        QTest::keyClick(dlg.Word_Search, Qt::Key_Return);
        openAfterEnter = dlg.isVisible();
        focusAfterEnter = dlg.focusWidget();
        byEnter = codes(dlg.Query);
        typeSearch(dlg.Word_Search, QStringLiteral("cooperativa"));
        // Sent to the grid, where the focus is after a search, to show that F3 works away from the
        // search text. The new text must be the one used.
        QTest::keyClick(dlg.DBGrid1, Qt::Key_F3);
        byF3 = codes(dlg.Query);
        dlg.B_Cancela->click();
    });
    dlg.Open(supplierStatement(), 2, 1, 1, pgWordSearch, QStringLiteral("Código"));
    QVERIFY(driver.ran());
    QVERIFY(openAfterEnter);   // Enter in the search text does not accept
    QCOMPARE(focusAfterEnter, dlg.DBGrid1);
    QCOMPARE(byEnter, (QList<int>{4, 5}));
    QCOMPARE(byF3, (QList<int>{1, 2}));
}

void TestLookupSearch::localizarFollowsTheSearchText()
{
    TF_PesquisaGlobal5 dlg;
    ModalDriver driver([&](QDialog *) {
        dlg.Word_Search->clear();
        QVERIFY(!dlg.B_Localiza->isEnabled());
        // Real key strokes, so the button is seen to follow the text at each change: on with the
        // first character, off again when the last one goes.
        QTest::keyClicks(dlg.Word_Search, QStringLiteral("a"));
        QVERIFY(dlg.B_Localiza->isEnabled());
        QTest::keyClick(dlg.Word_Search, Qt::Key_Backspace);
        QVERIFY(!dlg.B_Localiza->isEnabled());
        dlg.B_Cancela->click();
    });
    dlg.Open(supplierStatement(), 2, 1, 1, pgWordSearch, QString());
    QVERIFY(driver.ran());
}

void TestLookupSearch::searchTextAndCaseKeptBetweenCalls()
{
    // One dialog object opened twice. Text and case mode live in its widgets and outlast even a
    // cancelled call.
    TF_PesquisaGlobal5 dlg;
    {
        // The inner block ends this driver before the next one is created for the second call.
        ModalDriver driver([&](QDialog *) {
            dlg.RadioIdentico->click();
            typeSearch(dlg.Word_Search, QStringLiteral("São"));
            dlg.ComboBox2->setCurrentIndex(dlg.ComboBox2->findText(QStringLiteral("Contendo")));
            dlg.B_Localiza->click();
            dlg.B_Cancela->click();
        });
        dlg.Open(supplierStatement(), 2, 1, 1, pgWordSearch, QString());
        QVERIFY(driver.ran());
    }
    QStringList lines;
    ModalDriver driver([&](QDialog *) {
        QCOMPARE(dlg.Word_Search->text(), QStringLiteral("São"));
        QVERIFY(dlg.RadioIdentico->isChecked());
        // The statement is rebuilt: the earlier search does not leak in.
        lines = dlg.Query->sql();
        // All rows are listed although "São" is still in the field: the kept text filters nothing
        // until a search is started.
        QCOMPARE(dlg.Query->recordCount(), 18);
        dlg.B_Cancela->click();
    });
    dlg.Open(supplierStatement(), 2, 1, 1, pgWordSearch, QString());
    QVERIFY(driver.ran());
    QCOMPARE(countLines(lines, QStringLiteral("WHERE ")), 0);
}

void TestLookupSearch::failingSearchReachesTheHandlerAndTheDialogStays()
{
    // Must exist before the failing click, since it collects the messages that the test reads
    // afterwards.
    MessageLog log;
    TF_PesquisaGlobal5 dlg;
    QList<int> after;
    bool stayed = false;
    ModalDriver driver([&](QDialog *) {
        dlg.RadioIdentico->click();
        dlg.ComboBox1->setCurrentIndex(dlg.ComboBox1->findText(QStringLiteral("Código")));
        dlg.ComboBox2->setCurrentIndex(dlg.ComboBox2->findText(QStringLiteral("<")));
        typeSearch(dlg.Word_Search, QStringLiteral("abc"));   // not a number
        dlg.B_Localiza->click();
        stayed = dlg.isVisible();
        // A good search after the failed one proves that the query is still usable: the codes
        // below 2 are 0 and 1.
        typeSearch(dlg.Word_Search, QStringLiteral("2"));
        dlg.B_Localiza->click();
        after = codes(dlg.Query);
        dlg.B_Cancela->click();
    });
    dlg.Open(supplierStatement(), 2, 1, 1, pgWordSearch, QString());
    QVERIFY(driver.ran());
    QVERIFY(stayed);
    // Exactly one entry: the failed search reports once, and the good one that follows adds none.
    QCOMPARE(log.entries.size(), 1);
    QCOMPARE(log.entries.first().icon, ui::Msg::Icon::Error);
    QVERIFY2(log.entries.first().text.contains(QLatin1String("abc")), qPrintable(log.entries.first().text));
    QCOMPARE(sorted(after), (QList<int>{0, 1}));
}

void TestLookupSearch::rejectedStatementEndsOpen()
{
    TF_PesquisaGlobal5 dlg;
    // No driver is needed, because the statement fails before the dialog is shown. The error goes
    // to the caller of Open, unlike one raised by a click while the dialog runs, which goes to the
    // application's handler.
    QVERIFY_THROWS_EXCEPTION(db::DatabaseError, dlg.Open(QStringLiteral("SELECT nada FROM tabela_que_nao_existe"), 1, 1, 1,
                                                     pgWordSearch, QString()));
    QVERIFY(!dlg.isVisible());
    QVERIFY(!dlg.Query->isOpen());
}

void TestLookupSearch::resultFieldBeyondTheColumnsFails()
{
    TF_PesquisaGlobal5 dlg;
    // The column number is not checked on opening: the dialog comes up, OK is clicked, and only
    // then does fetching field 5 throw. driver.ran() below proves that order, and the query must
    // be closed in spite of the error.
    ModalDriver driver([&](QDialog *) { dlg.B_OK->click(); });
    QVERIFY_THROWS_EXCEPTION(db::DatabaseError, dlg.Open(supplierStatement(), 5, 1, 1, pgWordSearch, QString()));
    QVERIFY(driver.ran());
    QVERIFY(!dlg.Query->isOpen());
}

// --- TF_PesquisaGlobal2 ----------------------------------------------------

void TestLookupSearch::member2Differences()
{
    TF_PesquisaGlobal2 dlg;
    QStringList operators, columns, lines;
    bool rowidShown = false, stayedWithOneRow = false;
    QVariant selected;
    ModalDriver driver([&](QDialog *) {
        // The lists are copied out while the dialog runs and compared as a whole later, so both
        // their content and their order are fixed.
        for (int i = 0; i < dlg.ComboBox2->count(); ++i)
            operators << dlg.ComboBox2->itemText(i);
        for (int i = 0; i < dlg.ComboBox1->count(); ++i)
            columns << dlg.ComboBox1->itemText(i);
        rowidShown = !dlg.DBGrid1->isColumnHidden(0);
        QVERIFY(!dlg.B_Localiza->isVisible());
        QVERIFY(dlg.B_Pesquisa->isVisible());
        QCOMPARE(dlg.Localizar1->text(), QStringLiteral("&Pesquisar"));
        QCOMPARE(dlg.focusWidget(), dlg.Word_Search);
        QCOMPARE(dlg.ComboBox2->currentText(), QStringLiteral("Contendo"));
        typeSearch(dlg.Word_Search, QStringLiteral("d'avila"));
        dlg.B_Pesquisa->click();
        // Here a search with one hit does not accept by itself, unlike in TF_PesquisaGlobal5, so
        // the OK click below is what ends the dialog.
        stayedWithOneRow = dlg.isVisible() && dlg.Query->recordCount() == 1;
        lines = dlg.Query->sql();
        dlg.B_OK->click();
    });
    // The same statement as in showsTheDefaults, so the ROWID column can be seen treated
    // differently: visible in the grid and offered in ComboBox1.
    selected = dlg.Open(QStringLiteral("SELECT codigo_fornecedor AS ROWID, razao_social \"Razão Social\", "
                                       "codigo_fornecedor \"Código\" FROM vorta_mat.fornecedor"),
                        3, 2, 1, pgWordSearch);
    QVERIFY(driver.ran());
    QCOMPARE(operators, (QStringList{"Contendo", "Iniciado", "Finalizado", "=", "<", "<=", ">", ">=", "<>"}));
    QCOMPARE(columns, (QStringList{"rowid", "Razão Social", "Código"}));
    QVERIFY(rowidShown);
    QVERIFY(stayedWithOneRow);
    // This Open takes no initial order, so the marker stays the last line even after a search.
    QCOMPARE(lines.last(), QStringLiteral("/* Clausula ORDER BY */"));
    QCOMPARE(selected.toInt(), 9001);
    QVERIFY(!dlg.Query->isOpen());
}

void TestLookupSearch::screenshots()
{
    // Both an unset and an empty variable skip the test, so a normal run writes no pictures.
    if (qEnvironmentVariableIsEmpty("LOOKUP_SCREENSHOTS"))
        QSKIP("set LOOKUP_SCREENSHOTS to a folder to save the dialogs' pictures");
    {
        TF_PesquisaGlobal5 dlg;
        ModalDriver driver([&](QDialog *) {
            dlg.ComboBox2->setCurrentIndex(dlg.ComboBox2->findText(QStringLiteral("Contendo")));
            typeSearch(dlg.Word_Search, QStringLiteral("ltda"));
            dlg.B_Localiza->click();
            clickCell(dlg.DBGrid1, 2, 0);
            screenshot(&dlg, QStringLiteral("PesquisaGlobal5"));
            dlg.B_Cancela->click();
        });
        dlg.Open(supplierStatement(), 2, 1, 1, pgWordSearch, QStringLiteral("Razão Social"));
    }
    {
        TF_PesquisaGlobal2 dlg;
        ModalDriver driver([&](QDialog *) {
            clickCell(dlg.DBGrid1, 1, 0);
            screenshot(&dlg, QStringLiteral("PesquisaGlobal2"));
            dlg.B_Cancela->click();
        });
        dlg.Open(supplierStatement(), 2, 1, 1, pgWordSearch);
    }
    {
        // This dialog takes its statement and its word search through members, which must be set
        // before Open, as that call has no arguments.
        TF_PesquisaGlobal dlg;
        dlg.Query->setSql({callerStatement()});
        dlg.WordSearch = true;
        ModalDriver driver([&](QDialog *) {
            typeSearch(dlg.Word_Search, QStringLiteral("ltda"));
            dlg.B_Pesquisa->click();
            screenshot(&dlg, QStringLiteral("PesquisaGlobal"));
            dlg.B_Cancela->click();
        });
        dlg.Open();
    }
}

// Supplies main with a QApplication, which widgets need. The moc file included after it is
// required because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(TestLookupSearch)
#include "tst_lookup_search.moc"
