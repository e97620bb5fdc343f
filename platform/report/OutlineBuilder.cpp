/*
 * Turns the layout's group starts, group ends and placed bands into outline nodes. Starts only
 * queue; the next band placed turns the whole queue into nodes, in opening order, and then gets a
 * page node under the innermost open group.
 */
#include "OutlineBuilder_p.h"
#include "PageModel.h"

#include <QCoreApplication>

namespace rpt {

void OutlineBuilder::open(int level, QString title)
{
    m_pending.push_back({level, std::move(title)});
}

void OutlineBuilder::close(int level)
{
    while (!m_pending.empty() && m_pending.back().level >= level)
        m_pending.pop_back();
    while (!m_open.empty() && m_open.back().level >= level)
        m_open.pop_back();
}

void OutlineBuilder::addPageNode(int parent, int page)
{
    OutlineNode n;
    n.title = QCoreApplication::translate("rpt::Outline", "Página %1").arg(page + 1);
    n.page = page;
    n.parent = parent;
    n.kind = OutlineNode::Page;
    m_model.addOutlineNode(std::move(n));
}

void OutlineBuilder::notePlaced(int page, float y)
{
    for (PendingNode &p : m_pending) {
        // Runs open at this level or deeper are over: with 0 and 1 open, a new 1 drops the old 1
        // and hangs under 0.
        while (!m_open.empty() && m_open.back().level >= p.level)
            m_open.pop_back();
        OutlineNode n;
        n.title = std::move(p.title);
        n.page = page;
        n.y = y;
        n.parent = m_open.empty() ? -1 : m_open.back().node;
        n.kind = OutlineNode::Group;
        // The last page of -1 matches no page, so the innermost new group gets its page node just
        // below.
        m_open.push_back({p.level, m_model.addOutlineNode(std::move(n)), -1});
    }
    m_pending.clear();
    if (!m_open.empty()) {
        OpenNode &open = m_open.back();
        if (open.lastPage != page) {
            addPageNode(open.node, page);
            open.lastPage = page;
        }
    } else if (m_topPage != page) {
        addPageNode(-1, page);
        m_topPage = page;
    }
}

void OutlineBuilder::finish(int pageCount)
{
    if (!m_model.outline().empty())
        return;
    for (int p = 0; p < pageCount; ++p)
        addPageNode(-1, p);
}

} // namespace rpt
