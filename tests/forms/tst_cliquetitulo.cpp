/*
 * Checks what a click on a column title does to a query's SQL text, its row order and the mouse
 * cursor, using real data. Each test opens a query, gives its model to a grid and calls
 * CliqueTitulo with the grid and a zero-based column; the form reaches the query through that
 * model, rewrites the ORDER BY part and opens it again. The database and its connection are set up
 * once and shared, which works because the tests only read the table.
 */
#include "forms/C_Consult_Form5.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"
#include "platform/db/QueryModel.h"
#include "platform/ui/Application.h"
#include "platform/ui/MessageBoxes.h"
#include "support/TestDatabase.h"
#include "support/TestLocale.h"

#include <QApplication>
#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>
#include <QtTest>
#include <memory>

// Title-click sorting of a query window's grid against the private
// PostgreSQL.
class TestCliqueTitulo : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        useBrazilianLocale();
        ui::Msg::setResponder([](ui::Msg::Icon, const QString &, const QString &text, ui::Msg::Buttons) {
            qWarning("unexpected message box: %s", qPrintable(text));
            return ui::Msg::Answer::Ok;
        });
        m_db = std::make_unique<TestDatabase>();
        // The rows go in as 3, 1, 2, an order no expected result uses: by codigo the codes are 1,
        // 2, 3, and by nome or by the value column 2, 3, 1. PostgreSQL has no ordering for the
        // json type, so sorting by doc gives a dependable failure.
        QVERIFY(m_db->runScript(
            "CREATE TABLE t_ordem (codigo numeric(6), nome varchar(20), \"Valor \"\"bruto\"\"\" numeric(10,2), doc json);"
            "INSERT INTO t_ordem VALUES (3, 'Beta', 5, '{}'), (1, 'Gama', 9, '{}'), (2, 'Alfa', 1, '{}');"));
        m_base = std::make_unique<db::Database>();
        m_base->attach(m_db->connectionName());
    }

    void cleanupTestCase()
    {
        // The Database object is attached to a connection that belongs to m_db, so it goes first.
        m_base.reset();
        m_db.reset();
    }

    void cleanup()
    {
        ui::Application::instance().clearExceptionHandler();
    }

    // Each row gives the SQL lines, the clicked column, the lines expected afterwards and the
    // codes in their new order. The marker line decides the outcome: lines after the last one are
    // replaced by a single ORDER BY, and without a usable marker three lines are added at the end.
    void rewritesOrderClause_data()
    {
        QTest::addColumn<QStringList>("sql");
        QTest::addColumn<int>("column");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QList<int>>("codes");

        const QStringList plain{"SELECT codigo, nome", "FROM t_ordem"};
        QTest::newRow("no marker: three lines appended")
            << plain << 1
            << plain + QStringList{"/* Clausula WHERE */", "/* Clausula ORDER BY */", "ORDER BY \"nome\""}
            << QList<int>{2, 3, 1};
        QTest::newRow("marker in the middle: everything after it goes")
            << QStringList{"SELECT codigo, nome", "FROM t_ordem", "/* Clausula ORDER BY */", "ORDER BY codigo DESC",
                           "-- trailing line"}
            << 1 << QStringList{"SELECT codigo, nome", "FROM t_ordem", "/* Clausula ORDER BY */", "ORDER BY \"nome\""}
            << QList<int>{2, 3, 1};
        // A marker at index 0 would leave no statement in front of it, so the text is kept whole
        // and a new marker is appended.
        QTest::newRow("marker on the first line counts as none")
            << QStringList{"/* Clausula ORDER BY */ SELECT codigo, nome", "FROM t_ordem"} << 0
            << QStringList{"/* Clausula ORDER BY */ SELECT codigo, nome", "FROM t_ordem", "/* Clausula WHERE */",
                           "/* Clausula ORDER BY */", "ORDER BY \"codigo\""}
            << QList<int>{1, 2, 3};
        // Markers stand at indexes 1 and 3. Cutting after the first would lose the FROM line, so
        // the lines up to index 3 stay and only ORDER BY 2 is replaced.
        QTest::newRow("last marker wins")
            << QStringList{"SELECT codigo, nome", "/* Clausula ORDER BY */", "FROM t_ordem", "/* Clausula ORDER BY */",
                           "ORDER BY 2"}
            << 0
            << QStringList{"SELECT codigo, nome", "/* Clausula ORDER BY */", "FROM t_ordem", "/* Clausula ORDER BY */",
                           "ORDER BY \"codigo\""}
            << QList<int>{1, 2, 3};
        // The field is called Valor "bruto" with the quotes in its name, and inside a quoted SQL
        // identifier each quote is written twice. The values 1, 5 and 9 belong to codes 2, 3 and
        // 1.
        QTest::newRow("quotes in the field name doubled")
            << QStringList{"SELECT codigo, \"Valor \"\"bruto\"\"\"", "FROM t_ordem"} << 1
            << QStringList{"SELECT codigo, \"Valor \"\"bruto\"\"\"", "FROM t_ordem", "/* Clausula WHERE */",
                           "/* Clausula ORDER BY */", "ORDER BY \"Valor \"\"bruto\"\"\""}
            << QList<int>{2, 3, 1};
    }
    void rewritesOrderClause()
    {
        QFETCH(QStringList, sql);
        QFETCH(int, column);
        QFETCH(QStringList, expected);
        QFETCH(QList<int>, codes);

        TF_Consult_Form5 form;
        db::Query q;
        q.setSql(sql);
        q.open();
        QTableView grid(&form);
        grid.setModel(q.model());
        QVariant cursorDuringOpen;
        // Set after the first open, so it observes only the re-open made by the click. Without an
        // override cursor the variant stays invalid and the comparison with the wait cursor fails.
        q.beforeOpen = [&](db::Query &) {
            const QCursor *c = QApplication::overrideCursor();
            cursorDuringOpen = c ? QVariant(int(c->shape())) : QVariant();
        };

        form.CliqueTitulo(&grid, column);
        QCOMPARE(q.sql(), expected);
        QVERIFY(q.isOpen());
        QCOMPARE(codesOf(q), codes);
        QCOMPARE(grid.model()->rowCount(), codes.size());
        QCOMPARE(cursorDuringOpen, QVariant(int(Qt::WaitCursor)));
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    // A second click (any column) replaces only the last two lines; the
    // order is always ascending.
    void laterClicksReplaceTheClause()
    {
        TF_Consult_Form5 form;
        db::Query q;
        const QStringList plain{"SELECT codigo, nome", "FROM t_ordem"};
        q.setSql(plain);
        q.open();
        QTableView grid(&form);
        grid.setModel(q.model());

        form.CliqueTitulo(&grid, 1);
        form.CliqueTitulo(&grid, 0);
        // The first click grows the text from two lines to five. The second finds the marker and
        // swaps only the last line, so the text stays at five lines instead of growing to eight.
        const QStringList byCode =
            plain + QStringList{"/* Clausula WHERE */", "/* Clausula ORDER BY */", "ORDER BY \"codigo\""};
        QCOMPARE(q.sql(), byCode);
        QCOMPARE(codesOf(q), (QList<int>{1, 2, 3}));
        // Clicking the same title again must change nothing; there is no switch to descending.
        form.CliqueTitulo(&grid, 0);
        QCOMPARE(q.sql(), byCode);
        QCOMPARE(codesOf(q), (QList<int>{1, 2, 3}));
        // The order survives a later re-open.
        q.close();
        // The order lives in the SQL text, so opening the query again without a click still sorts.
        q.open();
        QCOMPARE(codesOf(q), (QList<int>{1, 2, 3}));
    }

    void failingOpenRestoresCursorAndPropagates()
    {
        TF_Consult_Form5 form;
        db::Query q;
        // Selecting doc works, so the first open succeeds and only the re-open with ORDER BY
        // fails.
        q.setSql({"SELECT codigo, doc", "FROM t_ordem"});
        q.open();
        QTableView grid(&form);
        grid.setModel(q.model());
        try {
            form.CliqueTitulo(&grid, 1);
            QFAIL("a json column cannot be sorted");
        } catch (const db::DatabaseError &e) {
            QVERIFY(!e.message().isEmpty());
        }
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    // Bound to the grid's header, a click sorts; a failure goes to the
    // application's exception handling, not into Qt.
    void headerClick()
    {
        QStringList handled;
        ui::Application::instance().setExceptionHandler(
            [&](std::exception_ptr e) { handled << ui::Application::messageOf(e); });
        TF_Consult_Form5 form;
        auto *grid = new QTableView(&form);
        form.formLayout()->addWidget(grid);
        db::Query q;
        q.setSql({"SELECT codigo, nome, doc", "FROM t_ordem"});
        q.open();
        grid->setModel(q.model());
        // From here on a click on a title of this grid calls the sorting, with exceptions caught
        // before they reach Qt's event code.
        form.bindTitleClick(grid);
        form.resize(500, 300);
        form.show();
        QApplication::setActiveWindow(&form);
        QVERIFY(QTest::qWaitForWindowActive(&form));

        QHeaderView *header = grid->horizontalHeader();
        auto clickTitle = [&](int column) {
            // A header is a scroll area, so mouse events go to its viewport. The point lies five
            // pixels inside the section's left edge and at half the header's height.
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                              QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
        };
        clickTitle(1);
        QCOMPARE(q.sql().last(), QStringLiteral("ORDER BY \"nome\""));
        QCOMPARE(codesOf(q), (QList<int>{2, 3, 1}));
        QVERIFY(handled.isEmpty());

        clickTitle(2);
        // The doc column cannot be sorted, and that one failure must arrive as exactly one
        // message, with the cursor restored and the window still open.
        QCOMPARE(handled.size(), 1);
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        QVERIFY(form.isVisible());
    }

private:
    // Walks the query from the first row and leaves it at the end; an empty result gives an empty
    // list. The upper-case name finds the column codigo, so the lookup by field name ignores case.
    static QList<int> codesOf(db::Query &q)
    {
        QList<int> codes;
        for (q.first(); !q.eof(); q.next())
            codes << q.value(QStringLiteral("CODIGO")).toInt();
        return codes;
    }

    // Declared before m_base so that automatic destruction, which runs in reverse, also releases
    // the attached object first.
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<db::Database> m_base;
};

QTEST_MAIN(TestCliqueTitulo)
#include "tst_cliquetitulo.moc"
