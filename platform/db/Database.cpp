#include "Database.h"
#include "ConnectionSettings.h"
#include "DatabaseError.h"
#include "Query.h"

#include <QHash>
#include <QSqlError>
#include <QUuid>

namespace {

QHash<QString, Database *> &registry()
{
    static QHash<QString, Database *> r;
    return r;
}

QString key(const QString &alias) { return alias.toUpper(); }

} // namespace

Database::Database(const QString &alias, QObject *parent)
    : QObject(parent), m_alias(alias)
{
    registry().insert(key(alias), this);
}

Database::~Database()
{
    try {
        close();
    } catch (...) {
        // Logging off must not throw out of a destructor.
    }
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
    close();
    m_connectionName = connectionName;
    m_state = State::Attached;
}

void Database::open()
{
    if (isConnected())
        return;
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

    const QString name = QStringLiteral("vorta_own_%1").arg(QUuid::createUuid().toString(QUuid::Id128));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        s.applyTo(db);
        if (!db.open()) {
            const QString error = db.lastError().databaseText().isEmpty() ? db.lastError().text()
                                                                          : db.lastError().databaseText();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
            throw DatabaseError(error);
        }
    }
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
    const QList<Query *> open(m_openQueries.begin(), m_openQueries.end());
    for (Query *q : open)
        q->close();
    m_openQueries.clear();
}

void Database::close()
{
    closeDataSets();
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

QSqlDatabase Database::connection()
{
    if (!isConnected())
        open();
    return QSqlDatabase::database(m_connectionName, false);
}

const Dialect &Database::dialect()
{
    return Dialect::forDriver(connection().driverName());
}
