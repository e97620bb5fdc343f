#pragma once
#include <QDate>
#include <QLineEdit>

class QAction;
class QCalendarWidget;
class QFrame;

// The edit of every date field. The date is typed the way people write it
// ("01/01/2026", "1/1/26", "01012026", "1-1-2026") and read as a whole;
// the text is never corrected piece by piece while it is typed, so what the
// field holds is always what was typed. A calendar drops down from the
// button inside the field's right end, or with Alt+Down or F4.
//
// While the text is no whole, existing date the field has no date: date()
// is invalid. Leaving the field emits exited() either way; the owner
// refuses the exit (message, focus back) when hasDate() is false, and must
// never run with such a field.
class TDateEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit TDateEdit(QWidget *parent = nullptr);
    ~TDateEdit() override;

    // The date the text stands for; invalid while it stands for none.
    QDate date() const { return parse(text()); }
    bool hasDate() const { return date().isValid(); }
    // Shows the date as dd/mm/yyyy; an invalid date empties the field.
    void setDate(const QDate &date);

    // Text to date. Day, month and year apart by '/', '-', '.' or spaces
    // (a year of four digits may also come first: 2026-01-31), or 8 digits
    // (ddmmyyyy) or 6 digits (ddmmyy). A two-digit year lies in the century
    // of `today`. Anything incomplete or impossible gives an invalid date.
    static QDate parse(const QString &text, const QDate &today = QDate::currentDate());
    static QString format(const QDate &date);

    // The drop-down calendar.
    void showCalendar();
    void hideCalendar();
    bool isCalendarShown() const;
    QCalendarWidget *calendar() const { return m_calendar; }
    QFrame *calendarPopup() const { return m_popup; }
    QAction *calendarAction() const { return m_calendarAction; }

signals:
    // The focus left the field for another field of the window (not for a
    // pop-up or another window). A text that is a date is shown as
    // dd/mm/yyyy by then.
    void exited();

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void pick(const QDate &date);

    QFrame *m_popup = nullptr;
    QCalendarWidget *m_calendar = nullptr;
    QAction *m_calendarAction = nullptr;
    bool m_entered = false;   // focus came in and has not left yet
    bool m_inExit = false;    // exit processing under way
};
