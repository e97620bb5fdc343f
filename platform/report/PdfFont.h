#pragma once
#include <QByteArray>
#include <QRawFont>
#include <QString>
#include <vector>

namespace rpt::pdf {

// One font face as the PDF writer embeds it: a TrueType face written at the
// end of the document as a Type 0 font holding only the glyphs the pages
// used. Glyphs keep their numbers (Identity), so pages are written before
// the subset is known. Faces without TrueType outlines are not embedded:
// their glyphs are painted as outlines instead.
class EmbeddedFont
{
public:
    EmbeddedFont(const QRawFont &raw, int ordinal);

    // Faces that give the same key are the same face.
    static QString keyOf(const QRawFont &raw);

    bool isEmbeddable() const { return m_embeddable; }
    const QRawFont &raw() const { return m_raw; }

    // The glyph of a character below U+0300 without shaping; 0 when the face
    // lacks it (the text then needs the full text layout).
    quint32 simpleGlyph(char16_t c)
    {
        if (c >= kSimpleLimit)
            return 0;
        qint32 &g = m_simpleGlyphs[c];
        if (g < 0)
            g = qint32(lookUpGlyph(c));
        return quint32(g);
    }
    static constexpr char16_t kSimpleLimit = 0x300;

    // Records that a page shows `glyph`, for the text `unicode` (0: none).
    void use(quint32 glyph, char32_t unicode)
    {
        if (glyph >= m_used.size())
            return;
        m_used[glyph] = true;
        if (unicode && !m_unicode[glyph])
            m_unicode[glyph] = unicode;
    }

    // The parts of the Type 0 font, once every page is written.
    QByteArray baseFontName() const;                // "/ABCDEF+PostScriptName"
    QByteArray subsetFile() const;                  // the TrueType file
    QByteArray widthsArray() const;                 // the /W array
    QByteArray toUnicodeCMap() const;
    QByteArray descriptorMetrics() const;           // /Flags ... /StemV of the descriptor

private:
    quint32 lookUpGlyph(char16_t c) const;
    double widthOf(quint32 glyph) const;   // in 1/1000 em

    QRawFont m_raw;
    int m_ordinal = 0;
    bool m_embeddable = false;
    int m_unitsPerEm = 1000;
    QByteArray m_head, m_hhea, m_hmtx, m_loca, m_glyf;
    std::vector<qint32> m_simpleGlyphs;
    std::vector<bool> m_used;
    std::vector<char32_t> m_unicode;
};

} // namespace rpt::pdf
