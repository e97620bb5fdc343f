/*
 * Runs the report from the options to an exit code, without a window. executaRelatorio() reserves
 * the output file, connects, turns the options into filters, has them checked and hands them to
 * gera(), which writes the file and commits it. Failures travel as exceptions up to
 * executaRelatorio(), which turns them into a message and a code; a filter refused by
 * checkFilters() comes back as a value instead. Progress and messages share one stream, so the
 * progress line is ended before a message is printed.
 */
#include "ExecutorRelatorio.h"
#include "LinhaProgresso.h"
#include "SessaoBanco.h"

#include "platform/db/DatabaseError.h"
#include "platform/output/OutputFile.h"
#include "platform/report/ReportError.h"
#include "reports/supplier_advances/core/AdvanceReport.h"
#include "reports/supplier_advances/core/FilterChecks.h"

#include <memory>

namespace {

void imprime(std::FILE *f, const QString &texto)
{
    std::fprintf(f, "%s\n", texto.toUtf8().constData());
    std::fflush(f);
}

void gera(advances::AdvanceReport &relatorio, const advances::Filters &f, const OpcoesLinhaComando &o,
          output::OutputFile &saida, LinhaProgresso &progresso)
{
    // Rows are counted as they come; the total shows when they end.
    QString etapa;
    int feitos = 0;
    // The callback holds references to this function's locals, so it is cleared once the writing
    // ends. The label is filled in before the writer starts, because the rows' lines show it.
    relatorio.progress = [&](int n, int total) {
        feitos = n;
        progresso.mostra(etapa, n, total);
    };
    progresso.etapa(QStringLiteral("Consultando o banco de dados..."));
    if (o.formato == FormatoSaida::Pdf) {
        etapa = QStringLiteral("Gerando o relatório, registro");
        saida.writePdf([&](const QString &temporario) { relatorio.writePdf(f, temporario); });
    } else {
        etapa = QStringLiteral("Gravando linhas");
        relatorio.writeListing(f, saida, o.formato == FormatoSaida::Csv);
    }
    relatorio.progress = nullptr;
    // Equal counts make this a final line that is not held back: 50 rows give "50 de 50". With no
    // rows the total is 0, so the line carries no total and may be dropped as too soon.
    progresso.mostra(etapa, feitos, feitos);
    // Reached only when the writer returned without throwing, so a run that fails midway never
    // gets to the commit.
    saida.commit();
    progresso.termina();
}

// A date the report cannot take (the window's date fields would refuse it)
// is refused.
void confereData(const QDate &data, const char *opcao)
{
    // leOpcoes() applies the same limits to what it reads; this check covers options filled in
    // some other way. Both end days are accepted.
    if (data < DataMinima || data > DataMaxima)
        throw ErroDeUso(QStringLiteral("Data fora do intervalo aceito para %1: \"%2\" (de %3 a %4).")
                            .arg(QLatin1String(opcao), data.toString(QStringLiteral("dd/MM/yyyy")),
                                 DataMinima.toString(QStringLiteral("dd/MM/yyyy")),
                                 DataMaxima.toString(QStringLiteral("dd/MM/yyyy"))));
}

} // namespace

int empresaSessao(const OpcoesLinhaComando &o)
{
    if (o.empresaSessao)
        return *o.empresaSessao;
    // Unset and empty differ: unset gives company 1, while an empty value fails toInt() and is
    // refused. A 0 passes here and is refused later by filtrosDasOpcoes().
    if (!qEnvironmentVariableIsSet("VORTA_EMPRESA"))
        return 1;
    const QString valor = qEnvironmentVariable("VORTA_EMPRESA");
    bool ok = false;
    const int codigo = valor.trimmed().toInt(&ok);
    if (!ok || codigo < 0)
        throw ErroDeUso(QStringLiteral("VORTA_EMPRESA=\"%1\" não é um código de empresa.").arg(valor));
    return codigo;
}

