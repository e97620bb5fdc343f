#pragma once
// The process and the run's filters set up as vorta_report_cli sets them
// up, for the programs that time its runs.
#include "cli/CommandLineOptions.h"
#include "cli/ProcessSetup.h"
#include "cli/ReportRunner.h"
#include "reports/supplier_advances/core/AdvanceReport.h"
#include "reports/supplier_advances/core/FilterChecks.h"

#include <QtGlobal>
#include <stdexcept>

namespace bench {

// Before the application object exists.
inline void setUpProcess()
{
    cli::setUpProcess();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// The run's filters from the runner's options, checked as the runner
// checks them (a refusal is thrown as its message).
inline advances::Filters filters(advances::AdvanceReport &report, const cli::CommandLineOptions &o)
{
    const advances::Filters f = cli::filtersFromOptions(report, o);
    if (const std::optional<advances::Refusal> refusal = advances::checkFilters(f))
        throw std::runtime_error(refusal->message.toStdString());
    return f;
}

} // namespace bench
