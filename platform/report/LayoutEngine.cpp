#include "LayoutEngine.h"
#include "CalcAccumulator_p.h"
#include "DataPipeline.h"
#include "Report.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>

namespace rpt {

namespace {

constexpr float kEps = 1e-3f;   // mm

bool isNumberType(int typeId)
{
    switch (typeId) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Short: case QMetaType::UShort:
    case QMetaType::Long: case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

quint8 alignOf(Qt::Alignment a)
{
    if (a & Qt::AlignRight)
        return PageItem::Right;
    if (a & Qt::AlignHCenter)
        return PageItem::Center;
    return PageItem::Left;
}

// A number below half a unit of the smallest printed decimal counts as zero,
// so sums that differ from zero only by binary noise print blank too.
bool numberIsZero(double v) { return std::fabs(v) < 5e-10; }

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

    m_headerHeight = float(m_report.pageHeader().height);
    m_runLastRow = -1;
    m_startLevel = 0;

    if (m_main) {
        m_main->first();
        m_runLastRow = m_main->eof() ? -1 : m_main->recNo();
    }
    emitBand(m_state->reportBands().title, m_runLastRow);
}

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
                for (int g = 0; g < n; ++g) {
                    const int f = states[size_t(g)].breakField;
                    if (m_main->valueAt(row + 1, f) != m_main->valueAt(row, f)) {
                        breakLevel = g;
                        break;
                    }
                }
            }
            for (int g = n - 1; g >= breakLevel; --g) {
                emitBand(states[size_t(g)].footer, row);
                if (states[size_t(g)].captionField >= 0)
                    closeOutline(g);
                if (groups[size_t(g)]->keepTogether)
                    closeKeepGroup();
            }
            startLevel = breakLevel;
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
    emitBand(m_state->reportBands().summary, lastRow, Ctx{lastRow});
    flush();
    if (!m_pageOpen && m_pageNo == 0)
        startPage(lastRow);
    finishPage();
    // Pages without body bands still get their nodes.
    if (m_model->outline().empty()) {
        for (int p = 0; p < m_model->pageCount(); ++p)
            addPageNode(-1, p);
    }

    const QString total = QString::number(m_pageNo);
    const FontTable &fonts = m_model->fonts();
    for (size_t i : m_pageCountItems) {
        PageItem &it = m_model->items()[i];
        it.text = total;
        if (it.align != PageItem::Left)
            it.textWidth = float(fonts.widthMm(it.font, it.text));
    }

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
    if (m_state)
        m_state->closePipelines();
}

// --- rendering ---------------------------------------------------------------------

QVariant LayoutEngine::fieldValue(const RunState::ComponentState &s, const Ctx &ctx) const
{
    if (ctx.row >= 0 && s.pipeline == m_main)
        return s.pipeline->valueAt(ctx.row, s.field);
    return s.pipeline->value(s.field);
}

bool LayoutEngine::isZero(const QVariant &v) const
{
    if (v.isNull())
        return true;
    if (isNumberType(v.typeId()))
        return numberIsZero(v.toDouble());
    if (v.typeId() == QMetaType::QString) {
        bool ok = false;
        const double d = v.toString().trimmed().toDouble(&ok);
        return ok && numberIsZero(d);
    }
    return false;
}

void LayoutEngine::addText(std::vector<PageItem> &out, const TextComponent &c, int font, float x, float y, float w,
                           float h, QString &&text, quint8 flags)
{
    const FontTable::Entry &fe = m_model->fonts().entry(font);
    if (c.elide && !text.isEmpty())
        text = m_model->fonts().elided(font, text, w);
    PageItem it;
    it.kind = ItemKind::Text;
    it.component = &c;
    it.x = x;
    it.y = y;
    it.w = w;
    it.h = h > 0 ? h : float(fe.lineHeightMm);
    it.font = quint16(font);
    it.color = c.color.rgba();
    it.align = alignOf(c.alignment);
    it.flags = flags;
    if (!c.transparent)
        it.fill = c.background.rgba();
    if (it.align != PageItem::Left && !text.isEmpty())
        it.textWidth = float(m_model->fonts().widthMm(font, text));
    it.text = std::move(text);
    out.push_back(std::move(it));
}

