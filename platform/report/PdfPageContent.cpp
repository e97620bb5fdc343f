/*
 * Turns the items of a page into the operators of a PDF content stream. paint() resets the tracked
 * graphics state, then walks the items in order, so later ones cover earlier ones; helpers convert
 * millimetres from the top left into points from the bottom left. Colour, line width and caps are
 * remembered to skip needless operators, so code that writes one directly has to correct the
 * tracked value. Text is tried as plain glyphs first and goes through Qt's layout when that fails;
 * both ways tell the writer's embedded faces which glyphs were used.
 */
#include "PdfPageContent.h"
#include "PdfSyntax.h"
#include "FontTable.h"
#include "PdfWriter.h"
#include "Units.h"

#include <QGlyphRun>
#include <QPainterPath>
#include <QRawFont>
#include <QTextLayout>
#include <cmath>

namespace rpt::pdf {

namespace {

constexpr double kPtPerMm = kPointsPerInch / kMmPerInch;
// A number with at most `decimals` decimals (2 or 3) and a space after it.
void appendNumber(QByteArray &out, double v, int decimals)
{
    // Rounding comes before the sign test, so -0.001 becomes "0 " and not "-0 ". With 2 decimals,
    // -12.5 becomes n = -1250, then whole 12 and frac 50, written as "-12.5 ".
    const double scale = decimals == 3 ? 1000.0 : 100.0;
    long long n = std::llround(v * scale);
    char buf[32];
    int len = 0;
    const bool negative = n < 0;
    if (negative)
        n = -n;
    long long whole = n / (long long)scale;
    int frac = int(n % (long long)scale);
    char digits[24];
    int d = 0;
    do {
        digits[d++] = char('0' + whole % 10);
        whole /= 10;
    } while (whole);
    if (negative)
        buf[len++] = '-';
    while (d)
        buf[len++] = digits[--d];
    if (frac) {
        buf[len++] = '.';
        // Stops when frac reaches 0, which drops trailing zeros: with 2 decimals a frac of 50
        // gives ".5" and 5 gives ".05".
        for (int div = int(scale) / 10; div && frac; div /= 10) {
            buf[len++] = char('0' + frac / div);
            frac %= div;
        }
    }
    buf[len++] = ' ';
    out.append(buf, len);
}

} // namespace

TextFont TextFont::of(Writer &writer, const Font &spec, double ascentMm)
{
    TextFont f;
    f.qfont = FontTable::qfontOf(spec);
    const QRawFont raw = QRawFont::fromFont(f.qfont);
    f.face = writer.faceOf(raw);
    f.sizePt = spec.size;
    f.ascentMm = ascentMm;
    f.underline = spec.underline;
    // Bold was asked for but the face found is lighter, so simpleText() has to thicken it.
    f.emboldened = spec.bold && raw.weight() < QFont::DemiBold;
    return f;
}

double PageContent::px(double mm) const
{
    return mm * kPtPerMm;
}

// For positions only, as it flips the axis; widths and heights go through px().
double PageContent::py(double mm) const
{
    return m_height - mm * kPtPerMm;
}

void PageContent::num(double v)
{
    appendNumber(m_out, v, 2);
}

// Three decimals keep the 256 levels apart, which two could not: 128 becomes 0.502.
void PageContent::colorNum(int component)
{
    appendNumber(m_out, component / 255.0, 3);
}

void PageContent::color(QRgb c, QRgb &current, const char *setter)
{
    if ((c & 0xffffff) == (current & 0xffffff))
        return;
    current = c;
    colorNum(qRed(c));
    colorNum(qGreen(c));
    colorNum(qBlue(c));
    op(setter);
}

void PageContent::lineStyle(double widthPt, bool round)
{
    if (widthPt != m_lineWidth) {
        m_lineWidth = widthPt;
        num(widthPt);
        op("w\n");
    }
    const int cap = round ? 1 : 0;
    if (cap != m_cap) {
        m_cap = cap;
        op(round ? "1 J 1 j\n" : "0 J 0 j\n");
    }
}

QByteArray PageContent::paint(std::span<const PageItem> items, const std::vector<TextFont> &fonts,
                              const std::vector<QImage> &images)
{
    m_out.clear();
    m_out.reserve(64 * 1024);
    // The PDF's initial state.
    m_fill = m_stroke = 0xff000000;
    // A value kept from an earlier page would make the setters skip an operator this page needs.
    m_lineWidth = 1;
    m_cap = 0;
    for (const PageItem &it : items) {
        switch (it.kind) {
        case ItemKind::Text:
            if (qAlpha(it.fill)) {
                fillColor(it.fill);
                rectPath(it);
                op("f\n");
            }
            if (!it.text.isEmpty())
                text(it, fonts[it.font]);
            break;
        case ItemKind::Line:
            line(it);
            break;
        case ItemKind::Rect:
            rect(it);
            break;
        case ItemKind::Image:
            image(it, images);
            break;
        case ItemKind::CheckBox:
            checkBox(it);
            break;
        }
    }
    return m_out;
}

void PageContent::text(const PageItem &it, const TextFont &font)
{
    // With x = 10, w = 50 and textWidth = 20, right alignment starts at 40 and centring at 25. A
    // text wider than its box starts left of it in both cases.
    double x = it.x;
    if (it.align == PageItem::Right)
        x = it.x + it.w - it.textWidth;
    else if (it.align == PageItem::Center)
        x = it.x + (it.w - it.textWidth) / 2.0;
    const double baseline = it.y + font.ascentMm;
    fillColor(it.color);
    // A letter and its combining mark are written as the one letter they
    // stand for when there is one: the face's own glyph, found in searches.
    if (!simpleText(it.text, font, px(x), py(baseline))) {
        // simpleText() writes nothing when it returns false, so the next attempt starts clean. "e"
        // with U+0301 fails because the mark is past kSimpleLimit; composed it is U+00E9, which is
        // below it. The layout gets the original text.
        const QString composed = it.text.normalized(QString::NormalizationForm_C);
        if (composed == it.text || !simpleText(composed, font, px(x), py(baseline)))
            laidOutText(it.text, font, px(x), py(baseline));
    }
    if (font.underline)
        underline(it, font, px(x), py(baseline));
}

bool PageContent::simpleText(const QString &text, const TextFont &font, double x, double baseline)
{
    EmbeddedFont &face = m_writer.face(font.face);
    if (!face.isEmbeddable())
        return false;
    // Looked up once; marked as used only when every character has one.
    m_glyphIds.clear();
    for (const QChar c : text) {
        const quint32 g = face.simpleGlyph(c.unicode() < 0x20 ? u' ' : c.unicode());
        if (!g)
            return false;
        m_glyphIds.push_back(g);
    }
    m_glyphs.clear();
    for (qsizetype i = 0; i < text.size(); ++i) {
        face.use(m_glyphIds[size_t(i)], text[i].unicode() < 0x20 ? u' ' : text[i].unicode());
        appendHex4(m_glyphs, m_glyphIds[size_t(i)]);
    }
    op("BT /F");
    m_out += QByteArray::number(font.face);
    m_out += ' ';
    num(font.sizePt);
    op("Tf ");
    if (font.emboldened) {
        // The face has no bold: thicken the glyphs' outlines, as Qt does.
        num(font.sizePt / 30.0);
        op("w 2 Tr ");
        // The width was written without lineStyle(), so the tracked value is set to one no real
        // width equals, and the next lineStyle() writes its own. The stroke takes the fill colour
        // that text() has just set.
        m_lineWidth = -1;
        strokeColor(m_fill);
    }
    num(x);
    num(baseline);
    op("Td <");
    m_out += m_glyphs;
    // The text rendering mode outlasts ET, so it is set back to plain filling for later text.
    op(font.emboldened ? "> Tj 0 Tr ET\n" : "> Tj ET\n");
    return true;
}

void PageContent::laidOutText(const QString &text, const TextFont &font, double x, double baseline)
{
    QTextLayout layout(text, font.qfont);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    if (!line.isValid())
        return;
    const double ascent = line.ascent();
    const QList<uint> codePoints = text.toUcs4();
    for (const QGlyphRun &run : layout.glyphRuns()) {
        const QRawFont raw = run.rawFont();
        if (!raw.isValid() || raw.pixelSize() <= 0)
            continue;
        // Layout positions count pixels down from the top of the line, so the ascent is taken off
        // below to reach the baseline. 10 pt at a pixel size of 13.33 gives s = 0.75.
        const double s = font.sizePt / raw.pixelSize();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        // Layout can substitute another face for characters the font lacks, so this may differ
        // from font.face.
        const int faceIndex = m_writer.faceOf(raw);
        EmbeddedFont &face = m_writer.face(faceIndex);
        if (face.isEmbeddable()) {
            // Which character each glyph shows, where the face's own map says.
            for (const uint cp : codePoints) {
                const char32_t c = char32_t(cp);
                const QList<quint32> g = raw.glyphIndexesForString(QString::fromUcs4(&c, 1));
                // A ligature or substituted form matches no single character; it gets none here
                // and is just marked as used below.
                if (g.size() == 1 && glyphs.contains(g.first()))
                    face.use(g.first(), cp);
            }
            op("BT /F");
            m_out += QByteArray::number(faceIndex);
            m_out += ' ';
            num(font.sizePt);
            op("Tf\n");
            for (qsizetype i = 0; i < glyphs.size(); ++i) {
                face.use(glyphs[i], 0);
                op("1 0 0 1 ");
                num(x + positions[i].x() * s);
                num(baseline - (positions[i].y() - ascent) * s);
                op("Tm <");
                appendHex4(m_out, glyphs[i]);
                op("> Tj\n");
            }
            op("ET\n");
            continue;
        }
        // No TrueType outlines to embed: the glyphs are painted as shapes.
        for (qsizetype i = 0; i < glyphs.size(); ++i) {
            const QPainterPath path = raw.pathForGlyph(glyphs[i]);
            const double gx = x + positions[i].x() * s;
            const double gy = baseline - (positions[i].y() - ascent) * s;
            for (int e = 0; e < path.elementCount(); ++e) {
                const QPainterPath::Element el = path.elementAt(e);
                num(gx + el.x * s);
                num(gy - el.y * s);
                if (el.type == QPainterPath::MoveToElement) {
                    op("m\n");
                } else if (el.type == QPainterPath::LineToElement) {
                    op("l\n");
                } else if (el.type == QPainterPath::CurveToElement && e + 2 < path.elementCount()) {
                    // Qt stores a cubic curve as three elements. The first control point is
                    // already written above; this adds the second one and the end point, and e
                    // then skips both.
                    for (int k = 1; k <= 2; ++k) {
                        num(gx + path.elementAt(e + k).x * s);
                        num(gy - path.elementAt(e + k).y * s);
                    }
                    op("c\n");
                    e += 2;
                } else {
                    op("l\n");
                }
            }
            // One fill for the whole glyph, so that inner contours can cut holes. A glyph without
            // a shape, such as a space, writes nothing.
            if (path.elementCount())
                op("f\n");
        }
    }
}

void PageContent::underline(const PageItem &it, const TextFont &font, double x, double baseline)
{
    const QRawFont raw = m_writer.face(font.face).raw();
    // Metrics come from the item's own face, even where the layout used others. Without a pixel
    // size the line falls on the baseline, 0.1 pt thick.
    const double s = raw.pixelSize() > 0 ? font.sizePt / raw.pixelSize() : 0.0;
    const double thickness = std::max(0.1, raw.lineThickness() * s);
    const double y = baseline - raw.underlinePosition() * s;
    strokeColor(it.color);
    lineStyle(thickness, false);
    num(x);
    num(y);
    op("m ");
    num(x + px(it.textWidth));
    num(y);
    op("l S\n");
}

// The caller must add f, S or B next, with colours and line style set beforehand, since PDF allows
// no state changes between a path and its painting.
void PageContent::rectPath(const PageItem &it)
{
    num(px(it.x));
    num(py(it.y + it.h));
    num(px(it.w));
    num(px(it.h));
    op("re ");
}

void PageContent::line(const PageItem &it)
{
    strokeColor(it.color);
    lineStyle(it.penWidth, false);
    num(px(it.x));
    num(py(it.y));
    op("m ");
    // Here w and h are the offset to the end point, not the size of a box.
    num(px(it.x + it.w));
    num(py(it.y + it.h));
    op("l S\n");
}

void PageContent::rect(const PageItem &it)
{
    const bool border = it.flags & PageItem::Border;
    const bool filled = qAlpha(it.fill);
    if (!border && !filled)
        return;
    if (filled)
        fillColor(it.fill);
    if (border) {
        strokeColor(it.color);
        lineStyle(it.penWidth, false);
    }
    rectPath(it);
    op(border && filled ? "B\n" : border ? "S\n" : "f\n");
}

void PageContent::checkBox(const PageItem &it)
{
    strokeColor(it.color);
    lineStyle(it.penWidth, false);
    rectPath(it);
    op("S\n");
    if (!it.isChecked())
        return;
    // The box is already stroked, so the new width touches just the tick. In a 10 by 10 box its
    // points are (2, 5.2), (4.2, 7.6) and (8, 2.4) from the top left.
    lineStyle(2.0, true);
    num(px(it.x + it.w * 0.20));
    num(py(it.y + it.h * 0.52));
    op("m ");
    num(px(it.x + it.w * 0.42));
    num(py(it.y + it.h * 0.76));
    op("l ");
    num(px(it.x + it.w * 0.80));
    num(py(it.y + it.h * 0.24));
    op("l S\n");
}

void PageContent::image(const PageItem &it, const std::vector<QImage> &images)
{
    if (it.image >= images.size() || images[it.image].isNull())
        return;
    const int name = m_writer.imageOf(it.image, images[it.image]);
    // A PDF image fills the unit square, which the matrix stretches to w by h with its lower left
    // corner at x, y + h. q and Q confine the matrix to this image.
    op("q ");
    num(px(it.w));
    op("0 0 ");
    num(px(it.h));
    num(px(it.x));
    num(py(it.y + it.h));
    op("cm /Im");
    m_out += QByteArray::number(name);
    op(" Do Q\n");
}

} // namespace rpt::pdf
