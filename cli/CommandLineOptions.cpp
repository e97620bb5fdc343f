#include "CommandLineOptions.h"
#include "OptionTable.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <limits>
#include <utility>
#include <vector>

namespace cli {

std::optional<QDate> parseDate(const QString &text)
{
    static const QRegularExpression form(QStringLiteral("^[0-9]{2}/[0-9]{2}/[0-9]{4}$"));
    if (!form.match(text).hasMatch())
        return std::nullopt;
    const QDate d = QDate::fromString(text, QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid())
        return std::nullopt;
    return d;
}

namespace {

// Whole numbers as the window's numeric fields take them (no decimals, no
// sign); at most 15 digits so they stay exact as doubles.
std::optional<double> parseCode(const QString &text)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,15}$"));
    if (!digits.match(text).hasMatch())
        return std::nullopt;
    return text.toDouble();
}

QString withDashes(const QString &name)
{
    return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

// An option found in the line: its row, its name with dashes, the word it
// is in, and its value with where the value starts (word, position).
struct Found
{
    const OptionRow *row;
    QString name;
    qsizetype word;
    QString value;
    qsizetype valueWord = -1;
    qsizetype valueStart = 0;
};

// The line split into options and words. The rules are QCommandLineParser's
// (the runner was built on it, and its messages keep to its verdicts):
// "--" ends the options, "-" alone is a word, "-abc" is -a -b -c until one
// of them takes a value (the rest of the word, after an optional "="),
// options may follow words, and an option that takes a value and has no
// "=" takes the next word, whatever it is.
struct Split
{
    std::vector<Found> options;
    QStringList unknown;      // names that are no option, in order
    QStringList words;        // arguments that are no option or value
    QString valueFault;       // the last value missing or given to a flag, in QCommandLineParser's words

    bool failed() const { return !unknown.isEmpty() || !valueFault.isEmpty(); }
};

Split split(const QStringList &args)
{
    Split s;
    auto found = [&](const QString &name, qsizetype word) {
        const OptionRow *row = findOption(name);
        if (row)
            s.options.push_back({row, withDashes(name), word, {}});
        else
            s.unknown << name;
        return row;
    };
    // The value of the option just found in args[i]: after the word's first
    // "=", else the next word.
    auto value = [&](const OptionRow *row, qsizetype &i) {
        const QString &arg = args[i];
        const qsizetype equals = arg.indexOf(u'=');
        if (!row->takesValue()) {
            if (equals >= 0)
                s.valueFault = QStringLiteral("Unexpected value after '%1'.").arg(arg.left(equals));
            return;
        }
        Found &f = s.options.back();
        if (equals >= 0) {
            f.value = arg.mid(equals + 1);
            f.valueWord = i;
            f.valueStart = equals + 1;
        } else if (i + 1 < args.size()) {
            f.value = args[++i];
            f.valueWord = i;
        } else {
            s.valueFault = QStringLiteral("Missing value after '%1'.").arg(arg);
            ++i;
        }
    };

    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        if (arg == QLatin1String("--")) {
            s.words += args.mid(i + 1);
            break;
        }
        if (arg.startsWith(QLatin1String("--"))) {
            if (const OptionRow *row = found(arg.mid(2).section(u'=', 0, 0), i))
                value(row, i);
        } else if (arg.startsWith(u'-') && arg.size() > 1) {
            const OptionRow *last = nullptr;
            bool valueTaken = false;
            for (qsizetype p = 1; p < arg.size(); ++p) {
                last = found(arg.mid(p, 1), i);
                if (!last)
                    continue;
                if (last->takesValue()) {
                    if (p + 1 < arg.size()) {
                        if (arg[p + 1] == u'=')
                            ++p;
                        Found &f = s.options.back();
                        f.value = arg.mid(p + 1);
                        f.valueWord = i;
                        f.valueStart = p + 1;
                        valueTaken = true;
                    }
                    break;
                }
                if (p + 1 < arg.size() && arg[p + 1] == u'=')
                    break;
            }
            if (last && !valueTaken)
                value(last, i);
        } else {
            s.words << arg;
        }
    }
    return s;
}

