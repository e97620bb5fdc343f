#pragma once
#include <QString>
#include <stdexcept>

namespace output {

// A failure to write the output file; the message names the destination as
// the user gave it.
class OutputError : public std::runtime_error
{
public:
    explicit OutputError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

} // namespace output
