// The print form: its tool bar, the button guard around the report
// buttons, the Enter key, and Preview.
#include "PrintFormFixture.h"
#include "support/TestLocale.h"

#include "forms/C_Print_Form5.h"
#include "forms/NumEdit.h"
#include "forms/U_Preview.h"
#include "platform/report_view/PageViewer.h"
#include "platform/report/Report.h"
#include "platform/ui/EventGuard.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// A report window the way descendants are written: fields with exit
// checks, one handler bound to both report buttons.
class PrintFormWindow : public TF_Print_Form5
{
public:
    TNumEdit *edtAno;           // range 1..10, a refused number keeps the focus
    QLineEdit *edtFornecedor;   // exit check: "ruim" refuses, "erro" fails
    QLineEdit *edtOutro;
    // The sender of each handler run, in order; its size tells how many clicks got past the guard
    // and the exit checks.
    QList<QObject *> senders;
    std::function<void()> during;   // runs inside the handler

    // With bindBoth false nothing is bound, and each button keeps its own handler.
    explicit PrintFormWindow(bool bindBoth = true)
    {
        auto *body = new QWidget(this);
        formLayout()->addWidget(body);
        auto *layout = new QVBoxLayout(body);
        edtAno = new TNumEdit(body);
        // The object names let exitCheckRunsFirst() find a field from the name in its data row.
        edtAno->setObjectName(QStringLiteral("edtAno"));
        edtAno->setDecimals(0);
        edtAno->setMinValue(1);
        edtAno->setMaxValue(10);
        edtAno->setValue(5);
        edtFornecedor = new QLineEdit(body);
        edtFornecedor->setObjectName(QStringLiteral("edtFornecedor"));
        // Has no exit check; keys() expects Enter in edtFornecedor to arrive here. Qt's default
        // focus chain follows the order of creation.
        edtOutro = new QLineEdit(body);
        edtOutro->setObjectName(QStringLiteral("edtOutro"));
        layout->addWidget(edtAno);
        layout->addWidget(edtFornecedor);
        layout->addWidget(edtOutro);
        // Once bound, both buttons end in B_VisualizaClick, and the sender is the only way to tell
        // them apart.
        if (bindBoth)
            bindReportButtons([this](QObject *s) { B_VisualizaClick(s); });
        resize(400, 160);
    }

    void B_VisualizaClick(QObject *Sender) override
    {
        TF_Print_Form5::B_VisualizaClick(Sender);
        senders << Sender;
        // Runs after the sender is recorded, so a run that throws from here is still counted in
        // senders.
        if (during)
            during();
    }
    void B_ImprimeClick(QObject *Sender) override
    {
        TF_Print_Form5::B_ImprimeClick(Sender);
        senders << Sender;
    }

    // Has three outcomes: a normal return lets the action go on, "ruim" refuses with a warning,
    // and "erro" throws an ordinary exception.
    void edtFornecedorExit()
    {
        if (edtFornecedor->text() == QLatin1String("ruim")) {
            ui::Msg::warning(QStringLiteral("Fornecedor não encontrado."));
            // The warning and the focus come before the silent abort, which ends the check. The
            // test expects one message, no reported error and the focus back in this field.
            edtFornecedor->setFocus();
            ui::abortSilently();
        }
        // Unlike the refusal, this must reach the error log and show no message.
        if (edtFornecedor->text() == QLatin1String("erro"))
            throw std::runtime_error("falha ao ler o fornecedor");
    }

protected:
    // The base's key preview filter sees every event of the application.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == edtFornecedor && event->type() == QEvent::FocusOut) {
            // Switching to another window or opening a popup takes the focus although the user has
            // not left the field, so those two reasons do not start the check.
            const auto reason = static_cast<QFocusEvent *>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                ui::EventGuard::run([this] { runExitCheck([this] { edtFornecedorExit(); }); });
        }
        // Handing each event on keeps the base's key handling working, whether or not the check
        // ran.
        return TF_Print_Form5::eventFilter(watched, event);
    }
};

// Waits for activation because a widget has the keyboard focus only inside the active window. A
// failure ends the whole program through qFatal, as the focus checks would mean nothing
// afterwards.
void showActive(QWidget &w)
{
    w.show();
    QApplication::setActiveWindow(&w);
    if (!QTest::qWaitForWindowActive(&w))
        qFatal("window did not become active");
}

} // namespace

// Clicks the form's buttons with the mouse and judges the outcome by senders, the busy flag and
// the two logs. Each test builds its own form, so no flag or recorded sender carries over; only
// the database fixture is shared.
class TestPrintForm : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<DbFixture> m_db;