float LayoutEngine::renderBand(const RunState::BandState &bandState, std::vector<PageItem> &out,
                               std::vector<float> *breaks, float dx, float dy, const Ctx &ctx)
{
    Band &band = *bandState.band;
    if (band.beforePrint)
        band.beforePrint();
    if (!band.visible)
        return 0;
    const float designHeight = float(band.height);
    float bottom = designHeight;

    const auto &components = band.components();
    Q_ASSERT(components.size() == bandState.count);
    for (quint32 i = 0; i < bandState.count; ++i) {
        Component &c = *components[i];
        if (!c.visible)
            continue;
        RunState::ComponentState &s = m_state->component(bandState.first + i);
        const QRectF &g = c.geometry;
        const float x = dx + float(g.left());
        const float y = dy + float(g.top());
        const float w = float(g.width());
        const float h = float(g.height());

        switch (c.kind()) {
        case ComponentKind::Label: {
            const auto &l = static_cast<const Label &>(c);
            addText(out, l, s.font, x, y, w, h, QString(l.text));
            break;
        }
        case ComponentKind::DBText: {
            const auto &t = static_cast<const DBText &>(c);
            const QVariant v = fieldValue(s, ctx);
            QString text = t.blankWhenZero && isZero(v) ? QString() : s.format.format(v, m_locale);
            addText(out, t, s.font, x, y, w, h, std::move(text));
            break;
        }
        case ComponentKind::Memo:
        case ComponentKind::DBMemo: {
            const auto &t = static_cast<const TextComponent &>(c);
            QString text;
            bool stretch;
            if (c.kind() == ComponentKind::Memo) {
                text = static_cast<const Memo &>(c).text;
                stretch = static_cast<const Memo &>(c).stretch;
            } else {
                text = DisplayFormat::defaultText(fieldValue(s, ctx), m_locale);
                stretch = static_cast<const DBMemo &>(c).stretch;
            }
            if (text.trimmed().isEmpty())
                break;
            const QStringList lines = m_model->fonts().wrap(s.font, text, w);
            const float lh = float(m_model->fonts().entry(s.font).lineHeightMm);
            for (qsizetype l = 0; l < lines.size(); ++l) {
                addText(out, t, s.font, x, y + float(l) * lh, w, lh, QString(lines[l]));
                if (breaks && l + 1 < lines.size())
                    breaks->push_back(y + float(l + 1) * lh);
            }
            const float needed = float(lines.size()) * lh;
            if (stretch && needed > h) {
                const float gapBelow = std::max(0.0f, designHeight - float(g.bottom()));
                bottom = std::max(bottom, float(g.top()) + needed + gapBelow);
            }
            break;
        }
        case ComponentKind::DBCalc: {
            const auto &calc = static_cast<const DBCalc &>(c);
            const double v = s.totals->value(calc.calcType);
            QString text = calc.blankWhenZero && numberIsZero(v) ? QString() : s.format.format(v, m_locale);
            addText(out, calc, s.font, x, y, w, h, std::move(text));
            break;
        }
        case ComponentKind::Variable: {
            const auto &var = static_cast<const Variable &>(c);
            QVariant &value = *s.value;
            value = var.onCalc ? var.onCalc() : QVariant();
            QString text = var.blankWhenZero && isZero(value) ? QString() : s.format.format(value, m_locale);
            addText(out, var, s.font, x, y, w, h, std::move(text));
            break;
        }
        case ComponentKind::SystemVariable: {
            const auto &sv = static_cast<const SystemVariable &>(c);
            switch (sv.variable) {
            case SystemVar::PageNumber:
                addText(out, sv, s.font, x, y, w, h, QString(), PageItem::PageNumber);
                break;
            case SystemVar::PageCount:
                addText(out, sv, s.font, x, y, w, h, QString(), PageItem::PageCount);
                break;
            default:
                addText(out, sv, s.font, x, y, w, h, s.format.formatDateTime(m_printTime, m_locale));
                break;
            }
            break;
        }
        case ComponentKind::Image: {
            const auto &img = static_cast<const Image &>(c);
            if (!img.hasPicture())
                break;
            PageItem it;
            it.kind = ItemKind::Image;
            it.component = &c;
            QRectF box(x, y, w, h);
            if (!img.stretch) {
                QSizeF s = QSizeF(img.picture().size()).scaled(box.size(), Qt::KeepAspectRatio);
                QRectF r(box.topLeft(), s);
                if (img.center)
                    r.moveCenter(box.center());
                box = r;
            }
            it.x = float(box.x());
            it.y = float(box.y());
            it.w = float(box.width());
            it.h = float(box.height());
            it.image = m_model->addImage(img.picture());
            out.push_back(std::move(it));
            break;
        }
        case ComponentKind::Line: {
            const auto &l = static_cast<const Line &>(c);
            PageItem it;
            it.kind = ItemKind::Line;
            it.component = &c;
            it.penWidth = float(l.weight);
            it.color = l.color.rgba();
            switch (l.position) {
            case LinePosition::Top: it.x = x; it.y = y; it.w = w; break;
            case LinePosition::Bottom: it.x = x; it.y = y + h; it.w = w; break;
            case LinePosition::Left: it.x = x; it.y = y; it.h = h; break;
            case LinePosition::Right: it.x = x + w; it.y = y; it.h = h; break;
            }
            out.push_back(std::move(it));
            break;
        }
        case ComponentKind::Shape: {
            const auto &s = static_cast<const Shape &>(c);
            PageItem it;
            it.kind = ItemKind::Rect;
            it.component = &c;
            it.x = x;
            it.y = y;
            it.w = w;
            it.h = h;
            it.fill = s.fill.isValid() ? s.fill.rgba() : 0;
            it.color = s.borderColor.rgba();
            it.penWidth = float(s.borderWeight);
            it.flags = s.border ? PageItem::Border : 0;
            out.push_back(std::move(it));
            break;
        }
        case ComponentKind::CheckBox: {
            const auto &cb = static_cast<const CheckBox &>(c);
            PageItem it;
            it.kind = ItemKind::CheckBox;
            it.component = &c;
            it.x = x;
            it.y = y;
            it.w = w;
            it.h = h;
            it.color = cb.color.rgba();
            it.penWidth = 0.75f;
            it.flags = cb.checked ? PageItem::Checked : 0;
            out.push_back(std::move(it));
            break;
        }
        case ComponentKind::SubReport: {
            const auto &sub = static_cast<const SubReport &>(c);
            const float used = renderSubReport(sub, m_state->subReport(s.subReport), out, breaks, x, y);
            bottom = std::max(bottom, float(g.top()) + used);
            break;
        }
        }
    }
    return band.canGrow ? bottom : designHeight;
}

