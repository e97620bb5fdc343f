/*
 * Drives the error dialog from the throw to the closed window. An error raised in a guarded button
 * click reaches the plug-in's exception handler, is translated by a test database and appears in a
 * modal dialog, which a ModalWatcher inspects and closes from inside the modal loop. The slots
 * share one database, one dialog and one list of message box texts, all set up in initTestCase. A
 * slot that disturbs the database therefore has to restore it before its checks can end the slot
 * early.
 */
#include "ModalWatcher.h"
#include "Shots.h"
#include "TestDatabase.h"
#include "TestLocale.h"
#include "plugin/PluginLifecycle.h"
#include "error_dialog/U_Erro.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"
#include "platform/ui/Application.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/MessageBoxes.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QToolButton>
#include <QtTest>
#include <memory>
#include <stdexcept>

// The exception dialog as the plug-in installs it at DBSync: errors raised
// in guarded handlers of plug-in windows, translated by the database.
class TestErro : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void translatedInAGuardedHandler_data();
    void translatedInAGuardedHandler();
    void twoErrorsKeepOnlyTheSecond();
    void errorWhileTheDialogIsUp();
    void copyText_data();
    void copyText();
    void closing_data();
    void closing();
    void silentAbortNeverReachesTheDialog();
    void translationFailureStillShowsTheRawText_data();
    void translationFailureStillShowsTheRawText();
    // Has to stay the last test: Qt Test runs the slots in the order declared, and this one
    // deletes the dialog the others reach through F_Erro.
    void releasedDialogIsNotCalled();

private:
    // What the dialog showed, copied while it was on screen, because the dialog object outlives
    // the showing and the next error overwrites its texts.
    struct Seen
    {
        QString memo;
        // The error's text as thrown, while memo holds what the user reads after translation.
        QString tecnica;
        QString title;
        bool frameless = false;
        QSize size;
        bool centred = false;
    };
    // Raises the error in a button's guarded click and returns what the
    // dialog showed (each showing in turn).
    QList<Seen> raiseInGuard(std::function<void()> raise, std::function<void(TF_Erro *)> whileShown = {});
    void reconnectHost();

    std::unique_ptr<TestDatabase> m_db;
    // Texts that went to a message box instead of the dialog. Empty means the dialog dealt with
    // the error.
    QStringList m_boxes;
};

// The order matters: the database must exist before dbSync receives its connection name, and the
// responder is in place before the plug-in loads, so a message box raised on the way is answered
// with Ok and recorded. After dbSync both the dialog and the application's exception handler must
// be there.
void TestErro::initTestCase()
{
    useBrazilianLocale();
    m_db = std::make_unique<TestDatabase>("host");
    ui::Msg::setResponder([this](ui::Msg::Icon, const QString &, const QString &text, ui::Msg::Buttons) {
        m_boxes << text;
        return ui::Msg::Answer::Ok;
    });
    plugin::PluginLifecycle::load();
    plugin::PluginLifecycle::dbSync(m_db->connectionName());
    QVERIFY(F_Erro);
    QVERIFY(ui::Application::instance().hasExceptionHandler());
    // A pattern whose message is empty, for the empty message area.
    runSql("insert into vorta.erro_mensagem (id_erro_mensagem, ordem, padrao, mensagem)"
         " values (9001, 1, 'SEM_TEXTO_PARA_O_USUARIO', '')");
}

// Calls libExit even though the last test has already done so, because that test may not have run,
// for instance when a single slot is chosen. The database goes last, after the plug-in that was
// given its connection; the responder is removed because it refers to this object.
void TestErro::cleanupTestCase()
{
    plugin::PluginLifecycle::libExit();
    plugin::PluginLifecycle::unload();
    ui::Msg::setResponder(nullptr);
    m_db.reset();
}

// Runs before each data row as well as each slot, so a text recorded by one row cannot fail the
// next.
void TestErro::init()
{
    m_boxes.clear();
}

void TestErro::reconnectHost()
{
    // The false argument fetches the connection without opening it, which leaves the opening to
    // the checked call below.
    QSqlDatabase db = QSqlDatabase::database("host", false);
    db.close();
    QVERIFY(db.open());
}

