#pragma once

// Values of registered types to and from JSON: objects by property name,
// arrays as JSON arrays, enumerations by member name, date-times and
// decimals as text (decimals may also be JSON numbers).

#include "platform/soap/InvokableRegistry.h"
#include "platform/soap/RequestWriter.h"

#include <QJsonObject>
#include <QJsonValue>

namespace soap {

// Throws SoapError (Usage) for a name the operation or a class does not have
// and for a value of the wrong kind.
Arguments argumentsFromJson(const OperationDecl &op, const QJsonObject &json);
Value valueFromJson(const TypeInfo *type, const QJsonValue &json);
QJsonValue valueToJson(const TypeInfo *type, const Value &value);

} // namespace soap
