/*
 * Sends a report to a PDF file, a printer or the preview, chosen by its device type. Both printer
 * paths set up the QPrinter first and stop with false on a cancel, then hand a PageModel to
 * printPages.
 */
#include "ReportPrinting.h"
#include "PageViewer.h"
#include "PrinterDevice.h"

#include "platform/report/PageModel.h"
#include "platform/report/Report.h"
#include "platform/report/ReportError.h"

#include <QPrinter>

namespace rpt {

bool print(Report &report)
{
    if (report.deviceType == DevicePdfFile) {
        report.printToPdf(report.outputFileName);
        return true;
    }
    if (report.deviceType == DevicePrinter) {
        QPrinter printer(QPrinter::HighResolution);
        // The pages are generated after the dialog, so a cancel costs no run; no page count can be
        // passed yet.
        if (!devices::setUpPrinter(printer, report.page, report.showPrintDialog))
            return false;
        const auto model = report.generate();
        devices::printPages(*model, printer);
        return true;
    }
    if (report.deviceType == DeviceScreen) {
        PageViewer::preview(report);
        return true;
    }
    throw ReportError(QStringLiteral("Tipo de dispositivo desconhecido: %1.").arg(report.deviceType));
}

bool printToPrinter(Report &report)
{
    // Kept pages are fetched before the dialog so that it can offer their real count. A null model
    // means a count of 0 here and a new run once the user accepts.
    std::shared_ptr<const PageModel> model = report.cachePages ? report.pages() : nullptr;
    QPrinter printer(QPrinter::HighResolution);
    if (!devices::setUpPrinter(printer, report.page, report.showPrintDialog, model ? model->pageCount() : 0))
        return false;
    if (!model)
        model = report.generate();
    devices::printPages(*model, printer);
    return true;
}

} // namespace rpt
