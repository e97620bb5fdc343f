/*
 * Describes one rpc/encoded web service as constant tables and hands them to registerUnit. The
 * tables build on one another: kInterfaces refers to kOperations, and kTable gathers kInterfaces
 * and kTypes, so each is defined before the one that uses it. WS_MDEInitialize may be called
 * repeatedly, and only its first call registers the unit.
 */
#include "services/BindingUnits.h"

#include "services/UnitLoader.h"

// Binding of the received-invoices (manifest) service (rpc/encoded).

namespace services {

namespace {

// Each row holds the operation's name, its parameters as space-separated name:type pairs, and its
// result type. AS_Execute names no result, hence the nullptr; NFeStructArray is the array row of
// kTypes.
const OperationRow kOperations[] = {
    {"AS_ApplyUpdates", "ProviderName:text Delta:variant MaxErrors:int32 OwnerData:variant ErrorCount:int32", "variant"},
    {"AS_GetRecords", "ProviderName:text Count:int32 Options:int32 CommandText:text Params:variant OwnerData:variant RecsOut:int32", "variant"},
    {"AS_DataRequest", "ProviderName:text Data:variant", "variant"},
    {"AS_GetProviderNames", "", "variant"},
    {"AS_GetParams", "ProviderName:text OwnerData:variant", "variant"},
    {"AS_RowRequest", "ProviderName:text Row:variant RequestType:int32 OwnerData:variant", "variant"},
    {"AS_Execute", "ProviderName:text CommandText:text Params:variant OwnerData:variant", nullptr},
    {"XmlArmazenado", "grupo:text chave:text", "byte"},
    {"ConsultaNotasDestinadas", "grupo:text cnpj:text datainicial:text datafinal:text limit:int32 customwhere:text", "NFeStructArray"},
};

const InterfaceRow kInterfaces[] = {
    {"ISDM", "urn:U_SDM-ISDM", "utf-8", "urn:U_SDM-ISDM#%operationName%", false, ParamRule::None, kOperations},
};

const TypeRow kTypes[] = {
    {RowKind::Array, "NFeStructArray", "urn:U_SDM", nullptr, "NFeStruct", nullptr, Members::Known},
    {RowKind::Class, "NFeStruct", "urn:U_SDM", nullptr, nullptr, "chave:text:0 situacao:text:0 serie:text:0 dtautorizacao:text:0 dtemissao:text:0 dtcancelamento:text:0 docdestinatario:text:0 nomedestinatario:text:0 cnpj:text:0 nnf:int32:0 codnf:int32:0 xmldestinatario:text:0 eventos:int32:0 email:text:0", Members::Known},
};


const UnitTable kTable{
    "WS_MDE", kInterfaces, kTypes, std::span<const ItemNameRow>{},
    {1, 1, 0, 0, 0},
};

// Load-time sections run on the loading thread only; a plain counter is enough.
int gInitCount = 0;

} // namespace

void WS_MDEInitialize()
{
    // The first call tests 0 and goes on; a second tests 1 and returns, so kTable is registered
    // once.
    if (gInitCount++ > 0)
        return;
    registerUnit(kTable);
}

} // namespace services
