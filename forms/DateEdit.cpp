/*
 * Lets a date be typed in several forms and rewrites it as dd/MM/yyyy when the field is left; text
 * that is no date stays as typed. parse and format convert between text and QDate, and whatever
 * the field writes itself goes through format. The calendar pop-up is built on first use, opens on
 * the field's date and returns its choice through pick. The focus handlers share m_entered and
 * m_inExit to tell one visit of the field from the next.
 */
#include "DateEdit.h"
#include "FieldExit.h"

#include "platform/ui/EventGuard.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// A small calendar sheet, in the family's two glyph states.
QIcon calendarGlyph()
{
    auto draw = [](const QColor &line, const QColor &band) {
        QPixmap pm(16, 16);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setPen(line);
        p.setBrush(Qt::white);
        p.drawRect(1, 2, 13, 12);
        p.fillRect(2, 3, 12, 3, band);
        // Three rows of four marks: y is 8, 10, 12 and x is 3, 6, 9, 12, which stays inside the
        // frame.
        for (int y = 8; y <= 12; y += 2)
            for (int x = 3; x <= 12; x += 3)
                p.fillRect(x, y, 2, 1, line);
        return pm;
    };
    QIcon icon;
    icon.addPixmap(draw(QColor(0x20, 0x20, 0x50), QColor(0xC0, 0x30, 0x30)), QIcon::Normal);
    icon.addPixmap(draw(QColor(0x90, 0x90, 0x90), QColor(0xD0, 0xD0, 0xD0)), QIcon::Disabled);
    return icon;
}

int fullYear(const QString &digits, const QDate &today)
{
    const int year = digits.toInt();
    // Two digits take the century of today: in 2025, "31" gives 2031 and "99" gives 2099, not
    // 1999.
    if (digits.size() == 2)
        return today.year() / 100 * 100 + year;
    return digits.size() == 4 ? year : 0;   // 0: no such year
}

} // namespace

TDateEdit::TDateEdit(QWidget *parent)
    : QLineEdit(parent)
{
    // Digits and separators only; the whole text is read when it is left.
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9/.\\- ]{0,10}")), this));
    m_calendarAction = addAction(calendarGlyph(), QLineEdit::TrailingPosition);
    m_calendarAction->setObjectName(QStringLiteral("calendarAction"));
    m_calendarAction->setToolTip(tr("Calendário (Alt+Seta para baixo)"));
    connect(m_calendarAction, &QAction::triggered, this, [this] {
        ui::EventGuard::run([this] { isCalendarShown() ? hideCalendar() : showCalendar(); });
    });
}

TDateEdit::~TDateEdit()
{
    // The pop-up is a child and would go with the base class anyway; deleting it here happens
    // while this object, which filters its events, is still whole.
    delete m_popup;
}

QString TDateEdit::format(const QDate &date)
{
    // An invalid date gives an empty text, so setDate with one clears the field.
    return date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QDate TDateEdit::parse(const QString &text, const QDate &today)
{
    const QString t = text.trimmed();
    int day = 0, month = 0, year = 0;
    static const QRegularExpression digitsOnly(QStringLiteral("^[0-9]+$"));
    // The two separators may differ and a space counts as one: "5/3-24" and "5 3 24" both match.
    static const QRegularExpression parts(QStringLiteral("^([0-9]{1,4}) *[/.\\- ] *([0-9]{1,2}) *[/.\\- ] *([0-9]{1,4})$"));
    if (digitsOnly.match(t).hasMatch()) {
        // Only ddMMyyyy and ddMMyy have a fixed split: "050324" is day 05, month 03, year "24".
        // Seven digits are refused.
        if (t.size() != 8 && t.size() != 6)
            return {};
        day = t.mid(0, 2).toInt();
        month = t.mid(2, 2).toInt();
        year = fullYear(t.mid(4), today);
    } else if (const QRegularExpressionMatch m = parts.match(t); m.hasMatch()) {
        const QString first = m.captured(1), last = m.captured(3);
        month = m.captured(2).toInt();
        // "2024-3-5" is 5 March 2024. With the year in front, the last part can only be a day, so
        // more than two digits there are refused.
        if (first.size() == 4) {   // year first
            if (last.size() > 2)
                return {};
            year = first.toInt();
            day = last.toInt();
        } else {
            if (first.size() > 2)
                return {};
            day = first.toInt();
            year = fullYear(last, today);
        }
    } else {
        return {};
    }
    // 0 comes from a year of one or three digits, which fullYear refuses, or from a typed "0000".
    if (year <= 0)
        return {};
    return QDate(year, month, day);   // invalid for 31/02, month 13, day 0...
}

void TDateEdit::setDate(const QDate &date)
{
    setText(format(date));
}

// --- leaving the field ------------------------------------------------------------

void TDateEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // Focus given back while leaving is still the same visit.
    if (!m_inExit)
        m_entered = true;
}

