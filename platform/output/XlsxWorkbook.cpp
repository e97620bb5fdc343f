/*
 * Writes xlsx workbooks through libxlsxwriter to one of two destinations, told apart by m_out:
 * null for a file name, set for an OutputFile. addSheet() picks the sheet that the cell, column
 * and chart calls then work on, so it has to come before them. Library error codes pass through
 * check() and end in fail(), which words the failure for the destination. save() closes the
 * workbook and clears m_workbook, and that null is how the destructor knows there is nothing left
 * to release.
 */
#include "XlsxWorkbook.h"
#include "OutputFile.h"

#include <QFile>
#include <xlsxwriter.h>

#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <unistd.h>

namespace output {

// The header repeats the limit as a plain number because it only forward-declares the library's
// types; the build stops here if the two differ.
static_assert(XlsxWorkbook::MaxRows == LXW_ROW_MAX);

namespace {

// Standard error sent to /dev/null while it lives.
class StderrSilenced
{
public:
    StderrSilenced()
    {
        // Text already buffered belongs to the real standard error, so it goes out before the
        // descriptor changes.
        std::fflush(stderr);
        m_saved = ::dup(STDERR_FILENO);
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        // Redirects only when the old descriptor was saved; otherwise the destructor could not
        // bring it back.
        if (m_saved >= 0 && null >= 0)
            ::dup2(null, STDERR_FILENO);
        // After dup2 descriptor 2 holds /dev/null by itself, so this one would only leak.
        if (null >= 0)
            ::close(null);
    }
    ~StderrSilenced()
    {
        // Flushed while still redirected, or text buffered in the meantime would come out on the
        // restored descriptor.
        std::fflush(stderr);
        if (m_saved >= 0) {
            ::dup2(m_saved, STDERR_FILENO);
            ::close(m_saved);
        }
    }
    // A copy would restore and close the same saved descriptor twice.
    StderrSilenced(const StderrSilenced &) = delete;
    StderrSilenced &operator=(const StderrSilenced &) = delete;

private:
    int m_saved = -1;
};

QString libraryError(int error)
{
    return QStringLiteral("erro %1 da biblioteca xlsx.").arg(error);
}

} // namespace

XlsxWorkbook::XlsxWorkbook(const QString &fileName)
    : m_path(QFile::encodeName(fileName))
{
    // When this fails the constructor throws and the destructor does not run; m_workbook is null
    // then, so nothing is left to free.
    m_workbook = workbook_new(m_path.constData());
    if (!m_workbook)
        fail("could not create the workbook", {});
}

XlsxWorkbook::XlsxWorkbook(OutputFile &out)
    : m_out(&out), m_path(out.nativeTemporaryPath()), m_scratchFolder(out.nativeFolder())
{
    lxw_workbook_options options{};
    // In this mode the library drops a row once a cell of a later row is written, so callers have
    // to fill a sheet row by row, downwards.
    options.constant_memory = LXW_TRUE;
    options.tmpdir = m_scratchFolder.data();
    // Lasts to the end of the constructor; if fail() throws, unwinding restores standard error.
    StderrSilenced silenced;
    m_workbook = workbook_new_opt(m_path.constData(), &options);
    if (!m_workbook)
        fail("could not create the workbook", QStringLiteral("não foi possível criar a planilha."));
}

XlsxWorkbook::~XlsxWorkbook()
{
    if (!m_workbook)
        return;
    if (m_out) {
        // Closed all the same, so its scratch files go; the partial file
        // goes with the output's.
        StderrSilenced silenced;
        // The result is dropped on purpose: a destructor must not throw, and the output is being
        // abandoned anyway.
        workbook_close(m_workbook);
    } else {
        // Dropped without touching the file: closing would write it.
        lxw_workbook_free(m_workbook);
    }
}

void XlsxWorkbook::fail(const std::string &library, const QString &user) const
{
    if (m_out)
        m_out->writeFailed(user);
    // Reached for a file name; it also keeps the [[noreturn]] promise on every path.
    throw XlsxError(library);
}

void XlsxWorkbook::check(int error, const char *what) const
{
    if (error != LXW_NO_ERROR)
        fail(std::string(what) + ": " + lxw_strerror(lxw_error(error)), libraryError(error));
}

lxw_worksheet *XlsxWorkbook::sheet() const
{
    // Stops a write made before the first addSheet(); the error code is borrowed only to give the
    // user's message a number.
    if (!m_sheet)
        fail("the workbook has no sheet", libraryError(LXW_ERROR_NULL_PARAMETER_IGNORED));
    return m_sheet;
}

// The ranges count from 0. With categoriesRow 0, firstCol 1, lastCol 3, nameCol 0 and seriesRows
// {1, 2}, the captions are B1:D1, the values B2:D2 and B3:D3, and the names A2 and A3.
void XlsxWorkbook::insertChart(const StackedColumnChart &c)
{
    // Charts are kept until the workbook closes, so a sheet written in
    // constant memory takes them as well.
    lxw_chart *chart = workbook_add_chart(m_workbook, LXW_CHART_COLUMN_STACKED);
    if (!chart)
        fail("could not add the chart", QStringLiteral("não foi possível criar o gráfico."));
    const char *sheetName = m_sheetName.constData();
    for (int row : c.seriesRows) {
        lxw_chart_series *series = chart_add_series(chart, nullptr, nullptr);
        if (!series)
            fail("could not add a chart series", QStringLiteral("não foi possível criar o gráfico."));
        chart_series_set_categories(series, sheetName, lxw_row_t(c.categoriesRow), lxw_col_t(c.firstCol),
                                    lxw_row_t(c.categoriesRow), lxw_col_t(c.lastCol));
        chart_series_set_values(series, sheetName, lxw_row_t(row), lxw_col_t(c.firstCol), lxw_row_t(row),
                                lxw_col_t(c.lastCol));
        chart_series_set_name_range(series, sheetName, lxw_row_t(row), lxw_col_t(c.nameCol));
    }
    const QByteArray title = c.title.toUtf8();
    if (!title.isEmpty())
        chart_title_set_name(chart, title.constData());
    chart_legend_set_position(chart, LXW_CHART_LEGEND_RIGHT);
    lxw_chart_options options{};
    options.x_scale = c.xScale;
    options.y_scale = c.yScale;
    check(worksheet_insert_chart_opt(sheet(), lxw_row_t(c.row), lxw_col_t(c.col), chart, &options), "insert the chart");
}

void XlsxWorkbook::addSheet(const QString &name)
{
    const QByteArray utf8 = name.toUtf8();
    // A null name lets the library choose one; a name that is too long, already used or holds
    // forbidden characters gives a null sheet.
    m_sheet = workbook_add_worksheet(m_workbook, name.isEmpty() ? nullptr : utf8.constData());
    if (!m_sheet)
        fail("could not add the sheet " + utf8.toStdString(), QStringLiteral("nome de planilha inválido."));
    // Read back from the sheet, since the library may have made up the name and insertChart()
    // needs the real one.
    m_sheetName = QByteArray(m_sheet->name);
}

lxw_format *XlsxWorkbook::format(const QString &numberFormat, bool bold)
{
    // Bold is part of the key, so "dd/mm/yyyy" plain and bold are two formats. The workbook owns
    // them, and the pointers last until it closes.
    const auto key = std::make_pair(numberFormat, bold);
    auto it = m_formats.find(key);
    if (it != m_formats.end())
        return it->second;
    lxw_format *f = workbook_add_format(m_workbook);
    if (!f)
        fail("could not add a cell format", libraryError(LXW_ERROR_MEMORY_MALLOC_FAILED));
    if (bold)
        format_set_bold(f);
    if (!numberFormat.isEmpty())
        format_set_num_format(f, numberFormat.toUtf8().constData());
    m_formats.emplace(key, f);
    return f;
}

void XlsxWorkbook::writeNumber(int row, int col, double value, lxw_format *cellFormat)
{
    // A negative index turns into a huge unsigned one (row -1 becomes 4294967295), which the
    // library rejects as out of range, and check() throws.
    check(worksheet_write_number(sheet(), lxw_row_t(row), lxw_col_t(col), value, cellFormat), "write_number");
}

void XlsxWorkbook::writeString(int row, int col, const QString &text, lxw_format *cellFormat)
{
    check(worksheet_write_string(sheet(), lxw_row_t(row), lxw_col_t(col), text.toUtf8().constData(), cellFormat),
          "write_string");
}

void XlsxWorkbook::writeDateTime(int row, int col, const QDateTime &value, lxw_format *cellFormat, bool wholeSeconds)
{
    const QDate d = value.date();
    const QTime t = value.time();
    // With 7 s and 250 ms the seconds are 7.25, or 7 when wholeSeconds is set.
    lxw_datetime dt{d.year(), d.month(), d.day(), t.hour(), t.minute(),
                    wholeSeconds ? double(t.second()) : t.second() + t.msec() / 1000.0};
    check(worksheet_write_datetime(sheet(), lxw_row_t(row), lxw_col_t(col), &dt, cellFormat), "write_datetime");
}

void XlsxWorkbook::writeDateTime(int row, int col, const QDateTime &value, const QString &numberFormat)
{
    writeDateTime(row, col, value, format(numberFormat));
}

void XlsxWorkbook::writeDate(int row, int col, const QDate &value, const QString &numberFormat)
{
    // Midnight makes the serial number whole: 1 January 2024 is stored as 45292.
    writeDateTime(row, col, QDateTime(value, QTime(0, 0)), numberFormat);
}

void XlsxWorkbook::writeFormattedNumber(int row, int col, double value, const QString &numberFormat)
{
    writeNumber(row, col, value, format(numberFormat));
}

void XlsxWorkbook::setColumnWidth(int col, double width)
{
    check(worksheet_set_column(sheet(), lxw_col_t(col), lxw_col_t(col), width, nullptr), "set_column");
}

void XlsxWorkbook::freezePanes(int row, int col)
{
    // The library call returns no error code, so only a lacking sheet is reported here.
    worksheet_freeze_panes(sheet(), lxw_row_t(row), lxw_col_t(col));
}

// Must be the last call, as closing frees the sheets and formats too. For an OutputFile a
// successful close is not enough: the last 22 bytes, the size of a zip closing record without a
// comment, must begin with its signature.
void XlsxWorkbook::save()
{
    lxw_workbook *wb = m_workbook;
    m_workbook = nullptr;   // closing frees it, whatever the outcome
    lxw_error error;
    {
        // Optional, because constructing the object already redirects and a file name needs no
        // silence. The block ends before the error is handled, so standard error is back by then.
        std::optional<StderrSilenced> silenced;
        if (m_out)
            silenced.emplace();
        error = workbook_close(wb);
    }
    if (error != LXW_NO_ERROR)
        fail("could not write " + m_path.toStdString() + ": " + lxw_strerror(error),
             QStringLiteral("a planilha não pôde ser concluída (erro %1 da biblioteca xlsx).").arg(int(error)));
    // The archive ends with its central directory's closing record; a write
    // lost without a word leaves it out.
    if (m_out && m_out->tail(22).left(4) != QByteArray("PK\x05\x06", 4))
        m_out->writeFailed(QStringLiteral("a planilha ficou incompleta."));
}

} // namespace output
