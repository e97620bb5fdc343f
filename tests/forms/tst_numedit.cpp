/*
 * Drives TNumEdit, a numeric line edit, through real focus changes, clicks and key presses, and
 * compares its text, value, caret, selection, signals and beeps with expected results. Most
 * interactive tests build a Window, bring the focus in with enter(), then set the text and send
 * keys, because entering the field rewrites what it holds. Tests with a matching _data slot run
 * once per row of that table. The locale and the beep counter are shared by the whole process, so
 * initTestCase sets the locale first, the one test that changes it puts it back, and beeps are
 * compared as differences.
 */
#include "forms/NumEdit.h"
#include "platform/ui/MessageBoxes.h"
#include "support/TestLocale.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>
#include <memory>

namespace {

// A shown, active window: `before` first in tab order, then the numeric
// field, then `after`, so Tab leaves the field for `after`.
struct Window
{
    // The three edits are children of this member and are deleted with it, so the pointers below
    // own nothing and are valid only as long as the Window lives.
    QWidget window;
    QLineEdit *before;
    TNumEdit *edit;
    QLineEdit *after;

    Window()
    {
        auto *layout = new QVBoxLayout(&window);
        // Qt's default tab order follows the order in which the children are created, not their
        // place in the layout. Creating `after` ahead of the field would send Tab somewhere else
        // and break the exit tests.
        before = new QLineEdit(&window);
        edit = new TNumEdit(&window);
        after = new QLineEdit(&window);
        layout->addWidget(before);
        layout->addWidget(edit);
        layout->addWidget(after);
        window.resize(220, 110);
        window.show();
        QApplication::setActiveWindow(&window);
        // QVERIFY would merely return from this constructor and let the test go on in an inactive
        // window, where focus events don't arrive as expected. Ending the run here gives the real
        // cause instead of a string of misleading focus failures.
        if (!QTest::qWaitForWindowActive(&window))
            qFatal("window did not become active");
    }

    // Focus into the field the way Tab does.
    void enter()
    {
        // setFocus on a widget that already has the focus sends no event. Parking the focus in
        // `before` makes the next call a true focus-in, whatever had the focus earlier.
        before->setFocus(Qt::OtherFocusReason);
        edit->setFocus(Qt::TabFocusReason);
    }
};

// Types a key script: '\b' Backspace, '\r' Enter, anything else as itself.
void type(QWidget *w, const QString &keys)
{
    // Each character is pressed and released before the next one is sent, so in "--" the second
    // minus acts on the result of the first. toLatin1 turns characters outside Latin-1 into 0, so
    // scripts must stay within that set.
    for (QChar c : keys) {
        if (c == u'\b')
            QTest::keyClick(w, Qt::Key_Backspace);
        else if (c == u'\r')
            QTest::keyClick(w, Qt::Key_Return);
        else
            QTest::keyClick(w, c.toLatin1());
    }
}

} // namespace

