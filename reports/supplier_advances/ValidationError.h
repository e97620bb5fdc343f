#pragma once
#include "platform/ui/MessageBoxes.h"

#include <QString>
#include <stdexcept>

namespace advances {

// A filter the report window refuses, raised instead of the message box
// when the window runs without a user (setNaoInterativo). It carries the
// window's own message, the kind of box the window would have shown and the
// field concerned (its object name; empty for the period check).
class ValidationError : public std::runtime_error
{
public:
    ValidationError(const QString &message, ui::Msg::Icon icon, const QString &field)
        : std::runtime_error(message.toStdString()), m_message(message), m_icon(icon), m_field(field)
    {
    }

    QString message() const { return m_message; }
    ui::Msg::Icon icon() const { return m_icon; }
    QString field() const { return m_field; }

private:
    QString m_message;
    ui::Msg::Icon m_icon;
    QString m_field;
};

} // namespace advances
