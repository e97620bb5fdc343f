// vorta_report_cli: the supplier advance tracking report without a desktop,
// for scheduled runs and servers. See --help.
#include "AjusteProcesso.h"
#include "platform/output/OutputFile.h"
#include "ExecutorRelatorio.h"
#include "OpcoesLinhaComando.h"

#include <QGuiApplication>
#include <QFileInfo>
#include <QLocale>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

// Qt's own warnings still reach standard error, except notes that say
// nothing to the user.
void mensagemQt(QtMsgType tipo, const QMessageLogContext &, const QString &texto)
{
    if (tipo == QtDebugMsg || tipo == QtInfoMsg)
        return;
    if (texto.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")))
        return;
    // After a lost connection the driver cannot free its statements either;
    // the run's own message says what happened.
    if (texto.startsWith(QLatin1String("Unable to free statement:")))
        return;
    std::fprintf(stderr, "%s\n", texto.toUtf8().constData());
    if (tipo == QtFatalMsg)
        std::abort();
}

} // namespace

int main(int argc, char **argv)
{
    QStringList argumentos;
    for (int i = 1; i < argc; ++i)
        argumentos << QString::fromLocal8Bit(argv[i]);
    const QString programa = QFileInfo(QString::fromLocal8Bit(argv[0])).fileName();

    LeituraOpcoes leitura = leOpcoes(argumentos);
    if (leitura.opcoes.ajuda) {
        std::fputs(textoAjuda(programa).toUtf8().constData(), stdout);
        return saida::Ok;
    }
    if (leitura.opcoes.versao) {
        std::printf("%s %s\n", qPrintable(programa), VORTA_VERSAO);
        return saida::Ok;
    }
    if (!leitura.ok()) {
        std::fprintf(stderr, "%s: %s\nUse --help para ver as opções.\n", qPrintable(programa),
                     leitura.erro.toUtf8().constData());
        return saida::Uso;
    }

    // The output's name as the command line holds it: a name that is not
    // valid UTF-8 is written under exactly those bytes.
    OpcoesLinhaComando &opcoes = leitura.opcoes;
    if (opcoes.argumentoArquivo >= 0)
        opcoes.arquivoNativo = QByteArray(argv[opcoes.argumentoArquivo + 1]).mid(opcoes.inicioArquivo);
    output::removeTemporaryOnInterrupt();

    ajustaProcesso();

    // Without a display the fonts are measured off screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(mensagemQt);
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("vorta_report_cli"));
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));

    return executaRelatorio(opcoes, isatty(fileno(stderr)) == 1);
}
