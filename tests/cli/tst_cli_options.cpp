// The runner's command line, CSV texts and output files, without a database.
#include "platform/output/ListingWriter.h"
#include "platform/output/OutputFile.h"
#include "cli/CommandLineOptions.h"
#include "cli/OptionTable.h"
#include "cli/ProgressLine.h"
#include "TestLocale.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <cstdio>

namespace {

// What a reading gave, but where the output's name sits (which follows from
// how it was typed).
QString describe(const cli::ParseResult &r)
{
    // A field added to CommandLineOptions belongs in this list too. Without it,
    // everyRowOfTheTable() sees the new option's reading as equal to the one without it and
    // reports that it lands nowhere.
    const cli::CommandLineOptions &o = r.options;
    auto date = [](const std::optional<QDate> &d) { return d ? d->toString(Qt::ISODate) : QStringLiteral("-"); };
    // Seventeen significant digits tell any two doubles apart. An unset filter reads "-", so it
    // differs from one given as 0.
    auto number = [](const auto &n) { return n ? QString::number(double(*n), 'g', 17) : QStringLiteral("-"); };
    return QStringList{r.error, number(o.company), number(o.sessionCompany), date(o.start), date(o.end), date(o.base),
                       QString::number(o.supplier, 'g', 17), QString::number(o.supplierNetwork),
                       QString::number(o.commitment, 'g', 17), QString::number(o.salesOrder, 'g', 17),
                       number(o.purchaseYear), QString::number(o.purchaseNumber, 'g', 17), QString::number(o.pending),
                       QString::number(o.settled), QString::number(o.analytic), QString::number(o.reconciliation),
                       QString::number(o.alphabetic), o.file,
                       o.formatAsked ? QString::number(int(*o.formatAsked)) : QStringLiteral("-"),
                       QString::number(int(o.format)), QString::number(o.progress), QString::number(o.help),
                       QString::number(o.version), QString::number(o.ageing), o.ageLimits.value_or(QStringLiteral("-"))}
        .join(u'|');
}

// A value of the kind each placeholder of the table names, none a default.
QString sampleValue(const QString &placeholder)
{
    // The keys must match the table's placeholders letter for letter. An unknown placeholder gives
    // an empty text, which everyRowOfTheTable() reports by name, so a new kind of value needs a
    // sample here.
    static const QHash<QString, QString> samples{
        {QStringLiteral("CÓDIGO"), QStringLiteral("7")},         {QStringLiteral("DD/MM/AAAA"), QStringLiteral("01/02/2026")},
        {QStringLiteral("ANO"), QStringLiteral("2025")},         {QStringLiteral("NÚMERO"), QStringLiteral("877")},
        {QStringLiteral("ARQUIVO"), QStringLiteral("a.csv")},    {QStringLiteral("pdf|csv|xlsx"), QStringLiteral("csv")},
        {QStringLiteral("DIAS,..."), QStringLiteral("15,45")},
    };
    return samples.value(placeholder);
}

} // namespace

// Calls the parser, the text conversions, OutputFile and ProgressLine directly in the test
// process. A slot ending in _data fills the rows that the slot of the same name then reads, one
// row per call.
class TstCliOptions : public QObject
{
    Q_OBJECT
private slots:
    // The expected cell texts use a decimal comma, and numbersAsGeneralFormat() asks the default
    // locale for its decimal point, so the locale has to be set before any of them runs.
    void initTestCase() { useBrazilianLocale(); }

    void defaults();
    void everyFilter();
    void format_data();
    void format();
    void usageError_data();
    void usageError();
    void helpEndsTheReading();
    void gnuStyle_data();
    void gnuStyle();
    void version();
    void everyRowOfTheTable_data();
    void everyRowOfTheTable();
    void whereTheFileIs();
    void dates_data();
    void dates();
    void cellTexts_data();
    void cellTexts();
    void numbersAsGeneralFormat();
    void outputFileAppearsOnCommit();
    void outputFileReplacesTheOldOne();
    void outputFileInAMissingFolder();
    void progressOffTheTerminal();
};

void TstCliOptions::defaults()
{
    // Unset filters take the window's defaults at run time; the rest are the
    // window's design-time values.
    const cli::ParseResult r = cli::parseCommandLine({"-o", "x.pdf"});
    // Checked before the fields, so that a refused line shows the parser's own message and not a
    // row of wrong values.
    QVERIFY2(r.ok(), qPrintable(r.error));
    const cli::CommandLineOptions &o = r.options;
    // These are optionals because "not given" must differ from every value that can be typed. For
    // the purchase year even 0 is a real answer, as everyFilter() shows.
    QVERIFY(!o.company && !o.sessionCompany && !o.start && !o.end && !o.base && !o.purchaseYear);
    QCOMPARE(o.supplier, 0.0);
    QCOMPARE(o.commitment, 0.0);
    QCOMPARE(o.salesOrder, 0.0);
    QCOMPARE(o.purchaseNumber, 0.0);
    QVERIFY(!o.supplierNetwork);
    QVERIFY(o.pending);
    // RunFilters in the fixture starts with settled on, the opposite of the runner's default. That
    // is why its options() spells out each choice.
    QVERIFY(!o.settled);
    QVERIFY(!o.analytic);      // synthetic
    QVERIFY(!o.alphabetic);     // numeric
    QVERIFY(!o.progress);
    // No format was asked for; it follows from the extension of x.pdf.
    QCOMPARE(o.format, cli::OutputFormat::Pdf);
}

