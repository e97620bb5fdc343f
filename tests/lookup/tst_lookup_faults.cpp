// The search dialogs when the server's process ends while rows stream: the
// dialog never lists part of a result as if it were all of it, the user
// reads why, and the next search or call works on a new connection.
#include "LookupTestSupport.h"
#include "TestLocale.h"
#include "lookup/C_PesquisaGlobal2.h"
#include "lookup/C_PesquisaGlobal5.h"
#include "lookup/C_PesquisaGlobal5Report.h"
#include "lookup/ReportGridModel.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"
#include "platform/ui/Application.h"
#include "tests/db/BackendTerminator.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSqlDatabase>
#include <QTableView>
#include <QToolButton>
#include <QtTest>
#include <memory>

namespace {

const QString kLost = QStringLiteral("Conexão com o banco de dados perdida.");

// As many rows as lookup_linhas says: far more than the socket buffers
// hold when it says a million.
QString numberedStatement()
{
    // The row count is read from the table each time the statement runs, so a test can open a
    // dialog on 20 rows and let its next search meet a million without changing the dialog's
    // statement. Code and name share one number, so a code such as 777777 exists only in the long
    // list.
    return QStringLiteral("SELECT 'Nome ' || g \"Nome\", g \"Código\" "
                          "FROM generate_series(1, (SELECT n FROM lookup_linhas)) g");
}

// Fills the search bar and runs the search as a user would. Columns and operators are picked by
// their visible text, and the search text must be ASCII because keyClicks types it.
void search(lookup::WordSearchDialog *dlg, const QString &column, const QString &op, const QString &text)
{
    dlg->ComboBox1->setCurrentIndex(dlg->ComboBox1->findText(column));
    dlg->ComboBox2->setCurrentIndex(dlg->ComboBox2->findText(op));
    dlg->Word_Search->clear();
    QTest::keyClicks(dlg->Word_Search, text);
    dlg->B_Localiza->click();
}

} // namespace

// The cases share the one-row table lookup_linhas, which sets the length of the results, and the
// terminator that ends the server process. Each case loses its connection, so init() puts the
// short list back and reads the new process id before the next one starts.
class TestLookupFaults : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void openingCutShortThrows_data();
    void openingCutShortThrows();
    void searchCutShortKeepsTheDialog();
    void reportSearchCutShortKeepsTheDialog();

private:
    // A failing QVERIFY marks the test as failed but returns from setRows only; the calling code
    // runs on.
    void setRows(int n) { QVERIFY(m_db->exec(QStringLiteral("UPDATE lookup_linhas SET n = %1").arg(n))); }

    std::unique_ptr<LookupDatabase> m_db;
    std::unique_ptr<BackendTerminator> m_terminator;
    // Server process behind "host" when the case began. It is the one to be ended, and a different
    // id later proves a new connection.
    int m_pid = 0;
};

void TestLookupFaults::initTestCase()
{
    useBrazilianLocale();
    ui::Application::instance();
    m_db = std::make_unique<LookupDatabase>();
    QVERIFY(m_db->exec(QStringLiteral("CREATE TABLE lookup_linhas (n int); INSERT INTO lookup_linhas VALUES (20)")));
    // The name is read from the "host" connection, so LookupDatabase has to exist first.
    m_terminator = std::make_unique<BackendTerminator>(QSqlDatabase::database(QStringLiteral("host")).databaseName());
    QVERIFY(m_terminator->isReady());
}

void TestLookupFaults::cleanupTestCase()
{
    m_terminator.reset();
    m_db.reset();
}

void TestLookupFaults::init()
{
    // Every case starts on a live connection with a short list.
    db::Query q;
    // Running a statement first means the process id read below belongs to the connection now in
    // use, not to the one the previous case lost.
    q.setSql({QStringLiteral("UPDATE lookup_linhas SET n = 20")});
    q.execSql();
    m_pid = BackendTerminator::backendPid(QStringLiteral("host"));
    QVERIFY(m_pid != 0);
}

void TestLookupFaults::openingCutShortThrows_data()
{
    QTest::addColumn<int>("member");
    QTest::newRow("F_PesquisaGlobal5") << 5;
    QTest::newRow("F_PesquisaGlobal2") << 2;
}

