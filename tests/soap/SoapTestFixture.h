#pragma once

// A small set of types and two interfaces registered with the runtime, for
// the runtime's own tests:
//   Item(Nome text 5, Qtd int32 1); Base(Id int32 1);
//   Pedido : Base (Nome, Data, Valor, Itens, Cor, Obrig (required), Extra, Codigos, Solto);
//   PedidoEspecial : Pedido (Brindes, Selo);
//   Medidas (Ano int16, Cod byte, Grande int64, Taxa double, Qualquer anyType,
//            Fixo int32 required, Quando date-time required, Talvez date-time nillable).
// ITeste (document): Enviar(pedido, codigo) -> Pedido, Medir(medidas, arquivo, nomes) -> Medidas.
// ITesteRpc (rpc, ISO-8859-1): Consulta(cep) -> ArrayOfItem.

#include "platform/soap/InvokableRegistry.h"
#include "platform/soap/TypeInfo.h"

namespace soap::test {

inline const QString kNs = QStringLiteral("urn:test-types");
inline const QString kIfaceNs = QStringLiteral("urn:test-service");

struct Fixture
{
    TypeInfo cor, item, arrayOfItem, arrayOfInt, arrayOfString, base, pedido, especial, medidas;
    InterfaceDecl docIface, rpcIface;

    Fixture();
};

// Registered on first use.
Fixture &fx();

} // namespace soap::test