void TstCliOptions::everyFilter()
{
    // The line mixes "--name value" with "--name=value" and gives each filter a value of its own,
    // so an option stored in the wrong member shows up below.
    const cli::ParseResult r = cli::parseCommandLine({"--empresa", "3", "--empresa-sessao=2", "--data-inicial", "01/02/2026",
                                      "--data-final=28/02/2026", "--data-base", "15/03/2026", "--fornecedor", "9001",
                                      "--rede", "--empenho", "101", "--ordem-venda", "5001", "--ano-ordem-compra",
                                      "2025", "--ordem-compra", "877", "--sem-pendentes", "--compensados",
                                      "--analitico", "--alfabetica", "--progresso", "--saida", "rel.csv"});
    QVERIFY2(r.ok(), qPrintable(r.error));
    const cli::CommandLineOptions &o = r.options;
    QCOMPARE(*o.company, 3);
    QCOMPARE(*o.sessionCompany, 2);
    // Day first: 01/02/2026 is 1 February. Read month first, it would be 2 January.
    QCOMPARE(*o.start, QDate(2026, 2, 1));
    QCOMPARE(*o.end, QDate(2026, 2, 28));
    QCOMPARE(*o.base, QDate(2026, 3, 15));
    QCOMPARE(o.supplier, 9001.0);
    QVERIFY(o.supplierNetwork);
    QCOMPARE(o.commitment, 101.0);
    QCOMPARE(o.salesOrder, 5001.0);
    QCOMPARE(*o.purchaseYear, 2025.0);
    QCOMPARE(o.purchaseNumber, 877.0);
    // Pending and settled are both turned away from their defaults, so neither check can pass on
    // an option that was ignored.
    QVERIFY(!o.pending);
    QVERIFY(o.settled);
    QVERIFY(o.analytic);
    QVERIFY(o.alphabetic);
    QVERIFY(o.progress);
    QCOMPARE(o.file, QStringLiteral("rel.csv"));
    QCOMPARE(o.format, cli::OutputFormat::Csv);

    // The commitment's other name, and 0 meaning "all" for a year.
    const cli::ParseResult r2 = cli::parseCommandLine({"--conta-contabil", "105", "--ano-ordem-compra", "0", "-o", "a.pdf"});
    QVERIFY2(r2.ok(), qPrintable(r2.error));
    QCOMPARE(r2.options.commitment, 105.0);
    // The year is set and holds 0, which differs from an unset year, for which the run picks a
    // default.
    QCOMPARE(*r2.options.purchaseYear, 0.0);
}

void TstCliOptions::format_data()
{
    // The formats travel as int, here and in format(), so a mismatch prints as two numbers.
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("expected");
    QTest::newRow("pdf") << QStringList{"-o", "rel.pdf"} << int(cli::OutputFormat::Pdf);
    QTest::newRow("csv") << QStringList{"-o", "/tmp/rel.csv"} << int(cli::OutputFormat::Csv);
    QTest::newRow("xlsx") << QStringList{"-o", "rel.xlsx"} << int(cli::OutputFormat::Xlsx);
    QTest::newRow("upper case extension") << QStringList{"-o", "REL.XLSX"} << int(cli::OutputFormat::Xlsx);
    // An explicit format beats the extension: csv is written to rel.pdf.
    QTest::newRow("--formato wins") << QStringList{"--formato", "csv", "-o", "rel.pdf"} << int(cli::OutputFormat::Csv);
    // A name without an extension is accepted as long as the format is given, and the format's own
    // case does not matter.
    QTest::newRow("--formato without extension") << QStringList{"-o", "saida", "--formato=XLSX"}
                                                 << int(cli::OutputFormat::Xlsx);
    QTest::newRow("--format") << QStringList{"--format", "pdf", "-o", "rel.csv"} << int(cli::OutputFormat::Pdf);
    // "-" has no extension to go by and stands for CSV, the one format standard output takes.
    QTest::newRow("standard output") << QStringList{"-o", "-"} << int(cli::OutputFormat::Csv);
    QTest::newRow("standard output, csv asked") << QStringList{"--formato", "csv", "-o", "-"}
                                                << int(cli::OutputFormat::Csv);
}

