#pragma once
#include "PreparedStatement.h"
#include "RowStore.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

class QThread;

namespace db {

class Database;

// One statement read whole on a session of its own, in a thread of its own,
// while the main connection serves other statements: the server works on
// both at once. The second session gets the main one's login and session
// settings (company, date style, role), so it answers as the main one would.
//
// Inside the main session's ReadSnapshot it reads the same moment of the
// books, by importing that snapshot.
//
// It is only a head start: when it cannot start (not PostgreSQL, the main
// connection busy or inside a transaction of its caller's, whose
// uncommitted rows another session would not see) start() gives nothing, and when it fails anywhere
// take() gives nothing; either way the caller runs the statement itself.
class BackgroundFetch
{
public:
    struct Rows
    {
        QStringList names;
        QList<QMetaType> types;
        RowStore rows;
    };

    // Runs on the thread that owns the main connection. `latest`: the books
    // as they are now, also inside the main session's ReadSnapshot (which
    // wrote nothing another session could miss): the snapshot is not
    // imported.
    static std::unique_ptr<BackgroundFetch> start(Database &db, const PreparedStatement &statement,
                                                  bool latest = false);
    // Cancels a statement still running and waits for the thread.
    ~BackgroundFetch();
    BackgroundFetch(const BackgroundFetch &) = delete;
    BackgroundFetch &operator=(const BackgroundFetch &) = delete;

    // Waits for the whole result; nothing when the second session failed.
    std::optional<Rows> take();

    // The same statement read a chunk of rows at a time: the thread reads
    // ahead a few chunks and waits for them to be taken, so the rows held
    // stay few whatever the size of the result.
    static std::unique_ptr<BackgroundFetch> startStreamed(Database &db, const PreparedStatement &statement);
    // Waits for the result's fields; false when the second session failed
    // before them (the caller then runs the statement itself).
    bool takeFields(QStringList &names, QList<QMetaType> &types);
    enum class Chunk { Rows, End, Failed };
    // The next rows, waiting for them; Failed with the database's text when
    // the result broke off (its rows read so far are no result).
    Chunk takeChunk(RowStore &rows, QString &error);

    // For fault tests: `probe` runs once on the fetching thread when the
    // rows read reach `afterRows`, with the second session's server process
    // id. An empty probe switches it off.
    static void setProbe(int afterRows, std::function<void(int backendPid)> probe);

    // What the fetching thread shares with its owner.
    struct Shared;

private:
    BackgroundFetch() = default;
    static std::unique_ptr<BackgroundFetch> begin(Database &db, const PreparedStatement &statement, bool streamed,
                                                  bool latest = false);
    std::shared_ptr<Shared> m_shared;
    // A QThread, so that the Qt SQL connection made on it belongs to it.
    std::unique_ptr<QThread> m_thread;
};

} // namespace db
