// A run of the report window: the period check, the binding of the filters
// to the statements, the optional blocks before each statement opens, the
// print-time events of the layouts, and the runs without a user.
#include "U_RelAcompanhamentoAdiantFornec.h"

#include "forms/NumEdit.h"
#include "platform/db/Query.h"
#include "platform/output/ArquivoSaida.h"
#include "platform/output/GravadorListagem.h"
#include "platform/report/Components.h"
#include "platform/report/DataPipeline.h"
#include "platform/report/Report.h"
#include "platform/report_view/ReportPrinting.h"
#include "platform/ui/EventGuard.h"
#include "session/UtilRotinas.h"

#include <QCheckBox>
#include <QScopeGuard>
#include <QRadioButton>
#include <QToolButton>

namespace {

QString simNao(bool on)
{
    return on ? QStringLiteral("S") : QStringLiteral("N");
}

// The logo of the session's company, loaded into the image once per window.
void carregaLogotipo(rpt::Image &imagem)
{
    if (!imagem.visible || imagem.tag != 0)
        return;
    imagem.tag = 1;
    try {
        if (std::optional<QImage> logo = RetornaLogotipoEmpresa())
            imagem.setPicture(*logo);
    } catch (...) {
        // No logo then; the report prints without it.
    }
}

} // namespace

// --- the run -----------------------------------------------------------------------------

void TF_RelAcompanhamentoAdiantFornec::B_VisualizaClick(QObject *Sender)
{
    TF_Print_Form5::B_VisualizaClick(Sender);
    // The focused field was checked as the click took the focus; the
    // others may hold a value their check refused (a refusal the user
    // clicked away, a value put there without leaving the field).
    validaFiltros();
    preparaExecucao(true);
    rpt::Report &relatorio = relatorioEscolhido();
    if (Sender == B_Visualiza) {
        relatorio.deviceType = rpt::DeviceScreen;
        // The analytic preview shows its first pages while the listing is
        // still read: its rows are read once, as they are laid out (its
        // pages are kept for printing, and the run closes the listing).
        Query *listagem = cxRadioButton1->isChecked() ? Q_Relatorio : nullptr;
        if (listagem)
            listagem->setUnidirectional(true);
        const auto deVolta = qScopeGuard([listagem] {
            if (listagem)
                listagem->setUnidirectional(false);
        });
        Preview(Sender, &relatorio);
    } else {
        // A printer is asked for only once the movement rows were read.
        if (cxRadioButton1->isChecked())
            Q_SubRelatorio->open();
        relatorio.deviceType = rpt::DevicePrinter;
        rpt::print(relatorio);
    }
}

void TF_RelAcompanhamentoAdiantFornec::validaPeriodo()
{
    for (TDateEdit *d : {cxDateEdit1, cxDateEdit2, cxDateEdit3})
        cxDateEditExit(d);
    if (cxDateEdit2->date() < cxDateEdit1->date()) {
        mensagem(Msg::Icon::Warning, tr("A data inicial não pode ser maior que a final!"));
        abandona(nullptr);
    }
}

rpt::Report &TF_RelAcompanhamentoAdiantFornec::relatorioEscolhido() const
{
    return cxRadioButton1->isChecked() ? *ppReport1 : *ppReport2;
}

void TF_RelAcompanhamentoAdiantFornec::preparaExecucao(bool comMovimentos)
{
    if (cxRadioButton1->isChecked()) {
        Q_Relatorio->close();
        bindParametros(*Q_Relatorio);
        m_analitico.myCheckBox1->checked = cxCheckBox1->isChecked();
        m_analitico.myCheckBox2->checked = cxCheckBox2->isChecked();
        if (!comMovimentos)
            return;
        Q_SubRelatorio->close();
        bindParametros(*Q_SubRelatorio);
        // The movement rows are read once per run and split per advance
        // by the row filter while the layout prints. They are read on a
        // second session while the master statement runs on this one; the
        // layout takes them when it opens their pipeline.
        Q_SubRelatorio->setFiltered(false);
        Q_SubRelatorio->openInBackground();
    } else {
        Q_RelatorioSintetico->close();
        bindParametros(*Q_RelatorioSintetico);
        m_sintetico.myCheckBox3->checked = cxCheckBox1->isChecked();
        m_sintetico.myCheckBox4->checked = cxCheckBox2->isChecked();
    }
}

