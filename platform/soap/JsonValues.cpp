#include "platform/soap/JsonValues.h"

#include "platform/soap/Remotable.h"
#include "platform/soap/SoapError.h"

#include <QJsonArray>

namespace soap {

namespace {

SoapError usage(const QString &message)
{
    return SoapError(SoapError::Kind::Usage, message);
}

} // namespace

Value valueFromJson(const TypeInfo *type, const QJsonValue &json)
{
    if (json.isNull() || json.isUndefined())
        return {};
    switch (type->kind) {
    case TypeKind::Text:
    case TypeKind::TextType:
    case TypeKind::XmlDocument:
        if (!json.isString())
            throw usage(QStringLiteral("a text is expected"));
        return Value::text(json.toString());
    case TypeKind::Int16:
    case TypeKind::Int32:
    case TypeKind::Int64:
    case TypeKind::Byte: {
        const double d = json.toDouble();
        if (!json.isDouble() || d != double(qint64(d)))
            throw usage(QStringLiteral("an integer is expected"));
        return Value::integer(qint64(d));
    }
    case TypeKind::Double:
        if (!json.isDouble())
            throw usage(QStringLiteral("a number is expected"));
        return Value::real(json.toDouble());
    case TypeKind::Boolean:
        if (!json.isBool())
            throw usage(QStringLiteral("true or false is expected"));
        return Value::boolean(json.toBool());
    case TypeKind::Enumeration:
        if (!json.isString() || !type->members.contains(json.toString()))
            throw usage(QStringLiteral("%1 is not a member of %2")
                            .arg(json.toVariant().toString(), type->name));
        return Value::enumeration(json.toString());
    case TypeKind::DateTime:
        if (!json.isString())
            throw usage(QStringLiteral("a date-time text is expected"));
        return Value::object(TXSDateTime::fromXS(json.toString()));
    case TypeKind::Decimal:
        if (json.isDouble())
            return Value::object(new TXSDecimal(QString::number(json.toDouble(), 'f', -1)));
        if (!json.isString())
            throw usage(QStringLiteral("a decimal is expected"));
        return Value::object(new TXSDecimal(json.toString()));
    case TypeKind::Variant:
        return Value::variant(json.toVariant());
    case TypeKind::Stream:
        return Value::variant(json.toString().toUtf8());
    case TypeKind::Array: {
        if (!json.isArray())
            throw usage(QStringLiteral("a list is expected for %1").arg(type->name));
        auto items = makeArray();
        Value held = Value::array(items);
        for (const QJsonValue &item : json.toArray())
            items->items.push_back(valueFromJson(type->itemType, item));
        return held;
    }
    case TypeKind::Class: {
        if (!json.isObject())
            throw usage(QStringLiteral("an object is expected for %1").arg(type->name));
        Value held = Value::object(new TRemotable(type));
        const QJsonObject o = json.toObject();
        for (auto it = o.begin(); it != o.end(); ++it) {
            const int index = held.asObject()->indexOf(it.key());
            if (index < 0)
                throw usage(QStringLiteral("%1 has no property %2").arg(type->name, it.key()));
            held.asObject()->set(index, valueFromJson(held.asObject()->property(index).type, it.value()));
        }
        return held;
    }
    }
    return {};
}

Arguments argumentsFromJson(const OperationDecl &op, const QJsonObject &json)
{
    for (auto it = json.begin(); it != json.end(); ++it) {
        bool known = false;
        for (const ParamDecl &p : op.params)
            known = known || p.name == it.key();
        if (!known)
            throw usage(QStringLiteral("%1 has no parameter %2").arg(op.name, it.key()));
    }
    Arguments args;
    for (const ParamDecl &p : op.params) {
        try {
            args.push_back(valueFromJson(p.type, json.value(p.name)));
        } catch (const SoapError &e) {
            throw usage(QStringLiteral("%1: %2").arg(p.name, e.message()));
        }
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
        return double(value.asInteger());
    case Value::Tag::Real:
        return value.asReal();
    case Value::Tag::Boolean:
        return value.asBoolean();
    case Value::Tag::Variant:
        return QJsonValue::fromVariant(value.asVariant());
    case Value::Tag::Array: {
        QJsonArray out;
        for (const Value &item : value.asArray()->items)
            out.append(valueToJson(type->itemType, item));
        return out;
    }
    case Value::Tag::Object: {
        const TRemotable *obj = value.asObject();
        if (auto *dt = dynamic_cast<const TXSDateTime *>(obj))
            return dt->toXS();
        if (auto *dec = dynamic_cast<const TXSDecimal *>(obj))
            return dec->toXS();
        QJsonObject out;
        for (int i = 0; i < obj->propertyCount(); ++i)
            if (obj->isStored(i))
                out.insert(obj->property(i).name, valueToJson(obj->property(i).type, obj->get(i)));
        return out;
    }
    }
    return {};
}

} // namespace soap
