#pragma once

#include <QString>

#include <stdexcept>

namespace soap {

// Every failure of the runtime: a bad request, an answer that cannot be read,
// a transport failure or a SOAP Fault sent by the peer.
class SoapError : public std::runtime_error
{
public:
    enum class Kind { Usage, Parse, Transport, Timeout, Fault };

    SoapError(Kind kind, const QString &message, const QString &faultCode = {},
              const QString &faultString = {})
        : std::runtime_error(message.toStdString()), m_kind(kind), m_message(message),
          m_faultCode(faultCode), m_faultString(faultString)
    {
    }

    Kind kind() const { return m_kind; }
    const QString &message() const { return m_message; }
    const QString &faultCode() const { return m_faultCode; }
    const QString &faultString() const { return m_faultString; }

private:
    Kind m_kind;
    QString m_message;
    QString m_faultCode;
    QString m_faultString;
};

} // namespace soap