void TDateEdit::focusOutEvent(QFocusEvent *event)
{
    // The base class goes first and may emit editingFinished, whose receivers still see the text
    // as typed; exited comes after the rewrite.
    QLineEdit::focusOutEvent(event);
    forms::endVisit(*this, *event, m_entered, m_inExit, [this] {
        // The text is set only when it differs, so leaving a field already in the right form
        // causes no textChanged.
        if (const QDate d = date(); d.isValid() && text() != format(d))
            setText(format(d));
        emit exited();
    });
}

// --- the calendar -------------------------------------------------------------------

void TDateEdit::keyPressEvent(QKeyEvent *event)
{
    const bool altDown = event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier);
    // F4 counts only without modifiers, which leaves Alt+F4 to the window.
    if (altDown || (event->key() == Qt::Key_F4 && event->modifiers() == Qt::NoModifier)) {
        ui::EventGuard::run([this] { showCalendar(); });
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TDateEdit::showCalendar()
{
    if (!m_popup) {
        m_popup = new QFrame(this, Qt::Popup);
        m_popup->setObjectName(QStringLiteral("calendarPopup"));
        m_popup->setFrameShape(QFrame::Box);
        // The pop-up is a window of its own and would not take over the field's font and palette
        // without this attribute.
        m_popup->setAttribute(Qt::WA_WindowPropagation);
        auto *layout = new QVBoxLayout(m_popup);
        layout->setContentsMargins(1, 1, 1, 1);
        m_calendar = new QCalendarWidget(m_popup);
        m_calendar->setObjectName(QStringLiteral("calendar"));
        m_calendar->setLocale(QLocale());
        m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
        m_calendar->setGridVisible(true);
        layout->addWidget(m_calendar);
        connect(m_calendar, &QCalendarWidget::clicked, this, [this](QDate d) { pick(d); });
        connect(m_calendar, &QCalendarWidget::activated, this, [this](QDate d) { pick(d); });
        // Escape closes the calendar alone.
        m_popup->installEventFilter(this);
        // Keys go to whichever inner widget of the calendar has the focus, so a filter on the
        // frame alone would not be enough.
        for (QWidget *w : m_calendar->findChildren<QWidget *>())
            w->installEventFilter(this);
    }
    const QDate current = date();
    m_calendar->setSelectedDate(current.isValid() ? current : QDate::currentDate());
    // The size must be settled first, as the position below is worked out from the pop-up's width
    // and height.
    m_popup->adjustSize();
    QPoint pos = mapToGlobal(QPoint(0, height()));
    if (const QScreen *s = screen()) {
        const QRect area = s->availableGeometry();
        // Example: the field spans y 980 to 1000, the pop-up is 200 high and the area ends at
        // 1079. 1200 is too low, so it opens above the field, at 780.
        if (pos.y() + m_popup->height() > area.bottom())
            pos.setY(mapToGlobal(QPoint(0, 0)).y() - m_popup->height());
        // With an area from 0 to 1919 and a width of 250, x = 1800 becomes 1669. qMax keeps the
        // upper limit from falling below the left edge when the pop-up is wider than the screen.
        pos.setX(qBound(area.left(), pos.x(), qMax(area.left(), area.right() - m_popup->width())));
    }
    m_popup->move(pos);
    m_popup->show();
    m_calendar->setFocus(Qt::PopupFocusReason);
}

void TDateEdit::hideCalendar()
{
    if (m_popup)
        m_popup->hide();
}

bool TDateEdit::isCalendarShown() const
{
    return m_popup && m_popup->isVisible();
}

void TDateEdit::pick(const QDate &date)
{
    setDate(date);
    hideCalendar();
    setFocus(Qt::PopupFocusReason);
    // With the whole date selected, the next typed digit replaces it.
    selectAll();
}

bool TDateEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && isCalendarShown()) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape) {
            hideCalendar();
            // Only pick writes to the field, so Escape leaves its text unchanged; returning true
            // keeps the key from the calendar.
            return true;
        }
    }
    return QLineEdit::eventFilter(watched, event);
}
