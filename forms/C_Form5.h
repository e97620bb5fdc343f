#pragma once
#include "C_Global_Form5.h"

#include <functional>

class QAction;
class QMenu;
class QToolButton;

// The family's keyboard conventions: Enter moves to the next field, Escape
// closes the window (through Sair1's short cut and B_Sair), a close button.
//
// Handlers are virtual; a descendant's override calls the base first.
// FormCreate already ran (from this class's constructor) when a
// descendant's constructor body starts. FormShow runs on every show;
// FormDestroy from this class's destructor (a descendant calls its own
// from its destructor).
class TF_Single_Form5 : public TF_Global_Form5
{
    Q_OBJECT
public:
    explicit TF_Single_Form5(QWidget *parent = nullptr);
    ~TF_Single_Form5() override;

    QToolButton *B_Sair = nullptr;
    QMenu *PopupMenu3 = nullptr;
    QAction *Sair1 = nullptr;

    virtual void FormCreate(QObject *Sender);
    virtual void FormShow(QObject *Sender);
    virtual void FormDestroy(QObject *Sender);
    // Key preview: sees every typed character of the window before the
    // focused control. Setting Key to null consumes it.
    virtual void FormKeyPress(QObject *Sender, QChar &Key);
    virtual void B_SairClick(QObject *Sender);
    virtual void Sair1Click(QObject *Sender);

    // For windows that repeat these conventions without descending from
    // this class.
    //
    // Key preview on `form`: `handler` sees each character typed in the
    // form's controls before the control does (Enter as 13); setting it to
    // null consumes the key. Runs inside the event guard. The returned
    // object belongs to `form`.
    static QObject *installKeyPreview(QWidget *form, std::function<void(QChar &)> handler);
    // The Enter rule for the form's active control. A grid steps its
    // current column (wrapping to the first) and keeps the key; a memo or a
    // push button keeps the key; for anything else the key is consumed and
    // true returned: the caller moves the focus to the next control.
    static bool enterNavigation(QWidget *active, QChar &Key);
    // Escape goes to an open pop-up (a combo box's list, a calendar, a
    // menu) before any window's short cut: it closes the pop-up and
    // leaves the window open. Installed once for the application; every
    // window of the family calls it.
    static void leaveEscapeToOpenPopups();

protected:
    void showEvent(QShowEvent *event) override;
};
