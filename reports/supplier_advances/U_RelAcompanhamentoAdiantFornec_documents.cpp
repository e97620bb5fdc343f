// From a line of the analytic preview to its documents.
#include "U_RelAcompanhamentoAdiantFornec.h"
#include "AdvanceDocumentsDialog.h"

#include "core/AdvanceReport.h"
#include "core/PreviewLine.h"
#include "forms/U_Preview.h"
#include "platform/report/Report.h"
#include "platform/report_view/PageViewer.h"
#include "platform/ui/EventGuard.h"

// Only the preview of the analytic report gets the line handler; for the other layouts the method
// ends after the base class's part.
void TF_RelAcompanhamentoAdiantFornec::previewOpening(TF_Preview &preview, rpt::Report *report)
{
    TF_Print_Form5::previewOpening(preview, report);
    if (report != m_core->ppReport1.get())
        return;
    // The run's filters: the movements shown are those it selected.
    const advances::Filters run = filters();
    // The handler holds its own copy of `run`, so fields edited while the preview stays open do
    // not change the base date or commitment the documents are read with.
    ui::EventGuard::connect(preview.ppViewer1, &rpt::PageViewer::lineActivated, &preview,
                            [this, &preview, run](int page, int line) { openDocuments(preview, run, page, line); });
}

void TF_RelAcompanhamentoAdiantFornec::openDocuments(TF_Preview &preview, const advances::Filters &run, int page,
                                                     int line)
{
    const rpt::PageModel *pages = preview.ppViewer1->layoutPages();
    if (!pages)
        return;
    const advances::PreviewLine shown = advances::previewLine(*pages, page, line);
    if (shown.kind == advances::PreviewLine::Kind::None)
        return;
    // The documents are read in full before the dialog is built, so a database error leaves from
    // here with no half-filled window.
    advances::AdvanceDocumentsDialog dialog(advances::AdvanceDocuments::load(shown, run), &preview);
    dialog.exec();
}
