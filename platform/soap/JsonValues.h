#pragma once

// Values of registered types to and from JSON: objects by property name,
// arrays as JSON arrays, enumerations by member name, date-times as text,
// decimals as text or JSON numbers (read as written, never through a
// double), binary streams as base64 text or "@" followed by a file name.
//
// null means "not given": an optional member given null is left unset, a
// required nillable one travels as nil, any other is refused.

#include "platform/soap/InvokableRegistry.h"
#include "platform/soap/JsonText.h"
#include "platform/soap/RequestWriter.h"

#include <QJsonValue>

namespace soap {

// Throws SoapError (Usage) naming the parameter or member at fault
// ("smp.Motoristas[0].Nome: ..."): a name the operation or a class does not
// have, a value of the wrong kind, a number that is not what its type holds.
Arguments argumentsFromJson(const OperationDecl &op, const JsonNode &json);
Value valueFromJson(const TypeInfo *type, const JsonNode &json, const QString &path = {});

// An object gives the members that were set or read: one an answer left out
// is absent, one it sent nil is null.
QJsonValue valueToJson(const TypeInfo *type, const Value &value);

} // namespace soap
