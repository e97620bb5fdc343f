/*
 * Drives the path an exception takes when its text holds CTB_ONLINE: the pending inconsistencies
 * are recorded, listed in a modal window and then cleared, while other messages go to the ordinary
 * error dialog. Errors are thrown inside a guarded button click, a ModalWatcher answers the
 * windows that open, and the outcome is read back from the database, from the captured message
 * boxes and from a log of DELETE statements. The remaining tests print the same list to PDF and
 * check both its text and its page layout. The tests share one database and one loaded plug-in, so
 * each test must leave the tables, grants and windows as it found them.
 */
#include "ModalWatcher.h"
#include "Shots.h"
#include "TestDatabase.h"
#include "TestLocale.h"
#include "plugin/PluginLifecycle.h"
#include "error_dialog/U_Erro.h"
#include "error_dialog/U_ProcessarContabilizacaoInconsistencia.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"
#include "platform/report/Components.h"
#include "platform/report/PageModel.h"
#include "platform/report/Report.h"
#include "platform/report_view/PrinterDevice.h"
#include "platform/report_view/ReportPrinting.h"
#include "platform/ui/Application.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/MessageBoxes.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <memory>

// The accounting path of the exception handler, the inconsistency window
// and its printed list.
class TestInconsistencia : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before the tests, while init() and cleanup() run around every test function and
    // every data row.
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    // A slot ending in _data fills the table for the slot of the same name, which then runs once
    // for each row.
    void marker_data();
    void marker();
    void nothingRecordedShowsNothingButClears();
    void postingErrorListsAndClears();
    void errorWhileListingStillClears();
    void errorWhileRecordingLeavesAtOnce();
    void totalFormat_data();
    void totalFormat();
    void printedList_data();
    void printedList();
    void printedListPages();
    void imprimeGoesToThePrinter();

private:
    // First column of the first row as an int, or -1 when the statement fails or yields no row, so
    // a broken query cannot pass for a count of 0.
    int count(const QString &sql);
    // One pending inconsistency of this session.
    void addPending(const QString &data, const QString &especie, const QString &description, int key = 10);
    // Writes straight into the recorded table, skipping the pending stage, so that the printing
    // tests need no exception to get their data.
    void insertRow(int empresa, const QString &data, int key, const QString &especie, const QString &documento,
                   const QString &description);
    // Throws a DatabaseError with this text from inside a guarded click.
    void raiseInGuard(const QString &message);
    QString serverDate();
    static QString pdfText(const QString &file);

    // Held by pointer so that cleanupTestCase() can drop the database after the plug-in has been
    // unloaded.
    std::unique_ptr<TestDatabase> m_db;
    // Texts of the message boxes raised since init(), in the order they appeared.
    QStringList m_boxes;
    // Receives the generated PDFs and is removed together with the test object.
    QTemporaryDir m_tmp;
};

namespace {

// Both queries count the whole table, not just this session's rows, so leftovers of another
// session show up as well.
const QString Pendentes = "select count(*) from vorta_fis.inconsistencia_pendente";
const QString Recorded = "select count(*) from vorta_fis.inconsistencia_contabilizacao";

} // namespace