float LayoutEngine::renderSubReport(const SubReport &sub, const RunState::SubReportState &bands,
                                    std::vector<PageItem> &out, std::vector<float> *breaks, float dx, float dy)
{
    m_state->resetCalcs(bands.calcs);
    const Ctx ctx;
    float y = renderBand(m_state->band(bands.title), out, nullptr, dx, dy, ctx);
    if (DataPipeline *p = sub.pipeline) {
        for (p->first(); !p->eof(); p->next()) {
            m_state->stepCalcs(bands.calcs);
            y += renderBand(m_state->band(bands.detail), out, nullptr, dx, dy + y, ctx);
            if (breaks)
                breaks->push_back(dy + y);
        }
    }
    y += renderBand(m_state->band(bands.summary), out, nullptr, dx, dy + y, ctx);
    return y;
}

// --- the band stream ---------------------------------------------------------------

void LayoutEngine::emitBand(int bandIndex, int row, const Ctx &ctx)
{
    const RunState::BandState &state = m_state->band(bandIndex);
    const Band &band = *state.band;
    if (band.height <= 0 && band.components().empty() && !band.beforePrint)
        return;
    Fragment f;
    f.row = row;
    f.itemBegin = quint32(m_arena.size());
    f.breakBegin = quint32(m_breaks.size());
    f.height = renderBand(state, m_arena, &m_breaks, 0, 0, ctx);
    // The report's title comes before any column captions.
    f.needsColumnHeader = !band.printsColumnHeader && band.kind() != BandKind::Title;
    f.itemEnd = quint32(m_arena.size());
    f.breakEnd = quint32(m_breaks.size());
    if (f.height <= 0 && f.itemEnd == f.itemBegin)
        return;
    m_frags.push_back(f);
    m_cumulative += f.height;
    if (m_openKeep.empty())
        flush();
}

void LayoutEngine::openKeepGroup()
{
    Fragment f;
    f.type = Fragment::GroupOpen;
    f.cumulative = m_cumulative;
    m_openKeep.push_back(m_frags.size());
    m_frags.push_back(f);
}

