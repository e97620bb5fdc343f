/*
 * Lays out a report in slices on the GUI thread and shows one finished page at a time on a canvas
 * inside the scroll area. generate() steps a ReportRun until there is something to show, then
 * hands it to a zero-interval timer whose slices end in endRun() or, on an error, dropRun(). While
 * m_run is set, m_pages is the model it is still filling, so pageCount() decides what may be
 * shown. Page commands go through requestPage(), which shows a finished page or remembers the wish
 * in m_wantedPage. Whatever changes the page size, zoom setting or view size must call
 * updateZoom(), which sizes the canvas and decides the scroll bars.
 */
#include "PageViewer.h"
#include "ReportPrinting.h"

#include "platform/report/PageModel.h"
#include "platform/report/PagePainter.h"
#include "platform/report/Report.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportRun.h"
#include "platform/report/Units.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>
#include <limits>

namespace rpt {

namespace {

// Rows laid out between two looks at the clock.
constexpr int kRowsPerStep = 16;
// Later slices leave the window this often to the user's input.
constexpr qint64 kSliceMs = 40;

} // namespace

// The widget the scroll area moves about. It keeps no state: it paints from the viewer's members
// and turns clicks into the viewer's current line.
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
        // The outline falls one pixel outside the paper. With a dead space of 30 and a page 794
        // pixels wide, the paper covers 30 to 823 and the vertical lines are at 29 and 824.
        p.drawRect(QRect(QPoint(d, d), ps).adjusted(-1, -1, 0, 0));
        p.translate(d, d);
        p.scale(m_viewer->m_zoom, m_viewer->m_zoom);
        PagePainter::paint(p, *pages, m_viewer->m_page, logicalDpiY());
        if (m_viewer->m_line >= 0) {
            // lineRect() already includes zoom and dead space, so the page's transform must be
            // gone before the highlight is drawn.
            p.resetTransform();
            p.setRenderHint(QPainter::Antialiasing, false);
            p.setPen(QPen(QColor(0x33, 0x66, 0xCC), 1));
            p.setBrush(QColor(0x33, 0x99, 0xFF, 48));
            p.drawRect(m_viewer->lineRect(m_viewer->m_line));
        }
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton) {
            const int line = m_viewer->lineAt(event->position().toPoint());
            if (line >= 0)
                m_viewer->setCurrentLine(line);
            // The keys are handled by the viewer, not the canvas, so the focus goes there. A click
            // beside the lines takes the focus too but leaves the current line as it was.
            m_viewer->setFocus(Qt::MouseFocusReason);
        }
        QWidget::mousePressEvent(event);
    }

    void mouseDoubleClickEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton) {
            const int line = m_viewer->lineAt(event->position().toPoint());
            if (line >= 0) {
                m_viewer->setCurrentLine(line);
                m_viewer->activateLine(line);
                return;
            }
        }
        QWidget::mouseDoubleClickEvent(event);
    }

private:
    PageViewer *m_viewer;
};

PageViewer::PageViewer(QWidget *parent)
    : QScrollArea(parent), m_canvas(new Canvas(this)), m_stepTimer(new QTimer(this))
{
    // A zero interval fires each time the event loop has nothing else waiting, so layout goes on
    // between the user's events.
    m_stepTimer->setInterval(0);
    connect(m_stepTimer, &QTimer::timeout, this, &PageViewer::continueRun);
    setFrameShape(QFrame::NoFrame);
    setBackgroundRole(QPalette::Dark);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // updateZoom() resizes the canvas itself; the scroll area must not stretch it to the view.
    setWidgetResizable(false);
    setWidget(m_canvas);
    updateZoom();
}

// Defined here because ReportRun is only forward-declared in the header, and unique_ptr needs the
// complete type to delete it.
PageViewer::~PageViewer() = default;

void PageViewer::setReport(Report *report)
{
    // A run works on the report it was built from, so it ends before the pointer changes. Pages of
    // a finished run stay on screen until generate() or setPages() replaces them. The report is
    // not owned.
    if (report != m_report && m_run)
        dropRun();
    m_report = report;
}

int PageViewer::pageCount() const
{
    // During a run the model may hold a page still being filled; only finished ones count.
    if (m_run)
        return m_run->finishedPages();
    return m_pages ? m_pages->pageCount() : 0;
}

double PageViewer::pixelsPerMm() const
{
    return m_canvas->logicalDpiX() / kMmPerInch;
}

