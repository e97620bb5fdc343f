/*
 * Runs a statement and keeps a cursor over its rows, which come from the row source held in
 * m_rows. open() takes a read begun by openInBackground() or runs the statement on the main
 * connection; both ways end in finishOpen(), which registers with the Database, applies the filter
 * and places the cursor. With a filter active, cursor positions index m_visible and resultRow()
 * turns them into result rows; otherwise they are result rows themselves. Changing the SQL, the
 * alias or the direction goes through close(), which also drops a pending background read.
 */
#include "Query.h"
#include "BackgroundRows.h"
#include "BackgroundStreamRows.h"
#include "BufferedRows.h"
#include "Database.h"
#include "DatabaseError.h"
#include "PgHandle.h"
#include "QueryModel.h"
#include "StreamedRows.h"

#include <QSqlQuery>
#include <algorithm>
#include <utility>

namespace db {

Query::Query(QObject *parent, const QString &databaseAlias)
    : QObject(parent), m_alias(databaseAlias), m_rows(std::make_unique<BufferedRows>())
{
}

Query::~Query()
{
    // Cancels a pending read and takes this pointer out of the Database's open set and streaming
    // slot, which would otherwise outlive the query.
    close();
}

void Query::setDatabaseAlias(const QString &alias)
{
    // Must come before the alias changes: close() finds the Database to sign off from through
    // m_alias.
    close();
    m_alias = alias;
}

void Query::setSql(const QStringList &lines)
{
    close();
    m_statement.setSql(lines);
}

void Query::setSqlText(const QString &text)
{
    setSql(SqlStatement::linesOf(text));
}

void Query::addSql(const QString &line)
{
    QStringList lines = sql();
    lines << line;
    setSql(lines);
}

SqlParam &Query::paramByName(const QString &name)
{
    const int i = m_statement.findParam(name);
    if (i < 0)
        throw DatabaseError(tr("Parâmetro \"%1\" não encontrado.").arg(name));
    return m_statement.param(i);
}

Database &Query::database() const
{
    Database *db = Database::find(m_alias);
    if (!db)
        throw DatabaseError(tr("Banco de dados \"%1\" desconhecido.").arg(m_alias));
    return *db;
}

const Dialect &Query::dialect() const
{
    return database().dialect();
}

PreparedStatement Query::prepare(Database &db) const
{
    // A missing value is the statement's fault whatever the connection's
    // state, so it is told before the dialect may have to connect.
    m_statement.requireValues();
    return m_statement.prepare(db.dialect());
}

void Query::open()
{
    if (m_open)
        return;
    // A read begun on a second session: beforeOpen ran when it started.
    if (std::unique_ptr<BackgroundRows> pending = std::move(m_pending)) {
        // When take() fails, control leaves this chain for the main connection below; beforeOpen
        // is not run a second time, as it belongs to the last branch.
        if (pending->take()) {
            m_rows = std::move(pending);
            finishOpen(database());
            return;
        }
    } else if (std::unique_ptr<BackgroundStreamRows> stream = std::move(m_pendingStream)) {
        if (stream->take()) {
            m_rows = std::move(stream);
            finishOpen(database());
            return;
        }
    } else if (beforeOpen) {
        beforeOpen(*this);
    }
    Database &db = database();
    if (m_readsLatest && !m_unidirectional)
        openInSavepoint(db, prepare(db));
    else
        openPrepared(db, prepare(db));
}

void Query::openInSavepoint(Database &db, const PreparedStatement &p)
{
    // Inside the main session's transaction (a listing's moment) a failing
    // statement would spoil it for the listing's own later reads: it runs
    // under a savepoint, given back when it fails.
    const QSqlDatabase c = db.connection();
    PGconn *conn = c.driverName() == QLatin1String("QPSQL") ? pgConnOf(c) : nullptr;
    // Only a valid open transaction gets the savepoint: outside one SAVEPOINT is an error, in a
    // failed one it is refused, and a connection still streaming rows cannot take the command yet.
    if (!conn || PQtransactionStatus(conn) != PQTRANS_INTRANS || db.streaming()) {
        openPrepared(db, p);
        return;
    }
    QSqlQuery(c).exec(QStringLiteral("SAVEPOINT vorta_latest"));
    try {
        // finishOpen() runs inside this call, so the opened signal and afterOpen also work under
        // the savepoint.
        openPrepared(db, p);
    } catch (...) {
        QSqlQuery(c).exec(QStringLiteral("ROLLBACK TO SAVEPOINT vorta_latest"));
        throw;
    }
    QSqlQuery(c).exec(QStringLiteral("RELEASE SAVEPOINT vorta_latest"));
}

void Query::openInBackground()
{
    if (m_open || m_pending || m_pendingStream)
        return;
    if (beforeOpen)
        beforeOpen(*this);
    Database &db = database();
    const PreparedStatement p = prepare(db);
    if (m_unidirectional)
        m_pendingStream = BackgroundStreamRows::start(db, p);
    else
        m_pending = BackgroundRows::start(db, p, m_readsLatest);
    // Without a second session the statement runs right here, so the query is already open on
    // return and a later open() does nothing.
    if (!m_pending && !m_pendingStream)
        openPrepared(db, p);
}

void Query::openPrepared(Database &db, const PreparedStatement &p)
{
    settleStream(db);
    auto result = std::make_unique<QSqlQuery>(db.connection());
    // Has to be set before the statement runs; it lets the driver drop rows already passed instead
    // of keeping its own copy of the result beside ours.
    result->setForwardOnly(true);
    result->setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
    p.exec(db, *result);
    if (m_unidirectional) {
        // The source calls back when its stream ends, which frees the connection's streaming slot;
        // with `cut` set the query is closed as well.
        m_rows = std::make_unique<StreamedRows>(db, std::move(result), [this, &db](bool cut) {
            db.streamEnded(this);
            if (cut)
                close();
        });
        db.setStreaming(this);
    } else {
        auto rows = std::make_unique<BufferedRows>();
        BufferedRows &read = *rows;
        // The new buffer is put in place before reading, so a read that throws leaves the query
        // closed over an empty source, not the previous one.
        m_rows = std::move(rows);
        read.read(db, *result);
    }
    finishOpen(db);
}

void Query::finishOpen(Database &db)
{
    // Set first, because applyFilter() treats a query that is not open as having nothing to
    // filter.
    m_open = true;
    db.queryOpened(this);
    applyFilter();
    // applyFilter() leaves the cursor of an unfiltered unidirectional query alone, so it is placed
    // here.
    first();
    emit opened();
    if (afterOpen)
        afterOpen(*this);
}

void Query::setUnidirectional(bool on)
{
    if (m_unidirectional == on)
        return;
    close();
    m_unidirectional = on;
}

bool Query::hasRow(int row)
{
    // Filtered, m_visible alone decides and nothing more is read from the source.
    if (m_filterActive)
        return row >= 0 && row < recordCount();
    return m_rows->hasRow(row);
}

// The cursor's own row is kept: with the cursor at 10, a request for 15 releases only the rows
// before 10.
void Query::releaseRowsBefore(int row)
{
    // Filtered, the filter knows what is passed (visible rows are not the
    // result's).
    if (!m_filterActive)
        m_rows->releaseRowsBefore(std::min(row, m_pos));
}

void Query::settleStream(Database &db)
{
    // The connection carries one result at a time: the rows still coming
    // for another query are read into it before this statement runs.
    Query *other = db.streaming();
    if (!other || other == this)
        return;
    while (db.streaming() == other)
        other->hasRow(other->recordCount());
}

void Query::mustGoBack(const char *what) const
{
    throw DatabaseError(tr("A consulta %1 só avança: %2 não é possível.").arg(objectName(), QString::fromLatin1(what)));
}

void Query::setFetchProbe(int afterRows, std::function<void()> probe)
{
    RowSource::setFetchProbe(afterRows, std::move(probe));
}

void Query::execSql()
{
    close();
    Database &db = database();
    settleStream(db);
    const PreparedStatement p = prepare(db);
    QSqlQuery q(db.connection());
    p.exec(db, q);
    m_rowsAffected = q.numRowsAffected();
}

void Query::close()
{
    // Dropped before the m_open test, since a background read can be pending while the query is
    // closed; destroying it cancels the statement.
    m_pending.reset();
    m_pendingStream.reset();
    m_runs.clear();
    m_runAt.clear();
    m_runsBase = 0;
    m_scannedTo = 0;
    if (!m_open)
        return;
    // Cleared before the source closes, so a close() coming back through the stream's callback
    // stops at the test above.
    m_open = false;
    m_rows->close();
    m_visible.clear();
    m_rowFilter.forget();
    m_filterActive = false;
    m_pos = 0;
    m_bof = m_eof = true;
    // The Database may be gone already, so it is looked up here without database(), which would
    // throw.
    if (Database *db = Database::find(m_alias)) {
        db->streamEnded(this);
        db->queryClosed(this);
    }
    emit closed();
}

void Query::first()
{
    // Filtered, row 0 is the first entry of m_visible, whatever the source has released, so the
    // test is for the unfiltered case.
    if (!m_filterActive && m_rows->firstHeld() > 0)
        mustGoBack("voltar ao primeiro registro");
    m_pos = 0;
    m_bof = true;
    // On a stream this reads the first row; an empty result ends with bof and eof both true.
    m_eof = !hasRow(0);
    emit currentChanged(m_pos);
}

void Query::next()
{
    if (hasRow(m_pos + 1)) {
        ++m_pos;
        m_bof = false;
        emit currentChanged(m_pos);
    } else {
        // The cursor stays on the last row: with three rows and m_pos 2, hasRow(3) is false, eof
        // turns true and value() still reads row 2.
        m_eof = true;
    }
}

void Query::prior()
{
    if (m_unidirectional)
        mustGoBack("voltar um registro");
    if (m_pos > 0) {
        --m_pos;
        m_eof = false;
        emit currentChanged(m_pos);
    } else {
        // bof turns true on an attempt to pass row 0; stepping from row 1 to row 0 leaves it
        // false.
        m_bof = true;
    }
}

void Query::last()
{
    if (m_unidirectional)
        mustGoBack("ir ao último registro");
    // Five rows give position 4; an empty result gives max(0, -1) = 0. Unlike next(), eof is true
    // as soon as the last row is reached.
    m_pos = qMax(0, recordCount() - 1);
    m_eof = true;
    m_bof = recordCount() == 0;
    emit currentChanged(m_pos);
}

void Query::moveTo(int visibleRow)
{
    if (m_unidirectional && !m_filterActive && visibleRow < m_rows->firstHeld())
        mustGoBack("voltar a um registro");
    // A row past the end is ignored without an error, and the cursor and its flags stay as they
    // were.
    if (visibleRow < 0 || !hasRow(visibleRow))
        return;
    m_pos = visibleRow;
    m_bof = m_eof = false;
    emit currentChanged(m_pos);
}

QVariant Query::value(int field) const
{
    if (field < 0 || field >= fieldCount())
        throw DatabaseError(tr("Campo %1 fora do intervalo.").arg(field));
    // A closed or empty query gives a null of the field's type, while a wrong field index has
    // already thrown.
    if (!m_open || recordCount() == 0)
        return QVariant(fieldType(field));
    return m_rows->value(resultRow(m_pos), field);
}

QVariant Query::value(const QString &name) const
{
    const int i = fieldIndex(name);
    if (i < 0)
        throw DatabaseError(tr("Campo \"%1\" não encontrado.").arg(name));
    return value(i);
}

QVariant Query::valueAt(int visibleRow, int field) const
{
    // Released rows count as out of range, and here that gives an invalid value instead of an
    // exception.
    const int firstVisible = m_filterActive ? 0 : m_rows->firstHeld();
    if (visibleRow < firstVisible || visibleRow >= recordCount() || field < 0 || field >= fieldCount())
        return {};
    return m_rows->value(resultRow(visibleRow), field);
}

void Query::setValue(const QString &name, const QVariant &v)
{
    const int i = fieldIndex(name);
    if (i < 0)
        throw DatabaseError(tr("Campo \"%1\" não encontrado.").arg(name));
    if (!m_open || recordCount() == 0)
        throw DatabaseError(tr("Nenhum registro para alterar."));
    m_rows->setValue(resultRow(m_pos), i, v);
    // The filter learns which field changed, but m_visible is not rebuilt: a row edited so that it
    // no longer matches stays visible until the filter is applied again.
    m_rowFilter.valueEdited(i);
    emit rowEdited(m_pos);
}

void Query::setFilter(const QString &expression)
{
    m_filter = expression;
    applyFilter();
}

void Query::setFiltered(bool on)
{
    m_filtered = on;
    applyFilter();
}

void Query::applyFilter()
{
    // Switched off before the condition is parsed, so a filter that throws leaves the rows
    // unfiltered instead of showing the old selection.
    m_filterActive = false;
    m_visible.clear();
    const bool wanted = m_filtered && m_open && !m_filter.trimmed().isEmpty();
    if (m_unidirectional) {
        if (!wanted)
            return;   // its rows stay as they are
        if (!m_forwardStop)
            mustGoBack("filtrar");
        applyForwardFilter();
        first();
        emit rowsChanged();
        return;
    }
    if (wanted) {
        const auto [condition, field] = filterCondition();
        m_visible = m_rowFilter.rowsMatching(m_rows->rows(), field, fieldType(field), condition.literal);
        m_filterActive = true;
    }
    if (m_open) {
        first();
        emit rowsChanged();
    }
}

void Query::setForwardFilterStop(std::function<bool(const Query &, int)> stop)
{
    m_forwardStop = std::move(stop);
}

std::pair<RowFilter::Condition, int> Query::filterCondition() const
{
    const std::optional<RowFilter::Condition> condition = RowFilter::parse(m_filter);
    if (!condition)
        throw DatabaseError(tr("Filtro inválido: %1").arg(m_filter));
    const int field = fieldIndex(condition->field);
    if (field < 0)
        throw DatabaseError(tr("Campo \"%1\" não encontrado.").arg(condition->field));
    return {*condition, field};
}

// Shows the run of rows equal to the filter's value, reading on when that run is not yet known.
// Equal values must stand together, since m_runAt keeps one run per key. With keys A, A, B, C and
// a filter for B, runs A (0 to 2, end excluded) and B (2 to 3) are grouped, A is dropped,
// m_visible becomes [2] and m_runsBase 1. A filter for C then scans from row 3 and numbers its run
// 2.
void Query::applyForwardFilter()
{
    const std::pair<RowFilter::Condition, int> condition = filterCondition();
    const int field = condition.second;
    const QMetaType type = fieldType(field);
    // The literal and the row values both go through keyText() with the field's type, so they are
    // compared in the same form.
    const QString wanted = RowFilter::keyText(type, condition.first.literal);
    auto keyOf = [&](int row) { return RowFilter::keyText(type, m_rows->value(row, field)); };
    m_visible.clear();
    m_filterActive = true;
    // Rows are grouped into runs of one value as they are read; each row
    // is read and grouped once, whatever the values asked for.
    auto found = m_runAt.constFind(wanted);
    if (found == m_runAt.constEnd()) {
        while (m_rows->hasRow(m_scannedTo)) {
            const int start = m_scannedTo;
            const QString key = keyOf(start);
            int end = start + 1;
            // Seeing that a run has ended takes one row beyond it; the next scan starts at that
            // row.
            while (m_rows->hasRow(end) && keyOf(end) == key)
                ++end;
            m_scannedTo = end;
            m_runAt.insert(key, m_runsBase + int(m_runs.size()));
            m_runs.push_back({key, start, end});
            // The run that makes the stop rule end the search is already stored, so a later filter
            // for its value finds it without scanning.
            if (key == wanted || m_forwardStop(*this, start))
                break;
        }
        found = m_runAt.constFind(wanted);
        if (found == m_runAt.constEnd())
            return;   // no rows; those read meanwhile stay for the values after it
    }
    // Run numbers do not shift as earlier runs are dropped: with m_runsBase 1, run 2 is m_runs[1].
    const ForwardRun run = m_runs[size_t(*found - m_runsBase)];
    // Runs before it belong to values the caller has passed.
    while (m_runs.front().start < run.start) {
        m_runAt.remove(m_runs.front().key);
        m_runs.pop_front();
        ++m_runsBase;
    }
    for (int row = run.start; row < run.end; ++row)
        m_visible.push_back(row);
    // Releases only up to the run's start, as its own rows are now visible and still read through
    // m_rows.
    m_rows->releaseRowsBefore(run.start);
}

QueryModel *Query::model()
{
    // Made on first request; later calls return the same model.
    if (!m_model)
        m_model = new QueryModel(this);
    return m_model;
}

} // namespace db
