#include "services/BindingUnits.h"

#include "services/UnitLoader.h"

// Binding of the meat-traceability service; it passes texts only.

namespace services {

namespace {

const OperationRow kOperations[] = {
    {"xml", "xml:text codigoEmpresa:text senha:text", "text"},
};

const InterfaceRow kInterfaces[] = {
    {"LeitorCarnesWS", "traceability", "UTF-8", "", true, ParamRule::None, kOperations},
};



const UnitTable kTable{
    "WSIntegracaoSafeTrace", kInterfaces, std::span<const TypeRow>{}, std::span<const ItemNameRow>{},
    {0, 0, 0, 0, 0},
};

// Load-time sections run on the loading thread only; a plain counter is enough.
int gInitCount = 0;

} // namespace

void WSIntegracaoSafeTraceInitialize()
{
    if (gInitCount++ > 0)
        return;
    registerUnit(kTable);
}

} // namespace services
