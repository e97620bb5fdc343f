#pragma once
#include <QString>
#include <functional>

namespace ui {

// Every message box of the plug-in goes through here, so tests can answer
// them without a window.
namespace Msg {

enum class Icon { Warning, Error, Information, Question };
enum class Buttons { Ok, YesNo };
enum class Answer { Ok, Yes, No };

// A modal message box. An empty caption takes the kind's own caption
// ("Aviso", "Erro", "Informação", "Confirmação").
Answer show(Icon icon, const QString &text, Buttons buttons = Buttons::Ok,
            const QString &caption = QString());

inline void warning(const QString &text) { show(Icon::Warning, text); }
inline void error(const QString &text) { show(Icon::Error, text); }
inline void information(const QString &text) { show(Icon::Information, text); }

// Tests install a responder: it receives every box instead of the screen
// and gives the answer. Pass nullptr to go back to real boxes.
using Responder = std::function<Answer(Icon, const QString &caption, const QString &text, Buttons)>;
void setResponder(Responder responder);

// Default system beep (refused keys and the like); tests may count them.
void beep();
int beepCount();

} // namespace Msg

} // namespace ui
