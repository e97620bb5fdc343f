/*
 * Exercises the base form classes from the outside: tests build a form on the stack, show it, send
 * key or mouse events, and then read focus, text, visibility and counters. Most keyboard tests use
 * EntryForm, whose handlers count their calls and can be told to skip the inherited closing or to
 * throw. Focus is only meaningful in an active window, so showActive comes before focus is set and
 * keys are sent. The message box responder is installed once for the whole run, while the
 * application's exception handler is cleared after each test because a test may give it references
 * to its locals.
 */
#include "forms/C_Consult_Form5.h"
#include "forms/NumEdit.h"
#include "platform/ui/Application.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/MessageBoxes.h"
#include "support/TestLocale.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>
#include <stdexcept>

namespace {

// A descendant with one control of each kind the Enter convention tells
// apart, in this tab order.
class EntryForm : public TF_Single_Form5
{
public:
    QLineEdit *edit1;
    TNumEdit *num;
    QCheckBox *check;
    QTableView *grid;
    QPlainTextEdit *memo;
    QPushButton *button;
    QLineEdit *edit2;
    // Two rows by three columns, the size the column-stepping test counts on. As a member it is
    // destroyed before the base class deletes the child grid; a Qt view copes with its model going
    // first.
    QStandardItemModel model{2, 3};

    // Counts entries into B_SairClick, including those that throw or skip the inherited handler.
    int sairClicks = 0;
    int shows = 0;
    // When true the inherited handler is not called, so the window stays open after the click.
    bool overrideSair = false;
    // Optional hook run inside the handler, used to throw from there; an empty function is
    // skipped.
    std::function<void()> onSair;

    // Qt chains widgets for tabbing in the order they are created, so the sequence of add calls is
    // the tab order the Enter tests expect. Moving a line here changes their results.
    EntryForm()
    {
        auto *body = new QVBoxLayout;
        body->setContentsMargins(8, 8, 8, 8);
        formLayout()->addLayout(body);
        edit1 = add<QLineEdit>(body, "edit1");
        num = add<TNumEdit>(body, "num");
        check = add<QCheckBox>(body, "check");
        grid = add<QTableView>(body, "grid");
        grid->setModel(&model);
        memo = add<QPlainTextEdit>(body, "memo");
        button = add<QPushButton>(body, "button");
        edit2 = add<QLineEdit>(body, "edit2");
        resize(400, 500);
    }

    // The form becomes the parent and so owns the widget. The object name is what the data rows
    // use to find the control through findChild.
    template <class W>
    W *add(QVBoxLayout *layout, const char *name)
    {
        auto *w = new W(this);
        w->setObjectName(QString::fromLatin1(name));
        layout->addWidget(w);
        return w;
    }

    void B_SairClick(QObject *sender) override
    {
        // Counted before the hook runs, so a click whose hook throws is still recorded.
        ++sairClicks;
        if (onSair)
            onSair();
        // The inherited handler closes the window. An exception from the hook leaves the method
        // before this point, so the window then stays open as well.
        if (!overrideSair)
            TF_Single_Form5::B_SairClick(sender);
    }
    void FormShow(QObject *sender) override
    {
        TF_Single_Form5::FormShow(sender);
        // Counted after the inherited handler, so only a FormShow that ran through adds to it.
        ++shows;
    }
};

// QApplication::focusWidget reports nothing while no window of the program is active, hence the
// wait. A failure ends the whole run with qFatal, since a QVERIFY here would only return from this
// helper and let the test go on.
void showActive(QWidget *w)
{
    w->show();
    QApplication::setActiveWindow(w);
    if (!QTest::qWaitForWindowActive(w))
        qFatal("window did not become active");
}

// Reads the order from the layout rather than from screen positions, so hidden buttons such as
// b_grafico are listed too. Items without a widget, such as spacers, are skipped.
QStringList toolBarOrder(TF_Global_Form5 *form)
{
    QStringList names;
    for (int i = 0; i < form->toolBarLayout()->count(); ++i)
        if (QWidget *w = form->toolBarLayout()->itemAt(i)->widget())
            names << w->objectName();
    return names;
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data fills the table for the slot of
// the same name, which then runs once per row with a fresh form.
class TestBaseForms : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        useBrazilianLocale();
        // Answers message boxes with Ok and logs their text. The warning does not fail a test by
        // itself, so look for it in the output when a later check fails.
        ui::Msg::setResponder([](ui::Msg::Icon, const QString &, const QString &text, ui::Msg::Buttons) {
            qWarning("unexpected message box: %s", qPrintable(text));
            return ui::Msg::Answer::Ok;
        });
    }

