#pragma once
#include <QStringList>

namespace advances {

// The report's statements, kept as SQL files (reports/supplier_advances/sql)
// and compiled in as resources: Q_Relatorio, Q_SubRelatorio,
// Q_RelatorioSintetico, Q_Empresa, Q_Cabecalho and the checks'
// (commitment_check, purchase_order_check). Returns the lines of one of
// them, as a query takes them.
QStringList reportStatement(const QString &name);

} // namespace advances
