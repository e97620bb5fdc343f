/*
 * Describes a handful of types and two service interfaces by hand and enters them in the runtime's
 * type and interface registries. Everything happens in the constructor: first the descriptions are
 * filled in, then the types are registered, then the interfaces that use them. The descriptions
 * refer to one another, and the registries to them, by address, so the single Fixture behind fx()
 * has to stay where it is. Tests call fx() before they look anything up.
 */
#include "tests/soap/SoapTestFixture.h"

#include "platform/soap/RemotableTypeRegistry.h"

namespace soap::test {

Fixture::Fixture()
{
    const auto builtin = [](TypeKind kind) { return builtinType(kind); };
    cor.kind = TypeKind::Enumeration;
    cor.name = "Cor";
    cor.members = {"Azul", "Verde"};
    item.kind = TypeKind::Class;
    item.name = "Item2";
    // The last value in each entry is the property's mark. The tests rely on it: Obrig, marked 0,
    // is written even when unset, and Solto, marked 9, is written in no namespace.
    item.properties = {{"Nome", builtin(TypeKind::Text), 5}, {"Qtd", builtin(TypeKind::Int32), 1}};
    arrayOfItem.kind = TypeKind::Array;
    arrayOfItem.name = "ArrayOfItem";
    arrayOfItem.itemType = &item;
    arrayOfInt.kind = TypeKind::Array;
    arrayOfInt.name = "ArrayOfint";
    arrayOfInt.itemType = builtin(TypeKind::Int32);
    arrayOfString.kind = TypeKind::Array;
    arrayOfString.name = "ArrayOfstring";
    arrayOfString.itemType = builtin(TypeKind::Text);
    base.kind = TypeKind::Class;
    base.name = "Base2";
    base.properties = {{"Id", builtin(TypeKind::Int32), 1}};
    pedido.kind = TypeKind::Class;
    pedido.name = "Pedido2";
    // Inherited properties are not repeated here; they are reached through this pointer and are
    // listed ahead of the class's own.
    pedido.base = &base;
    pedido.properties = {
        {"Nome", builtin(TypeKind::Text), 5},     {"Data", builtin(TypeKind::DateTime), 1},
        {"Valor", builtin(TypeKind::Decimal), 5}, {"Itens", &arrayOfItem, 5},
        {"Cor", &cor, 1},                         {"Obrig", builtin(TypeKind::Int32), 0},
        {"Extra", &item, 5},                      {"Codigos", &arrayOfInt, 5},
        {"Solto", builtin(TypeKind::Text), 9},
    };
    especial.kind = TypeKind::Class;
    especial.name = "PedidoEspecial2";
    especial.base = &pedido;
    especial.properties = {{"Brindes", &arrayOfItem, 5}, {"Selo", &item, 5}};
    medidas.kind = TypeKind::Class;
    medidas.name = "Medidas2";
    medidas.properties = {
        {"Ano", builtin(TypeKind::Int16), 1},       {"Cod", builtin(TypeKind::Byte), 1},
        {"Grande", builtin(TypeKind::Int64), 1},    {"Taxa", builtin(TypeKind::Double), 1},
        {"Qualquer", builtin(TypeKind::Variant), 5}, {"Fixo", builtin(TypeKind::Int32), 0},
        {"Quando", builtin(TypeKind::DateTime), 0}, {"Talvez", builtin(TypeKind::DateTime), 4},
    };
    TRemotableTypeRegistry &reg = RemClassRegistry();
    reg.RegisterXSInfo(&cor, kNs, "Cor");
    reg.RegisterXSInfo(&arrayOfItem, kNs, "ArrayOfItem");
    // The simple arrays get a namespace of their own, so that a test can tell an array item's
    // namespace from that of the class holding the array.
    reg.RegisterXSInfo(&arrayOfInt, QStringLiteral("urn:arrays"), "ArrayOfint");
    reg.RegisterXSInfo(&arrayOfString, QStringLiteral("urn:arrays"), "ArrayOfstring");
    // The description's name ends in 2 and the XML name does not: an answer says xsi:type "Item",
    // while error messages speak of "Pedido2".
    reg.RegisterXSClass(&item, kNs, "Item2", "Item");
    reg.RegisterXSClass(&base, kNs, "Base2", "Base");
    reg.RegisterXSClass(&pedido, kNs, "Pedido2", "Pedido");
    // Names the element written for each array entry, giving <Item> here and <int> for Codigos.
    reg.RegisterExternalPropName(&pedido, "Itens", "[ArrayItemName=\"Item\"]");
    reg.RegisterExternalPropName(&pedido, "Codigos", "[ArrayItemName=\"int\"]");
    reg.RegisterXSClass(&especial, kNs, "PedidoEspecial2", "PedidoEspecial");
    reg.RegisterExternalPropName(&especial, "Brindes", "[ArrayItemName=\"Item\"]");
    reg.RegisterXSClass(&medidas, kNs, "Medidas2", "Medidas");

    docIface.name = "ITeste";
    docIface.operations = {
        {"Enviar", {{"pedido", &pedido, false}, {"codigo", builtin(TypeKind::Int32), false}}, &pedido, true},
        {"Medir",
         {{"medidas", &medidas, false}, {"arquivo", builtin(TypeKind::Stream), false}, {"nomes", &arrayOfString, false}},
         &medidas, true},
    };
    rpcIface.name = "ITesteRpc";
    rpcIface.operations = {{"Consulta", {{"cep", builtin(TypeKind::Text), false}}, &arrayOfItem, true}};
    TInvokableClassRegistry &inv = InvRegistry();
    inv.RegisterInterface(&docIface, kIfaceNs, "utf-8");
    inv.RegisterDefaultSOAPAction(&docIface, kIfaceNs + "/%operationName%");
    inv.RegisterInvokeOptions(&docIface, ioDocument);
    // ReturnName is the element that holds the result in the answers the tests build.
    inv.RegisterMethodInfo(&docIface, "Enviar", {}, "[ReturnName=\"EnviarResult\"]", 5);
    inv.RegisterParamInfo(&docIface, "Enviar", "pedido", {}, "[Namespace=\"" + kNs + "\"]", 4);
    inv.RegisterMethodInfo(&docIface, "Medir", {}, "[ReturnName=\"MedirResult\"]", 5);
    inv.RegisterParamInfo(&docIface, "Medir", "medidas", {}, "[Namespace=\"" + kNs + "\"]", 4);
    inv.RegisterParamInfo(&docIface, "Medir", "nomes", {}, "[Namespace=\"urn:arrays\", ArrayItemName=\"string\"]", 4);
    // No invoke options follow for this interface; its requests carry xsi:type and an
    // encodingStyle.
    inv.RegisterInterface(&rpcIface, "urn:rpc", "ISO-8859-1");
}

// The static is built on the first call only, so the types are registered once, and it lives until
// the program ends.
Fixture &fx()
{
    static Fixture f;
    return f;
}

} // namespace soap::test
