/*
 * Lays out one remote service as constant tables and hands them to the unit loader once.
 * kOperations names its parameter and result types as text, and apart from simple ones such as
 * int32 those texts are keys into kTypes, whose rows point at each other again through item and
 * base names. kInterfaces ties the operations to an encoding and an action pattern, and kTable
 * joins interface and types under the unit's name. The compiler checks none of these names, so a
 * renamed type has to be changed in every string that uses it. The tables reach the loader only
 * when ApisulLogInitialize runs, and gInitCount lets repeated calls pass without registering
 * again.
 */
#include "services/BindingUnits.h"

#include "services/UnitLoader.h"

// Binding of the risk-management firm's trip-monitoring service (SMP). Every
// wire type is declared twice: the type class (suffix 2) that holds the
// members, and the element class registered under the wire name. Every answer
// class derives from RetornoMensagemModelo2, so each carries TransacaoOk and
// the three message lists.

namespace services {

namespace {

// Each row holds the operation name, its parameters and its result type. Parameters are name:type
// pairs split by spaces, so neither part can contain a space. InserePontoSMP reads as token of
// type int32, then listPontoSMP of type ArrayOfSMPPontoModeloIntegracao, then idSMP of type int64.
// Class types are named by their suffix 2 row; arrays have a single row and take no suffix, so
// SMPModeloIntegracao without the 2 would name the element class instead. Every operation takes
// token first, and BuscaListaSMP takes nothing else. The result column also names suffix 2
// classes, so a new operation needs its answer class in kTypes as well.
const OperationRow kOperations[] = {
    {"InsereSMP", "token:int32 smp:SMPModeloIntegracao2", "RetornoInsereSMP2"},
    {"BuscaSMP", "token:int32 buscaSMPModeloIntegracao:BuscaSMPModeloIntegracao2", "RetornoBuscaSMP2"},
    {"BuscaListaSMP", "token:int32", "RetornoBuscaListaSMP2"},
    {"CancelaSMP", "token:int32 cancelaSMPModeloIntegracao:CancelaSMPModeloIntegracao2", "RetornoCancelaSMP2"},
    {"InserePontoSMP", "token:int32 listPontoSMP:ArrayOfSMPPontoModeloIntegracao idSMP:int64", "RetornoInserePontoSMP2"},
    {"FinalizaSMP", "token:int32 finalizaSMPModeloIntegracao:FinalizaSMPModeloIntegracao2", "RetornoFinalizaSMP2"},
    {"BuscaTiposCarga", "token:int32 buscaTiposCargaModeloIntegracao:BuscaTiposCargaModeloIntegracao2", "RetornoBuscaTiposCarga2"},
    {"BuscaTipoCarga", "token:int32 buscaTipoCargaModeloIntegracao:BuscaTipoCargaModeloIntegracao2", "RetornoBuscaTipoCarga2"},
    {"BuscaSMPPlanoViagem", "token:int32 buscaSMPPlanoViagem:BuscaSMPPlanoViagemModeloIntegracao2", "RetornoBuscaSMPPlanoViagem2"},
    {"AtualizaPreSMPCarregamento", "token:int32 preSMPModeloIntegracao:PreSMPCarregamentoModeloIntegracao2", "RetornoAtualizaPreSMPCarregamento2"},
    {"ReprogramaSMP", "token:int32 reprogramacaoModeloIntegracao:ReprogramaSMPModeloIntegracao2", "RetornoReprogramaSMP2"},
    {"InserePreSMP", "token:int32 preSMP:PreSMPModeloIntegracao2", "RetornoInserePreSMP2"},
};

// %operationName% is the slot for the operation's name: InsereSMP gives {T}ISMP/InsereSMP and
// CancelaSMP gives {T}ISMP/CancelaSMP, with the {T} part still to be filled. Renaming a row in
// kOperations therefore changes its action too. ISMP is written twice, as the interface name and
// inside the pattern, and nothing ties the two together, so they have to be edited as a pair.
// kOperations is passed whole with no row count beside it, so adding an operation needs no change
// in this row.
const InterfaceRow kInterfaces[] = {
    {"ISMP", "T", "utf-8", "{T}ISMP/%operationName%", true, ParamRule::Contract, kOperations},
};

// The fifth column is the item type in an Array row and the base type in a Class row. The sixth
// lists the row's own members as name:type:number; inherited ones stay with the base.
// RetornoInsereSMP2 thus gets MensagensAviso and MensagensSucesso from RetornoMensagemModelo2, and
// MensagensErro and TransacaoOk one step further up from RetornoModelo2. A null list beside
// Members::Known means the row adds nothing, as in each element class; beside Members::Unknown it
// means the members are not known. Both rows of a pair share one wire name, and the closing true
// marks the element row. Rows may name types that stand further down.
const TypeRow kTypes[] = {
    {RowKind::Array, "ArrayOfPreSMPPontoModeloIntegracao", "dc:ApisulLog.Negocio.Integracao.Modelo.REST.PreSMP", nullptr, "PreSMPPontoModeloIntegracao2", nullptr, Members::Known},
    {RowKind::Array, "ArrayOfPreSMPVeiculoModeloIntegracao", "dc:ApisulLog.Negocio.Integracao.Modelo.REST.PreSMP", nullptr, "PreSMPVeiculoModeloIntegracao2", nullptr, Members::Known},
    {RowKind::Array, "ArrayOfPreSMPRastreadorModeloIntegracao", "dc:ApisulLog.Negocio.Integracao.Modelo.REST.PreSMP", nullptr, "PreSMPRastreadorModeloIntegracao2", nullptr, Members::Known},
    {RowKind::Array, "ArrayOfPreSMPMotoristaModeloIntegracao", "dc:ApisulLog.Negocio.Integracao.Modelo.REST.PreSMP", nullptr, "PreSMPMotoristaModeloIntegracao2", nullptr, Members::Known},
    {RowKind::Array, "ArrayOfPreSMPPontoCargaModeloIntegracao", "dc:ApisulLog.Negocio.Integracao.Modelo.REST.PreSMP", nullptr, "PreSMPPontoCargaModeloIntegracao2", nullptr, Members::Known},
    {RowKind::Array, "ArrayOfSMPPlanoViagemModeloIntegracao", "dc:ApisulLog.Integracao.Modelo", nullptr, "SMPPlanoViagemModeloIntegracao2", nullptr, Members::Known},
    {RowKind::Array, "ArrayOfSMPPlanoViagemPontoInteresseModeloIntegracao", "dc:ApisulLog.Integracao.Modelo", nullptr, "SMPPlanoViagemPontoInteresseModeloIntegracao2", nullptr, Members::Known},
    {RowKind::Array, "ArrayOfSMPResumidaModeloIntegracao", "dc:ApisulLog.Integracao.Modelo", nullptr, "SMPResumidaModeloIntegracao2", nullptr, Members::Known},
    {RowKind::Array, "ArrayOfTipoCargaModeloIntegracao", "dc:ApisulLog.Integracao.Modelo", nullptr, "TipoCargaModeloIntegracao2", nullptr, Members::Known},
    {RowKind::Array, "ArrayOfSMPPontoReprogramacaoModeloIntegracao", "dc:ApisulLog.Integracao.Modelo", nullptr, "SMPPontoReprogramacaoModeloIntegracao2", nullptr, Members::Known},
    {RowKind::Array, "ArrayOfMotoristaModeloIntegracao", "dc:ApisulLog.Integracao.Modelo", nullptr, "MotoristaModeloIntegracao2", nullptr, Members::Known},
    {RowKind::Array, "ArrayOfSMPPontoModeloIntegracao", "dc:ApisulLog.Integracao.Modelo", nullptr, "SMPPontoModeloIntegracao2", nullptr, Members::Known},
    {RowKind::Array, "ArrayOfVeiculoModeloIntegracao", "dc:ApisulLog.Integracao.Modelo", nullptr, "VeiculoModeloIntegracao2", nullptr, Members::Known},
    {RowKind::Array, "ArrayOfRastreadorModeloIntegracao", "dc:ApisulLog.Integracao.Modelo", nullptr, "RastreadorModeloIntegracao2", nullptr, Members::Known},
    {RowKind::Array, "ArrayOfSMPPontoCargaModeloIntegracao", "dc:ApisulLog.Integracao.Modelo", nullptr, "SMPPontoCargaModeloIntegracao2", nullptr, Members::Known},
    {RowKind::Array, "ArrayOfSMPPontoDocumentoSMPModeloIntegracao", "dc:ApisulLog.Integracao.Modelo", nullptr, "SMPPontoDocumentoSMPModeloIntegracao2", nullptr, Members::Known},
    {RowKind::Array, "ArrayOfCoordenada", "dc:ApisulLog.Integracao.Modelo", nullptr, "Coordenada2", nullptr, Members::Known},
    {RowKind::Array, "ArrayOfFiltroBuscaSMPPlanoViagem", "dc:ApisulLog.Modelo.Filtro.SMPPlanoViagem", nullptr, "FiltroBuscaSMPPlanoViagem2", nullptr, Members::Known},
    {RowKind::Array, "ArrayOfRetornoMensagem", "dc:ApisulLog.Modelo.Retorno", nullptr, "RetornoMensagem2", nullptr, Members::Known},
    {RowKind::Class, "BaseModeloIntegracao2", "dc:ApisulLog.Integracao.Modelo", "BaseModeloIntegracao", nullptr, nullptr, Members::Known},
    {RowKind::Class, "BaseModeloIntegracao", "dc:ApisulLog.Integracao.Modelo", "BaseModeloIntegracao", "BaseModeloIntegracao2", nullptr, Members::Known, true},
    {RowKind::Class, "BuscaSMPModeloIntegracao2", "dc:ApisulLog.Integracao.Modelo.Chamada", "BuscaSMPModeloIntegracao", nullptr, nullptr, Members::Unknown},
    {RowKind::Class, "BuscaSMPModeloIntegracao", "dc:ApisulLog.Integracao.Modelo.Chamada", "BuscaSMPModeloIntegracao", "BuscaSMPModeloIntegracao2", nullptr, Members::Known, true},
    {RowKind::Class, "BuscaSMPPlanoViagemModeloIntegracao2", "dc:ApisulLog.Integracao.Modelo.Chamada", "BuscaSMPPlanoViagemModeloIntegracao", nullptr, nullptr, Members::Unknown},
    {RowKind::Class, "BuscaSMPPlanoViagemModeloIntegracao", "dc:ApisulLog.Integracao.Modelo.Chamada", "BuscaSMPPlanoViagemModeloIntegracao", "BuscaSMPPlanoViagemModeloIntegracao2", nullptr, Members::Known, true},
    {RowKind::Class, "BuscaTipoCargaModeloIntegracao2", "dc:ApisulLog.Integracao.Modelo.Chamada", "BuscaTipoCargaModeloIntegracao", nullptr, nullptr, Members::Unknown},
    {RowKind::Class, "BuscaTipoCargaModeloIntegracao", "dc:ApisulLog.Integracao.Modelo.Chamada", "BuscaTipoCargaModeloIntegracao", "BuscaTipoCargaModeloIntegracao2", nullptr, Members::Known, true},
    {RowKind::Class, "BuscaTiposCargaModeloIntegracao2", "dc:ApisulLog.Integracao.Modelo.Chamada", "BuscaTiposCargaModeloIntegracao", nullptr, nullptr, Members::Unknown},
    {RowKind::Class, "BuscaTiposCargaModeloIntegracao", "dc:ApisulLog.Integracao.Modelo.Chamada", "BuscaTiposCargaModeloIntegracao", "BuscaTiposCargaModeloIntegracao2", nullptr, Members::Known, true},
    {RowKind::Class, "CancelaSMPModeloIntegracao2", "dc:ApisulLog.Integracao.Modelo.Chamada", "CancelaSMPModeloIntegracao", nullptr, nullptr, Members::Unknown},
    {RowKind::Class, "CancelaSMPModeloIntegracao", "dc:ApisulLog.Integracao.Modelo.Chamada", "CancelaSMPModeloIntegracao", "CancelaSMPModeloIntegracao2", nullptr, Members::Known, true},
    {RowKind::Class, "Coordenada2", "dc:ApisulLog.Integracao.Modelo", "Coordenada", nullptr, nullptr, Members::Unknown},
    {RowKind::Class, "Coordenada", "dc:ApisulLog.Integracao.Modelo", "Coordenada", "Coordenada2", nullptr, Members::Known, true},
    {RowKind::Class, "FiltroBuscaSMPPlanoViagem2", "dc:ApisulLog.Modelo.Filtro.SMPPlanoViagem", "FiltroBuscaSMPPlanoViagem", nullptr, nullptr, Members::Unknown},
    {RowKind::Class, "FiltroBuscaSMPPlanoViagem", "dc:ApisulLog.Modelo.Filtro.SMPPlanoViagem", "FiltroBuscaSMPPlanoViagem", "FiltroBuscaSMPPlanoViagem2", nullptr, Members::Known, true},
    {RowKind::Class, "FinalizaSMPModeloIntegracao2", "dc:ApisulLog.Integracao.Modelo.Chamada", "FinalizaSMPModeloIntegracao", nullptr, nullptr, Members::Unknown},
    {RowKind::Class, "FinalizaSMPModeloIntegracao", "dc:ApisulLog.Integracao.Modelo.Chamada", "FinalizaSMPModeloIntegracao", "FinalizaSMPModeloIntegracao2", nullptr, Members::Known, true},
    {RowKind::Class, "MotoristaModeloIntegracao2", "dc:ApisulLog.Integracao.Modelo", "MotoristaModeloIntegracao", nullptr, nullptr, Members::Unknown},
    {RowKind::Class, "MotoristaModeloIntegracao", "dc:ApisulLog.Integracao.Modelo", "MotoristaModeloIntegracao", "MotoristaModeloIntegracao2", nullptr, Members::Known, true},
    {RowKind::Class, "PreSMPCarregamentoModeloIntegracao2", "dc:ApisulLog.Integracao.Modelo", "PreSMPCarregamentoModeloIntegracao", nullptr, nullptr, Members::Unknown},
    {RowKind::Class, "PreSMPCarregamentoModeloIntegracao", "dc:ApisulLog.Integracao.Modelo", "PreSMPCarregamentoModeloIntegracao", "PreSMPCarregamentoModeloIntegracao2", nullptr, Members::Known, true},
    {RowKind::Class, "PreSMPModeloIntegracao2", "dc:ApisulLog.Negocio.Integracao.Modelo.REST.PreSMP", "PreSMPModeloIntegracao", nullptr, nullptr, Members::Unknown},
    {RowKind::Class, "PreSMPModeloIntegracao", "dc:ApisulLog.Negocio.Integracao.Modelo.REST.PreSMP", "PreSMPModeloIntegracao", "PreSMPModeloIntegracao2", nullptr, Members::Known, true},
    {RowKind::Class, "PreSMPMotoristaModeloIntegracao2", "dc:ApisulLog.Negocio.Integracao.Modelo.REST.PreSMP", "PreSMPMotoristaModeloIntegracao", nullptr, nullptr, Members::Unknown},
    {RowKind::Class, "PreSMPMotoristaModeloIntegracao", "dc:ApisulLog.Negocio.Integracao.Modelo.REST.PreSMP", "PreSMPMotoristaModeloIntegracao", "PreSMPMotoristaModeloIntegracao2", nullptr, Members::Known, true},
    {RowKind::Class, "PreSMPPontoCargaModeloIntegracao2", "dc:ApisulLog.Negocio.Integracao.Modelo.REST.PreSMP", "PreSMPPontoCargaModeloIntegracao", nullptr, nullptr, Members::Unknown},
    {RowKind::Class, "PreSMPPontoCargaModeloIntegracao", "dc:ApisulLog.Negocio.Integracao.Modelo.REST.PreSMP", "PreSMPPontoCargaModeloIntegracao", "PreSMPPontoCargaModeloIntegracao2", nullptr, Members::Known, true},
    {RowKind::Class, "PreSMPPontoModeloIntegracao2", "dc:ApisulLog.Negocio.Integracao.Modelo.REST.PreSMP", "PreSMPPontoModeloIntegracao", nullptr, nullptr, Members::Unknown},
    {RowKind::Class, "PreSMPPontoModeloIntegracao", "dc:ApisulLog.Negocio.Integracao.Modelo.REST.PreSMP", "PreSMPPontoModeloIntegracao", "PreSMPPontoModeloIntegracao2", nullptr, Members::Known, true},
    {RowKind::Class, "PreSMPRastreadorModeloIntegracao2", "dc:ApisulLog.Negocio.Integracao.Modelo.REST.PreSMP", "PreSMPRastreadorModeloIntegracao", nullptr, nullptr, Members::Unknown},
    {RowKind::Class, "PreSMPRastreadorModeloIntegracao", "dc:ApisulLog.Negocio.Integracao.Modelo.REST.PreSMP", "PreSMPRastreadorModeloIntegracao", "PreSMPRastreadorModeloIntegracao2", nullptr, Members::Known, true},
    {RowKind::Class, "PreSMPVeiculoModeloIntegracao2", "dc:ApisulLog.Negocio.Integracao.Modelo.REST.PreSMP", "PreSMPVeiculoModeloIntegracao", nullptr, nullptr, Members::Unknown},
    {RowKind::Class, "PreSMPVeiculoModeloIntegracao", "dc:ApisulLog.Negocio.Integracao.Modelo.REST.PreSMP", "PreSMPVeiculoModeloIntegracao", "PreSMPVeiculoModeloIntegracao2", nullptr, Members::Known, true},
    {RowKind::Class, "RastreadorModeloIntegracao2", "dc:ApisulLog.Integracao.Modelo", "RastreadorModeloIntegracao", nullptr, nullptr, Members::Unknown},
    {RowKind::Class, "RastreadorModeloIntegracao", "dc:ApisulLog.Integracao.Modelo", "RastreadorModeloIntegracao", "RastreadorModeloIntegracao2", nullptr, Members::Known, true},
    {RowKind::Class, "ReprogramaSMPModeloIntegracao2", "dc:ApisulLog.Integracao.Modelo", "ReprogramaSMPModeloIntegracao", nullptr, nullptr, Members::Unknown},
    {RowKind::Class, "ReprogramaSMPModeloIntegracao", "dc:ApisulLog.Integracao.Modelo", "ReprogramaSMPModeloIntegracao", "ReprogramaSMPModeloIntegracao2", nullptr, Members::Known, true},
    {RowKind::Class, "RetornoAtualizaPreSMPCarregamento2", "dc:ApisulLog.Integracao.Modelo.Retorno", "RetornoAtualizaPreSMPCarregamento", "RetornoMensagemModelo2", nullptr, Members::Unknown},
    {RowKind::Class, "RetornoAtualizaPreSMPCarregamento", "dc:ApisulLog.Integracao.Modelo.Retorno", "RetornoAtualizaPreSMPCarregamento", "RetornoAtualizaPreSMPCarregamento2", nullptr, Members::Known, true},
    {RowKind::Class, "RetornoBuscaListaSMP2", "dc:ApisulLog.Integracao.Modelo.Retorno", "RetornoBuscaListaSMP", "RetornoMensagemModelo2", nullptr, Members::Unknown},
    {RowKind::Class, "RetornoBuscaListaSMP", "dc:ApisulLog.Integracao.Modelo.Retorno", "RetornoBuscaListaSMP", "RetornoBuscaListaSMP2", nullptr, Members::Known, true},
    {RowKind::Class, "RetornoBuscaSMP2", "dc:ApisulLog.Integracao.Modelo.Retorno", "RetornoBuscaSMP", "RetornoMensagemModelo2", nullptr, Members::Unknown},
    {RowKind::Class, "RetornoBuscaSMP", "dc:ApisulLog.Integracao.Modelo.Retorno", "RetornoBuscaSMP", "RetornoBuscaSMP2", nullptr, Members::Known, true},
    {RowKind::Class, "RetornoBuscaSMPPlanoViagem2", "dc:ApisulLog.Integracao.Modelo.Retorno", "RetornoBuscaSMPPlanoViagem", "RetornoMensagemModelo2", nullptr, Members::Unknown},
    {RowKind::Class, "RetornoBuscaSMPPlanoViagem", "dc:ApisulLog.Integracao.Modelo.Retorno", "RetornoBuscaSMPPlanoViagem", "RetornoBuscaSMPPlanoViagem2", nullptr, Members::Known, true},
    {RowKind::Class, "RetornoBuscaTipoCarga2", "dc:ApisulLog.Integracao.Modelo.Retorno", "RetornoBuscaTipoCarga", "RetornoMensagemModelo2", nullptr, Members::Unknown},
    {RowKind::Class, "RetornoBuscaTipoCarga", "dc:ApisulLog.Integracao.Modelo.Retorno", "RetornoBuscaTipoCarga", "RetornoBuscaTipoCarga2", nullptr, Members::Known, true},
    {RowKind::Class, "RetornoBuscaTiposCarga2", "dc:ApisulLog.Integracao.Modelo.Retorno", "RetornoBuscaTiposCarga", "RetornoMensagemModelo2", nullptr, Members::Unknown},
    {RowKind::Class, "RetornoBuscaTiposCarga", "dc:ApisulLog.Integracao.Modelo.Retorno", "RetornoBuscaTiposCarga", "RetornoBuscaTiposCarga2", nullptr, Members::Known, true},
    {RowKind::Class, "RetornoCancelaSMP2", "dc:ApisulLog.Integracao.Modelo.Retorno", "RetornoCancelaSMP", "RetornoMensagemModelo2", nullptr, Members::Unknown},
    {RowKind::Class, "RetornoCancelaSMP", "dc:ApisulLog.Integracao.Modelo.Retorno", "RetornoCancelaSMP", "RetornoCancelaSMP2", nullptr, Members::Known, true},
    {RowKind::Class, "RetornoFinalizaSMP2", "dc:ApisulLog.Integracao.Modelo.Retorno", "RetornoFinalizaSMP", "RetornoMensagemModelo2", nullptr, Members::Unknown},
    {RowKind::Class, "RetornoFinalizaSMP", "dc:ApisulLog.Integracao.Modelo.Retorno", "RetornoFinalizaSMP", "RetornoFinalizaSMP2", nullptr, Members::Known, true},
    {RowKind::Class, "RetornoInserePontoSMP2", "dc:ApisulLog.Integracao.Modelo.Retorno", "RetornoInserePontoSMP", "RetornoMensagemModelo2", nullptr, Members::Unknown},
    {RowKind::Class, "RetornoInserePontoSMP", "dc:ApisulLog.Integracao.Modelo.Retorno", "RetornoInserePontoSMP", "RetornoInserePontoSMP2", nullptr, Members::Known, true},
    {RowKind::Class, "RetornoInserePreSMP2", "dc:ApisulLog.Negocio.Integracao.Modelo.Retorno", "RetornoInserePreSMP", "RetornoMensagemModelo2", nullptr, Members::Unknown},
    {RowKind::Class, "RetornoInserePreSMP", "dc:ApisulLog.Negocio.Integracao.Modelo.Retorno", "RetornoInserePreSMP", "RetornoInserePreSMP2", nullptr, Members::Known, true},
    {RowKind::Class, "RetornoInsereSMP2", "dc:ApisulLog.Integracao.Modelo.Retorno", "RetornoInsereSMP", "RetornoMensagemModelo2", nullptr, Members::Unknown},
    {RowKind::Class, "RetornoInsereSMP", "dc:ApisulLog.Integracao.Modelo.Retorno", "RetornoInsereSMP", "RetornoInsereSMP2", nullptr, Members::Known, true},
    {RowKind::Class, "RetornoMensagem2", "dc:ApisulLog.Modelo.Retorno", "RetornoMensagem", nullptr, "Codigo:int32:1 Mensagem:text:5", Members::Known},
    {RowKind::Class, "RetornoMensagem", "dc:ApisulLog.Modelo.Retorno", "RetornoMensagem", "RetornoMensagem2", nullptr, Members::Known, true},
    {RowKind::Class, "RetornoMensagemModelo2", "dc:ApisulLog.Modelo.Retorno", "RetornoMensagemModelo", "RetornoModelo2", "MensagensAviso:ArrayOfRetornoMensagem:5 MensagensSucesso:ArrayOfRetornoMensagem:5", Members::Known},
    {RowKind::Class, "RetornoMensagemModelo", "dc:ApisulLog.Modelo.Retorno", "RetornoMensagemModelo", "RetornoMensagemModelo2", nullptr, Members::Known, true},
    {RowKind::Class, "RetornoModelo2", "dc:ApisulLog.Modelo.Retorno", "RetornoModelo", nullptr, "MensagensErro:ArrayOfRetornoMensagem:5 TransacaoOk:boolean:1", Members::Known},
    {RowKind::Class, "RetornoModelo", "dc:ApisulLog.Modelo.Retorno", "RetornoModelo", "RetornoModelo2", nullptr, Members::Known, true},
    {RowKind::Class, "RetornoReprogramaSMP2", "dc:ApisulLog.Integracao.Modelo.Retorno", "RetornoReprogramaSMP", "RetornoMensagemModelo2", nullptr, Members::Unknown},
    {RowKind::Class, "RetornoReprogramaSMP", "dc:ApisulLog.Integracao.Modelo.Retorno", "RetornoReprogramaSMP", "RetornoReprogramaSMP2", nullptr, Members::Known, true},
    {RowKind::Class, "SMPModeloIntegracao2", "dc:ApisulLog.Integracao.Modelo", "SMPModeloIntegracao", "BaseModeloIntegracao2", "AnoSMP:int16:1 CNPJEmbarcador:text:5 CNPJTransportadora:text:5 DataInicioViagem:datetime:1 DocumentoControle:text:5 IdEmitenteEmbarcador:int32:1 IdEmitenteTransportadora:int32:1 IdRota:int32:5 IdSMP:int64:1 IdTipoOperacao:int16:1 Manifesto:text:5 Motoristas:ArrayOfMotoristaModeloIntegracao:5 NomeRota:text:5 NomeSolicitante:text:5 NumeroSMP:int32:1 Observacao:text:5 Pontos:ArrayOfSMPPontoModeloIntegracao:5 Rastreadores:ArrayOfRastreadorModeloIntegracao:5 Status:text:5 Veiculos:ArrayOfVeiculoModeloIntegracao:5", Members::Known},
    {RowKind::Class, "SMPModeloIntegracao", "dc:ApisulLog.Integracao.Modelo", "SMPModeloIntegracao", "SMPModeloIntegracao2", nullptr, Members::Known, true},
    {RowKind::Class, "SMPPlanoViagemModeloIntegracao2", "dc:ApisulLog.Integracao.Modelo", "SMPPlanoViagemModeloIntegracao", nullptr, nullptr, Members::Unknown},
    {RowKind::Class, "SMPPlanoViagemModeloIntegracao", "dc:ApisulLog.Integracao.Modelo", "SMPPlanoViagemModeloIntegracao", "SMPPlanoViagemModeloIntegracao2", nullptr, Members::Known, true},
    {RowKind::Class, "SMPPlanoViagemPontoInteresseModeloIntegracao2", "dc:ApisulLog.Integracao.Modelo", "SMPPlanoViagemPontoInteresseModeloIntegracao", nullptr, nullptr, Members::Unknown},
    {RowKind::Class, "SMPPlanoViagemPontoInteresseModeloIntegracao", "dc:ApisulLog.Integracao.Modelo", "SMPPlanoViagemPontoInteresseModeloIntegracao", "SMPPlanoViagemPontoInteresseModeloIntegracao2", nullptr, Members::Known, true},
    {RowKind::Class, "SMPPontoCargaModeloIntegracao2", "dc:ApisulLog.Integracao.Modelo", "SMPPontoCargaModeloIntegracao", nullptr, nullptr, Members::Unknown},
    {RowKind::Class, "SMPPontoCargaModeloIntegracao", "dc:ApisulLog.Integracao.Modelo", "SMPPontoCargaModeloIntegracao", "SMPPontoCargaModeloIntegracao2", nullptr, Members::Known, true},
    {RowKind::Class, "SMPPontoDocumentoSMPModeloIntegracao2", "dc:ApisulLog.Integracao.Modelo", "SMPPontoDocumentoSMPModeloIntegracao", nullptr, nullptr, Members::Unknown},
    {RowKind::Class, "SMPPontoDocumentoSMPModeloIntegracao", "dc:ApisulLog.Integracao.Modelo", "SMPPontoDocumentoSMPModeloIntegracao", "SMPPontoDocumentoSMPModeloIntegracao2", nullptr, Members::Known, true},
    {RowKind::Class, "SMPPontoModeloIntegracao2", "dc:ApisulLog.Integracao.Modelo", "SMPPontoModeloIntegracao", nullptr, nullptr, Members::Unknown},
    {RowKind::Class, "SMPPontoModeloIntegracao", "dc:ApisulLog.Integracao.Modelo", "SMPPontoModeloIntegracao", "SMPPontoModeloIntegracao2", nullptr, Members::Known, true},
    {RowKind::Class, "SMPPontoReprogramacaoModeloIntegracao2", "dc:ApisulLog.Integracao.Modelo", "SMPPontoReprogramacaoModeloIntegracao", "SMPPontoModeloIntegracao2", nullptr, Members::Unknown},
    {RowKind::Class, "SMPPontoReprogramacaoModeloIntegracao", "dc:ApisulLog.Integracao.Modelo", "SMPPontoReprogramacaoModeloIntegracao", "SMPPontoReprogramacaoModeloIntegracao2", nullptr, Members::Known, true},
    {RowKind::Class, "SMPResumidaModeloIntegracao2", "dc:ApisulLog.Integracao.Modelo", "SMPResumidaModeloIntegracao", nullptr, nullptr, Members::Unknown},
    {RowKind::Class, "SMPResumidaModeloIntegracao", "dc:ApisulLog.Integracao.Modelo", "SMPResumidaModeloIntegracao", "SMPResumidaModeloIntegracao2", nullptr, Members::Known, true},
    {RowKind::Class, "TipoCargaModeloIntegracao2", "dc:ApisulLog.Integracao.Modelo", "TipoCargaModeloIntegracao", nullptr, nullptr, Members::Unknown},
    {RowKind::Class, "TipoCargaModeloIntegracao", "dc:ApisulLog.Integracao.Modelo", "TipoCargaModeloIntegracao", "TipoCargaModeloIntegracao2", nullptr, Members::Known, true},
    {RowKind::Class, "VeiculoModeloIntegracao2", "dc:ApisulLog.Integracao.Modelo", "VeiculoModeloIntegracao", nullptr, nullptr, Members::Unknown},
    {RowKind::Class, "VeiculoModeloIntegracao", "dc:ApisulLog.Integracao.Modelo", "VeiculoModeloIntegracao", "VeiculoModeloIntegracao2", nullptr, Members::Known, true},
};


// The first two figures equal the 88 Class rows and 19 Array rows of kTypes. A new wire type adds
// two Class rows, which makes 90, and its ArrayOf form one Array row, which makes 20, so the
// figures change along with the table. The namespace of a new row cannot be derived from its name:
// RetornoInserePreSMP2 sits under ApisulLog.Negocio, while the other operations' answers sit under
// ApisulLog.Integracao. The empty span fills the place for item names, of which this unit has
// none. The tables and their strings have static storage, so views into them stay valid after
// registration.
const UnitTable kTable{
    "ApisulLog", kInterfaces, kTypes, std::span<const ItemNameRow>{},
    {88, 19, 0, 29, 0},
};

// Load-time sections run on the loading thread only; a plain counter is enough.
int gInitCount = 0;

} // namespace

// Stands outside the unnamed namespace because it has to be callable from other source files,
// while the tables and the counter stay local to this one. The sibling units use the same names,
// kTable and gInitCount, for their own data; without the unnamed namespace the non-const counters
// would clash at link time. The function takes nothing and returns nothing, so a caller cannot
// tell from it whether this call registered the unit or found it already done.
void ApisulLogInitialize()
{
    // The count is compared before it rises: the first call compares 0, goes on and leaves 1; the
    // second compares 1, returns and leaves 2. Because the rise comes before registerUnit, a call
    // that arrives again while registration is still running returns as well, and a registration
    // ended by an exception is not repeated by a later call. The counter starts from a constant,
    // so it already holds 0 before any dynamic initializer runs, and an early call from one still
    // counts correctly.
    if (gInitCount++ > 0)
        return;
    // Passes the static table itself, so there is nothing to free or keep alive here. All rows
    // have to be in the tables by this point: they are const, and every later call returns above,
    // so a row cannot be added to this unit afterwards.
    registerUnit(kTable);
}

} // namespace services
