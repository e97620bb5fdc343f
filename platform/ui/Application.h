#pragma once
#include <QObject>
#include <QList>
#include <QPointer>
#include <exception>
#include <functional>

class QWidget;

namespace ui {

// The plug-in's own application object over the host's QApplication. It
// owns the shared windows and the data module (as QObject children), holds
// the exception handler and a hidden main window.
class Application : public QObject
{
    Q_OBJECT
public:
    static Application &instance();
    // Destroys the instance and everything it still owns (library unload).
    static void destroyInstance();
    static bool exists();

    // Takes ownership of a top-level window: it lives until the window is
    // deleted by someone else or the application object goes.
    void adopt(QWidget *window);
    int ownedWindowCount() const;

    // Created on first use, never shown.
    QWidget *mainWindow();
    bool hasMainWindow() const { return !m_mainWindow.isNull(); }

    using ExceptionHandler = std::function<void(std::exception_ptr)>;
    void setExceptionHandler(ExceptionHandler handler) { m_handler = std::move(handler); }
    void clearExceptionHandler() { m_handler = nullptr; }
    bool hasExceptionHandler() const { return bool(m_handler); }

    // The handler when one is installed, else a plain error box with the
    // exception's text. Never throws.
    void handleException(std::exception_ptr error) noexcept;

    // Text of an exception for a message: DatabaseError's server text,
    // std::exception::what(), or a generic text.
    static QString messageOf(std::exception_ptr error);

private:
    Application();
    ~Application() override;
    QPointer<QWidget> m_mainWindow;
    QList<QPointer<QWidget>> m_owned;
    ExceptionHandler m_handler;
};

} // namespace ui
