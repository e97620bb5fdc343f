#pragma once
#include "RowStore.h"

#include <QHash>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

class QSqlQuery;

namespace db {

class Database;

// Where a query's rows come from once its statement ran: the result's
// fields and the rows read so far, numbered from the result's first row.
// BufferedRows reads them all on open, BackgroundRows on a second session,
// StreamedRows as they are asked for (forgetting those released); the query
// reads any of them alike.
//
// A result that ends with an error is no result: every way of reading ends
// in fail(), which lets go of the rows and the fields before it throws, so
// nothing of a cut result passes for the whole.
class RowSource
{
public:
    RowSource() = default;
    virtual ~RowSource();
    RowSource(const RowSource &) = delete;
    RowSource &operator=(const RowSource &) = delete;

    const QStringList &fieldNames() const { return m_fieldNames; }
    const QList<QMetaType> &fieldTypes() const { return m_fieldTypes; }
    // Without case; -1 when none.
    int fieldIndex(const QString &name) const { return m_fieldIndex.value(name.toUpper(), -1); }

    // Rows read so far, the released ones included.
    int rowCount() const { return m_base + m_rows.rowCount(); }
    // The first row still held: rows before it were released.
    int firstHeld() const { return m_base; }
    // Whether the row is held, reading up to it where rows still come.
    // Throws DatabaseError when they end with an error.
    virtual bool hasRow(int row) { return row >= m_base && row < rowCount(); }
    // Rows before `row` will not be read again (where that frees anything).
    virtual void releaseRowsBefore(int row) { Q_UNUSED(row); }
    // Lets go of the rows and of whatever still comes; the fields stay, as
    // a closed data set's do.
    virtual void close();

    // Values of held rows (firstHeld() <= row < rowCount()).
    QVariant value(int row, int field) const { return m_rows.value(row - m_base, field); }
    void setValue(int row, int field, const QVariant &v) { m_rows.setValue(row - m_base, field, v); }
    // The held rows themselves, the first held one at 0.
    const RowStore &rows() const { return m_rows; }

    // For fault tests: `probe` runs once, inside the fetch loop of the first
    // result that holds `afterRows` rows (so a test can drop the connection
    // while rows stream). An empty probe switches it off.
    static void setFetchProbe(int afterRows, std::function<void()> probe);

protected:
    void readFields(const QSqlQuery &result);
    void setFields(const QStringList &names, const QList<QMetaType> &types);
    void setRows(RowStore rows) { m_rows = std::move(rows); }
    // Reads the next row of `result` into the held rows; false at its end,
    // or when it failed (told by its error or the lost connection).
    bool readRow(QSqlQuery &result);
    // Rows before `row` are let go.
    void dropRowsBefore(int row);
    // Rows read elsewhere (a second session's chunk) added to the held ones.
    void appendRows(RowStore &&rows);
    // `text` thrown as DatabaseError with neither rows nor fields left.
    [[noreturn]] void failWith(const QString &text);
    // The database's text for the failed `result`, thrown as DatabaseError
    // with neither rows nor fields left.
    [[noreturn]] void fail(Database &db, const QSqlQuery &result);

private:
    QStringList m_fieldNames;
    QList<QMetaType> m_fieldTypes;
    QHash<QString, int> m_fieldIndex;   // upper-case name -> column
    RowStore m_rows;
    int m_base = 0;                     // rows released
};

} // namespace db
