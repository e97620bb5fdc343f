#pragma once
#include "CommandLineOptions.h"

#include <QString>
#include <QStringList>
#include <variant>
#include <vector>

namespace cli {

// Where an option lands in CommandLineOptions. A flag sets its member; the
// member a value goes to says how the value is read (see OptionTarget).
struct SetFlag
{
    bool CommandLineOptions::*member;
};
// --help and --version: set, and the reading ends there.
struct EndReading
{
    bool CommandLineOptions::*member;
};
// One of two opposite flags (--analitico, --sintetico): giving both is
// refused. The layouts' flags (--analitico, --sintetico, --idade) exclude
// each other the same way.
struct Choose
{
    bool CommandLineOptions::*member;
    bool value;
};
using OptionTarget = std::variant<SetFlag, EndReading, Choose,
                                  double CommandLineOptions::*,                 // a code: 1 to 15 digits
                                  std::optional<double> CommandLineOptions::*,  // the same, unset unless given
                                  std::optional<int> CommandLineOptions::*,     // a company code
                                  std::optional<QDate> CommandLineOptions::*,   // dd/mm/yyyy, MinDate to MaxDate
                                  QString CommandLineOptions::*,                // the output file: not empty
                                  std::optional<OutputFormat> CommandLineOptions::*,    // pdf, csv, xlsx
                                  std::optional<QString> CommandLineOptions::*>;        // a text the run reads

// The part of --help an option is listed in.
enum class OptionGroup { Filter, Output };

// One option of the runner: reading, dispatch and --help all go by its row.
struct OptionRow
{
    OptionGroup group;
    // One-letter short names and long names, without dashes. --help shows
    // the short ones and the first long one; the others are aliases its
    // text may mention.
    QStringList names;
    // The value's name in --help; empty for a flag.
    QString placeholder;
    // What --help says of it, a line per '\n'; empty: listed with the row
    // before it (the second of two opposite flags).
    QString help;
    OptionTarget target;

    bool takesValue() const;
};

// The runner's options, in --help's order.
const std::vector<OptionRow> &optionTable();

// The row one of whose names is `name` (without dashes), or null.
const OptionRow *findOption(const QString &name);

// The --help text.
QString helpText(const QString &program);

} // namespace cli
