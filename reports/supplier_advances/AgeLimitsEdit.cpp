#include "AgeLimitsEdit.h"

#include "platform/ui/EventGuard.h"

#include <QFocusEvent>
#include <QPointer>

AgeLimitsEdit::AgeLimitsEdit(QWidget *parent) : QLineEdit(parent) {}

void AgeLimitsEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // Focus given back while leaving is still the same visit.
    if (!m_inExit)
        m_entered = true;
}

void AgeLimitsEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    const Qt::FocusReason reason = event->reason();
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
        return;
    if (!m_entered || m_inExit)
        return;
    QPointer<AgeLimitsEdit> self(this);
    m_inExit = true;
    ui::EventGuard::run([this] { emit exited(); });
    if (!self)
        return;
    m_inExit = false;
    m_entered = hasFocus();
}
