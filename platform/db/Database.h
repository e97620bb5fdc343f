#pragma once
#include "Dialect.h"

#include <QObject>
#include <QSet>
#include <QSqlDatabase>
#include <QStringList>
#include <functional>

class QSqlError;

namespace db {

class Query;

// The database component behind an alias ("Data_Base"). It either attaches
// to a connection that somebody else owns (the host's Qt SQL connection, by
// its connection name; never opened or closed here) or connects on its own
// with its parameter list, running `afterConnect` each time it does. Queries
// find it by alias (compared without case) through the registry.
//
// A connection the server has dropped (backend terminated, server restarted)
// is noticed before the next statement, without a round trip, and opened
// again with the same parameters: an own connection runs afterConnect again;
// an attached one reopens the host's named connection (the host shares the
// same Qt SQL connection, so it is recovered for the host as well) and then
// runs afterReconnect, since the host's session set-up went with the old one.
class Database : public QObject
{
    Q_OBJECT
public:
    explicit Database(const QString &alias = QStringLiteral("Data_Base"), QObject *parent = nullptr);
    ~Database() override;

    QString alias() const { return m_alias; }

    // "NAME=value" lines. Refused while connected, as the platform did.
    QStringList params() const { return m_params; }
    void setParams(const QStringList &lines);
    // Value of the first line whose name matches (without case); null when none.
    QString paramValue(const QString &name) const;

    bool isConnected() const { return m_state != State::Closed; }
    bool isAttached() const { return m_state == State::Attached; }

    // Shares the named Qt SQL connection. Throws DatabaseError for a name Qt
    // does not know or a connection that is not open.
    void attach(const QString &connectionName);
    // Connects with a connection of its own ("USER NAME"/"PASSWORD"/"SERVER
    // NAME" from the parameter list, the rest from ConnectionSettings), then
    // runs afterConnect. A failure leaves the component closed.
    void open();
    // Closes every open query on this alias, then detaches or logs off.
    void close();
    void closeDataSets();

    // The connection queries run on; connects on its own when closed, and
    // opens again a connection that was lost. Throws DatabaseError when that
    // fails.
    QSqlDatabase connection();
    const Dialect &dialect();

    // True when the connection in use is known to be gone: closed under us,
    // or (PostgreSQL) the client library marks it broken or the server has
    // hung up its end. Costs a poll of the socket, never a round trip.
    bool connectionLost() const;
    // The same for any Qt SQL connection (used on the thread that owns it).
    static bool connectionLost(const QSqlDatabase &db);
    // True when the server is a standby replaying another server's log
    // (PostgreSQL: in recovery), which takes no writes; false when it is not
    // or cannot tell.
    static bool isReadOnlyReplica(const QSqlDatabase &db);

    // The text of a failed statement or fetch: the server's message, else
    // the driver's, else a plain Portuguese one; never empty.
    QString errorText(const QSqlError &error) const;

    std::function<void(Database &)> afterConnect;
    // Runs after an attached connection was opened again.
    std::function<void(Database &)> afterReconnect;

    static Database *find(const QString &alias);

    // Queries tell the component they are open so close() can close them.
    void queryOpened(Query *q) { m_openQueries.insert(q); }
    void queryClosed(Query *q) { m_openQueries.remove(q); }
    // The unidirectional query whose rows are still coming, if any (one
    // result at a time per connection).
    Query *streaming() const { return m_streaming; }
    void setStreaming(Query *q) { m_streaming = q; }
    void streamEnded(const Query *q)
    {
        if (m_streaming == q)
            m_streaming = nullptr;
    }
    // The snapshot a ReadSnapshot exported on this connection, for a second
    // session to import; empty outside one.
    const QString &sharedSnapshot() const { return m_sharedSnapshot; }
    void setSharedSnapshot(const QString &id) { m_sharedSnapshot = id; }

private:
    enum class State { Closed, Own, Attached };
    void reconnect();
    void logOff();
    QString m_alias;
    QStringList m_params;
    State m_state = State::Closed;
    QString m_sharedSnapshot;
    QString m_connectionName;   // the Qt SQL connection in use
    QSet<Query *> m_openQueries;
    Query *m_streaming = nullptr;
};

} // namespace db
