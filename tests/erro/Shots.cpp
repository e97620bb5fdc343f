/*
 * Grabs a widget into a PNG file, doing nothing while the folder variable is unset or empty.
 */
#include "Shots.h"

#include <QPixmap>
#include <QWidget>

QString shotsFolder()
{
    return qEnvironmentVariable("VORTA_ERRO_SHOTS");
}

void saveShot(QWidget *widget, const QString &name)
{
    const QString dir = shotsFolder();
    if (!dir.isEmpty())
        widget->grab().save(dir + u'/' + name + QStringLiteral(".png"));
}
