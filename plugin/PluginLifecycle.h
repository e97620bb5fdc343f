#pragma once
#include <QString>

#include <exception>
#include <functional>

namespace plugin {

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

// Runs the work of an entry point; an error it raises is reported (see
// reportFailure) and goes no further. Never throws.
void guarded(const char *entry, const std::function<void()> &work) noexcept;
// Shows an error that ended an entry point: the application's exception
// handler (the error dialog, after DBSync) or a plain error box, and a line
// on the standard error naming the entry point.
void reportFailure(const char *entry, std::exception_ptr error) noexcept;

// The component suite's library initialization and finalization.
bool suiteInitialized();

} // namespace PluginLifecycle

} // namespace plugin