advances::Filters filtrosDasOpcoes(advances::AdvanceReport &relatorio, const OpcoesLinhaComando &o)
{
    advances::Filters f = advances::defaultFilters();
    // A session company the login may not see, or 0 (which the report
    // reads as "<Todas>"), would leave the run on every company without a word.
    const int sessao = empresaSessao(o);
    if (sessao == 0 || !relatorio.companyPermitted(sessao))
        throw EmpresaRecusada{sessao, true};
    // The session company is checked even when --empresa replaces it: with session 3 and --empresa
    // 5 both must be permitted, and the filter gets 5.
    f.company = sessao;
    if (o.empresa) {
        if (!relatorio.companyPermitted(*o.empresa))
            throw EmpresaRecusada{*o.empresa};
        f.company = *o.empresa;
    }
    if (o.dataInicial)
        confereData(f.start = *o.dataInicial, "--data-inicial");
    if (o.dataFinal)
        confereData(f.end = *o.dataFinal, "--data-final");
    if (o.dataBase)
        confereData(f.base = *o.dataBase, "--data-base");
    f.supplier = o.fornecedor;
    f.supplierNetwork = o.filtraRede;
    f.commitment = o.empenho;
    f.salesOrder = o.ordemVenda;
    // An unset year keeps the report's default. The plain fields around it overwrite theirs, so
    // their initial values in the options act as the defaults.
    f.purchaseYear = o.anoOrdemCompra.value_or(f.purchaseYear);
    f.purchaseNumber = o.numeroOrdemCompra;
    f.pending = o.pendentes;
    f.settled = o.compensados;
    f.listing = o.analitico ? advances::Listing::Analytic : advances::Listing::Synthetic;
    f.order = o.alfabetica ? advances::SupplierOrder::Alphabetic : advances::SupplierOrder::Numeric;
    return f;
}

int executaRelatorio(const OpcoesLinhaComando &o, bool stderrTerminal, std::FILE *erros)
{
    LinhaProgresso progresso(o.progresso || stderrTerminal, stderrTerminal, erros);
    auto falha = [&](int codigo, const QString &mensagem) {
        progresso.termina();
        imprime(erros, mensagem);
        return codigo;
    };
    // Declared first, gone last: the temporary file outlives the session.
    std::unique_ptr<output::OutputFile> saida;
    // The window's queries let go of the connection before the session closes it.
    SessaoBanco sessao;
    try {
        // The destination is checked, and its temporary file reserved,
        // before anything runs.
        saida = std::make_unique<output::OutputFile>(o.arquivo, o.arquivoNativo);
        sessao.conecta(empresaSessao(o));
        advances::AdvanceReport relatorio;
        const advances::Filters f = filtrosDasOpcoes(relatorio, o);
        if (const std::optional<advances::Refusal> recusa = advances::checkFilters(f))
            return falha(saida::FiltroRecusado, recusa->message);
        gera(relatorio, f, o, *saida, progresso);
    } catch (const ErroDeUso &e) {
        // ErroDeUso derives from std::runtime_error, so this handler must stand before the one for
        // std::exception, or usage errors would return OutroErro.
        return falha(saida::Uso, e.message());
    } catch (const EmpresaRecusada &e) {
        return falha(saida::FiltroRecusado,
                     e.daSessao ? QStringLiteral("Empresa da sessão %1 não encontrada entre as empresas permitidas.")
                                      .arg(e.codigo)
                                : QStringLiteral("Empresa %1 não encontrada entre as empresas permitidas.").arg(e.codigo));
    } catch (const DatabaseError &e) {
        return falha(saida::BancoDeDados, QStringLiteral("Erro no banco de dados: %1").arg(e.message()));
    } catch (const output::OutputError &e) {
        return falha(saida::Arquivo, e.message());
    } catch (const rpt::ReportError &e) {
        QString mensagem = e.message();
        // The user knows the destination, not the temporary name. The pointer is null if the
        // constructor threw, and replacing an empty text would insert the destination around every
        // character.
        if (saida && !saida->temporaryPath().isEmpty())
            mensagem.replace(saida->temporaryPath(), saida->destination());
        return falha(saida::Arquivo, QStringLiteral("Erro ao gerar o relatório: %1").arg(mensagem));
    } catch (const std::exception &e) {
        return falha(saida::OutroErro, QStringLiteral("Erro: %1").arg(QString::fromUtf8(e.what())));
    }
    return saida::Ok;
}
