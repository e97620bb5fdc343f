/*
 * Converts between JSON trees and typed Values, guided by TypeInfo. Inbound, argumentsFromJson()
 * checks the parameter names and calls valueFromJson(), which dispatches on the type's kind;
 * objectValue() and arrayValue() call it again for members and items. The path grows with each
 * level and heads the error message, and errors from the text helpers are caught and thrown again
 * with it. Outbound, valueToJson() goes by the tag the Value carries and needs the type to
 * recognise a stream and to find item types.
 */
#include "platform/soap/JsonValues.h"

#include "platform/soap/Remotable.h"
#include "platform/soap/SoapError.h"
#include "platform/soap/XsdText.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>

namespace soap {

namespace {

using Kind = JsonNode::Kind;

// A stream given as "@file" is read whole; past this it is surely a mistake.
constexpr qint64 kMaxStreamFile = 64 * 1024 * 1024;

[[noreturn]] void fail(const QString &path, const QString &message)
{
    throw SoapError(SoapError::Kind::Usage, path.isEmpty() ? message : path + QStringLiteral(": ") + message);
}

void expectKind(const JsonNode &json, Kind kind, const QString &what, const QString &path)
{
    if (json.kind != kind)
        fail(path, QStringLiteral("%1 is expected, not %2").arg(what, json.kindName()));
}

// The TXSDecimal constructor checks the text but does not know the member, hence the rethrow with
// the path. It trims and accepts forms that JSON numbers lack, such as +5 or .5.
Value decimalValue(const QString &text, const QString &path)
{
    try {
        return Value::object(new TXSDecimal(text));
    } catch (const SoapError &e) {
        fail(path, e.message());
    }
}

QString numberAsDecimal(const JsonNode &json, const QString &path)
{
    try {
        return decimalFromNumber(json.text);
    } catch (const SoapError &e) {
        fail(path, e.message());
    }
}

// v is filled from the decimal text, not from a double, so 9007199254740993 keeps its last digit.
// OutOfInt64 leaves the switch for the range message.
Value integerValue(const TypeInfo *type, const JsonNode &json, const QString &path)
{
    expectKind(json, Kind::Number, QStringLiteral("an integer"), path);
    qint64 v = 0;
    switch (integerFromDecimal(numberAsDecimal(json, path), &v)) {
    case IntegerText::Ok: return Value::integer(v);
    case IntegerText::NotIntegral: fail(path, QStringLiteral("%1 is not an integer").arg(json.text.left(64)));
    case IntegerText::OutOfInt64: break;
    }
    fail(path, outOfRange(type->kind, json.text));
}

// An anyType holds what JSON gives as a scalar; objects and lists have no
// type it could name.
Value variantValue(const JsonNode &json, const QString &path)
{
    switch (json.kind) {
    case Kind::String: return Value::text(json.text);
    case Kind::Boolean: return Value::boolean(json.boolean);
    case Kind::Number: {
        const QString decimal = numberAsDecimal(json, path);
        qint64 v = 0;
        // A text with a point stays a decimal even when its value is whole, as with 5.0, while 5
        // becomes an integer. A whole number beyond int64, such as 9223372036854775808, is a
        // decimal too.
        if (integerFromDecimal(decimal, &v) == IntegerText::Ok && !decimal.contains(QLatin1Char('.')))
            return Value::integer(v);
        return decimalValue(decimal, path);
    }
    default:
        fail(path, QStringLiteral("an anyType value must be a text, a number or true/false, not %1")
                       .arg(json.kindName()));
    }
}

Value streamValue(const JsonNode &json, const QString &path)
{
    expectKind(json, Kind::String, QStringLiteral("base64 text or @file"), path);
    if (json.text.startsWith(QLatin1Char('@'))) {
        QFile f(json.text.mid(1));
        if (!f.open(QIODevice::ReadOnly))
            fail(path, QStringLiteral("cannot read %1: %2").arg(f.fileName(), f.errorString()));
        // Checked before reading, so an oversized file is not loaded; exactly 67108864 bytes still
        // passes.
        if (f.size() > kMaxStreamFile)
            fail(path, QStringLiteral("%1 is larger than %2 bytes").arg(f.fileName()).arg(kMaxStreamFile));
        return Value::variant(f.readAll());
    }
    const auto notBase64 = [&] {
        fail(path, QStringLiteral("not base64 text (give the bytes in base64, or @ and a file name)"));
    };
    QByteArray base64;
    for (const QChar c : json.text) {
        // The cast to char below keeps only the low byte: U+0141 would turn into 0x41, the letter
        // A, and pass as base64.
        if (c.unicode() > 0x7F)
            notBase64();
        if (!c.isSpace())   // line breaks of wrapped base64 are no part of it
            base64 += char(c.unicode());
    }
    // Without this option fromBase64Encoding() skips characters outside the alphabet and returns
    // whatever is left.
    auto decoded = QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        notBase64();
    return Value::variant(*decoded);
}

Value objectValue(const TypeInfo *type, const JsonNode &json, const QString &path)
{
    expectKind(json, Kind::Object, QStringLiteral("an object of %1").arg(type->name), path);
    // held owns the object from here on, so a failure in a later member frees what was built; obj
    // is only a borrowed view of it.
    Value held = Value::object(new TRemotable(type));
    TRemotable *obj = held.asObject();
    for (const auto &[name, member] : json.members) {
        const QString at = path.isEmpty() ? name : path + QLatin1Char('.') + name;
        const int index = obj->indexOf(name);
        if (index < 0)
            fail(path, QStringLiteral("%1 has no member %2").arg(type->name, name));
        const PropertyInfo &p = obj->property(index);
        // A null for a required nillable member goes on to set(), which marks it specified with a
        // null Value. The optional test comes first, so a member both optional and nillable is
        // left out, not sent as nil.
        if (member.isNull()) {
            if (p.optional())
                continue;   // not specified: left out
            if (!(p.flags & xoNillable))
                fail(at, QStringLiteral("null is not allowed: the member is required and not nillable"));
        }
        obj->set(index, valueFromJson(p.type, member, at));
    }
    return held;
}

Value arrayValue(const TypeInfo *type, const JsonNode &json, const QString &path)
{
    expectKind(json, Kind::Array, QStringLiteral("a list for %1").arg(type->name), path);
    auto items = makeArray();
    Value held = Value::array(items);
    for (std::size_t i = 0; i < json.items.size(); ++i) {
        const QString at = path + QStringLiteral("[%1]").arg(i);
        if (json.items[i].isNull() && !itemsNillable(type))
            fail(at, QStringLiteral("null is not allowed: the items of %1 cannot be nil").arg(type->name));
        items->items.push_back(valueFromJson(type->itemType, json.items[i], at));
    }
    return held;
}

} // namespace

Value valueFromJson(const TypeInfo *type, const JsonNode &json, const QString &path)
{
    // Null is accepted here for every type; objectValue() and arrayValue() refuse it beforehand
    // where it is not allowed. A parameter given null and one not given both end as a null Value.
    if (json.isNull())
        return {};
    switch (type->kind) {
    case TypeKind::Text:
    case TypeKind::TextType:
    case TypeKind::XmlDocument:
        expectKind(json, Kind::String, QStringLiteral("a text"), path);
        return Value::text(json.text);
    case TypeKind::Int16:
    case TypeKind::Int32:
    case TypeKind::Int64:
    case TypeKind::Byte:
        return integerValue(type, json, path);
    case TypeKind::Double:
    {
        expectKind(json, Kind::Number, QStringLiteral("a number"), path);
        bool ok = false;
        const double d = json.text.toDouble(&ok);
        if (!ok)
            fail(path, QStringLiteral("%1 is out of range for xsd:double").arg(json.text.left(64)));
        return Value::real(d);
    }
    case TypeKind::Boolean:
        expectKind(json, Kind::Boolean, QStringLiteral("true or false"), path);
        return Value::boolean(json.boolean);
    case TypeKind::Enumeration:
        expectKind(json, Kind::String, QStringLiteral("a member name of %1").arg(type->name), path);
        if (!type->members.contains(json.text))
            fail(path, QStringLiteral("\"%1\" is not a member of %2").arg(json.text.left(64), type->name));
        return Value::enumeration(json.text);
    case TypeKind::DateTime:
        expectKind(json, Kind::String, QStringLiteral("a date-time text"), path);
        try {
            return Value::object(TXSDateTime::fromXS(json.text));
        } catch (const SoapError &e) {
            fail(path, e.message());
        }
    case TypeKind::Decimal:
        // A JSON number may have an exponent, which an xsd:decimal cannot, so it goes through
        // decimalFromNumber() first. A text goes straight to the decimal check, and 1e3 in quotes
        // is refused.
        if (json.kind == Kind::Number)
            return decimalValue(numberAsDecimal(json, path), path);
        expectKind(json, Kind::String, QStringLiteral("a decimal"), path);
        return decimalValue(json.text, path);
    case TypeKind::Variant:
        return variantValue(json, path);
    case TypeKind::Stream:
        return streamValue(json, path);
    case TypeKind::Array:
        return arrayValue(type, json, path);
    case TypeKind::Class:
        return objectValue(type, json, path);
    }
    return {};
}

Arguments argumentsFromJson(const OperationDecl &op, const JsonNode &json)
{
    expectKind(json, Kind::Object, QStringLiteral("a JSON object of parameters"), QString());
    // Names are checked before any conversion, so a misspelt one is reported before an @file is
    // read in vain.
    for (const auto &member : json.members) {
        bool known = false;
        for (const ParamDecl &p : op.params)
            known = known || p.name == member.first;
        if (!known)
            throw SoapError(SoapError::Kind::Usage,
                            QStringLiteral("%1 has no parameter %2").arg(op.name, member.first));
    }
    Arguments args;
    // The result has one Value per declared parameter, in declared order whatever the order in the
    // JSON; a parameter not given holds a null Value.
    for (const ParamDecl &p : op.params) {
        const JsonNode *given = json.member(p.name);
        args.push_back(given ? valueFromJson(p.type, *given, p.name) : Value());
    }
    return args;
}

QJsonValue valueToJson(const TypeInfo *type, const Value &value)
{
    switch (value.tag()) {
    case Value::Tag::Null:
        return QJsonValue::Null;
    case Value::Tag::Text:
    case Value::Tag::Enum:
        return value.asText();
    case Value::Tag::Integer:
        return QJsonValue(value.asInteger());   // every digit of an int64
    case Value::Tag::Real:
        return value.asReal();
    case Value::Tag::Boolean:
        return value.asBoolean();
    case Value::Tag::Variant:
        // Stream bytes and other variants carry the same tag, and only the type tells them apart.
        // Bytes go out as base64, a form streamValue() reads back.
        if (type->kind == TypeKind::Stream)
            return QString::fromLatin1(value.asVariant().toByteArray().toBase64());
        return QJsonValue::fromVariant(value.asVariant());
    case Value::Tag::Array: {
        QJsonArray out;
        for (const Value &item : value.asArray()->items)
            out.append(valueToJson(type->itemType, item));
        return out;
    }
    case Value::Tag::Object: {
        const TRemotable *obj = value.asObject();
        // Date-times and decimals keep their text outside the property list, so they must be
        // caught before the loop below, which would lose it.
        if (auto *dt = dynamic_cast<const TXSDateTime *>(obj))
            return dt->toXS();
        if (auto *dec = dynamic_cast<const TXSDecimal *>(obj))
            return dec->toXS();
        QJsonObject out;
        // isSet() rather than isStored(): the latter is true for every required member, so one an
        // answer left out would appear as null. QJsonObject sorts its keys, so the declaration
        // order does not survive.
        for (int i = 0; i < obj->propertyCount(); ++i)
            if (obj->isSet(i))
                out.insert(obj->property(i).name, valueToJson(obj->property(i).type, obj->get(i)));
        return out;
    }
    }
    return {};
}

} // namespace soap
