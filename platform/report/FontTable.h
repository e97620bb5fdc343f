#pragma once
#include "Font.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QStringList>
#include <vector>

namespace rpt {

// The fonts one page model uses, each measured once at a fixed logical
// resolution (40 pixels per millimetre) with hinting off, so that layout
// does not depend on the device that later paints the pages.
class FontTable
{
public:
    struct Entry
    {
        Font spec;
        QFont qfont;          // point size; resolves against the painting device
        double ascentMm = 0;
        double lineHeightMm = 0;   // distance between wrapped lines
    };

    FontTable();

    // The QFont a layout font paints with. Each thread that paints builds
    // its own: a QFont's cached engine belongs to the thread that used it.
    static QFont qfontOf(const Font &spec);

    // Index of the font, measured on first use.
    int indexOf(const Font &spec);
    const Entry &entry(int index) const { return m_entries[size_t(index)]; }
    int size() const { return int(m_entries.size()); }

    double widthMm(int index, const QString &text) const;
    // Breaks text into lines no wider than widthMm, at spaces and line
    // breaks only; a single word wider than the box keeps its own line.
    QStringList wrap(int index, const QString &text, double widthMm) const;
    // The text as it fits in widthMm: whole when it fits, else cut and ended
    // with an ellipsis (just the ellipsis when nothing else fits).
    QString elided(int index, const QString &text, double widthMm) const;

    // Whether plain texts are measured by adding their characters' advances
    // in this font (checked once the font has shaped a few hundred texts).
    bool sumsPlainTexts(int index) const { return !m_plainAdvances[size_t(index)].empty(); }

private:
    double advancePx(int index, const QString &text) const;

    std::vector<Entry> m_entries;
    std::vector<QFontMetricsF> m_metrics;
    QHash<QString, int> m_index;
    // Measured texts per font: shaping a text costs microseconds, and a
    // listing's values repeat (dates, zeros, names). Bounded, so that a
    // long run does not keep every text it measured. Only the thread that
    // lays the pages out measures.
    mutable std::vector<QHash<QString, double>> m_advances;
    // Per font, the advance of each plain character (digits, capitals and
    // the punctuation of amounts and dates), when the font gives any text of
    // them the sum of its characters' advances; empty when it does not, or
    // before the font has shaped enough texts to be worth checking.
    mutable std::vector<std::vector<double>> m_plainAdvances;
    mutable std::vector<int> m_shaped;   // texts shaped per font so far
};

} // namespace rpt
