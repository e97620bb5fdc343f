#include "LoadSections.h"

#include "fieldmaps/UDeDadosParaJSON.h"

namespace LoadSections {

namespace {

struct Section
{
    const char *unit;
    void (*initialize)();
    void (*finalize)();
};

// The units' load-time sections in the order the library runs them. The
// web-service binding units (WSCargas, WSNFe, WSCTe, WSMDFe, ApisulLog, ...,
// WS_PamCard, then U_AverbacaoSeguroATM and the rest) register themselves
// here when they exist; the field maps sit after WS_PamCard and before
// U_AverbacaoSeguroATM.
const Section kSections[] = {
    // ... web-service registrations up to WS_PamCard
    {"UDeDadosParaJSON", &fieldMapsInitialize, &fieldMapsFinalize},
    // ... U_AverbacaoSeguroATM and the later web-service units
};

} // namespace

void runInitialization()
{
    for (const Section &s : kSections)
        s.initialize();
}

void runFinalization()
{
    for (auto it = std::rbegin(kSections); it != std::rend(kSections); ++it)
        it->finalize();
}

} // namespace LoadSections
