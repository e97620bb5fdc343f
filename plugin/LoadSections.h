#pragma once
#include <QStringList>

namespace plugin {

// What runs when the library is loaded and unloaded, in the fixed order of
// the plug-in's units. The list lives in LoadSections.cpp.
namespace LoadSections {

void runInitialization();   // every unit's load-time section, in order
void runFinalization();     // the same units, in reverse order
QStringList unitNames();    // the units, in load order

} // namespace LoadSections

} // namespace plugin