void TstCliOptions::format()
{
    QFETCH(QStringList, args);
    QFETCH(int, expected);
    const cli::ParseResult r = cli::parseCommandLine(args);
    QVERIFY2(r.ok(), qPrintable(r.error));
    QCOMPARE(int(r.options.format), expected);
}

// Each message is the start of the expected error, since usageError() compares with startsWith. A
// row may stop where the rest of the text, such as a hint, does not matter to it.
void TstCliOptions::usageError_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    QTest::newRow("no output") << QStringList{"--analitico"} << "Informe o arquivo de saída com -o ARQUIVO.";
    QTest::newRow("unknown option") << QStringList{"--cor", "azul", "-o", "a.pdf"} << "Opção desconhecida: --cor";
    QTest::newRow("stray word") << QStringList{"a.pdf"} << "Argumento inesperado: \"a.pdf\"";
    QTest::newRow("missing value") << QStringList{"-o", "a.pdf", "--fornecedor"}
                                   << "A opção --fornecedor exige um valor.";
    // An empty value counts as a missing one.
    QTest::newRow("empty output") << QStringList{"-o", ""} << "A opção -o exige um valor.";
    QTest::newRow("code with letters") << QStringList{"--fornecedor", "12a", "-o", "a.pdf"}
                                       << "Valor inválido para --fornecedor: \"12a\"";
    // The word after an option that takes a value is its value, even with a leading dash. The
    // error is therefore about "-5" and not about an unknown option.
    QTest::newRow("negative code") << QStringList{"--ordem-venda", "-5", "-o", "a.pdf"}
                                   << "Valor inválido para --ordem-venda: \"-5\"";
    QTest::newRow("decimal code") << QStringList{"--empresa", "1,5", "-o", "a.pdf"}
                                  << "Valor inválido para --empresa: \"1,5\"";
    // The shape is right but February has no day 31. The next row has the wrong shape, and both
    // get the same message.
    QTest::newRow("impossible day") << QStringList{"--data-inicial", "31/02/2026", "-o", "a.pdf"}
                                    << "Data inválida para --data-inicial: \"31/02/2026\" (use dd/mm/aaaa).";
    QTest::newRow("iso date") << QStringList{"--data-base", "2026-02-01", "-o", "a.pdf"}
                              << "Data inválida para --data-base: \"2026-02-01\"";
    QTest::newRow("flag with value") << QStringList{"--rede=1", "-o", "a.pdf"} << "A opção --rede não aceita valor.";
    QTest::newRow("both kinds") << QStringList{"--analitico", "--sintetico", "-o", "a.pdf"}
                                << "As opções --analitico e --sintetico não podem ser usadas juntas.";
    // The message names the pair in a fixed order, whichever was typed first, and the clash is
    // found with other words in between.
    QTest::newRow("both orders") << QStringList{"--numerica", "-o", "a.pdf", "--alfabetica"}
                                 << "As opções --alfabetica e --numerica não podem ser usadas juntas.";
    QTest::newRow("pending both ways") << QStringList{"--pendentes", "--sem-pendentes", "-o", "a.pdf"}
                                       << "As opções --pendentes e --sem-pendentes não podem ser usadas juntas.";
    QTest::newRow("settled both ways") << QStringList{"--sem-compensados", "--compensados", "-o", "a.pdf"}
                                       << "As opções --compensados e --sem-compensados não podem ser usadas juntas.";
    // The format is refused by its name. The extension, equally unknown, is not what the message
    // speaks of.
    QTest::newRow("unknown format") << QStringList{"--formato", "ods", "-o", "a.ods"}
                                    << "Formato desconhecido: \"ods\" (use pdf, csv ou xlsx).";
    QTest::newRow("extension says nothing") << QStringList{"-o", "relatorio.txt"}
                                            << "Não foi possível deduzir o formato da extensão de \"relatorio.txt\"";
    // 4294967297 is 2 to the 32nd plus 1. Cut to 32 bits it would become company 1, so the limit
    // has to be checked before the number is narrowed.
    QTest::newRow("company past the integer range")
        << QStringList{"--empresa", "4294967297", "-o", "a.pdf"}
        << "Valor inválido para --empresa: \"4294967297\" (o código de empresa vai até 2147483647).";
    QTest::newRow("largest company code plus one") << QStringList{"--empresa-sessao=2147483648", "-o", "a.pdf"}
                                                   << "Valor inválido para --empresa-sessao: \"2147483648\"";
    // This date and the next one exist in the calendar and are well formed, so they get the
    // message about the accepted range and not the one about an invalid date.
    QTest::newRow("year 1") << QStringList{"--data-inicial", "01/01/0001", "-o", "a.pdf"}
                            << "Data fora do intervalo aceito para --data-inicial: \"01/01/0001\" (de 14/09/1752 a "
                               "31/12/9999).";
    QTest::newRow("day before the Gregorian calendar") << QStringList{"--data-final", "13/09/1752", "-o", "a.pdf"}
                                                       << "Data fora do intervalo aceito para --data-final";
    // Here the format comes before the "-", in the next row after it. The clash has to be found in
    // both orders, so it cannot be judged until both are known.
    QTest::newRow("pdf to standard output") << QStringList{"--formato", "pdf", "-o", "-"}
                                            << "A saída padrão (-o -) só recebe CSV";
    QTest::newRow("xlsx to standard output") << QStringList{"-o", "-", "--format=xlsx"}
                                             << "A saída padrão (-o -) só recebe CSV";
}

