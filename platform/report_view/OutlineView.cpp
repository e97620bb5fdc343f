/*
 * Turns the flat outline of a page model into a tree and reports clicks and activations on it as a
 * page and a height. setPages() stores both on each item as data roles, and the handlers read them
 * back through pageOf() and yOf().
 */
#include "OutlineView.h"

#include "platform/report/PageModel.h"

#include <QHeaderView>

namespace rpt {

namespace {
constexpr int PageRole = Qt::UserRole;
constexpr int YRole = Qt::UserRole + 1;
} // namespace

OutlineView::OutlineView(QWidget *parent)
    : QTreeWidget(parent)
{
    setColumnCount(1);
    header()->hide();
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Items hold the page 0-based and the signal is 1-based: a stored 2 is emitted as 3.
    auto go = [this](QTreeWidgetItem *item) {
        if (item)
            emit nodeActivated(pageOf(item) + 1, yOf(item));
    };
    connect(this, &QTreeWidget::itemClicked, this, [go](QTreeWidgetItem *item, int) { go(item); });
    connect(this, &QTreeWidget::itemActivated, this, [go](QTreeWidgetItem *item, int) { go(item); });
}

int OutlineView::pageOf(const QTreeWidgetItem *item)
{
    return item ? item->data(0, PageRole).toInt() : -1;
}

double OutlineView::yOf(const QTreeWidgetItem *item)
{
    return item ? item->data(0, YRole).toDouble() : 0.0;
}

void OutlineView::setPages(std::shared_ptr<const PageModel> pages)
{
    m_pages = std::move(pages);
    clear();
    if (!m_pages)
        return;
    const std::vector<OutlineNode> &nodes = m_pages->outline();
    // Parents come before their children, so one pass links them.
    std::vector<QTreeWidgetItem *> items(nodes.size(), nullptr);
    QList<QTreeWidgetItem *> top;
    for (size_t i = 0; i < nodes.size(); ++i) {
        const OutlineNode &n = nodes[i];
        auto *item = new QTreeWidgetItem(QStringList{n.title});
        item->setData(0, PageRole, n.page);
        item->setData(0, YRole, double(n.y));
        item->setToolTip(0, n.title);
        items[i] = item;
        // A parent that does not come earlier in the list has no item to attach to yet, so such a
        // node goes to the top level.
        if (n.parent >= 0 && size_t(n.parent) < i)
            items[size_t(n.parent)]->addChild(item);
        else
            top << item;
    }
    addTopLevelItems(top);
}

} // namespace rpt
