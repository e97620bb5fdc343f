#include "C_Form5.h"

#include "platform/ui/EventGuard.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTextEdit>
#include <QToolButton>

namespace {

constexpr char16_t Enter = 13;

// The character a key press types, as the form's key preview sees it;
// null for keys that type none (navigation, Tab, Delete, Alt chords).
QChar previewChar(const QKeyEvent *e)
{
    const Qt::KeyboardModifiers mods = e->modifiers();
    if (mods & Qt::AltModifier)
        return {};
    const bool ctrl = mods & Qt::ControlModifier;
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QChar(char16_t(ctrl ? 10 : Enter));
    case Qt::Key_Backspace:
        return QChar(char16_t(ctrl ? 127 : 8));
    case Qt::Key_Escape:
        return QChar(char16_t(27));
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete:
        return {};
    default:
        break;
    }
    if (ctrl)
        return e->key() >= Qt::Key_A && e->key() <= Qt::Key_Z ? QChar(char16_t(e->key() - Qt::Key_A + 1)) : QChar();
    const QString t = e->text();
    if (t.size() != 1 || t.at(0).unicode() < 32 || t.at(0).unicode() == 127)
        return {};
    return t.at(0);
}

// Sees the key presses of one window's controls before they do.
class KeyPreview : public QObject
{
public:
    KeyPreview(QWidget *form, std::function<void(QChar &)> handler)
        : QObject(form), m_form(form), m_handler(std::move(handler))
    {
        qApp->installEventFilter(this);
    }
    ~KeyPreview() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        auto *target = static_cast<QWidget *>(watched);
        if (target != m_form && !m_form->isAncestorOf(target))
            return false;
        // Only the first delivery: a key a control ignores travels up to
        // its parents and would come through here again.
        QWidget *focus = QApplication::focusWidget();
        if (focus ? target != focus : target != m_form)
            return false;
        const QChar typed = previewChar(static_cast<QKeyEvent *>(event));
        if (typed.isNull())
            return false;
        bool consumed = false;
        ui::EventGuard::run([&] {
            QChar key = typed;
            m_handler(key);
            consumed = key.isNull();
        });
        return consumed;
    }

private:
    QWidget *m_form;
    std::function<void(QChar &)> m_handler;
};

// An accepted short cut override makes the key an ordinary key press,
// which the window system hands to the open pop-up.
class PopupEscape : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::ShortcutOverride || !QApplication::activePopupWidget())
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        if (!key->matches(QKeySequence::Cancel))
            return false;
        key->accept();
        return true;
    }
};

} // namespace

void TF_Single_Form5::leaveEscapeToOpenPopups()
{
    static QPointer<PopupEscape> filter;
    if (filter || !qApp)
        return;
    filter = new PopupEscape(qApp);
    qApp->installEventFilter(filter);
}

QObject *TF_Single_Form5::installKeyPreview(QWidget *form, std::function<void(QChar &)> handler)
{
    return new KeyPreview(form, std::move(handler));
}

TF_Single_Form5::TF_Single_Form5(QWidget *parent)
    : TF_Global_Form5(parent)
{
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setSizeable(true);
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, Qt::black);
    pal.setColor(QPalette::Text, Qt::black);
    setPalette(pal);

    B_Sair = addSpeedButton(QStringLiteral("B_Sair"), QStringLiteral("&Sair"), QStringLiteral("Fechar a tela"),
                            glyph(Glyph::Sair));
    ui::EventGuard::connect(B_Sair, &QToolButton::clicked, this, [this](bool) { B_SairClick(B_Sair); });

    PopupMenu3 = new QMenu(this);
    PopupMenu3->setObjectName(QStringLiteral("PopupMenu3"));
    Sair1 = PopupMenu3->addAction(QStringLiteral("&Sair"));
    Sair1->setObjectName(QStringLiteral("Sair1"));
    Sair1->setShortcut(QKeySequence(Qt::Key_Escape));
    Sair1->setShortcutContext(Qt::WindowShortcut);
    // The short cut lives as long as the action sits on a widget of this
    // window; the pop-up menu alone is a window of its own.
    addAction(Sair1);
    ui::EventGuard::connect(Sair1, &QAction::triggered, this, [this](bool) { Sair1Click(Sair1); });

    setContextMenuPolicy(Qt::CustomContextMenu);
    ui::EventGuard::connect(this, &QWidget::customContextMenuRequested, this,
                        [this](const QPoint &pos) { PopupMenu3->popup(mapToGlobal(pos)); });

    installKeyPreview(this, [this](QChar &key) { FormKeyPress(this, key); });
    leaveEscapeToOpenPopups();

    ui::EventGuard::run([this] { TF_Single_Form5::FormCreate(this); });
}

TF_Single_Form5::~TF_Single_Form5()
{
    ui::EventGuard::run([this] { TF_Single_Form5::FormDestroy(this); });
}

void TF_Single_Form5::FormCreate(QObject *)
{
    // Let pending window work finish before the window is built further.
    QCoreApplication::processEvents();
}

void TF_Single_Form5::FormShow(QObject *)
{
}

void TF_Single_Form5::FormDestroy(QObject *)
{
}

void TF_Single_Form5::showEvent(QShowEvent *event)
{
    TF_Global_Form5::showEvent(event);
    if (!event->spontaneous())
        ui::EventGuard::run([this] { FormShow(this); });
}

void TF_Single_Form5::FormKeyPress(QObject *, QChar &Key)
{
    if (enterNavigation(focusWidget(), Key))
        focusNextChild();
}

bool TF_Single_Form5::enterNavigation(QWidget *active, QChar &Key)
{
    if (Key != QChar(Enter))
        return false;
    if (auto *grid = qobject_cast<QTableView *>(active)) {
        // Next column, back to the first after the last; the grid still
        // gets the Enter.
        QAbstractItemModel *model = grid->model();
        if (!model)
            return false;
        const int count = model->columnCount(grid->rootIndex());
        if (count <= 0)
            return false;
        const QModelIndex current = grid->currentIndex();
        const int column = current.isValid() ? current.column() : 0;
        const int row = current.isValid() ? current.row() : 0;
        const int next = column >= count - 1 ? 0 : column + 1;
        const QModelIndex target = model->index(row, next, grid->rootIndex());
        if (target.isValid())
            grid->setCurrentIndex(target);
        return false;
    }
    if (qobject_cast<QPlainTextEdit *>(active) || qobject_cast<QTextEdit *>(active))
        return false;    // a memo takes the Enter as a new line
    // A push button takes Enter as its click before any key preview.
    if (qobject_cast<QPushButton *>(active))
        return false;
    Key = QChar();
    return true;
}

void TF_Single_Form5::B_SairClick(QObject *)
{
    close();
}

void TF_Single_Form5::Sair1Click(QObject *)
{
    B_Sair->click();
}