void TstCliOptions::usageError()
{
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    const cli::ParseResult r = cli::parseCommandLine(args);
    // A line that was wrongly accepted has no error text to compare, so this comes first.
    QVERIFY(!r.ok());
    QVERIFY2(r.error.startsWith(message), qPrintable(r.error));
}

void TstCliOptions::helpEndsTheReading()
{
    // Help needs nothing else, not even a valid rest of the line.
    for (const char *h : {"-h", "--help", "--ajuda"}) {
        // Words are read from left to right and the first one that decides ends the reading. Here
        // the unknown option is met before the help.
        const cli::ParseResult r = cli::parseCommandLine({"--cor", QString::fromLatin1(h)});
        QVERIFY(!r.ok());   // the unknown option came first
        const cli::ParseResult r2 = cli::parseCommandLine({QString::fromLatin1(h), "--cor"});
        // With the help first, "--cor" is not reached. Neither is the check for a missing -o,
        // which would otherwise refuse this line.
        QVERIFY(r2.options.help);
    }
    const QString help = cli::helpText(QStringLiteral("vorta_report_cli"));
    QVERIFY(help.startsWith(QStringLiteral("Uso: vorta_report_cli [opções] -o ARQUIVO")));
    // A list written out by hand, beside the table-driven check in everyRowOfTheTable(): a row
    // deleted from the table would go unnoticed there but is missed here.
    for (const char *o : {"--empresa", "--data-inicial", "--data-final", "--fornecedor", "--rede",
                          "--conta-contabil", "--ordem-venda", "--ano-ordem-compra", "--ordem-compra",
                          "--data-base", "--pendentes", "--sem-pendentes", "--compensados", "--sem-compensados",
                          "--analitico", "--sintetico", "--alfabetica", "--numerica", "--formato", "--progresso",
                          "--empresa-sessao", "VORTA_DB_SETTINGS"})
        QVERIFY2(help.contains(QString::fromUtf8(o)), o);
    // The last codes are 128 plus the signal's number: 130 for SIGINT (2), 143 for SIGTERM (15)
    // and 129 for SIGHUP (1).
    for (const char *c : {"  0  relatório gerado", "  2  erro de uso", "  3  filtro recusado",
                          "  4  erro do banco de dados", "  5  erro ao gravar", "  130, 143, 129  interrompido"})
        QVERIFY2(help.contains(QString::fromUtf8(c)), c);
}

void TstCliOptions::gnuStyle_data()
{
    // The output's name and where main() finds its bytes, however it is given.
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("file");
    // word is an index into args, and start is the number of characters to skip inside that word
    // before the name begins.
    QTest::addColumn<qsizetype>("word");
    QTest::addColumn<qsizetype>("start");
    QTest::newRow("-o NAME") << QStringList{"-o", "a.pdf"} << "a.pdf" << qsizetype(1) << qsizetype(0);
    // The name shares its word with the option: in "-oa.csv" two characters are skipped, and in
    // the next row's "-o=a.xlsx" three.
    QTest::newRow("-oNAME") << QStringList{"--analitico", "-oa.csv"} << "a.csv" << qsizetype(1) << qsizetype(2);
    QTest::newRow("-o=NAME") << QStringList{"-o=a.xlsx"} << "a.xlsx" << qsizetype(0) << qsizetype(3);
    // "--saida=" is eight characters long. The first "=" separates option and value; a later one
    // belongs to the name.
    QTest::newRow("--saida=NAME") << QStringList{"--saida=a=b.pdf"} << "a=b.pdf" << qsizetype(0) << qsizetype(8);
    QTest::newRow("name starting with a dash") << QStringList{"--saida", "-x.pdf"} << "-x.pdf" << qsizetype(1)
                                               << qsizetype(0);
    // The first "-o" is the option and "-o.pdf" is its value, although it begins like the option
    // with a name attached.
    QTest::newRow("after a value that looks like -o") << QStringList{"--formato", "pdf", "-o", "-o.pdf"} << "-o.pdf"
                                                      << qsizetype(3) << qsizetype(0);
}