// The message for a line that does not split: an unknown option, a value
// given to a flag, a value missing at the end.
QString splitFault(const Split &s, const QStringList &args)
{
    if (!s.unknown.isEmpty()) {
        const QString name = s.unknown.first();
        // As typed: "--cor" or a letter of "-x".
        for (const QString &a : args) {
            if (a == QLatin1String("--"))
                break;
            if (a == QLatin1String("--") + name || a.startsWith(QLatin1String("--") + name + u'='))
                return QStringLiteral("Opção desconhecida: --%1").arg(name);
        }
        return QStringLiteral("Opção desconhecida: %1").arg(withDashes(name));
    }
    for (const QString &a : args) {
        if (a == QLatin1String("--"))
            break;
        const qsizetype equals = a.indexOf(u'=');
        if (a.startsWith(QLatin1String("--")) && equals > 2) {
            const OptionRow *row = findOption(a.mid(2, equals - 2));
            if (row && !row->takesValue())
                return QStringLiteral("A opção %1 não aceita valor.").arg(a.left(equals));
        }
    }
    if (!args.isEmpty()) {
        const QString &last = args.last();
        const QString name = last.startsWith(QLatin1String("--")) ? last.mid(2) : last.right(1);
        const OptionRow *row = findOption(name);
        if (last.startsWith(u'-') && row && row->takesValue())
            return QStringLiteral("A opção %1 exige um valor.").arg(withDashes(name));
    }
    return QStringLiteral("Opção inválida: %1").arg(s.valueFault);
}

// The names of the two opposite flags that set `member`, the "yes" first.
std::pair<QString, QString> oppositeNames(bool CommandLineOptions::*member)
{
    std::pair<QString, QString> names;
    for (const OptionRow &row : optionTable())
        if (const Choose *c = std::get_if<Choose>(&row.target); c && c->member == member)
            (c->value ? names.first : names.second) = QStringLiteral("--") + row.names.first();
    return names;
}

// The flags that choose the layout: any two of them conflict, except the
// same flag given twice.
bool choosesLayout(bool CommandLineOptions::*member)
{
    return member == &CommandLineOptions::analytic || member == &CommandLineOptions::ageing
        || member == &CommandLineOptions::reconciliation;
}

QString chooseName(const Choose &choice)
{
    for (const OptionRow &row : optionTable())
        if (const Choose *c = std::get_if<Choose>(&row.target); c && c->member == choice.member && c->value == choice.value)
            return QStringLiteral("--") + row.names.first();
    return {};
}

// Puts one option's value where its row says; the message when the value
// is refused.
struct Apply
{
    CommandLineOptions &o;
    const Found &f;
    std::vector<Choose> &chosen;

    QString invalidCode() const
    {
        return QStringLiteral("Valor inválido para %1: \"%2\" (informe um número inteiro).").arg(f.name, f.value);
    }
    template <class Code>
    QString setCode(Code &target) const
    {
        const std::optional<double> n = parseCode(f.value);
        if (!n)
            return invalidCode();
        target = *n;
        return {};
    }

    QString operator()(SetFlag t) const
    {
        o.*t.member = true;
        return {};
    }
    QString operator()(EndReading t) const
    {
        o.*t.member = true;
        return {};
    }
    QString operator()(Choose t) const
    {
        o.*t.member = t.value;
        for (const Choose &c : chosen) {
            if (c.member == t.member && c.value != t.value) {
                const auto [yes, no] = oppositeNames(t.member);
                return QStringLiteral("As opções %1 e %2 não podem ser usadas juntas.").arg(yes, no);
            }
            if (c.member != t.member && choosesLayout(c.member) && choosesLayout(t.member))
                return QStringLiteral("As opções %1 e %2 não podem ser usadas juntas.").arg(chooseName(c), chooseName(t));
        }
        chosen.push_back(t);
        return {};
    }
    QString operator()(double CommandLineOptions::*m) const { return setCode(o.*m); }
    QString operator()(std::optional<double> CommandLineOptions::*m) const { return setCode(o.*m); }
    // A company code: a whole number the report's company field holds.
    QString operator()(std::optional<int> CommandLineOptions::*m) const
    {
        const std::optional<double> n = parseCode(f.value);
        if (!n)
            return invalidCode();
        if (*n > std::numeric_limits<int>::max())
            return QStringLiteral("Valor inválido para %1: \"%2\" (o código de empresa vai até %3).")
                .arg(f.name, f.value)
                .arg(std::numeric_limits<int>::max());
        o.*m = int(*n);
        return {};
    }
    QString operator()(std::optional<QDate> CommandLineOptions::*m) const
    {
        std::optional<QDate> &d = o.*m;
        d = parseDate(f.value);
        if (!d)
            return QStringLiteral("Data inválida para %1: \"%2\" (use dd/mm/aaaa).").arg(f.name, f.value);
        if (*d < MinDate || *d > MaxDate) {
            d.reset();
            return QStringLiteral("Data fora do intervalo aceito para %1: \"%2\" (de %3 a %4).")
                .arg(f.name, f.value, MinDate.toString(QStringLiteral("dd/MM/yyyy")),
                     MaxDate.toString(QStringLiteral("dd/MM/yyyy")));
        }
        return {};
    }
    QString operator()(QString CommandLineOptions::*m) const
    {
        if (f.value.isEmpty())
            return QStringLiteral("A opção %1 exige um valor.").arg(f.name);
        o.*m = f.value;
        return {};
    }
    QString operator()(std::optional<OutputFormat> CommandLineOptions::*m) const
    {
        for (const auto &[text, format] : {std::pair{"pdf", OutputFormat::Pdf}, std::pair{"csv", OutputFormat::Csv},
                                           std::pair{"xlsx", OutputFormat::Xlsx}})
            if (f.value.compare(QLatin1String(text), Qt::CaseInsensitive) == 0) {
                o.*m = format;
                return {};
            }
        return QStringLiteral("Formato desconhecido: \"%1\" (use pdf, csv ou xlsx).").arg(f.value);
    }
    QString operator()(std::optional<QString> CommandLineOptions::*m) const
    {
        o.*m = f.value;
        return {};
    }
};

