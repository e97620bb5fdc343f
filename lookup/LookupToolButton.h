#pragma once
#include <QIcon>
#include <QString>

class QToolButton;
class QWidget;

namespace lookup {

// The family's tool bar button: flat, picture above the caption, bold navy
// text, the hint as tool tip. The object name is the component's name.
QToolButton *makeToolBarButton(QWidget *parent, const QString &name, const QString &caption,
                               const QIcon &icon, const QString &hint = QString());

// A flat button with a picture and no caption (the selection buttons).
QToolButton *makePictureButton(QWidget *parent, const QString &name, const QIcon &icon,
                               const QString &hint);

// A bold navy push-style button for a search bar ("&Pesquisar").
QToolButton *makeBarButton(QWidget *parent, const QString &name, const QString &caption,
                           const QIcon &icon);

} // namespace lookup