void TstCliOptions::gnuStyle()
{
    QFETCH(QStringList, args);
    QFETCH(QString, file);
    QFETCH(qsizetype, word);
    QFETCH(qsizetype, start);
    const cli::ParseResult r = cli::parseCommandLine(args);
    QVERIFY2(r.ok(), qPrintable(r.error));
    QCOMPARE(r.options.file, file);
    QCOMPARE(r.options.fileArgument, word);
    QCOMPARE(r.options.fileStart, start);
    // Ties the two positions to the name itself. For "--saida=a=b.pdf" the word is 0 and the start
    // 8, and what is left is "a=b.pdf".
    QCOMPARE(args[word].mid(start), file);

    // "=" and the next word alike, for every kind of value.
    const cli::ParseResult v = cli::parseCommandLine({"--empresa=2", "--data-inicial=01/02/2026", "--fornecedor=7", "--formato=csv",
                                      "-o", "x"});
    // The output is "x", without an extension, so the CSV checked below can come from --formato
    // alone.
    QVERIFY2(v.ok(), qPrintable(v.error));
    QCOMPARE(*v.options.company, 2);
    QCOMPARE(*v.options.start, QDate(2026, 2, 1));
    QCOMPARE(v.options.supplier, 7.0);
    QCOMPARE(v.options.format, cli::OutputFormat::Csv);

    // A word the line gives as a value is a value, even "--help"; after "--"
    // every word is an argument.
    const cli::ParseResult h = cli::parseCommandLine({"--fornecedor", "--help"});
    // "--help" was used up as the supplier's code and did not end the reading.
    QVERIFY(!h.options.help);
    QVERIFY2(h.error.startsWith(QStringLiteral("Valor inválido para --fornecedor: \"--help\"")), qPrintable(h.error));
    const cli::ParseResult f = cli::parseCommandLine({"-o", "a.pdf", "--", "--analitico"});
    // After "--" the word is a plain argument, although it spells a valid option. The comparison
    // covers the whole message, with its hint about -o.
    QCOMPARE(f.error, QStringLiteral("Argumento inesperado: \"--analitico\" (o arquivo de saída é dado com -o)."));
}

void TstCliOptions::version()
{
    // Follows the same rule as the help: it needs no output file, and what comes after it is not
    // read.
    QVERIFY(cli::parseCommandLine({"--version"}).options.version);
    QVERIFY(cli::parseCommandLine({"--version", "--cor"}).options.version);
    const cli::ParseResult r = cli::parseCommandLine({"--cor", "--version"});
    // The error met first ends the reading, so the version flag stays off.
    QVERIFY(!r.options.version);
    QCOMPARE(r.error, QStringLiteral("Opção desconhecida: --cor"));
    QVERIFY(cli::helpText(QStringLiteral("p")).contains(QStringLiteral("--version")));
}

void TstCliOptions::everyRowOfTheTable_data()
{
    // The row travels as an index and its names serve as the label, so an option added to the
    // table is tested without a change here.
    QTest::addColumn<int>("row");
    const std::vector<cli::OptionRow> &table = cli::optionTable();
    for (size_t i = 0; i < table.size(); ++i)
        QTest::newRow(qPrintable(table[i].names.join(u'/'))) << int(i);
}