void TF_RelAcompanhamentoAdiantFornec::bindParametros(Query &q)
{
    q.paramByName(QStringLiteral("codigo_empresa")).setAsFloat(double(codigoEmpresa()));
    q.paramByName(QStringLiteral("codigo_fornecedor")).setAsFloat(edtFornecedor->value());
    q.paramByName(QStringLiteral("empenho")).setAsFloat(NumEdit2->value());
    q.paramByName(QStringLiteral("data_inicial")).setAsDate(cxDateEdit1->date());
    q.paramByName(QStringLiteral("data_final")).setAsDate(cxDateEdit2->date());
    q.paramByName(QStringLiteral("data_base")).setAsDate(cxDateEdit3->date());
    q.paramByName(QStringLiteral("filtra_rede")).setAsFloat(CheckBoxFiltraRede->isChecked() ? 1 : 0);
    q.paramByName(QStringLiteral("pendente")).setAsString(simNao(cxCheckBox1->isChecked()));
    q.paramByName(QStringLiteral("compensado")).setAsString(simNao(cxCheckBox2->isChecked()));
}

// --- before the statements open ----------------------------------------------------------------

// Switching blocks rewrites the statement; the run's parameters keep their
// values by name, the order parameters are bound after it.
void TF_RelAcompanhamentoAdiantFornec::Q_RelatorioBeforeOpen(Query &DataSet)
{
    HabilitaBlocoSQL(DataSet, {QStringLiteral("ORDEM_NUMERICA")}, rbOrdenacaoNumerica->isChecked());
    HabilitaBlocoSQL(DataSet, {QStringLiteral("ORDEM_ALFABETICA")}, rbOrdenacaoAlfabetica->isChecked());
    HabilitaBlocoSQL(DataSet, {QStringLiteral("ORDEM_COMPRA")}, edtNumeroOrdemCompra->value() > 0);
    HabilitaBlocoSQL(DataSet, {QStringLiteral("ORDEM_VENDA")}, edtOrdemVenda->value() > 0);
    bindOrdens(DataSet);
}

void TF_RelAcompanhamentoAdiantFornec::Q_RelatorioSinteticoBeforeOpen(Query &DataSet)
{
    Q_RelatorioBeforeOpen(DataSet);
}

void TF_RelAcompanhamentoAdiantFornec::Q_SubRelatorioBeforeOpen(Query &DataSet)
{
    HabilitaBlocoSQL(DataSet, {QStringLiteral("ORDEM_NUMERICA")}, rbOrdenacaoNumerica->isChecked());
    HabilitaBlocoSQL(DataSet, {QStringLiteral("ORDEM_ALFABETICA")}, rbOrdenacaoAlfabetica->isChecked());
}

void TF_RelAcompanhamentoAdiantFornec::bindOrdens(Query &q)
{
    q.paramByName(QStringLiteral("NUMERO_ORDEM_COMPRA")).setAsFloat(edtNumeroOrdemCompra->value());
    q.paramByName(QStringLiteral("ANO_ORDEM_COMPRA")).setAsFloat(edtAnoOrdemCompra->value());
    q.paramByName(QStringLiteral("ID_ORDEM_VENDA")).setAsFloat(edtOrdemVenda->value());
}

// --- while the layouts print -----------------------------------------------------------------------

void TF_RelAcompanhamentoAdiantFornec::ppReport1BeforePrint()
{
    carregaLogotipo(*m_analitico.ppImage2);
    m_analitico.ppNomeUsuario2->text = tr("Usuário: ") + RetornaUsuarioBanco();
}

