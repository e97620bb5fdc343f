#include "services/BindingUnits.h"

#include "services/UnitLoader.h"

// Binding of the card-payment (freight payment) service: a context text and
// key/value pairs in, key/value pairs out.

namespace services {

namespace {

const OperationRow kOperations[] = {
    {"execute", "arg0:requestTO", "responseTO"},
};

const InterfaceRow kInterfaces[] = {
    {"WSTransacional", "cardpayment", "", "", true, ParamRule::Transactional, kOperations},
};

const TypeRow kTypes[] = {
    {RowKind::Class, "requestTO", "cardpayment", nullptr, nullptr, "context:text:9 fields:responseTO:15", Members::Known},
    {RowKind::Class, "fieldTO", "cardpayment", nullptr, nullptr, "key:text:9 value:text:9", Members::Known},
    {RowKind::Array, "responseTO", "cardpayment", nullptr, "fieldTO", nullptr, Members::Known},
};

const ItemNameRow kItemNames[] = {
    {"requestTO", "fields", "fields"},
};

const UnitTable kTable{
    "WS_PamCard", kInterfaces, kTypes, kItemNames,
    {2, 1, 0, 1, 0},
};

// Load-time sections run on the loading thread only; a plain counter is enough.
int gInitCount = 0;

} // namespace

void WS_PamCardInitialize()
{
    if (gInitCount++ > 0)
        return;
    registerUnit(kTable);
}

} // namespace services
