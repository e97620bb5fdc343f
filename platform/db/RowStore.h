#pragma once
#include <QDate>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariant>
#include <vector>

namespace db {

// The fetched rows of a query, kept column by column: numbers and dates in
// plain arrays, texts as shared strings, anything else as variants. One
// variant per cell costs 32 bytes plus a row header; a large listing needs
// about half of that here. Values go in and out as the variants the driver
// gave: a null keeps its column's type, and a column whose values do not
// match its declared type falls back to variants.
class RowStore
{
public:
    void reset(const QList<QMetaType> &types);
    void clear() { reset({}); }

    int rowCount() const { return m_rows; }
    int columnCount() const { return int(m_columns.size()); }

    // valueOf(column) gives the new row's values, column by column.
    template <typename ValueOf>
    void appendRow(ValueOf valueOf)
    {
        for (int c = 0; c < columnCount(); ++c)
            append(m_columns[size_t(c)], valueOf(c));
        ++m_rows;
    }

    // Takes over another store's rows after these; its columns are moved
    // over whole where they hold the same kind of values as these.
    void appendStore(RowStore &&other);

    // Forgets the first n rows (a cursor that only moves forward); the rows
    // after them are renumbered from 0.
    void dropFront(int n);

    QVariant value(int row, int column) const;
    void setValue(int row, int column, const QVariant &v);

private:
    enum class Kind { Double, Int, LongLong, Date, Text, Variant };
    struct Column
    {
        QMetaType type;
        Kind kind = Kind::Variant;
        std::vector<bool> null;
        std::vector<double> numbers;       // Double
        std::vector<qint64> integers;      // Int, LongLong, Date (Julian day)
        // Text: each row's index into the column's distinct runs of texts
        // (a row equal to the one before shares its entry).
        std::vector<quint32> textAt;
        std::vector<QString> texts;
        std::vector<QVariant> variants;    // Variant
    };

    static Kind kindOf(QMetaType type);
    static bool fits(const Column &c, const QVariant &v);
    static void append(Column &c, const QVariant &v);
    static void store(Column &c, size_t row, const QVariant &v);
    static QVariant read(const Column &c, size_t row);
    static void toVariants(Column &c);
    static void dropUnusedTexts(Column &c);
    static void appendColumn(Column &to, Column &&from);

    std::vector<Column> m_columns;
    int m_rows = 0;
};

} // namespace db
