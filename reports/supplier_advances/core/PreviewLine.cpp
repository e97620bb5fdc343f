#include "PreviewLine.h"

#include "platform/report/PageModel.h"

#include <QDateTime>

namespace advances {

namespace {

// Three bits of kind (1 an advance, 2 a movement); an advance's key takes
// the rest, a movement 16 bits of place and 32 of fingerprint.
constexpr int kKindShift = 61;
constexpr quint64 kPayload = (quint64(1) << kKindShift) - 1;
constexpr quint64 kAdvance = 1;
constexpr quint64 kMovement = 2;

QString cents(const QVariant &v)
{
    return v.isNull() ? QStringLiteral("-") : QString::number(qRound64(v.toDouble() * 100.0));
}

} // namespace

quint32 MovementKey::fingerprintOf(const QVariant &tipo, const QVariant &doc, const QVariant &dataDoc,
                                   const QVariant &compensado, const QVariant &resarcido, const QVariant &valorDoc)
{
    const QString text = tipo.toString() + u'|' + doc.toString() + u'|'
                         + dataDoc.toDateTime().toString(Qt::ISODate) + u'|' + cents(compensado) + u'|'
                         + cents(resarcido) + u'|' + cents(valorDoc);
    // FNV-1a over the UTF-16 text: the same in every process and run.
    quint32 h = 2166136261u;
    for (QChar c : text) {
        h = (h ^ c.unicode()) * 16777619u;
    }
    return h;
}

quint64 advanceLineKey(qint64 advance)
{
    return (kAdvance << kKindShift) | (quint64(advance) & kPayload);
}

quint64 movementLineKey(const MovementKey &m)
{
    if (m.ordinal < 0 || m.ordinal > 0xFFFF)
        return 0;
    return (kMovement << kKindShift) | (quint64(m.ordinal) << 32) | m.fingerprint;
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
        result.advance = qint64(key & kPayload);
        return result;
    }
    if (kind != kMovement)
        return result;
    MovementKey m;
    m.ordinal = int((key >> 32) & 0xFFFF);
    m.fingerprint = quint32(key & 0xFFFFFFFFu);
    // The advance's own line is the nearest master line above.
    for (int p = page, l = line - 1; p >= 0; --p) {
        const auto ls = pages.lines(p);
        for (l = p == page ? l : int(ls.size()) - 1; l >= 0; --l) {
            if ((ls[size_t(l)].key >> kKindShift) == kAdvance) {
                result.kind = PreviewLine::Kind::Movement;
                result.advance = qint64(ls[size_t(l)].key & kPayload);
                result.movement = m;
                return result;
            }
        }
    }
    return result;
}

} // namespace advances
