#pragma once
#include <QString>

// The plug-in's life as the host drives it: load, DBSync, report windows,
// LibExit, unload. The exported C functions are thin calls into these.
namespace PluginLifecycle {

// Largest accepted difference between the server's clock and the
// workstation's when a report opens modally, in days.
constexpr double kClockTolerance = 0.125;

void load();
void dbSync(const QString &hostConnectionName);
void openReport(bool modal);
void libExit();
void unload();

// The component suite's library initialization and finalization.
bool suiteInitialized();

} // namespace PluginLifecycle
