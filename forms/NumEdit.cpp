/*
 * Edits one number whose only store is the field's text: value() parses it, and setters write it
 * back through fixedText(). A key press runs through handleKey(), where typedChar() reduces it to
 * one character and the filter steps in turn return it, perhaps changed, or a null QChar once it
 * is refused or used up; what survives is inserted. m_entered and m_inExit mark one visit from
 * focusInEvent() to forms::endVisit(), which runs CheckRange() before exited() may be emitted.
 * Without focus, paintEvent() draws formattedText() and leaves the text alone. Signal handlers may
 * delete the field, so a QPointer is tested wherever code goes on after an emit.
 */
#include "NumEdit.h"
#include "FieldExit.h"

#include "platform/ui/EventGuard.h"
#include "platform/ui/MessageBoxes.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionFrame>
#include <cmath>

namespace {

// Read on every use: the process locale may change while fields exist.
QChar decimalSeparator()
{
    const QString s = QLocale().decimalPoint();
    return s.isEmpty() ? QChar(u'.') : s.at(0);
}

QString groupSeparator()
{
    return QLocale().groupSeparator();
}

// Control codes equal the letter's place in the alphabet, the same numbers typedChar() computes: V
// is the 22nd letter, so Ctrl+V is 22.
constexpr char16_t CtrlA = 1;
constexpr char16_t CtrlC = 3;
constexpr char16_t Backspace = 8;
constexpr char16_t CtrlV = 22;
constexpr char16_t CtrlX = 24;
// Stands for input that is not one character (composed text); always refused.
constexpr char16_t NotOneChar = 0xFFFD;

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The character a key press types, as the edit would receive it; null for
// keys that type nothing (arrows, Home, Delete, function keys, Alt chords).
QChar typedChar(const QKeyEvent *e)
{
    const Qt::KeyboardModifiers mods = e->modifiers();
    if (mods & Qt::AltModifier)
        return {};
    const bool ctrl = mods & Qt::ControlModifier;
    switch (e->key()) {
    // FilterKey() accepts neither 13, 10 nor the 27 of Escape, so these keys end in a beep unless
    // a keyDown handler suppresses them.
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QChar(ctrl ? 10 : 13);
    case Qt::Key_Backspace:
        return QChar(ctrl ? 127 : Backspace);
    case Qt::Key_Escape:
        return QChar(27);
    case Qt::Key_Delete:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return {};
    default:
        break;
    }
    // Ctrl with a letter becomes a code from 1 to 26 for FilterKey() to judge, so Ctrl+Z is 26 and
    // is refused. Ctrl with other keys, such as the arrows, gives null and goes to QLineEdit.
    if (ctrl) {
        if (e->key() >= Qt::Key_A && e->key() <= Qt::Key_Z)
            return QChar(char16_t(e->key() - Qt::Key_A + 1));
        return {};
    }
    const QString t = e->text();
    if (t.isEmpty())
        return {};
    if (t.size() > 1)
        return QChar(NotOneChar);
    const char16_t c = t.at(0).unicode();
    if (c < 32 || c == 127)
        return {};
    return t.at(0);
}

bool hasNonZeroDigit(const QString &s)
{
    for (QChar c : s)
        if (c >= u'1' && c <= u'9')
            return true;
    return false;
}

} // namespace

TNumEdit::TNumEdit(QWidget *parent)
    : QLineEdit(parent)
{
    QLineEdit::setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Text only arrives through the key filter (or a paste).
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setAcceptDrops(false);
}

TNumEdit::~TNumEdit() = default;

// --- conversions -------------------------------------------------------------

double TNumEdit::TextToValue(const QString &text)
{
    const QChar dec = decimalSeparator();
    QString buffer = QStringLiteral("0");
    bool hasSeparator = false;
    for (QChar c : text) {
        if (c == dec) {
            if (!hasSeparator) {
                buffer += u'.';
                hasSeparator = true;
            }
        } else if (isAsciiDigit(c)) {
            buffer += c;
        }
    }
    double v = buffer.toDouble();
    if (buffer != QLatin1String("0") && text.startsWith(u'-'))
        v = -v;
    return v;
}

