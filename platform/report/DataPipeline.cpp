#include "DataPipeline.h"
#include "ReportError.h"

#include "platform/db/Query.h"

namespace rpt {

QVariant DataPipeline::value(const QString &fieldName) const
{
    const int f = fieldIndex(fieldName);
    return f < 0 ? QVariant() : value(f);
}

// --- DBPipeline -------------------------------------------------------------

DBPipeline::DBPipeline(Query *query, const QString &pipelineName)
    : m_query(query)
{
    name = pipelineName;
}

Query &DBPipeline::q() const
{
    if (!m_query)
        throw ReportError(QStringLiteral("O pipeline %1 não tem consulta.").arg(name));
    return *m_query;
}

bool DBPipeline::isOpen() const { return m_query && m_query->isOpen(); }
void DBPipeline::open() { q().open(); }
void DBPipeline::close()
{
    if (m_query)
        m_query->close();
}
void DBPipeline::first() { q().first(); }
void DBPipeline::next() { q().next(); }
bool DBPipeline::eof() const { return !isOpen() || m_query->eof(); }
int DBPipeline::recNo() const { return isOpen() ? m_query->recNo() : 0; }
int DBPipeline::recordCount() const { return isOpen() ? m_query->recordCount() : 0; }
bool DBPipeline::hasRow(int row) { return isOpen() && m_query->hasRow(row); }
void DBPipeline::releaseRowsBefore(int row)
{
    if (isOpen())
        m_query->releaseRowsBefore(row);
}
int DBPipeline::fieldIndex(const QString &fieldName) const { return q().fieldIndex(fieldName); }

QVariant DBPipeline::value(int field) const
{
    if (eof())
        return QVariant();
    return m_query->value(field);
}

QVariant DBPipeline::valueAt(int row, int field) const
{
    if (!isOpen() || row < 0 || row >= m_query->recordCount())
        return QVariant();
    return m_query->valueAt(row, field);
}

// --- MemoryPipeline ---------------------------------------------------------

MemoryPipeline::MemoryPipeline(const QStringList &fields, const QString &pipelineName)
    : m_fields(fields)
{
    name = pipelineName;
}

void MemoryPipeline::setFields(const QStringList &fields)
{
    m_fields = fields;
    m_rows.clear();
    m_pos = 0;
}

void MemoryPipeline::addRow(std::vector<QVariant> row)
{
    row.resize(size_t(m_fields.size()));
    m_rows.push_back(std::move(row));
}

int MemoryPipeline::fieldIndex(const QString &fieldName) const
{
    for (qsizetype i = 0; i < m_fields.size(); ++i) {
        if (m_fields[i].compare(fieldName, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

QVariant MemoryPipeline::valueAt(int row, int field) const
{
    if (row < 0 || row >= int(m_rows.size()) || field < 0 || field >= int(m_fields.size()))
        return QVariant();
    return m_rows[size_t(row)][size_t(field)];
}

} // namespace rpt
