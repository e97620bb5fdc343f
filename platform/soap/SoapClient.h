#pragma once

// Calls an operation of a registered interface over HTTP(S): POSTs the
// request envelope with its SOAPAction and reads the answer. The endpoint and
// the time-out come from the caller; TLS peers are verified as Qt does by
// default, and nothing about the call (least of all credentials in the
// endpoint) is logged.

#include "platform/soap/AnswerReader.h"
#include "platform/soap/RequestWriter.h"

#include <QUrl>

class QNetworkAccessManager;

namespace soap {

struct CallOptions
{
    QUrl endpoint;
    int timeoutMs = 30000;   // the whole exchange, from sending to the last byte
    ParseOptions parse;
};

class SoapClient
{
public:
    // Uses the given manager, or one of its own.
    explicit SoapClient(QNetworkAccessManager *manager = nullptr);
    ~SoapClient();
    SoapClient(const SoapClient &) = delete;
    SoapClient &operator=(const SoapClient &) = delete;

    // Runs a local event loop until the answer is in. Throws SoapError:
    // Usage, Transport, Timeout, Parse or Fault.
    Answer call(const QString &interfaceName, const QString &operation, const Arguments &args,
               const CallOptions &options);

private:
    QNetworkAccessManager *m_manager;
    bool m_ownsManager;
};

} // namespace soap
