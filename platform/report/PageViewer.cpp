/*
 * Shows one page of a report at a time in a scroll area, at a fixed zoom or one fitted to the
 * view. New pages, zoom settings, margins and sizes go through updateZoom(), which computes the
 * zoom, sizes the canvas and switches the scroll bars. Page moves go through showPage(), which
 * also sets the status text. The canvas reads the outcome from the viewer when it paints.
 */
#include "PageViewer.h"
#include "PageModel.h"
#include "PagePainter.h"
#include "Report.h"
#include "ReportError.h"
#include "Units.h"

#include <QDialog>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QVBoxLayout>
#include <cmath>

namespace rpt {

// Holds nothing but its viewer and reads page, zoom and colours from it at each paint, so a change
// to one of them needs an update() of the canvas.
class PageViewer::Canvas : public QWidget
{
public:
    explicit Canvas(PageViewer *viewer) : QWidget(viewer), m_viewer(viewer) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Dark));
        const auto &pages = m_viewer->m_pages;
        if (!pages || pages->pageCount() == 0)
            return;
        const QSize ps = m_viewer->pageSizePixels();
        const int d = m_viewer->m_deadSpace;
        p.fillRect(QRect(QPoint(d, d), ps), m_viewer->m_pageColor);
        p.setPen(Qt::black);
        // Grown by one pixel to the top and left, the frame runs just outside the paper and covers
        // none of it.
        p.drawRect(QRect(QPoint(d, d), ps).adjusted(-1, -1, 0, 0));
        // Translating before scaling keeps the margin at the same pixels for every zoom.
        p.translate(d, d);
        p.scale(m_viewer->m_zoom, m_viewer->m_zoom);
        PagePainter::paint(p, *pages, m_viewer->m_page, logicalDpiY());
    }

private:
    PageViewer *m_viewer;
};

PageViewer::PageViewer(QWidget *parent)
    : QScrollArea(parent), m_canvas(new Canvas(this))
{
    setFrameShape(QFrame::NoFrame);
    setBackgroundRole(QPalette::Dark);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setWidgetResizable(false);
    setWidget(m_canvas);
    updateZoom();
}

PageViewer::~PageViewer() = default;

// Pages already shown stay until generate() or setPages() replaces them, and the zoom is not
// refitted here.
void PageViewer::setReport(Report *report)
{
    m_report = report;
}

int PageViewer::pageCount() const
{
    return m_pages ? m_pages->pageCount() : 0;
}

double PageViewer::pixelsPerMm() const
{
    return m_canvas->logicalDpiX() / kMmPerInch;
}

QSize PageViewer::pageSizePixels() const
{
    // Paper comes from the pages, else from the report, else A4. At 96 dpi and zoom 1, A4 gives
    // 794 x 1123 pixels. updateZoom() picks the paper by the same order, and the two must agree.
    QSizeF mm = m_pages ? m_pages->paperSizeMm() : QSizeF(210, 297);
    if (m_report && !m_pages)
        mm = QSizeF(m_report->page.pageWidth(), m_report->page.pageHeight());
    const double k = pixelsPerMm() * m_zoom;
    return QSize(int(std::lround(mm.width() * k)), int(std::lround(mm.height() * k)));
}

void PageViewer::generate()
{
    if (!m_report)
        throw ReportError(tr("O visualizador não tem relatório."));
    const QString before = m_status;
    setStatus(tr("Gerando relatório..."));
    std::shared_ptr<const PageModel> pages;
    try {
        pages = m_report->generate();
    } catch (...) {
        // A failed run puts the old status back and leaves the old pages on show.
        setStatus(before);
        throw;
    }
    setPages(std::move(pages));
}

void PageViewer::setPages(std::shared_ptr<const PageModel> pages)
{
    m_pages = std::move(pages);
    m_page = 0;
    updateZoom();
    showPage(0);
}

void PageViewer::showPage(int index)
{
    const int count = pageCount();
    // Clamping here lets the callers pass any index: priorPage() on the first page stays there,
    // and lastPage() without pages passes -1 and gets 0.
    m_page = count == 0 ? 0 : std::clamp(index, 0, count - 1);
    verticalScrollBar()->setValue(0);
    m_canvas->update();
    setStatus(count == 0 ? QString() : tr("Página %1 de %2").arg(m_page + 1).arg(count));
    emit pageChanged();
}

void PageViewer::firstPage() { showPage(0); }
void PageViewer::priorPage() { showPage(m_page - 1); }
void PageViewer::nextPage() { showPage(m_page + 1); }
void PageViewer::lastPage() { showPage(pageCount() - 1); }
void PageViewer::gotoPage(int pageNo) { showPage(pageNo - 1); }

void PageViewer::gotoPosition(int pageNo, double yMm)
{
    showPage(pageNo - 1);
    // Must follow showPage(), which scrolls to the top. With a margin of 10, 100 mm at 96 dpi and
    // zoom 0.5 scrolls to 10 + 189 = 199.
    if (yMm > 0)
        verticalScrollBar()->setValue(m_deadSpace + int(std::lround(yMm * pixelsPerMm() * m_zoom)));
}

