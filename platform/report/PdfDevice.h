#pragma once
#include <QString>

namespace rpt {

class PageModel;

namespace devices {

// Writes every page of the model to a PDF file of the model's paper, with
// the model's outline as the file's bookmarks. Throws ReportError when the
// file cannot be written.
void writePdf(const PageModel &model, const QString &fileName, const QString &title = {});

} // namespace devices
} // namespace rpt
