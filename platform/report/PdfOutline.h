#pragma once
#include <QString>

namespace rpt {

class PageModel;

namespace pdf {

// Gives a PDF that the PDF device wrote for `model` the model's outline as
// bookmarks: group nodes closed, their pages under them, each leading to
// its page at the node's height. The bookmarks and a new catalogue go into
// an incremental update appended to the file, so the pages are neither read
// nor written again. Nothing happens for a model without outline nodes.
// Throws ReportError naming the file when it cannot be read or written; the
// file is then cut back to its length before the update.
void appendOutline(const QString &fileName, const PageModel &model);

} // namespace pdf
} // namespace rpt
