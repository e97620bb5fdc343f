#include "AgeLimitsEdit.h"

#include "forms/FieldExit.h"

#include <QFocusEvent>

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
    forms::endVisit(*this, *event, m_entered, m_inExit, [this] { emit exited(); });
}
