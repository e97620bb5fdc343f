// The report engine on its own, over generated rows: a plain banded layout
// (A4 portrait; page header with title, page number and column titles; a
// detail band of four fields; a group every 50 rows with a header and a
// footer that sums the amounts) written to PDF. Comparable with other report
// engines doing the same work.
//
//   vorta_bench_engine N FILE.pdf
//
// Prints one line of key=value pairs: rows, pages, seconds for the rows,
// the layout and the PDF, and the peak resident memory in MB.
#include "platform/report/DataPipeline.h"
#include "platform/report/PdfDevice.h"
#include "platform/report/Report.h"

#include "ProcessMemory.h"

#include <QDate>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLocale>
#include <cstdio>
#include <cstdlib>

namespace {

using bench::peakMb;

// The field names used here must match the columns main() gives the pipeline. The report holds
// only the address of rows, so rows has to outlive it.
void buildLayout(rpt::Report &r, rpt::DataPipeline &rows)
{
    using namespace rpt;
    r.pipeline = &rows;
    const Font title("Arial", 14, true);
    const Font caption("Arial", 9, true);
    const Font plain("Arial", 9);
    const QString amount = QStringLiteral("#,0.00;-#,0.00");

    Band &h = r.pageHeader();
    h.height = 22;
    h.addLabel(QStringLiteral("Movimento de contas - listagem de teste"), {0, 0, 150, 7}, title);
    h.addLabel(QStringLiteral("Página:"), {160, 1, 15, 5}, plain, Qt::AlignRight);
    h.addSystemVariable(SystemVar::PageNumber, {176, 1, 21, 5}, plain, Qt::AlignRight);
    h.addLine({0, 9, 197.3, 1}, LinePosition::Top);
    h.addLabel(QStringLiteral("Código"), {0, 14, 25, 5}, caption, Qt::AlignRight);
    h.addLabel(QStringLiteral("Descrição"), {30, 14, 90, 5}, caption);
    h.addLabel(QStringLiteral("Data"), {125, 14, 25, 5}, caption);
    h.addLabel(QStringLiteral("Valor"), {155, 14, 40, 5}, caption, Qt::AlignRight);
    h.addLine({0, 20, 197.3, 1}, LinePosition::Top);

    // A new group starts where GRUPO changes. main() numbers the rows in runs of 50, so 120 rows
    // give groups 1, 2 and 3, the last with 20 rows.
    Group &g = r.addGroup(QStringLiteral("GRUPO"));
    g.header().height = 6;
    g.header().addLabel(QStringLiteral("Grupo:"), {0, 1, 15, 4.5}, caption);
    g.header().addDBText(QStringLiteral("GRUPO"), {16, 1, 30, 4.5}, caption);

    Band &d = r.detail();
    d.height = 4.5;
    d.addDBText(QStringLiteral("CODIGO"), {0, 0.5, 25, 4}, plain, Qt::AlignRight);
    d.addDBText(QStringLiteral("DESCRICAO"), {30, 0.5, 90, 4}, plain);
    d.addDBText(QStringLiteral("DATA"), {125, 0.5, 25, 4}, plain, Qt::AlignLeft, QStringLiteral("dd/mm/yyyy"));
    d.addDBText(QStringLiteral("VALOR"), {155, 0.5, 40, 4}, plain, Qt::AlignRight, amount);

    g.footer().height = 7;
    g.footer().addLine({100, 0.5, 97.3, 1}, LinePosition::Top);
    g.footer().addLabel(QStringLiteral("Total do grupo:"), {100, 1.5, 50, 4.5}, caption);
    // Same x and width as the VALOR field of the detail band, so the total lines up under the
    // amounts, both ending at 155 + 40 = 195.
    DBCalc &sum = g.footer().addDBCalc(QStringLiteral("VALOR"), CalcType::Sum, {155, 1.5, 40, 4.5}, caption,
                                       Qt::AlignRight, amount);
    // Ties the sum to this group, so each footer totals its own rows instead of carrying on from
    // the groups before.
    sum.resetGroup = &g;

    r.pageFooter().height = 6;
    r.pageFooter().addSystemVariable(SystemVar::PrintDateTime, {0, 1, 60, 4}, plain, Qt::AlignLeft,
                                     QStringLiteral("dd/mm/yyyy hh:nn"));
}

} // namespace

int main(int argc, char **argv)
{
    // Qt picks its platform plugin while the application object is built, so the default has to be
    // in the environment before that. A value already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    // Counted after QGuiApplication, which takes the Qt options it recognises out of argc and
    // argv. What remains is the program name, N and the file.
    if (argc != 3) {
        std::fprintf(stderr, "uso: vorta_bench_engine N ARQUIVO.pdf\n");
        return 2;
    }
    const long n = std::strtol(argv[1], nullptr, 10);
    // strtol gives 0 for text that does not start with a number, so such an N is refused here too.
    if (n <= 0) {
        std::fprintf(stderr, "N deve ser um número positivo\n");
        return 2;
    }
    const QString file = QString::fromLocal8Bit(argv[2]);

    QElapsedTimer clock;
    clock.start();
    rpt::MemoryPipeline rows({QStringLiteral("GRUPO"), QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO"),
                              QStringLiteral("DATA"), QStringLiteral("VALOR")},
                             QStringLiteral("linhas"));
    rows.reserve(size_t(n));
    // Each row depends only on i, so runs with the same N do the same work. Dates cycle through
    // 700 days, up to 01/12/2026. Amounts stay between 0.50 and 1000.49: i = 1 gives 7919 / 100 +
    // 0.5 = 79.69.
    const QDate start(2025, 1, 1);
    for (long i = 0; i < n; ++i)
        rows.addRow({QVariant(qlonglong(i / 50 + 1)), QVariant(qlonglong(100000 + i)),
                     QVariant(QStringLiteral("Lançamento de teste número %1").arg(i + 1)),
                     QVariant(start.addDays(i % 700)), QVariant(double((i * 7919) % 100000) / 100.0 + 0.5)});
    const double tRows = clock.nsecsElapsed() / 1e9;

    rpt::Report report(QStringLiteral("bench"));
    buildLayout(report, rows);

    // Restarted once the bands are described, so that setup counts in none of the times; t_total
    // is the sum of the three phases, not the wall time.
    clock.restart();
    // The whole model is built before the PDF is written, which keeps the two times apart. The
    // rows are still in memory then, so the peak covers both.
    const auto model = report.generate();
    const double tLayout = clock.nsecsElapsed() / 1e9;
    clock.restart();
    rpt::devices::writePdf(*model, file, report.name);
    const double tPdf = clock.nsecsElapsed() / 1e9;

    std::printf("rows=%ld pages=%d items=%d t_rows=%.3f t_layout=%.3f t_pdf=%.3f t_total=%.3f peak_mb=%.1f\n", n,
                model->pageCount(), model->itemCount(), tRows, tLayout, tPdf, tRows + tLayout + tPdf, peakMb());
    return 0;
}
