#pragma once
#include <QString>
#include <QVariant>
#include <functional>

namespace db { class Query; }
namespace rpt {
class Report;
}

namespace forms {

// The export routines of the report forms, without a window: a query's rows
// to an xlsx workbook (the component's way and the spreadsheet
// application's way), a report to PDF, and opening a written file for the
// user. The print form and the export dialog each own one.
//
// The workbook component of the report forms lived as long as its form and
// appended one empty sheet per export; the exporter keeps that count, so
// each exportar_excel2 of the same exporter writes one more empty sheet.
class ReportExporter
{
public:
    ReportExporter() = default;
    ReportExporter(const ReportExporter &) = delete;
    ReportExporter &operator=(const ReportExporter &) = delete;

    // Sheet "Relatório" (header of field names, typed cells), then the
    // empty sheets; the completion question may open the file. Any failure
    // ends in one fixed message and goes no further.
    void exportar_excel2(db::Query *Q_Registro, const QString &caminho);
    // The spreadsheet application's rules: header with the first record,
    // columns widened and never narrowed, text typed as number, date or
    // text. Asks before overwriting. Failures propagate.
    void exportar_excel(db::Query *Q_Registro, const QString &caminho, int NumeroTotalColunas);
    // The report through its PDF device (left on "PDFFile"). Asks before
    // overwriting. Failures propagate.
    void exportar_pdf(rpt::Report *ppRelatorio, const QString &caminho);

    // Opens a written file with the default application, else LibreOffice,
    // else warns.
    void abrir_planilha(const QString &caminho);

    int addedSheets() const { return m_addedSheets; }

    // How a written file is opened; each returns false when it could not.
    using Opener = std::function<bool(const QString &caminho)>;
    static bool abrir_excel(const QString &caminho);
    static bool abrir_openoffice(const QString &caminho);
    // Tests replace the openers so nothing is launched; null restores the
    // real one.
    static void setOpeners(Opener excel, Opener openOffice);

    // A field's text as the data sets showed it (locale decimal separator,
    // no grouping, dates "dd/mm/yyyy"); `type` is the field's type.
    static QString displayText(const QVariant &value, QMetaType type);
    // A text read as a number under the locale (no group separators) or as
    // a date "dd/mm/yyyy".
    static bool parseNumber(const QString &text, double *value);
    static bool parseDate(const QString &text, QDate *value);

private:
    bool confirmaSobrescrever(const QString &caminho) const;

    int m_addedSheets = 0;
};

} // namespace forms
