#pragma once
#include "Filters.h"
#include "PreviewLine.h"

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace advances {

// One table of the documents of an advance, as shown and printed: column
// captions, which columns hold numbers, and the rows' texts.
struct DocumentTable
{
    QStringList columns;
    std::vector<bool> numeric;
    std::vector<QStringList> rows;
};

// What stands behind one line of the analytic listing: the advance's
// title, its records with their purchase and sales orders, its movements
// (the same rows and amounts the listing shows for it, each with its source
// document) and the ledger's postings of those documents. Read from the
// books as they are now (see load), so a document deleted since the
// listing was laid out is told as such.
struct AdvanceDocuments
{
    qint64 advance = 0;
    bool found = false;               // the advance payable still exists
    QString notice;                   // what the user must know first (a deleted advance or document)
    std::vector<std::pair<QString, QString>> title;   // caption, value
    DocumentTable records;
    DocumentTable movements;
    std::vector<MovementKey> movementKeys;            // per movement row
    int selected = -1;                // the movement row of the line opened
    bool ledgerAvailable = false;
    QString ledgerNotice;             // why no postings are shown
    DocumentTable postings;

    // Reads the documents of `line`'s advance with the run's base date and
    // commitment (as the listing selected its movements), on a session of
    // its own so that the listing's moment of the books does not hide what
    // changed since. Database errors propagate.
    static AdvanceDocuments load(const PreviewLine &line, const Filters &filters);
};

} // namespace advances
