#pragma once
#include "RowSource.h"

#include <memory>

namespace db {

class BackgroundFetch;
struct PreparedStatement;

// The rows of a result read on a second session of its own (BackgroundFetch,
// streamed) as the cursor asks for them: the thread reads a few chunks ahead,
// rows released behind the cursor are forgotten, so a result of any size
// takes the memory of a few thousand rows while the main connection streams
// another one.
class BackgroundStreamRows : public RowSource
{
public:
    // Nothing when no second session can start (see BackgroundFetch).
    static std::unique_ptr<BackgroundStreamRows> start(Database &db, const PreparedStatement &statement);
    ~BackgroundStreamRows() override;

    // Waits for the result's fields; false, holding nothing, when the second
    // session failed before them: the caller then runs the statement itself.
    bool take();

    // Throws DatabaseError when the rows end with an error.
    bool hasRow(int row) override;
    void releaseRowsBefore(int row) override;
    void close() override;

private:
    BackgroundStreamRows() = default;
    std::unique_ptr<BackgroundFetch> m_fetch;
};

} // namespace db
