#include "services/BindingUnits.h"

#include "services/UnitLoader.h"

// Binding of the postal-code lookup (rpc/encoded). Its structures live in a
// namespace of their own, apart from the interface's.

namespace services {

namespace {

const OperationRow kOperations[] = {
    {"AS_ApplyUpdates", "ProviderName:text Delta:variant MaxErrors:int32 OwnerData:variant ErrorCount:int32", "variant"},
    {"AS_GetRecords", "ProviderName:text Count:int32 Options:int32 CommandText:text Params:variant OwnerData:variant RecsOut:int32", "variant"},
    {"AS_DataRequest", "ProviderName:text Data:variant", "variant"},
    {"AS_GetProviderNames", "", "variant"},
    {"AS_GetParams", "ProviderName:text OwnerData:variant", "variant"},
    {"AS_RowRequest", "ProviderName:text Row:variant RequestType:int32 OwnerData:variant", "variant"},
    {"AS_Execute", "ProviderName:text CommandText:text Params:variant OwnerData:variant", nullptr},
    {"ConsultaCep", "pHashAut:text cep:text pInfo:text", "CepStructArray"},
    {"ConsultaEndereco", "pHashAut:text endereco:text bairro:text nome_munic:text uf:text limit:int32 pInfo:text", "CepStructArray"},
};

const InterfaceRow kInterfaces[] = {
    {"ISDMCep", "urn:U_SDM-ISDMCep", "utf-8", "urn:U_SDM-ISDMCep#%operationName%", false, ParamRule::None, kOperations},
};

const TypeRow kTypes[] = {
    {RowKind::Array, "CepStructArray", "urn:ActionWebService", nullptr, "CepStruct", nullptr, Members::Known},
    {RowKind::Class, "CepStruct", "urn:ActionWebService", nullptr, nullptr, "cod_munic:text:0 cep:text:0 endereco:text:0 uf:text:0 nome_munic:text:0 bairro:text:0", Members::Known},
};


const UnitTable kTable{
    "WS_CEP", kInterfaces, kTypes, std::span<const ItemNameRow>{},
    {1, 1, 0, 0, 0},
};

// Load-time sections run on the loading thread only; a plain counter is enough.
int gInitCount = 0;

} // namespace

void WS_CEPInitialize()
{
    if (gInitCount++ > 0)
        return;
    registerUnit(kTable);
}

} // namespace services
