#pragma once
#include <QString>
#include <functional>

class QPrinter;

namespace rpt {

class PageModel;
struct PageSetup;

// The printer device: pages painted through PagePainter, as the screen
// paints them.
namespace devices {

// Sets a printer up for the paper (full page, no margins of its own) and,
// when `showDialog`, asks the user with the print dialog. False when the
// user cancelled. Throws ReportError when there is no printer to print on.
bool setUpPrinter(QPrinter &printer, const PageSetup &page, bool showDialog, int pageCount = 0);

// Paints the pages the printer's range selects (all when none).
void printPages(const PageModel &model, QPrinter &printer);

// Tests and the command-line runner answer the print dialog themselves:
// the hook receives the printer (already set up for the paper) and whether
// a dialog was wanted, and returns false to cancel. Null restores the
// real dialog.
using PrinterHook = std::function<bool(QPrinter &printer, bool dialogWanted)>;
void setPrinterHook(PrinterHook hook);

} // namespace devices
} // namespace rpt