QString TNumEdit::fixedText(double v, int decimals)
{
    // Infinity and NaN would be written as words that cannot be read back as a number, so they
    // become 0.
    if (!std::isfinite(v))
        v = 0;
    QString s = QString::number(v, 'f', qBound(0, decimals, 255));
    // A value that rounds to zero is written without a sign.
    if (s.startsWith(u'-') && !hasNonZeroDigit(s))
        s.remove(0, 1);
    const QChar dec = decimalSeparator();
    if (dec != u'.')
        s.replace(u'.', dec);
    return s;
}

QString TNumEdit::groupedText(double v, int decimals)
{
    const QString fixed = fixedText(v, decimals);
    const bool negative = fixed.startsWith(u'-');
    const int digitsFrom = negative ? 1 : 0;
    int intEnd = fixed.indexOf(decimalSeparator());
    if (intEnd < 0)
        intEnd = fixed.size();
    const QString intPart = fixed.mid(digitsFrom, intEnd - digitsFrom);
    const QString group = groupSeparator();

    QString grouped;
    grouped.reserve(fixed.size() + intPart.size() / 3 * group.size());
    // A separator goes in wherever the count of digits still to come is a multiple of three. For
    // "1234567" that is at i = 1 (6 left) and i = 4 (3 left), giving 1, 234 and 567. The sign is
    // kept out of intPart so that it does not count as a digit.
    for (int i = 0; i < intPart.size(); ++i) {
        if (i > 0 && (intPart.size() - i) % 3 == 0)
            grouped += group;
        grouped += intPart.at(i);
    }
    return (negative ? QStringLiteral("-") : QString()) + grouped + fixed.mid(intEnd);
}

QString TNumEdit::formattedText() const
{
    return FShowSeparator ? groupedText(value(), FDecimals) : fixedText(value(), FDecimals);
}

// --- properties ----------------------------------------------------------------

void TNumEdit::setAlignment(Qt::Alignment a)
{
    if (a == alignment())
        return;
    QLineEdit::setAlignment(a);
    selectAllIfFocused();
}

void TNumEdit::setDecimals(int decimals)
{
    FDecimals = qBound(0, decimals, 255);
    // The text is rewritten, so digits rounded away are lost: 1.236 cut to 2 decimals becomes
    // 1.24, and going back to 3 gives 1.240.
    setText(fixedText(value(), FDecimals));
    selectAllIfFocused();
    update();
}

void TNumEdit::setShowSeparator(bool on)
{
    if (on == FShowSeparator)
        return;
    // Grouping exists only in the painted form, so a repaint is enough and the text stays as it
    // is.
    FShowSeparator = on;
    update();
}

// The value is held as rounded text: with 2 decimals, setValue(2.346) makes value() return 2.35.
// The range is not checked here, only when the focus leaves.
void TNumEdit::setValue(double v)
{
    setText(fixedText(v, FDecimals));
    selectAllIfFocused();
    update();
}

void TNumEdit::selectAllIfFocused()
{
    if (hasFocus())
        selectAll();
}

// --- focus and mouse -----------------------------------------------------------

void TNumEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // Focus given back while leaving (range refused, or an exit handler
    // keeping the user here): still the same visit to the field.
    if (m_inExit)
        return;
    const Qt::FocusReason reason = event->reason();
    // The window becoming active again, or a menu closing, is no new visit.
    if (m_entered && (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason))
        return;
    m_entered = true;
    // Read by the mousePressEvent() that follows, which by then finds the field already focused.
    m_selectOnClick = reason == Qt::MouseFocusReason;
    ui::EventGuard::run([this] {
        QPointer<TNumEdit> self(this);
        setText(fixedText(value(), FDecimals));
        emit entered();
        if (self)
            selectAll();
    });
}

void TNumEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    m_selectOnClick = false;
    forms::endVisit(*this, *event, m_entered, m_inExit, [this] {
        // A field being hidden or disabled cannot keep the focus.
        const bool canStay = isEnabled() && isVisible();
        // CheckRange() is skipped for a field that cannot stay, so exited() is emitted even with a
        // number out of range.
        if (!canStay || CheckRange()) {
            update();
            emit exited();
        }
    });
}

