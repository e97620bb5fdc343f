#pragma once
#include <QString>
#include <optional>

class QSqlDatabase;

namespace db {

// Where a connection of ours comes from: the environment (VORTA_DB_HOST,
// VORTA_DB_PORT, VORTA_DB_NAME, VORTA_DB_USER, VORTA_DB_PASSWORD,
// VORTA_DB_ROLE_PASSWORD) over an ini file ([database] host, port, name,
// user, password, role_password) named by VORTA_DB_SETTINGS, or the private
// cluster's credentials.ini. Credentials are never constants of the code and
// are never written to logs or error texts.
struct ConnectionSettings
{
    QString host = QStringLiteral("127.0.0.1");
    int port = 55432;
    QString database = QStringLiteral("vorta_demo");
    QString user;
    QString password;
    QString rolePassword;

    // Throws DatabaseError, naming the file or the variable, when the file
    // VORTA_DB_SETTINGS names is missing or unreadable or a port is not a
    // number from 1 to 65535 (never falls back to defaults in silence).
    static ConnectionSettings load();
    // Sets host, port, database, user and password on a QPSQL connection.
    void applyTo(QSqlDatabase &db) const;
};

} // namespace db