void LayoutEngine::closeKeepGroup()
{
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
            if (m_pageOpen && !m_bodyEmpty && f.height > m_bodyBottom - m_cursorY + kEps
                && f.height <= freshBodyHeight() + kEps) {
                finishPage();
            }
            break;
        case Fragment::GroupClose:
            break;
        case Fragment::OutlineOpen:
            m_outlinePending.push_back({f.level, std::move(m_outlineTitles[f.title])});
            break;
        case Fragment::OutlineClose:
            // A run that placed nothing gets no node.
            while (!m_outlinePending.empty() && m_outlinePending.back().level >= f.level)
                m_outlinePending.pop_back();
            while (!m_outlineOpen.empty() && m_outlineOpen.back().level >= f.level)
                m_outlineOpen.pop_back();
            break;
        case Fragment::BandPart:
            placeBand(f);
            break;
        }
    }
    m_frags.clear();
    m_arena.clear();
    m_breaks.clear();
    m_outlineTitles.clear();
}

// --- outline -------------------------------------------------------------------------

void LayoutEngine::openOutline(int level, int row)
{
    Fragment f;
    f.type = Fragment::OutlineOpen;
    f.level = level;
    f.title = quint32(m_outlineTitles.size());
    const QVariant caption = m_main->valueAt(row, m_state->groups()[size_t(level)].captionField);
    m_outlineTitles.push_back(DisplayFormat::defaultText(caption, m_locale).trimmed());
    m_frags.push_back(f);
    if (m_openKeep.empty())
        flush();
}

void LayoutEngine::closeOutline(int level)
{
    Fragment f;
    f.type = Fragment::OutlineClose;
    f.level = level;
    m_frags.push_back(f);
    if (m_openKeep.empty())
        flush();
}

void LayoutEngine::addPageNode(int parent, int page)
{
    OutlineNode n;
    n.title = QCoreApplication::translate("rpt::Outline", "Página %1").arg(page + 1);
    n.page = page;
    n.parent = parent;
    n.kind = OutlineNode::Page;
    m_model->addOutlineNode(std::move(n));
}

void LayoutEngine::noteOutline(float y)
{
    const int page = m_pageNo - 1;
    for (PendingNode &p : m_outlinePending) {
        while (!m_outlineOpen.empty() && m_outlineOpen.back().level >= p.level)
            m_outlineOpen.pop_back();
        OutlineNode n;
        n.title = std::move(p.title);
        n.page = page;
        n.y = y;
        n.parent = m_outlineOpen.empty() ? -1 : m_outlineOpen.back().node;
        n.kind = OutlineNode::Group;
        m_outlineOpen.push_back({p.level, m_model->addOutlineNode(std::move(n)), -1});
    }
    m_outlinePending.clear();
    if (!m_outlineOpen.empty()) {
        OpenNode &open = m_outlineOpen.back();
        if (open.lastPage != page) {
            addPageNode(open.node, page);
            open.lastPage = page;
        }
    } else if (m_outlineTopPage != page) {
        addPageNode(-1, page);
        m_outlineTopPage = page;
    }
}

// --- pages ---------------------------------------------------------------------------

void LayoutEngine::releaseRows(int row)
{
    // Bands waiting for their page print with the rows they were made
    // with, and page headers and footers with the row of their page.
    int oldest = std::min(row, m_lastRow < 0 ? row : m_lastRow);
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
    if (item.flags & PageItem::PageNumber) {
        item.text = QString::number(m_pageNo);
        if (item.align != PageItem::Left)
            item.textWidth = float(m_model->fonts().widthMm(item.font, item.text));
    }
    if (item.flags & PageItem::PageCount)
        m_pageCountItems.push_back(m_model->items().size());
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

    m_pageArena.clear();
    const float h = renderBand(m_state->band(m_state->reportBands().pageHeader), m_pageArena, nullptr, 0, 0, Ctx{row});
    for (PageItem &it : m_pageArena)
        moveItem(std::move(it), m_cursorY);
    m_headerHeight = h;
    m_cursorY += h;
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
    const float h = renderBand(state, m_pageArena, nullptr, 0, 0, Ctx{row});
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
    const float top = float(ps.pageHeight() - ps.marginBottom - m_report.pageFooter().height);
    renderBand(m_state->band(m_state->reportBands().pageFooter), m_pageArena, nullptr, 0, 0, Ctx{m_lastRow});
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
    const float dy = m_cursorY - top;
    noteOutline(m_cursorY);
    for (quint32 i = f.itemBegin; i < f.itemEnd; ++i) {
        PageItem &it = m_arena[i];
        if ((firstPart || it.y >= top - kEps) && it.y < bottom - kEps)
            moveItem(std::move(it), dy);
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
