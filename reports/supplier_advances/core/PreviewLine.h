#pragma once
#include <QtGlobal>

namespace rpt {
class PageModel;
}

namespace advances {

// A movement's document as the movement listing keys it: its kind
// (DOC_TIPO: 0 the advance's own open line, 1 a reimbursement, 2 an
// invoice instalment, 3 another payable, 4 an occurrence, 5 the advance's
// own invoice) and its two keys (DOC_CHAVE1, DOC_CHAVE2).
struct MovementKey
{
    int type = -1;
    qint64 key1 = 0;
    qint64 key2 = 0;

    bool isValid() const { return type >= 0; }
    // The preview keeps the second key's low 21 bits only (an instalment
    // number, or the low bits of a record's key): that is what is compared.
    bool matches(const MovementKey &other) const;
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
