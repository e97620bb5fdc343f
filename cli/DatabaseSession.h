#pragma once
#include <QString>
#include <memory>

namespace db { class Database; }

namespace cli {

// The runner's own database session: a Qt SQL connection opened with the
// deployment's settings (VORTA_DB_SETTINGS or VORTA_DB_*), the database
// component "Data_Base" attached to it, and the session's current company
// set as the ERP's programs expect to find it. Failures throw DatabaseError.
class DatabaseSession
{
public:
    DatabaseSession();
    ~DatabaseSession();
    DatabaseSession(const DatabaseSession &) = delete;
    DatabaseSession &operator=(const DatabaseSession &) = delete;

    void connect(int sessionCompany);

    static const QString ConnectionName;

private:
    std::unique_ptr<db::Database> m_database;
    bool m_open = false;
};

} // namespace cli