void TstCliOptions::everyRowOfTheTable()
{
    // Reading, dispatch and --help come from the one table: every name of
    // every row reads in every form to the same options, and --help lists
    // the row as the table has it.
    QFETCH(int, row);
    const cli::OptionRow &option = cli::optionTable()[size_t(row)];
    // Takes the first name of more than one character, whatever its place in the list, as the
    // reference form for the rest of the test. A row with one-letter names alone gives an empty
    // text and fails next.
    const QString longName = [&] {
        for (const QString &n : option.names)
            if (n.size() > 1)
                return QStringLiteral("--") + n;
        return QString();
    }();
    QVERIFY2(!longName.isEmpty(), "every option has a long name");
    // A placeholder is what the help prints for a value, so a flag must have none and an option
    // with a value must have one.
    QCOMPARE(option.takesValue(), !option.placeholder.isEmpty());
    const QString value = option.takesValue() ? sampleValue(option.placeholder) : QString();
    QVERIFY2(!option.takesValue() || !value.isEmpty(), qPrintable(option.placeholder));

    const QString help = cli::helpText(QStringLiteral("p"));
    // An option with a value must be followed by its placeholder, separated by one space.
    QVERIFY2(help.contains(option.takesValue() ? longName + u' ' + option.placeholder : longName), qPrintable(longName));
    for (const QString &n : option.names)
        if (n.size() == 1)
            QVERIFY2(help.contains(QStringLiteral("  -%1, ").arg(n)), qPrintable(n));
    // A help text may span several lines. Each is looked for with a space before it and a line
    // break after it, so the help may indent a line but not join it to the next or add to its end.
    for (const QString &line : option.help.split(u'\n', Qt::SkipEmptyParts))
        QVERIFY2(help.contains(u' ' + line + u'\n'), qPrintable(line));

    // Every other option needs the output named.
    const bool isFile = std::holds_alternative<QString cli::CommandLineOptions::*>(option.target);
    // The row whose target is a text member is the one that names the output, so it needs no other
    // -o. Adding one would replace the value under test, since the last one wins.
    const QStringList rest = isFile ? QStringList() : QStringList{"-o", "a.pdf"};
    // The long name with its value in the next word is the form that the others are compared with.
    const cli::ParseResult reference =
        cli::parseCommandLine((option.takesValue() ? QStringList{longName, value} : QStringList{longName}) + rest);
    QVERIFY2(reference.ok(), qPrintable(reference.error));
    // A choice may set a value that is already the default, as "--pendentes" does, so it is
    // checked by the member's value. An option that ends the reading is checked by its flag. Any
    // other must make the result differ from a line with the output alone.
    if (const auto *c = std::get_if<cli::Choose>(&option.target))
        QCOMPARE(reference.options.*(c->member), c->value);
    else if (const auto *e = std::get_if<cli::EndReading>(&option.target))
        QVERIFY(reference.options.*(e->member));
    else
        QVERIFY2(describe(reference) != describe(cli::parseCommandLine({"-o", "a.pdf"})), "the option lands somewhere");

    // Each name is tried in its valid forms and then misused. For the missing value the option
    // goes last, behind rest: placed before it, the option would take "-o" as its value.
    for (const QString &n : option.names) {
        const QString dashed = (n.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + n;
        QList<QStringList> forms;
        // A flag has one form. With a value, a one-letter name has three, such as "-o a.csv",
        // "-oa.csv" and "-o=a.csv". A long name has two, because letters joined to it without "="
        // would make another name.
        if (!option.takesValue())
            forms << QStringList{dashed};
        else if (n.size() == 1)
            forms << QStringList{dashed, value} << QStringList{dashed + value} << QStringList{dashed + u'=' + value};
        else
            forms << QStringList{dashed, value} << QStringList{dashed + u'=' + value};
        for (const QStringList &form : forms)
            QVERIFY2(describe(cli::parseCommandLine(form + rest)) == describe(reference), qPrintable(form.join(u' ')));

        // A value missing at the end, a value given to a flag.
        if (option.takesValue())
            QCOMPARE(cli::parseCommandLine(rest + QStringList{dashed}).error,
                     QStringLiteral("A opção %1 exige um valor.").arg(dashed));
        else if (n.size() > 1)
            QCOMPARE(cli::parseCommandLine(QStringList{dashed + QStringLiteral("=1")} + rest).error,
                     QStringLiteral("A opção %1 não aceita valor.").arg(dashed));
    }
}

void TstCliOptions::whereTheFileIs()
{
    // main() takes the name's bytes from the argument that held it.
    const cli::ParseResult r = cli::parseCommandLine({"--analitico", "-o", "a.pdf", "--progresso"});
    // The words are counted from 0 and the program's name is not among them: "--analitico" is 0,
    // "-o" is 1 and "a.pdf" is 2.
    QCOMPARE(r.options.fileArgument, qsizetype(2));
    QCOMPARE(r.options.fileStart, qsizetype(0));
    const cli::ParseResult r2 = cli::parseCommandLine({"--saida=x=y.csv", "--analitico"});
    QCOMPARE(r2.options.file, QStringLiteral("x=y.csv"));
    QCOMPARE(r2.options.fileArgument, qsizetype(0));
    // Eight characters for "--saida="; the second "=" is part of the name x=y.csv.
    QCOMPARE(r2.options.fileStart, qsizetype(8));
    // The last -o wins, and so does its place.
    const cli::ParseResult r3 = cli::parseCommandLine({"-o", "a.pdf", "--saida", "b.pdf"});
    QCOMPARE(r3.options.file, QStringLiteral("b.pdf"));
    // The place has to move along with the name. Left at 1, it would make main() take the bytes of
    // a.pdf for a run that was asked to write b.pdf.
    QCOMPARE(r3.options.fileArgument, qsizetype(3));
}

void TstCliOptions::dates_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("date");
    QTest::newRow("plain") << "15/03/2026" << QDate(2026, 3, 15);
    QTest::newRow("leap day") << "29/02/2028" << QDate(2028, 2, 29);
    // An invalid QDate stands for "refused" in these rows.
    QTest::newRow("not a leap year") << "29/02/2026" << QDate();
    QTest::newRow("month 13") << "01/13/2026" << QDate();
    // Day and month need two digits and the year four, so a date has a single spelling.
    QTest::newRow("one digit day") << "1/03/2026" << QDate();
    QTest::newRow("two digit year") << "01/03/26" << QDate();
    // The whole text has to be a date; a valid beginning is not enough.
    QTest::newRow("trailing text") << "01/03/2026x" << QDate();
}

void TstCliOptions::dates()
{
    QFETCH(QString, text);
    QFETCH(QDate, date);
    const std::optional<QDate> read = cli::parseDate(text);
    // A refused text comes back as an empty optional, turned here into the invalid date that the
    // rows expect.
    QCOMPARE(read.value_or(QDate()), date);
}

