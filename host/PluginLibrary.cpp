/*
 * Loads a shared library, resolves its three entry points and runs them through one wrapper that
 * turns an exception into false and a stored text. load() has to succeed before dbSync() or
 * openReport(), which use their pointers unchecked. At the end libExit() comes before unload(),
 * and the destructor does both if the library is still loaded.
 */
#include "PluginLibrary.h"

#include <QCoreApplication>
#include <exception>

namespace host {

PluginLibrary::PluginLibrary(const QString &path)
    : m_lib(path)
{
}

PluginLibrary::~PluginLibrary()
{
    if (m_lib.isLoaded()) {
        libExit();
        unload();
    }
}

QString PluginLibrary::defaultPath()
{
    const QString env = qEnvironmentVariable("VORTA_PLUGIN");
    return env.isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/libvortaadiant.so") : env;
}

bool PluginLibrary::load()
{
    if (!m_lib.load())
        return false;
    // A missing symbol resolves to null, and load() then answers false although the library itself
    // stays loaded.
    m_dbSync = reinterpret_cast<DBSyncFn>(m_lib.resolve("DBSync"));
    m_open = reinterpret_cast<OpenFn>(m_lib.resolve("Ex_F_RelAcompanhamentoAdiantFornec"));
    m_exit = reinterpret_cast<ExitFn>(m_lib.resolve("LibExit"));
    return m_dbSync && m_open && m_exit;
}

template <class F>
bool PluginLibrary::call(const char *entry, F &&f)
{
    m_lastError.clear();
    QString why;
    try {
        f();
        return true;
    } catch (const std::exception &e) {
        why = QString::fromUtf8(e.what());
    } catch (...) {
        why = QStringLiteral("erro desconhecido");
    }
    m_lastError = QStringLiteral("%1: %2").arg(QLatin1String(entry), why);
    return false;
}

bool PluginLibrary::dbSync(const QString &connectionName)
{
    // This local keeps the bytes alive while the entry point runs; the pointer is invalid once
    // dbSync() returns.
    const QByteArray name = connectionName.toUtf8();
    return call("DBSync", [&] { m_dbSync(0, reinterpret_cast<std::uintptr_t>(name.constData()), 0); });
}

bool PluginLibrary::openReport(bool modal)
{
    return call("Ex_F_RelAcompanhamentoAdiantFornec", [&] { m_open(0, modal ? 1 : 0); });
}

bool PluginLibrary::libExit()
{
    if (m_exited || !m_exit)
        return true;
    // Set before the call, so a LibExit that throws is not run again by the destructor.
    m_exited = true;
    return call("LibExit", [&] { m_exit(); });
}

bool PluginLibrary::unload()
{
    return m_lib.unload();
}

} // namespace host
