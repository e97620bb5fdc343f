/*
 * Presents a result streamed from a second session as a row source that grows on demand: take()
 * sets the fields, then hasRow() pulls chunks until the asked row is in.
 */
#include "BackgroundStreamRows.h"
#include "BackgroundFetch.h"
#include "PreparedStatement.h"

#include <utility>

namespace db {

std::unique_ptr<BackgroundStreamRows> BackgroundStreamRows::start(Database &db, const PreparedStatement &statement)
{
    std::unique_ptr<BackgroundFetch> fetch = BackgroundFetch::startStreamed(db, statement);
    if (!fetch)
        return nullptr;
    std::unique_ptr<BackgroundStreamRows> rows(new BackgroundStreamRows);
    rows->m_fetch = std::move(fetch);
    return rows;
}

BackgroundStreamRows::~BackgroundStreamRows() = default;

bool BackgroundStreamRows::take()
{
    QStringList names;
    QList<QMetaType> types;
    if (!m_fetch || !m_fetch->takeFields(names, types)) {
        m_fetch.reset();
        return false;
    }
    setFields(names, types);
    RowStore empty;
    empty.reset(types);
    setRows(std::move(empty));
    return true;
}

bool BackgroundStreamRows::hasRow(int row)
{
    // Chunks carry up to 2048 rows, so asking for row 5000 with none read takes three. End and
    // failure clear m_fetch, which stops the loop.
    while (m_fetch && row >= rowCount()) {
        RowStore chunk;
        QString error;
        switch (m_fetch->takeChunk(chunk, error)) {
        case BackgroundFetch::Chunk::Rows:
            appendRows(std::move(chunk));
            break;
        case BackgroundFetch::Chunk::End:
            m_fetch.reset();
            break;
        case BackgroundFetch::Chunk::Failed:
            m_fetch.reset();
            failWith(error);   // the rows read so far are no result
        }
    }
    return RowSource::hasRow(row);
}

void BackgroundStreamRows::releaseRowsBefore(int row)
{
    // Drops at least 1024 rows at a time, not one per step.
    if (row - firstHeld() >= 1024)
        dropRowsBefore(row);
}

void BackgroundStreamRows::close()
{
    // Destroying the fetch cancels a running statement and waits for its thread.
    m_fetch.reset();
    RowSource::close();
}

} // namespace db