private Q_SLOTS:
    // Qt Test calls this once before the first test, so the locale and the database fixture are in
    // place for every form built here.
    void initTestCase()
    {
        useBrazilianLocale();
        m_db = std::make_unique<DbFixture>();
    }
    void cleanupTestCase() { m_db.reset(); }

    void toolBarAsDesigned()
    {
        TF_Print_Form5 form;
        showActive(form);
        QCOMPARE(form.windowTitle(), QStringLiteral("Relatorio"));
        const struct
        {
            QToolButton *button;
            const char *caption;
            const char *hint;
            bool visible;
        } buttons[] = {
            {form.B_Visualiza, "&Visualiza", "Exibir o relatório em vídeo", true},
            {form.B_Imprime, "&Imprime", "Imprimir o relatório", true},
            {form.B_Exportar, "E&xportar", "Exportar", false},
            {form.B_Envia, "&Envia", "Enviar E-mail", false},
            {form.B_Sair, "&Sair", "Fechar a janela", true},
        };
        // Starting at -1 lets the first button sit at x = 0. Only visible buttons are compared,
        // since a hidden one gets no place in the layout.
        int lastX = -1;
        for (const auto &b : buttons) {
            QCOMPARE(b.button->text(), QString::fromUtf8(b.caption));
            QCOMPARE(b.button->toolTip(), QString::fromUtf8(b.hint));
            // isVisible() is also false while the parent window is hidden, so the form has to be
            // shown before this loop.
            QCOMPARE(b.button->isVisible(), b.visible);
            QCOMPARE(b.button->size(), QSize(65, 26));
            // A click on such a button does not take the focus from the edited field, so the form
            // itself must make the field's exit check run; exitCheckRunsFirst() covers that.
            QCOMPARE(b.button->focusPolicy(), Qt::NoFocus);
            if (b.visible) {
                QVERIFY(b.button->x() > lastX);   // tool bar order
                lastX = b.button->x();
            }
        }
        QVERIFY(form.ToolButton1->x() > form.B_Sair->x());
        QVERIFY(!(form.windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(!form.botaoClicado());
        // The picture is written next to the test program, and the test fails if it cannot be
        // saved.
        const QString file = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("printform.png"));
        QVERIFY(form.grab().save(file));
        qInfo("screenshot: %s", qPrintable(file));
    }

    // The bound handler runs for both buttons, told apart by the sender;
    // without a binding each button runs its own handler.
    void buttonsRunTheBoundHandler()
    {
        PrintFormWindow bound;
        showActive(bound);
        QTest::mouseClick(bound.B_Visualiza, Qt::LeftButton);
        QTest::mouseClick(bound.B_Imprime, Qt::LeftButton);
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // arguments; the one-element list further down needs none.
        QCOMPARE(bound.senders, (QList<QObject *>{bound.B_Visualiza, bound.B_Imprime}));

        PrintFormWindow unbound(false);
        showActive(unbound);
        QTest::mouseClick(unbound.B_Imprime, Qt::LeftButton);
        // This entry comes from the B_ImprimeClick override, as nothing was bound.
        QCOMPARE(unbound.senders, QList<QObject *>{unbound.B_Imprime});
        QVERIFY(!unbound.botaoClicado());
    }

    // A click that arrives while a report action runs is ignored without a
    // message; the flag is clear again afterwards, also after a failure.
    void secondClickWhileRunningIsIgnored()
    {
        MessageLog log;
        ErrorLog errors;
        PrintFormWindow form;
        showActive(form);
        bool busyInside = false;
        form.during = [&] {
            busyInside = form.botaoClicado();
            form.during = nullptr;
            // click() delivers its signal before it returns, so both clicks arrive while the first
            // action is still on the stack.
            form.B_Visualiza->click();
            form.B_Imprime->click();
        };
        QTest::mouseClick(form.B_Visualiza, Qt::LeftButton);
        QVERIFY(busyInside);
        QCOMPARE(form.senders.size(), 1);
        QVERIFY(log.entries.isEmpty());
        QVERIFY(errors.messages.isEmpty());
        QVERIFY(!form.botaoClicado());

        // Replaces the action with one that fails, to show that the busy flag is cleared on the
        // error path too.
        form.during = [] { throw std::runtime_error("relatório falhou"); };
        QTest::mouseClick(form.B_Imprime, Qt::LeftButton);
        QCOMPARE(errors.messages, QStringList{QStringLiteral("relatório falhou")});
        QVERIFY(!form.botaoClicado());
        form.during = nullptr;
        QTest::mouseClick(form.B_Visualiza, Qt::LeftButton);
        // One run from the first part, the failed run, which was recorded before it threw, and
        // this last one make 3; the two ignored clicks add nothing.
        QCOMPARE(form.senders.size(), 3);
    }

    // The focused field's exit check runs before the action; when it
    // refuses or fails, the action does not run.
    void exitCheckRunsFirst_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("runs");
        // Messages are entries in the MessageLog and errors are those in the ErrorLog; a refusal
        // and a failure must each show up in just one of them.
        QTest::addColumn<int>("messages");
        QTest::addColumn<int>("errors");
        QTest::newRow("number in range") << "edtAno" << "7" << true << 0 << 0;
        // The range is 1 to 10, so 11 is refused, and this field does it without a message or an
        // error.
        QTest::newRow("number out of range") << "edtAno" << "11" << false << 0 << 0;
        QTest::newRow("check passes") << "edtFornecedor" << "bom" << true << 0 << 0;
        QTest::newRow("check refuses") << "edtFornecedor" << "ruim" << false << 1 << 0;
        QTest::newRow("check fails") << "edtFornecedor" << "erro" << false << 0 << 1;
    }
    void exitCheckRunsFirst()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(bool, runs);
        QFETCH(int, messages);
        QFETCH(int, errors);
        MessageLog log;
        ErrorLog errorLog;
        PrintFormWindow form;
        showActive(form);
        // findChild searches the whole tree, so it reaches the fields inside the body widget; the
        // number field is found as a QLineEdit too.
        auto *edit = form.findChild<QLineEdit *>(field);
        edit->setFocus(Qt::TabFocusReason);
        edit->setText(text);
        bool focusLeftFirst = false;
        // Set only inside the handler, so it stays false when the action is refused and can be
        // compared directly with runs.
        form.during = [&] { focusLeftFirst = !edit->hasFocus(); };

        QTest::mouseClick(form.B_Visualiza, Qt::LeftButton);

        QCOMPARE(form.senders.size(), runs ? 1 : 0);
        QCOMPARE(focusLeftFirst, runs);
        QCOMPARE(log.entries.size(), messages);
        QCOMPARE(errorLog.messages.size(), errors);
        QVERIFY(!form.botaoClicado());
        // Only the "ruim" row meets both conditions; its check puts the focus back in the field
        // after the warning.
        if (!runs && messages)
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(edit));
        // Corrected, the next click runs.
        edit->setFocus(Qt::TabFocusReason);
        edit->setText(field == QLatin1String("edtAno") ? QStringLiteral("3") : QStringLiteral("bom"));
        QTest::mouseClick(form.B_Imprime, Qt::LeftButton);
        // Rows that ran the first time now have 2 entries, the refused or failed ones 1, which
        // shows that a refusal does not block the next click.
        QCOMPARE(form.senders.size(), runs ? 2 : 1);
    }

    // Enter moves to the next field; Escape does not close a report window.
    void keys()
    {
        PrintFormWindow form;
        showActive(form);
        form.edtFornecedor->setFocus(Qt::TabFocusReason);
        QTest::keyClick(form.edtFornecedor, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(form.edtOutro));
        QTest::keyClick(form.edtOutro, Qt::Key_Escape);
        QVERIFY(form.isVisible());
        QTest::mouseClick(form.B_Sair, Qt::LeftButton);
        QVERIFY(!form.isVisible());
    }

    // Preview shows the report in a modal preview window and releases the
    // window when it closes; the device type is left as the caller set it.
    void previewOpensAndCloses()
    {
        // With 60 the sample fills two pages, the number checked after the window closes.
        SampleReport sample(60);
        PrintFormWindow form;
        showActive(form);
        form.during = [&] {
            sample.report->deviceType = rpt::DeviceScreen;
            form.Preview(form.B_Visualiza, sample.report.get());
        };
        TF_Preview *seen = nullptr;
        bool generated = false, busy = false;
        int pages = 0;
        // Registered before the click, because Preview blocks inside it: the modal window, this
        // callback and the closing all happen before mouseClick returns.
        whenModal<TF_Preview>([&](TF_Preview *p) {
            seen = p;
            generated = QTest::qWaitFor([p] { return p->executed(); }, 10000);
            pages = p->ppViewer1->pageCount();
            // Read while the preview is open, to show that the guard lasts as long as the modal
            // window and not just until it appears.
            busy = form.botaoClicado();
            // A click on the report window meanwhile does nothing.
            form.B_Visualiza->click();
            // Escape goes to whichever widget has the focus, or to the window if none has. Closing
            // a window that is still visible ends the modal loop, so the test cannot hang there.
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : p, Qt::Key_Escape);
            if (p->isVisible())
                p->close();
        });
        QTest::mouseClick(form.B_Visualiza, Qt::LeftButton);
        // Only tested for null, since the window it pointed to has been released by now.
        QVERIFY(seen);
        QVERIFY(generated);
        QVERIFY(busy);
        QCOMPARE(pages, 2);
        QCOMPARE(sample.runs, 1);
        // The click made during the preview would have added a second sender.
        QCOMPARE(form.senders.size(), 1);
        // The preview must be gone from the form's children when Preview returns, not merely
        // hidden.
        QVERIFY(form.findChildren<TF_Preview *>().isEmpty());
        QCOMPARE(sample.report->deviceType, rpt::DeviceScreen);
        QVERIFY(!form.botaoClicado());
    }
};

QTEST_MAIN(TestPrintForm)
#include "tst_printform.moc"
