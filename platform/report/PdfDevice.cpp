/*
 * Feeds the model's pages one by one to a PDF stream, with fonts and images sent along with the
 * first only.
 */
#include "PdfDevice.h"
#include "PageModel.h"
#include "PdfPageStream.h"

namespace rpt::devices {

void writePdf(const PageModel &model, const QString &fileName, const QString &title)
{
    PdfPageStream pdf(fileName, title, model.pageSize(), model.orientation());
    for (int i = 0; i < model.pageCount(); ++i)
        pdf.push(model.copyPage(i, i == 0));
    pdf.finish(model);
}

} // namespace rpt::devices
