#pragma once
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <functional>

class QWidget;

// Answers the modal windows the code under test opens from inside its own
// modal loops: each new modal window is handed to `onShow`, which inspects
// it and must close it. A window still open after its turn is a fault
// (recorded as `stuck`) and is closed so the test goes on.
class ModalWatcher : public QObject
{
    Q_OBJECT
public:
    explicit ModalWatcher(std::function<void(QWidget *)> onShow = {});
    ~ModalWatcher() override;

    int shown() const { return m_shown; }
    QStringList titles() const { return m_titles; }
    bool stuck() const { return m_stuck; }

private:
    void tick();
    std::function<void(QWidget *)> m_onShow;
    QTimer m_timer;
    QPointer<QWidget> m_handled;
    int m_shown = 0;
    QStringList m_titles;
    bool m_stuck = false;
};
