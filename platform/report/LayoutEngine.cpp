/*
 * Walks the report's data row by row, turns it into a stream of rendered bands and cuts that
 * stream into pages of a PageModel. The calls go begin(), then step() until it returns true, then
 * finish(). emitBand() renders into shared buffers and records a fragment of index ranges; flush()
 * replays the fragments in order, placing bands and passing group runs to the outline. With no
 * keep-together group open the flush follows at once, otherwise fragments wait until the outermost
 * group closes and its height is known. A page sink has to be set before begin(), which decides
 * whether line marks are collected.
 */
#include "LayoutEngine.h"
#include "BandRenderer_p.h"
#include "OutlineBuilder_p.h"
#include "DataPipeline.h"
#include "Report.h"

#include <algorithm>
#include <cmath>

namespace rpt {

namespace {

// Absorbs float rounding when heights are summed and compared, so a band exactly as high as the
// room left still counts as fitting.
constexpr float kEps = 1e-3f;   // mm

} // namespace

LayoutEngine::LayoutEngine(Report &report, const QDateTime &printTime)
    : m_report(report), m_main(report.pipeline), m_printTime(printTime)
{
}

LayoutEngine::~LayoutEngine() = default;

// --- the run ---------------------------------------------------------------------

void LayoutEngine::begin()
{
    m_model = std::make_shared<PageModel>();
    const PageSetup &ps = m_report.page;
    m_model->setPaper(ps.pageSize(), ps.orientation, QSizeF(ps.pageWidth(), ps.pageHeight()));
    m_locale = QLocale();

    if (m_report.beforePrint)
        m_report.beforePrint();

    m_state = std::make_unique<RunState>(m_report, m_model->fontTable());
    m_state->prepare(m_main);
    m_renderer = std::make_unique<BandRenderer>(*m_state, *m_model, m_main, m_printTime);
    m_outline = std::make_unique<OutlineBuilder>(*m_model);
    // Pages that leave as they are laid out keep no lines.
    m_renderer->setLineMarks(m_sink ? nullptr : &m_marks);

    // The design height stands in until startPage() has rendered a header and stores the real
    // height. freshBodyHeight() may need it before that.
    m_headerHeight = float(m_report.pageHeader().height);
    m_runLastRow = -1;
    m_startLevel = 0;

    if (m_main) {
        m_main->first();
        m_runLastRow = m_main->eof() ? -1 : m_main->recNo();
    }
    emitBand(m_state->reportBands().title, m_runLastRow);
}

// m_startLevel carries the group state from one call to the next, so a run can be cut into steps
// at any row without repeating or losing a group header.
bool LayoutEngine::step(int maxRows)
{
    const auto &groups = m_report.groups();
    const auto &states = m_state->groups();
    const int n = int(groups.size());
    if (m_main) {
        int &startLevel = m_startLevel;
        for (int done = 0; done < maxRows && !m_main->eof(); ++done) {
            const int row = m_main->recNo();
            m_runLastRow = row;
            for (int g = startLevel; g < n; ++g) {
                if (groups[size_t(g)]->keepTogether)
                    openKeepGroup();
                if (states[size_t(g)].captionField >= 0)
                    openOutline(g, row);
                // Calcs are reset before the group's header and stepped before the detail, so the
                // detail prints with its own row already counted in.
                m_state->resetCalcs(states[size_t(g)].resets);
                emitBand(states[size_t(g)].header, row);
            }
            m_state->stepCalcs(m_state->mainCalcs());
            emitBand(m_state->reportBands().detail, row);

            // Look ahead without moving the cursor, so footers still print
            // with the last row of their group.
            int breakLevel = n;
            if (!m_main->hasRow(row + 1)) {
                breakLevel = 0;
            } else {
                // The outermost changed field decides, because a break at one level also ends the
                // groups inside it. With three groups and a change at level 1, footers 2 and 1
                // print now, and headers 1 and 2 print before the next row.
                for (int g = 0; g < n; ++g) {
                    const int f = states[size_t(g)].breakField;
                    if (m_main->valueAt(row + 1, f) != m_main->valueAt(row, f)) {
                        breakLevel = g;
                        break;
                    }
                }
            }
            // Groups close from the inside out, and the keep group closes last so that its
            // measured height includes the footer.
            for (int g = n - 1; g >= breakLevel; --g) {
                emitBand(states[size_t(g)].footer, row);
                if (states[size_t(g)].captionField >= 0)
                    closeOutline(g);
                if (groups[size_t(g)]->keepTogether)
                    closeKeepGroup();
            }
            startLevel = breakLevel;
            // Has to come after the look-ahead and the footers, which still read this row.
            releaseRows(row);
            m_main->next();
        }
        return m_main->eof();
    }
    if (!m_detailOnce) {
        m_detailOnce = true;
        m_state->stepCalcs(m_state->mainCalcs());
        emitBand(m_state->reportBands().detail, -1);
    }
    return true;
}

int LayoutEngine::finishedPages() const
{
    // m_pageNo counts the open page too: with page 3 still open, two pages are finished.
    return m_pageOpen ? m_pageNo - 1 : m_pageNo;
}

bool LayoutEngine::printsPageCount() const
{
    return m_state->printsPageCount();
}

std::shared_ptr<PageModel> LayoutEngine::finish()
{
    // After the last row the cursor is past the data: the summary reads
    // the last row, as the page footer does.
    const int lastRow = m_runLastRow;
    emitBand(m_state->reportBands().summary, lastRow, lastRow);
    flush();
    // A run in which no band started a page still yields one page, with its header and footer.
    if (!m_pageOpen && m_pageNo == 0)
        startPage(lastRow);
    finishPage();
    m_outline->finish(m_model->pageCount());

    // Taken after finishPage(), since the last footer may itself hold a page count item. These
    // reports keep their pages in the model until now, so the stored item numbers can still be
    // looked up.
    const QString total = QString::number(m_pageNo);
    const FontTable &fonts = m_model->fonts();
    for (size_t i : m_pageCountItems) {
        PageItem &it = m_model->itemAt(i);
        it.text = total;
        if (it.align != PageItem::Left)
            it.textWidth = float(fonts.widthMm(it.font, it.text));
    }

    // Pages already handed out one by one leave an empty batch here, which is not sent. A report
    // that prints its page count sends all its pages now, in a single batch.
    if (m_sink) {
        PageBatch rest = m_model->takePages(m_model->pageCount());
        if (rest.pageCount() > 0)
            m_sink(std::move(rest));
    }

    closePipelines();
    m_model->squeeze();
    return m_model;
}

void LayoutEngine::closePipelines()
{
    // There is no run state before begin(), so closing a run that never started does nothing.
    if (m_state)
        m_state->closePipelines();
}

// --- the band stream ---------------------------------------------------------------

void LayoutEngine::emitBand(int bandIndex, int row, int readRow)
{
    const RunState::BandState &state = m_state->band(bandIndex);
    const Band &band = *state.band;
    // A band with no height and no components is still rendered if it has a beforePrint handler.
    if (band.height <= 0 && band.components().empty() && !band.beforePrint)
        return;
    Fragment f;
    f.row = row;
    f.itemBegin = quint32(m_arena.size());
    f.breakBegin = quint32(m_breaks.size());
    f.markBegin = quint32(m_marks.size());
    f.height = m_renderer->render(state, m_arena, &m_breaks, 0, 0, readRow);
    f.markEnd = quint32(m_marks.size());
    // The report's title comes before any column captions.
    f.needsColumnHeader = !band.printsColumnHeader && band.kind() != BandKind::Title;
    f.itemEnd = quint32(m_arena.size());
    f.breakEnd = quint32(m_breaks.size());
    if (f.height <= 0 && f.itemEnd == f.itemBegin)
        return;
    m_frags.push_back(f);
    // Runs on through the whole report and is never reset; closeKeepGroup() uses just the
    // difference between two readings.
    m_cumulative += f.height;
    if (m_openKeep.empty())
        flush();
}

void LayoutEngine::openKeepGroup()
{
    Fragment f;
    f.type = Fragment::GroupOpen;
    f.cumulative = m_cumulative;
    // An index and not a pointer, because m_frags may reallocate while the group is open.
    m_openKeep.push_back(m_frags.size());
    m_frags.push_back(f);
}

void LayoutEngine::closeKeepGroup()
{
    // This reference is invalid once the push_back below grows m_frags, so the height has to be
    // stored first. If the sum stood at 120 mm on opening and is 165 mm now, the group is 45 mm
    // high.
    Fragment &open = m_frags[m_openKeep.back()];
    open.height = float(m_cumulative - open.cumulative);
    m_openKeep.pop_back();
    Fragment f;
    f.type = Fragment::GroupClose;
    m_frags.push_back(f);
    if (m_openKeep.empty())
        flush();
}

void LayoutEngine::flush()
{
    for (const Fragment &f : m_frags) {
        switch (f.type) {
        case Fragment::GroupOpen:
            // The group moves to a new page if it does not fit here but would fit on a fresh one.
            // With 20 mm left and 250 mm on a fresh page, a 45 mm group moves, while a 300 mm
            // group starts right here and is split band by band. The new page itself is started by
            // the next placeBand().
            if (m_pageOpen && !m_bodyEmpty && f.height > m_bodyBottom - m_cursorY + kEps
                && f.height <= freshBodyHeight() + kEps) {
                finishPage();
            }
            break;
        case Fragment::GroupClose:
            break;
        case Fragment::OutlineOpen:
            m_outline->open(f.level, std::move(m_outlineTitles[f.title]));
            break;
        case Fragment::OutlineClose:
            m_outline->close(f.level);
            break;
        case Fragment::BandPart:
            placeBand(f);
            break;
        }
    }
    // Fragments hold offsets into these buffers, so all of them are emptied together. clear()
    // keeps their capacity for the next band.
    m_frags.clear();
    m_arena.clear();
    m_breaks.clear();
    m_marks.clear();
    m_outlineTitles.clear();
}

// --- outline -------------------------------------------------------------------------

void LayoutEngine::openOutline(int level, int row)
{
    Fragment f;
    f.type = Fragment::OutlineOpen;
    f.level = level;
    f.title = quint32(m_outlineTitles.size());
    // The title is made into text now, since the cursor may be many rows further on when the
    // fragment is flushed.
    const QVariant caption = m_main->valueAt(row, m_state->groups()[size_t(level)].captionField);
    m_outlineTitles.push_back(DisplayFormat::defaultText(caption, m_locale).trimmed());
    m_frags.push_back(f);
    if (m_openKeep.empty())
        flush();
}

void LayoutEngine::closeOutline(int level)
{
    // Goes through the stream instead of straight to the outline, so that the run ends after the
    // buffered bands that belong to it.
    Fragment f;
    f.type = Fragment::OutlineClose;
    f.level = level;
    m_frags.push_back(f);
    if (m_openKeep.empty())
        flush();
}

// --- pages ---------------------------------------------------------------------------

void LayoutEngine::releaseRows(int row)
{
    // Bands waiting for their page print with the rows they were made
    // with, and page headers and footers with the row of their page.
    int oldest = std::min(row, m_lastRow < 0 ? row : m_lastRow);
    // Fragments are queued in row order, so the first one with a row has the oldest. If rows 40 to
    // 57 wait in a keep group and the page last took row 38, rows from 38 on are kept.
    for (const Fragment &f : m_frags) {
        if (f.row >= 0) {
            oldest = std::min(oldest, f.row);
            break;
        }
    }
    m_main->releaseRowsBefore(oldest);
}

float LayoutEngine::freshBodyHeight() const
{
    const PageSetup &ps = m_report.page;
    return float(ps.printableHeight()) - m_headerHeight - float(m_report.pageFooter().height);
}

void LayoutEngine::moveItem(PageItem &&source, float dy)
{
    // The source keeps its coordinates: a band split over pages is scanned
    // again for its next part.
    PageItem item = std::move(source);
    item.x += float(m_report.page.marginLeft);
    item.y += dy;
    // The number is filled in here because a buffered band is rendered before its page is known.
    // Text that is not left aligned is measured again, as its width changes with the digits.
    if (item.flags & PageItem::PageNumber) {
        item.text = QString::number(m_pageNo);
        if (item.align != PageItem::Left)
            item.textWidth = float(m_model->fonts().widthMm(item.font, item.text));
    }
    // nextItemIndex() is the number this item is about to get, so it has to be read before add().
    if (item.flags & PageItem::PageCount)
        m_pageCountItems.push_back(m_model->nextItemIndex());
    m_model->add(std::move(item));
}

void LayoutEngine::startPage(int row)
{
    const PageSetup &ps = m_report.page;
    m_model->beginPage();
    ++m_pageNo;
    m_pageOpen = true;
    m_bodyEmpty = true;
    m_cursorY = float(ps.marginTop);

    // Headers and footers use a buffer of their own, because m_arena still holds the bands being
    // placed.
    m_pageArena.clear();
    const float h = m_renderer->render(m_state->band(m_state->reportBands().pageHeader), m_pageArena, nullptr, 0, 0, row);
    for (PageItem &it : m_pageArena)
        moveItem(std::move(it), m_cursorY);
    m_headerHeight = h;
    m_cursorY += h;
    // Captions wait for the first band of the body, which tells whether it needs them.
    m_columnHeaderPlaced = false;
    m_bodyBottom = float(ps.pageHeight() - ps.marginBottom - m_report.pageFooter().height);
}

void LayoutEngine::placeColumnHeader(int row)
{
    // The body stays empty: a band that does not fit under the captions
    // on a fresh page is still split there, not pushed to another page.
    m_columnHeaderPlaced = true;
    const RunState::BandState &state = m_state->band(m_state->reportBands().columnHeader);
    if (state.band->height <= 0 && state.band->components().empty())
        return;
    m_pageArena.clear();
    const float h = m_renderer->render(state, m_pageArena, nullptr, 0, 0, row);
    for (PageItem &it : m_pageArena)
        moveItem(std::move(it), m_cursorY);
    m_cursorY += h;
}

void LayoutEngine::finishPage()
{
    if (!m_pageOpen)
        return;
    const PageSetup &ps = m_report.page;
    m_pageArena.clear();
    // The same sum as m_bodyBottom in startPage(), so the footer begins where the body ends: 297
    // mm of paper with a 10 mm margin and an 8 mm footer gives 279 mm.
    const float top = float(ps.pageHeight() - ps.marginBottom - m_report.pageFooter().height);
    m_renderer->render(m_state->band(m_state->reportBands().pageFooter), m_pageArena, nullptr, 0, 0, m_lastRow);
    for (PageItem &it : m_pageArena)
        moveItem(std::move(it), top);
    m_pageOpen = false;
    // A page count is known only at the end: such reports hand their
    // pages out then.
    if (m_sink && !m_state->printsPageCount())
        m_sink(m_model->takePages(m_model->pageCount()));
}

void LayoutEngine::emitPart(const Fragment &f, float top, float bottom)
{
    const bool firstPart = top <= 0;
    // Maps band coordinates to the page. For a part that starts at 40 mm in the band with the
    // cursor at 25 mm, dy is -15, and an item at 40 lands at 25.
    const float dy = m_cursorY - top;
    m_outline->notePlaced(m_pageNo - 1, m_cursorY);
    for (quint32 i = f.itemBegin; i < f.itemEnd; ++i) {
        PageItem &it = m_arena[i];
        // Parts are half-open ranges that share the same tolerance, so an item exactly on a cut
        // goes to the next part and none is moved twice. The first part also takes items that
        // start above the band's top.
        if ((firstPart || it.y >= top - kEps) && it.y < bottom - kEps)
            moveItem(std::move(it), dy);
    }
    // A line goes with the part its top lands in, as its items do.
    for (quint32 i = f.markBegin; i < f.markEnd; ++i) {
        const BandRenderer::LineMark &m = m_marks[i];
        const float y = float(m.box.top());
        if (!m.box.isNull() && (firstPart || y >= top - kEps) && y < bottom - kEps)
            m_model->addLine(m.box.translated(m_report.page.marginLeft, dy), m.key);
    }
}

void LayoutEngine::placeBand(const Fragment &f)
{
    if (!m_pageOpen)
        startPage(f.row);
    if (f.row >= 0)
        m_lastRow = f.row;
    constexpr float kNoBreak = 1e30f;
    float top = 0;
    // Each pass prints the rest, prints up to a break, or retries on a fresh page. A 100 mm band
    // with breaks at 30, 55 and 80 and 60 mm of room prints 0 to 55 here, and the other 45 mm on
    // the next page. The loop ends because top grows with each cut, and an empty body never asks
    // for another fresh page.
    for (;;) {
        if (m_bodyEmpty && !m_columnHeaderPlaced && (top > 0 || f.needsColumnHeader))
            placeColumnHeader(f.row);
        const float rest = f.height - top;
        const float room = m_bodyBottom - m_cursorY;
        if (rest <= room + kEps) {
            emitPart(f, top, kNoBreak);
            m_cursorY += rest;
            m_bodyEmpty = false;
            return;
        }
        float cut = -1;
        for (quint32 b = f.breakBegin; b < f.breakEnd; ++b) {
            const float bp = m_breaks[b];
            if (bp > top + kEps && bp <= top + room + kEps)
                cut = std::max(cut, bp);
        }
        if (cut < 0) {
            if (!m_bodyEmpty) {
                finishPage();
                startPage(f.row);
                continue;
            }
            // Even a fresh page cannot hold the next piece: print it anyway
            // and go on below it.
            float next = kNoBreak;
            for (quint32 b = f.breakBegin; b < f.breakEnd; ++b) {
                const float bp = m_breaks[b];
                if (bp > top + kEps)
                    next = std::min(next, bp);
            }
            // No break is left before the band's end, so the whole rest goes out in one piece,
            // even past the bottom of the body.
            if (next >= f.height - kEps) {
                emitPart(f, top, kNoBreak);
                m_cursorY += rest;
                m_bodyEmpty = false;
                return;
            }
            cut = next;
        }
        emitPart(f, top, cut);
        m_cursorY += cut - top;
        m_bodyEmpty = false;
        finishPage();
        startPage(f.row);
        top = cut;
    }
}

} // namespace rpt
