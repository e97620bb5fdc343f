/*
 * Carries one report run from the parsed options to the finished output and an exit code.
 * runReport() reserves the output, connects the session, builds the filters with
 * filtersFromOptions(), has them checked and lets generate() write and commit. The order counts:
 * the report is made only once the session is connected, and the commit comes after the last row.
 * The helpers throw on a value they refuse, and runReport() turns each kind of failure into one
 * message and its code.
 */
#include "ReportRunner.h"
#include "DatabaseSession.h"
#include "ProgressLine.h"

#include "platform/db/DatabaseError.h"
#include "platform/output/OutputFile.h"
#include "platform/report/ReportError.h"
#include "reports/supplier_advances/core/AdvanceReport.h"
#include "reports/supplier_advances/core/AgeLimits.h"
#include "reports/supplier_advances/core/FilterChecks.h"

#include <memory>

namespace cli {

namespace {

void print(std::FILE *f, const QString &text)
{
    // The text goes in as an argument, not as the format, so a percent sign in a message or file
    // name is printed as it is.
    std::fprintf(f, "%s\n", text.toUtf8().constData());
    std::fflush(f);
}

void generate(advances::AdvanceReport &report, const advances::Filters &f, const CommandLineOptions &o,
              output::OutputFile &out, ProgressLine &progress)
{
    // Rows are counted as they come; the total shows when they end.
    QString step;
    int done = 0;
    // The callback reads `step` by reference, so it shows whichever text the branch below has set
    // by the time rows arrive.
    report.progress = [&](int n, int total) {
        done = n;
        progress.show(step, n, total);
    };
    progress.step(QStringLiteral("Consultando o banco de dados..."));
    if (o.format == OutputFormat::Pdf) {
        step = QStringLiteral("Gerando o relatório, registro");
        // The output file supplies the path and the report paints into it, which is why a
        // ReportError may name the temporary file.
        out.writePdf([&](const QString &temporaryPath) { report.writePdf(f, temporaryPath); });
    } else {
        step = QStringLiteral("Gravando linhas");
        report.writeListing(f, out, o.format == OutputFormat::Csv);
    }
    // The callback refers to locals of this function, while the report lives on in the caller.
    report.progress = nullptr;
    // Passing the count as its own total makes it the final line, which is not held back by the
    // time limit: after 1200 rows it reads "1200 de 1200", even if the last one shown was 1150.
    progress.show(step, done, done);
    // An exception in any step above skips the commit.
    out.commit();
    progress.finish();
}

// A date the report cannot take (the window's date fields would refuse it)
// is refused.
void checkDate(const QDate &date, const char *option)
{
    // Both ends are accepted: 14/09/1752 passes, 13/09/1752 is refused. The single arg() call with
    // four texts fills all markers in one pass, so none of the texts is searched for markers
    // itself.
    if (date < MinDate || date > MaxDate)
        throw UsageError(QStringLiteral("Data fora do intervalo aceito para %1: \"%2\" (de %3 a %4).")
                             .arg(QLatin1String(option), date.toString(QStringLiteral("dd/MM/yyyy")),
                                  MinDate.toString(QStringLiteral("dd/MM/yyyy")),
                                  MaxDate.toString(QStringLiteral("dd/MM/yyyy"))));
}

// The limits of --faixas, or the report's when none were given.
std::vector<int> ageLimitsFromOptions(const CommandLineOptions &o)
{
    // Unset means --faixas was not given; a text that was given but is empty still goes to
    // parseLimits().
    if (!o.ageLimits)
        return advances::ageing::DefaultLimits;
    QString error;
    const std::optional<std::vector<int>> limits = advances::ageing::parseLimits(*o.ageLimits, &error);
    if (!limits)
        throw UsageError(QStringLiteral("Valor inválido para --faixas: %1").arg(error));
    return *limits;
}

} // namespace

int sessionCompany(const CommandLineOptions &o)
{
    if (o.sessionCompany)
        return *o.sessionCompany;
    if (!qEnvironmentVariableIsSet("VORTA_EMPRESA"))
        return 1;
    const QString value = qEnvironmentVariable("VORTA_EMPRESA");
    bool ok = false;
    const int code = value.trimmed().toInt(&ok);
    // " 12 " gives 12, while "abc", "-1" and a variable set to nothing are refused rather than
    // read as the default 1. A 0 passes here and is refused in filtersFromOptions().
    if (!ok || code < 0)
        throw UsageError(QStringLiteral("VORTA_EMPRESA=\"%1\" não é um código de empresa.").arg(value));
    return code;
}

advances::Filters filtersFromOptions(advances::AdvanceReport &report, const CommandLineOptions &o)
{
    advances::Filters f = advances::defaultFilters();
    // A session company the login may not see, or 0 (which the report
    // reads as "<Todas>"), would leave the run on every company without a word.
    const int session = sessionCompany(o);
    if (session == 0 || !report.companyPermitted(session))
        throw CompanyRefused{session, true};
    f.company = session;
    // The session company has to be permitted even when --empresa names another one, as it was
    // checked above; without --empresa it stays as the filter.
    if (o.company) {
        if (!report.companyPermitted(*o.company))
            throw CompanyRefused{*o.company};
        f.company = *o.company;
    }
    // Only dates from the command line are checked; without the option the default from
    // defaultFilters() stands.
    if (o.start)
        checkDate(f.start = *o.start, "--data-inicial");
    if (o.end)
        checkDate(f.end = *o.end, "--data-final");
    if (o.base)
        checkDate(f.base = *o.base, "--data-base");
    // These options have no unset state, so their zero or false replaces the default outright. The
    // purchase year is optional, and value_or() keeps the default year when none was given.
    f.supplier = o.supplier;
    f.supplierNetwork = o.supplierNetwork;
    f.commitment = o.commitment;
    f.salesOrder = o.salesOrder;
    f.purchaseYear = o.purchaseYear.value_or(f.purchaseYear);
    f.purchaseNumber = o.purchaseNumber;
    f.pending = o.pending;
    f.settled = o.settled;
    // The first flag that is set wins, in this order; with none set the listing is the synthetic
    // one.
    f.listing = o.reconciliation ? advances::Listing::Reconciliation
                : o.ageing         ? advances::Listing::Ageing
                : o.analytic       ? advances::Listing::Analytic
                                   : advances::Listing::Synthetic;
    f.ageLimits = ageLimitsFromOptions(o);
    f.order = o.alphabetic ? advances::SupplierOrder::Alphabetic : advances::SupplierOrder::Numeric;
    return f;
}

ExitCode runReport(const CommandLineOptions &o, bool stderrTerminal, std::FILE *errors)
{
    ProgressLine progress(o.progress || stderrTerminal, stderrTerminal, errors);
    // Ends an open progress line first, so the message starts on a line of its own, and returns
    // the code so that a handler can pass it straight on.
    auto failure = [&](ExitCode code, const QString &message) {
        progress.finish();
        print(errors, message);
        return code;
    };
    // Declared first, gone last: the temporary file outlives the session.
    std::unique_ptr<output::OutputFile> out;
    // The window's queries let go of the connection before the session closes it.
    DatabaseSession session;
    try {
        // A value the run cannot take is refused before anything is made.
        ageLimitsFromOptions(o);
        // The destination is checked, and its temporary file reserved,
        // before anything runs.
        out = std::make_unique<output::OutputFile>(o.file, o.nativeFile);
        session.connect(sessionCompany(o));
        advances::AdvanceReport report;
        const advances::Filters f = filtersFromOptions(report, o);
        // A refused filter is a return value, not an exception; generate() is reached only with
        // filters that passed.
        if (const std::optional<advances::Refusal> refusal = advances::checkFilters(f))
            return failure(ExitCode::FilterRefused, refusal->message);
        generate(report, f, o, *out, progress);
    } catch (const UsageError &e) {
        return failure(ExitCode::Usage, e.message());
    } catch (const CompanyRefused &e) {
        return failure(ExitCode::FilterRefused,
                       e.session ? QStringLiteral("Empresa da sessão %1 não encontrada entre as empresas permitidas.")
                                       .arg(e.code)
                                 : QStringLiteral("Empresa %1 não encontrada entre as empresas permitidas.").arg(e.code));
    } catch (const db::DatabaseError &e) {
        return failure(ExitCode::Database, QStringLiteral("Erro no banco de dados: %1").arg(e.message()));
    } catch (const output::OutputError &e) {
        return failure(ExitCode::File, e.message());
    } catch (const rpt::ReportError &e) {
        // The user knows the destination, not the temporary path, so the message is made to name
        // the former. `out` is null if its construction failed, and an empty path must not reach
        // replace(), which would match it between all characters.
        QString message = e.message();
        if (out && !out->temporaryPath().isEmpty())
            message.replace(out->temporaryPath(), out->destination());
        return failure(ExitCode::File, QStringLiteral("Erro ao gerar o relatório: %1").arg(message));
    } catch (const std::exception &e) {
        // This handler stays last: clauses are tried in order, and it would catch any of the types
        // above that derive from std::exception.
        return failure(ExitCode::OtherError, QStringLiteral("Erro: %1").arg(QString::fromUtf8(e.what())));
    }
    return ExitCode::Ok;
}

} // namespace cli
