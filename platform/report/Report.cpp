#include "Report.h"
#include "PageViewer.h"
#include "PdfPageStream.h"
#include "ReportDevices.h"
#include "ReportError.h"
#include "ReportRun.h"

#include <QPrinter>
#include <limits>

namespace rpt {

QPageSize PageSetup::pageSize() const
{
    if (paper != QPageSize::Custom)
        return QPageSize(paper);
    return QPageSize(QSizeF(paperWidth, paperHeight), QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
}

Report::Report(const QString &reportName)
    : name(reportName)
{
}

Report::~Report() = default;

Group &Report::addGroup(const QString &breakField)
{
    m_groups.push_back(std::make_unique<Group>(breakField));
    return *m_groups.back();
}

std::shared_ptr<const PageModel> Report::generate()
{
    return generate({});
}

std::shared_ptr<const PageModel> Report::generate(const std::function<void(PageBatch &&)> &pageSink)
{
    ReportRun run(*this, pageSink);
    while (!run.step(std::numeric_limits<int>::max())) {
    }
    return m_pages;
}

bool Report::print()
{
    if (deviceType == DevicePdfFile) {
        printToPdf(outputFileName);
        return true;
    }
    if (deviceType == DevicePrinter) {
        QPrinter printer(QPrinter::HighResolution);
        if (!devices::setUpPrinter(printer, page, showPrintDialog))
            return false;
        const auto model = generate();
        devices::printPages(*model, printer);
        return true;
    }
    if (deviceType == DeviceScreen) {
        PageViewer::preview(*this);
        return true;
    }
    throw ReportError(QStringLiteral("Tipo de dispositivo desconhecido: %1.").arg(deviceType));
}

bool Report::printToPrinter()
{
    std::shared_ptr<const PageModel> model = cachePages ? m_pages : nullptr;
    QPrinter printer(QPrinter::HighResolution);
    if (!devices::setUpPrinter(printer, page, showPrintDialog, model ? model->pageCount() : 0))
        return false;
    if (!model)
        model = generate();
    devices::printPages(*model, printer);
    return true;
}

void Report::printToPdf(const QString &fileName)
{
    devices::PdfPageStream pdf(fileName, name, page.pageSize(), page.orientation);
    const auto model = generate([&](PageBatch &&pages) { pdf.push(std::move(pages)); });
    pdf.finish(*model);
}

} // namespace rpt
