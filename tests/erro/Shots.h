#pragma once
#include <QString>

class QWidget;

// Pictures for the documentation: written only when VORTA_ERRO_SHOTS names
// a folder.
void saveShot(QWidget *widget, const QString &name);
QString shotsFolder();
