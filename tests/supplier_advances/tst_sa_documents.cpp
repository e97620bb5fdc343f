// From a line of the analytic preview to its documents, on a fresh copy of
// the demo book: the window opened by a double-click or by Enter on an
// advance's line (its title, records and movements, these the same rows and
// amounts the listing printed), on a movement's line with that document
// selected, closed by Escape; a document deleted after the pages were laid
// out; the ledger's postings with the view missing, incomplete and there.
#include "DialogAnswers.h"
#include "ShownForm.h"
#include "TestDatabase.h"
#include "TestLocale.h"

#include "forms/U_Preview.h"
#include "lookup/C_PesquisaGlobal5.h"
#include "platform/db/Database.h"
#include "platform/report/Band.h"
#include "platform/report/Components.h"
#include "platform/report/PageModel.h"
#include "platform/report/Report.h"
#include "platform/report_view/PageViewer.h"
#include "reports/supplier_advances/AdvanceDocumentsDialog.h"
#include "platform/output/OutputFile.h"
#include "reports/supplier_advances/core/DocumentsLayout.h"
#include "reports/supplier_advances/core/PreviewLine.h"

#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolButton>
#include <QTimer>
#include <QtTest>
#include <optional>
#include <utility>

namespace {

using Form = TF_RelAcompanhamentoAdiantFornec;
using advances::AdvanceDocumentsDialog;
using advances::PreviewLine;

// What the test reads of the documents window before it closes it.
struct Seen
{
    // Stays false when no documents window ever opened, so a test checks it first; the other
    // fields then still hold their defaults.
    bool shown = false;
    // Empty when the notice label is hidden, whatever text the label holds.
    QString notice;
    QStringList title;
    // -1 means not read, which keeps an empty grid (0) apart from a window that never came up.
    int records = -1;
    QList<QStringList> movements;   // Tit/Docto, Data, Compensado, Ressarcido, Saldo, Valor
    // First selected row of the movements, -1 for none. Kept apart from currentRow because a view
    // can have a current row with nothing selected.
    int selected = -1;
    int currentRow = -1;
    QString ledgerNotice;
    bool ledgerShown = false;
    QStringList postings;           // document keys
    bool closedByEscape = false;
};

// Run in the documents window before it is read and closed.
std::function<void(AdvanceDocumentsDialog *)> &whileOpen()
{
    // One slot for the whole program, filled by a test before it opens the window. look() empties
    // it as it runs the action, so one filling serves one window.
    static std::function<void(AdvanceDocumentsDialog *)> action;
    return action;
}

// Reads the display text, so the tests compare what the user sees, formatted numbers and dates
// included. An invalid index gives an empty string.
QString cell(const QTableView *v, int row, int column)
{
    return v->model()->index(row, column).data().toString();
}

// Finds a column by its caption, so the tests don't depend on the column order of the grid. -1
// when no header has that caption.
int columnOf(const QTableView *v, const QString &caption)
{
    for (int c = 0; c < v->model()->columnCount(); ++c)
        if (v->model()->headerData(c, Qt::Horizontal).toString() == caption)
            return c;
    return -1;
}

// Runs the waiting action, copies the window's contents, then closes it with Escape. Everything is
// read before the key press, while the window is still open.
Seen look(AdvanceDocumentsDialog *d)
{
    Seen s;
    s.shown = true;
    // The exchange empties the slot before the call, so the action can't run again for a later
    // window, even if it opens further windows itself.
    if (whileOpen())
        std::exchange(whileOpen(), {})(d);
    // isVisibleTo(d) asks whether the label would show with its dialog, so the answer depends on
    // the label and not on the dialog's own state.
    s.notice = d->lblAviso->isVisibleTo(d) ? d->lblAviso->text() : QString();
    // Column 0 is the caption and column 1 the value, joined as in "Título: AD-1001", the form the
    // tests look for.
    for (int r = 0; r < d->grdTitulo->model()->rowCount(); ++r)
        s.title << cell(d->grdTitulo, r, 0) + QStringLiteral(": ") + cell(d->grdTitulo, r, 1);
    s.records = d->grdRegistros->model()->rowCount();
    const QTableView *m = d->grdMovimentos;
    for (int r = 0; r < m->model()->rowCount(); ++r) {
        QStringList row;
        // Same order as the fields in printedMovement(), so that a row read here can be compared
        // whole with a row read from the page.
        for (const char *c : {"Tit/Docto", "Data", "Compensado", "Ressarcido", "Saldo", "Valor"})
            row << cell(m, r, columnOf(m, QString::fromUtf8(c)));
        s.movements << row;
    }
    // selectedRows() counts a row only when all of its columns are selected, so a single selected
    // cell would read as -1.
    const QModelIndexList sel = m->selectionModel()->selectedRows();
    s.selected = sel.isEmpty() ? -1 : sel.first().row();
    s.currentRow = m->currentIndex().row();
    s.ledgerShown = d->grdLancamentos->isVisibleTo(d);
    s.ledgerNotice = d->lblContabilidade->isVisibleTo(d) ? d->lblContabilidade->text() : QString();
    for (int r = 0; r < d->grdLancamentos->model()->rowCount(); ++r)
        s.postings << cell(d->grdLancamentos, r, 1);
    // Closing goes through the real key, and the flag below records whether it worked. If it did
    // not, DocumentsWatch rejects the dialog.
    QTest::keyClick(d, Qt::Key_Escape);
    s.closedByEscape = !d->isVisible();
    return s;
}

// Reads the documents window once it opens (modal, from the preview).
class DocumentsWatch
{
public:
    // Must be built before the click that opens the window: that click returns only once the modal
    // window has closed, so the reading has to come from a timer running inside the window's own
    // event loop.
    DocumentsWatch()
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            // The preview is modal too, so the active modal widget is often the preview; the cast
            // gives null for it and the timer simply tries again 10 ms later.
            auto *d = qobject_cast<AdvanceDocumentsDialog *>(QApplication::activeModalWidget());
            if (!d || !d->isVisible())
                return;
            // Stopped before anything that handles events. Waiting for exposure and look() both
            // do, and a running timer would enter this function again for the same window.
            m_timer.stop();
            if (!QTest::qWaitForWindowExposed(d))
                qWarning("the documents window was not shown");
            seen = look(d);
            // Without this a window that ignored Escape would keep its modal loop running and the
            // test would hang instead of failing on closedByEscape.
            if (d->isVisible())
                d->reject();
        });
        m_timer.start();
    }
    // Holds the reading of the first window found; the timer is not started again after it.
    Seen seen;

