#include "PageModel.h"

namespace rpt {

std::span<const PageItem> PageModel::page(int index) const
{
    if (index < 0 || index >= pageCount())
        return {};
    const size_t begin = m_pageStart[size_t(index)];
    const size_t end = index + 1 < pageCount() ? m_pageStart[size_t(index) + 1] : m_items.size();
    return std::span<const PageItem>(m_items.data() + begin, end - begin);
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
