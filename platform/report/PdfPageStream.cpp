#include "PdfPageStream.h"
#include "PdfOutline.h"
#include "PdfPageContent.h"
#include "PdfWriter.h"
#include "ReportError.h"

namespace rpt::devices {

namespace {

// Pages waiting to be painted at most; layout waits beyond that.
constexpr int kMaxQueuedPages = 16;

} // namespace

PdfPageStream::PdfPageStream(const QString &fileName, const QString &title, const QPageSize &size,
                             QPageLayout::Orientation orientation)
    : m_fileName(fileName), m_title(title), m_size(size), m_orientation(orientation), m_file(fileName)
{
    if (fileName.isEmpty())
        throw ReportError(QStringLiteral("Não foi informado o arquivo PDF do relatório."));
}

void PdfPageStream::start()
{
    // Opened with the first page: a run that fails before it (its
    // statements) leaves whatever the name held untouched. The writer
    // paints into a file of ours: QPainter::end() does not say that a
    // write failed (a full disk), the file's state does.
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        fail(m_file.errorString());
    m_started = true;
    m_painter = std::thread(&PdfPageStream::paintLoop, this, m_title, m_size, m_orientation);
}

PdfPageStream::~PdfPageStream()
{
    if (m_finished || !m_started)
        return;
    {
        std::lock_guard lock(m_mutex);
        m_abandoned = true;
    }
    m_changed.notify_all();
    stop();
    m_file.close();
    m_file.remove();
}

void PdfPageStream::stop()
{
    if (m_painter.joinable())
        m_painter.join();
}

void PdfPageStream::fail(const QString &detail) const
{
    if (detail.isEmpty())
        throw ReportError(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(m_fileName));
    throw ReportError(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(m_fileName, detail));
}

void PdfPageStream::push(PageBatch &&batch)
{
    if (!m_painter.joinable())
        start();
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [&] { return m_painterDone || m_queuedPages < kMaxQueuedPages; });
    if (m_painterDone) {
        const QString error = m_error;
        lock.unlock();
        fail(error);   // the painter only ends early when it failed
    }
    m_queuedPages += batch.pageCount();
    m_queue.push_back(std::move(batch));
    std::deque<PageBatch> painted;
    painted.swap(m_painted);
    lock.unlock();
    m_changed.notify_all();
    // Freed here, by the thread that allocated them: the allocator keeps
    // its memory per thread, and frees from another thread cost locks.
    painted.clear();
}

void PdfPageStream::finish(const PageModel &model)
{
    if (!m_painter.joinable())
        start();
    {
        std::lock_guard lock(m_mutex);
        m_closing = true;
    }
    m_changed.notify_all();
    stop();
    if (m_failed)
        fail(m_error);
    if (m_file.error() != QFileDevice::NoError || !m_file.flush())
        fail(m_file.errorString());
    m_file.close();
    if (m_file.error() != QFileDevice::NoError)
        fail(m_file.errorString());
    // The pages are a whole PDF now: bookmarks that cannot be added leave
    // it as it is (the update says why).
    m_finished = true;
    pdf::appendOutline(m_fileName, model);
}

void PdfPageStream::paintLoop(QString title, QPageSize size, QPageLayout::Orientation orientation)
{
    // Nothing may leave the thread: a failure ends the document and is
    // reported by the next push() or by finish().
    try {
        paintPages(std::move(title), std::move(size), orientation);
    } catch (const std::exception &e) {
        endPainting(true, QString::fromLocal8Bit(e.what()));
    } catch (...) {
        endPainting(true, QString());
    }
}

void PdfPageStream::endPainting(bool failed, const QString &error)
{
    {
        std::lock_guard lock(m_mutex);
        m_error = error;
        m_failed = failed;
        m_painterDone = true;
    }
    m_changed.notify_all();
}

void PdfPageStream::paintPages(QString title, QPageSize size, QPageLayout::Orientation orientation)
{
    // Everything writing touches is this thread's own: the writer, and
    // fonts built here (a QFont caches its engine per thread).
    std::vector<pdf::TextFont> fonts;
    std::vector<QImage> images;
    QString error;
    bool failed = false;
    {
        pdf::Writer writer(m_file);
        const QSizeF sizePt = QPageLayout(size, orientation, QMarginsF()).fullRect(QPageLayout::Point).size();
        pdf::PageContent content(writer, sizePt.height());
        while (!failed) {
            PageBatch batch;
            {
                std::unique_lock lock(m_mutex);
                m_changed.wait(lock, [&] { return m_abandoned || m_closing || !m_queue.empty(); });
                if (m_abandoned || m_queue.empty())
                    break;
                batch = std::move(m_queue.front());
                m_queue.pop_front();
            }
            for (size_t f = fonts.size(); f < batch.fonts.size(); ++f)
                fonts.push_back(pdf::TextFont::of(writer, batch.fonts[f].spec, batch.fonts[f].ascentMm));
            if (!batch.images.empty())
                images = std::move(batch.images);
            for (int p = 0; p < batch.pageCount(); ++p)
                writer.addPage(sizePt, content.paint(batch.page(p), fonts, images));
            if (m_file.error() != QFileDevice::NoError) {
                error = m_file.errorString();
                failed = true;
            }
            {
                std::lock_guard lock(m_mutex);
                m_queuedPages -= batch.pageCount();
                batch.fonts.clear();
                m_painted.push_back(std::move(batch));
            }
            m_changed.notify_all();
        }
        bool abandoned = false;
        {
            std::lock_guard lock(m_mutex);
            abandoned = m_abandoned;
        }
        if (!failed && !abandoned) {
            // A run without pages still gives a readable file: one blank page.
            if (writer.pageCount() == 0)
                writer.addPage(sizePt, QByteArray());
            writer.finish(title);
        }
        if (m_file.error() != QFileDevice::NoError) {
            error = m_file.errorString();
            failed = true;
        }
    }
    endPainting(failed, error);
}

} // namespace rpt::devices
