#pragma once
// The process and the run's filters set up as vorta_report_cli sets them
// up, for the programs that time its runs.
#include "cli/AjusteProcesso.h"
#include "cli/ExecutorRelatorio.h"
#include "cli/OpcoesLinhaComando.h"
#include "reports/supplier_advances/core/AdvanceReport.h"
#include "reports/supplier_advances/core/FilterChecks.h"

#include <QtGlobal>
#include <stdexcept>

namespace bench {

// Before the application object exists.
inline void preparaProcesso()
{
    ajustaProcesso();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// The run's filters from the runner's options, checked as the runner
// checks them (a refusal is thrown as its message).
inline advances::Filters filtros(advances::AdvanceReport &relatorio, const OpcoesLinhaComando &o)
{
    const advances::Filters f = filtrosDasOpcoes(relatorio, o);
    if (const std::optional<advances::Refusal> recusa = advances::checkFilters(f))
        throw std::runtime_error(recusa->message.toStdString());
    return f;
}

} // namespace bench
