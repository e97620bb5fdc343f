#pragma once
#include <QIcon>

namespace lookup {

// Pictures of the search dialogs' buttons, drawn rather than loaded so they
// stay sharp at any scale.
namespace LookupGlyphs {
QIcon ok();
QIcon cancel();
QIcon search();
QIcon table();
QIcon selectAll();
QIcon selectNone();
QIcon invertSelection();
QIcon window();
} // namespace LookupGlyphs

} // namespace lookup
