/*
 * Prepares a QPrinter for a report's paper and paints the pages of a PageModel on it. Callers run
 * setUpPrinter first and call printPages only when it returns true, because the page range and
 * copy count chosen there are read back from the same QPrinter. One process-wide hook, when set,
 * stands in for the dialog.
 */
#include "PrinterDevice.h"

#include "platform/report/PageModel.h"
#include "platform/report/PagePainter.h"
#include "platform/report/Report.h"
#include "platform/report/ReportError.h"

#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

namespace rpt::devices {

namespace {

// The function-local static is built on first use, so a hook can be set before any printing
// happens.
PrinterHook &hook()
{
    static PrinterHook h;
    return h;
}

QPageLayout layoutOf(const QPageSize &size, QPageLayout::Orientation o)
{
    return QPageLayout(size, o, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

} // namespace

void setPrinterHook(PrinterHook h)
{
    hook() = std::move(h);
}

bool setUpPrinter(QPrinter &printer, const PageSetup &page, bool showDialog, int pageCount)
{
    printer.setFullPage(true);
    printer.setPageLayout(layoutOf(page.pageSize(), page.orientation));
    // The hook replaces both the dialog and the output check below, so its answer is final.
    if (hook())
        return hook()(printer, showDialog);
    if (showDialog) {
        QPrintDialog dialog(&printer);
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
        // With 12 known pages the dialog offers 1 to 12; a count of 0 means not known yet, and the
        // limit becomes 9999.
        dialog.setMinMax(1, pageCount > 0 ? pageCount : 9999);
        if (dialog.exec() != QDialog::Accepted)
            return false;
    }
    // Qt falls back to PDF output when the system has no printer, and without a file name that
    // output has nowhere to go.
    if (printer.outputFormat() == QPrinter::PdfFormat && printer.outputFileName().isEmpty())
        throw ReportError(QStringLiteral("Nenhuma impressora disponível."));
    return true;
}

void printPages(const PageModel &model, QPrinter &printer)
{
    int from = 1;
    int to = model.pageCount();
    // A fromPage of 0 means no range was set. For a model of 10 pages, a range of 3 to 20 prints 3
    // to 10.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        from = std::max(1, printer.fromPage());
        to = std::min(to, printer.toPage() > 0 ? printer.toPage() : to);
    }
    // When the printer makes the copies itself, one pass is enough. Otherwise whole sets are
    // repeated: two copies of three pages come out as 1 2 3 1 2 3.
    const int copies = printer.supportsMultipleCopies() ? 1 : std::max(1, printer.copyCount());
    QPainter painter;
    if (!painter.begin(&printer))
        throw ReportError(QStringLiteral("Não foi possível iniciar a impressão."));
    bool first = true;
    for (int c = 0; c < copies; ++c) {
        for (int pg = from; pg <= to; ++pg) {
            // begin has already opened the first page, so a newPage before it would put out a
            // blank sheet.
            if (!first)
                printer.newPage();
            first = false;
            // Print ranges count from 1, while the painter takes page indexes from 0.
            PagePainter::paint(painter, model, pg - 1);
        }
    }
    painter.end();
}

} // namespace rpt::devices
