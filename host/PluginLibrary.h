#pragma once
#include <QLibrary>
#include <QString>
#include <cstdint>

namespace host {

// The plug-in as the host sees it: a library with three C entry points.
//
// An entry point must not let an error out; if one does all the same (a
// plug-in built otherwise), the call ends there, answers false and
// lastError() says why, so the host lives on and can tell the user.
class PluginLibrary
{
public:
    explicit PluginLibrary(const QString &path);
    ~PluginLibrary();

    bool load();                 // false: errorString() says why
    QString errorString() const { return m_lib.errorString(); }
    bool isLoaded() const { return m_lib.isLoaded(); }

    bool dbSync(const QString &connectionName);
    bool openReport(bool modal);
    bool libExit();
    bool unload();
    // What the last failed entry point left behind.
    QString lastError() const { return m_lastError; }

    // Next to the host executable (or VORTA_PLUGIN).
    static QString defaultPath();

private:
    template <class F>
    bool call(const char *entry, F &&f);

    using DBSyncFn = void (*)(std::uintptr_t, std::uintptr_t, std::uintptr_t);
    using OpenFn = void (*)(std::uintptr_t, std::uint8_t);
    using ExitFn = void (*)();
    QLibrary m_lib;
    DBSyncFn m_dbSync = nullptr;
    OpenFn m_open = nullptr;
    ExitFn m_exit = nullptr;
    bool m_exited = false;
    QString m_lastError;
};

} // namespace host
