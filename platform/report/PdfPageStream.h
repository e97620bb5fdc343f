#pragma once
#include "PageModel.h"

#include <QFile>
#include <QString>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace rpt::devices {

// A PDF written page by page while the report is still being laid out:
// finished pages go to a painting thread and are forgotten once painted, so
// memory does not grow with the report, and layout and painting run on two
// cores at once. The queue is bounded: layout waits when painting falls
// behind. Anything that goes wrong (the file, a full disk, the run itself
// failing) leaves no file behind: only finish() makes it a finished PDF.
class PdfPageStream
{
public:
    // The file is opened with the first page (throws ReportError naming it
    // when it cannot be).
    PdfPageStream(const QString &fileName, const QString &title, const QPageSize &size,
                  QPageLayout::Orientation orientation);
    // Stops painting and removes the file unless finish() succeeded.
    ~PdfPageStream();
    PdfPageStream(const PdfPageStream &) = delete;
    PdfPageStream &operator=(const PdfPageStream &) = delete;

    // Queues pages to paint. Throws ReportError when painting has failed.
    void push(PageBatch &&batch);
    // Waits for every page, checks the file and adds the model's outline.
    // Throws ReportError naming the file.
    void finish(const PageModel &model);

private:
    void paintLoop(QString title, QPageSize size, QPageLayout::Orientation orientation);
    void paintPages(QString title, QPageSize size, QPageLayout::Orientation orientation);
    void endPainting(bool failed, const QString &error);
    [[noreturn]] void fail(const QString &detail) const;
    void start();
    void stop();

    QString m_fileName;
    QString m_title;
    QPageSize m_size;
    QPageLayout::Orientation m_orientation;
    QFile m_file;
    std::thread m_painter;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<PageBatch> m_queue;
    std::deque<PageBatch> m_painted;   // handed back to be freed by the layout's thread
    int m_queuedPages = 0;
    bool m_closing = false;     // no more pages: end the document
    bool m_abandoned = false;   // stop at once
    bool m_painterDone = false;
    bool m_failed = false;      // set by the painter, with its reason
    QString m_error;
    bool m_started = false;     // the file was opened (and is ours to remove)
    bool m_finished = false;
};

} // namespace rpt::devices
