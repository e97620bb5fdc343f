#pragma once
#include "RowSource.h"

namespace db {

// Every row of the result read into memory when the statement runs, on the
// main connection: the cursor then goes anywhere and the filter can work.
class BufferedRows : public RowSource
{
public:
    // Reads the whole of `result`, a statement run on `db`'s connection.
    // Throws DatabaseError, holding nothing, when it ends with an error.
    void read(Database &db, QSqlQuery &result);
};

} // namespace db
