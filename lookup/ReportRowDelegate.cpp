/*
 * Paints the grid's cells and turns clicks in the check-box column into ticks. The painting code
 * fills the background itself and leaves the text to the widget's style, so the selection colours
 * do not depend on that style. The mouse code reads the current check state from the model and
 * writes the opposite one back, with one flag carrying a double click over to the release that
 * follows it.
 */
#include "ReportRowDelegate.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

namespace lookup {

const QColor ReportRowDelegate::SelectedBackground(10, 36, 106);
const QColor ReportRowDelegate::SelectedText(Qt::white);

ReportRowDelegate::ReportRowDelegate(int checkColumn, QObject *parent)
    : QStyledItemDelegate(parent), m_checkColumn(checkColumn)
{
}

void ReportRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const
{
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    const bool selected = opt.state & QStyle::State_Selected;
    const QVariant foreground = index.data(Qt::ForegroundRole);
    const QColor text = selected ? SelectedText
                                 : (foreground.canConvert<QColor>() ? foreground.value<QColor>() : QColor(Qt::black));
    painter->fillRect(opt.rect, selected ? SelectedBackground : opt.palette.color(QPalette::Base));

    QStyle *style = opt.widget ? opt.widget->style() : QApplication::style();
    if (index.column() == m_checkColumn) {
        QStyleOptionButton box;
        const int size = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, opt.widget);
        box.rect = QRect(0, 0, size, size);
        box.rect.moveCenter(opt.rect.center());
        box.state = QStyle::State_Enabled
                    | (index.data(Qt::CheckStateRole).toInt() == Qt::Checked ? QStyle::State_On : QStyle::State_Off);
        style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, opt.widget);
        return;
    }
    // The background is already filled, so selection, focus and the model's own brush are cleared;
    // otherwise the style would paint its highlight or that brush over it.
    opt.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    opt.backgroundBrush = Qt::NoBrush;
    opt.palette.setColor(QPalette::Text, text);
    opt.palette.setColor(QPalette::HighlightedText, text);
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
}

bool ReportRowDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                    const QModelIndex &index)
{
    if (index.column() != m_checkColumn || !(index.flags() & Qt::ItemIsUserCheckable))
        return false;
    const bool ticked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        m_afterDoubleClick = false;
        return false;
    case QEvent::MouseButtonDblClick:
        // The grid's double click ticks the row and accepts it.
        m_afterDoubleClick = true;
        return false;
    case QEvent::MouseButtonRelease: {
        // A double click arrives as press, release, double click, release. On an unticked row the
        // first release ticks it; the last one is swallowed here, or it would untick the row
        // again.
        if (m_afterDoubleClick) {
            m_afterDoubleClick = false;
            return true;
        }
        auto *mouse = static_cast<QMouseEvent *>(event);
        // A release with another button, or after dragging out of the cell, leaves the tick as it
        // was.
        if (mouse->button() != Qt::LeftButton || !option.rect.contains(mouse->position().toPoint()))
            return false;
        model->setData(index, ticked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
        return true;
    }
    default:
        return false;
    }
}

} // namespace lookup
