#pragma once
#include "FontTable.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QSizeF>
#include <QStringList>
#include <deque>
#include <span>
#include <vector>

namespace rpt {

class Component;

enum class ItemKind : quint8 { Text, Line, Rect, Image, CheckBox };

// One thing placed on a page. Geometry in millimetres from the paper's top
// left corner. Texts are single lines: memos arrive already broken into one
// item per line.
struct PageItem
{
    enum Flag : quint8 {
        Checked = 0x01,     // check box
        Border = 0x02,      // rect: draw its outline
        PageNumber = 0x04,  // text is filled with the page number when placed
        PageCount = 0x08,   // text is filled with the page count at the end
    };
    enum Align : quint8 { Left = 0, Right = 1, Center = 2 };

    QString text;
    const Component *component = nullptr;   // identity of the layout element
    float x = 0, y = 0, w = 0, h = 0;       // mm
    // One field per kind: a large preview holds millions of items, and
    // sharing it keeps each at 64 bytes. Set and read only the kind's own.
    union {
        float textWidth = 0;   // Text: mm, measured advance of `text`
        float penWidth;        // Line, Rect, CheckBox: points
        quint32 image;         // Image: index into PageModel::image()
    };
    QRgb color = 0xff000000;                // text or pen
    QRgb fill = 0;                          // background; alpha 0 = none
    quint16 font = 0;                       // index into PageModel::fonts()
    // Kind and alignment share a byte, for the same reason.
    ItemKind kind : 4 = ItemKind::Text;
    quint8 align : 4 = Left;
    quint8 flags = 0;

    QRectF rect() const { return QRectF(x, y, w, h); }
    bool isChecked() const { return flags & Checked; }
    Qt::Alignment alignment() const
    {
        return align == Right ? Qt::AlignRight : align == Center ? Qt::AlignHCenter : Qt::AlignLeft;
    }
};

// A line of a page printed from one data row: where it is and the key its
// band gave that row (Band::lineKey), so that a viewer can tell which row a
// point of the page shows. Kept only for pages a model keeps (a preview);
// a large preview holds hundreds of thousands, so each takes 8 bytes: its
// top in hundredths of a millimetre, its height in tenths, its left and
// right edges as one of the model's few extents (those of a band's
// components), and its key when that fits 31 bits (else the index of a key
// the model keeps aside).
struct PageLine
{
    quint16 top = 0;
    quint8 height = 0;
    quint8 extent = 0;
    quint32 key = 0;   // bit 31: index into the wide keys
};

// A node of the report's outline: a run of a group that asks for one, or a
// page. Nodes are kept parents first, children in page order.
struct OutlineNode
{
    enum Kind : quint8 { Group, Page };
    QString title;
    int page = 0;      // 0-based page the node leads to
    float y = 0;       // mm from the page's top where its content starts
    int parent = -1;   // index of the parent node; -1 at the top
    Kind kind = Page;
};

// Finished pages handed out of a model while the run goes on (a device
// that writes pages as they are laid out), with what painting them needs
// that the receiver has not had yet.
struct PageBatch
{
    struct FontInfo
    {
        Font spec;
        double ascentMm = 0;
    };
    int firstPage = 0;                 // page number (0-based) of the first page
    std::vector<PageItem> items;
    std::vector<quint32> starts;       // per page, into items
    std::vector<FontInfo> fonts;       // the whole font table, when it grew
    std::vector<QImage> images;        // all images, when one was added

    int pageCount() const { return int(starts.size()); }
    std::span<const PageItem> page(int index) const
    {
        const size_t end = index + 1 < pageCount() ? starts[size_t(index) + 1] : items.size();
        return {items.data() + starts[size_t(index)], end - starts[size_t(index)]};
    }
};

// The pages of one report run: every item of every page, kept in arrays of
// whole pages with a start index per page, so that large runs stay compact
// and growing never copies what is already laid out.
class PageModel
{
public:
    PageModel() = default;

    // --- paper -----------------------------------------------------------
    QSizeF paperSizeMm() const { return m_paper; }   // as oriented
    QPageLayout::Orientation orientation() const { return m_orientation; }
    QPageSize pageSize() const { return m_pageSize; }   // unoriented, for devices
    void setPaper(const QPageSize &size, QPageLayout::Orientation o, const QSizeF &orientedMm)
    {
        m_pageSize = size;
        m_orientation = o;
        m_paper = orientedMm;
    }

