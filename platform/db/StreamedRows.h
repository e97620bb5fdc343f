#pragma once
#include "RowSource.h"

#include <functional>
#include <memory>

namespace db {

// The rows of a result read as they are asked for, and forgotten once
// released, so a listing of any size takes the memory of a few rows. The
// rest of the result waits on the server, which keeps the connection busy
// until the last row is read (see Database::streaming()).
class StreamedRows : public RowSource
{
public:
    // `result`, a statement run on `db`'s connection, gives its fields now
    // and its rows through hasRow(). `ended` is told once when the rows run
    // out, whole or cut (`cut`; not on close()): for a cut result before the
    // error is thrown, so that the query is closed before its caller hears.
    StreamedRows(Database &db, std::unique_ptr<QSqlQuery> result, std::function<void(bool cut)> ended);
    ~StreamedRows() override;

    bool hasRow(int row) override;
    // In steps, so that what is kept moves seldom.
    void releaseRowsBefore(int row) override;
    void close() override;

private:
    Database &m_db;
    std::unique_ptr<QSqlQuery> m_result;   // rows still on the server
    std::function<void(bool cut)> m_ended;
};

} // namespace db
