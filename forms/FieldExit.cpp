#include "FieldExit.h"

#include "platform/ui/EventGuard.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QPointer>

namespace forms {

void endVisit(QLineEdit &field, const QFocusEvent &event, bool &entered, bool &inExit,
              const std::function<void()> &leave)
{
    const Qt::FocusReason reason = event.reason();
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
        return;
    // A focus-out without a focus-in happens when another field takes the
    // focus back while it is moving here; it is no visit to this field.
    if (!entered || inExit)
        return;
    QPointer<QLineEdit> self(&field);
    inExit = true;
    ui::EventGuard::run(leave);
    // The flags are the field's: gone with it.
    if (!self)
        return;
    inExit = false;
    entered = field.hasFocus();
}

} // namespace forms
