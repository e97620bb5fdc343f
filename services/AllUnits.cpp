/*
 * Runs the initialiser of each listed binding unit in turn, so that one call covers them; a
 * further unit needs its own line here.
 */
#include "services/BindingUnits.h"

namespace services {

void registerAllBindingUnits()
{
    WS_CEPInitialize();
    WSIntegracaoRavexInitialize();
    WSIntegracaoSafeTraceInitialize();
    WSCargasInitialize();
    WSNFeInitialize();
    WSCTeInitialize();
    WSMDFeInitialize();
    InvoiceCareServices1Initialize();
    WS_MDEInitialize();
    U_RoterizacaoVisilogWSInitialize();
    ApisulLogInitialize();
    WS_PamCardInitialize();
    U_AverbacaoSeguroATMInitialize();
}

} // namespace services
