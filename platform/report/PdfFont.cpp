/*
 * Reads a TrueType face's tables and builds what a PDF needs to embed part of it: the reduced font
 * file, its name, glyph widths, character map and descriptor figures. Glyphs keep their numbers in
 * the reduced file, where unused ones merely lose their outlines, so all these parts speak of the
 * same numbers. They reflect the glyphs marked in m_used at the time of the call, so build them
 * after the last glyph is marked.
 */
#include "PdfFont.h"
#include "PdfSyntax.h"

#include <QtEndian>
#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace rpt::pdf {

namespace {

// Reads past the end give 0, so short or absent tables turn into zeros that the callers handle.
quint16 u16(const QByteArray &t, qsizetype at)
{
    return at + 2 <= t.size() ? qFromBigEndian<quint16>(t.constData() + at) : 0;
}

qint16 i16(const QByteArray &t, qsizetype at)
{
    return qint16(u16(t, at));
}

quint32 u32(const QByteArray &t, qsizetype at)
{
    return at + 4 <= t.size() ? qFromBigEndian<quint32>(t.constData() + at) : 0;
}

// Overwrites in place without a bounds check: the bytes must exist already.
void put16(QByteArray &t, qsizetype at, quint16 v)
{
    qToBigEndian<quint16>(v, t.data() + at);
}

void put32(QByteArray &t, qsizetype at, quint32 v)
{
    qToBigEndian<quint32>(v, t.data() + at);
}

void append16(QByteArray &t, quint16 v)
{
    char b[2];
    qToBigEndian<quint16>(v, b);
    t.append(b, 2);
}

void append32(QByteArray &t, quint32 v)
{
    char b[4];
    qToBigEndian<quint32>(v, b);
    t.append(b, 4);
}

// Sum of the big-endian 32-bit words, wrapping around, with a short tail filled up with zeros: the
// bytes 00 00 00 01 02 give 0x02000001. The zeros match the file's padding, so unpadded table data
// gives the right sum.
quint32 checksum(const QByteArray &t)
{
    quint32 sum = 0;
    const qsizetype words = (t.size() + 3) / 4;
    for (qsizetype i = 0; i < words; ++i) {
        quint32 w = 0;
        for (int k = 0; k < 4; ++k) {
            const qsizetype at = i * 4 + k;
            w = (w << 8) | (at < t.size() ? quint8(t[at]) : 0u);
        }
        sum += w;
    }
    return sum;
}

QByteArray tableOf(const QRawFont &raw, const char *tag)
{
    return raw.fontTable(tag);
}

void appendNumber(QByteArray &out, double v)
{
    // PDF has no exponent notation; rounding to hundredths keeps 'g' from using it for tiny
    // values. 556.152 becomes 556.15 and 500 stays 500.
    out += QByteArray::number(std::round(v * 100.0) / 100.0, 'g', 10);
}

// A character as UTF-16 in hex, for the ToUnicode map.
void appendUtf16Hex(QByteArray &out, char32_t c)
{
    if (c > 0xFFFF) {
        // Beyond 0xFFFF a character takes a surrogate pair: U+1F600 becomes D83D DE00.
        appendHex4(out, 0xD800 + ((c - 0x10000) >> 10));
        appendHex4(out, 0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
        appendHex4(out, c);
    }
}

} // namespace

EmbeddedFont::EmbeddedFont(const QRawFont &raw, int ordinal)
    : m_raw(raw), m_ordinal(ordinal), m_simpleGlyphs(kSimpleLimit, -1)
{
    m_head = tableOf(raw, "head");
    m_hhea = tableOf(raw, "hhea");
    m_hmtx = tableOf(raw, "hmtx");
    m_loca = tableOf(raw, "loca");
    m_glyf = tableOf(raw, "glyf");
    const QByteArray maxp = tableOf(raw, "maxp");
    const int glyphs = u16(maxp, 4);
    // The lower limit also prevents a division by zero when the head table is missing.
    m_unitsPerEm = std::max<int>(16, u16(m_head, 18));
    const bool longLoca = i16(m_head, 50) == 1;
    // The sizes cover the fixed offsets read later. The loca table needs one entry more than there
    // are glyphs, since a glyph ends where the next begins: 100 glyphs with short offsets take 202
    // bytes. Faces without a glyf table, such as those with CFF outlines, do not qualify.
    m_embeddable = m_head.size() >= 54 && m_hhea.size() >= 36 && !m_hmtx.isEmpty() && !m_glyf.isEmpty()
                   && glyphs > 0 && m_loca.size() >= (glyphs + 1) * (longLoca ? 4 : 2);
    m_used.assign(size_t(glyphs), false);
    m_unicode.assign(size_t(glyphs), 0);
}

// The size is left out, so one face at several sizes has a single key.
QString EmbeddedFont::keyOf(const QRawFont &raw)
{
    return raw.familyName() + u'|' + raw.styleName() + u'|' + QString::number(raw.weight()) + u'|'
           + QString::number(int(raw.style()));
}

quint32 EmbeddedFont::lookUpGlyph(char16_t c) const
{
    const QList<quint32> glyphs = m_raw.glyphIndexesForString(QString(QChar(c)));
    // Anything but exactly one glyph counts as the missing glyph, 0.
    return glyphs.size() == 1 ? glyphs.first() : 0;
}

double EmbeddedFont::widthOf(quint32 glyph) const
{
    const int metrics = std::max<int>(1, u16(m_hhea, 34));
    // Glyphs beyond the last metrics entry share its advance: with 3 entries, glyph 10 uses entry
    // 2. An advance of 1139 at 2048 units per em comes to about 556.15 thousandths.
    const quint32 entry = std::min<quint32>(glyph, quint32(metrics - 1));
    return u16(m_hmtx, qsizetype(entry) * 4) * 1000.0 / m_unitsPerEm;
}

QByteArray EmbeddedFont::baseFontName() const
{
    QByteArray postscript;
    const QByteArray names = tableOf(m_raw, "name");
    const int count = u16(names, 2);
    const int strings = u16(names, 4);
    // The PostScript name has id 6. The first pass looks for platform 3, whose names have two
    // bytes per character, of which the low one is taken; the second for platform 1, with one byte
    // each.
    for (int pass = 0; pass < 2 && postscript.isEmpty(); ++pass) {
        for (int i = 0; i < count; ++i) {
            const qsizetype rec = 6 + qsizetype(i) * 12;
            const int platform = u16(names, rec);
            if (u16(names, rec + 6) != 6 || platform != (pass == 0 ? 3 : 1))
                continue;
            const int length = u16(names, rec + 8);
            const qsizetype at = strings + u16(names, rec + 10);
            if (at + length > names.size())
                continue;
            for (int k = 0; k < length; k += platform == 3 ? 2 : 1)
                postscript += names[at + k + (platform == 3 ? 1 : 0)];
            break;
        }
    }
    if (postscript.isEmpty())
        postscript = (m_raw.familyName() + u'-' + m_raw.styleName()).toLatin1();
    QByteArray name;
    // Only characters that need no escaping in a PDF name get through; a space or slash would end
    // the name early.
    for (const char c : std::as_const(postscript)) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_'
            || c == '.')
            name += c;
    }
    // The subset's tag: six capitals, its own for each face of the document.
    QByteArray tag(6, 'A');
    // The ordinal in base 26, filled from the right: 0 gives AAAAAA and 27 gives AAAABB.
    for (int i = 5, n = m_ordinal; i >= 0 && n > 0; --i, n /= 26)
        tag[i] = char('A' + n % 26);
    return '/' + tag + '+' + (name.isEmpty() ? QByteArray("Font") : name);
}