// The click runs synchronously: it throws, the guard passes the error on, and the dialog's modal
// loop lets the watcher tick. Closing the dialog unwinds all of that, so the list is complete when
// click() returns. The watcher must exist before the click, or nothing would end the loop.
QList<TestErro::Seen> TestErro::raiseInGuard(std::function<void()> raise, std::function<void(TF_Erro *)> whileShown)
{
    QList<Seen> seen;
    ModalWatcher watcher([&](QWidget *w) {
        auto *dialog = qobject_cast<TF_Erro *>(w);
        // Another kind of modal window is closed without an entry, so the caller's check on the
        // number of showings fails instead of the test hanging.
        if (!dialog) {
            w->close();
            return;
        }
        // Up to two pixels of distance count as centred, since halving an odd size such as the
        // width 479 rounds.
        const QRect screen = dialog->screen()->availableGeometry();
        seen << Seen{dialog->Memo1->toPlainText(), dialog->sMensagemTecnica, dialog->windowTitle(),
                     bool(dialog->windowFlags() & Qt::FramelessWindowHint), dialog->size(),
                     (dialog->frameGeometry().center() - screen.center()).manhattanLength() <= 2};
        // The snapshot comes first, so it keeps the original message even when whileShown raises
        // another error or closes the dialog.
        if (whileShown)
            whileShown(dialog);
        // Clicks OK only if whileShown left the dialog open.
        if (dialog->isVisible())
            dialog->SpeedButton1->click();
    });
    QPushButton button;
    ui::EventGuard::connect(&button, &QPushButton::clicked, &button, [&](bool) { raise(); });
    button.click();
    // QVERIFY2 returns without a value, which a function returning a list cannot do, so it sits in
    // a lambda. A failure is recorded and the list is still returned.
    [&] { QVERIFY2(!watcher.stuck(), "the dialog did not close"); }();
    return seen;
}

// Each row fills either sql or raw and leaves the other empty, which is how the test chooses
// between a server error and a thrown text.
void TestErro::translatedInAGuardedHandler_data()
{
    QTest::addColumn<QString>("sql");     // run on the server when set
    QTest::addColumn<QString>("raw");     // else thrown as this text
    QTest::addColumn<QString>("shown");
    // The constraint name is taken from the raw text: empresa_pkey appears again inside the
    // Portuguese message.
    QTest::newRow("known pattern with its group")
        << QString() << QString("duplicate key value violates unique constraint \"empresa_pkey\"")
        << QString("Registro já cadastrado (restrição empresa_pkey). Verifique os dados informados.");
    QTest::newRow("unknown text unchanged, line breaks kept")
        << QString() << QString("Falha sem padrão conhecido\nsegunda linha")
        << QString("Falha sem padrão conhecido\nsegunda linha");
    // The null for razao_social makes the server raise the error. Its wording is not fixed here;
    // only the translation is.
    QTest::newRow("error of a real statement")
        << QString("insert into vorta_fis.empresa (codigo_empresa, razao_social) values (77, null)") << QString()
        << QString("Campo obrigatório não informado: razao_social.");
}

void TestErro::translatedInAGuardedHandler()
{
    QFETCH(QString, sql);
    QFETCH(QString, raw);
    QFETCH(QString, shown);
    QString thrown;
    const QList<Seen> seen = raiseInGuard(
        [&] {
        if (sql.isEmpty())
            throw db::DatabaseError(raw);
        db::Query q;
        q.setSql({sql});
        try {
            q.execSql();
        } catch (const db::DatabaseError &e) {
            // Keeps the server's own text for the comparison below, then rethrows the same
            // exception so that the guard still sees it.
            thrown = e.message();
            throw;
        }
        },
        [](TF_Erro *d) {
            if (QTest::currentDataTag() == QLatin1String("error of a real statement"))
                saveShot(d, "erro_dialog");
        });
    // Checked before seen[0] is used: a failed QCOMPARE leaves the slot, so an empty list is never
    // indexed.
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen[0].memo, shown);
    QCOMPARE(seen[0].tecnica, sql.isEmpty() ? raw : thrown);
    QCOMPARE(seen[0].title, QString("Mensagem"));
    QVERIFY(seen[0].frameless);
    QCOMPARE(seen[0].size, QSize(479, 208));
    QVERIFY(seen[0].centred);
    QVERIFY2(m_boxes.isEmpty(), qPrintable(m_boxes.join('|')));
}

