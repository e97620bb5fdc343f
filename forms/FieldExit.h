#pragma once
#include <functional>

class QFocusEvent;
class QLineEdit;

namespace forms {

// The end of a visit to an edit field: when `event` takes the focus to
// another field of the window (not to a pop-up, not to another window) and
// the visit began here (`entered`), runs `leave` under the event guard, with
// `inExit` set while it runs so that focus given back meanwhile stays the
// same visit. Afterwards the visit goes on if `leave` kept the focus here.
// Call from focusOutEvent, after the base class's.
void endVisit(QLineEdit &field, const QFocusEvent &event, bool &entered, bool &inExit,
              const std::function<void()> &leave);

} // namespace forms
