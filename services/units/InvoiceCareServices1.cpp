#include "services/BindingUnits.h"

#include "services/UnitLoader.h"

// Binding of the invoice-data service and its two named text types.

namespace services {

namespace {

const OperationRow kOperations[] = {
    {"ObterDadosNFe", "userName:text Password:text chaveNFe:text", "ObterDadosNFeResult"},
    {"ObterListagemNFe", "userName:text Password:text tipoNfe:int32 PeriodoMesAno:text", "ObterListagemNFeResult"},
};

const InterfaceRow kInterfaces[] = {
    {"InvoiceCareServicesSoap", "T", "utf-8", "{T}%operationName%", true, ParamRule::None, kOperations},
};

const TypeRow kTypes[] = {
    {RowKind::TextType, "ObterDadosNFeResult", "T", nullptr, nullptr, nullptr, Members::Known},
    {RowKind::TextType, "ObterListagemNFeResult", "T", nullptr, nullptr, nullptr, Members::Known},
};


const UnitTable kTable{
    "InvoiceCareServices1", kInterfaces, kTypes, std::span<const ItemNameRow>{},
    {0, 0, 0, 0, 2},
};

// Load-time sections run on the loading thread only; a plain counter is enough.
int gInitCount = 0;

} // namespace

void InvoiceCareServices1Initialize()
{
    if (gInitCount++ > 0)
        return;
    registerUnit(kTable);
}

} // namespace services
