#pragma once
#include "QueryModel.h"
#include "RowFilter.h"
#include "RowSource.h"
#include "RowStore.h"
#include "SqlParams.h"
#include "SqlStatement.h"

#include <QHash>
#include <QMetaType>
#include <QObject>
#include <QStringList>
#include <QVariant>
#include <deque>
#include <functional>
#include <memory>
#include <utility>

class QAbstractItemModel;

namespace db {

class BackgroundRows;
class BackgroundStreamRows;
class Database;
class Dialect;

// A query on a database alias, in the manner of the platform's data sets:
// SQL as a list of lines with named parameters, a before-open event, the
// rows fetched into memory on open, a cursor with first/next/eof, fields by
// name (without case), in-memory edits (never written back) and a
// client-side row filter "FIELD = value" that can be switched off and on.
//
// The statement is a SqlStatement, the rows come from a RowSource (all on
// open, on a second session, or as the cursor moves) and the filter is a
// RowFilter; the query holds the cursor over them and tells listeners
// (QueryModel among them) through its signals.
class Query : public QObject
{
    Q_OBJECT
public:
    explicit Query(QObject *parent = nullptr, const QString &databaseAlias = QStringLiteral("Data_Base"));
    ~Query() override;

    QString databaseAlias() const { return m_alias; }
    void setDatabaseAlias(const QString &alias);

    // --- statement -------------------------------------------------------
    QStringList sql() const { return m_statement.sql(); }
    // Setting the SQL closes the query and rebuilds the parameter list;
    // parameters whose names remain keep their values.
    void setSql(const QStringList &lines);
    void setSqlText(const QString &text);   // split at line breaks
    void addSql(const QString &line);
    void clearSql() { setSql({}); }
    // The lines joined, each ended by CR LF (how the platform read them).
    QString sqlText() const { return m_statement.sqlText(); }
    // The engine form of the connection this query runs on.
    const Dialect &dialect() const;

    // --- parameters ------------------------------------------------------
    int paramCount() const { return m_statement.paramCount(); }
    SqlParam &param(int i) { return m_statement.param(i); }
    bool hasParam(const QString &name) const { return m_statement.findParam(name) >= 0; }
    // Throws DatabaseError naming the parameter when there is none.
    SqlParam &paramByName(const QString &name);
    QStringList paramNames() const { return m_statement.paramNames(); }

    // --- life ------------------------------------------------------------
    std::function<void(Query &)> beforeOpen;
    std::function<void(Query &)> afterOpen;
    void open();                // runs beforeOpen, then the statement
    // Starts reading the whole result on a session of its own while this
    // connection serves other statements (see BackgroundFetch); open() then
    // takes the rows, or runs the statement itself when that session could
    // not. beforeOpen runs now: the statement and values are those that
    // stand at this call. A unidirectional query reads there as its cursor
    // moves (BackgroundStreamRows), a few thousand rows held at a time.
    void openInBackground();
    // The rows as the books hold them now, also while the main session
    // reads a listing's moment (ReadSnapshot): openInBackground() then reads
    // on a second session that does not share that moment. Where no second
    // session starts, open() reads on the main one, in that moment.
    void setReadsLatest(bool on) { m_readsLatest = on; }
    void close();
    bool isOpen() const { return m_open; }
    void execSql();             // a statement that returns no rows
    int rowsAffected() const { return m_rowsAffected; }

    // --- reading once, front to back -----------------------------------------
    // A unidirectional query reads its rows as the cursor moves instead of
    // all of them on open, and forgets the rows released behind it, so a
    // listing of any size takes the memory of a few rows. Its cursor only
    // goes forward (first() before the first release, next()); recordCount()
    // counts the rows read so far. No filter. Set it while closed.
    void setUnidirectional(bool on);
    bool isUnidirectional() const { return m_unidirectional; }
    // Whether the row exists, reading up to it when needed. Throws
    // DatabaseError when the rows end with an error (nothing of a cut result
    // passes for the whole).
    bool hasRow(int row);
    // Unidirectional: the rows before `row` are not read again.
    void releaseRowsBefore(int row);

    // --- cursor (over the rows the filter leaves) --------------------------
    void first();
    void next();
    void prior();
    void last();
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    bool isEmpty() const { return recordCount() == 0; }
    int recordCount() const { return m_filterActive ? int(m_visible.size()) : m_rows->rowCount(); }
    int recNo() const { return m_pos; }           // 0-based among visible rows
    void moveTo(int visibleRow);

