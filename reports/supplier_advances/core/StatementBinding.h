#pragma once
#include "Filters.h"

namespace db { class Query; }

namespace advances {

// How a run's filters reach the report's statements (Q_Relatorio,
// Q_SubRelatorio, Q_RelatorioSintetico): every value as a bound parameter,
// each name with one value wherever it occurs.

// The run's parameters: company, supplier, commitment, period, base date,
// network and statuses.
void bindRun(db::Query &statement, const Filters &filters);

// What the statement's before-open does: the ordering blocks switched for
// the suppliers' order and, for a master statement (Q_Relatorio,
// Q_RelatorioSintetico), the purchase and sales order blocks switched and
// their parameters bound. Switching rewrites the statement; the run's
// parameters keep their values by name.
void beforeOpen(db::Query &statement, const Filters &filters, bool masterStatement);

} // namespace advances
