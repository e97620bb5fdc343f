#include "PageModel.h"

namespace rpt {

std::span<const PageItem> PageModel::page(int index) const
{
    if (index < m_firstKept || index >= pageCount())
        return {};
    const size_t begin = m_pageStart[size_t(index)] - m_itemBase;
    const size_t end = (index + 1 < pageCount() ? m_pageStart[size_t(index) + 1] : m_itemBase + m_items.size()) - m_itemBase;
    return std::span<const PageItem>(m_items.data() + begin, end - begin);
}

PageBatch PageModel::takePages(int end)
{
    PageBatch b;
    end = std::min(end, pageCount());
    b.firstPage = m_firstKept;
    if (end <= m_firstKept)
        return b;
    const size_t first = m_pageStart[size_t(m_firstKept)];
    const size_t last = end < pageCount() ? m_pageStart[size_t(end)] : m_itemBase + m_items.size();
    for (int p = m_firstKept; p < end; ++p)
        b.starts.push_back(quint32(m_pageStart[size_t(p)] - first));
    const auto from = m_items.begin() + qsizetype(first - m_itemBase);
    const auto to = m_items.begin() + qsizetype(last - m_itemBase);
    b.items.assign(std::make_move_iterator(from), std::make_move_iterator(to));
    m_items.erase(m_items.begin(), to);
    m_itemBase = last;
    m_firstKept = end;
    if (m_fonts.size() > m_fontsHandedOut) {
        addResources(b);
        m_fontsHandedOut = m_fonts.size();
    }
    if (m_images.size() > m_imagesHandedOut) {
        b.images = m_images;
        m_imagesHandedOut = m_images.size();
    }
    return b;
}

PageBatch PageModel::copyPage(int index, bool withResources) const
{
    PageBatch b;
    b.firstPage = index;
    const auto items = page(index);
    b.items.assign(items.begin(), items.end());
    b.starts.push_back(0);
    if (withResources) {
        addResources(b);
        b.images = m_images;
    }
    return b;
}

void PageModel::addResources(PageBatch &b) const
{
    b.fonts.clear();
    for (int f = 0; f < m_fonts.size(); ++f)
        b.fonts.push_back({m_fonts.entry(f).spec, m_fonts.entry(f).ascentMm});
}

std::span<PageItem> PageModel::pageItems(int index)
{
    const auto s = page(index);
    return std::span<PageItem>(const_cast<PageItem *>(s.data()), s.size());
}

QStringList PageModel::texts(int pageIndex) const
{
    QStringList out;
    for (const PageItem &it : page(pageIndex)) {
        if (it.kind == ItemKind::Text)
            out << it.text;
    }
    return out;
}

std::vector<const PageItem *> PageModel::itemsOf(const Component *c, int pageIndex) const
{
    std::vector<const PageItem *> out;
    const int first = pageIndex < 0 ? 0 : pageIndex;
    const int last = pageIndex < 0 ? pageCount() - 1 : pageIndex;
    for (int p = first; p <= last; ++p) {
        for (const PageItem &it : page(p)) {
            if (it.component == c)
                out.push_back(&it);
        }
    }
    return out;
}

QStringList PageModel::textsOf(const Component *c, int pageIndex) const
{
    QStringList out;
    for (const PageItem *it : itemsOf(c, pageIndex)) {
        if (it->kind == ItemKind::Text)
            out << it->text;
    }
    return out;
}

const PageItem *PageModel::findText(const QString &text, int pageIndex) const
{
    const int first = pageIndex < 0 ? 0 : pageIndex;
    const int last = pageIndex < 0 ? pageCount() - 1 : pageIndex;
    for (int p = first; p <= last; ++p) {
        for (const PageItem &it : page(p)) {
            if (it.kind == ItemKind::Text && it.text == text)
                return &it;
        }
    }
    return nullptr;
}

quint32 PageModel::addImage(const QImage &img)
{
    // The same picture on every page (a logo) is stored once.
    const auto it = m_imageIndex.constFind(img.cacheKey());
    if (it != m_imageIndex.constEnd())
        return it.value();
    m_images.push_back(img);
    const quint32 index = quint32(m_images.size() - 1);
    m_imageIndex.insert(img.cacheKey(), index);
    return index;
}

} // namespace rpt