private:
    QTimer m_timer;
};

// The preview's lines of one advance: its master line, then its movements.
struct AdvanceLines
{
    // Page index from 0, -1 when the advance is not in the listing. The master and movement values
    // are line indexes within this page.
    int page = -1;
    int master = -1;
    QList<int> movements;
};

// Collects an advance's lines from the first page that has one of them. The outer loop ends once
// the page is set, so lines carried over to the next page are not included.
AdvanceLines linesOf(const rpt::PageModel &pages, qint64 advance)
{
    AdvanceLines a;
    for (int p = 0; p < pages.pageCount() && a.page < 0; ++p) {
        for (int l = 0; l < pages.lineCount(p); ++l) {
            const PreviewLine line = advances::previewLine(pages, p, l);
            if (line.advance != advance) {
                // Lines of one advance are contiguous: before the first of them other lines are
                // skipped, after it the first foreign line ends the scan.
                if (a.page >= 0)
                    break;
                continue;
            }
            a.page = p;
            if (line.kind == PreviewLine::Kind::Advance)
                a.master = l;
            else
                a.movements << l;
        }
    }
    return a;
}

// The texts the listing printed on a movement line, in the window's columns.
QStringList printedMovement(const Form &f, const rpt::PageModel &pages, int page, int line)
{
    // The page model keeps texts by component, not by line, so the texts of this line are picked
    // out by position: those whose top lies inside the line's rectangle.
    const QRectF box = pages.lineRect(page, line);
    QStringList row;
    const rpt::Band &band = f.analitico().ppSubReport1->detail();
    // These fields stand in the order of the captions in look(); change one list and the other has
    // to follow, or the comparison of printed and shown rows breaks.
    for (const char *field : {"txtDOC", "txtDATA_DOC", "txtCOMPENSADO", "txtRESARCIDO", "txtSALDO", "txtVALOR_DOC"}) {
        QStringList parts;
        // The 0.01 absorbs rounding at the top edge. The bottom edge is exclusive, so a text
        // starting exactly where the next line starts is not taken for this one.
        for (const rpt::PageItem *it : pages.itemsOf(band.find(QString::fromLatin1(field)), page))
            if (it->y >= box.top() - 0.01 && it->y < box.bottom())
                parts << it->text;
        row << parts.join(u' ');
    }
    return row;
}

} // namespace

// One demo database serves the whole class and QtTest runs the slots in the order declared, so
// changes stay for later tests: advance 1035 and occurrence 5 remain deleted, and the ledger
// schema is gone after ledgerPostings(). A new test has to use other documents or stand before the
// one that changes them.
class TstSaDocuments : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<db::Database> m_component;
    std::unique_ptr<TF_PesquisaGlobal5> m_search;

    // Shows the analytic preview of the demo year and runs `action` in it.
    void inPreview(const std::function<void(Form &, TF_Preview &)> &action)
    {
        // The whole action runs inside the preview's modal loop, so code after inPreview() in a
        // test sees the final state. A failed QVERIFY in here or in the action leaves only that
        // function; the test goes on to its own checks.
        auto f = shownForm();
        f->setCompany(0);
        f->setPeriod(QDate(2026, 1, 1), QDate(2026, 12, 31));
        f->setBaseDate(QDate(2026, 12, 31));
        f->setPending(true);
        f->setSettled(true);
        f->setAnalytic(true);
        // Set up before the click at the end, which does not return while the preview is open.
        ModalDriver driver([&](QDialog *d) {
            auto *w = qobject_cast<TF_Preview *>(d);
            QVERIFY(w);
            // Both waits are needed before the action: it scans the laid-out pages, and an advance
            // could be absent while pages are still being generated.
            QTRY_VERIFY(w->executed());
            QTRY_VERIFY(!w->ppViewer1->isGenerating());
            action(*f, *w);
        });
        f->B_Visualiza->click();
        QVERIFY(driver.ran());
    }

    // The line is one of the page on show, since lineRect() takes no page. For an advance further
    // on, turn to its page with gotoPage() first.
    static void doubleClick(TF_Preview &w, int line)
    {
        rpt::PageViewer *v = w.ppViewer1;
        QTest::mouseDClick(v->pageWidget(), Qt::LeftButton, {}, v->lineRect(line).center());
    }

