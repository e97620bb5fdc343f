/*
 * Presents a query as a table with a fixed number of columns, one of them for ticks. m_fields maps
 * grid columns to query fields, with -1 for none, and cells are read from the query on demand, so
 * no rows are stored here. Ticks live in the query's own selection field. For a new statement the
 * old bindings are cleared first, then the columns are bound and the selection and flag fields
 * set.
 */
#include "ReportGridModel.h"
#include "SearchStatement.h"
#include "platform/db/Query.h"
#include "platform/db/QueryModel.h"

#include <QColor>
#include <stdexcept>

namespace lookup {

// The query is used through a plain pointer and must outlive the model.
ReportGridModel::ReportGridModel(::db::Query *query, QObject *parent)
    : QAbstractTableModel(parent), m_query(query)
{
    m_fields.fill(-1);
    connect(query, &::db::Query::opened, this, &ReportGridModel::refresh);
    connect(query, &::db::Query::closed, this, &ReportGridModel::refresh);
    connect(query, &::db::Query::rowsChanged, this, &ReportGridModel::refresh);
}

// The empty pair is enough because rows and cells are read live. Views lose their selection and
// current index with it.
void ReportGridModel::refresh()
{
    beginResetModel();
    endResetModel();
}

void ReportGridModel::clearBindings()
{
    beginResetModel();
    m_fields.fill(-1);
    m_selField = -1;
    m_flagField = -1;
    m_flagShown = false;
    endResetModel();
}

// Throws for a surplus field rather than dropping it. Only the title is announced; cells show the
// new field when they are next read.
void ReportGridModel::bind(int gridColumn, int field)
{
    if (gridColumn < 0 || gridColumn >= ColumnCount)
        throw std::runtime_error(
            tr("A consulta tem mais colunas do que a grade comporta (%1).").arg(ColumnCount).toStdString());
    m_fields[size_t(gridColumn)] = field;
    emit headerDataChanged(Qt::Horizontal, gridColumn, gridColumn);
}

int ReportGridModel::boundField(int gridColumn) const
{
    return gridColumn >= 0 && gridColumn < ColumnCount ? m_fields[size_t(gridColumn)] : -1;
}

void ReportGridModel::setSelectionField(int field)
{
    m_selField = field;
}

void ReportGridModel::setFlagField(int field, bool shown)
{
    m_flagField = field;
    m_flagShown = shown;
    // With no rows the last index would have row -1, so the signal is sent only when there is
    // something to repaint.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1), {Qt::ForegroundRole});
}

bool ReportGridModel::isTicked(int queryRow) const
{
    if (m_selField < 0)
        return false;
    // Compared as text, so a number field and a text field holding 1 count alike.
    return db::QueryModel::displayText(m_query->valueAt(queryRow, m_selField)) == QLatin1String("1");
}

void ReportGridModel::setTicked(int queryRow, bool ticked)
{
    if (m_selField < 0 || queryRow < 0 || queryRow >= rowCount())
        return;
    QVariant value(ticked ? 1 : 0);
    // The value takes the field's type where QVariant can convert it; otherwise the digit is
    // written as text.
    if (!value.convert(m_query->fieldType(m_selField)))
        value = ticked ? QStringLiteral("1") : QStringLiteral("0");
    // setValue writes to the current record, so the query moves to the row and back. Without the
    // return, ticking would change which record the dialog reads as the accepted one.
    const int keep = m_query->recNo();
    m_query->moveTo(queryRow);
    m_query->setValue(m_query->fieldName(m_selField), value);
    m_query->moveTo(keep);
    emit dataChanged(index(queryRow, 0), index(queryRow, ColumnCount - 1));
}

bool ReportGridModel::isInactive(int queryRow) const
{
    if (m_flagField < 0)
        return false;
    // Everything but 1 counts as inactive, so 0 and 2 both do. Without a flag field no row is.
    return db::QueryModel::displayText(m_query->valueAt(queryRow, m_flagField)) != QLatin1String("1");
}

int ReportGridModel::rowCount(const QModelIndex &parent) const
{
    // A closed query shows as an empty table, which keeps views from asking it for values.
    return parent.isValid() || !m_query->isOpen() ? 0 : m_query->recordCount();
}

int ReportGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ReportGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const int row = index.row();
    // Answered before m_fields is used, so this column shows a box and no text even when a field
    // is bound to it.
    if (index.column() == CheckColumn) {
        if (role == Qt::CheckStateRole)
            return isTicked(row) ? Qt::Checked : Qt::Unchecked;
        if (role == Qt::EditRole)
            return isTicked(row) ? 1 : 0;
        return {};
    }
    const int field = m_fields[size_t(index.column())];
    switch (role) {
    case Qt::DisplayRole:
        return field >= 0 ? db::QueryModel::displayText(m_query->valueAt(row, field)) : QString();
    case Qt::EditRole:
        return field >= 0 ? m_query->valueAt(row, field) : QVariant();
    case Qt::TextAlignmentRole:
        // Every type that is not text is aligned right, not only numbers.
        if (field >= 0 && !SearchStatement::isTextType(m_query->fieldType(field)))
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    case Qt::ForegroundRole:
        return m_flagShown && isInactive(row) ? QColor(Qt::red) : QColor(Qt::black);
    default:
        return {};
    }
}

bool ReportGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.column() != CheckColumn || role != Qt::CheckStateRole)
        return false;
    // Only Checked sets the tick; Unchecked and PartiallyChecked both clear it.
    setTicked(index.row(), value.toInt() == Qt::Checked);
    return true;
}

QVariant ReportGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (section == CheckColumn)
        return QString();
    const int field = boundField(section);
    return field >= 0 ? m_query->fieldName(field) : QString();
}

Qt::ItemFlags ReportGridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Without a selection field setTicked does nothing, so no box is offered for clicking.
    if (index.column() == CheckColumn && m_selField >= 0)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

} // namespace lookup
