#include "BackgroundFetch.h"
#include "Database.h"
#include "PgHandle.h"

#include <QScopeGuard>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>
#include <QRegularExpression>
#include <QUuid>
#include <atomic>
#include <mutex>
#include <utility>

namespace db {

struct BackgroundFetch::Shared
{
    QString mainConnection;
    PreparedStatement statement;
    QString sessionUser;
    QString currentUser;
    QList<std::pair<QString, QString>> settings;
    QString snapshot;        // the main session's, to import; empty: none
    QString snapshotBegin;   // how the dialect begins a transaction that reads one

    std::atomic<bool> stop{false};
    std::mutex cancelMutex;
    PGcancel *cancel = nullptr;

    std::optional<Rows> result;
};

namespace {

std::mutex s_probeMutex;
std::function<void(int)> s_probe;
int s_probeAt = -1;

void runProbe(int rows, int pid)
{
    std::function<void(int)> probe;
    {
        std::lock_guard lock(s_probeMutex);
        if (!s_probe || rows != s_probeAt)
            return;
        probe = std::exchange(s_probe, {});
    }
    probe(pid);
}

// The main session's login, role and the settings it changed, read on the
// main connection; false when they cannot be read.
bool readSessionState(const QSqlDatabase &main, const QStringList &own, BackgroundFetch::Shared &s)
{
    QSqlQuery q(main);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("select session_user::text, current_user::text")) || !q.next())
        return false;
    s.sessionUser = q.value(0).toString();
    s.currentUser = q.value(1).toString();
    // The transaction's own settings belong to the main session's snapshot
    // transaction; the second session begins its own.
    if (!q.exec(QStringLiteral("select name, setting from pg_settings where source = 'session'"
                               " and name not in ('role', 'session_authorization')"
                               " and name not like 'transaction\\_%' order by name")))
        return false;
    while (q.next())
        s.settings.append({q.value(0).toString(), q.value(1).toString()});
    if (q.lastError().isValid())
        return false;
    for (const QString &name : own) {
        if (!PreparedStatement{QStringLiteral("select current_setting(?, true)"), {name}, false}.run(q) || !q.next())
            return false;
        if (!q.isNull(0))
            s.settings.append({name, q.value(0).toString()});
    }
    return true;
}

// The second session made to answer as the main one: same login, settings
// and role. False when any of it fails.
bool copySessionState(const QSqlDatabase &c, const BackgroundFetch::Shared &s)
{
    QSqlQuery q(c);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("select session_user::text")) || !q.next() || q.value(0).toString() != s.sessionUser)
        return false;
    for (const auto &[name, setting] : s.settings)
        if (!PreparedStatement{QStringLiteral("select set_config(?, ?, false)"), {name, setting}, false}.run(q))
            return false;
    if (s.currentUser != s.sessionUser
        && !PreparedStatement{QStringLiteral("select set_config('role', ?, false)"), {s.currentUser}, false}.run(q))
        return false;
    // Told apart from the main session in the server's list of sessions.
    return q.exec(QStringLiteral("select set_config('application_name',"
                                 " current_setting('application_name') || ' (leitura paralela)', false)"));
}

// The main session's moment of the books taken over, so both sessions read
// the same books. The id is the server's own, checked for its form because
// SET TRANSACTION takes it only as a literal.
bool importSnapshot(const QSqlDatabase &c, const QString &begin, const QString &id)
{
    static const QRegularExpression form(QStringLiteral("^[0-9A-F]+(-[0-9A-F]+)+$"));
    if (!form.match(id).hasMatch())
        return false;
    QSqlQuery q(c);
    return q.exec(begin) && q.exec(QStringLiteral("SET TRANSACTION SNAPSHOT '%1'").arg(id));
}

