// The library's load and unload hooks. This object is linked after every
// other object of the plug-in, so its constructor runs after all of their
// static initializers (ELF runs .init_array in link order).
#include "PluginLifecycle.h"

namespace {

__attribute__((constructor)) void onLoad()
{
    plugin::PluginLifecycle::load();
}

__attribute__((destructor)) void onUnload()
{
    plugin::PluginLifecycle::unload();
}

} // namespace
