// Where the time of one report run goes: the report's core with the
// runner's options, timed phase by phase.
//
//   vorta_bench_report [--streamed] [runner options] -o FILE.pdf
//
// Without --streamed, the phases one after the other (the whole listing
// fetched, all pages laid out and kept, then painted). Prints one line of
// key=value pairs:
//   t_start   connection, defaults and the filters' checks
//   t_fetch   the run's statements opened through the database layer (rows
//             fetched into memory): Q_SubRelatorio (on a second session)
//             while Q_Relatorio runs, or Q_RelatorioSintetico
//   t_layout  the layout laid out into pages
//   t_pdf     the pages painted into the PDF file
// and the rows, pages, resident memory after the fetch and after the layout,
// and the peak.
//
// With --streamed, the run as the runner makes it (pages painted while the
// listing is read and laid out):
//   t_start      as above
//   t_first_row  until the first master row is laid out: the movements
//                fetched while the master statement runs up to its first row
//   t_rest       the rest: rows read, laid out and painted together
// and the pages and the peak.
#include "RunnerSetup.h"
#include "ProcessMemory.h"

#include "cli/DatabaseSession.h"

#include "platform/db/Query.h"
#include "platform/report/PageModel.h"
#include "platform/report/Report.h"
#include "platform/report/PdfDevice.h"

#include <QGuiApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <cstdio>
#include <exception>

namespace {

using bench::peakMb;
using bench::rssMb;

// What a run does before the layout starts printing, with the report's
// main statement opened ahead of the layout so its fetch is timed apart.
int consulta(advances::AdvanceReport &reportForm, const advances::Filters &f)
{
    reportForm.prepare(f, true);
    db::Query *principal = reportForm.listingQuery(f.listing);
    principal->open();
    if (f.analytic())
        reportForm.Q_SubRelatorio->open();   // the movements read beside it
    return principal->recordCount();
}

} // namespace

int main(int argc, char **argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    const bool streamed = !args.isEmpty() && args.first() == QLatin1String("--streamed");
    if (streamed)
        args.removeFirst();
    const cli::ParseResult leitura = cli::parseCommandLine(args);
    if (!leitura.ok() || leitura.options.format != cli::OutputFormat::Pdf) {
        std::fprintf(stderr, "uso: vorta_bench_report [opções do vorta_report_cli] -o ARQUIVO.pdf\n%s\n",
                     qPrintable(leitura.error));
        return 2;
    }
    const cli::CommandLineOptions &o = leitura.options;
    bench::setUpProcess();
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));

    try {
        QElapsedTimer clock;
        clock.start();
        cli::DatabaseSession sessao;
        sessao.connect(cli::sessionCompany(o));
        advances::AdvanceReport reportForm;
        const advances::Filters runFilters = bench::filters(reportForm, o);
        const double tStart = clock.nsecsElapsed() / 1e9;

        if (streamed) {
            clock.restart();
            double tFirst = 0;
            reportForm.progress = [&](int feitos, int) {
                if (feitos == 1)
                    tFirst = clock.nsecsElapsed() / 1e9;
            };
            reportForm.writePdf(runFilters, o.file);
            const double tAll = clock.nsecsElapsed() / 1e9;
            std::printf("pages=%d t_start=%.3f t_first_row=%.3f t_rest=%.3f peak_mb=%.1f\n",
                        reportForm.report(runFilters.listing).pages()->pageCount(), tStart, tFirst, tAll - tFirst, peakMb());
            return 0;
        }

        clock.restart();
        const int rows = consulta(reportForm, runFilters);
        const double tFetch = clock.nsecsElapsed() / 1e9;
        // Before the layout filters them.
        const int movimentos = runFilters.analytic() ? reportForm.Q_SubRelatorio->recordCount() : 0;
        const double rssFetch = rssMb();

        rpt::Report &layout = reportForm.report(runFilters.listing);
        clock.restart();
        const auto paginas = layout.generate();
        const double tLayout = clock.nsecsElapsed() / 1e9;
        const double rssLayout = rssMb();

        clock.restart();
        rpt::devices::writePdf(*paginas, o.file, layout.name);
        const double tPdf = clock.nsecsElapsed() / 1e9;

        std::printf("rows=%d movements=%d pages=%d items=%d t_start=%.3f t_fetch=%.3f t_layout=%.3f t_pdf=%.3f "
                    "rss_fetch_mb=%.1f rss_layout_mb=%.1f peak_mb=%.1f\n",
                    rows, movimentos, paginas->pageCount(), paginas->itemCount(), tStart, tFetch,
                    tLayout, tPdf, rssFetch, rssLayout, peakMb());
    } catch (const std::exception &e) {
        std::fprintf(stderr, "falhou: %s\n", e.what());
        return 1;
    } catch (const cli::CompanyRefused &e) {
        std::fprintf(stderr, "empresa %d recusada\n", e.code);
        return 3;
    }
    return 0;
}
