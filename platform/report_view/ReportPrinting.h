#pragma once

namespace rpt {

class Report;

// Runs the report to its device type: "Screen" opens a preview window,
// "Printer" prints (after the print dialog when showPrintDialog),
// "PDFFile" writes outputFileName. False when the user cancelled.
bool print(Report &report);

// The printer device: the kept pages when the report caches them, else a
// new run.
bool printToPrinter(Report &report);

} // namespace rpt
