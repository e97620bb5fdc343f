#pragma once
#include "FilterChecks.h"

#include <QString>
#include <optional>

namespace advances {

// The statements of the report's lookups, as the search dialog takes them
// (its columns' captions as quoted aliases). Codes enter as whole-number
// literals written here from numbers, never as typed text.
QString supplierLookup();
QString commitmentLookup();
// The sales orders of `company`, newest first (none with 0, "<Todas>").
QString salesOrderLookup(qint64 company);
// The purchase orders the user may see, of the supplier, year and company
// unless each is 0, by year and number.
QString purchaseOrderLookup(double supplier, double year, qint64 company);

// The purchase order lookup needs a year: a whole number other than 0.
std::optional<Refusal> checkPurchaseYear(const QString &yearText);

} // namespace advances
