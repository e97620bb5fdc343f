/*
 * Looks fields up by name and stores the rows of the in-memory source; an unknown field or a
 * position out of range reads as a null QVariant.
 */
#include "DataPipeline.h"

namespace rpt {

QVariant DataPipeline::value(const QString &fieldName) const
{
    const int f = fieldIndex(fieldName);
    return f < 0 ? QVariant() : value(f);
}

// --- MemoryPipeline ---------------------------------------------------------

MemoryPipeline::MemoryPipeline(const QStringList &fields, const QString &pipelineName)
    : m_fields(fields)
{
    name = pipelineName;
}

void MemoryPipeline::setFields(const QStringList &fields)
{
    // Stored rows are as wide as the old field list, so they go with it.
    m_fields = fields;
    m_rows.clear();
    m_pos = 0;
}

void MemoryPipeline::addRow(std::vector<QVariant> row)
{
    // Short rows are padded with nulls and long ones cut, so valueAt() may check `field` against
    // m_fields alone.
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
