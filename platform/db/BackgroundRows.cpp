/*
 * Keeps a read running on a second session until its rows are wanted: start() wraps the fetch, and
 * take() waits for it and moves fields and rows into the RowSource base.
 */
#include "BackgroundRows.h"
#include "BackgroundFetch.h"
#include "PreparedStatement.h"

#include <optional>

namespace db {

std::unique_ptr<BackgroundRows> BackgroundRows::start(Database &db, const PreparedStatement &statement, bool latest)
{
    std::unique_ptr<BackgroundFetch> fetch = BackgroundFetch::start(db, statement, latest);
    if (!fetch)
        return nullptr;
    std::unique_ptr<BackgroundRows> rows(new BackgroundRows);
    rows->m_fetch = std::move(fetch);
    return rows;
}

// Defined here because destroying m_fetch needs the full BackgroundFetch type, which the header
// only declares.
BackgroundRows::~BackgroundRows() = default;

bool BackgroundRows::take()
{
    // The fetch can be taken once; a second call answers false.
    if (!m_fetch)
        return false;
    std::optional<BackgroundFetch::Rows> rows = m_fetch->take();
    m_fetch.reset();   // its thread has ended
    if (!rows)
        return false;
    setFields(rows->names, rows->types);
    setRows(std::move(rows->rows));
    return true;
}

} // namespace db
