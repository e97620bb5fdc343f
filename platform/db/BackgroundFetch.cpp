#include "BackgroundFetch.h"
#include "Database.h"
#include "DatabaseError.h"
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
#include <condition_variable>
#include <deque>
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

    // Streamed: chunks handed over as they are read.
    bool streamed = false;
    enum class State { Starting, Reading, Done, Failed };
    std::mutex queueMutex;
    std::condition_variable queueChanged;
    State state = State::Starting;
    QStringList names;
    QList<QMetaType> types;
    std::deque<RowStore> chunks;
    QString error;

    void setState(State next, const QString &why = {})
    {
        {
            std::lock_guard lock(queueMutex);
            if (state == State::Done || state == State::Failed)
                return;
            state = next;
            error = why;
        }
        queueChanged.notify_all();
    }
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

// The second session made ready: the main one's state and snapshot, and
// its server process id (for the fault tests' probe); nothing on failure.
std::optional<int> readySession(const QSqlDatabase &c, BackgroundFetch::Shared &s)
{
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
    return pid;
}

std::optional<BackgroundFetch::Rows> readAll(const QSqlDatabase &c, BackgroundFetch::Shared &s, int pid)
{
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

constexpr int kChunkRows = 2048;
constexpr size_t kChunksAhead = 4;

// Streamed: the fields once the statement answered, then chunks of rows,
// never more than a few ahead of the reader.
void readStreamed(const QSqlDatabase &c, BackgroundFetch::Shared &s, int pid)
{
    using State = BackgroundFetch::Shared::State;
    QSqlQuery q(c);
    q.setForwardOnly(true);
    q.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
    if (!s.statement.run(q))
        return;   // failed before the fields: the reader runs it itself
    const QSqlRecord rec = q.record();
    {
        std::lock_guard lock(s.queueMutex);
        for (int i = 0; i < rec.count(); ++i) {
            s.names << rec.fieldName(i);
            s.types << rec.field(i).metaType();
        }
    }
    s.setState(State::Reading);
    RowStore chunk;
    chunk.reset(s.types);
    int read = 0;
    auto handOver = [&s, &chunk] {
        std::unique_lock lock(s.queueMutex);
        s.queueChanged.wait(lock, [&s] { return s.stop || s.chunks.size() < kChunksAhead; });
        if (s.stop)
            return false;
        s.chunks.push_back(std::exchange(chunk, RowStore()));
        chunk.reset(s.types);
        lock.unlock();
        s.queueChanged.notify_all();
        return true;
    };
    while (q.next()) {
        if (s.stop)
            return;
        chunk.appendRow([&q](int i) { return q.value(i); });
        runProbe(++read, pid);
        if (chunk.rowCount() == kChunkRows && !handOver())
            return;
    }
    if (q.lastError().isValid() || Database::connectionLost(c)) {
        const QString why = q.lastError().databaseText().isEmpty() ? q.lastError().text() : q.lastError().databaseText();
        s.setState(State::Failed, why.isEmpty() ? DatabaseError::noReason() : why);
        return;
    }
    if (chunk.rowCount() > 0 && !handOver())
        return;
    s.setState(State::Done);
}

void fetchOnSecondSession(BackgroundFetch::Shared &s)
{
    const QString name = QStringLiteral("vorta_background_%1").arg(QUuid::createUuid().toString(QUuid::Id128));
    {
        QSqlDatabase c = QSqlDatabase::cloneDatabase(s.mainConnection, name);
        PGconn *conn = nullptr;
        if (c.isValid() && !s.stop && c.open())
            conn = pgConnOf(c);
        if (conn) {
            {
                std::lock_guard lock(s.cancelMutex);
                s.cancel = PQgetCancel(conn);
            }
            const auto noCancel = qScopeGuard([&s] {
                std::lock_guard lock(s.cancelMutex);
                PQfreeCancel(std::exchange(s.cancel, nullptr));
            });
            if (const std::optional<int> pid = readySession(c, s)) {
                if (s.streamed)
                    readStreamed(c, s, *pid);
                else
                    s.result = readAll(c, s, *pid);
            }
        }
        c.close();
    }
    QSqlDatabase::removeDatabase(name);
    // Whatever did not end as Done or Failed failed before its fields.
    s.setState(BackgroundFetch::Shared::State::Failed);
}

} // namespace

std::unique_ptr<BackgroundFetch> BackgroundFetch::start(Database &db, const PreparedStatement &statement, bool latest)
{
    return begin(db, statement, false, latest);
}

std::unique_ptr<BackgroundFetch> BackgroundFetch::startStreamed(Database &db, const PreparedStatement &statement)
{
    return begin(db, statement, true);
}

std::unique_ptr<BackgroundFetch> BackgroundFetch::begin(Database &db, const PreparedStatement &statement, bool streamed,
                                                        bool latest)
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
    s->streamed = streamed;
    s->snapshot = latest ? QString() : db.sharedSnapshot();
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
    {
        // Under the queue's lock, so that a reader about to wait for room
        // sees it before it sleeps.
        std::lock_guard lock(m_shared->queueMutex);
        m_shared->stop = true;
    }
    m_shared->queueChanged.notify_all();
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

bool BackgroundFetch::takeFields(QStringList &names, QList<QMetaType> &types)
{
    if (!m_thread)
        return false;
    std::unique_lock lock(m_shared->queueMutex);
    m_shared->queueChanged.wait(lock, [this] { return m_shared->state != Shared::State::Starting; });
    if (m_shared->names.isEmpty() && m_shared->state == Shared::State::Failed)
        return false;
    names = m_shared->names;
    types = m_shared->types;
    return true;
}

BackgroundFetch::Chunk BackgroundFetch::takeChunk(RowStore &rows, QString &error)
{
    std::unique_lock lock(m_shared->queueMutex);
    m_shared->queueChanged.wait(lock, [this] {
        return !m_shared->chunks.empty() || m_shared->state == Shared::State::Done
               || m_shared->state == Shared::State::Failed;
    });
    if (!m_shared->chunks.empty()) {
        rows = std::move(m_shared->chunks.front());
        m_shared->chunks.pop_front();
        lock.unlock();
        m_shared->queueChanged.notify_all();
        return Chunk::Rows;
    }
    if (m_shared->state == Shared::State::Done)
        return Chunk::End;
    error = m_shared->error.isEmpty() ? DatabaseError::noReason() : m_shared->error;
    return Chunk::Failed;
}

void BackgroundFetch::setProbe(int afterRows, std::function<void(int backendPid)> probe)
{
    std::lock_guard lock(s_probeMutex);
    s_probeAt = afterRows;
    s_probe = std::move(probe);
}

} // namespace db
