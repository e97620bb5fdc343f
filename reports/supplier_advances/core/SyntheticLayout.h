#pragma once

namespace rpt {
class CheckBox;
class DataPipeline;
class DBCalc;
class Image;
class Label;
class Report;
}

namespace advances {

// The synthetic listing (ppReport2): one line per supplier and company with
// the amounts and the share of the total, and the sums in the summary.
struct SyntheticLayout
{
    rpt::Image *ppImage1 = nullptr;
    rpt::Label *ppNomeUsuario1 = nullptr;
    rpt::CheckBox *myCheckBox3 = nullptr;
    rpt::CheckBox *myCheckBox4 = nullptr;
    rpt::DBCalc *DBCalc5 = nullptr;    // advanced
    rpt::DBCalc *DBCalc6 = nullptr;    // share
    rpt::DBCalc *DBCalc9 = nullptr;    // compensated
    rpt::DBCalc *DBCalc10 = nullptr;   // reimbursed
    rpt::DBCalc *DBCalc11 = nullptr;   // balance (user name DBCalc101)

    // Lays ppReport2 out over ppDBPipeline2 (Q_RelatorioSintetico).
    static SyntheticLayout build(rpt::Report &ppReport2, rpt::DataPipeline *ppDBPipeline2);
};

} // namespace advances