    // Runs after each test and each data row. Handlers set by the tests capture local variables by
    // reference and must not stay installed once those are gone.
    void cleanup()
    {
        ui::Application::instance().clearExceptionHandler();
    }

    void globalFrame()
    {
        TF_Global_Form5 form;
        QCOMPARE(form.windowTitle(), QStringLiteral("<Inserir um Título>"));
        QCOMPARE(form.Panel_ToolBar->height(), 37);
        QCOMPARE(form.Panel_ToolBar->palette().color(QPalette::Window), QColor(Qt::white));
        QCOMPARE(form.Panel_TopToolBar->height(), 5);
        QCOMPARE(form.Panel_TopToolBar->parentWidget(), form.Panel_ToolBar);
        QCOMPARE(form.ToolBar1->parentWidget(), form.Panel_ToolBar);
        QCOMPARE(form.Bevel_Panel->parentWidget(), form.Panel_ToolBar);
        QCOMPARE(form.Panel_Separator_1->parentWidget(), form.ToolBar1);
        QCOMPARE(form.Panel_Separator_1->width(), 1);
        QCOMPARE(form.font().pixelSize(), 11);
        // Comparing the search result with the member shows both that the object name is set and
        // that the widget lies below the form.
        QCOMPARE(form.findChild<QWidget *>(QStringLiteral("ToolBar1")), form.ToolBar1);
        // Fixed single border: the shown size stays.
        showActive(&form);
        // Equal minimum and maximum sizes leave the user no range to resize in. The check follows
        // the showing, as does its opposite for the sizeable form in the next test.
        QCOMPARE(form.minimumSize(), form.maximumSize());
    }

    void singleAndConsultFrames()
    {
        TF_Single_Form5 single;
        QCOMPARE(single.B_Sair->toolTip(), QStringLiteral("Fechar a tela"));
        // The consult form's bar starts with these same two items and continues after them, so a
        // change of order here reaches its descendants as well.
        QCOMPARE(toolBarOrder(&single), QStringList({"Panel_Separator_1", "B_Sair"}));
        QVERIFY(single.windowFlags() & Qt::WindowMinimizeButtonHint);
        QVERIFY(!(single.windowFlags() & Qt::WindowMaximizeButtonHint));
        QCOMPARE(single.Sair1->text(), QStringLiteral("&Sair"));
        QCOMPARE(single.Sair1->shortcut(), QKeySequence(Qt::Key_Escape));
        // With this context the shortcut fires whichever control in the window has the focus,
        // which the Escape tests rely on.
        QCOMPARE(single.Sair1->shortcutContext(), Qt::WindowShortcut);
        QVERIFY(single.PopupMenu3->actions().contains(single.Sair1));
        QCOMPARE(single.findChild<QMenu *>(QStringLiteral("PopupMenu3")), single.PopupMenu3);
        QCOMPARE(single.findChild<QAction *>(QStringLiteral("Sair1")), single.Sair1);
        showActive(&single);
        QVERIFY(single.minimumSize() != single.maximumSize());    // sizeable

        TF_Consult_Form5 consult;
        QCOMPARE(consult.B_Sair->toolTip(), QStringLiteral("Fechar a janela"));
        QVERIFY(consult.windowFlags() & Qt::WindowMaximizeButtonHint);
        QCOMPARE(toolBarOrder(&consult), QStringList({"Panel_Separator_1", "B_Sair", "ToolButton1", "B_Localiza",
                                                       "b_detalhe", "b_imprime", "b_grafico"}));
        QCOMPARE(consult.findChild<QFrame *>(QStringLiteral("ToolButton1")), consult.ToolButton1);
    }

