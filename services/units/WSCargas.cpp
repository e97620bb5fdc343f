/*
 * Describes a SOAP service as constant tables and hands them to the unit loader once. The tables
 * build on each other: operation rows name parameter and result types by local name, the interface
 * row points at the operations, the type rows tie local names to wire names, and kTable gathers it
 * all. Nothing here makes a call; the sole action is WSCargasInitialize passing kTable to
 * registerUnit. The tables and the counter sit in an unnamed namespace, so other units can reuse
 * the same identifiers as long as each unit is compiled as its own translation unit.
 */
#include "services/BindingUnits.h"

#include "services/UnitLoader.h"

// Binding of the freight platform's ICargas service. Operations without
// parameters here are those whose parameters the peer has not published to us:
// they register their return element only.

namespace services {

namespace {

// Columns are operation name, parameter list, result type. A parameter list is split by spaces and
// each entry by a colon, so AgruparCargas takes one parameter, ProtocoloCargas, of type
// ArrayOfint, and answers with RetornoOfint2. Names and their letter case belong to the peer: a
// spelling such as InformarSinitroAvariaCarga must stay as it is to reach the same operation. The
// question mark is part of the type: CriarFaixaTemperatura takes faixaInicial as decimal,
// AtualizarFaixaTemperatura as decimal?. The last two columns are independent, since
// BuscarCargasAguardandoConfirmacaoCancelamento lists parameters but has no result type.
const OperationRow kOperations[] = {
    {"GerarEncaixeRetira", "carregamentoIntegracao:Carregamento4", "RetornoOfArrayOfProtocolosVQbIXuKl2"},
    {"AtualizarPLPeObejtoPostalCorreios", "postagensCorreios:ArrayOfPostagemCorreios", "RetornoOfboolean2"},
    {"RecebimentoBooking", nullptr, nullptr},
    {"SolicitarPreCalculoCarga", nullptr, nullptr},
    {"InformarRotaCarga", nullptr, nullptr},
    {"IntegrarValePedagioCarga", nullptr, nullptr},
    {"InformarDadosTransporteCarga", nullptr, nullptr},
    {"InformarEmbarqueContainer", nullptr, nullptr},
    {"GerarCarregamento", nullptr, nullptr},
    {"AjustarDatasPedido", nullptr, nullptr},
    {"CallbackIntegracaoBooking", nullptr, nullptr},
    {"SalvarDocumentoTransporte", nullptr, nullptr},
    {"AdicionarCargaCompleta", nullptr, nullptr},
    {"EnviarCancelamentoCarga", nullptr, nullptr},
    {"EnviarCargaDocumentos", nullptr, nullptr},
    {"ConfirmarFrete", nullptr, nullptr},
    {"InformarSeparacaoMercadoria", "protocolo:int32 percentualSeparacao:int32 separacaoMercadoriaConfirmada:boolean", "RetornoOfboolean2"},
    {"SalvarNavioViagemDirecao", nullptr, nullptr},
    {"AlterarQuantidadeContainerBooking", nullptr, nullptr},
    {"BuscarCargasPorTransportador", "", "RetornoOfArrayOfCargaVQbIXuKl2"},
    {"BuscarCargasPorTransportadorV2", "naoRetornarCargasComplementares:boolean?", "RetornoOfArrayOfCargaVQbIXuKl2"},
    {"ConfirmarIntegracaoCargaTransportador", nullptr, nullptr},
    {"EncerrarCarga", nullptr, nullptr},
    {"BuscaTiposDeOperacao", "inicio:int32 limite:int32", "RetornoOfPaginacaoOfTipoOperacaoYCIsJlsP51p1vPsU2"},
    {"BuscarModelosVeiculares", nullptr, nullptr},
    {"BuscarTiposDeCargaEmbarcador", nullptr, nullptr},
    {"ConsultarCargaAtivaPorNumero", nullptr, nullptr},
    {"AtualizarPedido", nullptr, nullptr},
    {"AdicionarCarga", nullptr, nullptr},
    {"AdicionarAgrupamentoDeCargas", nullptr, nullptr},
    {"AgruparCargas", "ProtocoloCargas:ArrayOfint", "RetornoOfint2"},
    {"AtualizarCarga", "cargaIntegracao:CargaIntegracao2 protocolo:Protocolos4", "RetornoOfboolean2"},
    {"AtualizarValorFrete", nullptr, nullptr},
    {"AtualizarStatusPreCarga", nullptr, nullptr},
    {"AtualizarRolagemCarga", nullptr, nullptr},
    {"BuscarCarga", nullptr, nullptr},
    {"BuscarCargasAgrupadasAguardandoIntegracao", nullptr, nullptr},
    {"ConfirmarIntegracaoCargasAgrupadas", nullptr, nullptr},
    {"BuscarSituacaoCarga", nullptr, nullptr},
    {"BuscarDocumentacao", nullptr, nullptr},
    {"BuscarDocumentacoesPendentesIntegracao", nullptr, nullptr},
    {"BuscarCargasPendentesIntegracao", "inicio:int32 limite:int32 codigoIntegracaoTipoOperacao:text codigoIntegracaoFilial:text", "RetornoOfPaginacaoOfProtocolosVQbIXuKl51p1vPsU2"},
    {"BuscarCargasRedespachoPendenteIntegracao", nullptr, nullptr},
    {"AdicionarPedido", nullptr, nullptr},
    {"TransferirPedidoEntreCargas", nullptr, nullptr},
    {"RemoverPedido", nullptr, nullptr},
    {"ConfirmarIntegracaoCarga", nullptr, nullptr},
    {"FecharCarga", nullptr, nullptr},
    {"AverbarCarga", "protocoloIntegracaoCarga:int32 codigoBooking:int32 numeroBooking:text codigoOrdemServico:int32 numeroOrgemServico:text forma:FormaAverbacaoCTE novoValorMercadoria:decimal", "RetornoOfboolean2"},
    {"BloquearCancelamentoCarga", nullptr, nullptr},
    {"InformarSinitroAvariaCarga", nullptr, nullptr},
    {"BuscarCargasAguardandoConfirmacaoCancelamento", "inicio:int32 limite:int32", nullptr},
    {"ConfirmarRecebimentoCancelamentoCarga", nullptr, nullptr},
    {"SolicitarCancelamentoDaCarga", "protocoloIntegracaoCarga:int32 motivoDoCancelamento:text usuarioERPSolicitouCancelamento:text", "RetornoOfRetornoSolicitacaoCancelamentoTRAZTvlX2"},
    {"SolicitarCancelamentoDosDocumentosDaCarga", nullptr, nullptr},
    {"SolicitarCancelamentoDoPedido", nullptr, nullptr},
    {"ConsultarDetalhesCancelamentoDaCarga", nullptr, nullptr},
    {"ConsultarDetalhesCancelamentoDocumentosDaCarga", nullptr, nullptr},
    {"ConsultarRateioFreteProdutos", nullptr, nullptr},
    {"BuscarCargaPorCodigosIntegracao", nullptr, nullptr},
    {"BuscarResumoCargaPorCodigosIntegracao", nullptr, nullptr},
    {"BuscarCarregamentoEmMontagemPendenteIntegracao", nullptr, nullptr},
    {"BuscarCarregamentosPendentesIntegracao", nullptr, nullptr},
    {"BuscarPreCarga", nullptr, nullptr},
    {"ConfirmarIntegracaoCarregamento", nullptr, nullptr},
    {"ConfirmarIntegracaoCarregamentoEmMontagem", nullptr, nullptr},
    {"VincularCargas", nullptr, nullptr},
    {"BloquearCargaFilaCarregamento", nullptr, nullptr},
    {"LiberarCargaFilaCarregamento", nullptr, nullptr},
    {"LiberarEmissaoSemNFe", nullptr, nullptr},
    {"SolicitarEnvioEmailDocumentosDaCarga", nullptr, nullptr},
    {"ConfirmarImpressaoCarga", nullptr, nullptr},
    {"ConfirmarIntegracaoCargaComCanhotosDigitalizados", nullptr, nullptr},
    {"AlterarNumeroCarga", nullptr, nullptr},
    {"RemoverOutrosNumerosCarga", nullptr, nullptr},
    {"ConsultarCargaPedido", nullptr, nullptr},
    {"InformarInicioViagemCarga", nullptr, nullptr},
    {"BuscarCargasCanceladasPorTransportador", nullptr, nullptr},
    {"ConfirmarIntegracaoCancelamentoTransportador", nullptr, nullptr},
    {"BuscarDiarioBordo", nullptr, nullptr},
    {"AlterarPedido", nullptr, nullptr},
    {"AtualizarModeloVeicularCarga", nullptr, nullptr},
    {"BuscarReciboValePedagio", nullptr, nullptr},
    {"BuscarListaReciboValePedagio", nullptr, nullptr},
    {"BuscarDocumentoCIOT", nullptr, nullptr},
    {"ConsultarAlteracoesPedidosFinalizadas", nullptr, nullptr},
    {"BuscarCargasComCanhotosDigitalizados", nullptr, nullptr},
    {"CriarFaixaTemperatura", "codigoIntegracao:text descricao:text faixaInicial:decimal faixaFinal:decimal", "RetornoOfboolean2"},
    {"AtualizarFaixaTemperatura", "codigoIntegracao:text descricao:text faixaInicial:decimal? faixaFinal:decimal?", "RetornoOfboolean2"},
    {"BuscarEDINotfisCargas", nullptr, nullptr},
    {"BuscarAgrupamentoCarga", nullptr, nullptr},
    {"ConfirmarConsultaAlteracoesPedidosFinalizadas", nullptr, nullptr},
    {"BuscarCargaPedidoDestinado", nullptr, nullptr},
    {"BuscarDetalhesValePedagio", nullptr, nullptr},
    {"ConfirmarIntegracaoCargaPedidoDestinado", nullptr, nullptr},
    {"DisponibilizarCargaPedidosDestinadoParaSeparacao", nullptr, nullptr},
    {"BuscarCargaPorTransportador", nullptr, nullptr},
    {"SalvarProduto", nullptr, nullptr},
    {"IniciarViagem", "chaveCTe:text dataInicioViagem:text nomeEmpurrador:text", "RetornoOfboolean2"},
    {"FinalizarViagem", nullptr, nullptr},
    {"AtualizarPrevisaoEntrega", nullptr, nullptr},
};

// The fourth column is a template for the action of a call: %operationName% stands for the name
// from kOperations, so FecharCarga gives {T}ICargas/FecharCarga. The part in braces repeats the
// second column, and the two have to change together. The last column is the same namespace that
// the RetornoOf rows of kTypes use, which ties the answers to this interface.
const InterfaceRow kInterfaces[] = {
    {"ICargas", "T", "utf-8", "{T}ICargas/%operationName%", true, ParamRule::Contract, kOperations, "dc:SGT.WebService"},
};

// The second column is the local name that kOperations uses, the fourth the wire name. Only the
// final digit separates them: RetornoOfPaginacaoOfProtocolosVQbIXuKl51p1vPsU2 loses its closing 2,
// while the 51p1 inside belongs to the wire name. Each result type named in kOperations has a row
// here, so a new result type needs one too. A null member list has two readings, told apart by the
// Members value: Protocolos4 is Unknown, whereas Protocolos2 is Known and points to Protocolos4,
// which stands before it. The RetornoOf rows differ from each other only in the type and number of
// Objeto.
const TypeRow kTypes[] = {
    {RowKind::Class, "Carregamento4", "dc:Dominio.ObjetosDeValor.WebService.Carregamento.EncaixeRetira", "Carregamento", nullptr, nullptr, Members::Unknown},
    {RowKind::Class, "CargaIntegracao2", "dc:Dominio.ObjetosDeValor.WebService.Carga", "CargaIntegracao", nullptr, nullptr, Members::Unknown},
    // path chosen among the wire name's paths
    {RowKind::Class, "Protocolos4", "dc:Dominio.ObjetosDeValor.WebService.Carga", "Protocolos", nullptr, nullptr, Members::Unknown},
    // path chosen among the wire name's paths
    {RowKind::Class, "Protocolos2", "dc:Dominio.ObjetosDeValor.WebService.Carga", "Protocolos", "Protocolos4", nullptr, Members::Known, true},
    {RowKind::Class, "RetornoOfArrayOfProtocolosVQbIXuKl2", "dc:SGT.WebService", "RetornoOfArrayOfProtocolosVQbIXuKl", nullptr, "CodigoMensagem:int32:1 DataRetorno:text:5 Mensagem:text:5 Objeto:ArrayOfProtocolos:5 Status:boolean:1", Members::Known},
    {RowKind::Class, "RetornoOfboolean2", "dc:SGT.WebService", "RetornoOfboolean", nullptr, "CodigoMensagem:int32:1 DataRetorno:text:5 Mensagem:text:5 Objeto:boolean:1 Status:boolean:1", Members::Known},
    {RowKind::Class, "RetornoOfArrayOfCargaVQbIXuKl2", "dc:SGT.WebService", "RetornoOfArrayOfCargaVQbIXuKl", nullptr, "CodigoMensagem:int32:1 DataRetorno:text:5 Mensagem:text:5 Objeto:ArrayOfCarga:5 Status:boolean:1", Members::Known},
    {RowKind::Class, "RetornoOfPaginacaoOfTipoOperacaoYCIsJlsP51p1vPsU2", "dc:SGT.WebService", "RetornoOfPaginacaoOfTipoOperacaoYCIsJlsP51p1vPsU", nullptr, "CodigoMensagem:int32:1 DataRetorno:text:5 Mensagem:text:5 Objeto:PaginacaoOfTipoOperacaoYCIsJlsP:5 Status:boolean:1", Members::Known},
    {RowKind::Class, "RetornoOfint2", "dc:SGT.WebService", "RetornoOfint", nullptr, "CodigoMensagem:int32:1 DataRetorno:text:5 Mensagem:text:5 Objeto:int32:1 Status:boolean:1", Members::Known},
    {RowKind::Class, "RetornoOfPaginacaoOfProtocolosVQbIXuKl51p1vPsU2", "dc:SGT.WebService", "RetornoOfPaginacaoOfProtocolosVQbIXuKl51p1vPsU", nullptr, "CodigoMensagem:int32:1 DataRetorno:text:5 Mensagem:text:5 Objeto:PaginacaoOfProtocolosVQbIXuKl:5 Status:boolean:1", Members::Known},
    {RowKind::Class, "RetornoOfRetornoSolicitacaoCancelamentoTRAZTvlX2", "dc:SGT.WebService", "RetornoOfRetornoSolicitacaoCancelamentoTRAZTvlX", nullptr, "CodigoMensagem:int32:1 DataRetorno:text:5 Mensagem:text:5 Objeto:RetornoSolicitacaoCancelamento:1 Status:boolean:1", Members::Known},
};


// Must follow the arrays it names, as C++ needs them declared first. There are no item name rows,
// and because C++ has no arrays of length zero, that is written as an empty span. The five numbers
// are not the sizes of the tables above: kTypes, for one, has 11 rows. The closing true is set in
// the units whose interface uses ParamRule::Contract and left to its default in the others.
const UnitTable kTable{
    "WSCargas", kInterfaces, kTypes, std::span<const ItemNameRow>{},
    {468, 89, 91, 117, 0},
    true,
};

// Load-time sections run on the loading thread only; a plain counter is enough.
int gInitCount = 0;

} // namespace

// Can be called more than once; the first call does the registration and later ones only raise the
// counter. There is no counterpart that lowers it, so the unit stays registered until the process
// ends.
void WSCargasInitialize()
{
    // The postfix increment compares the old value: the first call sees 0 and goes on, the second
    // sees 1 and returns. The counter is raised before the registration runs, so if registerUnit
    // left by an exception, a later call would return here without trying again.
    if (gInitCount++ > 0)
        return;
    // Passes an object with static storage duration, as are the arrays behind it, so references
    // into the tables remain valid after this function returns.
    registerUnit(kTable);
}

} // namespace services
