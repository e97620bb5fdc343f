#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <map>
#include <stdexcept>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

// An xlsx workbook written in one go (libxlsxwriter): sheets are added and
// filled, then save() writes the whole file. Rows and columns count from 0.
// Every failure throws XlsxError; a workbook never saved leaves no file.
class XlsxError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class XlsxWorkbook
{
public:
    // The spreadsheet application's default column width, in characters.
    static constexpr double DefaultColumnWidth = 8.43;

    explicit XlsxWorkbook(const QString &fileName);
    ~XlsxWorkbook();
    XlsxWorkbook(const XlsxWorkbook &) = delete;
    XlsxWorkbook &operator=(const XlsxWorkbook &) = delete;

    // Appends a sheet and makes it the one the writes go to. An empty name
    // takes the library's "SheetN".
    void addSheet(const QString &name = {});

    void writeNumber(int row, int col, double value);
    void writeString(int row, int col, const QString &text);
    // A date-time cell: the serial date number with `numberFormat`.
    void writeDateTime(int row, int col, const QDateTime &value, const QString &numberFormat);
    void writeDate(int row, int col, const QDate &value, const QString &numberFormat);
    // A plain number shown with `numberFormat` (a null date is 0).
    void writeFormattedNumber(int row, int col, double value, const QString &numberFormat);
    // Width in characters, as the spreadsheet application counts them.
    void setColumnWidth(int col, double width);

    void save();

private:
    lxw_format *format(const QString &numberFormat);
    lxw_worksheet *sheet() const;
    void check(int error, const char *what) const;

    lxw_workbook *m_workbook = nullptr;
    lxw_worksheet *m_sheet = nullptr;
    std::map<QString, lxw_format *> m_formats;
    QString m_fileName;
};
