/*
 * Opens a named PostgreSQL connection through Qt SQL, sets the session's company on it and
 * attaches the database component to it. connect() does the work and throws on failure; the
 * destructor lets go in the reverse order, and m_open tells it whether there is a connection to
 * remove.
 */
#include "DatabaseSession.h"

#include "platform/db/ConnectionSettings.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace cli {

const QString DatabaseSession::ConnectionName = QStringLiteral("vorta_cli");

namespace {

QString errorText(const QSqlError &e)
{
    const QString server = e.databaseText().trimmed();
    return server.isEmpty() ? e.text().trimmed() : server;
}

} // namespace

DatabaseSession::DatabaseSession() = default;

DatabaseSession::~DatabaseSession()
{
    // The component lets go of the connection before it closes.
    m_database.reset();
    if (m_open) {
        {
            // The false keeps this lookup from opening the connection again, and the inner block
            // destroys the handle before removeDatabase(), which expects none in use.
            QSqlDatabase db = QSqlDatabase::database(ConnectionName, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(ConnectionName);
    }
}

void DatabaseSession::connect(int sessionCompany)
{
    const db::ConnectionSettings settings = db::ConnectionSettings::load();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), ConnectionName);
        // Set before open(), so that after a failed login or query the destructor still removes
        // the registered connection.
        m_open = true;
        settings.applyTo(db);
        if (!db.open())
            throw db::DatabaseError(QStringLiteral("Não foi possível conectar ao banco de dados \"%1\": %2")
                                    .arg(settings.database, errorText(db.lastError())));
        // The session company: the report's default company and its logo.
        QSqlQuery q(db);
        q.prepare(QStringLiteral("SELECT vorta.pkg_vorta__set_empresa(?)"));
        q.addBindValue(double(sessionCompany));
        if (!q.exec())
            throw db::DatabaseError(errorText(q.lastError()));
    }
    m_database = std::make_unique<db::Database>(QStringLiteral("Data_Base"));
    m_database->attach(ConnectionName);
}

} // namespace cli
