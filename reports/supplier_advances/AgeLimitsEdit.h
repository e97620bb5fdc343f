#pragma once
#include <QLineEdit>

// The field of the age buckets' limits ("30,60,90,180"). What it holds is
// what was typed; leaving it for another field of the window emits
// exited(), and the owner refuses the exit (message, focus back) when the
// text is no list of limits.
class AgeLimitsEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit AgeLimitsEdit(QWidget *parent = nullptr);

signals:
    void exited();

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    bool m_entered = false;
    bool m_inExit = false;
};
