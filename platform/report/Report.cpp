/*
 * Runs a report to its end in one go, by driving a ReportRun, and can send the pages straight into
 * a PDF file as they are laid out.
 */
#include "Report.h"
#include "PdfPageStream.h"
#include "ReportRun.h"

#include <limits>

namespace rpt {

QPageSize PageSetup::pageSize() const
{
    // Width and height count only for custom paper.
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
    // step() returns false while rows remain, even with the largest limit.
    while (!run.step(std::numeric_limits<int>::max())) {
    }
    return m_pages;
}

void Report::printToPdf(const QString &fileName)
{
    devices::PdfPageStream pdf(fileName, name, page.pageSize(), page.orientation);
    // If this throws, finish() is not reached and the stream's destructor removes the file.
    const auto model = generate([&](PageBatch &&pages) { pdf.push(std::move(pages)); });
    pdf.finish(*model);
}

} // namespace rpt