    // --- pages -----------------------------------------------------------
    // Pages handed out (see takePages) still count and keep their outline
    // nodes, but have no items here.
    int pageCount() const { return int(m_pageStart.size()); }
    int firstKeptPage() const { return m_firstKept; }
    std::span<const PageItem> page(int index) const;
    std::span<PageItem> pageItems(int index);
    int itemCount() const;

    // Texts of the page's text items in placement order (page header,
    // bands top to bottom, page footer).
    QStringList texts(int page) const;
    // Items that a layout element produced, on one page or (page -1) all.
    std::vector<const PageItem *> itemsOf(const Component *c, int page = -1) const;
    // Texts of those items, in order.
    QStringList textsOf(const Component *c, int page = -1) const;
    // First text item with exactly this text, on one page or all; null if none.
    const PageItem *findText(const QString &text, int page = -1) const;

    // --- lines of data rows ------------------------------------------------
    // The lines of data rows of a page, top to bottom as laid out (a band's
    // own line before the lines of its sub-reports), 0-based on the page.
    int lineCount(int page) const;
    QRectF lineRect(int page, int line) const;   // mm from the paper's top left
    quint64 lineKey(int page, int line) const;
    // The line of `page` under `mm` (from the paper's top left), or the one
    // on the same height nearest to it; -1 when none.
    int lineAt(int page, const QPointF &mm) const;
    void addLine(const QRectF &mm, quint64 key);

    // --- outline -----------------------------------------------------------
    const std::vector<OutlineNode> &outline() const { return m_outline; }
    int addOutlineNode(OutlineNode &&node)
    {
        m_outline.push_back(std::move(node));
        return int(m_outline.size()) - 1;
    }

    // --- fonts and images --------------------------------------------------
    const FontTable &fonts() const { return m_fonts; }
    const QImage &image(quint32 index) const { return m_images[index]; }
    int imageCount() const { return int(m_images.size()); }

    // --- building (the layout engine) ----------------------------------------
    FontTable &fontTable() { return m_fonts; }
    void beginPage();
    // Moves the items of the pages before `end` that are still here into a
    // batch, with the fonts and images added since the last batch.
    PageBatch takePages(int end);
    // A copy of one page as a batch; with the fonts and images when asked.
    PageBatch copyPage(int index, bool withResources) const;
    PageItem &add(PageItem &&item);
    // Items are numbered in the order added, those handed out included.
    size_t nextItemIndex() const { return m_nextItem; }
    PageItem &itemAt(size_t index);
    quint32 addImage(const QImage &img);
    void squeeze();

private:
    void addResources(PageBatch &b) const;   // the font table

    QSizeF m_paper;
    QPageLayout::Orientation m_orientation = QPageLayout::Portrait;
    QPageSize m_pageSize;
    // A run of whole pages; `first` numbers its first item.
    struct Chunk
    {
        size_t first = 0;
        std::vector<PageItem> items;
    };
    void newChunk();
    const Chunk &chunkOf(int page) const { return m_chunks[m_pageChunk[size_t(page)] - m_chunksDropped]; }

    std::deque<Chunk> m_chunks;
    size_t m_chunksDropped = 0;         // chunks handed out whole
    size_t m_nextItem = 0;
    std::vector<quint32> m_pageStart;   // counting the items handed out too
    std::vector<quint32> m_pageChunk;   // per page, counting dropped chunks
    int m_firstKept = 0;
    int m_fontsHandedOut = 0;
    size_t m_imagesHandedOut = 0;
    std::vector<OutlineNode> m_outline;
    // Lines of every page in page order (a deque grows without copying),
    // where each page's start, and the few distinct left and right edges.
    std::deque<PageLine> m_lines;
    std::vector<quint32> m_lineStart;
    std::vector<std::pair<quint16, quint16>> m_extents;   // hundredths of a mm
    std::vector<quint64> m_wideKeys;
    const PageLine *lineOf(int page, int line) const;
    FontTable m_fonts;
    std::vector<QImage> m_images;
    QHash<qint64, quint32> m_imageIndex;   // cacheKey -> index
    // Per layout element, the text it last placed: values repeat from row
    // to row (dates, zeros, names), and a repeat shares that text.
    QHash<const Component *, QString> m_lastText;
};

} // namespace rpt
