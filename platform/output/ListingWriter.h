#pragma once
#include <QString>
#include <functional>

namespace db { class Query; }

// The listing's rows (every row and column of the open query, in its
// order) written for spreadsheets. Column titles are the statement's column
// names in upper case, as the ERP names them.
namespace output {

class OutputFile;

using Progress = std::function<void(int done, int total)>;

// CSV: fields separated by ';', lines ended by LF, UTF-8 without BOM, a
// field quoted (quotes doubled) only when it holds ';', '"' or a line
// break. Numbers as stored, with the locale's decimal separator and no
// thousands separator; dates dd/mm/yyyy (with hh:mm:ss when the value has
// a time of day); nulls as empty fields. Reads the listing through its
// cursor, once, so a unidirectional one is written as its rows come (the
// progress total is then 0). Throws OutputError, and DatabaseError when the
// rows end with an error.
void writeCsv(db::Query &listing, OutputFile &out, const Progress &progress = {});

// xlsx: one sheet named `sheetName`, bold titles in row 1 (frozen), then
// one row per record with typed cells: numbers as numbers, dates as dates
// shown dd/mm/yyyy, texts as texts, nulls as empty cells. Needs a file (not
// the standard output). Reads the listing through its cursor, once, as
// the CSV does. Throws OutputError, and DatabaseError when the rows end
// with an error.
void writeXlsx(db::Query &listing, OutputFile &out, const QString &sheetName, const Progress &progress = {});

// A number as the CSV writes it.
QString numberText(double value);
// Appends one CSV field to `line`, quoted when it needs to be.
void appendCsvField(QString &line, const QString &text);
// A cell value as the CSV writes it (unquoted).
QString cellText(const QVariant &value);

} // namespace output
