/*
 * Saves a finished preview to a file the user picks, either as PDF pages or as the listing's rows.
 * save() runs the dialog, settles the format from the typed extension or the chosen filter,
 * completes the extension and hands the path to the PDF device or to the row writer. The dialog,
 * the format lookup and the extension all read the same Kinds table. The dialog is built on first
 * use and kept for later saves.
 */
#include "PreviewExport.h"

#include "platform/output/OutputFile.h"
#include "platform/report/PdfDevice.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QStandardPaths>

namespace forms {

namespace {

struct Kind
{
    PreviewExport::Format format;
    const char *suffix;
    const char *filter;
};

// The order counts: dialog() offers entry 0 with or without a row writer and entries 1 and 2 only
// with one, and kindOf() falls back to entry 0.
constexpr Kind Kinds[] = {
    {PreviewExport::Format::Pdf, "pdf", "Documento PDF (*.pdf)"},
    {PreviewExport::Format::Xlsx, "xlsx", "Planilha do Excel (*.xlsx)"},
    {PreviewExport::Format::Csv, "csv", "Texto separado por ponto e vírgula (*.csv)"},
};

const Kind &kindOf(PreviewExport::Format f)
{
    for (const Kind &k : Kinds)
        if (k.format == f)
            return k;
    return Kinds[0];
}

QString documentsFolder()
{
    // The reported location can be empty or name a folder that does not exist yet; the home folder
    // then stands in.
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(docs).isDir() ? docs : QDir::homePath();
}

} // namespace

QString PreviewExport::fileNameFor(const QString &title, const QString &period)
{
    QString name = period.isEmpty() ? title : title + u' ' + period;
    // Characters that a file name cannot hold where such files are shared.
    for (QChar &c : name)
        if (QStringLiteral("/\\:*?\"<>|").contains(c))
            c = u'-';
    // Runs of blanks shrink to one and the ends are trimmed, so "Contas:  A/B " ends as "Contas-
    // A-B".
    return name.simplified();
}

PreviewExport::Format PreviewExport::formatOf(const QString &file, const QString &nameFilter)
{
    // The extension wins over the filter: "lista.CSV" is CSV even with the PDF filter selected.
    // "lista.2" has the unknown suffix "2", so the filter decides.
    const QString suffix = QFileInfo(file).suffix().toLower();
    for (const Kind &k : Kinds)
        if (suffix == QLatin1String(k.suffix))
            return k.format;
    for (const Kind &k : Kinds)
        if (nameFilter == QString::fromUtf8(k.filter))
            return k.format;
    return Format::Pdf;
}

QFileDialog *PreviewExport::dialog(QWidget *parent)
{
    // The parent of the first call owns the dialog; a parent passed later is ignored.
    if (m_dialog)
        return m_dialog;
    m_dialog = new QFileDialog(parent, QStringLiteral("Exportar"));
    m_dialog->setObjectName(QStringLiteral("SaveDialogExporta"));
    m_dialog->setAcceptMode(QFileDialog::AcceptSave);
    m_dialog->setFileMode(QFileDialog::AnyFile);
    // The combo and the name edit looked up below are children of Qt's own dialog; a native one
    // has none to find.
    m_dialog->setOption(QFileDialog::DontUseNativeDialog, true);
    QStringList filters{QString::fromUtf8(Kinds[0].filter)};
    if (writesRows())
        filters << QString::fromUtf8(Kinds[1].filter) << QString::fromUtf8(Kinds[2].filter);
    m_dialog->setNameFilters(filters);
    m_dialog->setDirectory(documentsFolder());
    m_dialog->selectFile(m_baseName + QStringLiteral(".pdf"));
    // The user chose another format: the name typed takes its extension.
    auto *types = m_dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
    auto *name = m_dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    if (types && name) {
        QObject::connect(types, &QComboBox::textActivated, name, [this, name](const QString &filter) {
            const QString suffix = QString::fromLatin1(kindOf(formatOf(QString(), filter)).suffix);
            const QString typed = name->text().trimmed();
            // Only the last extension is replaced: "vendas.norte.pdf" becomes "vendas.norte.csv".
            // An emptied name falls back to the proposed one.
            const QString base = typed.isEmpty() ? m_baseName : QFileInfo(typed).completeBaseName();
            name->setText(base + u'.' + suffix);
        });
    }
    return m_dialog;
}

QString PreviewExport::save(QWidget *parent, const rpt::PageModel &pages, const QString &pdfTitle)
{
    QFileDialog *d = dialog(parent);
    if (d->exec() != QDialog::Accepted || d->selectedFiles().isEmpty())
        return {};
    QString file = d->selectedFiles().constFirst();
    Format format = formatOf(file, d->selectedNameFilter());
    // Without a row writer even a typed "lista.csv" is a PDF, and the suffix check below makes it
    // "lista.csv.pdf".
    if (!m_rows)
        format = Format::Pdf;
    const QString suffix = QString::fromLatin1(kindOf(format).suffix);
    if (QFileInfo(file).suffix().toLower() != suffix)
        file += u'.' + suffix;
    if (format == Format::Pdf) {
        output::OutputFile out(file);
        // The device writes to the path it is handed, not to the chosen name; an exception here
        // leaves before commit().
        out.writePdf([&](const QString &temporario) { rpt::devices::writePdf(pages, temporario, pdfTitle); });
        out.commit();
    } else {
        m_rows(file, format);
    }
    return file;
}

} // namespace forms
