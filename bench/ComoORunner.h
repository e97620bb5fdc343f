#pragma once
// The process and the report window set up as vorta_report_cli sets them up,
// for the programs that time its runs.
#include "cli/AjusteProcesso.h"
#include "cli/ExecutorRelatorio.h"
#include "cli/OpcoesLinhaComando.h"

#include <QtGlobal>

namespace bench {

// Before the application object exists.
inline void preparaProcesso()
{
    ajustaProcesso();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// A report window without a user, with the runner's options applied and
// checked.
template <class Janela>
void preparaJanela(Janela &janela, const OpcoesLinhaComando &o)
{
    janela.setNaoInterativo(true);
    janela.carregaPadroes();
    aplicaFiltros(janela, o);
    janela.validaFiltros();
}

} // namespace bench
