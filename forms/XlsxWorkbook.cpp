/*
 * Wraps a libxlsxwriter workbook and turns the library's error codes and null results into
 * XlsxError. The constructor creates the workbook, addSheet sets the sheet that later writes go
 * to, and save closes the workbook, which writes the file and frees the memory. The sheet and the
 * cached cell formats belong to the workbook, so nothing may be written after save.
 */
#include "XlsxWorkbook.h"

#include <QFile>
#include <xlsxwriter.h>

XlsxWorkbook::XlsxWorkbook(const QString &fileName)
    : m_fileName(fileName)
{
    m_workbook = workbook_new(QFile::encodeName(fileName).constData());
    if (!m_workbook)
        throw XlsxError("could not create the workbook");
}

XlsxWorkbook::~XlsxWorkbook()
{
    // An unsaved workbook is dropped without touching the file: closing
    // would write it.
    if (m_workbook)
        lxw_workbook_free(m_workbook);
}

void XlsxWorkbook::check(int error, const char *what) const
{
    if (error != LXW_NO_ERROR)
        throw XlsxError(std::string(what) + ": " + lxw_strerror(lxw_error(error)));
}

// The writes and setColumnWidth get their sheet here, so using them before addSheet throws instead
// of passing null to the library.
lxw_worksheet *XlsxWorkbook::sheet() const
{
    if (!m_sheet)
        throw XlsxError("the workbook has no sheet");
    return m_sheet;
}

void XlsxWorkbook::addSheet(const QString &name)
{
    const QByteArray utf8 = name.toUtf8();
    // On failure, such as a duplicate name, m_sheet is left null, so later writes throw rather
    // than land in the previous sheet.
    m_sheet = workbook_add_worksheet(m_workbook, name.isEmpty() ? nullptr : utf8.constData());
    if (!m_sheet)
        throw XlsxError("could not add the sheet " + utf8.toStdString());
}

// One format per distinct pattern: a thousand cells with the same pattern share one lxw_format.
lxw_format *XlsxWorkbook::format(const QString &numberFormat)
{
    auto it = m_formats.find(numberFormat);
    if (it != m_formats.end())
        return it->second;
    lxw_format *f = workbook_add_format(m_workbook);
    if (!f)
        throw XlsxError("could not add a cell format");
    format_set_num_format(f, numberFormat.toUtf8().constData());
    m_formats.emplace(numberFormat, f);
    return f;
}

void XlsxWorkbook::writeNumber(int row, int col, double value)
{
    // A column of -1 is cast to 65535, past the sheet's 16384 columns, so the library returns an
    // error and check throws.
    check(worksheet_write_number(sheet(), lxw_row_t(row), lxw_col_t(col), value, nullptr), "write_number");
}

void XlsxWorkbook::writeString(int row, int col, const QString &text)
{
    check(worksheet_write_string(sheet(), lxw_row_t(row), lxw_col_t(col), text.toUtf8().constData(), nullptr),
          "write_string");
}

void XlsxWorkbook::writeDateTime(int row, int col, const QDateTime &value, const QString &numberFormat)
{
    const QDate d = value.date();
    const QTime t = value.time();
    // Milliseconds become a fraction of the seconds: 30 s and 250 ms give 30.25.
    lxw_datetime dt{d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second() + t.msec() / 1000.0};
    check(worksheet_write_datetime(sheet(), lxw_row_t(row), lxw_col_t(col), &dt, format(numberFormat)),
          "write_datetime");
}

void XlsxWorkbook::writeDate(int row, int col, const QDate &value, const QString &numberFormat)
{
    writeDateTime(row, col, QDateTime(value, QTime(0, 0)), numberFormat);
}

void XlsxWorkbook::writeFormattedNumber(int row, int col, double value, const QString &numberFormat)
{
    check(worksheet_write_number(sheet(), lxw_row_t(row), lxw_col_t(col), value, format(numberFormat)),
          "write_number");
}

void XlsxWorkbook::setColumnWidth(int col, double width)
{
    check(worksheet_set_column(sheet(), lxw_col_t(col), lxw_col_t(col), width, nullptr), "set_column");
}

void XlsxWorkbook::save()
{
    // The member is cleared before the close so that the destructor does not free the workbook a
    // second time.
    lxw_workbook *wb = m_workbook;
    m_workbook = nullptr;   // closing frees it, whatever the outcome
    const lxw_error error = workbook_close(wb);
    if (error != LXW_NO_ERROR)
        throw XlsxError("could not write " + QFile::encodeName(m_fileName).toStdString() + ": "
                        + lxw_strerror(error));
}
