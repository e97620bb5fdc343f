#pragma once
#include <QTreeWidget>
#include <memory>

namespace rpt {

class PageModel;

// The outline of a report run as a tree: group nodes with their pages
// under them, and page nodes. Activating a node (click, Enter) asks to go
// to its page.
class OutlineView : public QTreeWidget
{
    Q_OBJECT
public:
    explicit OutlineView(QWidget *parent = nullptr);

    // Shows the outline of these pages (nothing for null). Building the
    // tree is linear in the nodes; a window fills it only while shown.
    void setPages(std::shared_ptr<const PageModel> pages);
    std::shared_ptr<const PageModel> pages() const { return m_pages; }

    // The page (0-based) and height (mm) a tree item leads to.
    static int pageOf(const QTreeWidgetItem *item);
    static double yOf(const QTreeWidgetItem *item);

signals:
    // `pageNo` is 1-based; `yMm` where the node's content starts.
    void nodeActivated(int pageNo, double yMm);

private:
    std::shared_ptr<const PageModel> m_pages;
};

} // namespace rpt