// The second error is a plain std::runtime_error, so the handler must take more than database
// errors. Its text must replace the first one in the memo, in the technical text and in what is
// copied.
void TestErro::twoErrorsKeepOnlyTheSecond()
{
    raiseInGuard([] { throw db::DatabaseError("division by zero"); });
    QString clip;
    const QList<Seen> seen = raiseInGuard([] { throw std::runtime_error("Segunda falha"); },
                                          [&](TF_Erro *d) {
                                              d->Copiarinformaestcnicas1->trigger();
                                              clip = QGuiApplication::clipboard()->text();
                                          });
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen[0].memo, QString("Segunda falha"));
    QCOMPARE(seen[0].tecnica, QString("Segunda falha"));
    // Neither the first error's raw text nor a Portuguese wording of it may be left in the copy.
    QVERIFY(!clip.contains("division"));
    QVERIFY(!clip.contains("Divisão"));
    QVERIFY(clip.endsWith("****** Mensagem Técnica ******\r\nSegunda falha\r\n"));
}

// Qt warns when exec() is called on a dialog that is already running, so a warning containing
// "exec" would reveal a second modal loop and fails the test.
void TestErro::errorWhileTheDialogIsUp()
{
    // A second error from inside the dialog's own modal loop: no dialog on
    // top of the dialog, the one on screen shows the newer message.
    QTest::failOnWarning(QRegularExpression("exec"));
    QString memoAfter;
    const QList<Seen> seen = raiseInGuard([] { throw db::DatabaseError("primeira"); },
                                          [&](TF_Erro *d) {
                                              QPushButton inner;
                                              ui::EventGuard::connect(&inner, &QPushButton::clicked, &inner,
                                                                  [](bool) { throw db::DatabaseError("segunda"); });
                                              // Returns at once because no new loop starts, so the
                                              // memo can be read on the next line while the first
                                              // dialog is still up.
                                              inner.click();
                                              memoAfter = d->Memo1->toPlainText();
                                              QVERIFY(d->isVisible());
                                          });
    QCOMPARE(seen.size(), 1);
    // The snapshot was taken before the inner click, hence "primeira" here and "segunda" in
    // memoAfter.
    QCOMPARE(seen[0].memo, QString("primeira"));
    QCOMPARE(memoAfter, QString("segunda"));
    QCOMPARE(F_Erro->sMensagemTecnica, QString("segunda"));
    QVERIFY(m_boxes.isEmpty());
}

void TestErro::copyText_data()
{
    QTest::addColumn<QString>("raw");
    QTest::addColumn<QString>("clipboard");
    // The raw text matches the pattern added in initTestCase, whose message is empty. The first
    // heading is then followed by no line of text, only by the two blank lines that separate the
    // sections.
    QTest::newRow("empty message for the user")
        << QString("x SEM_TEXTO_PARA_O_USUARIO y")
        << QString("****** Mensagem Exibida ******\r\n\r\n\r\n****** Mensagem Técnica ******\r\n"
                   "x SEM_TEXTO_PARA_O_USUARIO y\r\n");
    // The shown lines are joined with CR LF, while the technical part keeps the bare line feed it
    // was thrown with.
    QTest::newRow("two lines, raw text kept as it came")
        << QString("linha um\nlinha dois")
        << QString("****** Mensagem Exibida ******\r\nlinha um\r\nlinha dois\r\n\r\n\r\n"
                   "****** Mensagem Técnica ******\r\nlinha um\nlinha dois\r\n");
    QTest::newRow("translated")
        << QString("ERROR: deadlock detected")
        << QString("****** Mensagem Exibida ******\r\nConflito de acesso simultâneo aos dados. Repita a operação.\r\n"
                   "\r\n\r\n****** Mensagem Técnica ******\r\nERROR: deadlock detected\r\n");
}

void TestErro::copyText()
{
    QFETCH(QString, raw);
    QFETCH(QString, clipboard);
    // A known text goes in first, so a copy left by an earlier row cannot pass for this one.
    QGuiApplication::clipboard()->setText("antes");
    QString clip;
    raiseInGuard([&] { throw db::DatabaseError(raw); },
                 [&](TF_Erro *d) {
                     // Through the memo's pop-up menu, as the user does.
                     QCOMPARE(d->Memo1->contextMenuPolicy(), Qt::CustomContextMenu);
                     QVERIFY(d->PopupMenu1->actions().contains(d->Copiarinformaestcnicas1));
                     d->Copiarinformaestcnicas1->trigger();
                     clip = QGuiApplication::clipboard()->text();
                 });
    // Compared out here because a failed check inside the lambda would leave only the lambda.
    QCOMPARE(clip, clipboard);
}

