/*
 * Describes the ICTe operations, their interface and the classes they exchange as constant tables,
 * then registers them once through WSCTeInitialize. Operations with a full signature name their
 * types as text; each result type among them has a row in kTypes, and those rows share one
 * envelope layout around a differing payload. A caller can therefore check Status and Mensagem in
 * the same way after any of these calls before it reads Objeto.
 */
#include "services/BindingUnits.h"

#include "services/UnitLoader.h"

// Binding of the freight platform's ICTe service. Operations without
// parameters here are those whose parameters the peer has not published to us:
// they register their return element only.

namespace services {

namespace {

// BuscarCTesPorPeriodoTk equals BuscarCTesPorPeriodo with token:text added at the end, so a change
// to one list belongs in the other as well. Dates such as dataInicial and dataPagamento are passed
// as text, while amounts such as valorDesconto are decimal. To complete a row that holds nulls,
// fill both columns and make sure that its result class has a row in kTypes.
const OperationRow kOperations[] = {
    {"BuscarAverbacaoCTes", nullptr, nullptr},
    {"BuscarCTes", "protocolo:Protocolos2 tipoDocumentoRetorno:TipoDocumentoRetorno inicio:int32 limite:int32", "RetornoOfPaginacaoOfCTepIzbOyUQ51p1vPsU2"},
    // A "...Tk" operation takes its pair's parameters and then a text token;
    // BuscarCTesTk and BuscarCTesPorPeriodo are derived from their pairs so.
    {"BuscarCTesTk", "protocolo:Protocolos2 tipoDocumentoRetorno:TipoDocumentoRetorno inicio:int32 limite:int32 token:text", "RetornoOfPaginacaoOfCTepIzbOyUQ51p1vPsU2"},
    {"BuscarCTesPorCarga", nullptr, nullptr},
    {"BuscarCTesPorOcorrencia", nullptr, nullptr},
    {"BuscarCTesPorBoleto", nullptr, nullptr},
    {"BuscarCTesPorPeriodo", "dataInicial:text dataFinal:text tipoDocumentoRetorno:TipoDocumentoRetorno inicio:int32 limite:int32 codigoTipoOperacao:text situacao:text", "RetornoOfPaginacaoOfCTepIzbOyUQ51p1vPsU2"},
    {"BuscarCTesPorPeriodoTk", "dataInicial:text dataFinal:text tipoDocumentoRetorno:TipoDocumentoRetorno inicio:int32 limite:int32 codigoTipoOperacao:text situacao:text token:text", "RetornoOfPaginacaoOfCTepIzbOyUQ51p1vPsU2"},
    {"BuscarCTesComplementaresAguardandoIntegracao", nullptr, nullptr},
    {"ConfirmarIntegracaoCTeComplementar", nullptr, nullptr},
    {"GerarCCe", nullptr, nullptr},
    {"EnviarCCe", nullptr, nullptr},
    {"ConfirmarRecebimentoCancelamentoCTeComplementar", nullptr, nullptr},
    {"BuscarCTePorProtocolo", nullptr, nullptr},
    {"InformarPrevisaoPagamentoCTe", nullptr, nullptr},
    {"ConfirmarPagamentoCTe", nullptr, nullptr},
    {"BuscarProtocoloCTesCanceladosAguardandoConfirmacaoConsulta", nullptr, nullptr},
    {"BuscarTitulosPorPeriodo", nullptr, nullptr},
    {"BuscarCTeCanceladoPorProtocolo", nullptr, nullptr},
    {"ConfirmarConsultaCTeCancelado", nullptr, nullptr},
    {"BuscarOutrosDocsPorPeriodo", nullptr, nullptr},
    {"BuscarFaturaCTes", nullptr, nullptr},
    {"QuitarTituloCTe", "codigoTitulo:int32 dataPagamento:text observacao:text valorAcrescimo:decimal valorDesconto:decimal", "RetornoOfboolean2"},
    {"BuscarFaturasCTePorProtocolo", nullptr, nullptr},
    {"BuscarNotaFiscal", nullptr, nullptr},
    {"BuscarCTesFaturadosPendenteDeIntegracao", nullptr, nullptr},
    {"ConfirmarIntegracaoCTeFaturado", nullptr, nullptr},
    {"VerificarSituacaoCTe", "chavesCTe:ArrayOfstring", "RetornoOfArrayOfSituacaoCTepIzbOyUQ2"},
    {"EnviarArquivoXMLCTe", "arquivo:StreamBody", "RetornoOfstring2"},
    {"AnularCTe", nullptr, nullptr},
    {"IntegrarDadosCTesAnteriores", nullptr, nullptr},
    {"IntegrarCTesAnteriores", "protocolo:Protocolos2 TokensXMLCtes:ArrayOfTokenCte", "RetornoOfboolean2"},
    {"ReemitirCTesRejeitados", nullptr, nullptr},
    {"RetornarIntegracaoPagamento", nullptr, nullptr},
    {"BuscarCTePorChave", "chaveCTe:text", "RetornoOfCTe_S2VakUsz2"},
    {"EnviarCTeAnterior", nullptr, nullptr},
    {"EnviarDadosAverbacao", nullptr, nullptr},
    {"BuscarDadosAverbacao", nullptr, nullptr},
    {"SalvarDadosDoMercante", nullptr, nullptr},
    {"IntegrarDadosCTeAnteriores", nullptr, nullptr},
    {"RealizarAnulacaoGerencial", nullptr, nullptr},
    {"EnviarCTe", "cte:CTe3 protocoloCarga:int32", "RetornoOfboolean2"},
};

// BuscarCTes gets the action {T}ICTe/BuscarCTes. The last column repeats the namespace of the
// RetornoOf classes in kTypes, so the two have to stay equal if that namespace changes.
const InterfaceRow kInterfaces[] = {
    {"ICTe", "T", "utf-8", "{T}ICTe/%operationName%", true, ParamRule::Contract, kOperations, "dc:SGT.WebService"},
};

// Each RetornoOf row has the same five members and differs only in the type of Objeto: a boolean
// for RetornoOfboolean2, a text for RetornoOfstring2, a page of results for the searches.
// RetornoOfCTe_S2VakUsz2 writes its payload type with the full path, because the wire name CTe
// alone also belongs to CTe3, which lives under Dominio.ObjetosDeValor.WebService.CTe and is a
// different class.
const TypeRow kTypes[] = {
    // path chosen among the wire name's paths
    {RowKind::Class, "Protocolos2", "dc:Dominio.ObjetosDeValor.WebService.Carga", "Protocolos", nullptr, nullptr, Members::Unknown},
    // path chosen among the wire name's paths
    {RowKind::Class, "CTe3", "dc:Dominio.ObjetosDeValor.WebService.CTe", "CTe", nullptr, nullptr, Members::Unknown},
    {RowKind::Class, "RetornoOfPaginacaoOfCTepIzbOyUQ51p1vPsU2", "dc:SGT.WebService", "RetornoOfPaginacaoOfCTepIzbOyUQ51p1vPsU", nullptr, "CodigoMensagem:int32:1 DataRetorno:text:5 Mensagem:text:5 Objeto:PaginacaoOfCTepIzbOyUQ:5 Status:boolean:1", Members::Known},
    {RowKind::Class, "RetornoOfboolean2", "dc:SGT.WebService", "RetornoOfboolean", nullptr, "CodigoMensagem:int32:1 DataRetorno:text:5 Mensagem:text:5 Objeto:boolean:1 Status:boolean:1", Members::Known},
    {RowKind::Class, "RetornoOfArrayOfSituacaoCTepIzbOyUQ2", "dc:SGT.WebService", "RetornoOfArrayOfSituacaoCTepIzbOyUQ", nullptr, "CodigoMensagem:int32:1 DataRetorno:text:5 Mensagem:text:5 Objeto:ArrayOfSituacaoCTe:5 Status:boolean:1", Members::Known},
    {RowKind::Class, "RetornoOfstring2", "dc:SGT.WebService", "RetornoOfstring", nullptr, "CodigoMensagem:int32:1 DataRetorno:text:5 Mensagem:text:5 Objeto:text:5 Status:boolean:1", Members::Known},
    {RowKind::Class, "RetornoOfCTe_S2VakUsz2", "dc:SGT.WebService", "RetornoOfCTe_S2VakUsz", nullptr, "CodigoMensagem:int32:1 DataRetorno:text:5 Mensagem:text:5 Objeto:Dominio.ObjetosDeValor.Embarcador.CTe/CTe:5 Status:boolean:1", Members::Known},
};


// The closing true sets a field that the tables of the other units leave at its default, so keep
// it when editing the figures.
const UnitTable kTable{
    "WSCTe", kInterfaces, kTypes, std::span<const ItemNameRow>{},
    {238, 49, 62, 53, 0},
    true,
};

// Load-time sections run on the loading thread only; a plain counter is enough.
int gInitCount = 0;

} // namespace

void WSCTeInitialize()
{
    // The counter rises even when the call returns here, so it holds the number of calls, not of
    // registrations.
    if (gInitCount++ > 0)
        return;
    // Reached once at most, with the complete table, since the first call has already moved the
    // counter past 0.
    registerUnit(kTable);
}

} // namespace services