std::optional<BackgroundFetch::Rows> readAll(const QSqlDatabase &c, BackgroundFetch::Shared &s)
{
    PGconn *conn = pgConnOf(c);
    if (!conn)
        return {};
    {
        std::lock_guard lock(s.cancelMutex);
        s.cancel = PQgetCancel(conn);
    }
    const auto noCancel = qScopeGuard([&s] {
        std::lock_guard lock(s.cancelMutex);
        PQfreeCancel(std::exchange(s.cancel, nullptr));
    });
    if (!copySessionState(c, s))
        return {};
    if (!s.snapshot.isEmpty() && !importSnapshot(c, s.snapshotBegin, s.snapshot))
        return {};
    int pid = 0;
    {
        QSqlQuery q(c);
        if (q.exec(QStringLiteral("select pg_backend_pid()")) && q.next())
            pid = q.value(0).toInt();
    }
    if (s.stop)
        return {};
    QSqlQuery q(c);
    q.setForwardOnly(true);
    q.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
    if (!s.statement.run(q))
        return {};
    BackgroundFetch::Rows out;
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i) {
        out.names << rec.fieldName(i);
        out.types << rec.field(i).metaType();
    }
    out.rows.reset(out.types);
    while (q.next()) {
        if (s.stop)
            return {};
        out.rows.appendRow([&q](int i) { return q.value(i); });
        runProbe(out.rows.rowCount(), pid);
    }
    // As on the main connection: next() ends alike at the end and on a
    // failure, so a cut result is told by the error or the lost connection.
    if (q.lastError().isValid() || Database::connectionLost(c))
        return {};
    return out;
}

void fetchOnSecondSession(BackgroundFetch::Shared &s)
{
    const QString name = QStringLiteral("vorta_background_%1").arg(QUuid::createUuid().toString(QUuid::Id128));
    {
        QSqlDatabase c = QSqlDatabase::cloneDatabase(s.mainConnection, name);
        if (c.isValid() && !s.stop && c.open())
            s.result = readAll(c, s);
        c.close();
    }
    QSqlDatabase::removeDatabase(name);
}

} // namespace

std::unique_ptr<BackgroundFetch> BackgroundFetch::start(Database &db, const PreparedStatement &statement)
{
    if (db.streaming())
        return nullptr;   // the main connection still carries another result
    const QSqlDatabase main = db.connection();
    PGconn *conn = main.driverName() == QLatin1String("QPSQL") ? pgConnOf(main) : nullptr;
    // Inside a transaction the main session may hold rows no other one
    // sees, unless it is the read-only one whose snapshot it shares.
    if (!conn || (PQtransactionStatus(conn) != PQTRANS_IDLE && db.sharedSnapshot().isEmpty()))
        return nullptr;
    auto s = std::make_shared<Shared>();
    s->snapshot = db.sharedSnapshot();
    s->snapshotBegin = db.dialect().readSnapshotBegin();
    s->mainConnection = main.connectionName();
    s->statement = statement;
    if (!readSessionState(main, db.dialect().sessionSettings(), *s))
        return nullptr;
    std::unique_ptr<BackgroundFetch> f(new BackgroundFetch);
    f->m_shared = s;
    f->m_thread.reset(QThread::create([s] { fetchOnSecondSession(*s); }));
    f->m_thread->start();
    return f;
}

BackgroundFetch::~BackgroundFetch()
{
    if (!m_thread)
        return;
    m_shared->stop = true;
    {
        std::lock_guard lock(m_shared->cancelMutex);
        if (m_shared->cancel) {
            char error[256];
            PQcancel(m_shared->cancel, error, int(sizeof error));
        }
    }
    m_thread->wait();
}

std::optional<BackgroundFetch::Rows> BackgroundFetch::take()
{
    if (!m_thread)
        return {};
    m_thread->wait();
    return std::exchange(m_shared->result, std::nullopt);
}

void BackgroundFetch::setProbe(int afterRows, std::function<void(int backendPid)> probe)
{
    std::lock_guard lock(s_probeMutex);
    s_probeAt = afterRows;
    s_probe = std::move(probe);
}

} // namespace db