QSize PageViewer::pageSizePixels() const
{
    // The size comes from the pages when there are any, else from the report's page setup, else it
    // is 210 by 297 mm. At 96 dpi and zoom 1, 210 mm is 793.7 and rounds to 794 pixels.
    // updateZoom() picks the size in the same order, and the two must agree.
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
    if (m_run)
        dropRun();   // a run given up leaves no partial pages on screen
    // Read after dropRun(), which clears the status, so a failure never restores the "gerando"
    // text of a run given up.
    const QString before = m_status;
    setStatus(tr("Gerando relatório..."));
    std::unique_ptr<ReportRun> run;
    try {
        run = std::make_unique<ReportRun>(*m_report);
        QElapsedTimer slice;
        slice.start();
        while (!run->step(kRowsPerStep)) {
            // Both conditions are needed: without a finished page there is nothing to show,
            // however long it takes, and a short report gets the chance to finish whole.
            if (run->finishedPages() > 0 && slice.elapsed() >= m_firstPagesMs)
                break;
        }
    } catch (...) {
        setStatus(before);
        throw;
    }
    // Replaced only once the loop has ended without an error, which is what keeps the former pages
    // on a failure.
    m_pages = run->model();
    m_wantedPage = -1;
    if (!run->isDone()) {
        // m_run has to be set before showPage(), so that the page count and the status text are
        // those of an unfinished run.
        m_run = std::move(run);
        m_stepTimer->start();
    }
    m_page = 0;
    updateZoom();
    showPage(0);
    if (!m_run)
        emit generated();
}

void PageViewer::continueRun()
{
    if (!m_run) {
        m_stepTimer->stop();
        return;
    }
    const int before = pageCount();
    QElapsedTimer slice;
    slice.start();
    try {
        bool done = false;
        // At least one step is made per slice, and the clock is read only between steps, so a slow
        // step can overrun the slice.
        while (!(done = m_run->step(kRowsPerStep)) && slice.elapsed() < kSliceMs) {
        }
        if (done) {
            endRun();
            return;
        }
    } catch (...) {
        // Stored before the signals go out, so a slot of generationFailed() can already fetch it
        // with takeError().
        m_error = std::current_exception();
        dropRun();
        emit generationFailed();
        return;
    }
    // No page was finished in this slice, so neither the status nor a waiting request can change.
    if (pageCount() == before)
        return;
    // The wish is cleared before showPage() emits pageChanged(), so a new request made by a slot
    // is not overwritten. The wish of lastPage() is the largest int, which no page count exceeds;
    // it waits for endRun().
    if (m_wantedPage >= 0 && m_wantedPage < pageCount())
        showPage(std::exchange(m_wantedPage, -1));
    else
        updateStatus();
}

void PageViewer::dropRun()
{
    // What was shown is part of a listing that will not be whole.
    m_stepTimer->stop();
    m_run.reset();
    m_pages.reset();
    m_wantedPage = -1;
    m_page = 0;
    // With the pages gone the size falls back to the report's setup, so the canvas is measured
    // again.
    updateZoom();
    setStatus(QString());
    emit pageChanged();
}

void PageViewer::endRun()
{
    m_stepTimer->stop();
    // Reset first: pageCount() then gives the whole model's count, and showPage() clamps a wish
    // beyond the end to the last page.
    m_run.reset();
    if (m_wantedPage >= 0)
        showPage(std::exchange(m_wantedPage, -1));
    else
        updateStatus();
    emit generated();
}

// Blocks until the run is done, and does nothing without one. An error empties the viewer as in
// continueRun(), but is thrown to the caller instead of being kept and signalled.
void PageViewer::finishGenerating()
{
    if (!m_run)
        return;
    m_stepTimer->stop();
    try {
        while (!m_run->step(std::numeric_limits<int>::max())) {
        }
    } catch (...) {
        dropRun();
        throw;
    }
    endRun();
}

void PageViewer::setPages(std::shared_ptr<const PageModel> pages)
{
    m_stepTimer->stop();
    m_run.reset();
    m_pages = std::move(pages);
    m_page = 0;
    updateZoom();
    showPage(0);
}

void PageViewer::showPage(int index)
{
    const int count = pageCount();
    // Any index is accepted: with 5 pages, -1 shows page 0 and 9 shows page 4. Without pages the
    // index stays 0.
    m_page = count == 0 ? 0 : std::clamp(index, 0, count - 1);
    // Line indexes belong to one page, so the current line does not survive a page change.
    m_line = -1;
    verticalScrollBar()->setValue(0);
    m_canvas->update();
    updateStatus();
    emit pageChanged();
}

void PageViewer::requestPage(int index)
{
    // The present page stays on screen while the wish waits; a later request for a finished page
    // cancels it.
    if (m_run && index >= pageCount()) {
        m_wantedPage = index;
        return;
    }
    m_wantedPage = -1;
    showPage(index);
}

