/*
 * Passes a report's reads on to a db::Query that it points to but does not own. Calls that cannot
 * work without a query go through q(), which throws ReportError when none is set; the others treat
 * a missing query like a closed one and answer with an empty result.
 */
#include "DBPipeline.h"

#include "platform/db/Query.h"
#include "platform/report/ReportError.h"

namespace rpt {

DBPipeline::DBPipeline(db::Query *query, const QString &pipelineName)
    : m_query(query)
{
    name = pipelineName;
}

db::Query &DBPipeline::q() const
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
    // eof() is also true for a missing or closed query, so the read below has an open query behind
    // it.
    if (eof())
        return QVariant();
    return m_query->value(field);
}

QVariant DBPipeline::valueAt(int row, int field) const
{
    // Rows count from 0 here: with 5 records, row 4 is read and row 5 gives a null value.
    if (!isOpen() || row < 0 || row >= m_query->recordCount())
        return QVariant();
    return m_query->valueAt(row, field);
}

} // namespace rpt
