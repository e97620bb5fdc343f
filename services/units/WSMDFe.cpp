/*
 * Declares the operations, interface and message types of a SOAP service as constant data and
 * submits them as one unit. Operations refer to types by local name, and kTypes maps these to the
 * wire. WSMDFeInitialize is the way in and registers the tables on its first call only.
 */
#include "services/BindingUnits.h"

#include "services/UnitLoader.h"

// Binding of the freight platform's IMDFe service. Operations without
// parameters here are those whose parameters the peer has not published to us:
// they register their return element only.

namespace services {

namespace {

// Operations that take inicio and limite answer with the paged result, while
// BuscarMDFePorProtocolo looks up a single protocol and returns the unpaged one. Dates are not
// uniform: BuscarMDFesPorPeriodo sends text, AtualizarSituacaoMDFeAquaviario a datetime.
const OperationRow kOperations[] = {
    {"BuscarMDFes", "protocoloIntegracaoCarga:int32 tipoDocumentoRetorno:TipoDocumentoRetorno inicio:int32 limite:int32", "RetornoOfPaginacaoOfMDFeUBGeyIFJ51p1vPsU2"},
    {"BuscarMDFesPorCarga", "protocoloIntegracaoCarga:int32 tipoDocumentoRetorno:TipoDocumentoRetorno inicio:int32 limite:int32", "RetornoOfPaginacaoOfMDFeUBGeyIFJ51p1vPsU2"},
    {"BuscarMDFesPorPeriodo", "dataInicial:text dataFinal:text tipoDocumentoRetorno:TipoDocumentoRetorno inicio:int32 limite:int32", "RetornoOfPaginacaoOfMDFeUBGeyIFJ51p1vPsU2"},
    {"BuscarMDFePorProtocolo", "protocoloMDFe:int32 tipoDocumentoRetorno:TipoDocumentoRetorno", "RetornoOfMDFeUBGeyIFJ2"},
    {"SolicitarEncerramentoMDFePorChaveCTe", "chaveCTe:text", "RetornoOfboolean2"},
    {"EnviarArquivoXMLMDFe", "arquivo:StreamBody", "RetornoOfstring2"},
    {"ConsultaStatusMDFePorChaveCTe", "chaveCTe:text", "RetornoOfStatusMDFeCgwIm_SdB2"},
    {"SolicitarEmissaoMDFe", "mdfeManual:MDFeManual2", "RetornoOfProtocoloMDFeManualUBGeyIFJ2"},
    {"BuscarMDFesPorMDFeManual", "protocoloIntegracaoMDFeManual:int32 tipoDocumentoRetorno:TipoDocumentoRetorno inicio:int32 limite:int32", "RetornoOfPaginacaoOfMDFeUBGeyIFJ51p1vPsU2"},
    {"EnviarMDFeAquaviario", "mdfeAquaviario:MDFeAquaviario2", "RetornoOfboolean2"},
    {"AtualizarSituacaoMDFeAquaviario", "chaveMDFe:text statusMDFe:StatusMDFe protocolo:text dataEvento:datetime mensagemRetornoSefaz:text motivo:text", "RetornoOfboolean2"},
};

// Renaming the interface means editing both the first column and the action template, which spells
// IMDFe out again.
const InterfaceRow kInterfaces[] = {
    {"IMDFe", "T", "utf-8", "{T}IMDFe/%operationName%", true, ParamRule::Contract, kOperations, "dc:SGT.WebService"},
};

// Objeto can name its type by path, as in Dominio.ObjetosDeValor.WebService.MDFe/MDFe. The path
// holds no colon or space, so the entry still splits into name, type and number.
const TypeRow kTypes[] = {
    {RowKind::Class, "MDFeManual2", "dc:Dominio.ObjetosDeValor.WebService.MDFe", "MDFeManual", nullptr, nullptr, Members::Unknown},
    {RowKind::Class, "MDFeAquaviario2", "dc:Dominio.ObjetosDeValor.WebService.MDFe", "MDFeAquaviario", nullptr, nullptr, Members::Unknown},
    {RowKind::Class, "RetornoOfPaginacaoOfMDFeUBGeyIFJ51p1vPsU2", "dc:SGT.WebService", "RetornoOfPaginacaoOfMDFeUBGeyIFJ51p1vPsU", nullptr, "CodigoMensagem:int32:1 DataRetorno:text:5 Mensagem:text:5 Objeto:PaginacaoOfMDFeUBGeyIFJ:5 Status:boolean:1", Members::Known},
    {RowKind::Class, "RetornoOfMDFeUBGeyIFJ2", "dc:SGT.WebService", "RetornoOfMDFeUBGeyIFJ", nullptr, "CodigoMensagem:int32:1 DataRetorno:text:5 Mensagem:text:5 Objeto:Dominio.ObjetosDeValor.WebService.MDFe/MDFe:5 Status:boolean:1", Members::Known},
    {RowKind::Class, "RetornoOfboolean2", "dc:SGT.WebService", "RetornoOfboolean", nullptr, "CodigoMensagem:int32:1 DataRetorno:text:5 Mensagem:text:5 Objeto:boolean:1 Status:boolean:1", Members::Known},
    {RowKind::Class, "RetornoOfstring2", "dc:SGT.WebService", "RetornoOfstring", nullptr, "CodigoMensagem:int32:1 DataRetorno:text:5 Mensagem:text:5 Objeto:text:5 Status:boolean:1", Members::Known},
    {RowKind::Class, "RetornoOfStatusMDFeCgwIm_SdB2", "dc:SGT.WebService", "RetornoOfStatusMDFeCgwIm_SdB", nullptr, "CodigoMensagem:int32:1 DataRetorno:text:5 Mensagem:text:5 Objeto:StatusMDFe:1 Status:boolean:1", Members::Known},
    {RowKind::Class, "RetornoOfProtocoloMDFeManualUBGeyIFJ2", "dc:SGT.WebService", "RetornoOfProtocoloMDFeManualUBGeyIFJ", nullptr, "CodigoMensagem:int32:1 DataRetorno:text:5 Mensagem:text:5 Objeto:Dominio.ObjetosDeValor.WebService.MDFe/ProtocoloMDFeManual:5 Status:boolean:1", Members::Known},
};


// Holds no item name rows. The unit name in the first field differs from the interface name IMDFe
// and is not interchangeable with it.
const UnitTable kTable{
    "WSMDFe", kInterfaces, kTypes, std::span<const ItemNameRow>{},
    {94, 17, 32, 21, 0},
    true,
};

// Load-time sections run on the loading thread only; a plain counter is enough.
int gInitCount = 0;

} // namespace

// Has to run before the service is used, since nothing else here submits the tables.
void WSMDFeInitialize()
{
    // Only the call that finds the counter at 0 continues, so repeated calls do not register
    // twice.
    if (gInitCount++ > 0)
        return;
    // Reached at most once per process under the single loading thread.
    registerUnit(kTable);
}

} // namespace services
