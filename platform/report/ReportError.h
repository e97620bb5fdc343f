#pragma once
#include <QString>
#include <stdexcept>

namespace rpt {

// A failure of the report engine itself (a layout that names a field its
// pipeline lacks, a file that cannot be written, an unknown device).
class ReportError : public std::runtime_error
{
public:
    explicit ReportError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

} // namespace rpt
