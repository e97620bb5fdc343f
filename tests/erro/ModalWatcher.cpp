/*
 * Polls with a timer, whose ticks also arrive inside another modal loop, and gives each modal
 * window one turn before treating it as stuck.
 */
#include "ModalWatcher.h"

#include <QApplication>
#include <QDialog>
#include <QWidget>

ModalWatcher::ModalWatcher(std::function<void(QWidget *)> onShow)
    : m_onShow(std::move(onShow))
{
    m_timer.setInterval(5);
    connect(&m_timer, &QTimer::timeout, this, &ModalWatcher::tick);
    m_timer.start();
}

ModalWatcher::~ModalWatcher() = default;

void ModalWatcher::tick()
{
    QWidget *w = QApplication::activeModalWidget();
    if (!w)
        return;
    if (w == m_handled && w->isVisible()) {
        m_stuck = true;
        if (auto *d = qobject_cast<QDialog *>(w))
            d->reject();
        else
            w->close();
        return;
    }
    ++m_shown;
    m_titles << w->windowTitle();
    m_handled = w;
    if (m_onShow)
        m_onShow(w);
    // Forgetting a closed window lets the same dialog object count as new when it is shown again.
    if (!w->isVisible())
        m_handled = nullptr;
}
