#pragma once
#include "platform/ui/MessageBoxes.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QDialog;
class QTimer;

// Message boxes answered instead of shown, and recorded: OK to boxes with
// one button, `answers` in turn (then `defaultAnswer`) to questions.
class MessageLog
{
public:
    struct Entry
    {
        ui::Msg::Icon icon;
        QString caption;
        QString text;
        ui::Msg::Buttons buttons;
    };

    MessageLog();
    ~MessageLog();

    QList<Entry> entries;
    QList<ui::Msg::Answer> answers;
    ui::Msg::Answer defaultAnswer = ui::Msg::Answer::Yes;

    QStringList texts() const;
    void clear() { entries.clear(); }
};

// Exceptions that reached the application's handler, by their messages.
class ErrorLog
{
public:
    ErrorLog();
    ~ErrorLog();
    QStringList messages;
};

// Acts on the next modal dialog once it shows, is active and its own
// queued work has run. A dialog the action leaves open is cancelled, so a
// failed check cannot leave a test waiting; the timer goes with the object.
class ModalDriver
{
public:
    explicit ModalDriver(std::function<void(QDialog *)> action);
    ~ModalDriver();
    bool ran() const { return *m_ran; }

private:
    QTimer *m_timer;
    std::shared_ptr<bool> m_ran;
};
