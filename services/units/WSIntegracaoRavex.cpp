/*
 * Describes one tracking service reached through three interfaces and registers it as a single
 * unit. The SOAP interface has its own operation table with typed parameters, while the two HTTP
 * interfaces share a second one. Both sets of operations draw on one type table, in which many
 * answers appear twice: a name ending in 2 for SOAP and the plain name for HTTP. A further table
 * settles how the items of array members are named. WSIntegracaoRavexInitialize hands all of this
 * to the loader on its first call and does nothing on later ones.
 */
#include "services/BindingUnits.h"

#include "services/UnitLoader.h"

// Binding of the vehicle-tracking provider: its SOAP interface and the two
// HTTP ones, all three registered before any type.

namespace services {

namespace {

// Each row begins with Login and Senha, Autenticar included, so the credentials travel with every
// call and no operation takes a session value in their place. Result types that exist in two forms
// are used here in the form ending in 2, such as Retorno2 or StatusVeiculo2; the HTTP table uses
// the plain form. GravarLog has a null result type in both tables. Several operations share one
// structure, as ImportarVendedor, ImportarGerente, ImportarSupervisor and ImportarPromotor all
// send a Pessoa under different parameter names, so a change to Pessoa reaches all four.
const OperationRow kSoapOperations[] = {
    {"sgrImportarProgramacao", "Login:text Senha:text CNPJUnidade:text IdUnidade:int32 programacao:programacao", "sgrAdicionarProgramacaoResult"},
    {"sgrAdicionarProgramacao", "Login:text Senha:text CNPJUnidade:text IdUnidade:int32 programacao:programacao", "sgrAdicionarProgramacaoResult"},
    {"sgrCancelaProgramacao", "Login:text Senha:text CNPJUnidade:text IdUnidade:int32 cdProgramacao:text cdMotivoCancelaProg:text dsDetalhamentoCancela:text dsEmail:text", "sgrCancelaProgramacaoResult2"},
    {"sgrEditarProgramacao", "Login:text Senha:text CNPJUnidade:text IdUnidade:int32 programacao:programacao", "sgrEditarProgramacaoResult"},
    {"sgrRetornaReservasCliente", "Login:text Senha:text CNPJUnidade:text IdUnidade:int32 dtInicial:datetime dtFinal:datetime", "sgrRetornaReservasClienteResult2"},
    {"Autenticar", "Login:text Senha:text", "Retorno2"},
    {"ImportarViagem", "Login:text Senha:text Viagem:Viagem", "Retorno2"},
    {"ImportarVendedor", "Login:text Senha:text Vendedor:Pessoa", "Retorno2"},
    {"ImportarGerente", "Login:text Senha:text Gerente:Pessoa", "Retorno2"},
    {"ImportarSupervisor", "Login:text Senha:text Supervisor:Pessoa", "Retorno2"},
    {"ImportarPromotor", "Login:text Senha:text Promotor:Pessoa", "Retorno2"},
    {"ImportarMotorista", "Login:text Senha:text Motorista:Motorista", "Retorno2"},
    {"GravarLog", "Login:text Senha:text Texto:text Arquivo:text", nullptr},
    {"ImportarCliente", "Login:text Senha:text Cliente:Cliente", "Retorno2"},
    {"ImportarTransportadora", "Login:text Senha:text Transportadora:Transportadora", "Retorno2"},
    {"ImportarProduto", "Login:text Senha:text Produto:Produto", "Retorno2"},
    {"RetornarViagemDevolucao", "Login:text Senha:text CNPJEmissor:text viagemFechadas:boolean viagensCanceladas:boolean periodoHoras:int32", "ArrayOfRetornoDevolucao2"},
    {"CancelarViagem", "Login:text Senha:text IdViagem:int32 Identificador:text Cnpj:text Anomalia:text", "Retorno2"},
    {"ConsultaIndicadores", "Login:text Senha:text IdUnidade:int32 TipoRetorno:text CNPJTransportadora:text InicioPeriodo:datetime FimPeriodo:datetime", "ArrayOfIndicadores"},
    {"ImportarRoteiroViagem", "Login:text Senha:text Roteiro:RoteiroViagem", "Retorno2"},
    {"RetornarAnomalias", "Login:text Senha:text CNPJEmissor:text viagemFechadas:boolean viagensCanceladas:boolean periodoHoras:int32", "ArrayOfAnomalia2"},
    {"RetornarNFsEntregues", "Login:text Senha:text CNPJEmissor:text viagemFechadas:boolean periodoHoras:int32", "ArrayOfNotaEntregue2"},
    {"RetornarStatusVeiculo", "Login:text Senha:text Placa:text", "StatusVeiculo2"},
    {"ConsultarPlacaDisponivel", "Login:text Senha:text Placa:text", "StatusVeiculo2"},
    {"ImportarViagemFaturada", "Login:text Senha:text Viagem:Viagem", "Retorno2"},
    {"ImportarViagemPlanejada", "Login:text Senha:text ViagemPlanejada:ViagemPlanejada", "Retorno2"},
    {"CancelarViagemPlanejada", "Login:text Senha:text IdViagem:int32 Identificador:text Anomalia:text", "Retorno2"},
};

// The HTTP GET and POST bindings pass every value as text.
const OperationRow kHttpOperations[] = {
    {"sgrCancelaProgramacao", "Login:text Senha:text CNPJUnidade:text IdUnidade:text cdProgramacao:text cdMotivoCancelaProg:text dsDetalhamentoCancela:text dsEmail:text", "sgrCancelaProgramacaoResult"},
    {"sgrRetornaReservasCliente", "Login:text Senha:text CNPJUnidade:text IdUnidade:text dtInicial:text dtFinal:text", "sgrRetornaReservasClienteResult"},
    {"Autenticar", "Login:text Senha:text", "Retorno"},
    {"GravarLog", "Login:text Senha:text Texto:text Arquivo:text", nullptr},
    {"RetornarViagemDevolucao", "Login:text Senha:text CNPJEmissor:text viagemFechadas:text viagensCanceladas:text periodoHoras:text", "ArrayOfRetornoDevolucao"},
    {"CancelarViagem", "Login:text Senha:text IdViagem:text Identificador:text Cnpj:text Anomalia:text", "Retorno"},
    {"RetornarAnomalias", "Login:text Senha:text CNPJEmissor:text viagemFechadas:text viagensCanceladas:text periodoHoras:text", "ArrayOfAnomalia"},
    {"RetornarNFsEntregues", "Login:text Senha:text CNPJEmissor:text viagemFechadas:text periodoHoras:text", "ArrayOfNotaEntregue"},
    {"RetornarStatusVeiculo", "Login:text Senha:text Placa:text", "StatusVeiculo"},
    {"ConsultarPlacaDisponivel", "Login:text Senha:text Placa:text", "StatusVeiculo"},
    {"CancelarViagemPlanejada", "Login:text Senha:text IdViagem:text Identificador:text Anomalia:text", "Retorno"},
};

// The two HTTP rows point at the same kHttpOperations, so an edit there changes GET and POST
// together. That table is a subset of the SOAP one: operations that send a structure, such as
// ImportarViagem, are absent, and so is ConsultaIndicadores although its parameters are simple. An
// operation in both tables has to be kept in step by hand, with the types translated: IdUnidade is
// int32 for SOAP and text for HTTP. The rows stop after the operations, so the trailing namespace
// that the Contract interfaces give keeps its default here.
const InterfaceRow kInterfaces[] = {
    {"SiviraFullWebServiceSoap", "tracking", "utf-8", "{tracking}/%operationName%", true, ParamRule::None, kSoapOperations},
    {"SiviraFullWebServiceHttpGet", "tracking", "utf-8", "", false, ParamRule::None, kHttpOperations},
    {"SiviraFullWebServiceHttpPost", "tracking", "utf-8", "", false, ParamRule::None, kHttpOperations},
};

// The meaning of the fifth column depends on the row kind. For an Array it is the element type, so
// ArrayOfItem holds Item; for a Class it is another Class row, as Retorno points to Retorno2. Each
// Class row that does so stands after the row it names and ends in true. ArrayOfAnomalia2 and
// ArrayOfAnomalia share one wire name, with null in the fourth column where the local name already
// equals it. Partial marks a class whose list is not complete, as for Viagem, so a member absent
// from the list may still exist on the wire.
const TypeRow kTypes[] = {
    {RowKind::Array, "ArrayOfEntrega", "tracking", nullptr, "Entrega", nullptr, Members::Known},
    {RowKind::Array, "ArrayOfTable1", "tracking", nullptr, "Table1", nullptr, Members::Known},
    {RowKind::Array, "ArrayOfDestinatarioProgramacao", "tracking", nullptr, "DestinatarioProgramacao", nullptr, Members::Known},
    {RowKind::Array, "ArrayOfAnomalia2", "tracking", "ArrayOfAnomalia", "Anomalia", nullptr, Members::Known},
    {RowKind::Array, "ArrayOfAnomalia", "tracking", nullptr, "Anomalia", nullptr, Members::Known},
    {RowKind::Array, "ArrayOfItemAnomalia", "tracking", nullptr, "ItemAnomalia", nullptr, Members::Known},
    {RowKind::Array, "ArrayOfCoordenadaRoteiro", "tracking", nullptr, "CoordenadaRoteiro", nullptr, Members::Known},
    {RowKind::Array, "ArrayOfEntregaPlanejada", "tracking", nullptr, "EntregaPlanejada", nullptr, Members::Known},
    {RowKind::Array, "ArrayOfNotaEntregue2", "tracking", "ArrayOfNotaEntregue", "NotaEntregue", nullptr, Members::Known},
    {RowKind::Array, "ArrayOfNotaEntregue", "tracking", nullptr, "NotaEntregue", nullptr, Members::Known},
    {RowKind::Array, "ArrayOfIndicadores", "tracking", nullptr, "Indicadores", nullptr, Members::Known},
    {RowKind::Array, "ArrayOfNotaFiscal", "tracking", nullptr, "NotaFiscal", nullptr, Members::Known},
    {RowKind::Array, "ArrayOfItem", "tracking", nullptr, "Item", nullptr, Members::Known},
    {RowKind::Array, "ArrayOfItemDevolucao", "tracking", nullptr, "ItemDevolucao", nullptr, Members::Known},
    {RowKind::Array, "ArrayOfRetornoDevolucao2", "tracking", "ArrayOfRetornoDevolucao", "RetornoDevolucao", nullptr, Members::Known},
    {RowKind::Array, "ArrayOfRetornoDevolucao", "tracking", nullptr, "RetornoDevolucao", nullptr, Members::Known},
    {RowKind::Class, "Anomalia", "tracking", nullptr, nullptr, nullptr, Members::Unknown},
    {RowKind::Class, "Cliente", "tracking", nullptr, nullptr, nullptr, Members::Unknown},
    {RowKind::Class, "CoordenadaRoteiro", "tracking", nullptr, nullptr, nullptr, Members::Unknown},
    {RowKind::Class, "DestinatarioProgramacao", "tracking", nullptr, nullptr, nullptr, Members::Unknown},
    {RowKind::Class, "Entrega", "tracking", nullptr, nullptr, "NotasFiscais:ArrayOfNotaFiscal:1", Members::Partial},
    {RowKind::Class, "EntregaPlanejada", "tracking", nullptr, nullptr, nullptr, Members::Unknown},
    {RowKind::Class, "Indicadores", "tracking", nullptr, nullptr, nullptr, Members::Unknown},
    {RowKind::Class, "Item", "tracking", nullptr, nullptr, nullptr, Members::Unknown},
    {RowKind::Class, "ItemAnomalia", "tracking", nullptr, nullptr, nullptr, Members::Unknown},
    {RowKind::Class, "ItemDevolucao", "tracking", nullptr, nullptr, nullptr, Members::Unknown},
    {RowKind::Class, "Motorista", "tracking", nullptr, nullptr, nullptr, Members::Unknown},
    {RowKind::Class, "NotaEntregue", "tracking", nullptr, nullptr, nullptr, Members::Unknown},
    {RowKind::Class, "NotaFiscal", "tracking", nullptr, nullptr, "Itens:ArrayOfItem:1", Members::Partial},
    {RowKind::Class, "Pessoa", "tracking", nullptr, nullptr, nullptr, Members::Unknown},
    {RowKind::Class, "Produto", "tracking", nullptr, nullptr, nullptr, Members::Unknown},
    {RowKind::Class, "Retorno2", "tracking", "Retorno", nullptr, nullptr, Members::Unknown},
    {RowKind::Class, "Retorno", "tracking", nullptr, "Retorno2", nullptr, Members::Known, true},
    {RowKind::Class, "RetornoDevolucao", "tracking", nullptr, nullptr, nullptr, Members::Unknown},
    {RowKind::Class, "ReturnDataset", "tracking", nullptr, nullptr, "schema:xml:128", Members::Known},
    {RowKind::Class, "ReturnDataset2", "tracking", "ReturnDataset", nullptr, "schema:xml:128", Members::Known},
    {RowKind::Class, "RoteiroViagem", "tracking", nullptr, nullptr, nullptr, Members::Unknown},
    {RowKind::Class, "StatusVeiculo2", "tracking", "StatusVeiculo", nullptr, nullptr, Members::Unknown},
    {RowKind::Class, "StatusVeiculo", "tracking", nullptr, "StatusVeiculo2", nullptr, Members::Known, true},
    {RowKind::Class, "Table1", "tracking", nullptr, nullptr, "DTINCL:datetime:0 DTPREVORIG:datetime:0 DTPREVCHEGADA:datetime:0 DTULTPOS:datetime:0", Members::Partial},
    {RowKind::Class, "Transportadora", "tracking", nullptr, nullptr, nullptr, Members::Unknown},
    {RowKind::Class, "Viagem", "tracking", nullptr, nullptr, "EstimativaInicio:datetime:0 EstimativaFim:datetime:0 IdCliente:int32:4 Peso:decimal:4 Valor:decimal:4 Cubagem:decimal:4 ViagemPrioritaria:boolean:0 QtdCaixas:int32:0 PossuiOrdemEspecial:boolean:0 Entregas:ArrayOfEntrega:1", Members::Partial},
    {RowKind::Class, "ViagemPlanejada", "tracking", nullptr, nullptr, nullptr, Members::Unknown},
    {RowKind::Class, "programacao", "tracking", nullptr, nullptr, nullptr, Members::Unknown},
    {RowKind::Class, "sgrAdicionarProgramacaoResult", "tracking", nullptr, nullptr, "ReturnID:int32:0 ReturnDescription:text:1 ReturnDataset:ReturnDataset:1", Members::Known},
    {RowKind::Class, "sgrCancelaProgramacaoResult2", "tracking", "sgrCancelaProgramacaoResult", nullptr, nullptr, Members::Unknown},
    {RowKind::Class, "sgrCancelaProgramacaoResult", "tracking", nullptr, "sgrCancelaProgramacaoResult2", nullptr, Members::Known, true},
    {RowKind::Class, "sgrEditarProgramacaoResult", "tracking", nullptr, nullptr, nullptr, Members::Unknown},
    {RowKind::Class, "sgrRetornaReservasCliente", "tracking", nullptr, nullptr, "Table:ArrayOfTable1:1", Members::Partial},
    {RowKind::Class, "sgrRetornaReservasClienteResult2", "tracking", "sgrRetornaReservasClienteResult", nullptr, nullptr, Members::Unknown},
    {RowKind::Class, "sgrRetornaReservasClienteResult", "tracking", nullptr, "sgrRetornaReservasClienteResult2", nullptr, Members::Known, true},
};

// Columns are class, member and item name. The class must be a row of kTypes and the member must
// appear in its list, so renaming Entregas in Viagem means changing this table as well. All four
// array members listed in kTypes have a row here. For the first, Table is of type ArrayOfTable1,
// whose elements are Table1, and the items bear that same name. The other three form a chain: a
// Viagem holds Entregas, an Entrega holds NotasFiscais, and a NotaFiscal holds Itens.
const ItemNameRow kItemNames[] = {
    {"sgrRetornaReservasCliente", "Table", "Table1"},
    // These three keep the runtime's default item naming.
    {"Viagem", "Entregas", nullptr},
    {"Entrega", "NotasFiscais", nullptr},
    {"NotaFiscal", "Itens", nullptr},
};

// The only table in these units that passes real item name rows. In kTypes there are 35 Class rows
// and 16 Array rows, which match the first two numbers here, so adding or removing a type makes
// them differ. The last member is not given, and C++ then applies its default.
const UnitTable kTable{
    "WSIntegracaoRavex", kInterfaces, kTypes, kItemNames,
    {35, 16, 0, 6, 0},
};

// Load-time sections run on the loading thread only; a plain counter is enough.
int gInitCount = 0;

} // namespace

// Registers the three interfaces in one step, so a caller cannot bring in the SOAP interface
// without the HTTP ones. Call it before the first use of any of them, since the tables reach the
// loader through this function alone.
void WSIntegracaoRavexInitialize()
{
    // Guards against a second registration of the same unit. With three calls the counter goes
    // from 0 to 3, and only the call that found 0 gets past this line. The counter is private to
    // this unit, so registering another unit does not affect it.
    if (gInitCount++ > 0)
        return;
    // One call is enough for everything above, because kTable leads to the interfaces, these lead
    // to their operations, and the types and item names hang on the same object.
    registerUnit(kTable);
}

} // namespace services
