#pragma once
#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

// Exit codes of the runner (listed in --help).
namespace saida {
constexpr int Ok = 0;
constexpr int OutroErro = 1;
constexpr int Uso = 2;
constexpr int FiltroRecusado = 3;
constexpr int BancoDeDados = 4;
constexpr int Arquivo = 5;
} // namespace saida

enum class FormatoSaida { Pdf, Csv, Xlsx };

// What the command line asked for. A filter left unset takes the report
// window's default when the run starts (company and dates need the
// database, the year the clock).
struct OpcoesLinhaComando
{
    std::optional<int> empresa;            // 0 = every permitted company
    std::optional<int> empresaSessao;      // the session's current company
    std::optional<QDate> dataInicial;
    std::optional<QDate> dataFinal;
    std::optional<QDate> dataBase;
    double fornecedor = 0;
    bool filtraRede = false;
    double empenho = 0;
    double ordemVenda = 0;
    std::optional<double> anoOrdemCompra;
    double numeroOrdemCompra = 0;
    bool pendentes = true;
    bool compensados = false;
    bool analitico = false;
    bool alfabetica = false;

    QString arquivo;                   // "-": the standard output (CSV)
    // The argument that named the file (-1: none) and where the name starts
    // in it; main() keeps the name's own bytes in arquivoNativo.
    qsizetype argumentoArquivo = -1;
    qsizetype inicioArquivo = 0;
    QByteArray arquivoNativo;
    FormatoSaida formato = FormatoSaida::Pdf;
    bool progresso = false;
    bool ajuda = false;
    bool versao = false;               // --version
};

// The result of reading the arguments: the options, or the usage error's
// message (in Portuguese, for standard error).
struct LeituraOpcoes
{
    OpcoesLinhaComando opcoes;
    QString erro;
    bool ok() const { return erro.isEmpty(); }
};

// Reads the arguments after the program name (QCommandLineParser: long and
// short options, "--opcao=valor" or "--opcao valor"). --help and --version
// end the reading with `ajuda` or `versao` set (what follows is not checked).
LeituraOpcoes leOpcoes(const QStringList &argumentos);

// The --help text.
QString textoAjuda(const QString &programa);

// "dd/mm/yyyy" only, a real calendar day.
std::optional<QDate> leData(const QString &texto);

// The days a run takes: from the Gregorian calendar's first day in the
// British calendar (where Qt's date fields begin) to the last four-digit
// year. A date outside is refused, never moved to the nearest one.
inline const QDate DataMinima{1752, 9, 14};
inline const QDate DataMaxima{9999, 12, 31};
