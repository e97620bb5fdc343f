#pragma once
#include <QString>
#include <vector>

namespace rpt {

class PageModel;

// Builds a run's outline as its bands land on pages: a node per run of a
// group that asks for one, created where its first band lands (a run that
// placed nothing gets none), and under the innermost open one, or at the
// top, a node per page that body bands print on.
class OutlineBuilder
{
public:
    explicit OutlineBuilder(PageModel &model) : m_model(model) {}

    // A run of the group at `level` begins; its node waits for a band.
    void open(int level, QString title);
    // The run at `level`, and any inside it, ended.
    void close(int level);
    // A body band lands at `y` on the 0-based `page`.
    void notePlaced(int page, float y);
    // The run ended with `pageCount` pages: pages without body bands
    // still get their nodes.
    void finish(int pageCount);

private:
    void addPageNode(int parent, int page);

    struct OpenNode
    {
        int level, node, lastPage;
    };
    struct PendingNode
    {
        int level;
        QString title;
    };
    PageModel &m_model;
    std::vector<PendingNode> m_pending;   // opened, nothing placed yet
    std::vector<OpenNode> m_open;
    int m_topPage = -1;
};

} // namespace rpt