void TestErro::closing_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("OK button") << "ok";
    QTest::newRow("Fechar in the pop-up menu") << "fechar";
    QTest::newRow("Enter in the message area") << "enter-memo";
    QTest::newRow("keypad Enter on the button") << "enter-button";
}

// Each way of closing must end the dialog by itself with Accepted. The text differs for each row,
// so the final check on the memo cannot be met by an earlier row's message.
void TestErro::closing()
{
    QFETCH(QString, how);
    // Neither Accepted nor Rejected, so a lambda that never ran is noticed.
    int result = -1;
    bool wasVisible = false;
    QString thrown = "Falha " + how;
    const QList<Seen> seen = raiseInGuard([&] { throw db::DatabaseError(thrown); },
                                          [&](TF_Erro *d) {
                                              wasVisible = d->isVisible() && d->isModal();
                                              if (how.startsWith("enter")) {
                                                  // Short cuts belong to the active window.
                                                  QApplication::setActiveWindow(d);
                                                  QVERIFY(QTest::qWaitForWindowActive(d));
                                              }
                                              // The final else serves "enter-button"; a new word
                                              // in the table would land there too unless it gets
                                              // its own branch.
                                              if (how == "ok")
                                                  d->SpeedButton1->click();
                                              else if (how == "fechar")
                                                  d->Fechar1->trigger();
                                              else if (how == "enter-memo")
                                                  QTest::keyClick(d->Memo1, Qt::Key_Return);
                                              else
                                                  QTest::keyClick(d->SpeedButton1, Qt::Key_Enter, Qt::KeypadModifier);
                                              result = d->result();
                                              // Shows that the tested way closed the dialog,
                                              // before raiseInGuard would click OK on one still
                                              // open.
                                              QVERIFY(!d->isVisible());
                                          });
    QCOMPARE(seen.size(), 1);
    QVERIFY(wasVisible);
    QCOMPARE(result, int(QDialog::Accepted));
    // The message area is read-only: Enter added no line.
    QCOMPARE(F_Erro->Memo1->toPlainText(), thrown);
}

// The first error leaves a known technical text behind. If a silent abort touched the dialog even
// without showing it, that text would change.
void TestErro::silentAbortNeverReachesTheDialog()
{
    raiseInGuard([] { throw db::DatabaseError("antes do aborto"); });
    const QList<Seen> seen = raiseInGuard([] { ui::abortSilently(); });
    QCOMPARE(seen.size(), 0);
    QVERIFY(m_boxes.isEmpty());
    QCOMPARE(F_Erro->sMensagemTecnica, QString("antes do aborto"));
    // Not through the application's handler either.
    ModalWatcher watcher([](QWidget *w) { w->close(); });
    // Bypasses the guard, first through the application's handler and then through the dialog's
    // own Translate, since each must ignore the abort by itself.
    ui::Application::instance().handleException(std::make_exception_ptr(ui::SilentAbort{}));
    F_Erro->Translate(std::make_exception_ptr(ui::SilentAbort{}));
    QCOMPARE(watcher.shown(), 0);
    QCOMPARE(F_Erro->sMensagemTecnica, QString("antes do aborto"));
}

void TestErro::translationFailureStillShowsTheRawText_data()
{
    QTest::addColumn<QString>("failure");
    QTest::newRow("function refused") << "revoke";
    // The plug-in reopens a lost connection by itself: the translation fails
    // only when the server is out of reach too.
    QTest::newRow("connection lost, server out of reach") << "terminate";
}

