#pragma once

namespace db {

class Database;

// One moment of the books for every statement of a listing: a read-only
// repeatable-read transaction on the main session, whose snapshot a second
// session imports (PostgreSQL exports it, as parallel dump tools share
// theirs). Where the server cannot share it, no second session starts and
// the statements run one after the other inside the transaction, so they
// still see one moment.
//
// Nothing is begun when the session is already inside a transaction (the
// caller's: a second session would not see its rows, so none starts) or
// still reading a result. The transaction ends with the object; it wrote
// nothing, so it is rolled back.
class ReadSnapshot
{
public:
    explicit ReadSnapshot(Database &db);
    ~ReadSnapshot();
    ReadSnapshot(const ReadSnapshot &) = delete;
    ReadSnapshot &operator=(const ReadSnapshot &) = delete;

    bool begun() const { return m_begun; }

private:
    Database &m_db;
    bool m_begun = false;
};

} // namespace db
