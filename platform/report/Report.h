#pragma once
#include "Band.h"
#include "PageModel.h"

#include <QDateTime>
#include <QPageLayout>
#include <QPageSize>
#include <functional>
#include <memory>
#include <vector>

namespace rpt {

class DataPipeline;

// Device types, as the report names them.
inline const QString DeviceScreen = QStringLiteral("Screen");
inline const QString DevicePrinter = QStringLiteral("Printer");
inline const QString DevicePdfFile = QStringLiteral("PDFFile");

// Paper and margins in millimetres. The paper size is given upright
// (portrait); the orientation turns it.
struct PageSetup
{
    QPageSize::PageSizeId paper = QPageSize::A4;
    double paperWidth = 210.0;
    double paperHeight = 297.0;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    double marginTop = 6.35;
    double marginBottom = 6.35;
    double marginLeft = 6.35;
    double marginRight = 6.35;

    double pageWidth() const { return orientation == QPageLayout::Landscape ? paperHeight : paperWidth; }
    double pageHeight() const { return orientation == QPageLayout::Landscape ? paperWidth : paperHeight; }
    double printableWidth() const { return pageWidth() - marginLeft - marginRight; }
    double printableHeight() const { return pageHeight() - marginTop - marginBottom; }
    QPageSize pageSize() const;
};

// A banded report layout built in code, and its runs.
//
// A run fires `beforePrint`, opens every pipeline whose query is closed,
// prints the title band, then for each row of `pipeline` the group headers
// that start there, the detail band and the group footers that end there,
// then the summary; the page header and footer frame every page. The pages
// of a run are kept (see pages()).
class Report
{
public:
    explicit Report(const QString &reportName = {});
    ~Report();
    Report(const Report &) = delete;
    Report &operator=(const Report &) = delete;

    QString name;
    PageSetup page;
    QString deviceType = DeviceScreen;
    QString outputFileName;          // the PDF written by the "PDFFile" device
    bool showPrintDialog = true;     // the "Printer" device asks first
    // Printing from the viewer reuses the pages on screen instead of
    // running the report again.
    bool cachePages = false;

    DataPipeline *pipeline = nullptr;   // the detail band prints once per row
    std::function<void()> beforePrint;

    Band &title() { return m_title; }
    Band &pageHeader() { return m_pageHeader; }
    Band &detail() { return m_detail; }
    Band &summary() { return m_summary; }
    Band &pageFooter() { return m_pageFooter; }
    // Printed under the page header on every page whose body does not open
    // with a band that prints the column captions itself: a page that goes
    // on with a group, or holds only the summary. Empty: none.
    Band &columnHeader() { return m_columnHeader; }
    const Band &title() const { return m_title; }
    const Band &pageHeader() const { return m_pageHeader; }
    const Band &detail() const { return m_detail; }
    const Band &summary() const { return m_summary; }
    const Band &pageFooter() const { return m_pageFooter; }

    // Groups nest in the order they are added (the first is the outermost).
    Group &addGroup(const QString &breakField);
    const std::vector<std::unique_ptr<Group>> &groups() const { return m_groups; }

    // --- runs --------------------------------------------------------------
    // Lays the report out into a new page model and keeps it. Errors of the
    // pipelines (query failures) propagate; the kept pages stay as they were.
    std::shared_ptr<const PageModel> generate();
    // The same run, handing each page to `pageSink` as soon as it is laid
    // out instead of keeping it: the model returned (and kept) has the page
    // count and the outline, but no items.
    std::shared_ptr<const PageModel> generate(const std::function<void(PageBatch &&)> &pageSink);
    std::shared_ptr<const PageModel> pages() const { return m_pages; }
    void clearPages() { m_pages.reset(); }
    bool isGenerating() const { return m_generating; }

    // The PDF device (a new run, written while it is laid out). The screen
    // and the printer are the view's (platform/report_view: print()).
    void printToPdf(const QString &fileName);

    // The date and time a run prints (taken when the run starts); a fixed
    // one makes runs repeatable.
    QDateTime printDateTime() const { return m_printDateTime; }
    void setFixedPrintDateTime(const QDateTime &dt) { m_fixedPrintDateTime = dt; }

private:
    friend class ReportRun;
    Band m_title{BandKind::Title, 0};
    Band m_pageHeader{BandKind::PageHeader, 0};
    Band m_columnHeader{BandKind::ColumnHeader, 0};
    Band m_detail{BandKind::Detail, 0};
    Band m_summary{BandKind::Summary, 0};
    Band m_pageFooter{BandKind::PageFooter, 0};
    std::vector<std::unique_ptr<Group>> m_groups;

    std::shared_ptr<const PageModel> m_pages;
    bool m_generating = false;
    QDateTime m_printDateTime;
    QDateTime m_fixedPrintDateTime;
};

} // namespace rpt
