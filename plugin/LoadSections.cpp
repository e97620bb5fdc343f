#include "LoadSections.h"

#include "fieldmaps/UDeDadosParaJSON.h"
#include "services/BindingUnits.h"

namespace plugin {

namespace LoadSections {

namespace {

struct Section
{
    const char *unit;
    void (*initialize)();
    void (*finalize)();
};

// The binding units leave their registrations to the runtime, which drops
// them when it goes: they have nothing to undo.
void noUnloadWork() {}

// The units' load-time sections in the order the library runs them: the
// web-service binding units, with the field maps between WS_PamCard and
// U_AverbacaoSeguroATM.
const Section kSections[] = {
    {"WS_CEP", &services::WS_CEPInitialize, &noUnloadWork},
    {"WSIntegracaoRavex", &services::WSIntegracaoRavexInitialize, &noUnloadWork},
    {"WSIntegracaoSafeTrace", &services::WSIntegracaoSafeTraceInitialize, &noUnloadWork},
    {"WSCargas", &services::WSCargasInitialize, &noUnloadWork},
    {"WSNFe", &services::WSNFeInitialize, &noUnloadWork},
    {"WSCTe", &services::WSCTeInitialize, &noUnloadWork},
    {"WSMDFe", &services::WSMDFeInitialize, &noUnloadWork},
    {"InvoiceCareServices1", &services::InvoiceCareServices1Initialize, &noUnloadWork},
    {"WS_MDE", &services::WS_MDEInitialize, &noUnloadWork},
    {"U_RoterizacaoVisilogWS", &services::U_RoterizacaoVisilogWSInitialize, &noUnloadWork},
    {"ApisulLog", &services::ApisulLogInitialize, &noUnloadWork},
    {"WS_PamCard", &services::WS_PamCardInitialize, &noUnloadWork},
    {"UDeDadosParaJSON", &fieldmaps::initializeMaps, &fieldmaps::finalizeMaps},
    {"U_AverbacaoSeguroATM", &services::U_AverbacaoSeguroATMInitialize, &noUnloadWork},
};

} // namespace

void runInitialization()
{
    for (const Section &s : kSections)
        s.initialize();
}

QStringList unitNames()
{
    QStringList names;
    for (const Section &s : kSections)
        names << QString::fromLatin1(s.unit);
    return names;
}

void runFinalization()
{
    for (auto it = std::rbegin(kSections); it != std::rend(kSections); ++it)
        it->finalize();
}

} // namespace LoadSections

} // namespace plugin
