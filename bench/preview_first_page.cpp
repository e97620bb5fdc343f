// How soon the preview shows its first page: the report window off screen
// with the runner's options, its "Visualizar" button clicked, the preview
// window timed until its first page is painted, then paged through.
//
//   vorta_bench_preview [runner options] -o ANY.pdf   (the file is not written)
//
// Prints one line of key=value pairs, times from the click:
//   t_first_row   the first master row laid out (the movements fetched, the
//                 master statement up to its first row)
//   t_first_page  the first page painted in the preview
//   t_all         the last page laid out (page count known)
//   turn_ms       the slowest of a series of jumps across the whole report
//                 (first, middle, last, back to the first), each painted
// and the pages and the peak resident memory. With VORTA_BENCH_GRAB=PREFIX
// the window is saved as PREFIX-first.png when its first page shows and
// PREFIX-last.png on the last page.
#include "RunnerSetup.h"
#include "ProcessMemory.h"

#include "cli/DatabaseSession.h"

#include "forms/U_Preview.h"
#include "platform/report_view/PageViewer.h"
#include "reports/supplier_advances/U_RelAcompanhamentoAdiantFornec.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLocale>
#include <QTimer>
#include <QToolButton>
#include <cstdio>
#include <exception>

namespace {

using bench::peakMb;

class TimedWindow : public TF_RelAcompanhamentoAdiantFornec
{
public:
    void visualiza() { B_VisualizaClick(B_Visualiza); }
};

// Watches for the preview window and times what its viewer shows.
class Stopwatch : public QObject
{
public:
    QElapsedTimer clock;
    double tFirstPage = -1, tAll = -1, turnMs = 0;
    int pages = 0;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto *preview = qobject_cast<TF_Preview *>(watched); preview && !m_viewer) {
                m_viewer = preview->ppViewer1;
                m_viewer->widget()->installEventFilter(this);
                connect(m_viewer, &rpt::PageViewer::generated, this, [this] { terminou(); });
            }
        } else if (event->type() == QEvent::Paint && m_viewer && watched == m_viewer->widget() && tFirstPage < 0
                   && m_viewer->pageCount() > 0) {
            tFirstPage = clock.nsecsElapsed() / 1e9;
            QTimer::singleShot(0, this, [this] { write(QStringLiteral("first")); });
            // A report laid out whole before its first page was shown.
            if (!m_viewer->isGenerating() && tAll < 0)
                QTimer::singleShot(0, this, [this] { terminou(); });
        }
        return false;
    }

private:
    void terminou()
    {
        if (tAll >= 0 || tFirstPage < 0)
            return;
        tAll = clock.nsecsElapsed() / 1e9;
        pages = m_viewer->pageCount();
        for (int page : {1, pages / 2, pages, 2, 1}) {
            QElapsedTimer t;
            t.start();
            m_viewer->gotoPage(page);
            m_viewer->widget()->repaint();
            turnMs = std::max(turnMs, t.nsecsElapsed() / 1e6);
        }
        write(QStringLiteral("last"));
        m_viewer->window()->close();
    }

    void write(const QString &quando) const
    {
        const QString prefixo = qEnvironmentVariable("VORTA_BENCH_GRAB");
        if (!prefixo.isEmpty())
            m_viewer->window()->grab().save(prefixo + QLatin1Char('-') + quando + QStringLiteral(".png"));
    }

    rpt::PageViewer *m_viewer = nullptr;
};

} // namespace

int main(int argc, char **argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    const cli::ParseResult leitura = cli::parseCommandLine(args);
    if (!leitura.ok()) {
        std::fprintf(stderr, "uso: vorta_bench_preview [opções do vorta_report_cli] -o ARQUIVO.pdf\n%s\n",
                     qPrintable(leitura.error));
        return 2;
    }
    const cli::CommandLineOptions &o = leitura.options;
    bench::setUpProcess();
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));

    try {
        cli::DatabaseSession sessao;
        sessao.connect(cli::sessionCompany(o));
        TimedWindow form;
        form.loadDefaults();
        form.setFilters(bench::filters(form.core(), o));

        Stopwatch stopwatch;
        app.installEventFilter(&stopwatch);
        double tFirstRow = -1;
        form.progress = [&](int feitos, int) {
            if (feitos == 1 && tFirstRow < 0)
                tFirstRow = stopwatch.clock.nsecsElapsed() / 1e9;
        };
        stopwatch.clock.start();
        form.visualiza();   // returns when the preview window closes
        if (stopwatch.tAll < 0) {
            std::fprintf(stderr, "falhou: a visualização fechou sem mostrar o relatório inteiro\n");
            return 1;
        }
        std::printf("pages=%d t_first_row=%.3f t_first_page=%.3f t_all=%.3f turn_ms=%.1f peak_mb=%.1f\n",
                    stopwatch.pages, tFirstRow, stopwatch.tFirstPage, stopwatch.tAll, stopwatch.turnMs,
                    peakMb());
    } catch (const std::exception &e) {
        std::fprintf(stderr, "falhou: %s\n", e.what());
        return 1;
    } catch (const cli::CompanyRefused &e) {
        std::fprintf(stderr, "empresa %d recusada\n", e.code);
        return 3;
    }
    return 0;
}