void TF_RelAcompanhamentoAdiantFornec::ppReport2BeforePrint()
{
    carregaLogotipo(*m_sintetico.ppImage1);
    m_sintetico.ppNomeUsuario1->text = tr("Usuário: ") + RetornaUsuarioBanco();
}

void TF_RelAcompanhamentoAdiantFornec::ppDetailBand1BeforePrint()
{
    Q_SubRelatorio->setFiltered(false);
    Q_SubRelatorio->setFilter(QStringLiteral("chave = ") + TextoDoValor(Q_Relatorio->value(QStringLiteral("chave"))));
    Q_SubRelatorio->setFiltered(true);
    reportaProgresso(*ppReport1);
}

void TF_RelAcompanhamentoAdiantFornec::reportaProgresso(rpt::Report &report)
{
    if (!progresso || !report.pipeline)
        return;
    const Query *listagem = &report == ppReport1.get() ? Q_Relatorio : Q_RelatorioSintetico;
    progresso(report.pipeline->recNo() + 1, listagem->isUnidirectional() ? 0 : report.pipeline->recordCount());
}

// --- runs without a user ----------------------------------------------------------------------------

void TF_RelAcompanhamentoAdiantFornec::gerarPdf(const QString &arquivo)
{
    validaPeriodo();
    // The file is written front to back: the master rows are read as the
    // pages are laid out instead of all at once, and the server works on
    // them while the client lays out and paints.
    Query *listagem = cxRadioButton1->isChecked() ? Q_Relatorio : Q_RelatorioSintetico;
    listagem->setUnidirectional(true);
    const auto deVolta = qScopeGuard([listagem] { listagem->setUnidirectional(false); });
    preparaExecucao(true);
    rpt::Report &relatorio = relatorioEscolhido();
    relatorio.deviceType = rpt::DevicePdfFile;
    relatorio.outputFileName = arquivo;
    relatorio.showPrintDialog = false;
    rpt::print(relatorio);
}

void TF_RelAcompanhamentoAdiantFornec::gravaListagem(ArquivoSaida &saida, bool csv,
                                                     const std::function<void(int, int)> &andamento)
{
    Query *listagem = cxRadioButton1->isChecked() ? Q_Relatorio : Q_RelatorioSintetico;
    const bool umaPassagem = listagem->isUnidirectional();
    const auto deVolta = qScopeGuard([listagem, umaPassagem] {
        listagem->close();
        listagem->setUnidirectional(umaPassagem);
    });
    abreListagem(csv);
    if (csv)
        gravador::gravaCsv(*listagem, saida, andamento);
    else
        gravador::gravaXlsx(*listagem, saida,
                            cxRadioButton1->isChecked() ? QStringLiteral("Analítico") : QStringLiteral("Sintético"),
                            andamento);
}

PreviewExport TF_RelAcompanhamentoAdiantFornec::previewExport(rpt::Report *report)
{
    const auto *titulo = static_cast<const rpt::Label *>(report->pageHeader().find(QStringLiteral("lblTitulo")));
    const QString periodo = TDateEdit::format(cxDateEdit1->date()) + tr(" a ") + TDateEdit::format(cxDateEdit2->date());
    return PreviewExport(PreviewExport::fileNameFor(titulo ? titulo->text : windowTitle(), periodo),
                         [this](const QString &arquivo, PreviewExport::Format formato) {
                             ArquivoSaida saida(arquivo);
                             gravaListagem(saida, formato == PreviewExport::Format::Csv);
                             saida.confirma();
                         });
}

Query *TF_RelAcompanhamentoAdiantFornec::abreListagem(bool umaPassagem)
{
    validaPeriodo();
    Query *listagem = cxRadioButton1->isChecked() ? Q_Relatorio : Q_RelatorioSintetico;
    listagem->setUnidirectional(umaPassagem);
    preparaExecucao(false);
    listagem->open();
    return listagem;
}