    // --- fields ------------------------------------------------------------
    int fieldCount() const { return int(m_rows->fieldNames().size()); }
    QString fieldName(int i) const { return m_rows->fieldNames().value(i); }
    QMetaType fieldType(int i) const { return m_rows->fieldTypes().value(i); }
    int fieldIndex(const QString &name) const { return m_rows->fieldIndex(name); }   // -1 when none
    // Value in the current row; throws DatabaseError for an unknown field.
    QVariant value(const QString &name) const;
    QVariant value(int field) const;
    bool isNull(const QString &name) const { return value(name).isNull(); }
    // In-memory edit of the current row; nothing reaches the database.
    void setValue(const QString &name, const QVariant &v);
    // Value at a visible row without moving the cursor.
    QVariant valueAt(int visibleRow, int field) const;

    // --- row filter ----------------------------------------------------------
    void setFilter(const QString &expression);   // "FIELD = value"
    QString filter() const { return m_filter; }
    void setFiltered(bool on);
    bool isFiltered() const { return m_filtered; }
    // A unidirectional query filters going forward only, for rows that come
    // in the order of the values asked for (a movement listing in its master
    // listing's order): each filter shows the next run of matching rows and
    // forgets the rows before it, which no later filter asks for. `stop`
    // tells of a held row that the rows asked for cannot come after it, so
    // that a value without rows is not sought to the end of the result; it
    // is asked again with each filter, and must never say so too soon. Set
    // it before filtering; without one a unidirectional query cannot filter.
    void setForwardFilterStop(std::function<bool(const Query &, int row)> stop);
    // A held row's value (an absolute row, at or after the first one held),
    // for the stop rule.
    QVariant heldValue(int row, int field) const { return m_rows->value(row, field); }
    // The first row still held (rows before it were let go).
    int firstHeldRow() const { return m_rows->firstHeld(); }

    // A table model over the visible rows, for grids; owned by the query.
    QueryModel *model();

    // For fault tests: `probe` runs once, inside the fetch loop of the first
    // query that holds `afterRows` rows (so a test can drop the connection
    // while rows stream). An empty probe switches it off.
    static void setFetchProbe(int afterRows, std::function<void()> probe);

signals:
    void opened();
    void closed();
    void rowsChanged();       // filter or data changed
    void currentChanged(int visibleRow);
    void rowEdited(int visibleRow);   // an in-memory edit (setValue)

private:
    Database &database() const;
    PreparedStatement prepare(Database &db) const;
    void openPrepared(Database &db, const PreparedStatement &p);
    void openInSavepoint(Database &db, const PreparedStatement &p);
    void finishOpen(Database &db);
    [[noreturn]] void mustGoBack(const char *what) const;
    void settleStream(Database &db);
    void applyFilter();
    void applyForwardFilter();
    // The filter's condition and its field; throws DatabaseError naming
    // what is wrong.
    std::pair<RowFilter::Condition, int> filterCondition() const;
    // The row of the result shown at a visible row.
    int resultRow(int visibleRow) const { return m_filterActive ? m_visible[visibleRow] : visibleRow; }

    QString m_alias;
    SqlStatement m_statement;
    bool m_open = false;
    int m_rowsAffected = 0;

    // The rows of the last open (closed: none, the fields still known);
    // never null.
    std::unique_ptr<RowSource> m_rows;
    std::unique_ptr<BackgroundRows> m_pending;   // being read on a second session
    std::unique_ptr<BackgroundStreamRows> m_pendingStream;   // the same, unidirectional
    bool m_unidirectional = false;
    bool m_readsLatest = false;

    QString m_filter;
    bool m_filtered = false;
    bool m_filterActive = false;                 // filtered and parsed
    QVector<int> m_visible;                      // result rows when filtered
    RowFilter m_rowFilter;
    std::function<bool(const Query &, int)> m_forwardStop;
    // Forward filter: the runs of one value read and not yet passed, in the
    // order they came (numbered from m_runsBase), and the first row not in one.
    struct ForwardRun
    {
        QString key;
        int start, end;
    };
    std::deque<ForwardRun> m_runs;
    QHash<QString, int> m_runAt;
    int m_runsBase = 0;
    int m_scannedTo = 0;

    int m_pos = 0;
    bool m_bof = true;
    bool m_eof = true;
    QueryModel *m_model = nullptr;
};

} // namespace db