bool TNumEdit::CheckRange()
{
    // Both limits at zero mean no limit. Once either is set both apply: 0 and 100 refuse -1 as
    // well as 101.
    if (FMinValue == 0 && FMaxValue == 0)
        return true;
    const double v = value();
    if (FMinValue <= v && v <= FMaxValue)
        return true;

    QPointer<TNumEdit> self(this);
    if (isSignalConnected(QMetaMethod::fromSignal(&TNumEdit::outOfRange)))
        emit outOfRange();
    else
        ui::Msg::beep();
    // Returning false also keeps the lambda in focusOutEvent() from touching the deleted field.
    if (!self)
        return false;
    selectAll();
    // m_inExit is still set here, so focusInEvent() returns early: no second entered(), no
    // rewriting of the text. endVisit() then sees the focus and keeps the visit open.
    setFocus(Qt::OtherFocusReason);
    return false;
}

void TNumEdit::mousePressEvent(QMouseEvent *event)
{
    // Qt moves the focus before the press arrives, so "was not focused"
    // is told by focusInEvent.
    const bool selectAfter = event->button() == Qt::LeftButton && (m_selectOnClick || !hasFocus());
    m_selectOnClick = false;
    // The base class places the caret and drops any selection, so selecting everything has to come
    // after it.
    QLineEdit::mousePressEvent(event);
    if (selectAfter && hasFocus())
        selectAll();
}

// --- painting --------------------------------------------------------------------

// The line the text sits on, where QLineEdit itself puts it, so the
// formatted and the raw text do not jump when the focus changes.
QRect TNumEdit::CalcTextMargins() const
{
    constexpr int horizontalMargin = 2;
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    QRect r = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this);
    r = r.marginsRemoved(textMargins());
    const QFontMetrics fm = fontMetrics();
    const int height = fm.height();
    int top;
    switch (alignment() & Qt::AlignVertical_Mask) {
    case Qt::AlignTop:
        top = r.y() + 1;
        break;
    case Qt::AlignBottom:
        top = r.y() + r.height() - height - 1;
        break;
    default:
        top = r.y() + (r.height() - height + 1) / 2;
        break;
    }
    return QRect(r.x() + horizontalMargin, top, r.width() - 2 * horizontalMargin, height);
}

void TNumEdit::paintEvent(QPaintEvent *event)
{
    if (hasFocus()) {
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter p(this);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &p, this);

    const QString s = formattedText();
    const QRect clip = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this)
                           .marginsRemoved(textMargins());
    const QRect line = CalcTextMargins();
    const QFontMetrics fm = fontMetrics();
    const int width = fm.horizontalAdvance(s);
    int x;
    // visualAlignment() swaps left and right in a right-to-left layout, unless the alignment is
    // absolute.
    switch (QStyle::visualAlignment(layoutDirection(), alignment()) & (Qt::AlignLeft | Qt::AlignRight | Qt::AlignHCenter)) {
    case Qt::AlignRight:
        // QRect::right() is x + width - 1, hence the + 1. With a line at x 4 and width 100, a text
        // 40 wide starts at 103 + 1 - 40 - 2 = 62.
        x = line.right() + 1 - width - 2;
        break;
    case Qt::AlignHCenter:
        x = line.x() + (line.width() - width - 1) / 2;
        break;
    default:
        x = line.x();
        break;
    }
    p.setClipRect(clip);
    p.setFont(font());
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    // drawText() with a point takes the baseline, so the ascent is added to the line's top.
    p.drawText(QPoint(x, line.y() + fm.ascent()), s);
}

// --- keys ------------------------------------------------------------------------

int TNumEdit::selStart() const
{
    // selectionStart() is -1 without a selection; the caret then stands for an empty selection.
    return hasSelectedText() ? selectionStart() : cursorPosition();
}

int TNumEdit::selLength() const
{
    return hasSelectedText() ? int(selectedText().size()) : 0;
}

void TNumEdit::replaceText(const QString &t, int caret)
{
    // setText() moves the caret to the end, so it is put back afterwards, clamped to the new text.
    setText(t);
    setCursorPosition(qBound(0, caret, int(t.size())));
}

void TNumEdit::keyPressEvent(QKeyEvent *event)
{
    ui::EventGuard::run([this, event] { handleKey(event); });
}

