#pragma once
#include "DisplayFormat.h"

#include <QVariant>
#include <QtGlobal>
#include <memory>
#include <vector>

namespace rpt {

class Band;
class CalcAccumulator;
class Component;
class DataPipeline;
class FontTable;
class Report;

// What one run computes for the report's components, kept by the run
// instead of on the components, which stay as designed while the run lays
// them out (a layout's scripts may still change what they print). Built
// when the run begins, then read by index: a band's components have their
// states side by side, in the band's order.
class RunState
{
public:
    // One component in this run.
    struct ComponentState
    {
        const Component *component = nullptr;
        DataPipeline *pipeline = nullptr;   // data-aware: the pipeline it reads
        int field = -1;                     // data-aware: its field there
        int font = -1;                      // text: index into the run's font table
        DisplayFormat format;               // DBText, DBCalc, Variable, SystemVariable
        std::shared_ptr<CalcAccumulator> totals;   // DBCalc
        std::shared_ptr<QVariant> value;           // Variable: what onCalc last gave
        int subReport = -1;                 // SubReport: index into the sub-reports
    };
    // Indexes of the DBCalc states that step together.
    using CalcList = std::vector<quint32>;
    struct BandState
    {
        Band *band = nullptr;
        quint32 first = 0;   // its first component's state
        quint32 count = 0;
    };
    struct SubReportState
    {
        int title = -1, detail = -1, summary = -1;   // bands
        CalcList calcs;                              // restart with each print
    };
    struct GroupState
    {
        int header = -1, footer = -1;   // bands
        int breakField = -1;            // in the main pipeline
        int captionField = -1;          // of its outline nodes; -1: none
        CalcList resets;                // restart where the group starts
    };
    // The report's own bands.
    struct ReportBands
    {
        int title = -1, pageHeader = -1, columnHeader = -1, detail = -1, summary = -1, pageFooter = -1;
    };

    // Font indexes are into `fonts`, the run's page model's.
    RunState(Report &report, FontTable &fonts);
    ~RunState();
    RunState(const RunState &) = delete;
    RunState &operator=(const RunState &) = delete;

    // Binds every band's components: data-aware ones to their pipeline
    // (their band's, `main` for the report's bands) and field, texts to the
    // run's fonts; opens the pipelines read; gives each DBCalc and Variable
    // a fresh value. Throws ReportError for a missing pipeline or field.
    void prepare(DataPipeline *main);

    const ReportBands &reportBands() const { return m_reportBands; }
    const BandState &band(int index) const { return m_bands[size_t(index)]; }
    const std::vector<GroupState> &groups() const { return m_groups; }
    const SubReportState &subReport(int index) const { return m_subReports[size_t(index)]; }
    ComponentState &component(quint32 index) { return m_components[index]; }
    const CalcList &mainCalcs() const { return m_mainCalcs; }
    bool printsPageCount() const { return m_printsPageCount; }

    void resetCalcs(const CalcList &calcs);
    // One step of each calculation with its pipeline's current row.
    void stepCalcs(const CalcList &calcs);

    // Closes what the run opened to be closed at its end.
    void closePipelines();

private:
    void openPipeline(DataPipeline *p);
    int prepareBand(Band &band, DataPipeline *owner, CalcList &calcs);
    void prepareComponent(Component &c, quint32 index, DataPipeline *owner, CalcList &calcs);

    Report &m_report;
    FontTable &m_fonts;
    std::vector<ComponentState> m_components;
    std::vector<BandState> m_bands;
    std::vector<SubReportState> m_subReports;
    std::vector<GroupState> m_groups;
    ReportBands m_reportBands;
    CalcList m_mainCalcs;
    std::vector<DataPipeline *> m_opened;
    bool m_printsPageCount = false;
};

} // namespace rpt
