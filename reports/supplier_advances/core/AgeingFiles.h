#pragma once

namespace output { class OutputFile; }

namespace advances {

class AgeingTable;

// The open advances by age for spreadsheets: one row per supplier and
// company (codes, names, count, the balance per bucket, total), titled by
// column names in upper case as the other listings' files are.
//
// CSV: those rows only, written as the listings' CSV is.
void writeAgeingCsv(const AgeingTable &table, output::OutputFile &out);
// xlsx: those rows, then the TOTAL and share rows, then the chart's data
// (the largest suppliers and the rest, per bucket) and, beside the table,
// the workbook's own stacked column chart over that data.
void writeAgeingXlsx(const AgeingTable &table, output::OutputFile &out);

} // namespace advances
