/*
 * Keeps one application object, created on first request, that owns a main window and any adopted
 * windows and turns exceptions into messages for the user. Windows are tracked through guarded
 * pointers, so one deleted elsewhere reads as null and is not deleted again.
 */
#include "Application.h"
#include "EventGuard.h"
#include "MessageBoxes.h"
#include "platform/db/DatabaseError.h"

#include <QWidget>

namespace ui {

namespace {
Application *g_instance = nullptr;
}

Application::Application() = default;

Application::~Application()
{
    for (const QPointer<QWidget> &w : std::as_const(m_owned))
        delete w.data();
    delete m_mainWindow.data();
}

void Application::adopt(QWidget *window)
{
    // Drops entries whose window is already gone, so the list does not grow with each window
    // opened and closed.
    m_owned.removeAll(nullptr);
    m_owned << window;
}

int Application::ownedWindowCount() const
{
    int n = 0;
    for (const QPointer<QWidget> &w : m_owned)
        n += w ? 1 : 0;
    return n;
}

Application &Application::instance()
{
    if (!g_instance)
        g_instance = new Application;
    return *g_instance;
}

bool Application::exists()
{
    return g_instance != nullptr;
}

void Application::destroyInstance()
{
    delete g_instance;
    g_instance = nullptr;
}

QWidget *Application::mainWindow()
{
    // Also true after the window was deleted from outside, in which case a new one is made.
    if (!m_mainWindow) {
        m_mainWindow = new QWidget;
        m_mainWindow->setObjectName(QStringLiteral("VortaPluginMainWindow"));
        m_mainWindow->setAttribute(Qt::WA_DontShowOnScreen);
    }
    return m_mainWindow;
}

QString Application::messageOf(std::exception_ptr error)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const db::DatabaseError &e) {
        // The more specific type has to be caught first to use its own message.
        return e.message();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
    }
    return QStringLiteral("Erro desconhecido.");
}

void Application::handleException(std::exception_ptr error) noexcept
{
    try {
        try {
            std::rethrow_exception(error);
        } catch (const SilentAbort &) {
            return;
        } catch (...) {
        }
        if (m_handler) {
            // Copy: the handler may replace itself (LibExit) while running.
            ExceptionHandler handler = m_handler;
            // Anything the handler throws is caught by the outer block, which shows the new error
            // instead of the first.
            handler(error);
        } else {
            Msg::show(Msg::Icon::Error, messageOf(error));
        }
    } catch (...) {
        // The handler itself failed: nothing may leave an event.
        try {
            Msg::show(Msg::Icon::Error, messageOf(std::current_exception()));
        } catch (...) {
        }
    }
}

} // namespace ui
