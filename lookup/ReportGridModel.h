#pragma once
#include <QAbstractTableModel>
#include <array>

namespace db { class Query; }

namespace lookup {

// The multi-selection dialog's grid over its query: eleven columns in a
// fixed order (the check-box column, nine data columns, the hidden flag
// column), each bound to a column of the query's result or to nothing.
// Ticks live in the SEL value of the fetched rows and never reach the
// database. While the flag is shown, rows whose flag is not "1" are red.
class ReportGridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    static constexpr int ColumnCount = 11;
    static constexpr int CheckColumn = 0;
    static constexpr int FlagColumn = 10;

    explicit ReportGridModel(::db::Query *query, QObject *parent = nullptr);

    void clearBindings();
    // Throws std::runtime_error when the grid has no such column.
    void bind(int gridColumn, int field);
    int boundField(int gridColumn) const;
    // The SEL column behind the check boxes; -1 for none.
    void setSelectionField(int field);
    int selectionField() const { return m_selField; }
    // The flag column (grdAtivo) and whether its colouring is in use.
    void setFlagField(int field, bool shown);

    bool isTicked(int queryRow) const;
    // Edits and posts SEL of one fetched row ("1" or "0" in the column's type).
    void setTicked(int queryRow, bool ticked);
    bool isInactive(int queryRow) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    void refresh();
    ::db::Query *m_query;
    std::array<int, ColumnCount> m_fields;
    int m_selField = -1;
    int m_flagField = -1;
    bool m_flagShown = false;
};

} // namespace lookup
