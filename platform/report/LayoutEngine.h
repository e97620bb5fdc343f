#pragma once
#include "BandRenderer_p.h"
#include "PageModel.h"

#include <QDateTime>
#include <QLocale>
#include <functional>
#include <memory>
#include <vector>

namespace rpt {

class DataPipeline;
class OutlineBuilder;
class Report;
class RunState;

// One run of a report: walks the data once, renders each band instance
// into a buffer, and places the buffered bands on pages. Bands are buffered
// only while a keep-together group is open, so memory stays bounded by the
// largest such group plus the page model itself.
class LayoutEngine
{
public:
    LayoutEngine(Report &report, const QDateTime &printTime);
    ~LayoutEngine();
    // Each page, once finished, goes to `sink` and leaves the model (which
    // keeps the page count and the outline).
    void setPageSink(std::function<void(PageBatch &&)> sink) { m_sink = std::move(sink); }
    // The run in steps (see ReportRun): begin() opens the data and lays
    // out the title, step() lays out up to `maxRows` rows (true once no row
    // is left), finish() the summary and the last page. The model grows as it goes; pages
    // below finishedPages() no longer change, unless the report prints a
    // page count (set at the end).
    void begin();
    bool step(int maxRows);
    std::shared_ptr<PageModel> finish();
    std::shared_ptr<PageModel> model() const { return m_model; }
    int finishedPages() const;
    bool printsPageCount() const;
    // Closes what the run opened to be closed at its end (also for a run
    // given up half-way).
    void closePipelines();

private:
    // A rendered band instance waiting for its page, or the bounds of a
    // keep-together group.
    struct Fragment
    {
        enum Type : quint8 { BandPart, GroupOpen, GroupClose, OutlineOpen, OutlineClose };
        Type type = BandPart;
        quint32 title = 0;   // OutlineOpen: index into m_outlineTitles
        int level = 0;       // OutlineOpen, OutlineClose: the group's level
        quint32 itemBegin = 0, itemEnd = 0;     // into m_arena
        quint32 breakBegin = 0, breakEnd = 0;   // into m_breaks
        quint32 markBegin = 0, markEnd = 0;     // into m_marks
        float height = 0;        // band height; for GroupOpen the whole group's
        double cumulative = 0;   // GroupOpen: stacked height before the group
        int row = -1;            // main pipeline row it printed with
        bool needsColumnHeader = false;   // at the top of a page body
    };

    // the band stream
    // `row`: the main row the band printed with; `readRow` >= 0: its
    // fields read at that row instead of at the cursor.
    void emitBand(int band, int row, int readRow = -1);
    void openKeepGroup();
    void closeKeepGroup();
    void flush();

    // the outline's runs of groups, in the band stream
    void openOutline(int level, int row);
    void closeOutline(int level);

    // the rows a source read as it goes may forget
    void releaseRows(int row);

    // placing on pages
    void placeBand(const Fragment &f);
    void emitPart(const Fragment &f, float top, float bottom);
    void startPage(int row);
    void placeColumnHeader(int row);
    void finishPage();
    void moveItem(PageItem &&item, float dy);
    float freshBodyHeight() const;

    Report &m_report;
    DataPipeline *m_main = nullptr;
    QDateTime m_printTime;
    QLocale m_locale;
    std::shared_ptr<PageModel> m_model;
    // What the run computes for the report's components.
    std::unique_ptr<RunState> m_state;
    std::unique_ptr<BandRenderer> m_renderer;
    std::unique_ptr<OutlineBuilder> m_outline;

    std::vector<Fragment> m_frags;
    std::vector<PageItem> m_arena;
    std::vector<float> m_breaks;
    std::vector<BandRenderer::LineMark> m_marks;   // kept only without a page sink
    std::vector<size_t> m_openKeep;   // indexes of open GroupOpen fragments
    double m_cumulative = 0;

    std::vector<PageItem> m_pageArena;   // page header and footer
    bool m_pageOpen = false;
    bool m_bodyEmpty = true;
    bool m_columnHeaderPlaced = false;   // this page's, or none needed
    int m_pageNo = 0;
    int m_lastRow = -1;
    float m_cursorY = 0;
    float m_bodyBottom = 0;
    float m_headerHeight = 0;
    std::vector<size_t> m_pageCountItems;
    int m_runLastRow = -1;     // the last main row laid out
    int m_startLevel = 0;      // the outermost group the next row starts
    bool m_detailOnce = false; // without a pipeline, the detail printed
    std::function<void(PageBatch &&)> m_sink;

    std::vector<QString> m_outlineTitles;   // of OutlineOpen fragments not yet flushed
};

} // namespace rpt
