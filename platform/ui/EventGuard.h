#pragma once
#include <QObject>
#include <exception>
#include <utility>

namespace ui {

// The platform's silent abort: ends an action after its own message. The
// guard swallows it; it never reaches the exception handler.
struct SilentAbort
{
};
[[noreturn]] inline void abortSilently() { throw SilentAbort{}; }

namespace EventGuard {

// Sends an exception that escaped an event handler to the application's
// handler. Never throws.
void dispatch(std::exception_ptr error) noexcept;

// Runs one event handler of the plug-in: a silent abort is swallowed, any
// other exception goes to the application's handler, nothing reaches Qt.
template <class F>
void run(F &&handler) noexcept
{
    try {
        std::forward<F>(handler)();
    } catch (const SilentAbort &) {
    } catch (...) {
        dispatch(std::current_exception());
    }
}

// connect() whose slot runs inside the guard.
template <class Sender, class Signal, class F>
QMetaObject::Connection connect(Sender *sender, Signal signal, QObject *context, F handler)
{
    return QObject::connect(sender, signal, context,
                            [handler](auto &&...args) { run([&] { handler(args...); }); });
}

} // namespace EventGuard

} // namespace ui
