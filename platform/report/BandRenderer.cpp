/*
 * Lays out one band at a time as page items in millimetres, with the values the run state holds
 * for its components. render() walks the components in step with their states and appends to the
 * caller's list, text going through addText(). A sub-report calls render() again for each of its
 * own bands, stacked downwards, and the height it used comes back to stretch the band that holds
 * it. Fonts and images belong to the page model, and line marks are collected only while a list
 * for them is set.
 */
#include "BandRenderer_p.h"
#include "BarChart.h"
#include "CalcAccumulator_p.h"
#include "DataPipeline.h"
#include "Report.h"

#include <QScopeGuard>
#include <algorithm>
#include <cmath>

namespace rpt {

namespace {

// Bool is left out, so a false value is not blanked as a zero.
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

// Only the horizontal part counts, and right wins over centre. Anything else, justified text
// included, goes left.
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

// An item that fills the component's box.
PageItem boxItem(ItemKind kind, const Component &c, float x, float y, float w, float h)
{
    // Fields not set here keep the defaults of PageItem, and callers add colours, pen and flags.
    PageItem it;
    it.kind = kind;
    it.component = &c;
    it.x = x;
    it.y = y;
    it.w = w;
    it.h = h;
    return it;
}

} // namespace

BandRenderer::BandRenderer(RunState &state, PageModel &model, DataPipeline *main, const QDateTime &printTime)
    : m_state(state), m_model(model), m_main(main), m_printTime(printTime)
{
}

QVariant BandRenderer::fieldValue(const RunState::ComponentState &s, int row) const
{
    // The row number means something only in the main pipeline. A field of another pipeline is
    // read at that pipeline's cursor even when `row` is 0 or more.
    if (row >= 0 && s.pipeline == m_main)
        return s.pipeline->valueAt(row, s.field);
    return s.pipeline->value(s.field);
}

bool BandRenderer::isZero(const QVariant &v) const
{
    // A null counts as zero, so blankWhenZero also hides what the format would print for a null.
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

// Appends exactly one item, which renderChart() relies on to find it again. The text is consumed,
// so callers pass a copy of anything they keep.
void BandRenderer::addText(std::vector<PageItem> &out, const TextComponent &c, int font, float x, float y, float w,
                           float h, QString &&text, quint8 flags)
{
    const FontTable::Entry &fe = m_model.fonts().entry(font);
    // Cut before it is measured below, so that textWidth belongs to the text that prints.
    if (c.elide && !text.isEmpty())
        text = m_model.fonts().elided(font, text, w);
    PageItem it;
    it.kind = ItemKind::Text;
    it.component = &c;
    it.x = x;
    it.y = y;
    it.w = w;
    // A box without height takes one line of the font.
    it.h = h > 0 ? h : float(fe.lineHeightMm);
    it.font = quint16(font);
    it.color = c.color.rgba();
    it.align = alignOf(c.alignment);
    it.flags = flags;
    if (!c.transparent)
        it.fill = c.background.rgba();
    // Left-aligned text starts at x and needs no width; right and centred text is measured once
    // here.
    if (it.align != PageItem::Left && !text.isEmpty())
        it.textWidth = float(m_model.fonts().widthMm(font, text));
    it.text = std::move(text);
    out.push_back(std::move(it));
}

// Heights in `breaks` come in component order, not sorted: two memos side by side each add their
// own run of heights.
float BandRenderer::render(const RunState::BandState &bandState, std::vector<PageItem> &out,
                           std::vector<float> *breaks, float dx, float dy, int row)
{
    Band &band = *bandState.band;
    // Runs before `visible` and `height` are read, so the handler can change both for this very
    // instance. It is called for a hidden band too, as it may be what shows it again.
    if (band.beforePrint)
        band.beforePrint();
    // A hidden band adds no items, marks or breaks, and its sub-reports do not run.
    if (!band.visible)
        return 0;
    const float designHeight = float(band.height);
    // Starts at the design height, so a band can stretch but never shrink.
    float bottom = designHeight;

    // The band's own line goes before the lines its sub-reports add.
    const bool marked = m_marks && band.lineKey && band.kind() != BandKind::PageHeader
                        && band.kind() != BandKind::PageFooter && band.kind() != BandKind::ColumnHeader;
    // An index, not a pointer: sub-reports may append marks to the same vector and move its
    // storage.
    size_t mark = 0;
    QRectF box;
    if (marked) {
        mark = m_marks->size();
        // Takes its place in the list now with an empty box, which is filled in once all
        // components are done.
        m_marks->push_back({QRectF(), band.lineKey()});
    }

    const auto &components = band.components();
    // States are matched to components by position alone, so the band must hold the same
    // components, in the same order, as when its state was made.
    Q_ASSERT(components.size() == bandState.count);
    for (quint32 i = 0; i < bandState.count; ++i) {
        Component &c = *components[i];
        // Skipping still advances `i`, so the later components keep their own states. The onCalc
        // of a hidden Variable is not called.
        if (!c.visible)
            continue;
        const size_t itemsBefore = out.size();
        // Runs at the end of each pass, whichever case was taken and wherever it broke off, and
        // adds the items this component appended. Those of a sub-report are left out, since its
        // bands carry marks of their own.
        const auto growBox = qScopeGuard([&] {
            if (marked && c.kind() != ComponentKind::SubReport)
                for (size_t k = itemsBefore; k < out.size(); ++k)
                    box |= out[k].rect();
        });
        RunState::ComponentState &s = m_state.component(bandState.first + i);
        const QRectF &g = c.geometry;
        // Geometry is relative to the band, and `dx` and `dy` move it into the fragment.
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
            const QVariant v = fieldValue(s, row);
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
                text = DisplayFormat::defaultText(fieldValue(s, row), m_locale);
                stretch = static_cast<const DBMemo &>(c).stretch;
            }
            // A blank memo leaves nothing, not even its background, and does not stretch the band.
            if (text.trimmed().isEmpty())
                break;
            const QStringList lines = m_model.fonts().wrap(s.font, text, w);
            const float lh = float(m_model.fonts().entry(s.font).lineHeightMm);
            for (qsizetype l = 0; l < lines.size(); ++l) {
                addText(out, t, s.font, x, y + float(l) * lh, w, lh, QString(lines[l]));
                // No break after the last line. Three lines of 4 mm starting at y = 10 give breaks
                // at 14 and 18.
                if (breaks && l + 1 < lines.size())
                    breaks->push_back(y + float(l + 1) * lh);
            }
            const float needed = float(lines.size()) * lh;
            if (stretch && needed > h) {
                // Keeps the designed space under the memo. In a 20 mm band with a memo from 5 to
                // 15, four lines of 4 mm need 16, so the band ends at 5 + 16 + 5 = 26. Other
                // components stay where they were designed.
                const float gapBelow = std::max(0.0f, designHeight - float(g.bottom()));
                bottom = std::max(bottom, float(g.top()) + needed + gapBelow);
            }
            break;
        }
        case ComponentKind::DBCalc: {
            const auto &calc = static_cast<const DBCalc &>(c);
            // The total as far as the rows have been stepped, so the same DBCalc gives a running
            // total in a detail band and the full one in a summary.
            const double v = s.totals->value(calc.calcType);
            QString text = calc.blankWhenZero && numberIsZero(v) ? QString() : s.format.format(v, m_locale);
            addText(out, calc, s.font, x, y, w, h, std::move(text));
            break;
        }
        case ComponentKind::Variable: {
            const auto &var = static_cast<const Variable &>(c);
            QVariant &value = *s.value;
            // Worked out anew on each printing and left in the run state afterwards; without a
            // handler the value is null.
            value = var.onCalc ? var.onCalc() : QVariant();
            QString text = var.blankWhenZero && isZero(value) ? QString() : s.format.format(value, m_locale);
            addText(out, var, s.font, x, y, w, h, std::move(text));
            break;
        }
        case ComponentKind::SystemVariable: {
            const auto &sv = static_cast<const SystemVariable &>(c);
            switch (sv.variable) {
            case SystemVar::PageNumber:
                // The renderer does not know the page, so the item carries a flag and empty text,
                // and no width is measured for it.
                addText(out, sv, s.font, x, y, w, h, QString(), PageItem::PageNumber);
                break;
            case SystemVar::PageCount:
                addText(out, sv, s.font, x, y, w, h, QString(), PageItem::PageCount);
                break;
            default:
                // The other system variables all print the one moment given to the constructor, so
                // every page shows the same time.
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
            // Hides the outer `box` of the line mark, which the guard above extends from the
            // finished item.
            QRectF box(x, y, w, h);
            if (!img.stretch) {
                // Only the proportions of the pixel size matter: a 400 x 200 picture in a 30 x 30
                // mm box becomes 30 x 15, and centring moves it down by 7.5.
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
            it.image = m_model.addImage(img.picture());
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
            // The line lies on one edge of the component's box, and only its length along that
            // edge is set.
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
            PageItem it = boxItem(ItemKind::Rect, c, x, y, w, h);
            // An invalid QColor would give opaque black, so "no fill" is written as 0, fully
            // transparent.
            it.fill = s.fill.isValid() ? s.fill.rgba() : 0;
            it.color = s.borderColor.rgba();
            it.penWidth = float(s.borderWeight);
            it.flags = s.border ? PageItem::Border : 0;
            out.push_back(std::move(it));
            break;
        }
        case ComponentKind::CheckBox: {
            const auto &cb = static_cast<const CheckBox &>(c);
            PageItem it = boxItem(ItemKind::CheckBox, c, x, y, w, h);
            it.color = cb.color.rgba();
            it.penWidth = 0.75f;
            it.flags = cb.checked ? PageItem::Checked : 0;
            out.push_back(std::move(it));
            break;
        }
        case ComponentKind::BarChart:
            renderChart(static_cast<const BarChart &>(c), s.font, out, x, y);
            break;
        case ComponentKind::SubReport: {
            const auto &sub = static_cast<const SubReport &>(c);
            const float used = renderSubReport(sub, m_state.subReport(s.subReport), out, breaks, x, y);
            // The height used counts from the component's top. At 6 mm with 40 mm of rows the band
            // reaches 46; unlike for a memo, no space below is added.
            bottom = std::max(bottom, float(g.top()) + used);
            break;
        }
        }
    }
    if (marked)
        (*m_marks)[mark].box = box;
    // Without canGrow only the returned height is held to the design; the items stay as they were
    // laid out.
    return band.canGrow ? bottom : designHeight;
}

void BandRenderer::renderChart(const BarChart &chart, int font, std::vector<PageItem> &out, float x, float y)
{
    const FontTable &fonts = m_model.fonts();
    // The chart lays itself out with the font measures passed in and returns marks relative to its
    // own corner, which are moved by `x` and `y` here.
    const auto marks = chart.layOut([&](const QString &text) { return fonts.widthMm(font, text); },
                                    fonts.entry(font).lineHeightMm);
    for (const BarChart::Mark &m : marks) {
        const float mx = x + float(m.mm.x()), my = y + float(m.mm.y());
        const float mw = float(m.mm.width()), mh = float(m.mm.height());
        switch (m.kind) {
        case BarChart::Mark::Text: {
            const size_t at = out.size();
            addText(out, chart, font, mx, my, mw, mh, QString(m.text));
            // The colour and alignment come from the mark, replacing those addText() took from the
            // chart component.
            PageItem &it = out[at];
            it.color = m.color.rgba();
            it.align = alignOf(m.alignment);
            // Each text is cut to its own box.
            it.text = fonts.elided(font, it.text, mw);
            // Measured again, because addText() went by the chart's own alignment and by the text
            // before this cut.
            it.textWidth = it.align != PageItem::Left && !it.text.isEmpty() ? float(fonts.widthMm(font, it.text)) : 0;
            break;
        }
        case BarChart::Mark::Line: {
            PageItem it = boxItem(ItemKind::Line, chart, mx, my, mw, mh);
            it.penWidth = 0.5f;
            it.color = m.color.rgba();
            out.push_back(std::move(it));
            break;
        }
        case BarChart::Mark::Rect: {
            PageItem it = boxItem(ItemKind::Rect, chart, mx, my, mw, mh);
            it.fill = m.color.rgba();
            // A factor of 150 divides the brightness by 1.5, so a value of 210 gives a border of
            // 140.
            it.color = m.color.darker(150).rgba();
            it.penWidth = 0.3f;
            it.flags = PageItem::Border;
            out.push_back(std::move(it));
            break;
        }
        }
    }
}

float BandRenderer::renderSubReport(const SubReport &sub, const RunState::SubReportState &bands,
                                    std::vector<PageItem> &out, std::vector<float> *breaks, float dx, float dy)
{
    // Each printing of the sub-report starts its totals afresh, so nothing carries over from the
    // previous row of the band that holds it.
    m_state.resetCalcs(bands.calcs);
    // A sub-report's bands read their own pipeline's current row.
    constexpr int row = -1;
    // The inner bands get no `breaks`: a sub-report may be split between its rows, but not inside
    // one of its bands.
    float y = render(m_state.band(bands.title), out, nullptr, dx, dy, row);
    // Without a pipeline only the title and the summary print.
    if (DataPipeline *p = sub.pipeline) {
        for (p->first(); !p->eof(); p->next()) {
            // Stepped before the row is rendered, so a total in the detail includes its own row:
            // values 10 and 20 print 10 and 30.
            m_state.stepCalcs(bands.calcs);
            y += render(m_state.band(bands.detail), out, nullptr, dx, dy + y, row);
            // With `dy` 10, a 5 mm title and two 4 mm rows, the breaks are 19 and 23. There is
            // none between title and first row, which keeps them together. A row whose band is
            // hidden adds no height and repeats the previous value.
            if (breaks)
                breaks->push_back(dy + y);
        }
    }
    // Comes after the loop, when the totals cover every row and the pipeline stands past its last
    // one.
    y += render(m_state.band(bands.summary), out, nullptr, dx, dy + y, row);
    return y;
}

} // namespace rpt
