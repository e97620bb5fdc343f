#pragma once
#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace cli {

enum class OutputFormat { Pdf, Csv, Xlsx };

// What the command line asked for. A filter left unset takes the report
// window's default when the run starts (company and dates need the
// database, the year the clock).
struct CommandLineOptions
{
    std::optional<int> company;          // 0 = every permitted company
    std::optional<int> sessionCompany;   // the session's current company
    std::optional<QDate> start;
    std::optional<QDate> end;
    std::optional<QDate> base;
    double supplier = 0;
    bool supplierNetwork = false;
    double commitment = 0;
    double salesOrder = 0;
    std::optional<double> purchaseYear;
    double purchaseNumber = 0;
    bool pending = true;
    bool settled = false;
    bool analytic = false;
    bool ageing = false;                 // the open advances by age
    // --faixas as typed; the run reads and checks it (advances::ageing).
    std::optional<QString> ageLimits;
    bool reconciliation = false;   // --conciliacao: the reconciliation with the ledger
    bool alphabetic = false;

    QString file;                        // "-": the standard output (CSV)
    // The argument that named the file (-1: none) and where the name starts
    // in it; main() keeps the name's own bytes in nativeFile.
    qsizetype fileArgument = -1;
    qsizetype fileStart = 0;
    QByteArray nativeFile;
    std::optional<OutputFormat> formatAsked;   // --formato
    // What is written: the format asked for, else the file's extension's;
    // always CSV for the standard output.
    OutputFormat format = OutputFormat::Pdf;
    bool progress = false;
    bool help = false;
    bool version = false;
};

// The result of reading the arguments: the options, or the usage error's
// message (in Portuguese, for standard error).
struct ParseResult
{
    CommandLineOptions options;
    QString error;
    bool ok() const { return error.isEmpty(); }
};

// Reads the arguments after the program name by the option table, with
// QCommandLineParser's rules: long and short options, "--option=value" or
// "--option value", short options run together ("-ox.pdf"), "--" ending
// the options. --help and --version end the reading with `help` or
// `version` set (what follows is not checked). The first fault in the
// line is the one reported.
ParseResult parseCommandLine(const QStringList &arguments);

// "dd/mm/yyyy" only, a real calendar day.
std::optional<QDate> parseDate(const QString &text);

// The days a run takes: from the Gregorian calendar's first day in the
// British calendar (where Qt's date fields begin) to the last four-digit
// year. A date outside is refused, never moved to the nearest one.
inline const QDate MinDate{1752, 9, 14};
inline const QDate MaxDate{9999, 12, 31};

} // namespace cli
