#include "Query.h"
#include "BackgroundFetch.h"
#include "Database.h"
#include "DatabaseError.h"
#include "platform/base/FieldTypes.h"
#include "QueryModel.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <utility>

namespace {

QVariant boundValue(const SqlParam &p)
{
    const QVariant v = p.value();
    switch (p.type()) {
    case SqlParam::Type::Float:
        return v.isNull() ? QVariant(QMetaType::fromType<double>()) : QVariant(v.toDouble());
    case SqlParam::Type::Integer:
        return v.isNull() ? QVariant(QMetaType::fromType<qlonglong>()) : QVariant(v.toLongLong());
    case SqlParam::Type::Date:
        return v.isNull() ? QVariant(QMetaType::fromType<QDate>()) : QVariant(v.toDate());
    case SqlParam::Type::DateTime:
        return v.isNull() ? QVariant(QMetaType::fromType<QDateTime>()) : QVariant(v.toDateTime());
    case SqlParam::Type::String:
        return v.isNull() ? QVariant(QMetaType::fromType<QString>()) : QVariant(v.toString());
    case SqlParam::Type::Unknown:
        break;
    }
    return v;
}

} // namespace

Query::Query(QObject *parent, const QString &databaseAlias)
    : QObject(parent), m_alias(databaseAlias)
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
    m_sql = lines;
    const ParsedSql parsed = ParsedSql::parse(sqlText());
    std::vector<SqlParam> rebuilt;
    rebuilt.reserve(size_t(parsed.names.size()));
    for (const QString &name : parsed.names) {
        const int old = findParam(name);
        SqlParam p = old >= 0 ? m_params[size_t(old)] : SqlParam(name);
        if (old >= 0 && p.name() != name) {
            SqlParam renamed(name);
            if (p.isBound())
                renamed.setValue(p.value());
            p = renamed;
        }
        rebuilt.push_back(p);
    }
    m_params = std::move(rebuilt);
}

void Query::setSqlText(const QString &text)
{
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    if (t.endsWith(u'\n'))
        t.chop(1);
    setSql(t.isEmpty() ? QStringList() : t.split(u'\n'));
}

void Query::addSql(const QString &line)
{
    QStringList lines = m_sql;
    lines << line;
    setSql(lines);
}

QString Query::sqlText() const
{
    QString out;
    for (const QString &line : m_sql)
        out += line + QStringLiteral("\r\n");
    return out;
}

