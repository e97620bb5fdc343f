/*
 * Holds the fields and rows of a result for the classes that fetch them. readFields() or
 * setFields() sets up the columns first, because readRow() stores each value by the type given
 * there. m_base turns row numbers of the whole result into places in the store.
 */
#include "RowSource.h"
#include "Database.h"
#include "DatabaseError.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <utility>

namespace db {

namespace {

std::function<void()> s_fetchProbe;
int s_fetchProbeAt = -1;

} // namespace

RowSource::~RowSource() = default;

void RowSource::close()
{
    // The store loses its columns as well, so setFields() must run before more rows are read.
    m_base = 0;
    m_rows.clear();
}

void RowSource::setFetchProbe(int afterRows, std::function<void()> probe)
{
    s_fetchProbeAt = afterRows;
    s_fetchProbe = std::move(probe);
}

void RowSource::readFields(const QSqlQuery &result)
{
    QStringList names;
    QList<QMetaType> types;
    const QSqlRecord rec = result.record();
    for (int i = 0; i < rec.count(); ++i) {
        names << rec.fieldName(i);
        types << rec.field(i).metaType();
    }
    setFields(names, types);
}

void RowSource::setFields(const QStringList &names, const QList<QMetaType> &types)
{
    m_fieldNames = names;
    m_fieldTypes = types;
    m_fieldIndex.clear();
    // Of names that differ only in case, the later column wins the lookup.
    for (int i = 0; i < names.size(); ++i)
        m_fieldIndex.insert(names[i].toUpper(), i);
    m_rows.reset(m_fieldTypes);
}

bool RowSource::readRow(QSqlQuery &result)
{
    if (!result.next())
        return false;
    m_rows.appendRow([&result](int i) { return result.value(i); });
    // Taken out before the call, so the probe runs once.
    if (s_fetchProbe && rowCount() == s_fetchProbeAt)
        std::exchange(s_fetchProbe, {})();
    return true;
}

void RowSource::dropRowsBefore(int row)
{
    // With m_base 1000 and row 2500, 1500 rows go and row 2500 becomes the store's row 0.
    m_rows.dropFront(row - m_base);
    m_base = row;
}

void RowSource::appendRows(RowStore &&rows)
{
    m_rows.appendStore(std::move(rows));
}

void RowSource::fail(Database &db, const QSqlQuery &result)
{
    failWith(db.errorText(result.lastError()));
}

void RowSource::failWith(const QString &text)
{
    m_rows.clear();
    m_fieldNames.clear();
    m_fieldTypes.clear();
    m_fieldIndex.clear();
    throw DatabaseError(text);
}

} // namespace db