// Reads a whole line (or the start of one that ends at --help or
// --version): the options in the order given, so the first fault is the
// one reported.
ParseResult parseLine(const QStringList &args)
{
    ParseResult r;
    CommandLineOptions &o = r.options;
    const Split s = split(args);
    if (s.failed()) {
        r.error = splitFault(s, args);
        return r;
    }
    if (!s.words.isEmpty()) {
        r.error = QStringLiteral("Argumento inesperado: \"%1\" (o arquivo de saída é dado com -o).").arg(s.words.first());
        return r;
    }

    std::vector<Choose> chosen;
    const Found *fileFrom = nullptr;   // the last -o: main() takes the name's bytes from there
    for (const Found &f : s.options) {
        r.error = std::visit(Apply{o, f, chosen}, f.row->target);
        if (!r.error.isEmpty() || std::holds_alternative<EndReading>(f.row->target))
            return r;
        if (std::holds_alternative<QString CommandLineOptions::*>(f.row->target))
            fileFrom = &f;
    }

    if (o.file.isEmpty()) {
        r.error = QStringLiteral("Informe o arquivo de saída com -o ARQUIVO.");
        return r;
    }
    o.fileArgument = fileFrom->valueWord;
    o.fileStart = fileFrom->valueStart;
    if (o.file == QLatin1String("-")) {
        // The standard output takes the rows as CSV, for pipes.
        if (o.formatAsked && *o.formatAsked != OutputFormat::Csv) {
            r.error = QStringLiteral("A saída padrão (-o -) só recebe CSV: PDF e xlsx precisam de um arquivo.");
            return r;
        }
        o.format = OutputFormat::Csv;
    } else if (o.formatAsked) {
        o.format = *o.formatAsked;
    } else {
        const QString ext = QFileInfo(o.file).suffix().toLower();
        if (ext == QLatin1String("pdf"))
            o.format = OutputFormat::Pdf;
        else if (ext == QLatin1String("csv"))
            o.format = OutputFormat::Csv;
        else if (ext == QLatin1String("xlsx"))
            o.format = OutputFormat::Xlsx;
        else {
            r.error = QStringLiteral("Não foi possível deduzir o formato da extensão de \"%1\": use .pdf, .csv ou "
                                     ".xlsx, ou --formato.")
                          .arg(o.file);
            return r;
        }
    }
    return r;
}

} // namespace

ParseResult parseCommandLine(const QStringList &arguments)
{
    // --help and --version end the reading: what comes before them is still
    // checked, what follows is not. The line ends with the word in which the
    // first of them is found (a word taken as a value, as in "--fornecedor
    // --help", is not one), and that start is read as a line of its own.
    for (const Found &f : split(arguments).options)
        if (std::holds_alternative<EndReading>(f.row->target))
            return parseLine(arguments.first(f.word + 1));
    return parseLine(arguments);
}

} // namespace cli