void TestLookupFaults::openingCutShortThrows()
{
    QFETCH(int, member);
    std::unique_ptr<lookup::WordSearchDialog> dlg;
    if (member == 5)
        dlg = std::make_unique<TF_PesquisaGlobal5>();
    else
        dlg = std::make_unique<TF_PesquisaGlobal2>();
    // Open() is called through the concrete type because the two dialogs take different arguments;
    // the cast relies on `member` having chosen the object above.
    auto open = [&](const QString &sql) {
        return member == 5 ? static_cast<TF_PesquisaGlobal5 *>(dlg.get())->Open(sql, 2, 1, 3, pgWordSearch, QString())
                           : static_cast<TF_PesquisaGlobal2 *>(dlg.get())->Open(sql, 2, 1, 1, pgWordSearch);
    };

    setRows(1000000);
    // Armed before the fetch, because open() blocks: the process has to end while open() is still
    // reading rows.
    m_terminator->terminateWhileFetching(m_pid, 1000);
    {
        // Should the dialog show a cut list, it is closed at once.
        ModalDriver cut([](QDialog *) {});
        try {
            open(numberedStatement());
            QFAIL("the dialog opened on part of the rows");
        } catch (const db::DatabaseError &e) {
            QVERIFY2(e.message().startsWith(kLost), qPrintable(e.message()));
        }
        QVERIFY(!cut.ran());
    }
    // PostgreSQL reports "active" for a process that is running a statement. Any other state would
    // mean the cut missed the fetch and the case had proved nothing.
    QCOMPARE(m_terminator->stateAtTermination(), QStringLiteral("active"));
    QVERIFY(!dlg->isVisible());
    QVERIFY(!dlg->Query->isOpen());

    // The next call lists and returns on a new connection.
    int shown = 0;
    // The inner block has ended, so the driver that would have closed a cut list is gone before
    // this one starts.
    ModalDriver driver([&](QDialog *) {
        shown = dlg->grid()->model()->rowCount();
        dlg->B_OK->click();
    });
    const QVariant chosen = open(supplierStatement());
    QVERIFY(driver.ran());
    QVERIFY(shown > 1);
    QVERIFY(!chosen.isNull());
    QVERIFY(BackendTerminator::backendPid(QStringLiteral("host")) != m_pid);
}

void TestLookupFaults::searchCutShortKeepsTheDialog()
{
    MessageLog log;
    TF_PesquisaGlobal5 dlg;
    bool stayed = false;
    // Starts at -1, so the 0 expected below can only come from reading the grid.
    int rowsAfterError = -1;
    QString state;
    ModalDriver driver([&](QDialog *) {
        setRows(1000000);
        m_terminator->terminateWhileFetching(m_pid, 1000);
        // Every generated name begins with "Nome", so this search asks for the full million rows
        // and is cut while they stream.
        search(&dlg, QStringLiteral("Nome"), QStringLiteral("Contendo"), QStringLiteral("NOME"));
        state = m_terminator->stateAtTermination();
        stayed = dlg.isVisible();
        rowsAfterError = dlg.DBGrid1->model()->rowCount();
        // One row found is taken at once.
        search(&dlg, QStringLiteral("Código"), QStringLiteral("="), QStringLiteral("777777"));
    });
    // The dialog opens on the 20 rows set by init(); the callback lengthens the list afterwards.
    const QVariant chosen = dlg.Open(numberedStatement(), 2, 1, 3, pgWordSearch, QString());
    QVERIFY(driver.ran());
    QCOMPARE(state, QStringLiteral("active"));
    QVERIFY(stayed);
    QCOMPARE(rowsAfterError, 0);
    QCOMPARE(log.entries.size(), 1);
    QCOMPARE(log.entries.first().icon, ui::Msg::Icon::Error);
    QVERIFY2(log.entries.first().text.startsWith(kLost), qPrintable(log.entries.first().text));
    // Code 777777 is not among the first 20 rows, so the second search must have gone to the
    // server over a working connection.
    QCOMPARE(chosen.toInt(), 777777);
}

void TestLookupFaults::reportSearchCutShortKeepsTheDialog()
{
    MessageLog log;
    TF_PesquisaGlobal5Report dlg;
    dlg.parametrosPesquisa.Sql = numberedStatement();
    dlg.parametrosPesquisa.ResultField = 2;
    dlg.parametrosPesquisa.DefaultField = 1;
    bool stayed = false;
    int listed = 0;
    int rowsAfterError = -1;
    QString state;
    ModalDriver driver([&](QDialog *) {
        // Read before the table is changed: the first list is complete with its 20 rows, which
        // makes the later 0 a result of the failed search.
        listed = dlg.gridModel()->rowCount();
        setRows(1000000);
        m_terminator->terminateWhileFetching(m_pid, 1000);
        search(&dlg, QStringLiteral("Nome"), QStringLiteral("Contendo"), QStringLiteral("NOME"));
        state = m_terminator->stateAtTermination();
        stayed = dlg.isVisible();
        rowsAfterError = dlg.gridModel()->rowCount();
        search(&dlg, QStringLiteral("Código"), QStringLiteral("="), QStringLiteral("424242"));
    });
    const std::optional<QStringList> chosen = dlg.Open();
    QVERIFY(driver.ran());
    QCOMPARE(listed, 20);
    QCOMPARE(state, QStringLiteral("active"));
    QVERIFY(stayed);
    QCOMPARE(rowsAfterError, 0);
    QCOMPARE(log.entries.size(), 1);
    QCOMPARE(log.entries.first().icon, ui::Msg::Icon::Error);
    QVERIFY2(log.entries.first().text.startsWith(kLost), qPrintable(log.entries.first().text));
    // The report dialog returns texts, and a single selection gives a list of one. An absent
    // result turns into an empty list and fails here.
    QCOMPARE(chosen.value_or(QStringList{}), QStringList{QStringLiteral("424242")});
}

QTEST_MAIN(TestLookupFaults)
#include "tst_lookup_faults.moc"