void PageViewer::updateStatus()
{
    const int count = pageCount();
    if (count == 0)
        setStatus(m_run ? tr("Gerando relatório...") : QString());
    else if (m_run)
        setStatus(tr("Página %1 de %2 (gerando...)").arg(m_page + 1).arg(count));
    else
        setStatus(tr("Página %1 de %2").arg(m_page + 1).arg(count));
}

void PageViewer::firstPage() { requestPage(0); }
void PageViewer::priorPage() { requestPage(m_page - 1); }
void PageViewer::nextPage() { requestPage(m_page + 1); }
void PageViewer::lastPage() { requestPage(m_run ? std::numeric_limits<int>::max() : pageCount() - 1); }
void PageViewer::gotoPage(int pageNo) { requestPage(pageNo - 1); }

bool PageViewer::pagingKey(int key, Qt::KeyboardModifiers modifiers)
{
    // The numeric keypad's keys carry this modifier and should page like the others.
    const Qt::KeyboardModifiers mods = modifiers & ~Qt::KeypadModifier;
    if (key == Qt::Key_PageDown && mods == Qt::NoModifier) {
        if (absolutePageNo() < pageCount())
            gotoPage(absolutePageNo() + 1);
    } else if (key == Qt::Key_PageUp && mods == Qt::NoModifier) {
        if (absolutePageNo() > 1)
            gotoPage(absolutePageNo() - 1);
    } else if (key == Qt::Key_Home && mods == Qt::ControlModifier) {
        firstPage();
    } else if (key == Qt::Key_End && mods == Qt::ControlModifier) {
        lastPage();
    } else {
        return false;
    }
    // Also done when there was no page to turn to: Page Down on the last page goes back to its
    // top, and the key still counts as handled.
    verticalScrollBar()->setValue(0);
    return true;
}

bool PageViewer::scrollKey(int key)
{
    // The scroll bar's maximum is the range less the visible height.
    QScrollBar *v = verticalScrollBar();
    QScrollBar *h = horizontalScrollBar();
    switch (key) {
    case Qt::Key_Home:
        v->setValue(0);
        return true;
    case Qt::Key_End:
        v->setValue(v->maximum());
        return true;
    case Qt::Key_Left:
        h->setValue(h->value() - h->singleStep());
        return true;
    case Qt::Key_Up:
        v->setValue(v->value() - v->singleStep());
        return true;
    case Qt::Key_Right:
        h->setValue(h->value() + h->singleStep());
        return true;
    case Qt::Key_Down:
        v->setValue(v->value() + v->singleStep());
        return true;
    default:
        return false;
    }
}

QWidget *PageViewer::pageWidget() const
{
    return m_canvas;
}

int PageViewer::lineAt(const QPoint &canvasPos) const
{
    if (!m_pages || m_page >= pageCount())
        return -1;
    const double k = pixelsPerMm() * m_zoom;
    // The inverse of lineRect(): take off the dead space, then divide by pixels per millimetre. A
    // point in the dead space gives coordinates outside the paper.
    const QPointF mm((canvasPos.x() - m_deadSpace) / k, (canvasPos.y() - m_deadSpace) / k);
    return m_pages->lineAt(m_page, mm);
}

QRect PageViewer::lineRect(int line) const
{
    if (!m_pages || line < 0)
        return {};
    if (line >= m_pages->lineCount(m_page))
        return {};
    const double k = pixelsPerMm() * m_zoom;
    // At 96 dpi, zoom 1 and dead space 30, a line at 10, 20 mm sized 100 by 5 mm starts at 67.8,
    // 105.6 pixels. Aligned outwards and widened, it becomes a rectangle at 65, 104 sized 383 by
    // 22.
    const QRectF r = m_pages->lineRect(m_page, line);
    // A little air around the texts, so the frame does not touch them.
    return QRectF(m_deadSpace + r.left() * k, m_deadSpace + r.top() * k, r.width() * k, r.height() * k)
        .toAlignedRect()
        .adjusted(-2, -1, 2, 1);
}

void PageViewer::setCurrentLine(int line)
{
    const int count = m_pages ? m_pages->lineCount(m_page) : 0;
    // An index outside the page's lines clears the current line.
    m_line = line >= 0 && line < count ? line : -1;
    if (m_line >= 0) {
        const QRect r = lineRect(m_line);
        // Half the line's size as margin around its centre brings the whole line into view, with 8
        // pixels to spare sideways and 24 above and below.
        ensureVisible(r.center().x(), r.center().y(), r.width() / 2 + 8, r.height() / 2 + 24);
    }
    m_canvas->update();
}

void PageViewer::activateLine(int line)
{
    if (line >= 0)
        emit lineActivated(m_page, line);
}