private slots:
    void initTestCase()
    {
        // "host" is the connection's name; the tests open their own queries on the same connection
        // with QSqlDatabase::database("host").
        m_db = std::make_unique<TestDatabase>(QStringLiteral("host"));
        useBrazilianLocale();
        m_component = std::make_unique<db::Database>(QStringLiteral("Data_Base"));
        m_component->attach(QStringLiteral("host"));
        // Sets the session's company to 1 for the whole class, since no test sets it again.
        QVERIFY(TestDatabase::execute(QStringLiteral("select vorta.pkg_vorta__set_empresa(1)")));
        m_search = std::make_unique<TF_PesquisaGlobal5>();
        // The global pointer does not own the dialog; m_search does, so both are set and cleared
        // together.
        F_PesquisaGlobal5 = m_search.get();
    }
    void cleanupTestCase()
    {
        // Reverse of the set-up: the global is cleared before its dialog is destroyed, and the
        // database goes last because the others were built on it.
        F_PesquisaGlobal5 = nullptr;
        m_search.reset();
        m_component.reset();
        m_db.reset();
    }

    // The master line of 1001 (paid back by two receivables, one
    // instalment): the advance's title and records, and the movements the
    // listing printed under it, with the same texts.
    void advanceLineOpensItsDocuments_data()
    {
        QTest::addColumn<bool>("byEnter");
        QTest::newRow("double-click") << false;
        QTest::newRow("Enter on the current line") << true;
    }
    void advanceLineOpensItsDocuments()
    {
        QFETCH(bool, byEnter);
        DocumentsWatch watch;
        // Filled inside the preview, where the pages are at hand, and compared after the window
        // has closed.
        QList<QStringList> printed;
        inPreview([&](Form &f, TF_Preview &w) {
            const rpt::PageModel &pages = *w.ppViewer1->layoutPages();
            const AdvanceLines a = linesOf(pages, 1001);
            // On the first page, so the clicks below need no gotoPage().
            QCOMPARE(a.page, 0);
            QVERIFY(a.master >= 0);
            QCOMPARE(a.movements.size(), 4);
            for (int l : a.movements)
                printed << printedMovement(f, pages, a.page, l);
            if (byEnter) {
                // A click puts the current line there; the keys move it.
                QTest::mouseClick(w.ppViewer1->pageWidget(), Qt::LeftButton, {},
                                  w.ppViewer1->lineRect(a.movements[0]).center());
                // Checked before the Up key, so that a click that missed is not mistaken for a key
                // that failed.
                QCOMPARE(w.ppViewer1->currentLine(), a.movements[0]);
                QTest::keyClick(w.ppViewer1, Qt::Key_Up);
                QCOMPARE(w.ppViewer1->currentLine(), a.master);
                QTest::keyClick(w.ppViewer1, Qt::Key_Return);
            } else {
                doubleClick(w, a.master);
            }
            // The click or key returns only after the documents window has closed, so this shows
            // that closing it left the preview open.
            QVERIFY(w.isVisible());
        });
        const Seen &s = watch.seen;
        QVERIFY(s.shown);
        QVERIFY(s.closedByEscape);
        QCOMPARE(s.notice, QString());
        QVERIFY2(s.title.contains(QStringLiteral("Título: AD-1001")), qPrintable(s.title.join(u'|')));
        QVERIFY(s.title.contains(QStringLiteral("Fornecedor: 1 - Cooperativa Agroindustrial Campos Gerais")));
        QVERIFY(s.title.contains(QStringLiteral("Pagamento: 15/01/2026")));
        QVERIFY(s.title.contains(QStringLiteral("Valor: 50.000,00 (Real)")));
        // The expected count comes from the table and must be above zero; otherwise an empty grid
        // and an empty table would agree.
        QSqlQuery records(QSqlDatabase::database(QStringLiteral("host")));
        QVERIFY(records.exec(QStringLiteral("select count(*) from vorta_fin.adiantamento_fornecedor "
                                            "where sequencial_titulo_pagar = 1001")));
        QVERIFY(records.next());
        QVERIFY(records.value(0).toInt() > 0);
        QCOMPARE(s.records, records.value(0).toInt());
        // Compares texts cell by cell, so a difference in format or in row order fails as well as
        // a difference in amount.
        QCOMPARE(s.movements, printed);
        // Opened from the master line, the window points at no particular movement.
        QCOMPARE(s.selected, -1);
    }

    // A movement's line opens the same window with its document selected
    // (and scrolled to): each of 1001's four, by double-click and by Enter
    // after the Down key.
    void movementLineSelectsItsDocument_data()
    {
        QTest::addColumn<int>("movement");
        QTest::addColumn<bool>("byEnter");
        // Four movements in two ways give eight runs.
        for (int m = 0; m < 4; ++m) {
            QTest::addRow("movement %d, double-click", m) << m << false;
            QTest::addRow("movement %d, Down and Enter", m) << m << true;
        }
    }
    void movementLineSelectsItsDocument()
    {
        QFETCH(int, movement);
        QFETCH(bool, byEnter);
        DocumentsWatch watch;
        QStringList printed;
        inPreview([&](Form &f, TF_Preview &w) {
            const rpt::PageModel &pages = *w.ppViewer1->layoutPages();
            const AdvanceLines a = linesOf(pages, 1001);
            printed = printedMovement(f, pages, a.page, a.movements[movement]);
            if (byEnter) {
                w.ppViewer1->setFocus();
                w.ppViewer1->setCurrentLine(a.master);
                // The movements follow the master line directly, so movement m takes m + 1
                // presses: for movement 2, k runs over 0, 1 and 2, three presses.
                for (int k = 0; k <= movement; ++k)
                    QTest::keyClick(w.ppViewer1, Qt::Key_Down);
                QCOMPARE(w.ppViewer1->currentLine(), a.movements[movement]);
                // Key_Enter is the keypad's key; the master line's test uses Key_Return, so both
                // are covered.
                QTest::keyClick(w.ppViewer1, Qt::Key_Enter);
            } else {
                doubleClick(w, a.movements[movement]);
            }
        });
        const Seen &s = watch.seen;
        QVERIFY(s.shown);
        QCOMPARE(s.selected, movement);
        QCOMPARE(s.currentRow, movement);
        // value() gives an empty list for a row out of range, so a short grid fails the comparison
        // instead of stopping the program.
        QCOMPARE(s.movements.value(movement), printed);
        QCOMPARE(s.notice, QString());
    }

    // Deleted after the pages were laid out (the preview still shows it):
    // the window says so instead of showing an empty advance, and the
    // preview goes on.
    void deletedDocumentIsTold_data()
    {
        QTest::addColumn<qint64>("advance");
        QTest::addColumn<int>("movement");   // -1: the master line
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("notice");
        // The rows that carry the advance's number are deleted before the advance's own title, all
        // three in one script.
        QTest::newRow("the advance") << qint64(1035) << -1
            << "delete from vorta_fin.custo_titulo_pagar where sequencial_titulo_pagar = 1035;"
               "delete from vorta_fin.adiantamento_fornecedor where sequencial_titulo_pagar = 1035;"
               "delete from vorta_fin.titulo_pagar where sequencial_titulo_pagar = 1035"
            << "O adiantamento 1035 não existe mais";
        // Movement 1 is the second line under advance 1031; the advance itself stays, only this
        // occurrence goes.
        QTest::newRow("the movement's occurrence") << qint64(1031) << 1
            << "delete from vorta_fin.historico_ocorrencia where id_historico_ocorrencia = 5"
            << "O documento desta linha não está mais entre os movimentos";
    }
    void deletedDocumentIsTold()
    {
        QFETCH(qint64, advance);
        QFETCH(int, movement);
        QFETCH(QString, sql);
        QFETCH(QString, notice);
        DocumentsWatch watch;
        inPreview([&](Form &, TF_Preview &w) {
            // The line numbers come from the laid-out pages, which the deletion below does not
            // change.
            const AdvanceLines a = linesOf(*w.ppViewer1->layoutPages(), advance);
            QVERIFY(a.master >= 0);
            QVERIFY(movement < a.movements.size());
            // On a session of its own: the preview's reads its listing's moment.
            QVERIFY(m_db->runScript(sql + u';'));
            doubleClick(w, movement < 0 ? a.master : a.movements[movement]);
            QVERIFY(w.isVisible());
            QCOMPARE(w.ppViewer1->pageCount() > 0, true);
        });
        QVERIFY(watch.seen.shown);
        QVERIFY2(watch.seen.notice.contains(notice), qPrintable(watch.seen.notice));
        QCOMPARE(watch.seen.selected, -1);
        // With the advance gone there is nothing to list; with only one movement gone the others
        // must still appear, just without a selection.
        if (movement < 0)
            QCOMPARE(watch.seen.movements.size(), 0);
        else
            QVERIFY(!watch.seen.movements.isEmpty());
    }

    // The postings of the stand-in ledger itself, read through its view as
    // an integrator's would be (before the cases below replace the view).
    void demoLedgerPostings()
    {
        DocumentsWatch watch;
        inPreview([&](Form &, TF_Preview &w) {
            const AdvanceLines a = linesOf(*w.ppViewer1->layoutPages(), 1013);
            QVERIFY(a.master >= 0);
            // Pages count from 0 in the model and from 1 in the viewer, hence the + 1: index 0 is
            // page 1.
            if (w.ppViewer1->absolutePageNo() != a.page + 1)
                w.ppViewer1->gotoPage(a.page + 1);
            doubleClick(w, a.master);
        });
        QVERIFY(watch.seen.shown);
        QCOMPARE(watch.seen.ledgerNotice, QString());
        // Joined into one string so that the order is checked too: the payment, then the
        // instalment.
        QCOMPARE(watch.seen.postings.join(u'|'), QStringLiteral("ADT 1013|NFE 4009/1"));
    }

    // The postings part: the ledger view missing or short of a column is
    // told by name; present, the postings of the advance's documents (and
    // of nothing else) are listed.
    void ledgerPostings_data()
    {
        QTest::addColumn<QString>("view");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<QStringList>("postings");
        // A null view text makes the test create no schema at all, so the view does not exist.
        QTest::newRow("no view") << QString()
            << "Contabilidade não disponível: a visão vorta_ctb.razao_adiantamento não existe." << QStringList();
        // The table below does have credito; only the view leaves it out, and the notice must name
        // that column.
        QTest::newRow("no credit column")
            << "create view vorta_ctb.razao_adiantamento as select conta_contabil, codigo_empresa, codigo_fornecedor, "
               "chave_documento, data, debito from vorta_ctb.lancamento"
            << "Contabilidade não disponível: a visão vorta_ctb.razao_adiantamento não tem a coluna credito."
            << QStringList();
        // The numbers after RES and NFE are not compared, since the script looks those documents
        // up in the demo data; for them only the count of postings matters.
        QTest::newRow("the view") << "create view vorta_ctb.razao_adiantamento as select * from vorta_ctb.lancamento"
                                  << QString()
                                  << QStringList{"ADT 1001", "RES 900001", "NFE 5001/1"};
    }
    void ledgerPostings()
    {
        QFETCH(QString, view);
        QFETCH(QString, notice);
        QFETCH(QStringList, postings);
        // Removes the demo ledger, or what an earlier run left, so that each row starts without
        // the schema.
        QVERIFY(m_db->runSuperScript(QStringLiteral("drop schema if exists vorta_ctb cascade")));
        if (!view.isEmpty()) {
            // The order matters: the table, its rows, the view under test, then the grants. A
            // grant on all tables reaches only those that exist at that moment, views included, so
            // it has to come after the view. The posting 'ADT 1002' has the same account, company
            // and supplier as the others and differs only in its document.
            QVERIFY(m_db->runSuperScript(QStringLiteral(
                "create schema vorta_ctb;"
                "create table vorta_ctb.lancamento (conta_contabil varchar(20), codigo_empresa numeric(4), "
                "codigo_fornecedor numeric(9), chave_documento varchar(40), data timestamp(0), "
                "debito numeric(15,2), credito numeric(15,2));"
                "insert into vorta_ctb.lancamento values "
                "('1.1.5.01', 1, 1, 'ADT 1001', '2026-01-15', 50000, 0),"
                "('1.1.5.01', 1, 1, 'NFE ' || (select min(sequencial_nota_entrada) from vorta_mat.vencimentos_nota "
                "where sequencial_titulo_pagar = 1001) || '/1', '2026-03-01', 0, 15000),"
                "('1.1.5.01', 1, 1, 'RES ' || (select min(b.id_baixa_titulo_receber) from vorta_fin.baixa_titulo_receber b "
                "join vorta_fin.adiantamento_resarcimento ar on ar.sequencial_titulo_receber = b.sequencial_titulo_receber "
                "join vorta_fin.adiantamento_fornecedor af on af.id_adiantamento_fornecedor = ar.id_adiantamento_fornecedor "
                "where af.sequencial_titulo_pagar = 1001), '2026-02-10', 0, 20000),"
                "('1.1.5.01', 1, 1, 'ADT 1002', '2026-01-20', 999, 0);")
                + view + QStringLiteral(";grant usage on schema vorta_ctb to public;"
                                        "grant select on all tables in schema vorta_ctb to public;")));
        }
        DocumentsWatch watch;
        inPreview([&](Form &, TF_Preview &w) {
            const AdvanceLines a = linesOf(*w.ppViewer1->layoutPages(), 1001);
            doubleClick(w, a.master);
        });
        // Dropped before the checks, because a failed check leaves the test at once and the drop
        // would be skipped.
        QVERIFY(m_db->runSuperScript(QStringLiteral("drop schema if exists vorta_ctb cascade")));
        QVERIFY(watch.seen.shown);
        QCOMPARE(watch.seen.ledgerNotice, notice);
        // The grid and the notice exclude each other: postings are shown exactly when there is
        // nothing to tell.
        QCOMPARE(watch.seen.ledgerShown, notice.isEmpty());
        QCOMPARE(watch.seen.postings.size(), postings.size());
        for (const QString &p : postings)
            if (!p.startsWith(QLatin1String("RES")) && !p.startsWith(QLatin1String("NFE")))
                QVERIFY2(watch.seen.postings.contains(p), qPrintable(watch.seen.postings.join(u'|')));
        // The posting of the same supplier's other advance must be left out, so a filter by
        // supplier alone would fail here.
        QVERIFY(!watch.seen.postings.contains(QStringLiteral("ADT 1002")));
    }

    // A statement that fails goes to the application's error handling (the
    // error dialog) and the preview stays usable: the next line opens.
    void databaseErrorLeavesThePreviewUsable()
    {
        // Keeps the function's full definition; pg_get_functiondef returns a CREATE OR REPLACE
        // statement that can be run as it stands to put the function back.
        QSqlQuery def(QSqlDatabase::database(QStringLiteral("host")));
        QVERIFY(def.exec(QStringLiteral(
            "select pg_get_functiondef('vorta_fin.valor_indice(numeric,timestamp)'::regprocedure)")));
        QVERIFY(def.next());
        const QString original = def.value(0).toString();
        ErrorLog errors;
        DocumentsWatch watch;
        inPreview([&](Form &, TF_Preview &w) {
            // 1038 is in US$ without a closing rate: its title reads the index.
            const AdvanceLines foreign = linesOf(*w.ppViewer1->layoutPages(), 1038);
            QVERIFY(foreign.master >= 0);
            // Replaced only after the pages are laid out, so the listing itself succeeds and the
            // error comes when the documents are read.
            QVERIFY(m_db->runSuperScript(QStringLiteral(
                "create or replace function vorta_fin.valor_indice(codigo_indice numeric, data timestamp) "
                "returns numeric language plpgsql stable as $$ begin raise exception 'cotação indisponível'; end $$")));
            w.ppViewer1->gotoPage(foreign.page + 1);
            doubleClick(w, foreign.master);
            // Restored right after the double-click and before any check: a failed check would
            // leave this function, and later tests would meet the broken one.
            const bool restored = m_db->runSuperScript(original);
            QVERIFY(restored);
            QCOMPARE(errors.messages.size(), 1);
            QVERIFY2(errors.messages[0].contains(QStringLiteral("cotação indisponível")), qPrintable(errors.messages[0]));
            // The window never opened, so the watch is still polling and will catch the one opened
            // further down.
            QVERIFY(!watch.seen.shown);
            QVERIFY(w.isVisible());
            // The listing's moment of the books is still there for its export.
            QSqlQuery same(QSqlDatabase::database(QStringLiteral("host")));
            // PostgreSQL refuses further statements in a transaction after an error until it is
            // rolled back, so a count that runs on the same connection shows that the failed read
            // did not leave it in that state.
            QVERIFY2(same.exec(QStringLiteral("select count(*) from vorta_fin.titulo_pagar")), qPrintable(same.lastError().text()));
            const AdvanceLines other = linesOf(*w.ppViewer1->layoutPages(), 1001);
            w.ppViewer1->gotoPage(other.page + 1);
            // By Enter: a second double-click this soon would be a third click.
            w.ppViewer1->setFocus();
            w.ppViewer1->setCurrentLine(other.master);
            QTest::keyClick(w.ppViewer1, Qt::Key_Return);
        });
        QVERIFY2(watch.seen.shown, qPrintable(errors.messages.join(u'|')));
        QVERIFY(watch.seen.title.contains(QStringLiteral("Título: AD-1001")));
    }

    // A foreign-currency advance (US$ at a closing rate) opened on one of
    // its instalments: the rate shows in the title and on the movement; the
    // window grabbed for a person to look at, then "Imprimir / Exportar"
    // lays the same content out in a preview.
    void printedFromTheWindow()
    {
        QString printedTitle;
        QStringList printedTexts;
        QString picture;
        // The action captures this function's variables by reference; that holds because look()
        // runs it within the inPreview() call below, while they still exist.
        whileOpen() = [&](AdvanceDocumentsDialog *d) {
            d->resize(1200, 700);
            // Lets the resize take effect before the window is grabbed.
            QCoreApplication::processEvents();
            picture = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("documentos.png"));
            QVERIFY(d->grab().save(picture));
            qInfo("screenshot: %s", qPrintable(picture));
            // Queued before the click because B_Imprime opens a modal preview and does not return
            // until it closes; the timer fires inside that preview's loop. Until the new preview
            // is up the active modal window is this dialog, so the cast is null and QTRY_VERIFY
            // keeps waiting.
            QTimer::singleShot(0, d, [&, d] {
                QTRY_VERIFY(qobject_cast<TF_Preview *>(QApplication::activeModalWidget()));
                auto *p = qobject_cast<TF_Preview *>(QApplication::activeModalWidget());
                QTRY_VERIFY(p->executed());
                printedTitle = p->windowTitle();
                printedTexts = p->ppViewer1->layoutPages()->texts(0);
                QVERIFY(p->grab().save(QDir(QCoreApplication::applicationDirPath())
                                           .filePath(QStringLiteral("documentos_impressao.png"))));
                // Ends the inner modal loop, which lets the click below return.
                p->close();
            });
            d->B_Imprime->click();
            QVERIFY(d->isVisible());
        };
        // A ledger with the advance's payment and its instalment posted.
        QVERIFY(m_db->runSuperScript(QStringLiteral(
            "drop schema if exists vorta_ctb cascade; create schema vorta_ctb;"
            "create view vorta_ctb.razao_adiantamento as select * from (values "
            "(cast('1.1.5.01' as varchar(20)), cast(1 as numeric(4)), cast(11 as numeric(9)), "
            "cast('ADT 1013' as varchar(40)), cast('2026-03-17' as timestamp(0)), cast(54321.00 as numeric(15,2)), "
            "cast(0 as numeric(15,2))), "
            "('1.1.5.01', 1, 11, 'NFE 4009/1', '2026-04-22', 0, 21728.40)) "
            "v(conta_contabil, codigo_empresa, codigo_fornecedor, chave_documento, data, debito, credito);"
            "grant usage on schema vorta_ctb to public; grant select on vorta_ctb.razao_adiantamento to public;")));
        DocumentsWatch watch;
        inPreview([&](Form &, TF_Preview &w) {
            const AdvanceLines a = linesOf(*w.ppViewer1->layoutPages(), 1013);
            QVERIFY(a.movements.size() >= 2);
            if (w.ppViewer1->absolutePageNo() != a.page + 1)
                w.ppViewer1->gotoPage(a.page + 1);
            // The current line as the viewer draws it over the page.
            w.resize(1400, 860);
            // Made current before the grab so that the picture shows the highlighted line; the
            // double-click then opens the window on the same movement, index 1.
            w.ppViewer1->setCurrentLine(a.movements[1]);
            QCoreApplication::processEvents();
            QVERIFY(w.grab().save(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("preview_linha.png"))));
            doubleClick(w, a.movements[1]);
        });
        QVERIFY(m_db->runSuperScript(QStringLiteral("drop schema if exists vorta_ctb cascade")));
        const Seen &s = watch.seen;
        QVERIFY(s.shown);
        QCOMPARE(s.selected, 1);
        QCOMPARE(s.postings, (QStringList{"ADT 1013", "NFE 4009/1"}));
        QVERIFY2(s.title.contains(QStringLiteral("Título: AD-1013")), qPrintable(s.title.join(u'|')));
        // Only the presence of a rate is checked, not its value.
        QVERIFY(std::any_of(s.title.begin(), s.title.end(),
                            [](const QString &t) { return t.startsWith(QStringLiteral("Taxa de conversão: ")); }));
        QCOMPARE(printedTitle, QStringLiteral("Documentos do Adiantamento"));
        QVERIFY2(printedTexts.contains(QStringLiteral("Documentos do Adiantamento AD-1013")),
                 qPrintable(printedTexts.join(u'|')));
        // m[0] is "Tit/Docto", the first caption look() reads. The match is on a whole printed
        // text, not a part of one.
        for (const QStringList &m : s.movements)
            QVERIFY2(printedTexts.contains(m[0]), qPrintable(m[0]));
        QVERIFY(QFileInfo::exists(picture));
    }

    // A movement whose advance's line is on an earlier page (an advance
    // split over pages) still belongs to that advance; its key holds its
    // place and a fingerprint that tells a changed amount or date apart.
    void movementKeys()
    {
        using advances::MovementKey;
        // Built by hand, without the database, to get a page break in the middle of an advance.
        rpt::PageModel m;
        // Varies only the amount and the date; the other parts of the fingerprint stay the same,
        // so a difference comes from one of these two.
        const auto fp = [](double amount, const QDate &date) {
            return MovementKey::fingerprintOf(QStringLiteral("N"), QStringLiteral("NF - 18734"), QDateTime(date, {}),
                                              amount, 0.0, 15000.0);
        };
        const quint32 first = fp(15000.0, QDate(2026, 3, 1));
        QCOMPARE(fp(15000.0, QDate(2026, 3, 1)), first);
        // One cent, and below one day, are the smallest changes that have to show.
        QVERIFY(fp(15000.01, QDate(2026, 3, 1)) != first);
        QVERIFY(fp(15000.0, QDate(2026, 3, 2)) != first);
        // An unknown amount (null) and a zero amount must give different fingerprints.
        QVERIFY(MovementKey::fingerprintOf(QStringLiteral("N"), QStringLiteral("OCR"), QVariant(), QVariant(), 0.0, 0.0)
                != MovementKey::fingerprintOf(QStringLiteral("N"), QStringLiteral("OCR"), QVariant(), 0.0, 0.0, 0.0));

        m.beginPage();
        m.addLine(QRectF(7, 50, 120, 3.2), advances::advanceLineKey(1001));
        m.addLine(QRectF(133, 50, 140, 3.2), advances::movementLineKey({0, 77}));
        m.beginPage();
        // This page starts with a movement and has no advance line above it. The place 300 is also
        // too large for a single byte.
        m.addLine(QRectF(133, 20, 140, 3.2), advances::movementLineKey({300, first}));
        // 2^40 does not fit in 32 bits, so this shows that the key keeps the whole 64-bit number.
        m.addLine(QRectF(7, 30, 120, 3.2), advances::advanceLineKey(qint64(1) << 40));
        // The search for the advance goes back over the page break to the line of 1001 on page 0.
        const PreviewLine split = advances::previewLine(m, 1, 0);
        QCOMPARE(split.kind, PreviewLine::Kind::Movement);
        QCOMPARE(split.advance, qint64(1001));
        QCOMPARE(split.movement.ordinal, 300);
        QCOMPARE(split.movement.fingerprint, first);
        const PreviewLine big = advances::previewLine(m, 1, 1);
        QCOMPARE(big.kind, PreviewLine::Kind::Advance);
        QCOMPARE(big.advance, qint64(1) << 40);
        QCOMPARE(advances::previewLine(m, 1, 2).kind, PreviewLine::Kind::None);
    }

    // The same content as PDF, CSV and xlsx, as the documents' preview
    // saves it: every file has the title and each movement.
    void exportedFiles()
    {
        advances::Filters f;
        f.base = QDate(2026, 12, 31);
        // Made by hand in place of a line clicked in the preview; load() needs only this and the
        // filters, so no window is opened.
        PreviewLine line;
        line.kind = PreviewLine::Kind::Advance;
        line.advance = 1001;
        const advances::AdvanceDocuments docs = advances::AdvanceDocuments::load(line, f);
        QVERIFY(docs.found);
        QCOMPARE(docs.movements.rows.size(), size_t(4));
        advances::DocumentsLayout layout(docs);
        QTemporaryDir dir;

        const QString pdf = dir.filePath(QStringLiteral("d.pdf"));
        layout.report().printToPdf(pdf);
        QProcess text;
        text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QVERIFY(text.waitForFinished());
        const QString pdfText = QString::fromUtf8(text.readAllStandardOutput());
        QVERIFY2(pdfText.contains(QStringLiteral("Documentos do Adiantamento AD-1001")), qPrintable(pdfText));
        // Kept beside the test for a person to look at.
        const QString kept = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("documentos.pdf"));
        // QFile::copy does not overwrite, so the file of an earlier run has to go first.
        QFile::remove(kept);
        QVERIFY(QFile::copy(pdf, kept));
        // Column 1 here, not 0 as in Seen: these rows begin with "Tipo", as the CSV header below
        // shows.
        for (const QStringList &m : docs.movements.rows)
            QVERIFY2(pdfText.contains(m[1]), qPrintable(m[1]));

        const QString csv = dir.filePath(QStringLiteral("d.csv"));
        {
            // The block destroys the writer before the file is opened for reading.
            output::OutputFile out(csv);
            layout.writeCsv(out);
            out.commit();
        }
        QFile file(csv);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
        // Looks for a line that is exactly the section's title. The header is the line after it
        // and the movements start at at + 2, so movement 3 is at at + 5.
        const int at = int(lines.indexOf(QStringLiteral("Movimentos")));
        QVERIFY(at >= 0);
        QVERIFY(lines[at + 1].startsWith(QStringLiteral("Tipo;Tit/Docto;Data;Compensado")));
        for (size_t i = 0; i < docs.movements.rows.size(); ++i)
            QVERIFY(lines[at + 2 + int(i)].contains(docs.movements.rows[i][1]));

        const QString xlsx = dir.filePath(QStringLiteral("d.xlsx"));
        {
            output::OutputFile out(xlsx);
            layout.writeXlsx(out);
            out.commit();
        }
        QProcess read;
        // The workbook is read back with a separate library, openpyxl. B2 is the first movement's
        // document, and F2 must be a number, not text that looks like one.
        read.start(QStringLiteral("/usr/bin/python3"),
                   {QStringLiteral("-c"), QStringLiteral("import openpyxl,sys\n"
                                                         "wb = openpyxl.load_workbook(sys.argv[1])\n"
                                                         "print('|'.join(wb.sheetnames))\n"
                                                         "ws = wb['Movimentos']\n"
                                                         "print(ws.max_row, ws['B2'].value, isinstance(ws['F2'].value, (int, float)))\n"),
                    xlsx});
        QVERIFY(read.waitForFinished());
        const QStringList out = QString::fromUtf8(read.readAllStandardOutput()).trimmed().split(u'\n');
        // value() gives an empty string when the script printed nothing, so a failed run shows up
        // as a difference here.
        QCOMPARE(out.value(0), QStringLiteral("Título|Registros|Movimentos"));
        // Five rows: the header and the four movements.
        QCOMPARE(out.value(1), QStringLiteral("5 %1 True").arg(docs.movements.rows[0][1]));
    }
};

// Makes the QApplication that the windows need. The .moc file has to be included below because the
// Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TstSaDocuments)
#include "tst_sa_documents.moc"
