/*
 * Stores a run's items in chunks of whole pages and answers queries on them by page, layout
 * element or text. Items and chunks carry running numbers that go on counting after pages are
 * handed out, so a stored index stays valid as long as its page is kept. beginPage() has to come
 * before the add() and addLine() calls of a page, since both append to what was begun last.
 * takePages() empties pages from the front and moves m_firstKept, below which page() returns an
 * empty span.
 */
#include "PageModel.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace rpt {

static_assert(sizeof(PageItem) <= 64, "a large preview holds millions of page items");
static_assert(sizeof(PageLine) == 8, "a large preview holds hundreds of thousands of lines");

namespace {

// About a megabyte of items; a page rarely has more than a few hundred.
constexpr size_t kChunkItems = 16384;
// A page is started in the current chunk while that holds at most 14336 items. A page with more
// than this many items still stays whole; its chunk's vector then grows past the reserved size.
constexpr size_t kPageRoom = 2048;

} // namespace

std::span<const PageItem> PageModel::page(int index) const
{
    if (index < m_firstKept || index >= pageCount())
        return {};
    const Chunk &chunk = chunkOf(index);
    // Page starts are run-wide numbers: a page starting at item 14500 in a chunk whose first is
    // 14400 begins at offset 100. The page ends where the next one starts, or at the chunk's end
    // if the next page lies in another chunk.
    const size_t begin = m_pageStart[size_t(index)] - chunk.first;
    const bool nextHere = index + 1 < pageCount() && m_pageChunk[size_t(index) + 1] == m_pageChunk[size_t(index)];
    const size_t end = nextHere ? m_pageStart[size_t(index) + 1] - chunk.first : chunk.items.size();
    return std::span<const PageItem>(chunk.items.data() + begin, end - begin);
}

int PageModel::itemCount() const
{
    size_t n = 0;
    for (const Chunk &c : m_chunks)
        n += c.items.size();
    return int(n);
}

void PageModel::newChunk()
{
    Chunk c;
    c.first = m_nextItem;
    c.items.reserve(kChunkItems);
    m_chunks.push_back(std::move(c));
}

void PageModel::beginPage()
{
    // A page never straddles two chunks, so that it stays one span.
    if (m_chunks.empty() || m_chunks.back().items.size() + kPageRoom > kChunkItems)
        newChunk();
    m_pageStart.push_back(quint32(m_nextItem));
    m_lineStart.push_back(quint32(m_lines.size()));
    // Dropped chunks are counted in, so the number stays right when chunks leave the front of the
    // deque; chunkOf() subtracts them again.
    m_pageChunk.push_back(quint32(m_chunksDropped + m_chunks.size() - 1));
}

PageItem &PageModel::add(PageItem &&item)
{
    if (m_chunks.empty())
        newChunk();
    ++m_nextItem;
    if (item.kind == ItemKind::Text && item.component) {
        // QString shares its buffer between copies, so taking the equal last text frees the one
        // just made. A column that prints 0.00 on a thousand rows in a row holds that text once.
        QString &last = m_lastText[item.component];
        if (last == item.text)
            item.text = last;
        else
            last = item.text;
    }
    return m_chunks.back().items.emplace_back(std::move(item));
}

PageItem &PageModel::itemAt(size_t index)
{
    // Finds the first chunk that starts after the index and steps back one. With chunks starting
    // at 0, 14400 and 28900, item 15000 is number 600 of the second. The item must not have been
    // handed out yet.
    auto it = std::upper_bound(m_chunks.begin(), m_chunks.end(), index,
                               [](size_t i, const Chunk &c) { return i < c.first; });
    Q_ASSERT(it != m_chunks.begin());
    --it;
    return it->items[index - it->first];
}

int PageModel::lineCount(int page) const
{
    if (page < 0 || page >= int(m_lineStart.size()))
        return 0;
    const size_t end = page + 1 < int(m_lineStart.size()) ? m_lineStart[size_t(page) + 1] : m_lines.size();
    return int(end - m_lineStart[size_t(page)]);
}

const PageLine *PageModel::lineOf(int page, int line) const
{
    if (line < 0 || line >= lineCount(page))
        return nullptr;
    return &m_lines[m_lineStart[size_t(page)] + size_t(line)];
}

QRectF PageModel::lineRect(int page, int line) const
{
    const PageLine *l = lineOf(page, line);
    if (!l)
        return {};
    const auto [left, right] = m_extents[l->extent];
    return QRectF(left / 100.0, l->top / 100.0, (right - left) / 100.0, l->height / 10.0);
}

quint64 PageModel::lineKey(int page, int line) const
{
    const PageLine *l = lineOf(page, line);
    if (!l)
        return 0;
    // With bit 31 set, the other bits are an index into m_wideKeys; otherwise the value is the key
    // itself.
    return (l->key & 0x80000000u) ? m_wideKeys[l->key & 0x7FFFFFFFu] : l->key;
}

