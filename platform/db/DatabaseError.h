#pragma once
#include <QString>
#include <stdexcept>

namespace db {

// A database failure: carries the server's (or the layer's) own text, and
// never an empty one, so an error dialog or a runner line always says why.
class DatabaseError : public std::runtime_error
{
public:
    explicit DatabaseError(const QString &message)
        : DatabaseError(message.trimmed().isEmpty() ? noReason() : message, 0) {}
    QString message() const { return m_message; }

    static QString noReason() { return QStringLiteral("O banco de dados não informou o motivo da falha."); }

private:
    DatabaseError(const QString &message, int)
        : std::runtime_error(message.toStdString()), m_message(message) {}

    QString m_message;
};

} // namespace db
