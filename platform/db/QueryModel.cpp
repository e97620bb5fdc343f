/*
 * Shows an open query as a table, asking it for counts and cells on demand and keeping no copy of
 * them. An edit goes back through the query's cursor, and the signal the query then emits repaints
 * the row.
 */
#include "QueryModel.h"
#include "Query.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>

namespace db {

QueryModel::QueryModel(Query *query)
    : QAbstractTableModel(query), m_query(query)
{
    connect(query, &Query::opened, this, &QueryModel::reset);
    connect(query, &Query::closed, this, &QueryModel::reset);
    connect(query, &Query::rowsChanged, this, &QueryModel::reset);
    connect(query, &Query::rowEdited, this, &QueryModel::rowChanged);
}

int QueryModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_query->isOpen() ? 0 : m_query->recordCount();
}

int QueryModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_query->isOpen() ? 0 : m_query->fieldCount();
}

QString QueryModel::displayText(const QVariant &v)
{
    if (v.isNull())
        return {};
    switch (v.typeId()) {
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        // A time of exactly midnight is taken as a date without a time.
        if (dt.time() == QTime(0, 0))
            return dt.date().toString(QStringLiteral("dd/MM/yyyy"));
        return dt.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    }
    case QMetaType::Double: {
        const double d = v.toDouble();
        // Whole doubles lose their decimal part and get no group separators: 1500.0 shows as 1500,
        // while 2.5 takes the locale's decimal sign.
        if (d == double(qint64(d)) && qAbs(d) < 1e15)
            return QString::number(qint64(d));
        return QLocale().toString(d, 'g', 15);
    }
    default:
        return v.toString();
    }
}

QVariant QueryModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const QVariant v = m_query->valueAt(index.row(), index.column());
    if (role == Qt::DisplayRole)
        return displayText(v);
    if (role == Qt::EditRole)
        return v;
    return {};
}

bool QueryModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    // setValue() edits only the current row, so the cursor visits the edited row and comes back.
    // Listeners of currentChanged hear both moves.
    const int keep = m_query->recNo();
    m_query->moveTo(index.row());
    m_query->setValue(m_query->fieldName(index.column()), value);
    m_query->moveTo(keep);
    return true;
}

QVariant QueryModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return m_query->fieldName(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags QueryModel::flags(const QModelIndex &index) const
{
    // The base flags lack ItemIsEditable, so views open no editor of their own; writes come from
    // code that calls setData() itself.
    return QAbstractTableModel::flags(index);
}

void QueryModel::reset()
{
    // The query has already changed by now; the empty pair makes views drop their indexes and ask
    // again.
    beginResetModel();
    endResetModel();
}

void QueryModel::rowChanged(int visibleRow)
{
    emit dataChanged(index(visibleRow, 0), index(visibleRow, columnCount() - 1));
}

} // namespace db
