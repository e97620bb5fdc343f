#pragma once
#include <QDate>
#include <vector>

namespace advances {

enum class Listing { Analytic, Synthetic, Ageing, Reconciliation };
enum class SupplierOrder { Numeric, Alphabetic };

// Every filter of the report as typed data: what the report window's fields
// hold and what the runner's options give. A code of 0 means "all".
struct Filters
{
    qint64 company = 0;           // 0: every company the user may see ("<Todas>")
    QDate start;                  // period of the advances' payment, both ends included
    QDate end;
    QDate base;                   // movements dated after it are not counted
    double supplier = 0;
    bool supplierNetwork = false; // every supplier sharing the supplier's tax numbers
    double commitment = 0;        // "Conta Contábil"
    double salesOrder = 0;
    double purchaseYear = 0;
    double purchaseNumber = 0;
    bool pending = true;          // "Pendentes"
    bool settled = false;         // "Compensados"
    Listing listing = Listing::Synthetic;
    SupplierOrder order = SupplierOrder::Numeric;
    std::vector<int> ageLimits{30, 60, 90, 180};   // days; the open advances by age

    bool analytic() const { return listing == Listing::Analytic; }
};

// The filters a window shows when it opens: the session's current company,
// the server's date in the three dates, the workstation's year for the
// purchase order; everything else as declared above.
Filters defaultFilters();

} // namespace advances
