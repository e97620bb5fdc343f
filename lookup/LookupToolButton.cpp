/*
 * Makes three kinds of QToolButton for the search dialogs, which differ in caption, size and
 * focus. The given parent owns the button, and connecting its signals is left to the caller.
 */
#include "LookupToolButton.h"

#include <QToolButton>

namespace lookup {

namespace {

// Changes copies of the font and palette, so everything but weight and text colour stays as the
// button had it.
void navyBold(QToolButton *b)
{
    QFont f = b->font();
    f.setBold(true);
    b->setFont(f);
    QPalette pal = b->palette();
    pal.setColor(QPalette::ButtonText, QColor(0, 0, 128));
    b->setPalette(pal);
}

} // namespace

QToolButton *makeToolBarButton(QWidget *parent, const QString &name, const QString &caption,
                               const QIcon &icon, const QString &hint)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(caption);
    b->setIcon(icon);
    b->setIconSize(QSize(20, 20));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setAutoRaise(true);
    // A click leaves the focus where it was, so typing can go on there.
    b->setFocusPolicy(Qt::NoFocus);
    b->setFixedSize(68, 44);
    if (!hint.isEmpty())
        b->setToolTip(hint);
    navyBold(b);
    return b;
}

QToolButton *makePictureButton(QWidget *parent, const QString &name, const QIcon &icon,
                               const QString &hint)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setIcon(icon);
    b->setIconSize(QSize(20, 20));
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setFixedSize(30, 28);
    b->setToolTip(hint);
    return b;
}

QToolButton *makeBarButton(QWidget *parent, const QString &name, const QString &caption,
                           const QIcon &icon)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(caption);
    b->setIcon(icon);
    b->setIconSize(QSize(16, 16));
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Only the height has a minimum, so the width can follow the caption. The focus policy stays
    // at QToolButton's default, unlike in the other two.
    b->setMinimumHeight(24);
    navyBold(b);
    return b;
}

} // namespace lookup
