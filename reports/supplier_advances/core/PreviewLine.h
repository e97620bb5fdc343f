#pragma once
#include <QVariant>
#include <QtGlobal>

namespace rpt {
class PageModel;
}

namespace advances {

// A movement as the analytic listing printed it: its place among its
// advance's movements (in the listing's order) and a fingerprint of what
// the line shows of it (kind, document, date and amounts). A statement
// that reads the advance's movements again finds it by the two: the
// fingerprint at that place, or elsewhere when an earlier one is gone.
struct MovementKey
{
    int ordinal = -1;
    quint32 fingerprint = 0;

    bool isValid() const { return ordinal >= 0; }
    // The fingerprint (22 bits) of a movement row's TIPO, DOC, DATA_DOC,
    // COMPENSADO, RESARCIDO and VALOR_DOC (amounts to the cent).
    static quint32 fingerprintOf(const QVariant &tipo, const QVariant &doc, const QVariant &dataDoc,
                                 const QVariant &compensado, const QVariant &resarcido, const QVariant &valorDoc);
};

// What a line of the analytic listing's preview shows: an advance's master
// line, or one of its movements (with the advance it belongs to).
struct PreviewLine
{
    enum class Kind { None, Advance, Movement };
    Kind kind = Kind::None;
    qint64 advance = 0;     // CHAVE: the advance payable's key
    MovementKey movement;   // Kind::Movement
};

// The keys the analytic layout gives its lines (rpt::Band::lineKey).
quint64 advanceLineKey(qint64 advance);
quint64 movementLineKey(const MovementKey &movement);

// The line `line` of page `page` (0-based); a movement line's advance is
// the master line above it, on its page or an earlier one.
PreviewLine previewLine(const rpt::PageModel &pages, int page, int line);

} // namespace advances
