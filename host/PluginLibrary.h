#pragma once
#include <QLibrary>
#include <QString>
#include <cstdint>

// The plug-in as the host sees it: a library with three C entry points.
class PluginLibrary
{
public:
    explicit PluginLibrary(const QString &path);
    ~PluginLibrary();

    bool load();                 // false: errorString() says why
    QString errorString() const { return m_lib.errorString(); }
    bool isLoaded() const { return m_lib.isLoaded(); }

    void dbSync(const QString &connectionName);
    void openReport(bool modal);
    void libExit();
    bool unload();

    // Next to the host executable (or VORTA_PLUGIN).
    static QString defaultPath();

private:
    using DBSyncFn = void (*)(std::uintptr_t, std::uintptr_t, std::uintptr_t);
    using OpenFn = void (*)(std::uintptr_t, std::uint8_t);
    using ExitFn = void (*)();
    QLibrary m_lib;
    DBSyncFn m_dbSync = nullptr;
    OpenFn m_open = nullptr;
    ExitFn m_exit = nullptr;
    bool m_exited = false;
};
