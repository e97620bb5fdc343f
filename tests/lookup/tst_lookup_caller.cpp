// The caller's own statement in the general search dialog (TF_PesquisaGlobal):
// each search mode, sorting by a title and a sort that fails, and the
// dialog without its search bar, against the stand-in ERP database.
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

// Each case builds its own dialog and shares just the database. Open() blocks while the dialog is
// up, so the clicking is done in a ModalDriver callback that stores what it sees in locals; the
// comparisons follow once Open() has returned. A QVERIFY or QCOMPARE that fails inside the
// callback leaves the callback, not the test function, and driver.ran() shows that the callback
// was reached at all.
class TestLookupCaller : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void callerStatementSearchModes_data();
    void callerStatementSearchModes();
    void callerStatementToggleSort();
    void callerStatementSortFailureRestores();
    void callerStatementWithoutSearchBar();

private:
    std::unique_ptr<LookupDatabase> m_db;
};

void TestLookupCaller::initTestCase()
{
    useBrazilianLocale();
    ui::Application::instance();   // errors of handlers reach its handler
    m_db = std::make_unique<LookupDatabase>();
}

void TestLookupCaller::cleanupTestCase()
{
    m_db.reset();
}

void TestLookupCaller::callerStatementSearchModes_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QList<int>>("expected");
    // callerStatement() compares Upper(razao_social), so a lower-case text finds rows only if it
    // is upper-cased on its way into :WordSearch.
    QTest::newRow("Conteúdo") << "rbConteudo" << " rota sul " << QList<int>{4, 5};
    QTest::newRow("Iniciado por") << "rbIniciadoPor" << "transp" << QList<int>{4, 5};
    QTest::newRow("Finalizado por") << "rbFinalizadoPor" << "castro" << QList<int>{2};
    QTest::newRow("a quote") << "rbConteudo" << "d'avila" << QList<int>{9001};
    // The typed percent sign works as a wildcard: neither name contains "beta%natural" literally,
    // yet both "Beta 100% Natural" and "Beta 1000 Natural" are expected.
    QTest::newRow("percent") << "rbIniciadoPor" << "beta%natural" << QList<int>{9002, 9003};
    // The typed text is c:\sul with one backslash. LIKE takes a backslash as its escape character
    // by default, so it has to be escaped to match itself.
    QTest::newRow("backslash") << "rbConteudo" << "c:\\sul" << QList<int>{9004};
}

void TestLookupCaller::callerStatementSearchModes()
{
    QFETCH(QString, mode);
    QFETCH(QString, value);
    QFETCH(QList<int>, expected);
    TF_PesquisaGlobal dlg;
    dlg.Query->setSql({callerStatement()});
    // Result fields count from 1, so 2 is "Código"; GetResults(2) must agree with what Open()
    // returns.
    dlg.ResultField = 2;
    dlg.WordSearch = true;
    // Stale text set before the call; the callback checks that Open() has cleared it.
    dlg.Word_Search->setText(QStringLiteral("left over"));
    int firstList = 0;
    QList<int> found;
    ModalDriver driver([&](QDialog *) {
        QVERIFY(dlg.Word_Search->text().isEmpty());
        firstList = dlg.Query->recordCount();
        dlg.findChild<QRadioButton *>(mode)->click();
        typeSearch(dlg.Word_Search, value);
        dlg.B_Pesquisa->click();
        found = codes(dlg.Query);
        QVERIFY(dlg.isVisible());   // one row is not accepted at once
        dlg.B_OK->click();
    });
    const QVariant result = dlg.Open();
    QVERIFY(driver.ran());
    // Four of the 17 are the suppliers LookupDatabase adds, so a supplier added there changes this
    // count and the one in the failed-sort case.
    QCOMPARE(firstList, 17);   // every supplier but the "< Todos >" row
    QCOMPARE(sorted(found), expected);
    // No row was clicked, so OK takes the first one. The statement has no ORDER BY, hence the
    // comparison with the order actually found, while the expected codes are compared sorted.
    QCOMPARE(result.toInt(), found.first());
    QCOMPARE(dlg.Results.size(), 2);
    QCOMPARE(dlg.GetResults(2), result);
    QVERIFY(dlg.GetResults(1).toString().size() > 0);
    QVERIFY(dlg.GetResults(3).isNull());
}

