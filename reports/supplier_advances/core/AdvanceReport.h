#pragma once
#include "AgeingLayout.h"
#include "AgeingTable.h"
#include "AnalyticLayout.h"
#include "Filters.h"
#include "ReconciliationLayout.h"
#include "SyntheticLayout.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace db {
class Query;
class ReadSnapshot;
}
namespace output {
class OutputFile;
}
namespace rpt {
class DBPipeline;
class MemoryPipeline;
class Report;
}

namespace advances {

// The report without a window: its statements on "Data_Base" bound to a
// run's filters, the analytic, synthetic and by-age layouts over them, the events
// the layouts fire while they print, and the runs every front end makes (to
// a PDF file, to the listing's rows). The report window shows and prints
// the same layouts; the runner and any other front end call this alone.
//
// A run's filters are checked first (checkFilters): this class binds what
// it is given.
class AdvanceReport
{
public:
    AdvanceReport();
    ~AdvanceReport();
    AdvanceReport(const AdvanceReport &) = delete;
    AdvanceReport &operator=(const AdvanceReport &) = delete;

    // The statements, pipelines and layouts, by the report's design names.
    db::Query *Q_Empresa = nullptr;              // companies the user may see, "<Todas>" first
    db::Query *Q_Relatorio = nullptr;            // analytic master rows
    db::Query *Q_SubRelatorio = nullptr;         // analytic movement rows
    db::Query *Q_RelatorioSintetico = nullptr;   // synthetic lines
    db::Query *Q_Conciliacao = nullptr;          // reconciliation lines and their documents
    std::unique_ptr<rpt::DBPipeline> ppDBPipeline1;   // Q_Relatorio, closes it at the end
    std::unique_ptr<rpt::DBPipeline> ppDBPipeline2;   // Q_RelatorioSintetico
    std::unique_ptr<rpt::DBPipeline> ppDBPipeline3;   // Q_SubRelatorio
    std::unique_ptr<rpt::Report> ppReport1;           // analytic
    std::unique_ptr<rpt::Report> ppReport2;           // synthetic
    // The open advances by age: lines computed from Q_Relatorio's rows.
    std::unique_ptr<rpt::MemoryPipeline> ppAgeingLines;
    std::unique_ptr<rpt::MemoryPipeline> ppAgeingHeader;
    std::unique_ptr<rpt::Report> ppReport3;
    const advances::AnalyticLayout &analytic() const { return m_analytic; }
    const advances::SyntheticLayout &synthetic() const { return m_synthetic; }
    const advances::AgeingLayout &ageing() const { return m_ageing; }
    // The open advances by age of the last run prepared for them.
    const AgeingTable &ageingTable() const { return m_ageingTable; }
    std::unique_ptr<rpt::DBPipeline> ppDBPipelineConciliacao;   // Q_Conciliacao
    std::unique_ptr<rpt::Report> ppReportConciliacao;           // reconciliation with the ledger
    const advances::ReconciliationLayout &reconciliation() const { return m_reconciliation; }

    // Whether the user may see `company` (0, "<Todas>", is always there).
    bool companyPermitted(qint64 company);

    rpt::Report &report(Listing listing) const;
    // The listing's master statement: Q_Relatorio (analytic and by age),
    // Q_RelatorioSintetico or Q_Conciliacao.
    db::Query *listingQuery(Listing listing) const;

    // Binds `filters` to the chosen listing's statements and sets its
    // header's check boxes. The reconciliation first checks that the
    // ledger's view is there with its columns (db::DatabaseError naming
    // what is missing), before anything is read or printed. The analytic movement rows are read on a
    // second session meanwhile when `withMovements` (the layout takes them
    // when it opens their pipeline). Master and movement rows then come
    // from one moment of the books (a read-only snapshot both sessions
    // share) until endRun(). `onePass` opens the chosen listing's master
    // and movement statements unidirectional until endRun(), for a layout
    // that reads them once, front to back, as it lays pages out.
    void prepare(const Filters &filters, bool withMovements, bool onePass = false);
    // Ends a run prepared with its movements: its moment of the books is let
    // go (a listing still streaming is closed) and statements opened for
    // one pass read both ways again. The next run prepared
    // with its movements ends one left open; rows opened meanwhile without
    // them (an export from the run's preview) are read in the same moment.
    void endRun();
    // For tests: runs in prepare() once the movement statement has been
    // handed to its session and before the master statement runs. An
    // empty hook switches it off.
    static void setBetweenStatementsHook(std::function<void()> hook);
    // The chosen layout written to a PDF file as it is laid out (the
    // listing read once, front to back).
    void writePdf(const Filters &filters, const QString &file);
    // The listing's rows opened for spreadsheets: Q_Relatorio or
    // Q_RelatorioSintetico (by age: the master rows its lines are made
    // from), unidirectional when `onePass`. The query stays open and
    // belongs to this object.
    db::Query *openListing(const Filters &filters, bool onePass);
    // Those rows written to `out` as CSV or xlsx, read once, as they come
    // (by age: its lines, and in the xlsx its chart); the listing is closed
    // again and the file is not confirmed.
    void writeListing(const Filters &filters, output::OutputFile &out, bool csv);

    // Rows laid out so far and the total (0 while unknown: the listing is
    // read as it prints), while a layout prints.
    std::function<void(int done, int total)> progress;

    // --- events of the statements and layouts -------------------------------------
    void Q_RelatorioBeforeOpen(db::Query &DataSet);
    void Q_SubRelatorioBeforeOpen(db::Query &DataSet);
    void Q_RelatorioSinteticoBeforeOpen(db::Query &DataSet);
    void Q_ConciliacaoBeforeOpen(db::Query &DataSet);
    void ppDetailBand1BeforePrint();
    void ppReport1BeforePrint();
    void ppReport2BeforePrint();
    void ppReport3BeforePrint();
    void ppReportConciliacaoBeforePrint();

private:
    void reportProgress(rpt::Report &report);
    // Reads the analytic master rows for `filters` once and makes the
    // ageing lines, totals, layout columns and chart from them.
    void prepareAgeing(const Filters &filters);

    Filters m_filters;   // of the run being prepared or printed
    std::unique_ptr<db::ReadSnapshot> m_snapshot;   // while a run with movements lasts
    std::vector<db::Query *> m_onePass;             // made unidirectional for the run
    std::unique_ptr<db::Query> m_companies, m_master, m_movements, m_lines, m_ledger;
    advances::AnalyticLayout m_analytic;
    advances::SyntheticLayout m_synthetic;
    advances::AgeingLayout m_ageing;
    AgeingTable m_ageingTable;
    advances::ReconciliationLayout m_reconciliation;
};

} // namespace advances
