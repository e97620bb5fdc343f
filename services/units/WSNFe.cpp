/*
 * Supplies the loader with the full description of a SOAP service: its operations with their
 * parameters and results, the interface that owns them, and the types they exchange. The data is
 * constant and read from kTable downwards, from the unit to the interface to its operations, with
 * types found by local name. Several type rows also occur in the tables of the sibling services on
 * the same platform. WSNFeInitialize triggers the registration and ignores repeated calls.
 */
#include "services/BindingUnits.h"

#include "services/UnitLoader.h"

// Binding of the freight platform's INFe service. Operations without
// parameters here are those whose parameters the peer has not published to us:
// they register their return element only.

namespace services {

namespace {

// The four operations with a StreamBody take it as their only parameter and answer with
// RetornoOfstring2, a pattern to keep when adding another upload. Paging parameters and paged
// results do not always go together: BuscarNotasPorNumeroCarga returns a paged result without
// taking inicio or limite. Parameter names are case-sensitive in XML, so
// IntegrarNotaFiscalPorPedido needs Pedido with a capital while other rows use protocolo in lower
// case. An operation name counts within its interface only, as SolicitarCancelamentoDoPedido is
// also an operation of ICargas.
const OperationRow kOperations[] = {
    {"BuscarNotasFiscaisVinculadas", "protocoloCarga:int32 protocoloPedido:int32 chaveCTe:text inicio:int32 limite:int32", "RetornoOfPaginacaoOfNotaFiscal6G1AQy_Sx51p1vPsU2"},
    {"EnviarStreamImagemCanhoto", "imagem:StreamBody", "RetornoOfstring2"},
    {"EnviarImagemCanhotoLeituraOCR", "usuario:int32 tokenImagem:text", "RetornoOfboolean2"},
    {"EnviarImagemCanhoto", "latitude:text longitude:text usuario:int32 canhoto:int32 tokenImagem:text dataEntregaNotaCliente:datetime? chaveNFe:text numeroNota:int32 serieNota:int32 cnpjCpfEmissor:text", "RetornoOfboolean2"},
    {"BuscarCargasAguardandoNotasFiscais", "inicio:int32 limite:int32 codigoTipoOperacao:text", "RetornoOfPaginacaoOfProtocolosVQbIXuKl51p1vPsU2"},
    {"ConfirmarRecebimentoCargaAguardandoNotasFiscais", "protocolo:Protocolos4", "RetornoOfboolean2"},
    {"EnviarArquivoXMLNFe", "arquivo:StreamBody", "RetornoOfstring2"},
    {"IntegrarNotasFiscais", "protocolo:Protocolos4 TokensXMLNotasFiscais:ArrayOfTokenNF", "RetornoOfboolean2"},
    {"IntegrarNotasFiscaisComAverbacaoeValePedagio", "protocolo:Protocolos4 TokensXMLNotasFiscais:ArrayOfTokenNF Averbacao:Averbacao2 ValePedagio:ValePedagio2", "RetornoOfboolean2"},
    {"IntegrarNotaFiscal", "tokenXML:TokenNF2", "RetornoOfint2"},
    {"InformarCancelamentoNotaFiscal", "protocoloNFe:int32", "RetornoOfboolean2"},
    {"IntegrarNotaFiscalPorPedido", "Pedido:Pedido2 TokenXMLNotaFiscal:TokenNF2", "RetornoOfboolean2"},
    {"SolicitarNotasFiscais", "protocoloCarga:int32", "RetornoOfboolean2"},
    {"BuscarCanhotosAvulsos", "protocoloIntegracaoCarga:int32 inicio:int32 limite:int32", "RetornoOfPaginacaoOfCanhotoAvulso6G1AQy_Sx51p1vPsU2"},
    {"BuscarNotasFiscaisComRecebimentoConfirmadoNoDestinatario", "inicio:int32 limite:int32", "RetornoOfPaginacaoOfNotaFiscal6G1AQy_Sx51p1vPsU2"},
    {"ConfirmarRecebimentoNotaFiscalComRecebimentoConfirmadoNoDestinatario", "protocoloNFe:int32", "RetornoOfboolean2"},
    {"ExcluirNotaFiscalPorChave", "protocolo:Protocolos4 chaveNFe:text", "RetornoOfboolean2"},
    {"ExcluirNotaFiscal", "protocolo:Protocolos4 protocoloNotaFiscal:int32", "RetornoOfboolean2"},
    {"RemoverNotaFiscal", "notaFiscal:NotaFiscal3", "RetornoOfboolean2"},
    {"InformarNotasFiscaisPorNumeroControle", "notasFiscais:ArrayOfNotaFiscal NumeroControle:text", "RetornoOfboolean2"},
    {"InformarDadosContabeisNotaFiscal", "notasFiscais:ArrayOfNotaFiscal", "RetornoOfboolean2"},
    {"IntegrarDadosNotasFiscais", "protocolo:Protocolos4 notasFiscais:ArrayOfNotaFiscal", "RetornoOfboolean2"},
    {"EnviarStreamImagemOcorrencia", "imagem:StreamBody", "RetornoOfstring2"},
    {"EnviarDigitalizacaoCanhoto", "canhotoIntegracao:Canhoto2", "RetornoOfboolean2"},
    {"EnviarImagemOcorrencia", "usuario:int32 ocorrencia:int32 tokenImagem:text", "RetornoOfboolean2"},
    {"BuscarCanhotosNotasFiscaisDigitalizados", "inicio:int32 limite:int32", "RetornoOfPaginacaoOfCanhoto6G1AQy_Sx51p1vPsU2"},
    {"ConfirmarIntegracaoDigitalizacaoCanhotoNotasFiscais", "protocolo:int32", "RetornoOfboolean2"},
    {"BuscarCanhoto", "protocolo:int32", "RetornoOfCanhotoNotaFiscal6G1AQy_Sx2"},
    {"BuscarCanhotoPorChaveNFe", "chaveNFe:text", "RetornoOfCanhotoNotaFiscal6G1AQy_Sx2"},
    {"SolicitarCancelamentoDoPedido", "protocoloIntegracaoPedido:int32 motivoDoCancelamento:text", "RetornoOfRetornoSolicitacaoCancelamentoTRAZTvlX2"},
    {"EnvioNFeColeta", "numeroOS:text numeroContainer:text taraContainer:decimal listaLacres:ArrayOfstring listaChaves:ArrayOfstring", "RetornoOfboolean2"},
    {"BuscarNotasPorNumeroCarga", "numerosCarga:ArrayOfstring dataCriacaoCargaInicial:text dataCriacaoCargaFinal:text codigoIntegracaoFilial:text destinatario:text codigoTipoOperacao:text", "RetornoOfPaginacaoOfDadosNotaFiscalgj5B5PAD51p1vPsU2"},
    {"EnviarXMLNotaFiscal", "arquivo:StreamBody", "RetornoOfstring2"},
    {"VincularNotaFiscal", "protocolo:Protocolos4 listaNotasFiscaisChaves:ArrayOfNotaFiscalChave", "RetornoOfboolean2"},
};

// The action of IntegrarNotaFiscal, for example, becomes {T}INFe/IntegrarNotaFiscal. An operation
// added to kOperations gets its action from this template, with no further entry to make here.
const InterfaceRow kInterfaces[] = {
    {"INFe", "T", "utf-8", "{T}INFe/%operationName%", true, ParamRule::Contract, kOperations, "dc:SGT.WebService"},
};

// Rows such as Protocolos4, RetornoOfboolean2 and RetornoOfint2 repeat those of the ICargas unit
// word for word, so a change to one copy has to be made in the other. The digit at the end of a
// local name varies and is not part of the wire name: NotaFiscal3 travels as NotaFiscal, TokenNF2
// as TokenNF. The namespace matters as much as the name, as Averbacao2 and ValePedagio2 are sent
// by the same operation but belong to different ones. In the RetornoOf rows DataRetorno is text,
// so it arrives as a string and not as a date value.
const TypeRow kTypes[] = {
    // path chosen among the wire name's paths
    {RowKind::Class, "Protocolos4", "dc:Dominio.ObjetosDeValor.WebService.Carga", "Protocolos", nullptr, nullptr, Members::Unknown},
    {RowKind::Class, "TokenNF2", "dc:Dominio.ObjetosDeValor.Embarcador.NFe", "TokenNF", nullptr, nullptr, Members::Unknown},
    {RowKind::Class, "Averbacao2", "dc:Dominio.ObjetosDeValor.Embarcador.Carga", "Averbacao", nullptr, nullptr, Members::Unknown},
    // path chosen among the wire name's paths
    {RowKind::Class, "ValePedagio2", "dc:Dominio.ObjetosDeValor.WebService.Carga", "ValePedagio", nullptr, nullptr, Members::Unknown},
    // path chosen among the wire name's paths
    {RowKind::Class, "Pedido2", "dc:Dominio.ObjetosDeValor.WebService.Carga", "Pedido", nullptr, nullptr, Members::Unknown},
    // path chosen among the wire name's paths
    {RowKind::Class, "NotaFiscal3", "dc:Dominio.ObjetosDeValor.Embarcador.NFe", "NotaFiscal", nullptr, nullptr, Members::Unknown},
    {RowKind::Class, "Canhoto2", "dc:Dominio.ObjetosDeValor.Embarcador.NFe", "Canhoto", nullptr, nullptr, Members::Unknown},
    {RowKind::Class, "RetornoOfPaginacaoOfNotaFiscal6G1AQy_Sx51p1vPsU2", "dc:SGT.WebService", "RetornoOfPaginacaoOfNotaFiscal6G1AQy_Sx51p1vPsU", nullptr, "CodigoMensagem:int32:1 DataRetorno:text:5 Mensagem:text:5 Objeto:PaginacaoOfNotaFiscal6G1AQy_Sx:5 Status:boolean:1", Members::Known},
    {RowKind::Class, "RetornoOfstring2", "dc:SGT.WebService", "RetornoOfstring", nullptr, "CodigoMensagem:int32:1 DataRetorno:text:5 Mensagem:text:5 Objeto:text:5 Status:boolean:1", Members::Known},
    {RowKind::Class, "RetornoOfboolean2", "dc:SGT.WebService", "RetornoOfboolean", nullptr, "CodigoMensagem:int32:1 DataRetorno:text:5 Mensagem:text:5 Objeto:boolean:1 Status:boolean:1", Members::Known},
    {RowKind::Class, "RetornoOfPaginacaoOfProtocolosVQbIXuKl51p1vPsU2", "dc:SGT.WebService", "RetornoOfPaginacaoOfProtocolosVQbIXuKl51p1vPsU", nullptr, "CodigoMensagem:int32:1 DataRetorno:text:5 Mensagem:text:5 Objeto:PaginacaoOfProtocolosVQbIXuKl:5 Status:boolean:1", Members::Known},
    {RowKind::Class, "RetornoOfint2", "dc:SGT.WebService", "RetornoOfint", nullptr, "CodigoMensagem:int32:1 DataRetorno:text:5 Mensagem:text:5 Objeto:int32:1 Status:boolean:1", Members::Known},
    {RowKind::Class, "RetornoOfPaginacaoOfCanhotoAvulso6G1AQy_Sx51p1vPsU2", "dc:SGT.WebService", "RetornoOfPaginacaoOfCanhotoAvulso6G1AQy_Sx51p1vPsU", nullptr, "CodigoMensagem:int32:1 DataRetorno:text:5 Mensagem:text:5 Objeto:PaginacaoOfCanhotoAvulso6G1AQy_Sx:5 Status:boolean:1", Members::Known},
    {RowKind::Class, "RetornoOfPaginacaoOfCanhoto6G1AQy_Sx51p1vPsU2", "dc:SGT.WebService", "RetornoOfPaginacaoOfCanhoto6G1AQy_Sx51p1vPsU", nullptr, "CodigoMensagem:int32:1 DataRetorno:text:5 Mensagem:text:5 Objeto:PaginacaoOfCanhoto6G1AQy_Sx:5 Status:boolean:1", Members::Known},
    {RowKind::Class, "RetornoOfCanhotoNotaFiscal6G1AQy_Sx2", "dc:SGT.WebService", "RetornoOfCanhotoNotaFiscal6G1AQy_Sx", nullptr, "CodigoMensagem:int32:1 DataRetorno:text:5 Mensagem:text:5 Objeto:Dominio.ObjetosDeValor.Embarcador.NFe/CanhotoNotaFiscal:5 Status:boolean:1", Members::Known},
    {RowKind::Class, "RetornoOfRetornoSolicitacaoCancelamentoTRAZTvlX2", "dc:SGT.WebService", "RetornoOfRetornoSolicitacaoCancelamentoTRAZTvlX", nullptr, "CodigoMensagem:int32:1 DataRetorno:text:5 Mensagem:text:5 Objeto:RetornoSolicitacaoCancelamento:1 Status:boolean:1", Members::Known},
    {RowKind::Class, "RetornoOfPaginacaoOfDadosNotaFiscalgj5B5PAD51p1vPsU2", "dc:SGT.WebService", "RetornoOfPaginacaoOfDadosNotaFiscalgj5B5PAD51p1vPsU", nullptr, "CodigoMensagem:int32:1 DataRetorno:text:5 Mensagem:text:5 Objeto:PaginacaoOfDadosNotaFiscalgj5B5PAD:5 Status:boolean:1", Members::Known},
};


// The order of the fields is fixed by position: name, interfaces, types, item names, the group of
// numbers and the flag. The item names stay in place as an empty span, since leaving them out
// would shift the numbers into their position.
const UnitTable kTable{
    "WSNFe", kInterfaces, kTypes, std::span<const ItemNameRow>{},
    {174, 30, 50, 32, 0},
    true,
};

// Load-time sections run on the loading thread only; a plain counter is enough.
int gInitCount = 0;

} // namespace

// The only name in this unit with external linkage; the tables and the counter cannot be reached
// from other translation units. Whoever loads the unit therefore goes through this function.
void WSNFeInitialize()
{
    // Test and increment happen in one expression, so a nested call made while registerUnit is
    // still running would already find 1 and return.
    if (gInitCount++ > 0)
        return;
    // The tables are passed as they stand, with no check here that a type named in kOperations has
    // a row in kTypes. A mistyped type name would still compile, because it is only a string.
    registerUnit(kTable);
}

} // namespace services
