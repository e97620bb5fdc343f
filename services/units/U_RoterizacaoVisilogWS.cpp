#include "services/BindingUnits.h"

#include "services/UnitLoader.h"

// Binding of the route-planning service; it passes texts only.

namespace services {

namespace {

const OperationRow kOperations[] = {
    {"getRotas", "SeacAut:text Lote:text status:text codRota:text date:text", "text"},
    {"deletePedidosLote", "SeacAut:text Lote:text Justificativa:text", "text"},
    {"getRotasPer", "SeacAut:text Lote:text status:text codRota:text dateI:text dateF:text", "text"},
};

const InterfaceRow kInterfaces[] = {
    {"VisiLog_Rotas_PRO_WSSoap", "T", "utf-8", "{T}%operationName%", true, ParamRule::None, kOperations},
};



const UnitTable kTable{
    "U_RoterizacaoVisilogWS", kInterfaces, std::span<const TypeRow>{}, std::span<const ItemNameRow>{},
    {0, 0, 0, 0, 0},
};

// Load-time sections run on the loading thread only; a plain counter is enough.
int gInitCount = 0;

} // namespace

void U_RoterizacaoVisilogWSInitialize()
{
    if (gInitCount++ > 0)
        return;
    registerUnit(kTable);
}

} // namespace services
