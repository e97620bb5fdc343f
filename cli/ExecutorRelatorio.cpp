#include "ExecutorRelatorio.h"
#include "platform/output/ArquivoSaida.h"
#include "LinhaProgresso.h"
#include "SessaoBanco.h"

#include "forms/NumEdit.h"
#include "platform/db/DatabaseError.h"
#include "platform/report/ReportError.h"
#include "platform/ui/EventGuard.h"
#include "reports/supplier_advances/U_RelAcompanhamentoAdiantFornec.h"
#include "reports/supplier_advances/ValidationError.h"

#include <QDateEdit>
#include <memory>

namespace {

void imprime(std::FILE *f, const QString &texto)
{
    std::fprintf(f, "%s\n", texto.toUtf8().constData());
    std::fflush(f);
}

void gera(TF_RelAcompanhamentoAdiantFornec &f, const OpcoesLinhaComando &o, ArquivoSaida &saida,
          LinhaProgresso &progresso)
{
    // Rows are counted as they come; the total shows when they end.
    QString etapa;
    int feitos = 0;
    auto andamento = [&](int n, int total) {
        feitos = n;
        progresso.mostra(etapa, n, total);
    };
    progresso.etapa(QStringLiteral("Consultando o banco de dados..."));
    if (o.formato == FormatoSaida::Pdf) {
        etapa = QStringLiteral("Gerando o relatório, registro");
        f.progresso = andamento;
        saida.gravaPdf([&f](const QString &temporario) { f.gerarPdf(temporario); });
        f.progresso = nullptr;
    } else {
        etapa = QStringLiteral("Gravando linhas");
        f.gravaListagem(saida, o.formato == FormatoSaida::Csv, andamento);
    }
    progresso.mostra(etapa, feitos, feitos);
    saida.confirma();
    progresso.termina();
}

// A date the window's field does not hold as given (it would move or drop
// it) is refused.
void confereData(const QDate &campo, const QDate &pedida, const char *opcao)
{
    if (campo != pedida)
        throw ErroDeUso(QStringLiteral("Data fora do intervalo aceito para %1: \"%2\" (de %3 a %4).")
                            .arg(QLatin1String(opcao), pedida.toString(QStringLiteral("dd/MM/yyyy")),
                                 DataMinima.toString(QStringLiteral("dd/MM/yyyy")),
                                 DataMaxima.toString(QStringLiteral("dd/MM/yyyy"))));
}

} // namespace

int empresaSessao(const OpcoesLinhaComando &o)
{
    if (o.empresaSessao)
        return *o.empresaSessao;
    if (!qEnvironmentVariableIsSet("VORTA_EMPRESA"))
        return 1;
    const QString valor = qEnvironmentVariable("VORTA_EMPRESA");
    bool ok = false;
    const int codigo = valor.trimmed().toInt(&ok);
    if (!ok || codigo < 0)
        throw ErroDeUso(QStringLiteral("VORTA_EMPRESA=\"%1\" não é um código de empresa.").arg(valor));
    return codigo;
}

void aplicaFiltros(TF_RelAcompanhamentoAdiantFornec &f, const OpcoesLinhaComando &o)
{
    // A session company the login may not see, or 0 (which the window reads
    // as "<Todas>"), would leave the window on every company without a word.
    const int sessao = empresaSessao(o);
    if (sessao == 0 || !f.setEmpresa(sessao))
        throw EmpresaRecusada{sessao, true};
    if (o.empresa && !f.setEmpresa(*o.empresa))
        throw EmpresaRecusada{*o.empresa};
    f.setPeriodo(o.dataInicial.value_or(f.cxDateEdit1->date()), o.dataFinal.value_or(f.cxDateEdit2->date()));
    if (o.dataInicial)
        confereData(f.cxDateEdit1->date(), *o.dataInicial, "--data-inicial");
    if (o.dataFinal)
        confereData(f.cxDateEdit2->date(), *o.dataFinal, "--data-final");
    if (o.dataBase) {
        f.setDataBase(*o.dataBase);
        confereData(f.cxDateEdit3->date(), *o.dataBase, "--data-base");
    }
    f.setFornecedor(o.fornecedor);
    f.setFiltraRede(o.filtraRede);
    f.setEmpenho(o.empenho);
    f.setOrdemVenda(o.ordemVenda);
    f.setOrdemCompra(o.anoOrdemCompra.value_or(f.edtAnoOrdemCompra->value()), o.numeroOrdemCompra);
    f.setPendentes(o.pendentes);
    f.setCompensados(o.compensados);
    f.setAnalitico(o.analitico);
    f.setOrdenacaoAlfabetica(o.alfabetica);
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
    std::unique_ptr<ArquivoSaida> saida;
    // The window's queries let go of the connection before the session closes it.
    SessaoBanco sessao;
    try {
        // The destination is checked, and its temporary file reserved,
        // before anything runs.
        saida = std::make_unique<ArquivoSaida>(o.arquivo, o.arquivoNativo);
        sessao.conecta(empresaSessao(o));
        TF_RelAcompanhamentoAdiantFornec f;
        f.setNaoInterativo(true);
        try {
            f.carregaPadroes();
            aplicaFiltros(f, o);
            f.validaFiltros();
            gera(f, o, *saida, progresso);
        } catch (const SilentAbort &) {
            // A check that ended the action without raising its message.
            return falha(saida::FiltroRecusado, f.ultimaMensagem());
        }
    } catch (const ErroDeUso &e) {
        return falha(saida::Uso, e.message());
    } catch (const ValidationError &e) {
        return falha(saida::FiltroRecusado, e.message());
    } catch (const EmpresaRecusada &e) {
        return falha(saida::FiltroRecusado,
                     e.daSessao ? QStringLiteral("Empresa da sessão %1 não encontrada entre as empresas permitidas.")
                                      .arg(e.codigo)
                                : QStringLiteral("Empresa %1 não encontrada entre as empresas permitidas.").arg(e.codigo));
    } catch (const DatabaseError &e) {
        return falha(saida::BancoDeDados, QStringLiteral("Erro no banco de dados: %1").arg(e.message()));
    } catch (const ErroSaida &e) {
        return falha(saida::Arquivo, e.message());
    } catch (const rpt::ReportError &e) {
        QString mensagem = e.message();
        if (saida && !saida->temporario().isEmpty())
            mensagem.replace(saida->temporario(), saida->destino());
        return falha(saida::Arquivo, QStringLiteral("Erro ao gerar o relatório: %1").arg(mensagem));
    } catch (const std::exception &e) {
        return falha(saida::OutroErro, QStringLiteral("Erro: %1").arg(QString::fromUtf8(e.what())));
    }
    return saida::Ok;
}