int PageModel::lineAt(int page, const QPointF &mm) const
{
    const int count = lineCount(page);
    int nearest = -1;
    double best = 0;
    for (int i = 0; i < count; ++i) {
        const QRectF r = lineRect(page, i);
        if (r.contains(mm))
            return i;
        // Lines that do not cover the point's height are passed over. Between lines spanning 10 to
        // 90 and 110 to 190, a point at x 95 has gaps of 5 and 15 and gets the first; on equal
        // gaps the earlier line wins.
        if (mm.y() < r.top() || mm.y() >= r.bottom())
            continue;
        const double gap = mm.x() < r.left() ? r.left() - mm.x() : mm.x() - r.right();
        if (nearest < 0 || gap < best) {
            nearest = i;
            best = gap;
        }
    }
    return nearest;
}

void PageModel::addLine(const QRectF &mm, quint64 key)
{
    if (m_lineStart.empty())
        return;
    // Rounds to the stored unit and clamps to what the field can hold: 655.35 mm for positions and
    // 25.5 mm for heights.
    auto units = [](double v, double per, long max) { return std::clamp(std::lround(v * per), 0L, max); };
    PageLine l;
    l.top = quint16(units(mm.top(), 100, 65535));
    l.height = quint8(units(mm.height(), 10, 255));
    const std::pair<quint16, quint16> extent(quint16(units(mm.left(), 100, 65535)),
                                              quint16(units(mm.right(), 100, 65535)));
    auto found = std::find(m_extents.begin(), m_extents.end(), extent);
    if (found == m_extents.end() && m_extents.size() < 256)
        found = m_extents.insert(m_extents.end(), extent);
    // More distinct edges than a byte tells (not a listing's): the page's width.
    if (found == m_extents.end())
        found = m_extents.begin();
    l.extent = quint8(found - m_extents.begin());
    // Keys below 2^31 are stored as they are. The third larger key goes to index 2 and is stored
    // as 0x80000002.
    if (key < 0x80000000u) {
        l.key = quint32(key);
    } else {
        l.key = 0x80000000u | quint32(m_wideKeys.size());
        m_wideKeys.push_back(key);
    }
    m_lines.push_back(l);
}

void PageModel::squeeze()
{
    // The last texts serve just to share strings while items are added. Earlier chunks were closed
    // nearly full, so the last one is the one with room to give back.
    m_lastText.clear();
    if (!m_chunks.empty())
        m_chunks.back().items.shrink_to_fit();
    m_pageStart.shrink_to_fit();
    m_pageChunk.shrink_to_fit();
    m_lineStart.shrink_to_fit();
    m_wideKeys.shrink_to_fit();
    m_outline.shrink_to_fit();
}

PageBatch PageModel::takePages(int end)
{
    PageBatch b;
    end = std::min(end, pageCount());
    b.firstPage = m_firstKept;
    if (end <= m_firstKept)
        return b;
    // Both are run-wide item numbers; the batch's own starts are counted from the first item it
    // takes.
    const size_t first = m_pageStart[size_t(m_firstKept)];
    const size_t last = end < pageCount() ? m_pageStart[size_t(end)] : m_nextItem;
    b.items.reserve(last - first);
    for (int p = m_firstKept; p < end; ++p) {
        b.starts.push_back(quint32(m_pageStart[size_t(p)] - first));
        const std::span<PageItem> items = pageItems(p);
        b.items.insert(b.items.end(), std::make_move_iterator(items.begin()), std::make_move_iterator(items.end()));
    }
    // Chunks handed out whole are let go; the last one stays to be filled.
    while (!m_chunks.empty() && m_chunks.front().first + m_chunks.front().items.size() <= last) {
        // The only chunk is emptied but kept, with its capacity, for the next page.
        // m_chunksDropped stays as it is, because the chunk keeps its number.
        if (m_chunks.size() == 1) {
            m_chunks.front().items.clear();
            m_chunks.front().first = last;
            break;
        }
        m_chunks.pop_front();
        ++m_chunksDropped;
    }
    // A chunk taken in part loses its front items, and first moves up by as many, so the starts of
    // the remaining pages still resolve to the right offsets.
    if (!m_chunks.empty() && m_chunks.front().first < last) {
        Chunk &c = m_chunks.front();
        c.items.erase(c.items.begin(), c.items.begin() + qsizetype(last - c.first));
        c.first = last;
    }
    // Moved only after the items are out, as page() gives nothing for pages below it.
    m_firstKept = end;
    // The tables go out whole when they have grown, so the font and image indexes in the items
    // hold for the receiver too.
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
    // The model is left as it was. A page that is out of range or already handed out gives a batch
    // with one empty page.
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
    // The cast is sound because the chunks' items are not const themselves; page() merely shows
    // them so.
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
    // A negative page means all pages; those already handed out add nothing. The pointers returned
    // hold only until the items are moved or their chunk grows.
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