void TestLookupCaller::callerStatementToggleSort()
{
    TF_PesquisaGlobal dlg;
    dlg.Query->setSql({callerStatement()});
    dlg.ResultField = 2;
    dlg.WordSearch = true;
    QList<QList<int>> orders;
    QStringList statements;
    ModalDriver driver([&](QDialog *) {
        // A search is active before the first title click, so the case can also check that sorting
        // keeps the filter.
        typeSearch(dlg.Word_Search, QStringLiteral("ltda"));
        dlg.B_Pesquisa->click();
        for (int click = 0; click < 3; ++click) {
            // Section 1 is "Código". The three clicks must give ascending, descending and
            // ascending again.
            clickTitle(dlg.DBGrid1, 1);
            orders << codes(dlg.Query);
            statements << dlg.Query->sqlText();
        }
        dlg.B_Cancela->click();
    });
    dlg.Open();
    QVERIFY(driver.ran());
    QCOMPARE(orders.size(), 3);
    // The first order is compared with its own sorted copy. The four added suppliers all have
    // "Ltda" in their names, so the list is long enough for its order to mean something.
    QList<int> ascending = orders[0];
    std::sort(ascending.begin(), ascending.end());
    QCOMPARE(orders[0], ascending);
    QList<int> descending(ascending.rbegin(), ascending.rend());
    QCOMPARE(orders[1], descending);
    QCOMPARE(orders[2], ascending);
    QVERIFY(!ascending.contains(12));   // the search stays: "Pedro Alves da Silva" has no LTDA
    QVERIFY(statements[1].contains(QLatin1String("DESC /* ORDER DESC */")));
    QVERIFY(statements[2].contains(QLatin1String("ASC /* ORDER ASC */")));
}

void TestLookupCaller::callerStatementSortFailureRestores()
{
    MessageLog log;
    TF_PesquisaGlobal dlg;
    // The statement is held as two lines because the case later compares the whole list: a failed
    // sort must bring back the text with its line division, not just an equal statement.
    const QStringList statement{
        QStringLiteral("SELECT razao_social \"Razão Social\", codigo_fornecedor \"Código\", "
                       "CAST('{}' AS json) \"Dados\" FROM vorta_mat.fornecedor"),
        QStringLiteral("WHERE Upper(razao_social) LIKE :WordSearch")};
    dlg.Query->setSql(statement);
    dlg.ResultField = 2;
    dlg.WordSearch = true;
    QStringList after;
    int rowsAfter = 0;
    bool stayed = false;
    ModalDriver driver([&](QDialog *) {
        clickTitle(dlg.DBGrid1, 2);   // json has no order
        stayed = dlg.isVisible();
        after = dlg.Query->sql();
        // -1 marks a closed query, so the row count below also proves that the restored statement
        // was opened again.
        rowsAfter = dlg.Query->isOpen() ? dlg.Query->recordCount() : -1;
        dlg.B_Cancela->click();
    });
    dlg.Open();
    QVERIFY(driver.ran());
    QVERIFY(stayed);
    QCOMPARE(log.entries.size(), 1);
    QCOMPARE(log.entries.first().icon, ui::Msg::Icon::Error);
    QCOMPARE(log.entries.first().text, QStringLiteral("Erro no filtro!"));
    QCOMPARE(after, statement);
    QCOMPARE(rowsAfter, 17);
}

void TestLookupCaller::callerStatementWithoutSearchBar()
{
    TF_PesquisaGlobal dlg;
    dlg.Query->setSql({QStringLiteral("SELECT codigo_empenho \"Código\", descricao \"Descrição\" FROM vorta_ger.empenho "
                                      "ORDER BY 1")});
    dlg.ResultField = 1;
    dlg.WordSearch = false;
    ModalDriver driver([&](QDialog *) {
        QVERIFY(!dlg.Panel1->isVisible());
        QVERIFY(!dlg.Localizar1->isEnabled());
        QCOMPARE(dlg.Query->recordCount(), 7);
        // The rows are ordered by code from 101, so row 1 is commitment 102, and Return in the
        // grid accepts it.
        clickCell(dlg.DBGrid1, 1, 1);
        QTest::keyClick(dlg.DBGrid1, Qt::Key_Return);
    });
    QCOMPARE(dlg.Open().toInt(), 102);
    QVERIFY(driver.ran());
}

// --- pictures ----------------------------------------------------------------
QTEST_MAIN(TestLookupCaller)
#include "tst_lookup_caller.moc"
