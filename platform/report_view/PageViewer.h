#pragma once
#include <QColor>
#include <QScrollArea>
#include <algorithm>
#include <exception>
#include <memory>
#include <utility>

class QTimer;

namespace rpt {

class PageModel;
class Report;
class ReportRun;

// Shows the pages of a report one at a time inside a scroll box, with the
// paging, zoom, status and printing operations a preview window relies on.
// Both scroll bars are the scroll area's own (verticalScrollBar(),
// horizontalScrollBar()): a window may read and set their value, maximum,
// pageStep and singleStep.
class PageViewer : public QScrollArea
{
    Q_OBJECT
public:
    enum class ZoomSetting { PageWidth, WholePage, Percentage };

    explicit PageViewer(QWidget *parent = nullptr);
    ~PageViewer() override;

    void setReport(Report *report);
    Report *report() const { return m_report; }

    // Runs the report and shows its first page as soon as it is laid out;
    // the rest is laid out while the window shows it (pages come as they
    // are finished, generated() when the last is). Errors before the first
    // page propagate and the viewer keeps what it showed before; an error
    // after it empties the viewer and emits generationFailed().
    void generate();
    bool isGenerated() const { return bool(m_pages); }
    bool isGenerating() const { return bool(m_run); }
    // How long generate() lays out once the data is open before it shows
    // the first page (a report that takes less appears whole).
    void setFirstPagesTime(int ms) { m_firstPagesMs = std::max(0, ms); }
    // Lays out the rest of a run now (printing needs every page).
    void finishGenerating();
    // The error that ended a run after its first page, once: rethrow it
    // where errors are reported.
    std::exception_ptr takeError() { return std::exchange(m_error, nullptr); }
    // Shows pages made elsewhere (without running a report).
    void setPages(std::shared_ptr<const PageModel> pages);
    // The pages of a finished run (none while it is laid out).
    std::shared_ptr<const PageModel> pages() const { return m_run ? nullptr : m_pages; }
    // The pages laid out so far, also while the run goes on (those below
    // pageCount() no longer change).
    const PageModel *layoutPages() const { return m_pages.get(); }

    // While a run is laid out, a page not finished yet is shown once it is
    // (the last page once the run ends).
    void firstPage();
    void priorPage();
    void nextPage();
    void lastPage();
    void gotoPage(int pageNo);        // 1-based, kept within the pages
    // Goes to a page and scrolls so that `yMm` (from the paper's top) is at
    // the top of the view, as far as the scroll bar allows.
    void gotoPosition(int pageNo, double yMm);
    int absolutePageNo() const { return m_page + 1; }
    int pageCount() const;

    // The keyboard's paging: Page Down and Page Up turn a page a press,
    // Ctrl alone with Home or End goes to the first or last page; each page
    // is then read from its top. True when the key was one of them. A
    // window calls it for its other controls too, so the keys page wherever
    // the focus is.
    bool pagingKey(int key, Qt::KeyboardModifiers modifiers);
    // Scrolling within the page: Home and End to its top and bottom, the
    // arrows a step. True when the key was one of them.
    bool scrollKey(int key);

    ZoomSetting zoomSetting() const { return m_zoomSetting; }
    void setZoomSetting(ZoomSetting setting);
    // The zoom in percent; for page width and whole page, the one they give.
    int zoomPercentage() const;
    void setZoomPercentage(int percent);   // switches to ZoomSetting::Percentage
    double zoomFactor() const { return m_zoom; }

    // "Página 2 de 5" once pages exist.
    QString statusText() const { return m_status; }

    // Prints the report through its printer device (the print dialog as the
    // report asks; the pages on screen when the report caches them).
    bool print();

    // The current line: one of the shown page's lines of data rows
    // (PageModel::lines), -1 when none. Up and Down move it (to the next
    // page's lines past the last), a click puts it on the line under the
    // mouse; it is drawn as a light highlight over the page, never in it.
    // A double-click on a line, or Enter on the current one, emits
    // lineActivated. Pages without lines scroll with the arrows as before.
    int currentLine() const { return m_line; }
    void setCurrentLine(int line);
    // The page's line under a point of the viewer's page widget, or -1.
    int lineAt(const QPoint &canvasPos) const;
    // Where a line of the shown page is, in the page widget's pixels.
    QRect lineRect(int line) const;
    QWidget *pageWidget() const;

    int deadSpace() const { return m_deadSpace; }
    void setDeadSpace(int pixels);
    QColor pageColor() const { return m_pageColor; }
    void setPageColor(const QColor &c);

    // The page's size on screen at the current zoom, dead space excluded.
    QSize pageSizePixels() const;

    // The "Screen" device of a report run without a preview window of its
    // own: a plain modal window with a viewer.
    static void preview(Report &report);

signals:
    void pageChanged();
    void statusChanged(const QString &text);
    void generated();
    void generationFailed();
    // `page` 0-based, `line` an index into that page's lines.
    void lineActivated(int page, int line);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    class Canvas;
    friend class Canvas;
    void showPage(int index);
    // Up (-1) or Down (+1) from the current line; false when the page has
    // no lines to move on.
    bool moveLine(int step);
    void activateLine(int line);
    void requestPage(int index);
    void continueRun();
    void endRun();
    void dropRun();
    void updateStatus();
    void updateZoom();
    void setStatus(const QString &text);
    double pixelsPerMm() const;

    Report *m_report = nullptr;
    std::shared_ptr<const PageModel> m_pages;
    std::unique_ptr<ReportRun> m_run;   // laying out while the window shows pages
    int m_wantedPage = -1;              // asked for while not laid out yet
    int m_firstPagesMs = 300;
    std::exception_ptr m_error;
    Canvas *m_canvas;
    QTimer *m_stepTimer;
    int m_page = 0;
    int m_line = -1;
    ZoomSetting m_zoomSetting = ZoomSetting::PageWidth;
    int m_percentage = 100;
    double m_zoom = 1.0;
    int m_deadSpace = 30;
    QColor m_pageColor = Qt::white;
    QString m_status;
};

} // namespace rpt
