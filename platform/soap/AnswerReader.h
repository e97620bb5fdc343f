#pragma once

// Reads the answer envelope of a registered operation into its result type.
// The parse streams over the bytes (no document tree) and refuses documents
// nested deeper than a cap, DTDs, unknown xsi:types and enumeration values
// that are not members; elements no type declares are reported (or refused
// when strict). A SOAP Fault becomes a SoapError of kind Fault that
// carries the fault code and text.

#include "platform/soap/InvokableRegistry.h"
#include "platform/soap/Value.h"

#include <QByteArray>
#include <QStringList>

namespace soap {

struct ParseOptions
{
    int maxDepth = 64;
    qint64 maxBytes = 16 * 1024 * 1024;
    // Elements the result's types do not declare are an error instead of a
    // note in Answer::skipped.
    bool strict = false;
};

struct Answer
{
    Value result;                // null when absent or nil
    bool resultPresent = false;  // the answer carries the result element, nil or not
    // Elements read past because their type does not declare them, by path
    // ("AgruparCargasResult/Situacao", "...Itens/Carga[0]/Numero"); past a
    // thousand, one last entry counts the rest.
    QStringList skipped;
};

// The operation's result. Throws SoapError (Parse or Fault).
Answer parseAnswer(const InterfaceRegistration &iface, const QString &operation, const QByteArray &answer,
                   const ParseOptions &options = {});

} // namespace soap
