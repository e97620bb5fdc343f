#pragma once

// Builds the request envelope of a registered operation, document/literal or
// rpc/encoded as the interface is registered, in the interface's encoding.

#include "platform/soap/InvokableRegistry.h"
#include "platform/soap/Value.h"

#include <QByteArray>

#include <vector>

namespace soap {

// One value per declared parameter, in declaration order; a null value is
// left out of the message.
using Arguments = std::vector<Value>;

// Every text goes out with each character as given (a carriage return as a
// reference, on ISO-8859-1 interfaces whatever Latin-1 lacks as well). A
// required member never set travels with its type's zero value.
//
// Throws SoapError (Usage) naming the parameter or member at fault
// ("smp.AnoSMP: ..."): an unknown operation, a wrong number of arguments, a
// value of the wrong kind, an enumeration value that is not a member, a number
// out of its type's range, a character XML cannot carry, null where the
// element is not nillable, a required object never set.
QByteArray buildRequest(const InterfaceRegistration &iface, const QString &operation,
                        const Arguments &args);

// The text encoding the interface declares, UTF-8 when it declares none.
QString requestEncoding(const InterfaceRegistration &iface);

} // namespace soap
