#pragma once
#include <QColor>
#include <QStyledItemDelegate>

namespace lookup {

// Draws the multi-selection grid's cells: every cell of the selected row in
// white on dark blue, other rows in their own text colour (black, or red for
// an inactive row while the flag bar shows). The check-box column is drawn
// centred and ticks on a click; a double click is left to
// the grid so that it ticks and accepts.
class ReportRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    static const QColor SelectedBackground;   // red 10, green 36, blue 106
    static const QColor SelectedText;

    explicit ReportRowDelegate(int checkColumn, QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

private:
    int m_checkColumn;
    bool m_afterDoubleClick = false;
};

} // namespace lookup