void TstCliOptions::cellTexts_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("text");
    // A null that still has the type double. Converted without a check for null it would read as
    // 0, and an empty cell would turn into an amount.
    QTest::newRow("null") << QVariant(QMetaType::fromType<double>()) << "";
    QTest::newRow("whole number") << QVariant(1001.0) << "1001";
    QTest::newRow("amount") << QVariant(50000.5) << "50000,5";
    QTest::newRow("no thousands separator") << QVariant(1234567.89) << "1234567,89";
    QTest::newRow("negative") << QVariant(-0.25) << "-0,25";
    // The sum is 0.30000000000000004 as a double. With 15 significant digits the tail is rounded
    // away and 0,3 remains.
    QTest::newRow("binary noise dropped") << QVariant(0.1 + 0.2) << "0,3";
    // Decimals are not cut to two: the twelve significant digits of this value are all kept.
    QTest::newRow("percentage") << QVariant(10.2089711884) << "10,2089711884";
    // An integer beyond 32 bits must come out whole, without an exponent.
    QTest::newRow("large integer") << QVariant(qlonglong(123456789012LL)) << "123456789012";
    QTest::newRow("date") << QVariant(QDate(2026, 1, 5)) << "05/01/2026";
    // A time of exactly midnight is taken as a plain date and left out. Any other time is written
    // to the second, as in the next row.
    QTest::newRow("midnight") << QVariant(QDateTime(QDate(2026, 3, 2), QTime(0, 0))) << "02/03/2026";
    QTest::newRow("time of day") << QVariant(QDateTime(QDate(2026, 11, 30), QTime(15, 45, 7)))
                                 << "30/11/2026 15:45:07";
    // Semicolons and quotes pass through unchanged, so quoting for CSV is not the business of
    // cellText().
    QTest::newRow("text kept") << QVariant(QStringLiteral("OCR-Encontro; \"contas\"")) << "OCR-Encontro; \"contas\"";
}

void TstCliOptions::cellTexts()
{
    QFETCH(QVariant, value);
    QFETCH(QString, text);
    QCOMPARE(output::cellText(value), text);
}

// Amounts take a short way to their text; every number must still read as
// the general format with 15 digits writes it.
void TstCliOptions::numbersAsGeneralFormat()
{
    // The reference that numberText() is held to. It writes up to 15 significant digits, and falls
    // back to two decimals where that form would need an exponent: 1e15 becomes
    // 1000000000000000,00 and 1e-7 becomes 0,00.
    const auto general = [](double v) {
        QString t = QString::number(v, 'g', 15);
        if (t.contains(u'e'))
            t = QString::number(v, 'f', 2);
        // The replacement comes last, because QString::number writes a dot whatever the locale.
        return t.replace(u'.', QLocale().decimalPoint());
    };
    // Picked around the edges of a short way for amounts: both zeros, halves of a cent that have
    // no exact double (1.005, 2.675), values with more than two decimals, and sizes near 1e13.
    // 9999999999999.99 has 13 digits before the comma and 2 after it, which uses up all 15.
    QList<double> values{0.0, -0.0, 0.01, -0.01, 0.1, 0.5, 0.05, 0.005, 0.015, 1.0, 10.1, 99.99, 100.0, 0.1 + 0.2,
                         1.005, 2.675, 9999999999999.99, -9999999999999.99, 1e13, 1e13 - 0.01, 1e15, 123456789.12,
                         1e-7, 12.345, 1.0 / 3.0, 5e12 + 0.25};
    // A fixed seed gives the same numbers in every run, so a failure can be repeated.
    QRandomGenerator rng(20270105);
    for (int i = 0; i < 200000; ++i) {
        // The upper bound is exclusive, so there are 1 to 15 digits. Drawing the length first
        // gives small amounts as good a chance as large ones; a single draw up to 1e15 would
        // hardly ever produce one.
        const int digits = int(rng.bounded(1, 16));
        const qint64 cents = qint64(rng.bounded(std::pow(10.0, digits))) * (rng.bounded(2) ? 1 : -1);
        // Each round adds two values, one in hundredths and one in thousandths: 12345 gives 123.45
        // and 12.345. The second has a decimal too many for an amount and must keep it.
        values << double(cents) / 100.0 << QString::number(cents).toDouble() / 1000.0;
    }
    for (double v : values)
        QCOMPARE(output::numberText(v), general(v));
}

