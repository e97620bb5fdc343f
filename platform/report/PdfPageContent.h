#pragma once
#include "PageModel.h"

#include <QByteArray>
#include <QFont>
#include <QImage>
#include <span>
#include <vector>

namespace rpt::pdf {

class Writer;

// A font of the report as the PDF pages use it.
struct TextFont
{
    QFont qfont;            // for texts that need the full text layout
    int face = -1;          // its face in the writer
    double sizePt = 10;
    double ascentMm = 0;
    bool underline = false;
    bool emboldened = false;   // bold asked for, but the face is not bold

    // Built in the thread that writes the pages.
    static TextFont of(Writer &writer, const Font &spec, double ascentMm);
};

// One page's items as a PDF content stream: the same marks PagePainter
// paints on screen, written as PDF operators. Texts go out as the glyphs of
// their font with the font's own advances, which are the widths the layout
// measured; a text that needs shaping or a fallback font goes through Qt's
// text layout.
class PageContent
{
public:
    PageContent(Writer &writer, double pageHeightPt) : m_writer(writer), m_height(pageHeightPt) {}

    QByteArray paint(std::span<const PageItem> items, const std::vector<TextFont> &fonts,
                     const std::vector<QImage> &images);

private:
    void text(const PageItem &it, const TextFont &font);
    bool simpleText(const QString &text, const TextFont &font, double x, double baseline);
    void laidOutText(const QString &text, const TextFont &font, double x, double baseline);
    void underline(const PageItem &it, const TextFont &font, double x, double baseline);
    void rectPath(const PageItem &it);
    void line(const PageItem &it);
    void rect(const PageItem &it);
    void checkBox(const PageItem &it);
    void image(const PageItem &it, const std::vector<QImage> &images);

    void fillColor(QRgb c) { color(c, m_fill, "rg\n"); }
    void strokeColor(QRgb c) { color(c, m_stroke, "RG\n"); }
    void color(QRgb c, QRgb &current, const char *setter);
    void lineStyle(double widthPt, bool round);
    void num(double v);
    void colorNum(int component);
    void op(const char *s) { m_out += s; }
    double px(double mm) const;   // x in points
    double py(double mm) const;   // y in points, from the page's bottom

    Writer &m_writer;
    double m_height;
    QByteArray m_out;
    QByteArray m_glyphs;   // scratch: a text's glyphs in hex
    std::vector<quint32> m_glyphIds;   // scratch: a text's glyphs
    QRgb m_fill = 0;
    QRgb m_stroke = 0;
    double m_lineWidth = -1;
    int m_cap = -1;
};

} // namespace rpt::pdf
