#include "FontTable.h"

#include "platform/base/FontSubstitutes.h"

#include <QImage>

namespace rpt {

namespace {

constexpr int kDotsPerMetre = 40000;   // 40 px/mm: 1016 dpi, exact in millimetres
constexpr double kPxPerMm = kDotsPerMetre / 1000.0;

// The single pixel is not drawn on here; the image only lends its resolution to the font metrics.
const QImage &measuringDevice()
{
    static const QImage device = [] {
        QImage img(1, 1, QImage::Format_ARGB32);
        img.setDotsPerMeterX(kDotsPerMetre);
        img.setDotsPerMeterY(kDotsPerMetre);
        return img;
    }();
    return device;
}

// Amounts, dates, numbers and document numbers ("NF - 1234", "TIT - AD-12"):
// most of a listing's texts, and rarely the same twice.
constexpr char16_t kPlainCharacters[] = u"0123456789 .,-/:()%+ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr char16_t kPlainPunctuation[] = u" .,-/:()%+";
constexpr int kPlainRange = 128;

// Each plain character's advance, when shaping adds nothing to them in
// this font: no kerning (off for every layout font), and no ligature or
// contextual form among them, which would change the advance of a pair or
// a run of punctuation. Empty otherwise, and texts are shaped whole.
std::vector<double> plainAdvances(const QFontMetricsF &fm)
{
    std::vector<double> advance(kPlainRange, -1.0);
    for (const char16_t *c = kPlainCharacters; *c; ++c)
        advance[*c] = fm.horizontalAdvance(QString(QChar(*c)));
    for (const char16_t *a = kPlainCharacters; *a; ++a)
        for (const char16_t *b = kPlainCharacters; *b; ++b)
            if (fm.horizontalAdvance(QString(QChar(*a)) + QChar(*b)) != advance[*a] + advance[*b])
                return {};
    for (const char16_t *a = kPlainPunctuation; *a; ++a)
        for (const char16_t *b = kPlainPunctuation; *b; ++b)
            for (const char16_t *c = kPlainPunctuation; *c; ++c)
                if (fm.horizontalAdvance(QString(QChar(*a)) + QChar(*b) + QChar(*c))
                    != advance[*a] + advance[*b] + advance[*c])
                    return {};
    return advance;
}

// Arial 10 bold gives "Arial|10|b--". Sizes that print alike in QString::number's default six
// digits share one entry.
QString keyOf(const Font &f)
{
    return f.family + u'|' + QString::number(f.size) + u'|' + QChar(f.bold ? u'b' : u'-')
           + QChar(f.italic ? u'i' : u'-') + QChar(f.underline ? u'u' : u'-');
}

} // namespace

FontTable::FontTable()
{
    base::installFontSubstitutes();
}

QFont FontTable::qfontOf(const Font &spec)
{
    QFont f(spec.family);
    f.setPointSizeF(spec.size);
    f.setBold(spec.bold);
    f.setItalic(spec.italic);
    f.setUnderline(spec.underline);
    // Without hinting and kerning, a line's width stays close to the sum of its word and space
    // widths, which is how wrap() measures.
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(false);
    return f;
}

int FontTable::indexOf(const Font &spec)
{
    const QString key = keyOf(spec);
    const auto it = m_index.constFind(key);
    if (it != m_index.constEnd())
        return it.value();

    Entry e;
    e.spec = spec;
    e.qfont = qfontOf(spec);
    QFontMetricsF fm(e.qfont, &measuringDevice());
    e.ascentMm = fm.ascent() / kPxPerMm;
    e.lineHeightMm = (fm.ascent() + fm.descent()) / kPxPerMm;

    const int index = int(m_entries.size());
    m_entries.push_back(std::move(e));
    m_metrics.push_back(fm);
    m_advances.emplace_back();
    m_plainAdvances.emplace_back();
    m_shaped.push_back(0);
    m_index.insert(key, index);
    return index;
}

double FontTable::advancePx(int index, const QString &text) const
{
    constexpr qsizetype kMaxKept = 50000;
    // Checking a font's plain characters costs a few thousand shapings:
    // worth it once a run has shaped this many texts in it.
    constexpr int kWorthChecking = 256;
    // The sum of the characters' advances is what shaping gives for plain
    // characters in this font, and exact: each advance is a whole number of
    // 64ths of a pixel.
    if (const std::vector<double> &plain = m_plainAdvances[size_t(index)]; !plain.empty()) {
        double sum = 0;
        bool isPlain = true;
        for (const QChar ch : text) {
            const char16_t u = ch.unicode();
            if (u >= kPlainRange || plain[u] < 0) {
                isPlain = false;
                break;
            }
            sum += plain[u];
        }
        if (isPlain)
            return sum;
    }
    QHash<QString, double> &kept = m_advances[size_t(index)];
    if (const auto it = kept.constFind(text); it != kept.constEnd())
        return it.value();
    if (++m_shaped[size_t(index)] == kWorthChecking)
        m_plainAdvances[size_t(index)] = plainAdvances(m_metrics[size_t(index)]);
    if (kept.size() >= kMaxKept)
        kept.clear();
    const double px = m_metrics[size_t(index)].horizontalAdvance(text);
    kept.insert(text, px);
    return px;
}

double FontTable::widthMm(int index, const QString &text) const
{
    return advancePx(index, text) / kPxPerMm;
}

QStringList FontTable::wrap(int index, const QString &text, double widthMm) const
{
    const QFontMetricsF &fm = m_metrics[size_t(index)];
    const double limit = widthMm * kPxPerMm + 0.01;
    const double space = fm.horizontalAdvance(QLatin1Char(' '));
    QStringList lines;
    QString normalized = text;
    normalized.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    normalized.replace(u'\r', u'\n');
    const QStringList paragraphs = normalized.split(u'\n');
    for (const QString &para : paragraphs) {
        const QStringList words = para.split(u' ', Qt::SkipEmptyParts);
        if (words.isEmpty()) {
            lines << QString();
            continue;
        }
        QString line;
        double lineWidth = 0;
        for (const QString &w : words) {
            const double ww = advancePx(index, w);
            if (line.isEmpty()) {
                line = w;
                lineWidth = ww;
            } else if (lineWidth + space + ww <= limit) {
                line += u' ';
                line += w;
                lineWidth += space + ww;
            } else {
                lines << line;
                line = w;
                lineWidth = ww;
            }
        }
        lines << line;
    }
    // A memo ending in a line break does not print an extra empty line.
    while (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QString FontTable::elided(int index, const QString &text, double widthMm) const
{
    const QFontMetricsF &fm = m_metrics[size_t(index)];
    const double limit = widthMm * kPxPerMm + 0.01;
    if (advancePx(index, text) <= limit)
        return text;
    const QString ellipsis(QChar(0x2026));
    const double room = limit - fm.horizontalAdvance(ellipsis);
    QString cut = text;
    // Cutting goes by UTF-16 unit, so a high surrogate left at the end is half a character and
    // goes too. Trailing spaces are dropped before the ellipsis.
    while (!cut.isEmpty() && (fm.horizontalAdvance(cut) > room || cut.back().isSpace() || cut.back().isHighSurrogate()))
        cut.chop(1);
    return cut + ellipsis;
}

} // namespace rpt
