/*
 * Opens one named PostgreSQL connection through Qt, sets the session's company on the server and
 * attaches the database component to the connection. conecta does this in that order and the
 * destructor undoes it in reverse. m_aberta records that the connection name was registered, not
 * that opening succeeded, so a conecta that failed halfway is still cleaned up.
 */
#include "SessaoBanco.h"

#include "platform/db/ConnectionSettings.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

const QString SessaoBanco::NomeConexao = QStringLiteral("vorta_cli");

namespace {

QString textoDoErro(const QSqlError &e)
{
    // The server's own text is preferred; the general Qt text serves when the server sent none.
    const QString servidor = e.databaseText().trimmed();
    return servidor.isEmpty() ? e.text().trimmed() : servidor;
}

} // namespace

SessaoBanco::SessaoBanco() = default;

SessaoBanco::~SessaoBanco()
{
    // The component lets go of the connection before it closes.
    m_database.reset();
    if (m_aberta) {
        {
            // `false` keeps this lookup from opening the connection. The inner block ends the
            // handle's life before removeDatabase, which expects no handle of that name to be in
            // use.
            QSqlDatabase db = QSqlDatabase::database(NomeConexao, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(NomeConexao);
    }
}

void SessaoBanco::conecta(int empresaSessao)
{
    const ConnectionSettings settings = ConnectionSettings::load();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), NomeConexao);
        m_aberta = true;
        settings.applyTo(db);
        if (!db.open())
            throw DatabaseError(QStringLiteral("Não foi possível conectar ao banco de dados \"%1\": %2")
                                    .arg(settings.database, textoDoErro(db.lastError())));
        // The session company: the report's default company and its logo.
        QSqlQuery q(db);
        q.prepare(QStringLiteral("SELECT vorta.pkg_vorta__set_empresa(?)"));
        q.addBindValue(double(empresaSessao));
        if (!q.exec())
            throw DatabaseError(textoDoErro(q.lastError()));
    }
    // Attached only after the company is set and the local handle and query are gone.
    m_database = std::make_unique<Database>(QStringLiteral("Data_Base"));
    m_database->attach(NomeConexao);
}