// Qt Test runs every private slot as a test, except initTestCase, which runs once before the
// others, and the _data slots, which fill the table for the slot of the same name. A new table
// needs both names to match exactly.
class TestNumEdit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The expected strings in this class use ',' for decimals and '.' for grouping, so this
        // has to be in force before the first field is created or text is parsed.
        useBrazilianLocale();
        // Answers Ok by itself and logs the text, so a message box raised during a test leaves a
        // trace in the output next to the test that caused it.
        ui::Msg::setResponder([](ui::Msg::Icon, const QString &, const QString &text, ui::Msg::Buttons) {
            qWarning("unexpected message box: %s", qPrintable(text));
            return ui::Msg::Answer::Ok;
        });
    }

    void textToValue_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        // The rows fix the parsing rules: grouping marks and letters are skipped, the first ','
        // starts the decimals and later ones are dropped, and a minus counts only in first place.
        // So "12,34,56" gives 12.3456, "5-" gives 5, and text without digits gives 0.
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("grouped") << "1.234,50" << 1234.5;
        QTest::newRow("negative fraction") << "-,5" << -0.5;
        QTest::newRow("second separator skipped") << "12,34,56" << 12.3456;
        QTest::newRow("letters skipped") << "a1b2" << 12.0;
        QTest::newRow("minus not first") << "5-" << 5.0;
        QTest::newRow("minus alone") << "-" << 0.0;
        QTest::newRow("separator alone") << "," << 0.0;
        QTest::newRow("negative grouped") << "-1.000.000" << -1000000.0;
        QTest::newRow("leading zeros") << "007,25" << 7.25;
    }
    void textToValue()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        QCOMPARE(TNumEdit::TextToValue(text), value);
        // The same text has to give the same number through a field. This one has the default two
        // decimals, yet the 12.3456 row must come back whole: value() reads the text as it stands
        // and setText does not round it.
        TNumEdit edit;
        edit.setText(text);
        QCOMPARE(edit.value(), value);
    }

    void fixedAndFormatted_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("fixed");
        QTest::addColumn<QString>("grouped");
        // fixed is the raw text the field holds and grouped is the display form. The sign is
        // decided after rounding: -0.001 at two decimals becomes "0,00", not "-0,00", while -1000
        // at one decimal keeps its minus and becomes "-1.000,0".
        QTest::newRow("year") << 2024.0 << 0 << "2024" << "2.024";
        QTest::newRow("rounded up") << 1234.567 << 2 << "1234,57" << "1.234,57";
        QTest::newRow("zero") << 0.0 << 2 << "0,00" << "0,00";
        QTest::newRow("negative") << -1234567.891 << 2 << "-1234567,89" << "-1.234.567,89";
        QTest::newRow("below a thousand") << 999.0 << 0 << "999" << "999";
        QTest::newRow("exact thousand") << -1000.0 << 1 << "-1000,0" << "-1.000,0";
        QTest::newRow("rounds to zero, no sign") << -0.001 << 2 << "0,00" << "0,00";
        QTest::newRow("four decimals") << 0.5 << 4 << "0,5000" << "0,5000";
        QTest::newRow("millions") << 12345678.0 << 0 << "12345678" << "12.345.678";
    }
    void fixedAndFormatted()
    {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(QString, fixed);
        QFETCH(QString, grouped);
        TNumEdit edit;
        // Decimals go first so that setValue already formats with the row's count instead of the
        // default two.
        edit.setDecimals(decimals);
        edit.setValue(value);
        QCOMPARE(edit.text(), fixed);
        QCOMPARE(edit.formattedText(), grouped);
        // Turning the separator off removes the grouping from formattedText, which then equals the
        // fixed text; the rounding and the number of decimals stay the same.
        edit.setShowSeparator(false);
        QCOMPARE(edit.formattedText(), fixed);
    }

    void defaults()
    {
        TNumEdit edit;
        QCOMPARE(edit.decimals(), 2);
        QVERIFY(edit.alignment() & Qt::AlignRight);
        QVERIFY(edit.showSeparator());
        // Both bounds at 0 mean that no range is checked, as the "no range" row of
        // rangeCheckOnExit_data shows, so a new field accepts any value.
        QCOMPARE(edit.minValue(), 0.0);
        QCOMPARE(edit.maxValue(), 0.0);
        QCOMPARE(edit.text(), QString());
        QCOMPARE(edit.value(), 0.0);
        // The raw text of a new field is empty, but its display form already reads as zero.
        QCOMPARE(edit.formattedText(), QStringLiteral("0,00"));
        // Published under the component's property names.
        QCOMPARE(edit.property("Decimals").toInt(), 2);
        // setProperty takes any name: an undeclared one would just become a dynamic property and
        // leave the text empty. Checking the text afterwards proves that the name reaches the real
        // setter.
        edit.setProperty("Value", 12.5);
        QCOMPARE(edit.text(), QStringLiteral("12,50"));
    }

    void decimalsRewritesText()
    {
        TNumEdit edit;
        edit.setText(QStringLiteral("1.234,567"));
        // Changing the decimals parses the current text and writes it anew, rounded and without
        // grouping: "1.234,567" becomes "1234,6" at one decimal, and that text then becomes "1235"
        // at none.
        edit.setDecimals(1);
        QCOMPARE(edit.text(), QStringLiteral("1234,6"));
        edit.setDecimals(0);
        QCOMPARE(edit.text(), QStringLiteral("1235"));
    }

    void settersSelectAllWhenFocused()
    {
        Window w;
        w.enter();
        // Moving the caret drops the selection left by entering the field or by the previous
        // setter, so each selectedText check below can only be met by the setter just called.
        w.edit->setCursorPosition(0);
        w.edit->setValue(3.5);
        QCOMPARE(w.edit->selectedText(), QStringLiteral("3,50"));
        w.edit->setCursorPosition(0);
        w.edit->setDecimals(3);
        QCOMPARE(w.edit->selectedText(), QStringLiteral("3,500"));
        w.edit->setCursorPosition(0);
        w.edit->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        QCOMPARE(w.edit->selectedText(), QStringLiteral("3,500"));
    }

    // Unfocused, the field paints the formatted number where a plain edit
    // would paint that text; focused, it shows the raw text.
    void paintsFormattedWhileUnfocused_data()
    {
        QTest::addColumn<int>("alignment");
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<bool>("separator");
        QTest::addColumn<QString>("shown");
        // The alignments are stored as int because the table column needs a registered type; the
        // test turns them back into Qt::Alignment and adds vertical centring.
        QTest::newRow("right, year") << int(Qt::AlignRight) << 2024.0 << 0 << true << "2.024";
        QTest::newRow("left") << int(Qt::AlignLeft) << 1234.567 << 2 << true << "1.234,57";
        QTest::newRow("centre") << int(Qt::AlignHCenter) << 1234.567 << 2 << true << "1.234,57";
        QTest::newRow("no separator") << int(Qt::AlignRight) << 1234.567 << 2 << false << "1234,57";
    }
    void paintsFormattedWhileUnfocused()
    {
        QFETCH(int, alignment);
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(bool, separator);
        QFETCH(QString, shown);

        Window w;
        const Qt::Alignment align = Qt::Alignment(alignment) | Qt::AlignVCenter;
        w.edit->setAlignment(align);
        w.edit->setDecimals(decimals);
        w.edit->setShowSeparator(separator);
        w.edit->setValue(value);
        // The field must be out of focus before the grab, since with the focus it would show the
        // raw text and a caret.
        w.after->setFocus();
        QVERIFY(!w.edit->hasFocus());

        QLineEdit reference(&w.window);
        // The images are compared pixel by pixel, so the reference needs exactly the field's size.
        // It is moved 200 pixels down to keep clear of the other widgets; grab() renders the
        // widget itself, so lying outside the 110 pixel high window does not matter.
        reference.setGeometry(w.edit->geometry().translated(0, 200));
        reference.setAlignment(align);
        reference.setText(shown);
        reference.show();
        const QImage mine = w.edit->grab().toImage();
        const QImage theirs = reference.grab().toImage();
        // With this variable set, both images are written out under the row's name for comparison
        // by eye. It has to come before the comparison, because a failing QCOMPARE leaves the
        // function at once.
        if (qEnvironmentVariableIsSet("NUMEDIT_DUMP")) {
            mine.save(QStringLiteral("/tmp/mine_%1.png").arg(QTest::currentDataTag()));
            theirs.save(QStringLiteral("/tmp/theirs_%1.png").arg(QTest::currentDataTag()));
        }
        QCOMPARE(mine, theirs);

        // Painting the grouped form must not change the text itself: the year row shows "2.024"
        // while unfocused and still holds "2024" once the focus is back.
        w.edit->setFocus(Qt::TabFocusReason);
        QCOMPARE(w.edit->text(), TNumEdit::fixedText(value, decimals));
    }

    void focusEnterRewritesAndSelects_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("entered");
        // Entering normalises the text to the set number of decimals: an empty field becomes a
        // zero, "1.234,5" loses its grouping and gains a digit, and "-0" loses its sign.
        QTest::newRow("empty, two decimals") << "" << 2 << "0,00";
        QTest::newRow("empty, no decimals") << "" << 0 << "0";
        QTest::newRow("grouped text") << "1.234,5" << 2 << "1234,50";
        QTest::newRow("year stays ungrouped") << "2024" << 0 << "2024";
        QTest::newRow("minus zero") << "-0" << 2 << "0,00";
    }
    void focusEnterRewritesAndSelects()
    {
        QFETCH(QString, text);
        QFETCH(int, decimals);
        QFETCH(QString, entered);

        Window w;
        w.edit->setDecimals(decimals);
        w.edit->setText(text);
        QString textWhenEntered;
        // Starts as true so that the check below fails if the handler never runs; false would pass
        // without proving anything.
        bool selectedWhenEntered = true;
        connect(w.edit, &TNumEdit::entered, w.edit, [&] {
            textWhenEntered = w.edit->text();
            selectedWhenEntered = w.edit->hasSelectedText();
        });
        QSignalSpy spy(w.edit, &TNumEdit::entered);
        w.enter();
        QCOMPARE(spy.count(), 1);
        QCOMPARE(textWhenEntered, entered);      // fixed before the handler runs
        QVERIFY(!selectedWhenEntered);          // selected after it
        QCOMPARE(w.edit->selectedText(), entered);
    }

    // The window losing and regaining activation is no new visit.
    void reactivationIsNoNewEnter()
    {
        Window w;
        QSignalSpy entered(w.edit, &TNumEdit::entered);
        QSignalSpy exited(w.edit, &TNumEdit::exited);
        w.enter();
        QCOMPARE(entered.count(), 1);
        QWidget other;
        other.show();
        // Activating another window takes the focus from the field and activating the first gives
        // it back, with Qt's active-window reason. Neither step may emit exited or entered again,
        // or a handler would run each time the user switches windows.
        QApplication::setActiveWindow(&other);
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QApplication::setActiveWindow(&w.window);
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        // Shows that the focus really came back to the field. Without this, an unchanged entered
        // count could simply mean that the focus went elsewhere.
        QVERIFY(w.edit->hasFocus());
        QCOMPARE(entered.count(), 1);
        QCOMPARE(exited.count(), 0);
    }

    void rangeCheckOnExit_data()
    {
        QTest::addColumn<double>("minValue");
        QTest::addColumn<double>("maxValue");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("handler");
        QTest::addColumn<bool>("keepsFocus");
        QTest::addColumn<int>("beeps");
        QTest::addColumn<int>("outOfRange");
        // Both bounds are inclusive, and the check is off only when both are 0. With -5 and 0 the
        // zero is a real upper limit, so "1" is refused, while -99999 passes with 0 and 0. A
        // connected outOfRange handler takes the place of the beep, but the focus is kept either
        // way.
        QTest::newRow("above, beeps") << 1.0 << 10.0 << "11" << false << true << 1 << 0;
        QTest::newRow("above, handler instead of beep") << 1.0 << 10.0 << "11" << true << true << 0 << 1;
        QTest::newRow("below") << 1.0 << 10.0 << "0,50" << false << true << 1 << 0;
        QTest::newRow("lower bound inclusive") << 1.0 << 10.0 << "1" << false << false << 0 << 0;
        QTest::newRow("upper bound inclusive") << 1.0 << 10.0 << "10" << false << false << 0 << 0;
        QTest::newRow("inside") << 1.0 << 10.0 << "5,5" << true << false << 0 << 0;
        QTest::newRow("no range") << 0.0 << 0.0 << "-99999" << false << false << 0 << 0;
        QTest::newRow("max zero, min set") << -5.0 << 0.0 << "1" << false << true << 1 << 0;
    }
    void rangeCheckOnExit()
    {
        QFETCH(double, minValue);
        QFETCH(double, maxValue);
        QFETCH(QString, text);
        QFETCH(bool, handler);
        QFETCH(bool, keepsFocus);
        QFETCH(int, beeps);
        QFETCH(int, outOfRange);

        Window w;
        w.edit->setMinValue(minValue);
        w.edit->setMaxValue(maxValue);
        // Any connection to outOfRange (a spy too) replaces the beep, so
        // the handler counts for itself.
        int outCount = 0;
        if (handler)
            connect(w.edit, &TNumEdit::outOfRange, w.edit, [&] { ++outCount; });
        QSignalSpy exitSpy(w.edit, &TNumEdit::exited);
        QSignalSpy enterSpy(w.edit, &TNumEdit::entered);
        w.enter();
        // Set after entering, because entering would reformat it. The caret call then makes sure
        // nothing is selected, so a full selection after Tab must come from the refused exit.
        w.edit->setText(text);
        w.edit->setCursorPosition(0);

        const int beepsBefore = ui::Msg::beepCount();
        QTest::keyClick(w.edit, Qt::Key_Tab);
        QCOMPARE(ui::Msg::beepCount() - beepsBefore, beeps);
        QCOMPARE(outCount, outOfRange);
        // QCOMPARE needs both sides to have one type, and focusWidget() returns a plain QWidget
        // pointer, hence the cast.
        QCOMPARE(QApplication::focusWidget(), keepsFocus ? static_cast<QWidget *>(w.edit) : w.after);
        QCOMPARE(exitSpy.count(), keepsFocus ? 0 : 1);
        QCOMPARE(enterSpy.count(), 1);    // focus given back is no new visit
        // A refused exit leaves the whole text selected, ready to be typed over. The correction
        // uses the upper bound, which is inclusive and so valid in each refused row: 10 in the 1
        // to 10 rows, 0 in the row from -5 to 0.
        if (keepsFocus) {
            QCOMPARE(w.edit->selectedText(), w.edit->text());
            // Once corrected the field lets the focus go.
            w.edit->setValue(maxValue);
            QTest::keyClick(w.edit, Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), w.after);
            QCOMPARE(exitSpy.count(), 1);
        }
    }

    // Two fields out of range: the one being left keeps the focus, the other
    // is not checked (it was never entered) and nothing loops.
    void twoFieldsOutOfRange()
    {
        Window w;
        auto *second = new TNumEdit(&w.window);
        w.window.layout()->addWidget(second);
        second->show();
        // The second field was created last and would come after `after` in the tab order. This
        // places it right behind the first, so that Tab goes from one bad field straight to the
        // other.
        QWidget::setTabOrder(w.edit, second);
        for (TNumEdit *e : {w.edit, second}) {
            e->setMinValue(1);
            e->setMaxValue(10);
            // The setter takes 50 although the range is 1 to 10; the range is tested when the
            // field is left, not when the value is set.
            e->setValue(50);
        }
        QSignalSpy secondEntered(second, &TNumEdit::entered);
        w.enter();
        const int beepsBefore = ui::Msg::beepCount();
        QTest::keyClick(w.edit, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w.edit));
        // Exactly one beep: the second field loses the focus again as the first takes it back, and
        // a check there would add another beep and could send the focus back and forth.
        QCOMPARE(ui::Msg::beepCount() - beepsBefore, 1);
        QCOMPARE(secondEntered.count(), 0);
    }

    // The exit is refused also when the focus is taken by the mouse.
    void rangeCheckOnClickElsewhere()
    {
        Window w;
        w.edit->setMinValue(1);
        w.edit->setMaxValue(10);
        w.enter();
        w.edit->setText(QStringLiteral("20"));
        const int beepsBefore = ui::Msg::beepCount();
        QTest::mouseClick(w.after, Qt::LeftButton);
        // Checked straight after the click, without waiting, so the focus has to be back in the
        // field by the time mouseClick returns.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w.edit));
        QCOMPARE(ui::Msg::beepCount() - beepsBefore, 1);
    }

    void clickSelectsAllWhenUnfocused()
    {
        Window w;
        w.edit->setValue(1234.5);
        w.after->setFocus();
        // Twelve pixels from the right edge, where the right-aligned text ends. Both clicks use
        // this same point, so only the focus state can explain their different results.
        const QPoint inside(w.edit->width() - 12, w.edit->height() / 2);
        QTest::mouseClick(w.edit, Qt::LeftButton, {}, inside);
        QVERIFY(w.edit->hasFocus());
        QCOMPARE(w.edit->selectedText(), QStringLiteral("1234,50"));
        // Focused already: the click only places the caret.
        QTest::mouseClick(w.edit, Qt::LeftButton, {}, inside);
        QVERIFY(!w.edit->hasSelectedText());
    }

    // Key scripts typed into a focused field.
    void keys_data()
    {
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("selStart");     // caret when selLength is 0
        QTest::addColumn<int>("selLength");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("caret");
        QTest::addColumn<int>("beeps");

        // decimal separator
        QTest::newRow("'.' types ','") << 2 << "12" << 2 << 0 << "." << "12," << 3 << 0;
        QTest::newRow("',' into empty field") << 2 << "" << 0 << 0 << "," << "," << 1 << 0;
        QTest::newRow("second '.' jumps behind separator") << 2 << "12,34" << 1 << 0 << "." << "12,34" << 3 << 0;
        QTest::newRow("'.' then '.'") << 2 << "12" << 2 << 0 << ".." << "12," << 3 << 0;
        QTest::newRow("separator cuts to Decimals digits") << 2 << "12345" << 1 << 0 << "," << "1,23" << 2 << 0;
        QTest::newRow("separator over whole text") << 2 << "12,34" << 0 << 5 << "," << "," << 1 << 0;
        QTest::newRow("separator refused without decimals") << 0 << "12" << 2 << 0 << "," << "12" << 2 << 1;
        // full decimal part
        QTest::newRow("digit pushes last decimal out") << 2 << "12,34" << 4 << 0 << "5" << "12,35" << 5 << 0;
        QTest::newRow("digit behind separator") << 2 << "12,34" << 3 << 0 << "5" << "12,53" << 4 << 0;
        QTest::newRow("digit at end of full decimals beeps") << 2 << "12,34" << 5 << 0 << "5" << "12,34" << 5 << 1;
        QTest::newRow("digit over selected decimals") << 2 << "12,34" << 3 << 2 << "5" << "12,5" << 4 << 0;
        QTest::newRow("digits in integer part") << 2 << "12,34" << 2 << 0 << "9" << "129,34" << 3 << 0;
        QTest::newRow("backspace inside decimals") << 2 << "12,34" << 4 << 0 << "\b" << "12,4" << 3 << 0;
        QTest::newRow("decimals not yet full") << 2 << "12,3" << 4 << 0 << "45" << "12,34" << 5 << 1;
        // sign
        QTest::newRow("'-' negates, caret kept") << 2 << "150" << 1 << 0 << "-" << "-150" << 2 << 0;
        QTest::newRow("'-' twice restores") << 2 << "150" << 1 << 0 << "--" << "150" << 1 << 0;
        QTest::newRow("'-' on zero changes nothing") << 2 << "0" << 1 << 0 << "-" << "0" << 1 << 0;
        QTest::newRow("'-' into empty field") << 2 << "" << 0 << 0 << "-" << "-" << 1 << 0;
        QTest::newRow("'-' over whole text") << 2 << "150" << 0 << 3 << "-" << "-" << 1 << 0;
        QTest::newRow("'-' with part selected") << 2 << "150" << 1 << 1 << "-" << "-150" << 2 << 0;
        QTest::newRow("'-' in front of minus") << 2 << "-150" << 0 << 0 << "-" << "150" << 0 << 0;
        // The sign has to stay first, so in front of it digits and separators are refused; another
        // minus is accepted there because it removes the sign.
        QTest::newRow("digit in front of minus beeps") << 2 << "-150" << 0 << 0 << "7" << "-150" << 0 << 1;
        QTest::newRow("separator in front of minus beeps") << 2 << "-150" << 0 << 0 << "," << "-150" << 0 << 1;
        QTest::newRow("digit after minus") << 2 << "-150" << 1 << 0 << "7" << "-7150" << 2 << 0;
        // refused characters
        QTest::newRow("letter beeps") << 2 << "12" << 2 << 0 << "a" << "12" << 2 << 1;
        QTest::newRow("space beeps") << 2 << "12" << 2 << 0 << " " << "12" << 2 << 1;
        QTest::newRow("plus beeps") << 2 << "12" << 2 << 0 << "+" << "12" << 2 << 1;
        QTest::newRow("Enter beeps") << 2 << "12" << 2 << 0 << "\r" << "12" << 2 << 1;
        QTest::newRow("letters among digits") << 0 << "" << 0 << 0 << "1x2y3" << "123" << 3 << 2;
        // a whole number typed over the selection focus entry leaves
        QTest::newRow("typing over selected text") << 2 << "0,00" << 0 << 4 << "1234,5" << "1234,5" << 6 << 0;
    }
    void keys()
    {
        QFETCH(int, decimals);
        QFETCH(QString, text);
        QFETCH(int, selStart);
        QFETCH(int, selLength);
        QFETCH(QString, keys);
        QFETCH(QString, expected);
        QFETCH(int, caret);
        QFETCH(int, beeps);

        Window w;
        w.edit->setDecimals(decimals);
        // The focus comes first and the text second: entering would turn "12" into "12,00" and
        // select it, and the row's start state would be lost.
        w.enter();
        w.edit->setText(text);
        if (selLength > 0)
            w.edit->setSelection(selStart, selLength);
        else
            w.edit->setCursorPosition(selStart);

        const int beepsBefore = ui::Msg::beepCount();
        type(w.edit, keys);
        QCOMPARE(w.edit->text(), expected);
        QCOMPARE(w.edit->cursorPosition(), caret);
        QVERIFY(!w.edit->hasSelectedText());
        QCOMPARE(ui::Msg::beepCount() - beepsBefore, beeps);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w.edit));
    }

    // Copy, cut and paste pass the filter; other control chords are refused.
    // None of them pushes a digit out of a full decimal part.
    void clipboardChords()
    {
        Window w;
        w.enter();
        QClipboard *clip = QApplication::clipboard();

        w.edit->setText(QStringLiteral("12,34"));
        w.edit->setSelection(0, 2);
        QTest::keyClick(w.edit, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(clip->text(), QStringLiteral("12"));

        // At position 4 a typed digit would replace the 4 of "12,34". The copy chord must neither
        // do that nor beep, even with nothing selected to copy.
        w.edit->setCursorPosition(4);
        int beeps = ui::Msg::beepCount();
        QTest::keyClick(w.edit, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(w.edit->text(), QStringLiteral("12,34"));
        QCOMPARE(ui::Msg::beepCount(), beeps);

        clip->setText(QStringLiteral("9"));
        w.edit->setCursorPosition(4);
        QTest::keyClick(w.edit, Qt::Key_V, Qt::ControlModifier);
        // The limit on decimals applies to typed digits, not to pasted ones: the 9 goes in before
        // the 4 and three decimals remain.
        QCOMPARE(w.edit->text(), QStringLiteral("12,394"));

        w.edit->setSelection(0, 3);
        QTest::keyClick(w.edit, Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(w.edit->text(), QStringLiteral("394"));
        QCOMPARE(clip->text(), QStringLiteral("12,"));

        // Other chords are refused with a beep; select all is the edit's own,
        // so that a typed digit then replaces the whole value.
        beeps = ui::Msg::beepCount();
        w.edit->setCursorPosition(1);
        QTest::keyClick(w.edit, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(ui::Msg::beepCount() - beeps, 1);
        QCOMPARE(w.edit->text(), QStringLiteral("394"));
        QVERIFY(!w.edit->hasSelectedText());
        QTest::keyClick(w.edit, Qt::Key_A, Qt::ControlModifier);
        // Still the one beep from Ctrl+Z, counted from the same starting point, so Ctrl+A was
        // accepted silently.
        QCOMPARE(ui::Msg::beepCount() - beeps, 1);
        QCOMPARE(w.edit->selectedText(), QStringLiteral("394"));
        QTest::keyClick(w.edit, Qt::Key_0);
        QCOMPARE(w.edit->text(), QStringLiteral("0"));
    }

    // Navigation and Delete type no character: they reach the edit unfiltered.
    void navigationKeysPass()
    {
        Window w;
        w.enter();
        w.edit->setText(QStringLiteral("-150"));
        w.edit->setCursorPosition(0);
        const int beeps = ui::Msg::beepCount();
        QTest::keyClick(w.edit, Qt::Key_End);
        QCOMPARE(w.edit->cursorPosition(), 4);
        QTest::keyClick(w.edit, Qt::Key_Home);
        // Delete with the caret at 0 removes the minus, although a digit typed at the same place
        // would be refused.
        QTest::keyClick(w.edit, Qt::Key_Delete);
        QCOMPARE(w.edit->text(), QStringLiteral("150"));
        QCOMPARE(ui::Msg::beepCount(), beeps);
    }

    void keyDownSeesEveryKey()
    {
        Window w;
        w.enter();
        w.edit->setText(QStringLiteral("12"));
        w.edit->setCursorPosition(2);
        QList<QPair<int, int>> seen;
        connect(w.edit, &TNumEdit::keyDown, w.edit, [&](int key, Qt::KeyboardModifiers mods) {
            seen.append({key, int(mods)});
            if (key == Qt::Key_F3)
                w.edit->suppressKey();
        });
        // QTest presses Shift as a key of its own before F3, so this one call produces two entries
        // in the list. The 5 and the x make it four: x is reported too, although the filter then
        // refuses it and the text stays "125".
        QTest::keyClick(w.edit, Qt::Key_F3, Qt::ShiftModifier);
        QTest::keyClick(w.edit, '5');
        QTest::keyClick(w.edit, 'x');
        // Shift itself is a key down, as on the platform.
        QCOMPARE(seen.size(), 4);
        QCOMPARE(seen.at(0).first, int(Qt::Key_Shift));
        QCOMPARE(seen.at(1), qMakePair(int(Qt::Key_F3), int(Qt::ShiftModifier)));
        QCOMPARE(seen.at(2).first, int(Qt::Key_5));
        QCOMPARE(w.edit->text(), QStringLiteral("125"));

        // A suppressed key goes no further, not even through the filter.
        connect(w.edit, &TNumEdit::keyDown, w.edit, [&](int key, Qt::KeyboardModifiers) {
            if (key == Qt::Key_7)
                w.edit->suppressKey();
        });
        // 7 is a digit the filter would accept, giving "1257", so the unchanged text can only come
        // from the suppression.
        QTest::keyClick(w.edit, '7');
        QCOMPARE(w.edit->text(), QStringLiteral("125"));
    }

    // The text cannot run past the visible width.
    void textStopsAtVisibleWidth()
    {
        Window w;
        w.edit->setFixedWidth(60);
        w.edit->setDecimals(0);
        w.enter();
        // Entering has put "0" in the field; clearing it makes the count below cover typed digits
        // only.
        w.edit->setText(QString());
        const int beeps = ui::Msg::beepCount();
        type(w.edit, QStringLiteral("11111111111111111111111111111111111111"));
        QVERIFY(ui::Msg::beepCount() > beeps);
        // How many digits fit depends on the font, so the test fixes only loose limits, more than
        // 2 and fewer than the 38 sent, and uses the measured count for the check after Backspace.
        const int typed = int(w.edit->text().size());
        QVERIFY(typed > 2);
        QVERIFY(typed < 38);
        QVERIFY(w.edit->fontMetrics().horizontalAdvance(w.edit->text()) < w.edit->width());
        // Deleting makes room again.
        QTest::keyClick(w.edit, Qt::Key_Backspace);
        QTest::keyClick(w.edit, '2');
        QCOMPARE(w.edit->text().size(), typed);
        QVERIFY(w.edit->text().endsWith(u'2'));
    }

    // Separators follow the process locale.
    void otherLocale()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // A failing QCOMPARE returns early, so the guard restores the locale on every way out.
        // Otherwise tests run afterwards would meet '.' as the decimal separator.
        auto restore = qScopeGuard([] { useBrazilianLocale(); });
        TNumEdit edit;
        edit.setValue(1234.5);
        QCOMPARE(edit.text(), QStringLiteral("1234.50"));
        QCOMPARE(edit.formattedText(), QStringLiteral("1,234.50"));
        QCOMPARE(TNumEdit::TextToValue(QStringLiteral("1,234.5")), 1234.5);
    }
};

// Creates the QApplication that widgets need and runs the slots. The moc file is included below
// because a class with Q_OBJECT defined in a .cpp file needs its generated code in the same unit.
QTEST_MAIN(TestNumEdit)
#include "tst_numedit.moc"
