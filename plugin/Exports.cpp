// The plug-in's three exports. Everything else in the library is hidden;
// the load and unload hooks are in LoadHook.cpp.
//
// No error may cross into the host: it knows nothing of our exceptions and
// would end. Each export hands whatever its work raised to the plug-in's
// exception handler (the error dialog once DBSync installed it) and returns.
#include "PluginLifecycle.h"

#include <cstdint>

#define VORTA_EXPORT extern "C" __attribute__((visibility("default")))

// The second argument is the host's Qt SQL connection name (a NUL-terminated
// UTF-8 text); the first and third are ignored.
VORTA_EXPORT void DBSync(std::uintptr_t, std::uintptr_t handle, std::uintptr_t) noexcept
{
    plugin::PluginLifecycle::guarded("DBSync", [handle] {
        plugin::PluginLifecycle::dbSync(QString::fromUtf8(reinterpret_cast<const char *>(handle)));
    });
}

VORTA_EXPORT void Ex_F_RelAcompanhamentoAdiantFornec(std::uintptr_t, std::uint8_t modal) noexcept
{
    plugin::PluginLifecycle::guarded("Ex_F_RelAcompanhamentoAdiantFornec",
                             [modal] { plugin::PluginLifecycle::openReport(modal != 0); });
}

VORTA_EXPORT void LibExit() noexcept
{
    plugin::PluginLifecycle::guarded("LibExit", [] { plugin::PluginLifecycle::libExit(); });
}
