#pragma once
#include "platform/db/ConnectionSettings.h"
#include "platform/db/Query.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

// A second connection to a test database that ends another session's
// server process, as an administrator's pg_terminate_backend or a crashed
// backend would. Used by the fault tests of queries, search dialogs and the
// report window.
class BackendTerminator
{
public:
    explicit BackendTerminator(const QString &databaseName)
    {
        db::ConnectionSettings s = db::ConnectionSettings::load();
        s.database = databaseName;
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name());
        s.applyTo(db);
        db.open();
    }
    ~BackendTerminator()
    {
        db::Query::setFetchProbe(-1, {});
        {
            QSqlDatabase db = QSqlDatabase::database(name(), false);
            db.close();
        }
        QSqlDatabase::removeDatabase(name());
    }
    BackendTerminator(const BackendTerminator &) = delete;
    BackendTerminator &operator=(const BackendTerminator &) = delete;

    bool isReady() const { return QSqlDatabase::database(name(), false).isOpen(); }

    // The server process behind a Qt SQL connection; 0 when it does not answer.
    static int backendPid(const QString &connectionName)
    {
        QSqlQuery q(QSqlDatabase::database(connectionName, false));
        return q.exec(QStringLiteral("select pg_backend_pid()")) && q.next() ? q.value(0).toInt() : 0;
    }

    // Ends the process and waits until it is gone. Returns its state just
    // before ("active" while it still sends rows, "idle" between statements).
    QString terminate(int pid)
    {
        QSqlQuery q(QSqlDatabase::database(name(), false));
        q.prepare(QStringLiteral("select state from pg_stat_activity where pid = ?"));
        q.addBindValue(pid);
        const QString state = q.exec() && q.next() ? q.value(0).toString() : QString();
        q.prepare(QStringLiteral("select pg_terminate_backend(?, 10000)"));
        q.addBindValue(pid);
        m_terminated = q.exec() && q.next() && q.value(0).toBool();
        return state;
    }

    // Ends the process `pid` from inside the fetch loop of the next query
    // that reaches `afterRows` rows, once.
    void terminateWhileFetching(int pid, int afterRows)
    {
        m_stateAtTermination.clear();
        m_terminated = false;
        db::Query::setFetchProbe(afterRows, [this, pid] { m_stateAtTermination = terminate(pid); });
    }
    QString stateAtTermination() const { return m_stateAtTermination; }
    bool terminated() const { return m_terminated; }

private:
    static QString name() { return QStringLiteral("backend_terminator"); }
    QString m_stateAtTermination;
    bool m_terminated = false;
};
