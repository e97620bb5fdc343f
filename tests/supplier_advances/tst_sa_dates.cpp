// The report window's dates: what a clerk types into the period and base
// date fields (kept, refused, completed), the refusal's message on one
// line, and the calendar that drops down.
#include "ReportFormFixture.h"
#include "ShownForm.h"


#include "forms/DateEdit.h"
#include "forms/NumEdit.h"
#include "forms/U_Preview.h"
#include "platform/db/Query.h"
#include "platform/report/Components.h"
#include "platform/report/PageModel.h"
#include "platform/report/Report.h"
#include "reports/supplier_advances/U_RelAcompanhamentoAdiantFornec.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QProcess>
#include <QLabel>
#include <QMessageBox>
#include <QTextLayout>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace {

// Types into a field as a person would: plain characters, and the keys
// {selectall} (Ctrl+A), {home}, {end}, {right}, {bs} (Backspace), {del}.
void typeKeys(QWidget *w, const QString &keys)
{
    // A name that is not in this table gives a zero key instead of an error, so the spelling
    // inside the braces matters.
    static const QHash<QString, std::pair<Qt::Key, Qt::KeyboardModifiers>> named{
        {"selectall", {Qt::Key_A, Qt::ControlModifier}}, {"home", {Qt::Key_Home, Qt::NoModifier}},
        {"end", {Qt::Key_End, Qt::NoModifier}},          {"right", {Qt::Key_Right, Qt::NoModifier}},
        {"bs", {Qt::Key_Backspace, Qt::NoModifier}},     {"del", {Qt::Key_Delete, Qt::NoModifier}}};
    // The loop has no step of its own because a named key takes several characters. For "{bs}2",
    // end is 3, the name is "bs" and i moves to 4, where the 2 is typed. Every opening brace needs
    // its closing one, since i is advanced from there.
    for (int i = 0; i < keys.size();) {
        if (keys[i] == u'{') {
            const int end = keys.indexOf(u'}', i);
            const auto key = named.value(keys.mid(i + 1, end - i - 1));
            QTest::keyClick(w, key.first, key.second);
            i = end + 1;
        } else {
            QTest::keyClicks(w, keys.mid(i, 1));
            ++i;
        }
    }
}

} // namespace