void PageViewer::setZoomSetting(ZoomSetting setting)
{
    m_zoomSetting = setting;
    updateZoom();
}

void PageViewer::setZoomPercentage(int percent)
{
    m_percentage = std::max(1, percent);
    m_zoomSetting = ZoomSetting::Percentage;
    updateZoom();
}

int PageViewer::zoomPercentage() const
{
    // Reports the zoom in effect, so fitted settings give a figure too, and a request for 2
    // percent reads back as 5 because of the lower limit in updateZoom().
    return int(std::lround(m_zoom * 100.0));
}

void PageViewer::setDeadSpace(int pixels)
{
    m_deadSpace = std::max(0, pixels);
    updateZoom();
}

void PageViewer::setPageColor(const QColor &c)
{
    m_pageColor = c;
    m_canvas->update();
}

void PageViewer::updateZoom()
{
    QSizeF mm = m_pages ? m_pages->paperSizeMm() : QSizeF(210, 297);
    if (m_report && !m_pages)
        mm = QSizeF(m_report->page.pageWidth(), m_report->page.pageHeight());
    const double pw = mm.width() * pixelsPerMm();
    const double ph = mm.height() * pixelsPerMm();
    const int barW = verticalScrollBar()->sizeHint().width();
    const int barH = horizontalScrollBar()->sizeHint().height();
    // The view without any scroll bar (bars switched on take their room
    // from maximumViewportSize()).
    QSize avail = maximumViewportSize();
    if (verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn)
        avail.rwidth() += barW;
    if (horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOn)
        avail.rheight() += barH;
    const double d2 = 2.0 * m_deadSpace;
    switch (m_zoomSetting) {
    case ZoomSetting::Percentage:
        m_zoom = m_percentage / 100.0;
        break;
    case ZoomSetting::PageWidth: {
        m_zoom = (avail.width() - d2) / pw;
        if (ph * m_zoom + d2 > avail.height()) {
            // Taller than the view: leave room for the vertical bar, unless
            // the narrower page then fits in height (use the full height).
            const double narrow = (avail.width() - barW - d2) / pw;
            // Example without margin: view 800 x 600, bar 20. A page of 400 x 310 is 604.5 high at
            // the narrow zoom 1.95, so it keeps that and the bar. One of 400 x 304 would be 592.8
            // high, so it takes 600 / 304 and needs no bar.
            m_zoom = ph * narrow + d2 > avail.height() ? narrow : (avail.height() - d2) / ph;
        }
        break;
    }
    case ZoomSetting::WholePage:
        m_zoom = std::min((avail.width() - d2) / pw, (avail.height() - d2) / ph);
        break;
    }
    // A view smaller than the margins gives a negative zoom; this limit keeps it positive.
    m_zoom = std::max(m_zoom, 0.05);
    const QSize ps = pageSizePixels();
    const QSize canvas(ps.width() + 2 * m_deadSpace, ps.height() + 2 * m_deadSpace);

    // Decide the bars here rather than in the scroll area's deferred
    // layout, so that their ranges are right as soon as the zoom changes.
    bool needH = canvas.width() > avail.width();
    bool needV = canvas.height() > avail.height();
    // One bar takes room from the other direction and can call for the second: a canvas of 790 x
    // 700 in a view of 800 x 600 needs the vertical bar, which at 20 wide leaves 780, so the
    // horizontal one comes too.
    if (needV && !needH)
        needH = canvas.width() > avail.width() - barW;
    if (needH && !needV)
        needV = canvas.height() > avail.height() - barH;
    setHorizontalScrollBarPolicy(needH ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(needV ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    m_canvas->resize(canvas);
    m_canvas->update();
}

void PageViewer::resizeEvent(QResizeEvent *event)
{
    // The base class goes first, so that the zoom is fitted to the new size.
    QScrollArea::resizeEvent(event);
    updateZoom();
}

void PageViewer::setStatus(const QString &text)
{
    if (text == m_status)
        return;
    m_status = text;
    emit statusChanged(m_status);
}

bool PageViewer::print()
{
    // Printing goes through the report, so pages set by setPages() alone are not enough.
    if (!m_report)
        return false;
    return m_report->printToPrinter();
}

void PageViewer::preview(Report &report)
{
    QDialog dialog;
    dialog.setWindowTitle(report.name.isEmpty() ? tr("Visualização") : report.name);
    auto *layout = new QVBoxLayout(&dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *viewer = new PageViewer(&dialog);
    layout->addWidget(viewer);
    viewer->setReport(&report);
    dialog.resize(1000, 720);
    // An exception from here leaves before the dialog is shown; the dialog, being on the stack,
    // takes the viewer with it.
    viewer->generate();
    dialog.exec();
}

} // namespace rpt
