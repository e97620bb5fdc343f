/*
 * Writes a query's rows to an xlsx workbook by two routes, prints a report to a PDF file and opens
 * written files for the user. exportar_excel2 types each cell by its field's type, while
 * exportar_excel turns the value into text with displayText and lets parseNumber and parseDate
 * decide what that text is. Both routes move the caller's query to its first row and leave it at
 * the end. exportar_excel2 turns failures into a message; the other two exports let them reach the
 * caller. The openers are shared by the whole process, not held by each exporter.
 */
#include "ReportExporter.h"

#include "platform/db/Query.h"
#include "platform/output/XlsxWorkbook.h"
#include "platform/report/Report.h"
#include "platform/report_view/ReportPrinting.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/WaitCursor.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>
#include <stdexcept>
#include <vector>

namespace forms {

namespace {

const QString SheetName = QStringLiteral("Relatório");
const QString DateFormat = QStringLiteral("dd/mm/yyyy");
const QString DateTimeFormat = QStringLiteral("dd/mm/yyyy hh:mm:ss");

// The static lives inside the function, so it exists from the first call on. An empty opener means
// the real program is used.
ReportExporter::Opener &excelOpener()
{
    static ReportExporter::Opener opener;
    return opener;
}

ReportExporter::Opener &openOfficeOpener()
{
    static ReportExporter::Opener opener;
    return opener;
}

// Checks the query before a workbook is created for it, and turns the pointer into a reference the
// exports can use without further tests.
db::Query &openQuery(db::Query *q)
{
    if (!q)
        throw std::invalid_argument("Não foi informada a consulta a exportar.");
    if (!q->isOpen())
        throw std::runtime_error("Não é possível exportar uma consulta fechada.");
    return *q;
}

} // namespace

// --- field texts -------------------------------------------------------------

QString ReportExporter::displayText(const QVariant &value, QMetaType type)
{
    // A null of any type gives an empty text, which keeps it apart from a real zero or False.
    if (value.isNull())
        return {};
    // The field's declared type picks the format, not the type the variant happens to hold.
    switch (type.id()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        QLocale locale;
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
        // Fifteen significant digits hide binary rounding: 0.1 + 0.2 shows as 0,3 under a comma
        // locale. parseNumber reads the text back under the same default locale.
        return locale.toString(value.toDouble(), 'g', 15);
    }
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        // A whole day shows as its date alone.
        if (dt.time() == QTime(0, 0))
            return dt.date().toString(QStringLiteral("dd/MM/yyyy"));
        return dt.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    }
    case QMetaType::QTime:
        return value.toTime().toString(QStringLiteral("hh:mm:ss"));
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return value.toString();
    }
}

bool ReportExporter::parseNumber(const QString &text, double *value)
{
    QLocale locale;
    // With grouping refused, "1.234" under a comma locale is no number, rather than becoming 1234.
    locale.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double v = locale.toDouble(text.trimmed(), &ok);
    // The caller's variable is written only on success, and a null pointer just asks whether the
    // text is a number.
    if (ok && value)
        *value = v;
    return ok;
}

bool ReportExporter::parseDate(const QString &text, QDate *value)
{
    // Day and month may have one digit, but the year needs four, and nothing except blanks may
    // surround the date.
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d{1,2})/(\\d{1,2})/(\\d{4})\\s*$"));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch())
        return false;
    // The captures are day, month, year, while QDate takes year, month, day. A text such as
    // 31/02/2000 fits the pattern but is refused by the calendar check.
    const QDate d(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    if (!d.isValid())
        return false;
    if (value)
        *value = d;
    return true;
}

// --- exports -----------------------------------------------------------------

