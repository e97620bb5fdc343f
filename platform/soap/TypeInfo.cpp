/*
 * Answers questions about type descriptions: what a class inherits, whether it holds objects, and
 * how built-in kinds map to schema names. The built-in lookups share one constant table, and a
 * second table of TypeInfo objects runs parallel to it by index.
 */
#include "platform/soap/TypeInfo.h"

#include <array>

namespace soap {

// Walks from this class up to the root, then reads that chain backwards, so base class properties
// come first. The pointers refer into the classes' own lists and last only while those stay
// unchanged.
std::vector<const PropertyInfo *> TypeInfo::allProperties() const
{
    std::vector<const TypeInfo *> chain;
    for (const TypeInfo *t = this; t; t = t->base)
        chain.push_back(t);
    std::vector<const PropertyInfo *> out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (const PropertyInfo &p : (*it)->properties)
            out.push_back(&p);
    return out;
}

// A type counts as derived from itself.
bool TypeInfo::derivesFrom(const TypeInfo *other) const
{
    for (const TypeInfo *t = this; t; t = t->base)
        if (t == other)
            return true;
    return false;
}

bool TypeInfo::ownsObjects() const
{
    for (const PropertyInfo *p : allProperties()) {
        switch (p->type->kind) {
        case TypeKind::Class:
        case TypeKind::DateTime:
        case TypeKind::Decimal:
            return true;
        case TypeKind::Array:
            // For an array the item kind decides, and only Class items count.
            if (p->type->itemType && p->type->itemType->kind == TypeKind::Class)
                return true;
            break;
        default:
            break;
        }
    }
    return false;
}

bool itemsNillable(const TypeInfo *arrayType)
{
    const TypeInfo *item = arrayType->itemType;
    return item && (item->kind == TypeKind::Class || item->kind == TypeKind::Text);
}

namespace {

struct Builtin
{
    TypeKind kind;
    const char *keyword;
    const char *xsd;
};

// Variant and XmlDocument share "anyType", so a schema name alone does not identify a kind.
constexpr Builtin kBuiltins[] = {
    {TypeKind::Text, "text", "string"},          {TypeKind::Int16, "int16", "short"},
    {TypeKind::Int32, "int32", "int"},           {TypeKind::Int64, "int64", "long"},
    {TypeKind::Double, "double", "double"},      {TypeKind::Boolean, "boolean", "boolean"},
    {TypeKind::Byte, "byte", "unsignedByte"},    {TypeKind::DateTime, "datetime", "dateTime"},
    {TypeKind::Decimal, "decimal", "decimal"},   {TypeKind::Variant, "variant", "anyType"},
    {TypeKind::XmlDocument, "xml", "anyType"},   {TypeKind::Stream, "stream", "base64Binary"},
};

const std::array<TypeInfo, std::size(kBuiltins)> &builtins()
{
    // Built once, on first use, and kept until the program ends, so callers may hold pointers into
    // it and compare types by address.
    static const std::array<TypeInfo, std::size(kBuiltins)> table = [] {
        std::array<TypeInfo, std::size(kBuiltins)> t;
        for (std::size_t i = 0; i < std::size(kBuiltins); ++i) {
            t[i].kind = kBuiltins[i].kind;
            t[i].name = QString::fromLatin1(kBuiltins[i].xsd);
        }
        return t;
    }();
    return table;
}

} // namespace

bool isBuiltin(TypeKind kind)
{
    for (const Builtin &b : kBuiltins)
        if (b.kind == kind)
            return true;
    return false;
}

QString xsdName(TypeKind kind)
{
    for (const Builtin &b : kBuiltins)
        if (b.kind == kind)
            return QString::fromLatin1(b.xsd);
    return {};
}

// Gives null for classes, arrays, enumerations and named text types, which have no row in the
// table.
const TypeInfo *builtinType(TypeKind kind)
{
    for (std::size_t i = 0; i < std::size(kBuiltins); ++i)
        if (kBuiltins[i].kind == kind)
            return &builtins()[i];
    return nullptr;
}

// The match is case-sensitive: "int32" finds the type whose name is "int".
const TypeInfo *builtinByKeyword(const QString &keyword)
{
    for (std::size_t i = 0; i < std::size(kBuiltins); ++i)
        if (keyword == QLatin1String(kBuiltins[i].keyword))
            return &builtins()[i];
    return nullptr;
}

} // namespace soap