void TNumEdit::handleKey(QKeyEvent *event)
{
    QPointer<TNumEdit> self(this);
    // Cleared first, so that a suppressKey() call made outside a keyDown handler does not swallow
    // this key.
    m_suppressKey = false;
    emit keyDown(event->key(), event->modifiers());
    if (!self)
        return;
    if (m_suppressKey) {
        m_suppressKey = false;
        event->accept();
        return;
    }

    QChar key = typedChar(event);
    if (key.isNull()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    event->accept();
    // FilterKey() must run first: it turns a typed comma or dot into the locale's separator, which
    // the steps below compare against. Those steps may also shorten the text, so the width is
    // measured after them.
    key = FilterKey(key);
    if (key == u'-')
        key = ToggleSign(key);
    if (!key.isNull() && key == decimalSeparator())
        key = HandleDecimalSeparator(key);
    if (!key.isNull())
        key = LimitDecimals(key);
    if (key.isNull())
        return;

    if (key.unicode() < 32) {
        // Select all, backspace, copy, paste, cut: the edit's own handling.
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (!fitsWidth(key)) {
        ui::Msg::beep();
        return;
    }
    // insert() replaces the selection, the same result fitsWidth() has just measured.
    insert(QString(key));
}

// The text cannot run past the visible width: a character that would push
// it beyond is refused.
bool TNumEdit::fitsWidth(QChar key) const
{
    QString t = text();
    t.replace(selStart(), selLength(), QString(key));
    return fontMetrics().horizontalAdvance(t) < CalcTextMargins().width();
}

QChar TNumEdit::FilterKey(QChar key)
{
    const QChar dec = decimalSeparator();
    if (key == u',' || key == u'.')
        key = dec;
    const char16_t c = key.unicode();
    const bool accepted = c == CtrlA || c == CtrlC || c == Backspace || c == CtrlV || c == CtrlX || key == u','
                          || key == u'-' || key == u'.' || key == dec || isAsciiDigit(key);
    if (!accepted) {
        ui::Msg::beep();
        return {};
    }
    // Nothing goes in front of the minus sign.
    if (value() < 0 && selStart() == 0 && selLength() == 0 && key != u'-') {
        ui::Msg::beep();
        return {};
    }
    if (key == dec && FDecimals == 0) {
        ui::Msg::beep();
        return {};
    }
    return key;
}

QChar TNumEdit::ToggleSign(QChar key)
{
    // Also true for an empty field, where selection and text are both of length 0.
    if (allSelected())
        return key;    // replaces the selection (or starts an empty field)
    const QString t = text();
    const double v = value();
    QString changed;
    if (v > 0)
        changed = u'-' + t;
    else if (v < 0)
        changed = t.mid(1);
    else
        return {};
    // The caret keeps its place among the digits: "12" with the caret at 1 becomes "-12" with the
    // caret at 2.
    replaceText(changed, selStart() + int(changed.size() - t.size()));
    return {};
}

QChar TNumEdit::HandleDecimalSeparator(QChar key)
{
    const QString t = text();
    const int existing = t.indexOf(decimalSeparator());
    if (allSelected())
        return key;
    if (existing >= 0) {
        // A second separator is never inserted; typing it moves the caret just behind the existing
        // one.
        setCursorPosition(existing + 1);
        return {};
    }
    const int caret = selStart();
    // At most Decimals characters may follow the new separator.
    if (caret + FDecimals < t.size())
        replaceText(t.left(caret + FDecimals), caret);
    return key;
}

QChar TNumEdit::LimitDecimals(QChar key)
{
    // Only typed characters push digits out; Backspace, copy, paste and cut
    // keep the text as it is.
    if (key.unicode() < 32)
        return key;
    const QString t = text();
    const int p = t.indexOf(decimalSeparator()) + 1;    // 1-based, 0 = none
    const int caret = selStart();
    // The key passes freely without a separator, with the caret before the decimals, with decimals
    // still to fill, or when it replaces a selection.
    if (p == 0 || caret < p || t.size() - p < FDecimals || selLength() != 0)
        return key;
    // Inside full decimals the last digit makes room: "1.23" with the caret at 2 becomes "1.2",
    // and typing 5 gives "1.52". At the end of the text nothing can be pushed out, so the key is
    // refused.
    if (caret < t.size()) {
        replaceText(t.left(t.size() - 1), caret);
        return key;
    }
    ui::Msg::beep();
    return {};
}