void ReportExporter::exportar_excel2(db::Query *Q_Registro, const QString &caminho)
{
    // The block also covers the closing question and the opening of the file, so a failure there
    // ends in the same message.
    try {
        // The living workbook gains one empty sheet per export.
        ++m_addedSheets;
        // The sheet count has already gone up, so an export that fails from here on still adds a
        // sheet to the next one.
        db::Query &q = openQuery(Q_Registro);
        output::XlsxWorkbook xls(caminho);
        xls.addSheet(SheetName);

        const int fields = q.fieldCount();
        std::vector<QMetaType> types(static_cast<size_t>(fields));
        q.first();
        for (int c = 0; c < fields; ++c) {
            xls.writeString(0, c, q.fieldName(c));
            // The types are read once per column and reused for each row, so a null cell is still
            // handled by its column's type.
            types[size_t(c)] = q.fieldType(c);
        }
        // Row 0 holds the header, so records start at row 1. A query without records still gets
        // its header here, unlike in exportar_excel.
        for (int r = 1; !q.eof(); q.next(), ++r) {
            for (int c = 0; c < fields; ++c) {
                const QVariant v = q.value(c);
                const QMetaType type = types[size_t(c)];
                switch (type.id()) {
                case QMetaType::Double:
                case QMetaType::Float:
                case QMetaType::Int:
                    // A null number is written as 0, so the column stays numeric throughout.
                    xls.writeNumber(r, c, v.isNull() ? 0.0 : v.toDouble());
                    break;
                case QMetaType::QDate:
                    // A null date becomes the number 0 under the date format, not an empty cell;
                    // the date-time case below does the same.
                    if (v.isNull())
                        xls.writeFormattedNumber(r, c, 0.0, DateFormat);
                    else
                        xls.writeDate(r, c, v.toDate(), DateFormat);
                    break;
                case QMetaType::QDateTime:
                    if (v.isNull())
                        xls.writeFormattedNumber(r, c, 0.0, DateTimeFormat);
                    else
                        xls.writeDateTime(r, c, v.toDateTime(), DateTimeFormat);
                    break;
                // Types not named above, such as 64-bit integers, booleans and times, are written
                // as text.
                default:
                    xls.writeString(r, c, displayText(v, type));
                    break;
                }
            }
        }
        // Numbering starts at 2 because the report sheet is the first: with a count of 2, the
        // workbook gets Sheet2 and Sheet3.
        for (int i = 0; i < m_addedSheets; ++i)
            xls.addSheet(QStringLiteral("Sheet%1").arg(i + 2));
        // The file must be on disk before the question below, since a yes opens it at once.
        xls.save();

        const ui::Msg::Answer answer =
            ui::Msg::show(ui::Msg::Icon::Question,
                      QStringLiteral("Exportação concluída! ") + u'\n' + QStringLiteral("Deseja visualizar a planilha?"),
                      ui::Msg::Buttons::YesNo, QStringLiteral(".:: Processo Concluído ::."));
        if (answer == ui::Msg::Answer::Yes)
            abrir_planilha(caminho);
    } catch (...) {
        ui::Msg::show(ui::Msg::Icon::Information,
                  QStringLiteral("Erro ao Gerar Arquivo! Por favor verifique se esta instalado o programa: "
                                 "Office ou OpenOffice."));
    }
}

void ReportExporter::exportar_excel(db::Query *Q_Registro, const QString &caminho, int NumeroTotalColunas)
{
    // The question comes before the query is checked; a refusal returns without any message and
    // leaves the file as it was.
    if (QFileInfo::exists(caminho) && !confirmaSobrescrever(caminho))
        return;

    db::Query &q = openQuery(Q_Registro);
    // Zero asks for every field. With five fields, 0 exports five, 3 exports the first three, and
    // 6 or a negative number throws.
    const int columns = NumeroTotalColunas == 0 ? q.fieldCount() : NumeroTotalColunas;
    if (columns < 0 || columns > q.fieldCount())
        throw std::invalid_argument(QStringLiteral("O número de colunas a exportar (%1) excede o número de campos "
                                                   "da consulta (%2).")
                                        .arg(NumeroTotalColunas)
                                        .arg(q.fieldCount())
                                        .toStdString());

    ui::WaitCursor cursor;
    output::XlsxWorkbook workbook(caminho);
    workbook.addSheet();
    // Widths are counted in characters and start at the default, so a short column is never
    // narrowed below it.
    std::vector<double> widths(size_t(columns), output::XlsxWorkbook::DefaultColumnWidth);
    q.first();
    // The header goes with the first record, so an empty query has none.
    for (int r = 1; !q.eof(); q.next(), ++r) {
        for (int c = 0; c < columns; ++c) {
            double &width = widths[size_t(c)];
            if (r == 1) {
                const QString label = q.fieldName(c);
                // A label longer than the current width gets three characters of room: 20
                // characters give 23.
                if (width < label.length())
                    width = label.length() + 3;
                workbook.writeString(0, c, label);
            }
            const QVariant v = q.value(c);
            const QString text = displayText(v, q.fieldType(c));
            // Values get ten spare characters. A 30-character text sets the width to 40, and later
            // texts of up to 40 leave it alone.
            if (!v.isNull() && width < text.length())
                width = text.length() + 10;

            double number = 0;
            QDate date;
            // The content decides, not the field's type: a text field holding "007" becomes the
            // number 7. A date-time at midnight shows as a date alone and is stored as one; with a
            // time of day it stays text. An empty text writes no cell.
            if (parseNumber(text, &number))
                workbook.writeNumber(r, c, number);
            else if (parseDate(text, &date))
                workbook.writeDate(r, c, date, DateFormat);
            else if (!text.isEmpty())
                workbook.writeString(r, c, text);
        }
    }
    // The widths are final only after the last row, so they are applied once here.
    for (int c = 0; c < columns; ++c)
        workbook.setColumnWidth(c, widths[size_t(c)]);

    // The normal pointer comes back before the message box waits for the user.
    cursor.restore();
    workbook.save();
    ui::Msg::show(ui::Msg::Icon::Information, QStringLiteral("Relatório exportado com sucesso"));
}