    // One row per button, in tool bar order. Only b_grafico starts hidden; a descendant that wants
    // it has to show it.
    void speedButtons_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<bool>("visible");
        QTest::newRow("B_Sair") << "B_Sair" << "&Sair" << "Fechar a janela" << true;
        QTest::newRow("B_Localiza") << "B_Localiza" << "&Localizar" << "Localiza um registro" << true;
        QTest::newRow("b_detalhe") << "b_detalhe" << "&Detalhes" << "Exibir detalhes do item selecionado" << true;
        QTest::newRow("b_imprime") << "b_imprime" << "&Imprime" << "Imprimir os dados da consulta" << true;
        QTest::newRow("b_grafico") << "b_grafico" << "&Gráfico" << "Exibir o gráfico da consulta" << false;
    }
    void speedButtons()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QString, hint);
        QFETCH(bool, visible);
        TF_Consult_Form5 form;
        showActive(&form);
        // The typed search returns null when either the name or the class does not match, so the
        // next check covers both.
        auto *b = form.findChild<QToolButton *>(name);
        QVERIFY(b);
        QCOMPARE(b->text(), caption);
        QCOMPARE(b->toolTip(), hint);
        // isVisible is false for a child of an unshown window, so without showActive above even
        // the visible buttons would fail.
        QCOMPARE(b->isVisible(), visible);
        QCOMPARE(b->size(), QSize(65, 26));
        QVERIFY(b->autoRaise());
        QCOMPARE(b->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        QVERIFY(b->font().bold());
        QCOMPARE(b->palette().color(QPalette::ButtonText), QColor(0, 0, 0x80));
        // A button that takes no focus leaves it in the field being edited when clicked. Code that
        // needs the field's exit has to move the focus itself.
        QCOMPARE(b->focusPolicy(), Qt::NoFocus);
        QVERIFY(!b->icon().isNull());
        QVERIFY(!b->icon().pixmap(12, 12, QIcon::Disabled).isNull());
    }

    // A descendant hides and shows tool bar buttons as plain widgets.
    void descendantHidesButtons()
    {
        TF_Consult_Form5 form;
        showActive(&form);
        // Taken before the change, as the reference for the leftward move.
        const int x = form.b_detalhe->x();
        form.B_Localiza->hide();
        form.b_grafico->show();
        // Hiding and showing only posts a layout request. Sending it now, for all receivers,
        // updates the positions without running the event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QVERIFY(!form.B_Localiza->isVisible());
        QVERIFY(form.b_grafico->isVisible());
        QVERIFY(form.b_detalhe->x() < x);     // the gap closes
    }

    // The grid, the memo and the push button have no row as starting points because they treat
    // Enter differently and have their own tests. The last row goes from edit2 round to edit1, the
    // first control.
    void enterMovesToNextControl_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("line edit") << "edit1" << "num";
        QTest::newRow("numeric field") << "num" << "check";
        QTest::newRow("check box") << "check" << "grid";
        QTest::newRow("last control wraps") << "edit2" << "edit1";
    }
    void enterMovesToNextControl()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        EntryForm form;
        showActive(&form);
        auto *start = form.findChild<QWidget *>(from);
        start->setFocus(Qt::OtherFocusReason);
        // Gives line edits a known text, so that the comparison after Enter can reveal a change.
        // The check box fails the cast and takes no part in it.
        if (auto *le = qobject_cast<QLineEdit *>(start))
            le->setText(QStringLiteral("12"));
        const QString textBefore = qobject_cast<QLineEdit *>(start) ? qobject_cast<QLineEdit *>(start)->text() : QString();
        // The count must stay at zero in the first row, where edit1 has the focus, which shows the
        // key is consumed before the line edit acts on it. In the wrapping row it shows that the
        // same key press is not delivered again to edit1 once it gains the focus.
        QSignalSpy returns(form.edit1, &QLineEdit::returnPressed);
        // The beep count is a running total across tests, so only the difference from here
        // matters.
        const int beeps = ui::Msg::beepCount();

        QTest::keyClick(start, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), form.findChild<QWidget *>(to));
        QCOMPARE(ui::Msg::beepCount(), beeps);
        QCOMPARE(returns.count(), 0);
        if (auto *le = qobject_cast<QLineEdit *>(start))
            QCOMPARE(le->text(), textBefore);
        QVERIFY(form.isVisible());
    }

    // Enter moves one column to the right and wraps within the row: with three columns, 0 goes to
    // 1, 1 to 2 and 2 back to 0.
    void enterSteps_gridColumns_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("expected");
        QTest::newRow("first to second") << 0 << 1;
        QTest::newRow("second to third") << 1 << 2;
        QTest::newRow("last wraps to first") << 2 << 0;
    }
    void enterSteps_gridColumns()
    {
        QFETCH(int, column);
        QFETCH(int, expected);
        EntryForm form;
        showActive(&form);
        form.grid->setFocus();
        // Starts in row 1 and expects row 1 afterwards, so wrapping must not change the row.
        form.grid->setCurrentIndex(form.model.index(1, column));
        QSignalSpy activated(form.grid, &QAbstractItemView::activated);

        QTest::keyClick(form.grid, Qt::Key_Return);
        QCOMPARE(form.grid->currentIndex(), form.model.index(1, expected));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(form.grid));
        QCOMPARE(activated.count(), 1);    // the grid received the Enter too
    }

    void enterInMemoIsANewLine()
    {
        EntryForm form;
        showActive(&form);
        form.memo->setFocus();
        form.memo->setPlainText(QStringLiteral("ab"));
        // setPlainText leaves the cursor at the start. Without this move the line break would land
        // before "ab" instead of giving "ab", a break and "c".
        form.memo->moveCursor(QTextCursor::End);
        QTest::keyClick(form.memo, Qt::Key_Return);
        QTest::keyClick(form.memo, 'c');
        QCOMPARE(form.memo->toPlainText(), QStringLiteral("ab\nc"));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(form.memo));
    }

    void enterOnPushButtonClicks()
    {
        EntryForm form;
        showActive(&form);
        form.button->setFocus();
        QSignalSpy clicked(form.button, &QPushButton::clicked);
        QTest::keyClick(form.button, Qt::Key_Return);
        // Exactly one click: the button handles Enter itself and the navigation neither repeats
        // the click nor moves the focus on.
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(form.button));
    }

    // A window outside the family repeats the Enter convention through the
    // shared key preview; a handler consuming another key stops it too.
    void keyPreviewForOtherWindows()
    {
        class Plain : public QDialog
        {
        public:
            // Members are initialised in declaration order, so a is created before b and
            // focusNextChild goes from a to b.
            QLineEdit *a = new QLineEdit(this);
            QLineEdit *b = new QLineEdit(this);
            QString seen;
            Plain()
            {
                auto *l = new QVBoxLayout(this);
                l->addWidget(a);
                l->addWidget(b);
                // The callback receives the key by reference and sees it before the focused
                // control does. Setting it to a null QChar swallows it: typing 1x2 leaves 12 in
                // the field while seen holds all three characters. Enter arrives as a carriage
                // return, and when enterNavigation returns true the window moves the focus itself.
                TF_Single_Form5::installKeyPreview(this, [this](QChar &key) {
                    seen += key;
                    if (key == u'x')
                        key = QChar();
                    else if (TF_Single_Form5::enterNavigation(focusWidget(), key))
                        focusNextChild();
                });
            }
        } form;
        showActive(&form);
        form.a->setFocus();
        QTest::keyClicks(form.a, QStringLiteral("1x2"));
        QCOMPARE(form.a->text(), QStringLiteral("12"));
        QTest::keyClick(form.a, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(form.b));
        QCOMPARE(form.seen, QStringLiteral("1x2\r"));
        QVERIFY(form.isVisible());
    }

    void otherKeysPassUntouched()
    {
        EntryForm form;
        showActive(&form);
        form.edit1->setFocus();
        QTest::keyClicks(form.edit1, QStringLiteral("ab c"));
        QCOMPARE(form.edit1->text(), QStringLiteral("ab c"));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(form.edit1));
    }

    // The rows place the focus in different kinds of control, including the memo and the grid,
    // which handle many keys themselves, to show that none of them keeps Escape from the window.
    void escapeCloses_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::newRow("line edit") << "edit1";
        QTest::newRow("numeric field") << "num";
        QTest::newRow("grid") << "grid";
        QTest::newRow("memo") << "memo";
        QTest::newRow("check box") << "check";
    }
    void escapeCloses()
    {
        QFETCH(QString, focus);
        EntryForm form;
        showActive(&form);
        auto *w = form.findChild<QWidget *>(focus);
        w->setFocus(Qt::TabFocusReason);
        // Makes sure the key goes to the intended control; otherwise a row could pass with the
        // focus elsewhere.
        QCOMPARE(QApplication::focusWidget(), w);
        QSignalSpy sair1(form.Sair1, &QAction::triggered);
        QSignalSpy clicked(form.B_Sair, &QToolButton::clicked);

        QTest::keyClick(w, Qt::Key_Escape);
        // One key press must pass once through each link: Sair1 is triggered, B_Sair is clicked,
        // B_SairClick runs and the window closes. If QDialog's own Escape handling had closed it,
        // these counts would be zero.
        QCOMPARE(sair1.count(), 1);
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(form.sairClicks, 1);
        QVERIFY(!form.isVisible());
    }

    // A field whose number is out of range does not keep the window open.
    void escapeClosesWithFieldOutOfRange()
    {
        EntryForm form;
        form.num->setMinValue(1);
        form.num->setMaxValue(10);
        showActive(&form);
        form.num->setFocus(Qt::TabFocusReason);
        // 99 lies above the maximum of 10. The same kind of value keeps the focus when Localizar
        // is clicked, but must not hold back Escape.
        form.num->setText(QStringLiteral("99"));
        QTest::keyClick(form.num, Qt::Key_Escape);
        QVERIFY(!form.isVisible());
    }

    // Sair1 clicks B_Sair, so the descendant's own handler runs.
    void escapeRunsDescendantsHandler()
    {
        EntryForm form;
        form.overrideSair = true;
        showActive(&form);
        form.edit1->setFocus();
        QTest::keyClick(form.edit1, Qt::Key_Escape);
        QCOMPARE(form.sairClicks, 1);
        QVERIFY(form.isVisible());
        // A direct click takes the same route into the handler as Escape, so the count goes from 1
        // to 2.
        form.B_Sair->click();
        QCOMPARE(form.sairClicks, 2);
    }

    void modalCloseEndsExec()
    {
        EntryForm form;
        // exec does not return until the form closes, so the click has to be queued beforehand;
        // the zero timer fires once the modal loop runs.
        QTimer::singleShot(0, &form, [&] {
            QApplication::setActiveWindow(&form);
            form.B_Sair->click();
        });
        // Closing through B_Sair counts as a rejection, which callers of exec get as the result.
        QCOMPARE(form.exec(), int(QDialog::Rejected));
    }

    // Exceptions from handlers reach the application's handler, never Qt;
    // the silent abort reaches nobody.
    void handlerExceptionsAreGuarded()
    {
        QStringList handled;
        ui::Application::instance().setExceptionHandler(
            [&](std::exception_ptr e) { handled << ui::Application::messageOf(e); });
        EntryForm form;
        form.overrideSair = true;
        showActive(&form);
        form.edit1->setFocus();

        // The hook throws inside the handler, before the inherited closing, so the form is still
        // open for the second Escape.
        form.onSair = [] { throw std::runtime_error("falhou"); };
        QTest::keyClick(form.edit1, Qt::Key_Escape);
        QCOMPARE(handled, QStringList{QStringLiteral("falhou")});

        form.onSair = [] { ui::abortSilently(); };
        QTest::keyClick(form.edit1, Qt::Key_Escape);
        // The size stays at 1 because the silent abort adds no message, while sairClicks reaches 2
        // and so proves that the handler did run.
        QCOMPARE(handled.size(), 1);
        QCOMPARE(form.sairClicks, 2);
        QVERIFY(form.isVisible());
    }

    void formCreateProcessesPendingEvents()
    {
        bool ran = false;
        // The queued call waits for event processing. Nothing between here and the check runs an
        // event loop except the form's constructor, so ran becomes true only if the constructor
        // handles pending events.
        QMetaObject::invokeMethod(qApp, [&] { ran = true; }, Qt::QueuedConnection);
        TF_Single_Form5 form;
        QVERIFY(ran);
    }

    void formShowRunsOnEveryShow()
    {
        EntryForm form;
        showActive(&form);
        QCOMPARE(form.shows, 1);
        // Hiding keeps the form object alive; the second showing must run FormShow again, not just
        // the first one.
        form.hide();
        showActive(&form);
        QCOMPARE(form.shows, 2);
    }

    void popupMenuOffersSair()
    {
        EntryForm form;
        showActive(&form);
        // Emits the signal directly instead of simulating a right click. The emit has to return
        // with the menu still open, so the menu must not be run in a blocking way.
        emit form.customContextMenuRequested(QPoint(5, 5));
        QVERIFY(form.PopupMenu3->isVisible());
        form.PopupMenu3->close();
    }

    // Localizar takes the focus from the field so its exit runs first; the
    // speed button itself never takes the focus.
    void localizaRunsTheFieldsExit()
    {
        TF_Consult_Form5 form;
        auto *num = new TNumEdit(&form);
        form.formLayout()->addWidget(num);
        showActive(&form);
        num->setFocus(Qt::TabFocusReason);
        QSignalSpy exited(num, &TNumEdit::exited);
        QTest::mouseClick(form.B_Localiza, Qt::LeftButton);
        // One exit shows that the click handler took the focus away, since the button does not do
        // so by being clicked.
        QCOMPARE(exited.count(), 1);
        QVERIFY(!num->hasFocus());

        // An out-of-range number keeps it.
        num->setMinValue(1);
        num->setMaxValue(10);
        // The first click removed the focus, so it has to be put back before the refused exit can
        // be tried.
        num->setFocus(Qt::TabFocusReason);
        // 0 is below the minimum of 1, so the exit is refused: one beep, the focus stays, and the
        // exit count remains at the 1 from the first click.
        num->setText(QStringLiteral("0"));
        const int beeps = ui::Msg::beepCount();
        QTest::mouseClick(form.B_Localiza, Qt::LeftButton);
        QVERIFY(num->hasFocus());
        QCOMPARE(ui::Msg::beepCount() - beeps, 1);
        QCOMPARE(exited.count(), 1);
    }

    void titleClickNeedsAQueryGrid()
    {
        TF_Consult_Form5 form;
        QTableView grid(&form);
        QStandardItemModel model(1, 2);
        grid.setModel(&model);
        // A plain item model has no query behind it to sort, and the method reports that as a
        // logic_error rather than ignoring the click.
        QVERIFY_THROWS_EXCEPTION(std::logic_error, form.CliqueTitulo(&grid, 0));
        // A null pointer means that no override cursor is left on the application's stack after
        // the throw.
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }
};

// The test class is declared in a source file rather than a header, so its moc code has to be
// included after it.
QTEST_MAIN(TestBaseForms)
#include "tst_baseforms.moc"
