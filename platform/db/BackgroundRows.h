#pragma once
#include "RowSource.h"

#include <memory>

namespace db {

class BackgroundFetch;
struct PreparedStatement;

// Every row of the result read into memory on a second session of its own
// (BackgroundFetch) while the main connection serves other statements; once
// taken they are held as BufferedRows holds them.
class BackgroundRows : public RowSource
{
public:
    // Nothing when no second session can start (see BackgroundFetch): the
    // caller reads on the main connection instead.
    // `latest`: see BackgroundFetch::start.
    static std::unique_ptr<BackgroundRows> start(Database &db, const PreparedStatement &statement, bool latest = false);
    // Cancels a statement still running.
    ~BackgroundRows() override;

    // Waits for the whole result; false, holding nothing, when the second
    // session failed anywhere.
    bool take();

private:
    BackgroundRows() = default;
    std::unique_ptr<BackgroundFetch> m_fetch;
};

} // namespace db
