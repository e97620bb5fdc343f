#include "PluginLibrary.h"

#include <QCoreApplication>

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
    m_dbSync = reinterpret_cast<DBSyncFn>(m_lib.resolve("DBSync"));
    m_open = reinterpret_cast<OpenFn>(m_lib.resolve("Ex_F_RelAcompanhamentoAdiantFornec"));
    m_exit = reinterpret_cast<ExitFn>(m_lib.resolve("LibExit"));
    return m_dbSync && m_open && m_exit;
}

void PluginLibrary::dbSync(const QString &connectionName)
{
    const QByteArray name = connectionName.toUtf8();
    m_dbSync(0, reinterpret_cast<std::uintptr_t>(name.constData()), 0);
}

void PluginLibrary::openReport(bool modal)
{
    m_open(0, modal ? 1 : 0);
}

void PluginLibrary::libExit()
{
    if (!m_exited && m_exit) {
        m_exit();
        m_exited = true;
    }
}

bool PluginLibrary::unload()
{
    return m_lib.unload();
}