// The plug-in is loaded before it is given the connection, and the database has to exist before
// that because its connection name is passed on. The other helpers reach the same data through the
// connection called "host".
void TestInconsistencia::initTestCase()
{
    useBrazilianLocale();
    QVERIFY(m_tmp.isValid());
    m_db = std::make_unique<TestDatabase>("host");
    // Answers every message box with Ok instead of letting it wait for a user, and keeps the text
    // for the checks. The lambda holds this object's pointer, which is why cleanupTestCase() takes
    // the responder away.
    ui::Msg::setResponder([this](ui::Msg::Icon, const QString &, const QString &text, ui::Msg::Buttons) {
        m_boxes << text;
        return ui::Msg::Answer::Ok;
    });
    plugin::PluginLifecycle::load();
    plugin::PluginLifecycle::dbSync(m_db->connectionName());
    // The server's clock a year and more ahead, so its date cannot be taken
    // for the workstation's.
    runSql("select set_config('vorta.clock_offset', '400 days', false)");
    // Company 901 is the one the "one company" row of printedList() selects. Its mixed case and
    // accents matter there, because the printed name is compared in upper case.
    runSql("insert into vorta_fis.empresa (codigo_empresa, razao_social) values (901, 'Comércio de Peças ltda')");
    // Records every DELETE statement on the table, even one that removes
    // no row.
    QVERIFY(m_db->runSuperScript(R"(
        create table public.log_delete (n serial, linhas int);
        create function public.registra_delete() returns trigger language plpgsql security definer as $$
        begin insert into public.log_delete (linhas) select count(*) from apagadas; return null; end $$;
        create trigger inconsistencia_delete after delete on vorta_fis.inconsistencia_contabilizacao
          referencing old table as apagadas for each statement execute function public.registra_delete();
        grant all on public.log_delete to public;
        grant all on sequence public.log_delete_n_seq to public;
    )"));
}

// Undoes initTestCase() backwards: the plug-in leaves first, and the database it was using goes
// last.
void TestInconsistencia::cleanupTestCase()
{
    plugin::PluginLifecycle::libExit();
    plugin::PluginLifecycle::unload();
    ui::Msg::setResponder(nullptr);
    m_db.reset();
}

void TestInconsistencia::init()
{
    // Clearing the boxes and the session's company gives each data row the same start. With a null
    // company the window and the report show "<Todas>".
    m_boxes.clear();
    runSql("select vorta.pkg_vorta__set_empresa(null)");
}

void TestInconsistencia::cleanup()
{
    // The log has to be emptied last. Deleting from inconsistencia_contabilizacao fires the
    // logging trigger even when no row matches, so the opposite order would leave one log row for
    // the next test to count.
    runSql("delete from vorta_fis.inconsistencia_pendente");
    runSql("delete from vorta_fis.inconsistencia_contabilizacao");
    runSql("delete from public.log_delete");
    // Carries out the pending deleteLater() calls, which need no running event loop this way. Only
    // then can the global window pointer be expected to be null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!F_ProcessarContabilizacaoInconsistencia);
}

// Also used for plain values, such as the linhas column of the delete log, since it just converts
// the first field.
int TestInconsistencia::count(const QString &sql)
{
    QSqlQuery q(QSqlDatabase::database("host"));
    if (!q.exec(sql) || !q.next())
        return -1;
    return q.value(0).toInt();
}

void TestInconsistencia::addPending(const QString &data, const QString &especie, const QString &description, int key)
{
    // The company (1) and the document (DOC-1) are fixed. The date travels as text and is cast by
    // the server, so callers may pass a bare day or a day with a time. A failed QVERIFY here marks
    // the test as failed but returns from this helper alone.
    QSqlQuery q(QSqlDatabase::database("host"));
    QVERIFY(q.prepare("select vorta_fis.pkg_inconsistencia_contabil__adiciona_inconsistencia("
                      "1, ?::timestamp, ?, ?, 'DOC-1', ?)"));
    q.addBindValue(data);
    q.addBindValue(key);
    q.addBindValue(especie);
    q.addBindValue(description);
    QVERIFY(q.exec());
}

void TestInconsistencia::insertRow(int empresa, const QString &data, int key, const QString &especie,
                                   const QString &documento, const QString &description)
{
    // Unlike addPending(), the caller chooses the company and the document, which lets the
    // printing tests tell the rows apart.
    QSqlQuery q(QSqlDatabase::database("host"));
    QVERIFY(q.prepare("insert into vorta_fis.inconsistencia_contabilizacao"
                      " (codigo_empresa, data, chave, especie, documento, descricao_erro)"
                      " values (?, ?::timestamp, ?, ?, ?, ?)"));
    q.addBindValue(empresa);
    q.addBindValue(data);
    q.addBindValue(key);
    q.addBindValue(especie);
    q.addBindValue(documento);
    q.addBindValue(description);
    QVERIFY(q.exec());
}

void TestInconsistencia::raiseInGuard(const QString &message)
{
    // click() runs the connected code synchronously, so when this helper returns the handler has
    // finished, including any modal window it opened. That is also why the lambda may capture the
    // message by reference, and why a ModalWatcher must be in place before the call.
    QPushButton button;
    ui::EventGuard::connect(&button, &QPushButton::clicked, &button, [&](bool) { throw db::DatabaseError(message); });
    button.click();
}

QString TestInconsistencia::serverDate()
{
    // Formatted by the server, so the clock offset set in initTestCase() is included. An error
    // gives an empty string.
    QSqlQuery q(QSqlDatabase::database("host"));
    if (!q.exec("select to_char(sysdate, 'DD/MM/YYYY') from dual") || !q.next())
        return {};
    return q.value(0).toString();
}

QString TestInconsistencia::pdfText(const QString &file)
{
    // Needs the pdftotext tool on the path. The "-" sends the text to standard output and -layout
    // keeps the columns side by side, which the heading and row checks rely on. If the tool cannot
    // start, the result is empty.
    QProcess p;
    p.start("pdftotext", {"-layout", file, "-"});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The marker counts wherever it stands in the message, but only in capitals: "ctb_online" and
// "Ctb_Online" must be treated as ordinary errors.
void TestInconsistencia::marker_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("accounting");
    QTest::newRow("marker in the middle") << "ORA-20001: falha CTB_ONLINE na contabilização" << true;
    QTest::newRow("marker alone") << "CTB_ONLINE" << true;
    QTest::newRow("lower case") << "ORA-20001: falha ctb_online na contabilização" << false;
    QTest::newRow("mixed case") << "Ctb_Online" << false;
}

// One inconsistency is pending in each case, so the two paths differ in the database too: the
// accounting path ends with 0 pending rows, the ordinary one leaves the row untouched at 1.
void TestInconsistencia::marker()
{
    QFETCH(QString, message);
    QFETCH(bool, accounting);
    addPending("2024-03-01", "NF", "Conta contábil não informada");
    // A known earlier value. If the accounting path stored the exception's text in the error
    // dialog, this would be overwritten.
    F_Erro->sMensagemTecnica = "anterior";
    // Each kind of window is left through its own button, and an unexpected one is simply closed
    // so that the click in raiseInGuard() can return. Its title would then make the comparison
    // below fail.
    ModalWatcher watcher([](QWidget *w) {
        if (auto *form = qobject_cast<TF_ProcessarContabilizacaoInconsistencia *>(w))
            form->B_Sair->click();
        else if (auto *error = qobject_cast<TF_Erro *>(w))
            error->SpeedButton1->click();
        else
            w->close();
    });
    raiseInGuard(message);
    QVERIFY(!watcher.stuck());
    if (accounting) {
        QCOMPARE(watcher.titles(), QStringList{"Inconsistências Contábeis"});
        QCOMPARE(count(Pendentes), 0);
        QCOMPARE(count(Recorded), 0);
        // The exception's own text is shown nowhere.
        QCOMPARE(F_Erro->sMensagemTecnica, QString("anterior"));
        QVERIFY(m_boxes.isEmpty());
    } else {
        QCOMPARE(watcher.titles(), QStringList{"Mensagem"});
        QCOMPARE(F_Erro->Memo1->toPlainText(), message);
        QCOMPARE(count(Pendentes), 1);
        QCOMPARE(count(Recorded), 0);
    }
}

// With nothing pending for this session no window and no message may appear, yet the clearing must
// still run. The pending row of a foreign session disappears, and the log shows one DELETE that
// removed 0 rows, which proves the statement was sent although the table was empty.
void TestInconsistencia::nothingRecordedShowsNothingButClears()
{
    // Left behind by a session that has ended: only the package's clearing
    // removes it.
    runSql("insert into vorta_fis.inconsistencia_pendente (sessao, especie) values ('999999999@0', 'NF')");
    ModalWatcher watcher([](QWidget *w) { w->close(); });
    raiseInGuard("ORA-20001: CTB_ONLINE: nada a contabilizar");
    QCOMPARE(watcher.shown(), 0);
    QVERIFY(m_boxes.isEmpty());
    QCOMPARE(count(Pendentes), 0);
    QCOMPARE(count(Recorded), 0);
    QCOMPARE(count("select count(*) from public.log_delete"), 1);
    QCOMPARE(count("select linhas from public.log_delete"), 0);
}

// Follows a failing posting from the thrown error to the freed window. Three rows are pending
// beforehand and the posting adds two, which gives the five rows and the "Total:5" expected at the
// end.
void TestInconsistencia::postingErrorListsAndClears()
{
    // Added in the reverse of the expected order. ZZ and AA share the same timestamp, so their
    // order depends on a further criterion, and AA, added last, must still be listed first.
    addPending("2024-01-02 08:00", "NF", "Histórico padrão inexistente", 3);
    addPending("2024-01-01 09:00", "ZZ", "Centro de custo inativo", 2);
    // 303 characters, of which the list is expected to hold 250.
    addPending("2024-01-01 09:00", "AA", QString(300, u'x') + "FIM", 1);
    // The window exists only while the click is being handled, so the watcher copies what it sees
    // into this struct and the comparisons follow after the click has returned.
    struct
    {
        QString title;
        QSize client;
        QStringList headers;
        QList<int> widths;
        QStringList especies;
        int descriptionLength = 0;
        QString footer;
        QString empresa;
        QString period;
        bool centred = false;
        QList<bool> rightAligned;
        QString data, dataDica;
        int dateWidth = 0;
    } seen;
    // Turns null by itself when the window is destroyed, so the end of the test can tell a closed
    // window from a freed one.
    QPointer<TF_ProcessarContabilizacaoInconsistencia> window;
    ModalWatcher watcher([&](QWidget *w) {
        auto *form = qobject_cast<TF_ProcessarContabilizacaoInconsistencia *>(w);
        if (!form) {
            w->close();
            return;
        }
        window = form;
        saveShot(form, "inconsistencias_janela");
        QTableView *grid = form->cxGrid1DBTableView1;
        QAbstractItemModel *m = grid->model();
        seen.title = form->windowTitle();
        seen.client = form->size();
        for (int c = 0; c < m->columnCount(); ++c) {
            seen.headers << m->headerData(c, Qt::Horizontal).toString();
            seen.widths << grid->columnWidth(c);
        }
        seen.centred = m->headerData(0, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>()
                       == Qt::AlignCenter;
        for (int r = 0; r < m->rowCount(); ++r)
            seen.especies << m->index(r, 3).data().toString();
        seen.descriptionLength = m->index(0, 5).data().toString().size();
        seen.data = m->index(0, 1).data().toString();
        seen.dataDica = m->index(0, 1).data(Qt::ToolTipRole).toString();
        // Measured with the grid's own font, because the date column may grow beyond its nominal
        // width to fit a whole date.
        seen.dateWidth = grid->fontMetrics().horizontalAdvance(seen.data);
        for (int c = 0; c < m->columnCount(); ++c)
            seen.rightAligned << bool(m->index(0, c).data(Qt::TextAlignmentRole).value<Qt::Alignment>()
                                      & Qt::AlignRight);
        seen.footer = form->cxGrid1Footer->text();
        seen.empresa = form->sEmpresaContabil;
        seen.period = form->sPeriodoContabil;
        // Escape closes it, as in every window of the family (a short cut
        // of the active window).
        QApplication::setActiveWindow(form);
        QVERIFY(QTest::qWaitForWindowActive(form));
        QTest::keyClick(grid, Qt::Key_Escape);
    });
    // The stand-in's posting records its own problems (surviving its
    // rollback) and fails with the marker.
    QPushButton button;
    // The guard must catch the error here just as in raiseInGuard(), but this time it comes from
    // the database: open() runs the posting function, whose array of two texts becomes the two CT
    // rows.
    ui::EventGuard::connect(&button, &QPushButton::clicked, &button, [](bool) {
        db::Query q;
        q.setSql({"select vorta_fis.contabiliza_teste(1, 500, 'CT', 'CT-500',"
                  " array['Conta a débito não informada', 'Lote fechado'])"});
        q.open();
    });
    button.click();

    QVERIFY(!watcher.stuck());
    QCOMPARE(watcher.shown(), 1);
    QCOMPARE(seen.title, QString("Inconsistências Contábeis"));
    QCOMPARE(seen.client, QSize(885, 560));
    QCOMPARE(seen.headers, (QStringList{"Empresa", "Data", "Chave", "Espécie", "Documento", "Descrição"}));
    QVERIFY(seen.centred);
    // Fixed widths. With a date column of 74 the first five columns take 76 + 74 + 69 + 126 + 146
    // = 491 of the window's 885 pixels, leaving about 394 for the description. The bound of 300
    // below leaves room for a wider date column and for the frame.
    QCOMPARE(seen.widths[0], 76);
    QCOMPARE(seen.widths.mid(2, 3), (QList<int>{69, 126, 146}));
    // 74 pixels, or more when the font needs it to show a whole date.
    QVERIFY(seen.widths[1] >= 74);
    QVERIFY(seen.widths[1] > seen.dateWidth);
    // The cell shows the day alone and the tool tip adds the time.
    QCOMPARE(seen.data, QString("01/01/2024"));
    QCOMPARE(seen.dataDica, QString("01/01/2024 09:00:00"));
    QVERIFY(seen.widths[5] > 300);   // the rest of the grid
    QCOMPARE(seen.especies, (QStringList{"AA", "ZZ", "NF", "CT", "CT"}));
    QCOMPARE(seen.descriptionLength, 250);
    // Company and key are aligned to the right, the other columns are not.
    QCOMPARE(seen.rightAligned, (QList<bool>{true, false, true, false, false, false}));
    QCOMPARE(seen.footer, QString("Total:5"));
    QCOMPARE(seen.empresa, QString("<Todas>"));
    // Both ends of the period are the server's current day, not the dates of the listed rows,
    // which lie in January 2024.
    QCOMPARE(seen.period, serverDate() + " a " + serverDate());
    QVERIFY(m_boxes.isEmpty());
    QCOMPARE(count(Pendentes), 0);
    QCOMPARE(count(Recorded), 0);
    // The window frees itself once the pending events are handled.
    QVERIFY(window);
    // Until this call the window is closed but still alive, as the check just above confirms.
    // Handling the deferred delete is what clears the pointer.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!window);
}

// Taking away the right to read the table makes the listing fail after the recording has
// succeeded. No window opens, but the clearing still runs: the log's value of 1 shows that the row
// had been recorded and was then removed.
void TestInconsistencia::errorWhileListingStillClears()
{
    addPending("2024-03-01", "NF", "Conta contábil não informada");
    QVERIFY(m_db->runSuperScript("revoke select on vorta_fis.inconsistencia_contabilizacao from vorta_user;"));
    ModalWatcher watcher([](QWidget *w) { w->close(); });
    raiseInGuard("ORA-20001: CTB_ONLINE");
    // Given back before the checks, because count() reads this very table, and later tests list
    // from it.
    QVERIFY(m_db->runSuperScript("grant select on vorta_fis.inconsistencia_contabilizacao to vorta_user;"));
    QCOMPARE(watcher.shown(), 0);
    QCOMPARE(count(Pendentes), 0);
    QCOMPARE(count(Recorded), 0);
    QCOMPARE(count("select linhas from public.log_delete"), 1);
    // The listing's own error left the handler; the posting's text did not.
    QCOMPARE(m_boxes.size(), 1);
    QVERIFY2(m_boxes[0].contains("permission denied"), qPrintable(m_boxes[0]));
    QVERIFY(!m_boxes[0].contains("CTB_ONLINE"));
}

// Here the recording step itself is refused, and nothing after it may run. The pending row stays,
// the older recorded row stays, and the log holds no DELETE at all, in contrast to a failure while
// listing.
void TestInconsistencia::errorWhileRecordingLeavesAtOnce()
{
    addPending("2024-03-01", "NF", "Conta contábil não informada");
    // A row recorded earlier. It would vanish if the clearing ran after the failed recording.
    insertRow(1, "2024-02-01", 7, "NF", "NF-7", "de antes");
    // PostgreSQL lets everyone execute a new function by default, so revoking the right from the
    // user alone would not block the call.
    QVERIFY(m_db->runSuperScript("revoke execute on function vorta_fis.pkg_inconsistencia_contabil__grava_inconsistencia()"
                                 " from public, vorta_user;"));
    ModalWatcher watcher([](QWidget *w) { w->close(); });
    raiseInGuard("ORA-20001: CTB_ONLINE");
    QVERIFY(m_db->runSuperScript("grant execute on function vorta_fis.pkg_inconsistencia_contabil__grava_inconsistencia()"
                                 " to vorta_user;"));
    QCOMPARE(watcher.shown(), 0);
    QCOMPARE(count(Pendentes), 1);
    QCOMPARE(count(Recorded), 1);
    QCOMPARE(count("select count(*) from public.log_delete"), 0);
    QCOMPARE(m_boxes.size(), 1);
    QVERIFY2(m_boxes[0].contains("permission denied"), qPrintable(m_boxes[0]));
}

// The dots between thousands follow the Brazilian locale chosen in initTestCase().
void TestInconsistencia::totalFormat_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("shownText");
    QTest::newRow("none") << 0 << "Total:0";
    QTest::newRow("few") << 5 << "Total:5";
    QTest::newRow("thousands") << 1234 << "Total:1.234";
    QTest::newRow("millions") << 1234567 << "Total:1.234.567";
}

void TestInconsistencia::totalFormat()
{
    QFETCH(int, rows);
    QFETCH(QString, shownText);
    // A static function, so counts in the millions can be tried without filling a table or
    // creating a window.
    QCOMPARE(TF_ProcessarContabilizacaoInconsistencia::textoTotal(rows), shownText);
}

void TestInconsistencia::printedList_data()
{
    QTest::addColumn<QString>("empresa");   // SQL value for the session
    QTest::addColumn<QString>("shownText");
    QTest::newRow("every company") << "null" << "<Todas>";
    // Only the unaccented letters are raised: "Comércio de Peças ltda" becomes "COMéRCIO DE PEçAS
    // LTDA", with é and ç left as they were.
    QTest::newRow("one company") << "901" << "COMéRCIO DE PEçAS LTDA";
}

// Prints three rows to a PDF and checks its text, then generates the pages again in memory to
// check positions that the text cannot show.
void TestInconsistencia::printedList()
{
    QFETCH(QString, empresa);
    QFETCH(QString, shownText);
    // Joined into the statement rather than bound, because the data rows hold SQL literals: null
    // or 901.
    runSql("select vorta.pkg_vorta__set_empresa(" + empresa + ")");
    // Six copies of a 47-character phrase less the final space, 281 characters. That is long
    // enough to wrap, and the report has to print it whole.
    const QString longa = QString("Lançamento sem contrapartida na conta 1.1.2.03 ").repeated(6).trimmed();
    // The rows go in out of date order, so the order found in the PDF must come from the report.
    insertRow(1, "2024-05-02", 42, "NF", "NF-42", "Conta contábil não informada");
    insertRow(12, "2024-05-01", 7, "CT", "CT-7", longa);
    insertRow(3, "2024-05-03", 9, "NF", "NF-9", "Histórico inexistente");

    TF_ProcessarContabilizacaoInconsistencia form;
    QCOMPARE(form.Relatorio->deviceType, rpt::DeviceScreen);
    const QString pdf = m_tmp.filePath(QString("lista_%1.pdf").arg(QTest::currentDataTag()).replace(' ', '_'));
    // A new window's report is set to the screen. Both the device and the file name must be set
    // before print() is called.
    form.Relatorio->deviceType = rpt::DevicePdfFile;
    form.Relatorio->outputFileName = pdf;
    QVERIFY(rpt::print(*form.Relatorio));

    const QString text = pdfText(pdf);
    const QString period = serverDate() + " a " + serverDate();
    // If the two clocks showed the same day, a report that used the workstation's date for the
    // period would pass unnoticed. The issue date, by contrast, is expected to be the
    // workstation's.
    QVERIFY2(serverDate() != QDate::currentDate().toString("dd/MM/yyyy"), "the server clock was not moved");
    // pdftotext keeps the gaps between boxes as runs of spaces.
    const QStringList expected{"Relação Inconsistências Contabilização", "Empresa: +" + QRegularExpression::escape(shownText),
                               "Período: +" + period, "Vorta - Sistemas Corporativos - RB",
                               "Emissão: +" + QDate::currentDate().toString("dd/MM/yyyy"), "Pag\\.: +1\\n",
                               "Conta contábil não informada"};
    for (const QString &pattern : expected)
        QVERIFY2(QRegularExpression(pattern).match(text).hasMatch(), qPrintable(pattern + "\n---\n" + text.right(600)));
    // The pattern allows just spaces between the titles, so all six must stand on one line and in
    // this order.
    static const QRegularExpression titulos("Empresa +Data +Chave +Espécie +Documento +Descrição");
    QVERIFY2(titulos.match(text).hasMatch(), qPrintable(text));
    // Rows by date: CT-7 (01/05), NF-42 (02/05), NF-9 (03/05).
    const qsizetype ct7 = text.indexOf("CT-7"), nf42 = text.indexOf("NF-42"), nf9 = text.indexOf("NF-9");
    QVERIFY(ct7 > 0 && ct7 < nf42 && nf42 < nf9);

    // The page model: the long text wraps and pushes the next row down;
    // the footer sits on the bottom margin (the PDF kept no pages: the same
    // run again keeps them).
    const auto pages = form.Relatorio->generate();
    QCOMPARE(pages->pageCount(), 1);
    const auto *memo = form.Relatorio->detail().find("ppDBMemoDescricao");
    const auto *key = form.Relatorio->detail().find("ppDBTextChave");
    QVERIFY(memo && key);
    // One item for each printed line, so a wrapped text yields several.
    const auto memoLines = pages->itemsOf(memo);
    QVERIFY(memoLines.size() > 3);   // two one-line texts and the long one wrapped
    QStringList joined;
    float lastLineOfLong = 0;
    for (const auto *item : memoLines) {
        // Picks out the lines of the long text: neither of the two short descriptions is part of
        // it. The largest lower edge among them is where the wrapped text ends.
        if (longa.contains(item->text.trimmed())) {
            joined << item->text.trimmed();
            lastLineOfLong = std::max(lastLineOfLong, item->y + item->h);
        }
    }
    // Lines are broken at spaces, so joining the trimmed pieces with one space must restore the
    // text exactly. A lost or repeated word would show here.
    QCOMPARE(joined.join(' '), longa);
    const auto keys = pages->itemsOf(key);
    QCOMPARE(keys.size(), size_t(3));
    // Key 42 is the second row by date and directly follows the long one, so its top may not lie
    // above the last wrapped line. The 0.01 absorbs float rounding.
    QCOMPARE(keys[1]->text, QString("42"));
    QVERIFY(keys[1]->y >= lastLineOfLong - 0.01f);
    const auto *footerText = pages->findText("Vorta - Sistemas Corporativos - RB");
    QVERIFY(footerText);
    // Comes to 273.315: the footer starts at 296.863 - 19.05 - 5.027 = 272.786 and the text sits
    // 0.529 below that edge.
    QVERIFY(qAbs(footerText->y - (296.863 - 19.05 - 5.027 + 0.529)) < 0.01);
    QVERIFY(qAbs(footerText->x - (6.35 + 0)) < 0.01);
    const auto *empresaItem = pages->findText(shownText);
    QVERIFY(empresaItem);
    // Position of the company name: 6.35 + 15.610 = 21.960 across and 6.35 + 20.638 = 26.988 down.
    QVERIFY(qAbs(empresaItem->x - (6.35 + 15.610)) < 0.01 && qAbs(empresaItem->y - (6.35 + 20.638)) < 0.01);

    if (QTest::currentDataTag() == QLatin1String("every company"))
        if (const QString dir = shotsFolder(); !dir.isEmpty())
            QFile::copy(pdf, dir + "/inconsistencias.pdf");
}

// Enough rows to need more than one page. Title and page number must appear on each page, and the
// key column must yield 130 items in total, so no row is lost or printed twice at a page break.
void TestInconsistencia::printedListPages()
{
    // The days run from 01 to 28 and start over, so row 27 falls on 2024-06-28 and row 28 on
    // 2024-06-01 again. Every generated date is therefore valid, and the keys 1000 to 1129 stay
    // distinct.
    for (int i = 0; i < 130; ++i)
        insertRow(1, QString("2024-06-%1").arg(1 + i % 28, 2, 10, QChar('0')), 1000 + i, "NF",
                  QString("NF-%1").arg(1000 + i), "Inconsistência número " + QString::number(i));
    TF_ProcessarContabilizacaoInconsistencia form;
    const auto pages = form.Relatorio->generate();
    QVERIFY(pages->pageCount() >= 2);
    const auto *page = form.Relatorio->pageFooter().find("ppSystemVariablePagina");
    QVERIFY(page);
    QStringList numbers;
    for (int p = 0; p < pages->pageCount(); ++p) {
        numbers = pages->textsOf(page, p);
        // Exactly one page number on each page, counted from 1 while the page index starts at 0.
        QCOMPARE(numbers, QStringList{QString::number(p + 1)});
        QVERIFY(pages->findText("Relação Inconsistências Contabilização", p));
        QVERIFY(pages->findText("Pag.:", p));
    }
    const auto *key = form.Relatorio->detail().find("ppDBTextChave");
    QCOMPARE(pages->itemsOf(key).size(), size_t(130));
    // No detail row runs into the footer.
    for (const auto *item : pages->itemsOf(key))
        QVERIFY(item->y + item->h <= 296.863 - 19.05 - 5.027 + 0.01);
}

// The window's print button must send the report to the printer and ask for the printer dialog. It
// is pressed twice to show that the device stays set and that printing can be repeated.
void TestInconsistencia::imprimeGoesToThePrinter()
{
    insertRow(1, "2024-05-02", 42, "NF", "NF-42", "Conta contábil não informada");
    int calls = 0;
    bool dialogWanted = false;
    const QString pdf = m_tmp.filePath("impressora.pdf");
    // Redirects the output into a PDF so that no real printer is needed, and returns true to let
    // the printing go ahead. It refers to local variables, so it must not stay installed beyond
    // this function.
    rpt::devices::setPrinterHook([&](QPrinter &printer, bool wanted) {
        ++calls;
        dialogWanted = wanted;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    });
    TF_ProcessarContabilizacaoInconsistencia form;
    form.B_Imprime->click();
    QCOMPARE(form.Relatorio->deviceType, rpt::DevicePrinter);
    form.B_Imprime->click();
    rpt::devices::setPrinterHook(nullptr);
    QCOMPARE(calls, 2);
    QVERIFY(dialogWanted);
    QCOMPARE(form.Relatorio->deviceType, rpt::DevicePrinter);
    QVERIFY(m_boxes.isEmpty());
    // Both clicks write to the same file, so this is the output of the second one.
    const QString text = pdfText(pdf);
    QVERIFY2(text.contains("Relação Inconsistências Contabilização") && text.contains("NF-42"), qPrintable(text));
    QCOMPARE(form.B_Imprime->text(), QString("&Imprime"));
    QCOMPARE(form.B_Imprime->toolTip(), QString("Imprimir o relatório"));
}

// Creates a QApplication, which the widgets and the printing need. The .moc file has to be
// included because the class with Q_OBJECT is declared in this source file.
QTEST_MAIN(TestInconsistencia)
#include "tst_inconsistencia.moc"
