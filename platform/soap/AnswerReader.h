#pragma once

// Reads the answer envelope of a registered operation into its result type.
// The parse streams over the bytes (no document tree) and refuses documents
// nested deeper than a cap, DTDs, unknown xsi:types and enumeration values
// that are not members. A SOAP Fault becomes a SoapError of kind Fault that
// carries the fault code and text.

#include "platform/soap/InvokableRegistry.h"
#include "platform/soap/Value.h"

#include <QByteArray>

namespace soap {

struct ParseLimits
{
    int maxDepth = 64;
    qint64 maxBytes = 16 * 1024 * 1024;
};

// The operation's result (null when it returns nothing or the answer carries
// no result element). Throws SoapError (Parse or Fault).
Value parseAnswer(const InterfaceRegistration &iface, const QString &operation,
                  const QByteArray &answer, const ParseLimits &limits = {});

} // namespace soap
