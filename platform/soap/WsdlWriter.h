#pragma once

// The WSDL 1.1 description of a registered interface, generated from the
// registrations alone: document/literal or rpc/encoded as registered, one
// schema per namespace, classes with their members in order and flags,
// arrays with their item names, enumerations with their members.

#include "platform/soap/InvokableRegistry.h"

#include <QByteArray>

namespace soap {

QByteArray writeWsdl(const InterfaceRegistration &iface,
                     const QString &endpoint = QStringLiteral("http://localhost/"));

} // namespace soap