int Query::findParam(const QString &name) const
{
    for (size_t i = 0; i < m_params.size(); ++i)
        if (m_params[i].name().compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

SqlParam &Query::paramByName(const QString &name)
{
    const int i = findParam(name);
    if (i < 0)
        throw DatabaseError(tr("Parâmetro \"%1\" não encontrado.").arg(name));
    return m_params[size_t(i)];
}

QStringList Query::paramNames() const
{
    QStringList out;
    for (const SqlParam &p : m_params)
        out << p.name();
    return out;
}

Database &Query::database() const
{
    Database *db = Database::find(m_alias);
    if (!db)
        throw DatabaseError(tr("Banco de dados \"%1\" desconhecido.").arg(m_alias));
    return *db;
}

struct Query::Prepared
{
    QString text;
    QVariantList values;
    bool direct = false;
};

namespace {

using Prepared = Query::Prepared;

Prepared prepareFor(Database &db, const QString &sqlText, const std::vector<SqlParam> &params)
{
    const ParsedSql parsed = ParsedSql::parse(sqlText);
    for (const QString &name : parsed.names) {
        auto it = std::find_if(params.begin(), params.end(), [&](const SqlParam &p) {
            return p.name().compare(name, Qt::CaseInsensitive) == 0;
        });
        if (it == params.end() || !it->isBound())
            throw DatabaseError(QObject::tr("Nenhum valor para o parâmetro \"%1\".").arg(name));
    }
    auto valueOf = [&](int nameIndex) {
        const QString &name = parsed.names[nameIndex];
        for (const SqlParam &p : params)
            if (p.name().compare(name, Qt::CaseInsensitive) == 0)
                return boundValue(p);
        return QVariant();
    };
    const Dialect &dialect = db.dialect();
    Prepared out;
    QString text = parsed.pieces.value(0);
    for (size_t k = 0; k < parsed.occurrences.size(); ++k) {
        const int n = parsed.occurrences[k];
        if (dialect.numberedPlaceholders()) {
            text += QStringLiteral("$%1").arg(n + 1);
        } else {
            text += u'?';
            out.values << valueOf(n);
        }
        text += parsed.pieces.value(qsizetype(k) + 1);
    }
    if (dialect.numberedPlaceholders())
        for (int n = 0; n < parsed.names.size(); ++n)
            out.values << valueOf(n);
    out.text = dialect.translate(text);
    out.direct = out.values.isEmpty() && dialect.mustExecDirectly(out.text);
    return out;
}

void run(Database &db, QSqlQuery &q, const Prepared &p)
{
    bool ok;
    if (p.direct) {
        ok = q.exec(p.text);
    } else {
        ok = q.prepare(p.text);
        if (ok) {
            for (const QVariant &v : p.values)
                q.addBindValue(v);
            ok = q.exec();
        }
    }
    if (!ok)
        throw DatabaseError(db.errorText(q.lastError()));
}

} // namespace

void Query::open()
{
    if (m_open)
        return;
    if (const std::unique_ptr<BackgroundFetch> background = std::move(m_background)) {
        // beforeOpen ran when it started.
        if (std::optional<BackgroundFetch::Rows> rows = background->take()) {
            setFields(rows->names, rows->types);
            m_rows = std::move(rows->rows);
            finishOpen(database());
            return;
        }
    } else if (beforeOpen) {
        beforeOpen(*this);
    }
    Database &db = database();
    openPrepared(db, prepareFor(db, sqlText(), m_params));
}

void Query::openInBackground()
{
    if (m_open || m_background)
        return;
    if (m_unidirectional) {
        open();   // its rows are read as the cursor moves
        return;
    }
    if (beforeOpen)
        beforeOpen(*this);
    Database &db = database();
    const Prepared p = prepareFor(db, sqlText(), m_params);
    m_background = BackgroundFetch::start(db, p.text, p.values, p.direct);
    if (!m_background)
        openPrepared(db, p);
}

void Query::openPrepared(Database &db, const Prepared &p)
{
    settleStream(db);
    auto q = std::make_unique<QSqlQuery>(db.connection());
    q->setForwardOnly(true);
    q->setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
    run(db, *q, p);
    if (m_unidirectional) {
        readFields(*q);
        m_base = 0;
        m_stream = std::move(q);
        db.setStreaming(this);
    } else {
        fetch(db, *q);
    }
    finishOpen(db);
}

void Query::finishOpen(Database &db)
{
    m_open = true;
    db.queryOpened(this);
    applyFilter();
    first();
    if (m_model)
        m_model->reset();
    emit opened();
    if (afterOpen)
        afterOpen(*this);
}

void Query::readFields(const QSqlQuery &q)
{
    QStringList names;
    QList<QMetaType> types;
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i) {
        names << rec.fieldName(i);
        types << rec.field(i).metaType();
    }
    setFields(names, types);
}

void Query::setFields(const QStringList &names, const QList<QMetaType> &types)
{
    m_fieldNames = names;
    m_fieldTypes = types;
    m_fieldIndex.clear();
    for (int i = 0; i < names.size(); ++i)
        m_fieldIndex.insert(names[i].toUpper(), i);
    m_rows.reset(m_fieldTypes);
}

bool Query::readRow(QSqlQuery &q)
{
    if (!q.next())
        return false;
    m_rows.appendRow([&q](int i) { return q.value(i); });
    if (s_fetchProbe && m_base + m_rows.rowCount() == s_fetchProbeAt)
        std::exchange(s_fetchProbe, {})();
    return true;
}

void Query::fetch(Database &db, QSqlQuery &q)
{
    readFields(q);
    while (readRow(q)) {
    }
    // next() answers false at the end and on a failure alike (the driver
    // reads a forward-only result row by row, so a dropped connection or a
    // server error can end it half-way). Part of a result is no result.
    if (q.lastError().isValid() || db.connectionLost())
        failFetch(db, q);
}

void Query::failFetch(Database &db, const QSqlQuery &q)
{
    const QString text = db.errorText(q.lastError());
    m_rows.clear();
    m_fieldNames.clear();
    m_fieldTypes.clear();
    m_fieldIndex.clear();
    throw DatabaseError(text);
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
    while (m_stream && row >= recordCount()) {
        if (readRow(*m_stream))
            continue;
        const std::unique_ptr<QSqlQuery> q = std::move(m_stream);
        Database &db = database();
        db.streamEnded(this);
        if (q->lastError().isValid() || db.connectionLost()) {
            close();   // the rows read so far are no listing
            failFetch(db, *q);
        }
    }
    return row >= m_base && row < recordCount();
}

void Query::releaseRowsBefore(int row)
{
    if (!m_unidirectional)
        return;
    row = std::min(row, m_pos);
    // In steps, so that what is kept moves seldom.
    if (row - m_base >= 1024) {
        m_rows.dropFront(row - m_base);
        m_base = row;
    }
}

void Query::settleStream(Database &db)
{
    // The connection carries one result at a time: the rows still coming
    // for another query are read into it before this statement runs.
    Query *other = db.streaming();
    if (!other || other == this)
        return;
    while (other->m_stream)
        other->hasRow(other->recordCount());
}

void Query::mustGoBack(const char *what) const
{
    throw DatabaseError(tr("A consulta %1 só avança: %2 não é possível.").arg(objectName(), QString::fromLatin1(what)));
}

std::function<void()> Query::s_fetchProbe;
int Query::s_fetchProbeAt = -1;

void Query::setFetchProbe(int afterRows, std::function<void()> probe)
{
    s_fetchProbeAt = afterRows;
    s_fetchProbe = std::move(probe);
}

void Query::execSql()
{
    close();
    Database &db = database();
    settleStream(db);
    const Prepared p = prepareFor(db, sqlText(), m_params);
    QSqlQuery q(db.connection());
    run(db, q, p);
    m_rowsAffected = q.numRowsAffected();
}

void Query::close()
{
    m_background.reset();
    if (!m_open)
        return;
    m_open = false;
    if (m_stream) {
        m_stream.reset();
        if (Database *db = Database::find(m_alias))
            db->streamEnded(this);
    }
    m_base = 0;
    m_rows.clear();
    m_visible.clear();
    m_keyIndex.clear();
    m_indexedField = -1;
    m_filterActive = false;
    m_pos = 0;
    m_bof = m_eof = true;
    if (Database *db = Database::find(m_alias))
        db->queryClosed(this);
    if (m_model)
        m_model->reset();
    emit closed();
}

void Query::first()
{
    if (m_base > 0)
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
    if (m_unidirectional && visibleRow < m_base)
        mustGoBack("voltar a um registro");
    if (visibleRow < 0 || !hasRow(visibleRow))
        return;
    m_pos = visibleRow;
    m_bof = m_eof = false;
    emit currentChanged(m_pos);
}

int Query::fieldIndex(const QString &name) const
{
    return m_fieldIndex.value(name.toUpper(), -1);
}

QVariant Query::value(int field) const
{
    if (field < 0 || field >= fieldCount())
        throw DatabaseError(tr("Campo %1 fora do intervalo.").arg(field));
    if (!m_open || recordCount() == 0)
        return QVariant(m_fieldTypes.value(field));
    return m_rows.value(rowIndex(m_pos), field);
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
    if (visibleRow < m_base || visibleRow >= recordCount() || field < 0 || field >= fieldCount())
        return {};
    return m_rows.value(rowIndex(visibleRow), field);
}

void Query::setValue(const QString &name, const QVariant &v)
{
    const int i = fieldIndex(name);
    if (i < 0)
        throw DatabaseError(tr("Campo \"%1\" não encontrado.").arg(name));
    if (!m_open || recordCount() == 0)
        throw DatabaseError(tr("Nenhum registro para alterar."));
    const int row = rowIndex(m_pos);
    m_rows.setValue(row, i, v);
    if (i == m_indexedField) {
        m_keyIndex.clear();
        m_indexedField = -1;
    }
    if (m_model)
        m_model->rowChanged(m_pos);
}

QString Query::keyText(int field, const QVariant &v) const
{
    if (v.isNull())
        return {};
    if (isNumericType(m_fieldTypes.value(field).id())) {
        bool ok = false;
        const double d = v.toString().trimmed().toDouble(&ok);
        if (ok)
            return QString::number(d, 'g', 15);
    }
    return v.toString();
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
    if (m_unidirectional) {
        if (m_filtered && m_open && !m_filter.trimmed().isEmpty())
            mustGoBack("filtrar");
        return;   // its rows stay as they are
    }
    if (m_filtered && m_open && !m_filter.trimmed().isEmpty()) {
        const qsizetype eq = m_filter.indexOf(u'=');
        if (eq < 0)
            throw DatabaseError(tr("Filtro inválido: %1").arg(m_filter));
        const QString fieldName = m_filter.left(eq).trimmed();
        QString literal = m_filter.mid(eq + 1).trimmed();
        if (literal.size() >= 2 && literal.startsWith(u'\'') && literal.endsWith(u'\''))
            literal = literal.mid(1, literal.size() - 2).replace(QLatin1String("''"), QLatin1String("'"));
        const int field = fieldIndex(fieldName);
        if (field < 0)
            throw DatabaseError(tr("Campo \"%1\" não encontrado.").arg(fieldName));
        // One pass over the rows builds a key index; every later filter on
        // the same field is a hash lookup, so N filters cost O(N + rows).
        if (m_indexedField != field) {
            m_keyIndex.clear();
            for (int r = 0; r < m_rows.rowCount(); ++r)
                m_keyIndex[keyText(field, m_rows.value(r, field))].push_back(r);
            m_indexedField = field;
        }
        m_visible = m_keyIndex.value(keyText(field, literal));
        m_filterActive = true;
    }
    if (m_open) {
        first();
        if (m_model)
            m_model->reset();
        emit rowsChanged();
    }
}

QueryModel *Query::model()
{
    if (!m_model)
        m_model = new QueryModel(this);
    return m_model;
}

const Dialect &Query::dialect() const
{
    return database().dialect();
}
