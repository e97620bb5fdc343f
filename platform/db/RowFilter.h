#pragma once
#include "RowStore.h"

#include <QHash>
#include <QMetaType>
#include <QString>
#include <QVariant>
#include <QVector>
#include <optional>

namespace db {

// The client-side row filter of a query, "FIELD = value": the value plain
// or in single quotes (a doubled quote inside stands for one), compared as
// text, except that in a numeric field numbers compare as numbers ("3"
// finds 3.0: keys often arrive as text made from another query's double).
//
// Filters come in runs on the same field (a grid filtered by one key after
// another), so the rows are indexed by that field once and every later
// filter on it is a hash lookup: N filters cost O(N + rows).
class RowFilter
{
public:
    struct Condition
    {
        QString field;     // as written
        QString literal;   // quotes taken off
    };
    // Nothing when the expression has no "=".
    static std::optional<Condition> parse(const QString &expression);

    // Indexes into `rows` whose `field` (of type `type`) equals `literal`,
    // in row order.
    QVector<int> rowsMatching(const RowStore &rows, int field, QMetaType type, const QString &literal);

    // The rows are others now (reopened, closed): the index goes.
    void forget();
    // A value of `field` was edited in place: its index, if any, goes.
    void valueEdited(int field);

    // The text a value is compared by: two values match when their texts do.
    static QString keyText(QMetaType type, const QVariant &v);

private:

    int m_indexedField = -1;
    QHash<QString, QVector<int>> m_keyIndex;
};

} // namespace db
