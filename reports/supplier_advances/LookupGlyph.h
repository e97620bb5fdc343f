#pragma once
#include <QIcon>

namespace advances {

// The picture of the report window's lookup buttons: a small list with a
// magnifying glass over it.
QIcon lookupGlyph();

} // namespace advances
