/*
 * Keeps one Qt SQL connection behind an alias and hands it to queries in working order.
 * connection() is the way in: it opens a closed component, reconnects a lost one and otherwise
 * returns the connection as it is. m_state decides how the connection is treated at the end: an
 * own one is closed and removed from Qt, an attached one is merely forgotten. Open queries are
 * closed before the connection goes, except in a reconnect, which leaves them alone.
 */
#include "Database.h"
#include "ConnectionSettings.h"
#include "DatabaseError.h"
#include "PgHandle.h"
#include "Query.h"

#include <QHash>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <poll.h>

namespace db {

namespace {

// The pointers are not owned; each Database enters itself in its constructor and leaves in its
// destructor. Being a local static, the table exists as soon as the first component needs it.
QHash<QString, Database *> &registry()
{
    static QHash<QString, Database *> r;
    return r;
}

QString key(const QString &alias) { return alias.toUpper(); }

// libpq indents the continuation lines of its own messages with a tab.
QString tidy(const QString &text)
{
    QString out = text.trimmed();
    out.replace(QLatin1String("\n\t"), QLatin1String("\n"));
    return out;
}

QString openErrorText(const QSqlError &e)
{
    const QString server = tidy(e.databaseText());
    if (!server.isEmpty())
        return server;
    const QString driver = e.driverText().trimmed();
    return driver.isEmpty() ? QObject::tr("Não foi possível conectar ao banco de dados.") : driver;
}

// PostgreSQL: libpq marks a connection broken once it saw the failure; a
// server that went away while we were idle shows as a hung-up socket.
bool postgresConnectionLost(const QSqlDatabase &db)
{
    // For other drivers only a connection that is not open counts as lost.
    if (db.driverName() != QLatin1String("QPSQL"))
        return false;
    PGconn *conn = pgConnOf(db);
    if (!conn || PQstatus(conn) == CONNECTION_BAD)
        return true;
    const int fd = PQsocket(conn);
    if (fd < 0)
        return true;
    // The timeout of 0 makes poll() return at once. POLLIN alone is no loss, as it may be a notice
    // waiting to be read. POLLRDHUP has to be asked for, while the system reports POLLHUP, POLLERR
    // and POLLNVAL unasked.
    pollfd p{fd, POLLIN | POLLRDHUP, 0};
    if (::poll(&p, 1, 0) <= 0)
        return false;
    return (p.revents & (POLLRDHUP | POLLHUP | POLLERR | POLLNVAL)) != 0;
}

} // namespace

Database::Database(const QString &alias, QObject *parent)
    : QObject(parent), m_alias(alias)
{
    // A second component with the same alias takes the first one's place in the table.
    registry().insert(key(alias), this);
}

Database::~Database()
{
    try {
        close();
    } catch (...) {
        // Logging off must not throw out of a destructor.
    }
    // The entry may by now belong to a later component of the same alias, which must stay
    // findable.
    auto it = registry().find(key(m_alias));
    if (it != registry().end() && it.value() == this)
        registry().erase(it);
}

Database *Database::find(const QString &alias)
{
    return registry().value(key(alias), nullptr);
}

void Database::setParams(const QStringList &lines)
{
    if (isConnected())
        throw DatabaseError(tr("Não é possível alterar os parâmetros de \"%1\" com a conexão aberta.").arg(m_alias));
    m_params = lines;
}

QString Database::paramValue(const QString &name) const
{
    for (const QString &line : m_params) {
        const qsizetype eq = line.indexOf(u'=');
        const QString n = eq < 0 ? line : line.left(eq);
        // Only the name is trimmed; the value is kept as written, from the first "=" on:
        // "PASSWORD=a=b" gives "a=b". A line without "=" gives an empty text that is not null,
        // unlike a missing name.
        if (n.trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return eq < 0 ? QStringLiteral("") : line.mid(eq + 1);
    }
    return {};
}

void Database::attach(const QString &connectionName)
{
    if (!QSqlDatabase::contains(connectionName))
        throw DatabaseError(tr("A conexão \"%1\" não existe.").arg(connectionName));
    QSqlDatabase db = QSqlDatabase::database(connectionName, false);
    if (!db.isOpen())
        throw DatabaseError(tr("A conexão \"%1\" não está aberta.").arg(connectionName));
    // Comes after both checks, so a refused attach leaves the present connection and its queries
    // untouched.
    close();
    m_connectionName = connectionName;
    m_state = State::Attached;
}

void Database::open()
{
    if (isConnected())
        return;
    // Read anew at each open, so a reconnect of an own connection picks up a changed file.
    ConnectionSettings s = ConnectionSettings::load();
    const QString server = paramValue(QStringLiteral("SERVER NAME"));
    const QString user = paramValue(QStringLiteral("USER NAME"));
    const QString password = paramValue(QStringLiteral("PASSWORD"));
    if (!server.isEmpty())
        s.database = server;
    if (!user.isEmpty())
        s.user = user;
    if (!password.isEmpty())
        s.password = password;

    // Qt replaces a connection when another is added under its name, so each one gets a name of
    // its own.
    const QString name = QStringLiteral("vorta_own_%1").arg(QUuid::createUuid().toString(QUuid::Id128));
    {
        // The handle lives in a block of its own because Qt wants no copy of it left when
        // removeDatabase() runs. The failure path resets it for the same reason, after taking the
        // error text from it.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        s.applyTo(db);
        if (!db.open()) {
            const QString error = openErrorText(db.lastError());
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
            throw DatabaseError(error);
        }
    }
    // Name and state are set before afterConnect runs: the hook can then use connection() without
    // starting a second open().
    m_connectionName = name;
    m_state = State::Own;
    if (afterConnect) {
        try {
            afterConnect(*this);
        } catch (...) {
            close();
            throw;
        }
    }
}

void Database::closeDataSets()
{
    // A copy, because a query that reports queryClosed() while closing changes the set being
    // walked.
    const QList<Query *> open(m_openQueries.begin(), m_openQueries.end());
    for (Query *q : open)
        q->close();
    m_openQueries.clear();
}

void Database::close()
{
    closeDataSets();
    logOff();
}

void Database::logOff()
{
    if (m_state == State::Own) {
        {
            QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_connectionName);
    }
    m_state = State::Closed;
    m_connectionName.clear();
}

void Database::reconnect()
{
    // Open queries keep their rows: they were read whole before the loss.
    if (m_state == State::Own) {
        // logOff() and not close(), which would close the open queries too. When open() then fails
        // the state is Closed, and the next connection() starts afresh.
        logOff();
        open();
        return;
    }
    if (!QSqlDatabase::contains(m_connectionName))
        throw DatabaseError(tr("A conexão \"%1\" não existe.").arg(m_connectionName));
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    // The same named connection is closed and opened, so it keeps its name and settings. If that
    // fails it stays closed, which connectionLost() reports as lost, and the next statement tries
    // again.
    db.close();
    if (!db.open())
        throw DatabaseError(tr("Conexão com o banco de dados perdida; não foi possível reconectar: %1")
                                .arg(openErrorText(db.lastError())));
    if (afterReconnect) {
        try {
            afterReconnect(*this);
        } catch (...) {
            // Without its session set-up the connection must not serve
            // queries; the next statement tries again.
            db.close();
            throw;
        }
    }
}

bool Database::connectionLost() const
{
    // A component that was never opened has lost nothing; connection() opens it instead of
    // reconnecting.
    if (!isConnected())
        return false;
    return connectionLost(QSqlDatabase::database(m_connectionName, false));
}

bool Database::connectionLost(const QSqlDatabase &db)
{
    if (!db.isValid() || !db.isOpen())
        return true;
    return postgresConnectionLost(db);
}

bool Database::isReadOnlyReplica(const QSqlDatabase &db)
{
    if (db.driverName() != QLatin1String("QPSQL") || !db.isOpen())
        return false;
    QSqlQuery q(db);
    return q.exec(QStringLiteral("SELECT pg_is_in_recovery()")) && q.next() && q.value(0).toBool();
}

QString Database::errorText(const QSqlError &error) const
{
    // The PostgreSQL driver appends "(SQLSTATE)", empty when the client
    // library rather than the server wrote the text.
    QString server = tidy(error.databaseText());
    // For example "no connection to the server ()" loses its last two characters and the blank
    // before them.
    if (server.endsWith(QLatin1String("()")))
        server = server.chopped(2).trimmed();
    if (connectionLost()) {
        // "server closed the connection unexpectedly" alone does not tell a
        // user that the run stopped for want of a connection; the driver's
        // own words ("Unable to get result") tell nothing at all.
        const QString lost = tr("Conexão com o banco de dados perdida.");
        return server.isEmpty() ? lost : lost + u'\n' + server;
    }
    if (!server.isEmpty())
        return server;
    const QString driver = error.driverText().trimmed();
    return driver.isEmpty() ? DatabaseError::noReason() : driver;
}

QSqlDatabase Database::connection()
{
    if (!isConnected())
        open();
    else if (connectionLost())
        reconnect();
    return QSqlDatabase::database(m_connectionName, false);
}

const Dialect &Database::dialect()
{
    if (!isConnected())
        open();
    // The driver's name is known without a working connection, so a lost one is not reopened here.
    return Dialect::forDriver(QSqlDatabase::database(m_connectionName, false).driverName());
}

} // namespace db
