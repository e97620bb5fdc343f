#pragma once
#include <memory>

namespace rpt {
class Band;
class CheckBox;
class DataPipeline;
class DBCalc;
class Group;
class Image;
class Label;
class Report;
class SubReport;
class Variable;
}

namespace advances {

// The analytic listing (ppReport1): advances grouped by supplier, each with
// its movements in a sub-report, supplier totals and grand totals. Built in
// code; the elements the report window fills at print time are kept here.
struct AnalyticLayout
{
    rpt::Image *ppImage2 = nullptr;          // the session company's logo
    rpt::Label *ppNomeUsuario2 = nullptr;    // "Usuário: " + database user
    rpt::CheckBox *myCheckBox1 = nullptr;    // "Pendentes" of the run
    rpt::CheckBox *myCheckBox2 = nullptr;    // "Compensados" of the run
    rpt::Group *ppGroup1 = nullptr;          // supplier
    rpt::Group *ppGroup2 = nullptr;          // advance
    rpt::Band *ppDetailBand1 = nullptr;
    rpt::SubReport *ppSubReport1 = nullptr;  // movements of one advance
    rpt::DBCalc *DBCalc1 = nullptr;          // supplier: advanced
    rpt::DBCalc *DBCalc7 = nullptr;          // supplier: compensated
    rpt::DBCalc *DBCalc8 = nullptr;          // supplier: reimbursed
    rpt::Variable *ppVariable1 = nullptr;    // supplier balance
    rpt::DBCalc *DBCalc2 = nullptr;          // report: advanced
    rpt::DBCalc *DBCalc3 = nullptr;          // report: compensated
    rpt::DBCalc *DBCalc4 = nullptr;          // report: reimbursed
    rpt::Variable *ppVariable2 = nullptr;    // grand balance
    // The "O. Compra" column reads the listing through this: an advance's
    // purchase orders cut to the column (the files keep the whole list).
    std::shared_ptr<rpt::DataPipeline> ordersInColumn;

    // Lays ppReport1 out over ppDBPipeline1 (Q_Relatorio) with the
    // sub-report over ppDBPipeline3 (Q_SubRelatorio).
    static AnalyticLayout build(rpt::Report &ppReport1, rpt::DataPipeline *ppDBPipeline1,
                                 rpt::DataPipeline *ppDBPipeline3);
};

} // namespace advances