bool PageViewer::moveLine(int step)
{
    if (!m_pages)
        return false;
    const int count = m_pages->lineCount(m_page);
    if (count == 0 && m_line < 0)
        return false;
    if (m_line < 0) {
        // From the first line in view (going down) or the last (going up).
        const int top = verticalScrollBar()->value();
        const int bottom = top + viewport()->height();
        // The fallback when no line meets the test below, as when the view is scrolled past the
        // last line's top.
        int pick = step > 0 ? 0 : count - 1;
        for (int i = 0; i < count; ++i) {
            const QRect r = lineRect(i);
            if (step > 0 && r.top() >= top) {
                pick = i;
                break;
            }
            if (step < 0 && r.bottom() <= bottom)
                pick = i;
        }
        setCurrentLine(pick);
        return true;
    }
    const int next = m_line + step;
    if (next >= 0 && next < count) {
        setCurrentLine(next);
        return true;
    }
    // Past the page's first or last line: the neighbour page's, once laid out.
    const int page = m_page + step;
    // Still true when there is no line to go to, so the arrow is used up and does not scroll the
    // page.
    if (page < 0 || page >= pageCount() || m_pages->lineCount(page) == 0)
        return true;
    // showPage() clears the line and scrolls to the top, so it must come before setCurrentLine().
    showPage(page);
    setCurrentLine(step > 0 ? 0 : m_pages->lineCount(page) - 1);
    return true;
}

void PageViewer::keyPressEvent(QKeyEvent *event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const int key = event->key();
    // Lines come before scrolling: scrollKey() sees Up and Down only when moveLine() finds no
    // lines on the page.
    if (mods == Qt::NoModifier && (key == Qt::Key_Up || key == Qt::Key_Down) && moveLine(key == Qt::Key_Up ? -1 : 1)) {
        event->accept();
        return;
    }
    if (mods == Qt::NoModifier && (key == Qt::Key_Return || key == Qt::Key_Enter) && m_line >= 0) {
        event->accept();
        activateLine(m_line);
        return;
    }
    if (pagingKey(event->key(), event->modifiers()) || scrollKey(event->key()))
        event->accept();
    else
        QScrollArea::keyPressEvent(event);
}

void PageViewer::gotoPosition(int pageNo, double yMm)
{
    // Goes past requestPage(), so a page not laid out yet is not waited for; the last finished one
    // is shown.
    showPage(pageNo - 1);
    // showPage() has already scrolled to the top, which serves for zero. At 96 dpi, zoom 1 and
    // dead space 30, 100 mm scrolls to 30 + 378 = 408.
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

// Works out the zoom, then the canvas size, then the bars. The room is measured as if no bar were
// shown, so a resize caused by switching a bar arrives at the same result.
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
            // For a 794 by 1123 pixel page with dead space 30 and a 16 pixel bar, a view of 854 by
            // 1170 gives 1.00, which is too tall. The narrower 0.98 would fit, so the height
            // decides: 1110 / 1122.5 = 0.989, and no bar is needed.
            m_zoom = ph * narrow + d2 > avail.height() ? narrow : (avail.height() - d2) / ph;
        }
        break;
    }
    case ZoomSetting::WholePage:
        m_zoom = std::min((avail.width() - d2) / pw, (avail.height() - d2) / ph);
        break;
    }
    // A view smaller than the dead space would give a zero or negative zoom. The floor holds for
    // percentages too: 1 percent is shown as 5.
    m_zoom = std::max(m_zoom, 0.05);
    const QSize ps = pageSizePixels();
    const QSize canvas(ps.width() + 2 * m_deadSpace, ps.height() + 2 * m_deadSpace);

    // Decide the bars here rather than in the scroll area's deferred
    // layout, so that their ranges are right as soon as the zoom changes.
    bool needH = canvas.width() > avail.width();
    // Each bar takes room from the other direction, so one bar can make the second necessary. One
    // check each way is enough, as a bar once needed stays needed.
    bool needV = canvas.height() > avail.height();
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
    QScrollArea::resizeEvent(event);
    updateZoom();
}

void PageViewer::setStatus(const QString &text)
{
    // Slots hear only real changes, and find the new text in statusText().
    if (text == m_status)
        return;
    m_status = text;
    emit statusChanged(m_status);
}

bool PageViewer::print()
{
    if (!m_report)
        return false;
    // Throws if the rest cannot be laid out, and then nothing is printed.
    finishGenerating();
    return printToPrinter(*m_report);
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
    // Run before the dialog opens, so an early error reaches the caller without a window
    // appearing. What remains is laid out by the timer inside exec(); closing the window destroys
    // the viewer and any unfinished run with it.
    viewer->generate();
    dialog.exec();
}

} // namespace rpt
