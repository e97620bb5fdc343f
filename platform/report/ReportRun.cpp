/*
 * Wraps a LayoutEngine so that a report is laid out in steps and by one run at a time. The
 * constructor marks the report as generating and begins the engine, step() moves it on, and the
 * last step hands the pages to the report. After a failed step the report stays marked until this
 * object is destroyed.
 */
#include "ReportRun.h"
#include "LayoutEngine.h"
#include "Report.h"
#include "ReportError.h"

namespace rpt {

ReportRun::ReportRun(Report &report, std::function<void(PageBatch &&)> pageSink)
    : m_report(report)
{
    if (report.m_generating)
        throw ReportError(QStringLiteral("O relatório %1 já está sendo gerado.").arg(report.name));
    report.m_printDateTime =
        report.m_fixedPrintDateTime.isValid() ? report.m_fixedPrintDateTime : QDateTime::currentDateTime();
    m_engine = std::make_unique<LayoutEngine>(report, report.m_printDateTime);
    m_engine->setPageSink(std::move(pageSink));
    report.m_generating = true;
    // No destructor runs for an object whose constructor throws, so the mark and the pipelines are
    // undone here.
    try {
        m_engine->begin();
    } catch (...) {
        report.m_generating = false;
        closeQuietly();
        throw;
    }
}

ReportRun::~ReportRun()
{
    m_report.m_generating = false;
    if (!m_done)
        closeQuietly();
}

void ReportRun::closeQuietly() noexcept
{
    try {
        m_engine->closePipelines();
    } catch (...) {
        // Already failing or given up: the first error is the one to report.
    }
}

bool ReportRun::step(int maxRows)
{
    if (m_done)
        return true;
    if (m_failed)
        throw ReportError(QStringLiteral("A geração do relatório %1 foi interrompida.").arg(m_report.name));
    try {
        if (!m_engine->step(maxRows))
            return false;
        // Assigned only once finish() has returned, so a failure keeps the earlier pages.
        m_report.m_pages = m_engine->finish();
    } catch (...) {
        m_failed = true;
        throw;
    }
    m_done = true;
    m_report.m_generating = false;
    return true;
}

std::shared_ptr<const PageModel> ReportRun::model() const
{
    return m_engine->model();
}

int ReportRun::finishedPages() const
{
    if (m_done)
        return m_engine->model()->pageCount();
    return m_engine->printsPageCount() ? 0 : m_engine->finishedPages();
}

} // namespace rpt
