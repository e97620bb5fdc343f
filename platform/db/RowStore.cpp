/*
 * Keeps each column's values in the one array its kind uses, beside a null flag per row, and gives
 * them back as variants. append() and setValue() check fits() first, and a value that does not
 * match moves the whole column to variants. The null flags give a column's length, so the array in
 * use must stay as long as they are whenever rows are added, joined or dropped. Texts take one
 * step more: rows hold indexes into a separate list, which are renumbered when stores are joined
 * or unused texts go.
 */
#include "RowStore.h"

#include <algorithm>
#include <iterator>
#include <limits>

namespace db {

void RowStore::reset(const QList<QMetaType> &types)
{
    m_columns.clear();
    m_columns.shrink_to_fit();
    m_columns.resize(size_t(types.size()));
    for (qsizetype i = 0; i < types.size(); ++i) {
        m_columns[size_t(i)].type = types[i];
        m_columns[size_t(i)].kind = kindOf(types[i]);
    }
    m_rows = 0;
}

void RowStore::appendStore(RowStore &&other)
{
    if (other.m_rows == 0)
        return;
    // With no rows here the other store's columns replace these, types included.
    if (m_rows == 0) {
        m_columns = std::move(other.m_columns);
        m_rows = other.m_rows;
    } else {
        // Columns are paired by position, so both stores need the same number of them.
        for (size_t c = 0; c < m_columns.size(); ++c)
            appendColumn(m_columns[c], std::move(other.m_columns[c]));
        m_rows += other.m_rows;
    }
    other.clear();
}

void RowStore::appendColumn(Column &to, Column &&from)
{
    // One column has one kind for all its rows, so on a mismatch both sides become variants before
    // they are joined.
    if (to.kind != from.kind || to.type != from.type) {
        toVariants(to);
        toVariants(from);
    }
    const auto concat = [](auto &a, auto &b) {
        a.insert(a.end(), std::make_move_iterator(b.begin()), std::make_move_iterator(b.end()));
    };
    if (to.kind == Kind::Text) {
        // The other store's text indexes count from the end of these texts.
        const auto offset = quint32(to.texts.size());
        // With 5 texts here, index 2 of the other store becomes 7. This must come before the texts
        // are joined, while the offset is still the old count.
        for (quint32 &at : from.textAt)
            at += offset;
    }
    concat(to.null, from.null);
    concat(to.numbers, from.numbers);
    concat(to.integers, from.integers);
    concat(to.textAt, from.textAt);
    concat(to.texts, from.texts);
    concat(to.variants, from.variants);
}

void RowStore::dropFront(int n)
{
    // An n beyond the row count drops every row; zero or less drops none.
    n = std::min(n, m_rows);
    if (n <= 0)
        return;
    // Arrays the column's kind does not use are empty, and begin() + n would lie past their end.
    const auto cut = [n](auto &v) {
        if (!v.empty())
            v.erase(v.begin(), v.begin() + n);
    };
    for (Column &c : m_columns) {
        cut(c.null);
        cut(c.numbers);
        cut(c.integers);
        cut(c.textAt);
        cut(c.variants);
        if (c.kind == Kind::Text)
            dropUnusedTexts(c);
    }
    m_rows -= n;
}

void RowStore::dropUnusedTexts(Column &c)
{
    // Entries below the smallest index the rows left use are read no more.
    quint32 lo = std::numeric_limits<quint32>::max();
    // Every row is looked at, since setValue() can give an early row a later index than the rows
    // after it. Indexes 3, 3, 5 give lo 3: three texts are erased and the rows become 0, 0, 2.
    for (size_t r = 0; r < c.textAt.size(); ++r)
        if (!c.null[r])
            lo = std::min(lo, c.textAt[r]);
    // No row left uses a text, so the whole list goes.
    if (lo == std::numeric_limits<quint32>::max())
        lo = quint32(c.texts.size());
    if (lo == 0)
        return;
    c.texts.erase(c.texts.begin(), c.texts.begin() + qsizetype(lo));
    for (size_t r = 0; r < c.textAt.size(); ++r)
        c.textAt[r] = c.null[r] ? 0 : c.textAt[r] - lo;
}

RowStore::Kind RowStore::kindOf(QMetaType type)
{
    switch (type.id()) {
    case QMetaType::Double: return Kind::Double;
    case QMetaType::Int: return Kind::Int;
    case QMetaType::LongLong: return Kind::LongLong;
    case QMetaType::QDate: return Kind::Date;
    case QMetaType::QString: return Kind::Text;
    default: return Kind::Variant;
    }
}

// A null of the column's own type, or a value of exactly that type.
bool RowStore::fits(const Column &c, const QVariant &v)
{
    return c.kind == Kind::Variant || v.metaType() == c.type;
}

void RowStore::append(Column &c, const QVariant &v)
{
    // An int given to a double column is not converted: the column turns to variants and the int
    // is read back as an int. This comes before the new row is counted, because toVariants() reads
    // every row the null flags count.
    if (!fits(c, v))
        toVariants(c);
    const size_t row = c.null.size();
    // A placeholder makes room first, so that store() can write by index for new and existing rows
    // alike.
    c.null.push_back(false);
    switch (c.kind) {
    case Kind::Double: c.numbers.push_back(0); break;
    case Kind::Int:
    case Kind::LongLong:
    case Kind::Date: c.integers.push_back(0); break;
    case Kind::Text: c.textAt.push_back(0); break;
    case Kind::Variant: c.variants.emplace_back(); break;
    }
    store(c, row, v);
}

void RowStore::store(Column &c, size_t row, const QVariant &v)
{
    const bool isNull = v.isNull();
    // In a variant column the variant itself carries the null, and the flag stays false.
    c.null[row] = isNull && c.kind != Kind::Variant;
    switch (c.kind) {
    case Kind::Double: c.numbers[row] = isNull ? 0 : v.toDouble(); break;
    case Kind::Int:
    case Kind::LongLong: c.integers[row] = isNull ? 0 : v.toLongLong(); break;
    case Kind::Date: c.integers[row] = isNull ? 0 : v.toDate().toJulianDay(); break;
    case Kind::Text: {
        if (isNull) {
            c.textAt[row] = 0;
            break;
        }
        // Captions and names repeat row after row (listings come ordered by
        // supplier and advance): an equal text shares the previous row's.
        const QString &text = *static_cast<const QString *>(v.constData());
        // Only the previous row is compared: A, A, B, A gives the texts A, B, A and the indexes 0,
        // 0, 1, 2.
        if (row > 0 && !c.null[row - 1] && c.texts[c.textAt[row - 1]] == text) {
            c.textAt[row] = c.textAt[row - 1];
            break;
        }
        // A changed text gets a new entry; overwriting the old one would change the other rows
        // that share it.
        c.textAt[row] = quint32(c.texts.size());
        c.texts.push_back(text);
        break;
    }
    case Kind::Variant: c.variants[row] = v; break;
    }
}

QVariant RowStore::read(const Column &c, size_t row)
{
    if (c.kind == Kind::Variant)
        return c.variants[row];
    if (c.null[row])
        return QVariant(c.type);
    switch (c.kind) {
    case Kind::Double: return QVariant(c.numbers[row]);
    // Stored as 64 bits, but returned as int so that the variant has the column's type.
    case Kind::Int: return QVariant(int(c.integers[row]));
    case Kind::LongLong: return QVariant(c.integers[row]);
    case Kind::Date: return QVariant(QDate::fromJulianDay(c.integers[row]));
    case Kind::Text: return QVariant(c.texts[c.textAt[row]]);
    case Kind::Variant: break;
    }
    return {};
}

void RowStore::toVariants(Column &c)
{
    if (c.kind == Kind::Variant)
        return;
    std::vector<QVariant> variants;
    variants.reserve(c.null.size());
    // read() goes by the kind and the typed arrays, so these change only after the last row is
    // converted.
    for (size_t r = 0; r < c.null.size(); ++r)
        variants.push_back(read(c, r));
    c.kind = Kind::Variant;
    c.variants = std::move(variants);
    c.numbers = {};
    c.integers = {};
    c.textAt = {};
    c.texts = {};
}

QVariant RowStore::value(int row, int column) const
{
    return read(m_columns[size_t(column)], size_t(row));
}

void RowStore::setValue(int row, int column, const QVariant &v)
{
    Column &c = m_columns[size_t(column)];
    if (!fits(c, v))
        toVariants(c);
    store(c, size_t(row), v);
}

} // namespace db