// Relies on the constructor's checks for an embeddable face: there must be a glyph 0, and the head
// table must be long enough to patch.
QByteArray EmbeddedFont::subsetFile() const
{
    const size_t glyphs = m_used.size();
    const bool longLoca = i16(m_head, 50) == 1;
    auto offsetOf = [&](size_t g) -> quint32 {
        // Short entries hold half the offset: 300 means byte 600.
        return longLoca ? u32(m_loca, qsizetype(g) * 4) : quint32(u16(m_loca, qsizetype(g) * 2)) * 2;
    };

    // The used glyphs, the missing glyph, and every glyph a composite one
    // is built of.
    std::vector<bool> keep = m_used;
    keep[0] = true;
    std::vector<quint32> pending;
    for (size_t g = 0; g < glyphs; ++g)
        if (keep[g])
            pending.push_back(quint32(g));
    while (!pending.empty()) {
        const quint32 g = pending.back();
        pending.pop_back();
        const quint32 start = offsetOf(g), end = offsetOf(g + 1);
        // A contour count of zero or more marks a simple glyph, which has no parts to follow.
        if (end <= start + 10 || end > quint32(m_glyf.size()) || i16(m_glyf, start) >= 0)
            continue;
        qsizetype at = start + 10;
        for (;;) {
            const quint16 flags = u16(m_glyf, at);
            const quint16 part = u16(m_glyf, at + 2);
            // Glyphs already kept are not queued again, so the loop ends even when composites
            // refer to each other.
            if (part < glyphs && !keep[part]) {
                keep[part] = true;
                pending.push_back(part);
            }
            // Steps over one part: flags and glyph number, then arguments as words or bytes, then
            // a scale of 2, 4 or 8 bytes if present. Flags 0x0021 mean 4 + 4 = 8 bytes with
            // another part following.
            at += 4 + ((flags & 0x0001) ? 4 : 2);
            if (flags & 0x0008)
                at += 2;
            else if (flags & 0x0040)
                at += 4;
            else if (flags & 0x0080)
                at += 8;
            if (!(flags & 0x0020) || at >= qsizetype(end))
                break;
        }
    }

    QByteArray glyf, loca;
    loca.reserve(qsizetype(glyphs + 1) * 4);
    for (size_t g = 0; g < glyphs; ++g) {
        // Dropped glyphs get an entry as well. Its start equals the next one's, which means no
        // outline and keeps the numbering intact.
        append32(loca, quint32(glyf.size()));
        const quint32 start = offsetOf(g), end = offsetOf(g + 1);
        if (keep[g] && end > start && end <= quint32(m_glyf.size())) {
            glyf.append(m_glyf.constData() + start, end - start);
            while (glyf.size() % 4)
                glyf.append('\0');
        }
    }
    append32(loca, quint32(glyf.size()));

    QByteArray head = m_head;
    put32(head, 8, 0);    // checkSumAdjustment, set below
    put16(head, 50, 1);   // long offsets

    // Tables in tag order; hinting tables when the face has them.
    std::map<QByteArray, QByteArray> tables;
    tables["head"] = head;
    tables["hhea"] = m_hhea;
    tables["hmtx"] = m_hmtx;
    tables["maxp"] = tableOf(m_raw, "maxp");
    tables["loca"] = loca;
    tables["glyf"] = glyf;
    for (const char *tag : {"cvt ", "fpgm", "prep"}) {
        const QByteArray t = tableOf(m_raw, tag);
        if (!t.isEmpty())
            tables[tag] = t;
    }

    const quint16 count = quint16(tables.size());
    quint16 power = 1, log2 = 0;
    // Finds the largest power of two within the table count for the directory's search fields: 9
    // tables give 8 and 3, so 128, 3 and 16 are written.
    while (power * 2 <= count) {
        power *= 2;
        ++log2;
    }
    QByteArray out;
    append32(out, 0x00010000);
    append16(out, count);
    append16(out, quint16(power * 16));
    append16(out, log2);
    append16(out, quint16(count * 16 - power * 16));
    // Data begins after the 12-byte header and 16 bytes per table, at 156 for 9 tables. Offsets
    // advance by padded sizes, so the loop that writes the data must pad in the same way and
    // order.
    quint32 offset = 12 + 16u * count;
    qsizetype headAt = 0;
    for (const auto &[tag, data] : tables) {
        out.append(tag.constData(), 4);
        append32(out, checksum(data));
        append32(out, offset);
        append32(out, quint32(data.size()));
        if (tag == "head")
            headAt = offset;
        offset += quint32((data.size() + 3) & ~3);
    }
    for (const auto &[tag, data] : tables) {
        out += data;
        while (out.size() % 4)
            out.append('\0');
    }
    // Has to come last: the sum covers the whole file with this field still zero, and the result
    // makes the file add up to the constant the format requires.
    put32(out, headAt + 8, 0xB1B0AFBAu - checksum(out));
    return out;
}