void ReportExporter::exportar_pdf(rpt::Report *ppRelatorio, const QString &caminho)
{
    if (QFileInfo::exists(caminho) && !confirmaSobrescrever(caminho))
        return;
    if (!ppRelatorio)
        throw std::invalid_argument("Não foi informado o relatório a exportar.");
    // These settings are made on the caller's report and are not put back, so a later print of the
    // same object goes to this file without a dialog unless the caller changes them.
    ppRelatorio->deviceType = rpt::DevicePdfFile;
    ppRelatorio->outputFileName = caminho;
    ppRelatorio->showPrintDialog = false;
    rpt::print(*ppRelatorio);
    ui::Msg::show(ui::Msg::Icon::Information, QStringLiteral("Relatório exportado com sucesso"));
}

bool ReportExporter::confirmaSobrescrever(const QString &) const
{
    return ui::Msg::show(ui::Msg::Icon::Warning,
                     QStringLiteral("O Arquivo informado já existe. ") + u'\n'
                         + QStringLiteral("Deseja sobrescrever o arquivo existente?"),
                     ui::Msg::Buttons::YesNo)
        == ui::Msg::Answer::Yes;
}

// --- opening a written file ----------------------------------------------------

bool ReportExporter::abrir_excel(const QString &caminho)
{
    if (excelOpener())
        return excelOpener()(caminho);
    // fromLocalFile builds a proper file URL, so blanks or "#" in the path are not misread as URL
    // syntax.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(caminho));
}

bool ReportExporter::abrir_openoffice(const QString &caminho)
{
    if (openOfficeOpener())
        return openOfficeOpener()(caminho);
    // The program is looked up on the PATH. Finding none returns false, which abrir_planilha
    // treats as a failed attempt.
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        return false;
    // The program runs on its own and may outlive this one; true means it started, not that it
    // could read the file. The path is a separate argument and needs no quoting.
    return QProcess::startDetached(soffice, {caminho});
}

void ReportExporter::setOpeners(Opener excel, Opener openOffice)
{
    excelOpener() = std::move(excel);
    openOfficeOpener() = std::move(openOffice);
}

void ReportExporter::abrir_planilha(const QString &caminho)
{
    // An opener that throws counts as one that returned false, so the next one still gets its
    // turn.
    auto attempt = [&](bool (*open)(const QString &)) {
        try {
            return open(caminho);
        } catch (...) {
            return false;
        }
    };
    if (attempt(&abrir_excel) || attempt(&abrir_openoffice))
        return;
    ui::Msg::show(ui::Msg::Icon::Warning,
              QStringLiteral("Não foi possível iniciar o Microsoft Excel ou o OpenOffice.") + u'\n'
                  + QStringLiteral("Verifique se algum destes softwares estão instalado!"),
              ui::Msg::Buttons::Ok, QStringLiteral(".:: Advertência ::."));
}

} // namespace forms
