/*
 * Lets tests run code that opens message boxes, raises exceptions or shows modal dialogs with
 * nobody there to respond. The two logs install application-wide handlers on construction and
 * remove them on destruction, since those handlers capture the log object. The driver instead
 * polls with a timer, which keeps firing inside a dialog's own event loop.
 */
#include "DialogAnswers.h"

#include "platform/ui/Application.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QtTest>

MessageLog::MessageLog()
{
    ui::Msg::setResponder([this](ui::Msg::Icon icon, const QString &caption, const QString &text, ui::Msg::Buttons buttons) {
        entries.append({icon, caption, text, buttons});
        if (buttons == ui::Msg::Buttons::Ok)
            return ui::Msg::Answer::Ok;
        // Queued answers are used up from the front: with one No queued and a default of Yes, the
        // first question gets No and later ones Yes.
        return answers.isEmpty() ? defaultAnswer : answers.takeFirst();
    });
}

MessageLog::~MessageLog()
{
    ui::Msg::setResponder(nullptr);
}

QStringList MessageLog::texts() const
{
    QStringList out;
    for (const Entry &e : entries)
        out << e.text;
    return out;
}

ErrorLog::ErrorLog()
{
    ui::Application::instance().setExceptionHandler(
        [this](std::exception_ptr error) { messages << ui::Application::messageOf(error); });
}

ErrorLog::~ErrorLog()
{
    ui::Application::instance().clearExceptionHandler();
}

ModalDriver::ModalDriver(std::function<void(QDialog *)> action)
    : m_timer(new QTimer), m_ran(std::make_shared<bool>(false))
{
    m_timer->setInterval(10);
    QTimer *timer = m_timer;
    std::shared_ptr<bool> ran = m_ran;
    QObject::connect(timer, &QTimer::timeout, timer, [timer, ran, action] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        // Stopped first because the waits below run the event loop, where another tick would enter
        // this callback again.
        timer->stop();
        dialog->activateWindow();
        if (!QTest::qWaitForWindowActive(dialog))
            qWarning("the dialog did not become active");
        QCoreApplication::processEvents();
        if (!dialog->isVisible())
            return;   // closed by its own queued work
        *ran = true;
        action(dialog);
        if (dialog->isVisible() && QApplication::activeModalWidget() == dialog)
            dialog->reject();
    });
    m_timer->start();
}

ModalDriver::~ModalDriver()
{
    delete m_timer;
}