// Each test opens a new window and sets the dates it depends on, so a row does not rely on what an
// earlier one typed.
class TstSaDates : public ReportFormTest
{
    Q_OBJECT

private slots:
    // A date typed the way people type it is the date the run binds, in
    // each of the three date fields. The field under test starts at
    // 15/12/2026; the other end of the period is far enough not to matter.
    void typedDates_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("keys");   // see typeKeys()
        QTest::addColumn<QDate>("bound");
        // Twelve ways of typing, tried on three fields, give 36 rows. The editing cases depend on
        // the start text 15/12/2026: Home and three times Right put the cursor after "15/", two
        // deletions remove the 12, and 07 makes it 15/07/2026. A changed start date would change
        // those results.
        const struct
        {
            const char *name, *keys;
            QDate date;
        } cases[] = {
            {"over the selection, dd/mm/yyyy", "{selectall}01/01/2026", QDate(2026, 1, 1)},
            {"over the selection, ddmmyyyy", "{selectall}01012026", QDate(2026, 1, 1)},
            {"over the selection, d/m/yyyy", "{selectall}1/1/2026", QDate(2026, 1, 1)},
            {"over the selection, d/m/yy", "{selectall}1/1/26", QDate(2026, 1, 1)},
            {"two-digit year in this century", "{selectall}31/1/99", QDate(2099, 1, 31)},
            {"ddmmyy", "{selectall}290228", QDate(2028, 2, 29)},
            {"dashes", "{selectall}5-11-2026", QDate(2026, 11, 5)},
            {"year first", "{selectall}2026-02-28", QDate(2026, 2, 28)},
            {"backspace over the year", "{end}{bs}{bs}{bs}{bs}2025", QDate(2025, 12, 15)},
            {"delete the day", "{home}{del}{del}03", QDate(2026, 12, 3)},
            {"month replaced in the middle", "{home}{right}{right}{right}{del}{del}07", QDate(2026, 7, 15)},
            {"untouched", "", QDate(2026, 12, 15)},
        };
        for (const char *field : {"cxDateEdit1", "cxDateEdit2", "cxDateEdit3"})
            for (const auto &c : cases)
                QTest::addRow("%s: %s", field, c.name) << field << c.keys << c.date;
    }
    void typedDates()
    {
        QFETCH(QString, field);
        QFETCH(QString, keys);
        QFETCH(QDate, bound);
        MessageLog log;
        ErrorLog errors;
        PrinterToPdf printer;
        auto f = shownForm();
        const QDate start(2026, 12, 15);
        // The other end is moved out of the way so that the period check cannot refuse the typed
        // date. A last day of 01/01/2026 needs a first day before it, hence 2000; a first day of
        // 31/01/2099 needs a later last day, hence the end of 2099. For the base date both ends
        // are the same day, which is allowed.
        f->setPeriod(field == "cxDateEdit2" ? QDate(2000, 1, 1) : start,
                      field == "cxDateEdit1" ? QDate(2099, 12, 31) : start);
        f->setBaseDate(start);
        auto *edit = f->findChild<QWidget *>(field);
        edit->setFocus();
        typeKeys(edit, keys);
        // The field still has the focus at this point, so the run must take in the typed text
        // without the user having left the field.
        f->B_Imprime->click();
        QVERIFY2(log.entries.isEmpty(), qPrintable(log.texts().join('|')));
        QVERIFY2(errors.messages.isEmpty(), qPrintable(errors.messages.join('|')));
        QCOMPARE(printer.prints, 1);
        // Each field feeds one query parameter. Reading it back from the query shows the date the
        // run used, not just what the field displays.
        const char *param = field == "cxDateEdit1" ? "data_inicial" : field == "cxDateEdit2" ? "data_final" : "data_base";
        QCOMPARE(f->Q_RelatorioSintetico->paramByName(param).value().toDate(), bound);
        // The field shows the date it bound, in full.
        QCOMPARE(edit->property("text").toString(), bound.toString("dd/MM/yyyy"));
    }

    // An incomplete or impossible date is refused when the field is left:
    // a warning, the focus kept, the text as typed; a run is refused the
    // same way and binds nothing.
    void refusedDates_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        // The message quotes the text exactly as typed, so each row builds its own. An emptied
        // field has nothing to quote and gets a different message.
        const QString invalid = QStringLiteral("Data inválida: \"%1\". Informe uma data no formato dd/mm/aaaa.");
        for (const char *field : {"cxDateEdit1", "cxDateEdit2", "cxDateEdit3"}) {
            // These cover a day the month lacks, month 13, three-digit years with and without
            // slashes, day 0, year 0, and month 13 with the year first.
            for (const char *typed : {"31/02/2026", "15/13/2026", "1/1/202", "0101202", "00/01/2026", "15/12/0000", "2026/13/01"})
                QTest::addRow("%s: %s", field, typed) << field << typed << invalid.arg(typed);
            QTest::addRow("%s: emptied", field)
                << field << "" << QStringLiteral("Data não informada! Informe uma data no formato dd/mm/aaaa.");
        }
    }
    void refusedDates()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        MessageLog log;
        ErrorLog errors;
        PrinterToPdf printer;
        auto f = shownForm();
        f->setPeriod(QDate(2026, 1, 1), QDate(2026, 12, 31));
        auto *edit = f->findChild<QWidget *>(field);
        edit->setFocus();
        // The explicit deletion matters for the emptied row, where no characters follow that would
        // replace the selection.
        typeKeys(edit, "{selectall}{del}" + typed);
        QTest::keyClick(edit, Qt::Key_Tab);
        QCOMPARE(log.texts(), QStringList{message});
        QCOMPARE(log.entries[0].icon, ui::Msg::Icon::Warning);
        QCOMPARE(QApplication::focusWidget(), edit);
        QCOMPARE(edit->property("text").toString(), typed);

        // The refused text is still in the field, so the run must give the same message again;
        // clearing the log shows that it does so once.
        log.clear();
        f->B_Imprime->click();
        QCOMPARE(log.texts(), QStringList{message});
        QCOMPARE(QApplication::focusWidget(), edit);
        QCOMPARE(printer.prints, 0);
        QVERIFY(!f->Q_RelatorioSintetico->isOpen());
        QVERIFY(errors.messages.isEmpty());
    }

    // The real box shows the date format whole on one line, however narrow
    // its text gets.
    void dateFormatOnOneLine()
    {
        auto f = shownForm();
        f->cxDateEdit1->setFocus();
        typeKeys(f->cxDateEdit1, "{selectall}{del}31/02/2026");
        QString shown;
        QList<int> splitAt;
        // The real box is measured while it is open, so no MessageLog is created in this test.
        ModalDriver driver([&](QDialog *d) {
            auto *box = qobject_cast<QMessageBox *>(d);
            if (!box)
                return;
            // This is the object name Qt gives to the label holding a message box's text.
            const QLabel *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
            shown = label->text();
            const QString format = QStringLiteral("dd/mm/aaaa");
            // Starts at the narrowest width where the format and its full stop still fit on one
            // line, rounded up; anything narrower would have to break it. From there the text is
            // laid out again every 7 pixels up to 600.
            const int narrowest = int(QFontMetricsF(label->font()).horizontalAdvance(format + u'.')) + 1;
            for (int width = narrowest; width <= 600; width += 7) {
                QTextLayout layout(shown, label->font());
                QTextOption option;
                // This mode breaks inside a word when no better place fits, so a format that is
                // not held together would show up as split.
                option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
                layout.setTextOption(option);
                layout.beginLayout();
                for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
                    line.setLineWidth(width);
                layout.endLayout();
                for (int i = 1; i < layout.lineCount(); ++i) {
                    // The invisible word joiners (U+2060) are taken out of both strings, so that
                    // positions count visible characters only. The format begins at position 57
                    // here: a line starting at 57 or 67 leaves it whole, one starting at 58 to 66
                    // cuts it.
                    const QString before = QString(shown.left(layout.lineAt(i).textStart())).remove(QChar(0x2060));
                    const qsizetype at = QString(shown).remove(QChar(0x2060)).indexOf(format);
                    if (before.size() > at && before.size() < at + format.size())
                        splitAt << width;
                }
            }
            box->accept();
        });
        QTest::keyClick(f->cxDateEdit1, Qt::Key_Tab);
        // Without a box the list of split widths would be empty too, and the last check would pass
        // with nothing measured.
        QVERIFY(driver.ran());
        QCOMPARE(QString(shown).remove(QChar(0x2060)),
                 QStringLiteral("Data inválida: \"31/02/2026\". Informe uma data no formato dd/mm/aaaa."));
        QVERIFY2(splitAt.isEmpty(), qPrintable(QString::number(splitAt.value(0))));
    }

    // The calendar drops down from the field (its button, Alt+Down, F4);
    // the day picked there is the date the run binds.
    void calendarDropDown_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("opener");
        // Each way of opening is paired with a different field, so three rows cover all the
        // openers and all the fields.
        QTest::newRow("first day, button") << "cxDateEdit1" << "button";
        QTest::newRow("last day, Alt+Down") << "cxDateEdit2" << "alt+down";
        QTest::newRow("base date, F4") << "cxDateEdit3" << "f4";
    }
    void calendarDropDown()
    {
        QFETCH(QString, field);
        QFETCH(QString, opener);
        MessageLog log;
        PrinterToPdf printer;
        auto f = shownForm();
        f->setPeriod(QDate(2026, 1, 1), QDate(2026, 12, 31));
        f->setBaseDate(QDate(2026, 12, 31));
        auto *edit = f->findChild<TDateEdit *>(field);
        QVERIFY(edit);
        edit->setFocus();
        if (opener == "button") {
            QToolButton *button = nullptr;
            // The button is recognised by its action, since the field may contain other tool
            // buttons.
            for (QToolButton *b : edit->findChildren<QToolButton *>())
                if (b->defaultAction() == edit->calendarAction())
                    button = b;
            QVERIFY(button && button->isVisible());
            QTest::mouseClick(button, Qt::LeftButton);
        } else if (opener == "alt+down") {
            QTest::keyClick(edit, Qt::Key_Down, Qt::AltModifier);
        } else {
            QTest::keyClick(edit, Qt::Key_F4);
        }
        QTRY_VERIFY(edit->isCalendarShown());
        QCalendarWidget *calendar = edit->calendar();
        // The calendar must open on the field's own date, because the step of one week below
        // counts from there.
        QCOMPARE(calendar->selectedDate(), edit->date());
        // Escape closes the calendar alone, and the field keeps its date.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!edit->isCalendarShown());
        QVERIFY(f->isVisible());

        // The second opening uses F4 in every row; the row's own opener was already tested above.
        QTest::keyClick(edit, Qt::Key_F4);
        QTRY_VERIFY(edit->isCalendarShown());
        // One week back, then Enter.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(!edit->isCalendarShown());
        // The focus returns to the field through events once the calendar closes, so the
        // comparison waits.
        QTRY_COMPARE(QApplication::focusWidget(), edit);
        // One week back turns 01/01/2026 into 25/12/2025 and 31/12/2026 into 24/12/2026. The
        // period stays in order either way, so the run that follows is not refused.
        const QDate picked = (field == "cxDateEdit1" ? QDate(2026, 1, 1) : QDate(2026, 12, 31)).addDays(-7);
        QCOMPARE(edit->text(), picked.toString("dd/MM/yyyy"));

        f->B_Imprime->click();
        QVERIFY2(log.entries.isEmpty(), qPrintable(log.texts().join('|')));
        QCOMPARE(printer.prints, 1);
        const char *param = field == "cxDateEdit1" ? "data_inicial" : field == "cxDateEdit2" ? "data_final" : "data_base";
        QCOMPARE(f->Q_RelatorioSintetico->paramByName(param).value().toDate(), picked);
    }
};

// QTEST_MAIN also creates the QApplication that the windows, focus checks and calendar need.
QTEST_MAIN(TstSaDates)
#include "tst_sa_dates.moc"
