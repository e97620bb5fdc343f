/*
 * Describes the service's operations and its single interface as constant tables and registers
 * them once through U_AverbacaoSeguroATMInitialize. Inputs and results alike are plain text, so
 * the unit declares no wire types.
 */
#include "services/BindingUnits.h"

#include "services/UnitLoader.h"

// Binding of the cargo-insurance endorsement service (rpc/encoded, ISO-8859-1).

namespace services {

namespace {

// Amounts, dates and flags travel as text too, so the caller formats each value, and two swapped
// arguments are not caught by their type. averbaCTe and averbaCTe20 take the same parameters and
// differ by name alone, as do averbaNFe and averbaNFe20.
const OperationRow kOperations[] = {
    {"averbaCTe", "usuario:text senha:text codatm:text xmlCTe:text", "text"},
    {"averbaCTe20", "usuario:text senha:text codatm:text xmlCTe:text", "text"},
    {"averbaNFe", "usuario:text senha:text codatm:text xmlNFe:text", "text"},
    {"averbaNFe20", "usuario:text senha:text codatm:text xmlNFe:text", "text"},
    {"averbaATM", "usuario:text senha:text codatm:text Serie:text Numero:text UFOrigem:text UFDestino:text Urbano:text TipoMercadoria:text ValorMercadoria:text Placa:text CodigoLiberacao:text CPFMotorista:text CNPJEmissor:text OCD:text IC:text RI:text TranspProprio:text DataEmissao:text TipoDocto:text TipoTransporte:text TipoMovimento:text TaxaRCFDC:text PercursoComplementar:text PercursoComplementarTransporte:text PercursoComplementarUFOrigem:text PercursoComplementarUFDestino:text RGMotorista:text Ramo:text Filial:text Rastreado:text Escolta:text Observacoes:text ValorContainner:text ValorAcessorios:text MeiosProprios:text DataEmbarque:text ValorFrete:text ValorDespesas:text ValorImpostos:text ValorLucrosEsperados:text ValorAvarias:text CodigoDaMercadoria:text HoraEmbarque:text CEPOrigem:text CEPDestino:text CNPJDDR:text MercadoriaNova:text TipoDeViagem:text", "text"},
    {"listaErros", "usuario:text senha:text codatm:text", "text"},
    {"AddBackMail", "usuario:text senha:text codatm:text aplicacao:text assunto:text remetentes:text destinatarios:text corpo:text chave:text chaveresp:text", "text"},
};

// The action for listaErros becomes urn:ATMWebSvr#listaErros. Characters outside ISO-8859-1, such
// as the euro sign, have no byte of their own in this encoding.
const InterfaceRow kInterfaces[] = {
    {"ATMWebSvrPortType", "urn:ATMWebSvr", "ISO-8859-1", "urn:ATMWebSvr#%operationName%", false, ParamRule::None, kOperations},
};



// Empty spans fill the type and item name places because C++ allows no array of zero rows.
const UnitTable kTable{
    "U_AverbacaoSeguroATM", kInterfaces, std::span<const TypeRow>{}, std::span<const ItemNameRow>{},
    {0, 0, 0, 0, 0},
};

// Load-time sections run on the loading thread only; a plain counter is enough.
int gInitCount = 0;

} // namespace

void U_AverbacaoSeguroATMInitialize()
{
    // Only the call that finds 0 goes on to register.
    if (gInitCount++ > 0)
        return;
    registerUnit(kTable);
}

} // namespace services
