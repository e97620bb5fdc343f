#include "PreviewLine.h"

#include "platform/report/PageModel.h"

namespace advances {

namespace {

// Three bits of kind (1 an advance, 2 + DOC_TIPO a movement), then 40 bits
// of key (12-digit keys fit) and 21 of second key.
constexpr int kKindShift = 61;
constexpr int kKey1Shift = 21;
constexpr quint64 kKey1Mask = (quint64(1) << 40) - 1;
constexpr quint64 kKey2Mask = (quint64(1) << 21) - 1;
constexpr quint64 kAdvance = 1;

} // namespace

bool MovementKey::matches(const MovementKey &other) const
{
    return type == other.type && key1 == other.key1 && (quint64(key2) & kKey2Mask) == (quint64(other.key2) & kKey2Mask);
}

quint64 advanceLineKey(qint64 advance)
{
    return (kAdvance << kKindShift) | (quint64(advance) & ((quint64(1) << kKindShift) - 1));
}

quint64 movementLineKey(const MovementKey &m)
{
    if (m.type < 0 || m.type > 5)
        return 0;
    return (quint64(2 + m.type) << kKindShift) | ((quint64(m.key1) & kKey1Mask) << kKey1Shift)
           | (quint64(m.key2) & kKey2Mask);
}

PreviewLine previewLine(const rpt::PageModel &pages, int page, int line)
{
    PreviewLine result;
    const auto lines = pages.lines(page);
    if (line < 0 || line >= int(lines.size()))
        return result;
    const quint64 key = lines[size_t(line)].key;
    const quint64 kind = key >> kKindShift;
    if (kind == kAdvance) {
        result.kind = PreviewLine::Kind::Advance;
        result.advance = qint64(key & ((quint64(1) << kKindShift) - 1));
        return result;
    }
    if (kind < 2)
        return result;
    MovementKey m;
    m.type = int(kind - 2);
    m.key1 = qint64((key >> kKey1Shift) & kKey1Mask);
    m.key2 = qint64(key & kKey2Mask);
    // The advance's own line is the nearest master line above.
    for (int p = page, l = line - 1; p >= 0; --p) {
        const auto ls = pages.lines(p);
        for (l = p == page ? l : int(ls.size()) - 1; l >= 0; --l) {
            if ((ls[size_t(l)].key >> kKindShift) == kAdvance) {
                result.kind = PreviewLine::Kind::Movement;
                result.advance = qint64(ls[size_t(l)].key & ((quint64(1) << kKindShift) - 1));
                result.movement = m;
                return result;
            }
        }
    }
    return result;
}

} // namespace advances
