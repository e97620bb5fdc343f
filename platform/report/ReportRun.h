#pragma once
#include "PageModel.h"

#include <functional>
#include <memory>

namespace rpt {

class LayoutEngine;
class Report;

// One run of a report laid out in steps, so that a caller can show or
// write the first pages while the rest is laid out. Creating it fires the
// report's beforePrint, opens its data and lays out the title; each step()
// lays out some rows. When the last step is done the pages are the report's
// (Report::pages()). A run given up or failed half-way leaves the report's
// pages as they were and closes what it opened.
class ReportRun
{
public:
    // With `pageSink`, each finished page goes there instead of staying in
    // the model (see Report::generate).
    explicit ReportRun(Report &report, std::function<void(PageBatch &&)> pageSink = {});
    ~ReportRun();
    ReportRun(const ReportRun &) = delete;
    ReportRun &operator=(const ReportRun &) = delete;

    // Lays out up to `maxRows` rows; true once the run is done. A step that
    // throws ends the run: later steps throw again.
    bool step(int maxRows);
    bool isDone() const { return m_done; }

    // The pages so far (all of them once done).
    std::shared_ptr<const PageModel> model() const;
    // How many pages no longer change: the finished ones, or none before
    // the end when the report prints a page count.
    int finishedPages() const;

private:
    void closeQuietly() noexcept;

    Report &m_report;
    std::unique_ptr<LayoutEngine> m_engine;
    bool m_done = false;
    bool m_failed = false;
};

} // namespace rpt
