#pragma once

// The freight platform's contracts that its four binding units share: the
// distinct wire types by data-contract path, the serialization arrays, the
// message stream, the enumerations with their members, and the answer
// wrappers the operations name.

#include "services/ServiceTables.h"

#include "platform/soap/TypeInfo.h"

#include <QString>

namespace services {

const UnitTable &freightContractsTable();

// A shared contract by plain name (enumerations, arrays, wrappers) or by
// "<path>/<wire name>"; null when there is none.
const soap::TypeInfo *freightContractType(const QString &ref);

} // namespace services
