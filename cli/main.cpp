// vorta_report_cli: the supplier advance tracking report without a desktop,
// for scheduled runs and servers. See --help.
#include "CommandLineOptions.h"
#include "ExitCode.h"
#include "OptionTable.h"
#include "ProcessSetup.h"
#include "ReportRunner.h"
#include "platform/output/OutputFile.h"

#include <QGuiApplication>
#include <QFileInfo>
#include <QLocale>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

// Qt's own warnings still reach standard error, except notes that say
// nothing to the user.
void qtMessage(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type == QtDebugMsg || type == QtInfoMsg)
        return;
    if (text.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")))
        return;
    // After a lost connection the driver cannot free its statements either;
    // the run's own message says what happened.
    if (text.startsWith(QLatin1String("Unable to free statement:")))
        return;
    std::fprintf(stderr, "%s\n", text.toUtf8().constData());
    if (type == QtFatalMsg)
        std::abort();
}

} // namespace

int main(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const QString program = QFileInfo(QString::fromLocal8Bit(argv[0])).fileName();

    cli::ParseResult parsed = cli::parseCommandLine(arguments);
    if (parsed.options.help) {
        std::fputs(cli::helpText(program).toUtf8().constData(), stdout);
        return int(cli::ExitCode::Ok);
    }
    if (parsed.options.version) {
        std::printf("%s %s\n", qPrintable(program), VORTA_VERSION);
        return int(cli::ExitCode::Ok);
    }
    if (!parsed.ok()) {
        std::fprintf(stderr, "%s: %s\nUse --help para ver as opções.\n", qPrintable(program),
                     parsed.error.toUtf8().constData());
        return int(cli::ExitCode::Usage);
    }

    // The output's name as the command line holds it: a name that is not
    // valid UTF-8 is written under exactly those bytes.
    cli::CommandLineOptions &options = parsed.options;
    if (options.fileArgument >= 0)
        options.nativeFile = QByteArray(argv[options.fileArgument + 1]).mid(options.fileStart);
    output::removeTemporaryOnInterrupt();

    cli::setUpProcess();

    // Without a display the fonts are measured off screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(qtMessage);
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("vorta_report_cli"));
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));

    return int(cli::runReport(options, isatty(fileno(stderr)) == 1));
}
