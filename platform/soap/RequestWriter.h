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

// Throws SoapError (Usage) for an unknown operation, a wrong number of
// arguments, a value of the wrong kind or an enumeration value that is not a
// member.
QByteArray buildRequest(const InterfaceRegistration &iface, const QString &operation,
                        const Arguments &args);

// The text encoding the interface declares, UTF-8 when it declares none.
QString requestEncoding(const InterfaceRegistration &iface);

} // namespace soap
