#pragma once

// Run-time description of the types a SOAP binding exchanges: built-in
// scalars, remotable classes (with their published properties), arrays,
// enumerations and named text types. Binding units build these from their
// tables; the registries refer to them by address.

#include <QString>
#include <QStringList>

#include <vector>

namespace soap {

// Element flags, stored per property and per registered parameter.
enum ElementFlag : int {
    xoOptional = 1,
    xoUnbounded = 2,
    xoNillable = 4,
    xoUnqualified = 8,
    xoReference = 128,
};

enum class TypeKind {
    Text,
    Int16,
    Int32,
    Int64,
    Double,
    Boolean,
    Byte,
    DateTime,   // TXSDateTime object
    Decimal,    // TXSDecimal object
    Variant,
    XmlDocument,
    Stream,     // binary stream body, travels as base64
    Class,
    Array,
    Enumeration,
    TextType,   // a named text type
};

struct TypeInfo;

struct PropertyInfo
{
    QString name;
    const TypeInfo *type = nullptr;
    int flags = 0;

    bool optional() const { return flags & xoOptional; }
};

struct TypeInfo
{
    TypeKind kind = TypeKind::Text;
    QString name;
    const TypeInfo *base = nullptr;        // classes: contract base, if any
    std::vector<PropertyInfo> properties;  // classes: own properties, declaration order
    const TypeInfo *itemType = nullptr;    // arrays
    QStringList members;                   // enumerations, declaration order
    // False where the peer's description of the class was not available:
    // it is registered by name but its members are not all known.
    bool membersKnown = true;

    // Published properties, base class first.
    std::vector<const PropertyInfo *> allProperties() const;
    bool derivesFrom(const TypeInfo *other) const;
    bool ownsObjects() const;  // holds nested objects or arrays of objects
};

// Whether the items of an array may be nil: objects and texts, as the
// generated WSDL declares them.
bool itemsNillable(const TypeInfo *arrayType);

// The XML Schema name of a built-in kind ("string", "int", ...), empty for
// registered kinds.
QString xsdName(TypeKind kind);
bool isBuiltin(TypeKind kind);
// Shared descriptions of the built-in kinds.
const TypeInfo *builtinType(TypeKind kind);
// Built-in kind by its table keyword: "text", "int16", "int32", "int64",
// "double", "boolean", "byte", "datetime", "decimal", "variant", "xml",
// "stream". Null when the keyword is not one of them.
const TypeInfo *builtinByKeyword(const QString &keyword);

} // namespace soap
