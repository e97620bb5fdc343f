#pragma once
#include <QAbstractTableModel>

namespace db {

class Query;

// The rows a query's filter leaves, as a read-only table for grids (the
// edit role writes the in-memory row, as a check-box column does). It reads
// the query through its public face and follows it through its signals:
// opened, closed and rowsChanged reset it, rowEdited repaints one row.
class QueryModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit QueryModel(Query *query);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // Display text of a value: dates as dd/mm/yyyy, numbers in the locale.
    static QString displayText(const QVariant &v);

private:
    void reset();
    void rowChanged(int visibleRow);

    Query *m_query;
};

} // namespace db
