#include "ExecutorRelatorio.h"
#include "ArquivoSaida.h"
#include "GravadorListagem.h"
#include "LinhaProgresso.h"
#include "SessaoBanco.h"

#include "forms/NumEdit.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"
#include "platform/report/ReportError.h"
#include "platform/ui/EventGuard.h"
#include "reports/supplier_advances/U_RelAcompanhamentoAdiantFornec.h"
#include "reports/supplier_advances/ValidationError.h"

#include <QDateEdit>

namespace {

void imprime(std::FILE *f, const QString &texto)
{
    std::fprintf(f, "%s\n", texto.toUtf8().constData());
    std::fflush(f);
}

void gera(TF_RelAcompanhamentoAdiantFornec &f, const OpcoesLinhaComando &o, LinhaProgresso &progresso)
{
    ArquivoSaida saida(o.arquivo);
    if (o.formato == FormatoSaida::Pdf) {
        progresso.etapa(QStringLiteral("Consultando o banco de dados..."));
        f.progresso = [&progresso](int feitos, int total) {
            progresso.mostra(QStringLiteral("Gerando o relatório, registro"), feitos, total);
            // Painting the pages into the file comes next, without counts.
            if (feitos == total)
                progresso.etapa(QStringLiteral("Gravando o PDF..."));
        };
        f.gerarPdf(saida.temporario());
        f.progresso = nullptr;
    } else {
        progresso.etapa(QStringLiteral("Consultando o banco de dados..."));
        const Query *listagem = f.abreListagem();
        auto andamento = [&progresso](int feitos, int total) {
            progresso.mostra(QStringLiteral("Gravando linhas"), feitos, total);
        };
        if (o.formato == FormatoSaida::Csv)
            gravador::gravaCsv(*listagem, saida.temporario(), andamento);
        else
            gravador::gravaXlsx(*listagem, saida.temporario(),
                                o.analitico ? QStringLiteral("Analítico") : QStringLiteral("Sintético"), andamento);
    }
    saida.confirma();
    progresso.termina();
}

} // namespace

int empresaSessao(const OpcoesLinhaComando &o)
{
    if (o.empresaSessao)
        return *o.empresaSessao;
    bool ok = false;
    const int codigo = qEnvironmentVariable("VORTA_EMPRESA").trimmed().toInt(&ok);
    return ok ? codigo : 1;
}

void aplicaFiltros(TF_RelAcompanhamentoAdiantFornec &f, const OpcoesLinhaComando &o)
{
    if (o.empresa && !f.setEmpresa(*o.empresa))
        throw EmpresaRecusada{*o.empresa};
    f.setPeriodo(o.dataInicial.value_or(f.cxDateEdit1->date()), o.dataFinal.value_or(f.cxDateEdit2->date()));
    if (o.dataBase)
        f.setDataBase(*o.dataBase);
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
    // The window's queries let go of the connection before the session closes it.
    SessaoBanco sessao;
    try {
        sessao.conecta(empresaSessao(o));
        TF_RelAcompanhamentoAdiantFornec f;
        f.setNaoInterativo(true);
        try {
            f.carregaPadroes();
            aplicaFiltros(f, o);
            f.validaFiltros();
            gera(f, o, progresso);
        } catch (const SilentAbort &) {
            // A check that ended the action without raising its message.
            return falha(saida::FiltroRecusado, f.ultimaMensagem());
        }
    } catch (const ValidationError &e) {
        return falha(saida::FiltroRecusado, e.message());
    } catch (const EmpresaRecusada &e) {
        return falha(saida::FiltroRecusado,
                     QStringLiteral("Empresa %1 não encontrada entre as empresas permitidas.").arg(e.codigo));
    } catch (const DatabaseError &e) {
        return falha(saida::BancoDeDados, QStringLiteral("Erro no banco de dados: %1").arg(e.message()));
    } catch (const ErroSaida &e) {
        return falha(saida::Arquivo, e.message());
    } catch (const rpt::ReportError &e) {
        return falha(saida::Arquivo, QStringLiteral("Erro ao gerar o relatório: %1").arg(e.message()));
    } catch (const std::exception &e) {
        return falha(saida::OutroErro, QStringLiteral("Erro: %1").arg(QString::fromUtf8(e.what())));
    }
    return saida::Ok;
}