QByteArray EmbeddedFont::widthsArray() const
{
    QByteArray out = "[";
    size_t g = 0;
    // Each run of neighbouring used glyphs becomes one entry: glyphs 3, 4 and 7 give 3 with two
    // widths, then 7 with one.
    while (g < m_used.size()) {
        if (!m_used[g]) {
            ++g;
            continue;
        }
        out += QByteArray::number(qulonglong(g)) + " [";
        for (bool first = true; g < m_used.size() && m_used[g]; ++g, first = false) {
            if (!first)
                out += ' ';
            appendNumber(out, widthOf(quint32(g)));
        }
        out += "]\n";
    }
    out += ']';
    return out;
}

QByteArray EmbeddedFont::toUnicodeCMap() const
{
    std::vector<quint32> mapped;
    for (size_t g = 0; g < m_unicode.size(); ++g)
        if (m_used[g] && m_unicode[g])
            mapped.push_back(quint32(g));
    QByteArray out = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                     "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                     "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                     "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    // A bfchar block may hold 100 entries at most, so 250 glyphs take blocks of 100, 100 and 50.
    for (size_t i = 0; i < mapped.size(); i += 100) {
        const size_t n = std::min<size_t>(100, mapped.size() - i);
        out += QByteArray::number(qulonglong(n)) + " beginbfchar\n";
        for (size_t k = i; k < i + n; ++k) {
            out += '<';
            appendHex4(out, mapped[k]);
            out += "> <";
            appendUtf16Hex(out, m_unicode[mapped[k]]);
            out += ">\n";
        }
        out += "endbfchar\n";
    }
    out += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    return out;
}

