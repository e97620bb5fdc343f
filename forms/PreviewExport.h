#pragma once
#include <QString>
#include <functional>

class QFileDialog;
class QWidget;
namespace rpt {
class PageModel;
}

namespace forms {

// Saving what the preview shows: its pages as a PDF (the report's outline as
// the file's bookmarks) and, when the report's window gives a writer, the
// listing's rows as xlsx or CSV. Every file is written whole or not at all.
class PreviewExport
{
public:
    enum class Format { Pdf, Xlsx, Csv };
    // Writes the listing's rows to `file` in `format` (xlsx or CSV).
    using RowWriter = std::function<void(const QString &file, Format format)>;

    PreviewExport() = default;
    PreviewExport(const QString &baseName, RowWriter rows) : m_baseName(baseName), m_rows(std::move(rows)) {}

    // The name proposed, without its extension: the report's title and its
    // period, as a file name may hold them.
    static QString fileNameFor(const QString &title, const QString &period);
    QString baseName() const { return m_baseName; }
    bool writesRows() const { return bool(m_rows); }

    // Asks where to save (in the user's documents folder, under the proposed
    // name) and writes there. Returns the file written, empty when the user
    // cancelled. Errors (a folder that takes no file, a full disk, a query
    // that fails) are thrown, and leave no file.
    QString save(QWidget *parent, const rpt::PageModel &pages, const QString &pdfTitle);

    // The save dialog, created on first use (tests answer it).
    QFileDialog *dialog(QWidget *parent);

    // The format a chosen file is written in: its extension, else the filter
    // chosen in the dialog.
    static Format formatOf(const QString &file, const QString &nameFilter);

private:
    QString m_baseName;
    RowWriter m_rows;
    QFileDialog *m_dialog = nullptr;
};

} // namespace forms
