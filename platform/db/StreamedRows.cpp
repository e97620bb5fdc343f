#include "StreamedRows.h"
#include "Database.h"

#include <QSqlError>
#include <QSqlQuery>
#include <utility>

namespace db {

StreamedRows::StreamedRows(Database &db, std::unique_ptr<QSqlQuery> result, std::function<void(bool cut)> ended)
    : m_db(db), m_result(std::move(result)), m_ended(std::move(ended))
{
    readFields(*m_result);
}

StreamedRows::~StreamedRows() = default;

bool StreamedRows::hasRow(int row)
{
    while (m_result && row >= rowCount()) {
        if (readRow(*m_result))
            continue;
        const std::unique_ptr<QSqlQuery> result = std::move(m_result);
        // As on open: next() ends alike at the end and on a failure.
        const bool cut = result->lastError().isValid() || m_db.connectionLost();
        m_ended(cut);
        if (cut)
            fail(m_db, *result);   // the rows read so far are no listing
    }
    return RowSource::hasRow(row);
}

void StreamedRows::releaseRowsBefore(int row)
{
    if (row - firstHeld() >= 1024)
        dropRowsBefore(row);
}

void StreamedRows::close()
{
    m_result.reset();
    RowSource::close();
}

} // namespace db
