#pragma once

namespace base {

// Maps the Windows families that layouts and windows name (Arial, MS Sans
// Serif, ...) to an installed metric-compatible face (Liberation Sans) when
// they are missing. Idempotent. Must run before any widget or layout
// resolves such a family: one resolved before gets another face than
// every later one.
void installFontSubstitutes();

} // namespace base
