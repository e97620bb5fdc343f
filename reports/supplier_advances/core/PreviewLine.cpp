#include "PreviewLine.h"

#include "platform/report/PageModel.h"

#include <QDateTime>

namespace advances {

namespace {

// Bit 0 tells a movement (1) from an advance (0). An advance: its key
// above. A movement: 22 bits of fingerprint, then its place. Both stay in
// the 31 bits a preview keeps in the line itself for keys below a billion
// and places below 256 (larger ones are kept aside, whole).
constexpr quint64 kFingerprintBits = 22;
constexpr quint64 kFingerprintMask = (quint64(1) << kFingerprintBits) - 1;

// FNV-1a: the same in every process and run.
class Fnv
{
public:
    void add(quint64 v)
    {
        for (int i = 0; i < 8; ++i, v >>= 8)
            m_h = (m_h ^ quint32(v & 0xFF)) * 16777619u;
    }
    void add(const QVariant &text)
    {
        const QString s = text.toString();
        for (QChar c : s)
            add(quint64(c.unicode()));
        add(quint64(0xFFFF));   // where the text ends
    }
    void addCents(const QVariant &v) { add(v.isNull() ? quint64(1) << 63 : quint64(qRound64(v.toDouble() * 100.0))); }
    quint32 value() const { return m_h; }

private:
    quint32 m_h = 2166136261u;
};

} // namespace

quint32 MovementKey::fingerprintOf(const QVariant &tipo, const QVariant &doc, const QVariant &dataDoc,
                                   const QVariant &compensado, const QVariant &resarcido, const QVariant &valorDoc)
{
    Fnv h;
    h.add(tipo);
    h.add(doc);
    // The date as written (day and time of day), without a time zone's
    // conversion: a line costs this once.
    const QDateTime when = dataDoc.toDateTime();
    h.add(quint64(when.date().toJulianDay()));
    h.add(quint64(when.time().msecsSinceStartOfDay()));
    h.addCents(compensado);
    h.addCents(resarcido);
    h.addCents(valorDoc);
    return (h.value() ^ (h.value() >> kFingerprintBits)) & quint32(kFingerprintMask);
}

quint64 advanceLineKey(qint64 advance)
{
    return quint64(advance) << 1;
}

quint64 movementLineKey(const MovementKey &m)
{
    return 1 | (quint64(m.fingerprint & kFingerprintMask) << 1) | (quint64(m.ordinal) << (kFingerprintBits + 1));
}

PreviewLine previewLine(const rpt::PageModel &pages, int page, int line)
{
    PreviewLine result;
    if (line < 0 || line >= pages.lineCount(page))
        return result;
    const quint64 key = pages.lineKey(page, line);
    if (!(key & 1)) {
        result.kind = PreviewLine::Kind::Advance;
        result.advance = qint64(key >> 1);
        return result;
    }
    MovementKey m;
    m.fingerprint = quint32((key >> 1) & kFingerprintMask);
    m.ordinal = int(key >> (kFingerprintBits + 1));
    // The advance's own line is the nearest master line above.
    for (int p = page; p >= 0; --p) {
        for (int l = (p == page ? line : pages.lineCount(p)) - 1; l >= 0; --l) {
            const quint64 k = pages.lineKey(p, l);
            if (!(k & 1)) {
                result.kind = PreviewLine::Kind::Movement;
                result.advance = qint64(k >> 1);
                result.movement = m;
                return result;
            }
        }
    }
    return result;
}

} // namespace advances
