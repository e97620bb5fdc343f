#pragma once
#include <QStringList>

// The report's statements, kept as SQL files beside the window and compiled
// in as resources: Q_Relatorio, Q_SubRelatorio, Q_RelatorioSintetico and
// Q_Empresa. Returns the lines of one of them, as a query takes them.
QStringList reportStatement(const QString &name);
