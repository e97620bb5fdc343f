#pragma once
#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace output {

class OutputFile;

// A failure of a workbook written to a file name.
class XlsxError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// An xlsx workbook written in one go (libxlsxwriter): sheets are added and
// filled, then save() writes the whole file. Rows and columns count from 0.
//
// Written to a file name (the export routines), the workbook stays in
// memory until save(); every failure throws XlsxError, and a workbook never
// saved leaves no file.
// Written into an OutputFile (the listings), rows go to disk as they are
// written, so memory stays flat for long listings; the scratch files sit
// beside the destination, so a full disk there shows as such. Failures
// throw OutputError naming the destination, with the system's reason where
// it shows one, and the library's own messages stay off standard error:
// the runner reports failures itself.
class XlsxWorkbook
{
public:
    // The spreadsheet application's default column width, in characters.
    static constexpr double DefaultColumnWidth = 8.43;
    // The rows a sheet holds.
    static constexpr int MaxRows = 1048576;

    explicit XlsxWorkbook(const QString &fileName);
    explicit XlsxWorkbook(OutputFile &out);
    ~XlsxWorkbook();
    XlsxWorkbook(const XlsxWorkbook &) = delete;
    XlsxWorkbook &operator=(const XlsxWorkbook &) = delete;

    // Appends a sheet and makes it the one the writes go to. An empty name
    // takes the library's "SheetN".
    void addSheet(const QString &name = {});

    // A cell format with a number format ("dd/mm/yyyy"; none when empty)
    // and bold or not; made on the first call for it. The file lists the
    // formats in the order they were made.
    lxw_format *format(const QString &numberFormat, bool bold = false);

    void writeNumber(int row, int col, double value, lxw_format *cellFormat = nullptr);
    void writeString(int row, int col, const QString &text, lxw_format *cellFormat = nullptr);
    // A date-time cell: the serial date number. `wholeSeconds` leaves out
    // the fraction of a second (the listings' cells show what their CSV does).
    void writeDateTime(int row, int col, const QDateTime &value, lxw_format *cellFormat, bool wholeSeconds = false);
    void writeDateTime(int row, int col, const QDateTime &value, const QString &numberFormat);
    void writeDate(int row, int col, const QDate &value, const QString &numberFormat);
    // A plain number shown with `numberFormat` (a null date is 0).
    void writeFormattedNumber(int row, int col, double value, const QString &numberFormat);
    // Width in characters, as the spreadsheet application counts them.
    void setColumnWidth(int col, double width);
    // Rows above `row` and columns left of `col` stay in view.
    void freezePanes(int row, int col);

    // A stacked column chart of the current sheet, placed with its top left
    // corner on cell (`row`, `col`): one column per category, the captions
    // in row `categoriesRow` from `firstCol` to `lastCol`; one stack per
    // series, the series in rows, each named by its cell in `nameCol` with
    // its values in the same columns as the captions; a legend on the right.
    struct StackedColumnChart
    {
        QString title;
        int categoriesRow = 0;
        int firstCol = 0;
        int lastCol = 0;
        int nameCol = 0;
        std::vector<int> seriesRows;
        int row = 0;
        int col = 0;
        double xScale = 1.0;
        double yScale = 1.0;
    };
    void insertChart(const StackedColumnChart &chart);

    void save();

private:
    lxw_worksheet *sheet() const;
    void check(int error, const char *what) const;
    // Throws the failure in the terms of the workbook's destination: the
    // library's words for a file name, the user's for an OutputFile.
    [[noreturn]] void fail(const std::string &library, const QString &user) const;

    lxw_workbook *m_workbook = nullptr;
    lxw_worksheet *m_sheet = nullptr;
    QByteArray m_sheetName;   // the ranges of a chart name it
    std::map<std::pair<QString, bool>, lxw_format *> m_formats;
    OutputFile *m_out = nullptr;
    QByteArray m_path;
    QByteArray m_scratchFolder;
};

} // namespace output