void TstCliOptions::outputFileAppearsOnCommit()
{
    QTemporaryDir dir;
    const QString destination = dir.filePath(QStringLiteral("rel.pdf"));
    QString temporary;
    {
        output::OutputFile s(destination);
        // The path is kept outside the block so that the file's absence can be checked once the
        // OutputFile is gone.
        temporary = s.temporaryPath();
        QVERIFY(QFileInfo(temporary).absolutePath() == dir.path());   // same file system: rename is atomic
        // Declared after s and so destroyed before it: the file is already closed when the
        // OutputFile removes it.
        QFile f(temporary);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("meio relatório");
        // Dropped without confirmation, as after a refused filter or an error.
    }
    QVERIFY(!QFile::exists(temporary));
    QVERIFY(!QFile::exists(destination));
    // Hidden files are counted too, since a leftover with a leading dot would not show in a plain
    // listing.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 0);

    {
        output::OutputFile s(destination);
        QFile f(s.temporaryPath());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("completo");
        // QFile buffers what is written. Closing it before the commit makes sure that the file put
        // in place holds all the bytes.
        f.close();
        s.commit();
    }
    QFile f(destination);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("completo"));
    // The destination is the one file left, so the commit leaves no temporary behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"rel.pdf"});
    // The permissions of a new file (the reservation itself is private).
    QVERIFY(f.permissions() & QFileDevice::ReadOwner);
    QVERIFY(f.permissions() & QFileDevice::WriteOwner);
}

void TstCliOptions::outputFileReplacesTheOldOne()
{
    QTemporaryDir dir;
    const QString destination = dir.filePath(QStringLiteral("rel.csv"));
    {
        QFile old(destination);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("antigo");
    }
    {
        // Created and dropped at once, without a commit. Neither the constructor nor the
        // destructor may touch the file already at the destination.
        output::OutputFile s(destination);   // a failed run: the old file stays whole
    }
    QFile f(destination);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("antigo"));
    // Closed so that the check after the commit opens the path anew. A handle kept open across a
    // rename would go on reading the old file.
    f.close();
    {
        output::OutputFile s(destination);
        QFile n(s.temporaryPath());
        QVERIFY(n.open(QIODevice::WriteOnly));
        n.write("novo");
        n.close();
        s.commit();
    }
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("novo"));
}

void TstCliOptions::outputFileInAMissingFolder()
{
    QTemporaryDir dir;
    try {
        // The refusal has to come from the constructor, before any report is made. QFAIL is
        // reached when nothing was thrown, and it ends the test there.
        output::OutputFile s(dir.filePath(QStringLiteral("nao/existe/rel.pdf")));
        QFAIL("a missing folder was accepted");
    } catch (const output::OutputError &e) {
        QVERIFY2(e.message().contains(QStringLiteral("a pasta não existe")), qPrintable(e.message()));
    }
    try {
        // The folder exists this time but is itself the destination, which gets a message of its
        // own.
        output::OutputFile s(dir.path());
        QFAIL("a folder was accepted as the output file");
    } catch (const output::OutputError &e) {
        QVERIFY2(e.message().contains(QStringLiteral("é uma pasta")), qPrintable(e.message()));
    }
}

void TstCliOptions::progressOffTheTerminal()
{
    // Into a log: whole lines, the last count always written.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("progresso.txt"));
    // std::fopen takes bytes, so the path goes through encodeName to get the file system's
    // encoding.
    std::FILE *f = std::fopen(QFile::encodeName(path).constData(), "w");
    QVERIFY(f);
    {
        // Switched on, with the terminal flag off. The block ends the object's life before the
        // stream is closed, so anything it still writes at its end has an open file to go to.
        cli::ProgressLine p(true, false, f);
        for (int i = 1; i <= 5000; ++i)
            p.show(QStringLiteral("Gravando linhas"), i, 5000);
    }
    // Closing flushes the C library's buffer; before that, the reading below could miss lines.
    std::fclose(f);
    QFile in(path);
    QVERIFY(in.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(in.readAll()).split(u'\n', Qt::SkipEmptyParts);
    QVERIFY(!lines.isEmpty());
    // The 5000 calls normally take far less than a second. Three lines leave room for the first
    // one, one more on a slow machine, and the last.
    QVERIFY2(lines.size() <= 3, "one line a second at most, plus the last");
    // The final count must get through even when it comes within a second of the line before it,
    // or a log would end on a run that looks unfinished.
    QCOMPARE(lines.last(), QStringLiteral("Gravando linhas: 5000 de 5000"));

    // Switched off: nothing at all.
    std::FILE *g = std::fopen(QFile::encodeName(path).constData(), "w");
    {
        // Switched off, but with the terminal flag on, so the flag alone must not bring any
        // output. Both ways of reporting are called, with a count and without one.
        cli::ProgressLine p(false, true, g);
        p.show(QStringLiteral("x"), 1, 1);
        p.step(QStringLiteral("y"));
    }
    std::fclose(g);
    // Opening with "w" emptied the log of the first half, so a size of 0 means that nothing was
    // written since.
    QCOMPARE(QFileInfo(path).size(), 0);
}

// Runs the tests under a QCoreApplication, so they need no display or platform plug-in.
QTEST_GUILESS_MAIN(TstCliOptions)
#include "tst_cli_options.moc"