// Breaks the translation in one of two ways, expects the raw text in the dialog, repairs the
// database and checks that the same error is translated again.
void TestErro::translationFailureStillShowsTheRawText()
{
    QFETCH(QString, failure);
    const QString raw = "duplicate key value violates unique constraint \"t_pk\"";
    if (failure == "revoke") {
        // Both grants must go: a right held through public would still let the role call the
        // function.
        QVERIFY(m_db->runSuperScript("revoke execute on function vorta.pkg_erro__mensagem_erro(text)"
                                     " from public, vorta_user;"));
    }
    QSqlDatabase host = QSqlDatabase::database("host", false);
    // Remembered so that the connection can be restored after the port is changed below.
    const int port = host.port();
    if (failure != "revoke") {
        // Asked over the host connection itself, so the process ended below is the one serving it.
        QSqlQuery q(host);
        QVERIFY(q.exec("select pg_backend_pid()") && q.next());
        // Takes effect at the next open, which makes an attempt to reconnect fail while the
        // present connection can still be ended.
        host.setPort(1);
        // With a time-out the server waits until the backend is gone.
        QVERIFY(m_db->runSuperScript(QString("select pg_terminate_backend(%1, 10000);").arg(q.value(0).toInt())));
    }
    QList<Seen> seen;
    {
        // Requires the warning as well as hiding it: Qt Test fails the slot if no such message
        // arrives, and the pattern wants a reason after the colon.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Tradução da mensagem de erro falhou: .+"));
        seen = raiseInGuard([&] { throw db::DatabaseError(raw); });
    }
    // Repaired before the checks, because a failed one leaves the slot and later slots need the
    // same database.
    if (failure == "revoke")
        QVERIFY(m_db->runSuperScript("grant execute on function vorta.pkg_erro__mensagem_erro(text) to vorta_user;"));
    else {
        host.setPort(port);
        reconnectHost();
    }
    QCOMPARE(seen.size(), 1);
    // This text matches a known pattern, as the last check shows, so seeing it unchanged means the
    // translation was really skipped.
    QCOMPARE(seen[0].memo, raw);
    QCOMPARE(seen[0].tecnica, raw);
    // Nothing left the handler: the application object had nothing to show.
    QVERIFY2(m_boxes.isEmpty(), qPrintable(m_boxes.join('|')));

    // Called directly the handler raises nothing either.
    if (failure == "revoke") {
        // Revoked once more because the right was given back above.
        QVERIFY(m_db->runSuperScript("revoke execute on function vorta.pkg_erro__mensagem_erro(text)"
                                     " from public, vorta_user;"));
        ModalWatcher watcher([](QWidget *w) { static_cast<TF_Erro *>(w)->SpeedButton1->click(); });
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Tradução da mensagem de erro falhou: .+"));
        try {
            F_Erro->Translate(std::make_exception_ptr(db::DatabaseError(raw)));
        } catch (...) {
            QFAIL("Translate raised");
        }
        QVERIFY(m_db->runSuperScript("grant execute on function vorta.pkg_erro__mensagem_erro(text) to vorta_user;"));
        QCOMPARE(watcher.shown(), 1);
    }
    // And the translation works again afterwards.
    seen = raiseInGuard([&] { throw db::DatabaseError(raw); });
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen[0].memo, QString("Registro já cadastrado (restrição t_pk). Verifique os dados informados."));
}

// Once the dialog is gone, errors must still reach the user, as message boxes with the raw text.
// This is tried with the installed handler still in place and again after libExit.
void TestErro::releasedDialogIsNotCalled()
{
    // The dialog goes while the handler DBSync installed is still in place.
    delete F_Erro;
    // Nothing here resets F_Erro, so it has to become null by itself when the dialog is deleted.
    QVERIFY(!F_Erro);
    ModalWatcher watcher([](QWidget *w) { w->close(); });
    ui::Application::instance().handleException(std::make_exception_ptr(db::DatabaseError("depois do diálogo")));
    QCOMPARE(m_boxes, QStringList{"depois do diálogo"});
    // And after LibExit an error in a window that is still open.
    plugin::PluginLifecycle::libExit();
    // Emptied so that the comparison below sees only the error raised after libExit.
    m_boxes.clear();
    QPushButton button;
    ui::EventGuard::connect(&button, &QPushButton::clicked, &button,
                        [](bool) { throw db::DatabaseError("depois do LibExit"); });
    button.click();
    QCOMPARE(m_boxes, QStringList{"depois do LibExit"});
    // Covers both parts: the responder answers the boxes, so no modal window may have appeared.
    QCOMPARE(watcher.shown(), 0);
}

// Creates a full QApplication, which the widgets and the clipboard need.
QTEST_MAIN(TestErro)
#include "tst_erro.moc"