QByteArray EmbeddedFont::descriptorMetrics() const
{
    const double k = 1000.0 / m_unitsPerEm;
    const bool italic = (u16(m_head, 44) & 0x2) || m_raw.style() != QFont::StyleNormal;
    const QByteArray post = tableOf(m_raw, "post");
    // The angle is signed 16.16 fixed point: 0xFFF40000 is -12 degrees.
    const double italicAngle = post.size() >= 8 ? qint32(u32(post, 4)) / 65536.0 : 0.0;
    // 32 declares a nonsymbolic font and 64 an italic one, so an italic face gets 96.
    QByteArray out = "/Flags " + QByteArray::number(32 + (italic ? 64 : 0)) + " /FontBBox [";
    for (int at : {36, 38, 40, 42}) {
        appendNumber(out, i16(m_head, at) * k);
        out += at == 42 ? "]" : " ";
    }
    out += " /ItalicAngle ";
    appendNumber(out, italicAngle);
    out += " /Ascent ";
    appendNumber(out, i16(m_hhea, 4) * k);
    out += " /Descent ";
    appendNumber(out, i16(m_hhea, 6) * k);
    out += " /CapHeight ";
    appendNumber(out, i16(m_hhea, 4) * k);
    out += " /StemV 80";
    return out;
}

} // namespace rpt::pdf
