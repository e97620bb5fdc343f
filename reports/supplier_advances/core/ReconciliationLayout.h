#pragma once
#include <vector>

namespace rpt {
class CheckBox;
class Component;
class DataPipeline;
class DBCalc;
class Group;
class Image;
class Label;
class Report;
}

namespace advances {

// The reconciliation with the ledger: per advance account a group, in it a
// line per supplier and company (open balance, ledger balance, difference)
// and under a line that differs the documents that explain it; totals per
// account and overall. One statement row per printed line: TIPO_LINHA 'L'
// or 'D' says which of the detail band's two sets of fields shows.
struct ReconciliationLayout
{
    rpt::Image *logo = nullptr;
    rpt::Label *user = nullptr;
    rpt::CheckBox *pending = nullptr;
    rpt::CheckBox *settled = nullptr;
    rpt::Group *account = nullptr;
    rpt::DBCalc *openTotal = nullptr;      // whole listing
    rpt::DBCalc *ledgerTotal = nullptr;
    rpt::DBCalc *differenceTotal = nullptr;
    std::vector<rpt::Component *> lineFields;       // shown on 'L' rows
    std::vector<rpt::Component *> documentFields;   // shown on 'D' rows

    static ReconciliationLayout build(rpt::Report &report, rpt::DataPipeline *pipeline);
};

} // namespace advances
