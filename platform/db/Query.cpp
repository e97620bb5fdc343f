#include "Query.h"
#include "BackgroundRows.h"
#include "BufferedRows.h"
#include "Database.h"
#include "DatabaseError.h"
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
    close();
}

void Query::setDatabaseAlias(const QString &alias)
{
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
    if (std::unique_ptr<BackgroundRows> pending = std::move(m_pending)) {
        // beforeOpen ran when it started.
        if (pending->take()) {
            m_rows = std::move(pending);
            finishOpen(database());
            return;
        }
    } else if (beforeOpen) {
        beforeOpen(*this);
    }
    Database &db = database();
    openPrepared(db, prepare(db));
}

void Query::openInBackground()
{
    if (m_open || m_pending)
        return;
    if (m_unidirectional) {
        open();   // its rows are read as the cursor moves
        return;
    }
    if (beforeOpen)
        beforeOpen(*this);
    Database &db = database();
    const PreparedStatement p = prepare(db);
    m_pending = BackgroundRows::start(db, p);
    if (!m_pending)
        openPrepared(db, p);
}

void Query::openPrepared(Database &db, const PreparedStatement &p)
{
    settleStream(db);
    auto result = std::make_unique<QSqlQuery>(db.connection());
    result->setForwardOnly(true);
    result->setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
    p.exec(db, *result);
    if (m_unidirectional) {
        m_rows = std::make_unique<StreamedRows>(db, std::move(result), [this, &db](bool cut) {
            db.streamEnded(this);
            if (cut)
                close();
        });
        db.setStreaming(this);
    } else {
        auto rows = std::make_unique<BufferedRows>();
        BufferedRows &read = *rows;
        m_rows = std::move(rows);
        read.read(db, *result);
    }
    finishOpen(db);
}

void Query::finishOpen(Database &db)
{
    m_open = true;
    db.queryOpened(this);
    applyFilter();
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
    if (m_filterActive)
        return row >= 0 && row < recordCount();
    return m_rows->hasRow(row);
}

void Query::releaseRowsBefore(int row)
{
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
    m_pending.reset();
    if (!m_open)
        return;
    m_open = false;
    m_rows->close();
    m_visible.clear();
    m_rowFilter.forget();
    m_filterActive = false;
    m_pos = 0;
    m_bof = m_eof = true;
    if (Database *db = Database::find(m_alias)) {
        db->streamEnded(this);
        db->queryClosed(this);
    }
    emit closed();
}

void Query::first()
{
    if (m_rows->firstHeld() > 0)
        mustGoBack("voltar ao primeiro registro");
    m_pos = 0;
    m_bof = true;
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
        m_bof = true;
    }
}

void Query::last()
{
    if (m_unidirectional)
        mustGoBack("ir ao último registro");
    m_pos = qMax(0, recordCount() - 1);
    m_eof = true;
    m_bof = recordCount() == 0;
    emit currentChanged(m_pos);
}

void Query::moveTo(int visibleRow)
{
    if (m_unidirectional && visibleRow < m_rows->firstHeld())
        mustGoBack("voltar a um registro");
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
    if (visibleRow < m_rows->firstHeld() || visibleRow >= recordCount() || field < 0 || field >= fieldCount())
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
    m_filterActive = false;
    m_visible.clear();
    const bool wanted = m_filtered && m_open && !m_filter.trimmed().isEmpty();
    if (m_unidirectional) {
        if (wanted)
            mustGoBack("filtrar");
        return;   // its rows stay as they are
    }
    if (wanted) {
        const std::optional<RowFilter::Condition> condition = RowFilter::parse(m_filter);
        if (!condition)
            throw DatabaseError(tr("Filtro inválido: %1").arg(m_filter));
        const int field = fieldIndex(condition->field);
        if (field < 0)
            throw DatabaseError(tr("Campo \"%1\" não encontrado.").arg(condition->field));
        m_visible = m_rowFilter.rowsMatching(m_rows->rows(), field, fieldType(field), condition->literal);
        m_filterActive = true;
    }
    if (m_open) {
        first();
        emit rowsChanged();
    }
}

QueryModel *Query::model()
{
    if (!m_model)
        m_model = new QueryModel(this);
    return m_model;
}

} // namespace db
