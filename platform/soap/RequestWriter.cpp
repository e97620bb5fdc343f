#include "platform/soap/RequestWriter.h"

#include "platform/soap/AttributeText.h"
#include "platform/soap/Namespaces.h"
#include "platform/soap/Remotable.h"
#include "platform/soap/RemotableTypeRegistry.h"
#include "platform/soap/SoapError.h"

#include <QXmlStreamWriter>

namespace soap {

namespace {

SoapError usage(const QString &message)
{
    return SoapError(SoapError::Kind::Usage, message);
}

// The name a type is known by on the wire, and its namespace.
struct WireType
{
    QString ns;
    QString name;
};

WireType wireType(const TypeInfo *t)
{
    if (isBuiltin(t->kind))
        return {ns::xsd, xsdName(t->kind)};
    if (const TypeRegistration *r = RemClassRegistry().find(t))
        return {r->ns, r->wireName()};
    return {QString(), t->name};
}

class Writer
{
public:
    Writer(QString *out, bool rpc) : w(out), rpc(rpc) {}

    void start(const InterfaceRegistration &iface, const QString &operation)
    {
        w.writeNamespace(ns::envelope, QStringLiteral("SOAP-ENV"));
        w.writeNamespace(ns::xsd, QStringLiteral("xsd"));
        w.writeNamespace(ns::xsi, QStringLiteral("xsi"));
        if (rpc)
            w.writeNamespace(ns::encoding, QStringLiteral("SOAP-ENC"));
        w.writeStartElement(ns::envelope, QStringLiteral("Envelope"));
        w.writeStartElement(ns::envelope, QStringLiteral("Body"));
        if (rpc)
            w.writeAttribute(ns::envelope, QStringLiteral("encodingStyle"), ns::encoding);
        w.writeStartElement(iface.ns, operation);
    }

    void finish()
    {
        w.writeEndElement();
        w.writeEndElement();
        w.writeEndElement();
    }

    // Writes one element for a value of a declared type. elemNs is empty for
    // an unqualified element.
    void value(const QString &elemNs, const QString &name, const TypeInfo *type, const Value &v,
               int flags, const QString &itemName)
    {
        if (type->kind == TypeKind::Array && (flags & xoUnbounded) && !rpc) {
            // An unbounded array has no wrapper: one element per item.
            if (!v.asArray())
                return;
            const QString item = itemName.isEmpty() ? name : itemName;
            for (const Value &entry : v.asArray()->items)
                value(elemNs, item, type->itemType, entry, flags & ~xoUnbounded, {});
            return;
        }
        w.writeStartElement(elemNs, name);
        content(type, v, itemName);
        w.writeEndElement();
    }

private:
    void nil() { w.writeAttribute(ns::xsi, QStringLiteral("nil"), QStringLiteral("true")); }

    void typeAttribute(const TypeInfo *type)
    {
        if (!rpc)
            return;
        const WireType wt = wireType(type);
        if (wt.ns.isEmpty())
            return;
        w.writeAttribute(ns::xsi, QStringLiteral("type"), qname(wt.ns, wt.name));
    }

    // A QName for an attribute value: declares a prefix on the current element
    // when the namespace has none in scope yet.
    QString qname(const QString &uri, const QString &local)
    {
        if (uri == ns::xsd)
            return QStringLiteral("xsd:") + local;
        if (uri == ns::encoding)
            return QStringLiteral("SOAP-ENC:") + local;
        const QString prefix = QStringLiteral("NS%1").arg(++prefixes);
        w.writeNamespace(uri, prefix);
        return prefix + QLatin1Char(':') + local;
    }

    void text(const QString &t) { w.writeCharacters(t); }

    void content(const TypeInfo *type, const Value &v, const QString &itemName)
    {
        switch (type->kind) {
        case TypeKind::Text:
        case TypeKind::TextType:
            typeAttribute(builtinType(TypeKind::Text));
            text(scalarText(type, v));
            return;
        case TypeKind::Int16:
        case TypeKind::Int32:
        case TypeKind::Int64:
        case TypeKind::Byte:
        case TypeKind::Double:
        case TypeKind::Boolean:
            typeAttribute(type);
            text(scalarText(type, v));
            return;
        case TypeKind::Enumeration:
            typeAttribute(type);
            text(enumText(type, v));
            return;
        case TypeKind::DateTime:
        case TypeKind::Decimal:
            if (v.isNull()) {
                nil();
                return;
            }
            typeAttribute(type);
            text(xsText(type, v));
            return;
        case TypeKind::Variant:
            variant(v);
            return;
        case TypeKind::XmlDocument:
            text(v.asText());
            return;
        case TypeKind::Stream:
            typeAttribute(type);
            text(QString::fromLatin1((v.tag() == Value::Tag::Variant ? v.asVariant().toByteArray()
                                                                    : v.asText().toUtf8())
                                         .toBase64()));
            return;
        case TypeKind::Class:
            object(type, v);
            return;
        case TypeKind::Array:
            array(type, v, itemName);
            return;
        }
    }

    QString scalarText(const TypeInfo *type, const Value &v)
    {
        switch (type->kind) {
        case TypeKind::Text:
        case TypeKind::TextType:
            if (v.tag() != Value::Tag::Text && !v.isNull())
                throw usage(QStringLiteral("a text value is expected for %1").arg(type->name));
            return v.asText();
        case TypeKind::Boolean:
            if (v.tag() != Value::Tag::Boolean && !v.isNull())
                throw usage(QStringLiteral("a Boolean value is expected"));
            return v.asBoolean() ? QStringLiteral("true") : QStringLiteral("false");
        case TypeKind::Double:
            if (v.tag() == Value::Tag::Integer)
                return QString::number(v.asInteger());
            if (v.tag() != Value::Tag::Real && !v.isNull())
                throw usage(QStringLiteral("a number is expected"));
            return QString::number(v.asReal(), 'g', 17);
        default:
            if (v.tag() != Value::Tag::Integer && !v.isNull())
                throw usage(QStringLiteral("an integer is expected for %1").arg(type->name));
            return QString::number(v.asInteger());
        }
    }

    QString enumText(const TypeInfo *type, const Value &v)
    {
        if (v.isNull())
            return type->members.value(0);
        if (v.tag() != Value::Tag::Enum && v.tag() != Value::Tag::Text)
            throw usage(QStringLiteral("a member name of %1 is expected").arg(type->name));
        if (!type->members.contains(v.asText()))
            throw usage(QStringLiteral("\"%1\" is not a member of %2").arg(v.asText(), type->name));
        return v.asText();
    }

    QString xsText(const TypeInfo *type, const Value &v)
    {
        if (type->kind == TypeKind::DateTime) {
            if (auto *dt = dynamic_cast<const TXSDateTime *>(v.asObject()))
                return dt->toXS();
            throw usage(QStringLiteral("a date-time value is expected"));
        }
        if (auto *dec = dynamic_cast<const TXSDecimal *>(v.asObject()))
            return dec->toXS();
        throw usage(QStringLiteral("a decimal value is expected"));
    }

    void variant(const Value &v)
    {
        if (v.isNull()) {
            nil();
            return;
        }
        const QVariant q = v.tag() == Value::Tag::Variant ? v.asVariant()
                           : v.tag() == Value::Tag::Integer ? QVariant(v.asInteger())
                           : v.tag() == Value::Tag::Real    ? QVariant(v.asReal())
                           : v.tag() == Value::Tag::Boolean ? QVariant(v.asBoolean())
                                                            : QVariant(v.asText());
        TypeKind kind = TypeKind::Text;
        switch (q.typeId()) {
        case QMetaType::Int: kind = TypeKind::Int32; break;
        case QMetaType::LongLong: kind = TypeKind::Int64; break;
        case QMetaType::Double: kind = TypeKind::Double; break;
        case QMetaType::Bool: kind = TypeKind::Boolean; break;
        default: break;
        }
        w.writeAttribute(ns::xsi, QStringLiteral("type"), qname(ns::xsd, xsdName(kind)));
        text(kind == TypeKind::Boolean ? (q.toBool() ? QStringLiteral("true") : QStringLiteral("false"))
                                       : q.toString());
    }

    void object(const TypeInfo *declared, const Value &v)
    {
        if (v.isNull()) {
            nil();
            return;
        }
        const TRemotable *obj = v.asObject();
        if (!obj || !obj->classType() || !obj->classType()->derivesFrom(declared))
            throw usage(QStringLiteral("an object of class %1 is expected").arg(declared->name));
        const TypeInfo *cls = obj->classType();
        const WireType wt = wireType(cls);
        if (rpc || cls != declared) {
            // A derived object, or any object in rpc style, names its type.
            const QString prefix = QStringLiteral("NS%1").arg(++prefixes);
            w.writeNamespace(wt.ns, prefix);
            w.writeAttribute(ns::xsi, QStringLiteral("type"), prefix + QLatin1Char(':') + wt.name);
        }
        // One declaration of the class's namespace for all its members.
        if (!rpc && !wt.ns.isEmpty())
            w.writeNamespace(wt.ns);
        for (int i = 0; i < obj->propertyCount(); ++i) {
            if (!obj->isStored(i))
                continue;
            const PropertyInfo &p = obj->property(i);
            const QString memberNs = (rpc || (p.flags & xoUnqualified)) ? QString() : wt.ns;
            value(memberNs, p.name, p.type, obj->get(i), p.flags,
                  RemClassRegistry().arrayItemName(cls, p.name));
        }
    }

    void array(const TypeInfo *type, const Value &v, const QString &itemName)
    {
        if (v.isNull()) {
            nil();
            return;
        }
        const TypeInfo *item = type->itemType;
        const WireType at = wireType(type);
        const WireType it = wireType(item);
        const QString name = itemName.isEmpty() ? (rpc ? QStringLiteral("item") : it.name) : itemName;
        const auto &items = v.asArray()->items;
        if (rpc) {
            w.writeAttribute(ns::xsi, QStringLiteral("type"), qname(ns::encoding, QStringLiteral("Array")));
            w.writeAttribute(ns::encoding, QStringLiteral("arrayType"),
                             qname(it.ns, it.name) + QStringLiteral("[%1]").arg(items.size()));
        }
        if (!rpc && !at.ns.isEmpty() && !items.empty())
            w.writeNamespace(at.ns);
        for (const Value &entry : items)
            value(rpc ? QString() : at.ns, name, item, entry, xoNillable, {});
    }

    QXmlStreamWriter w;
    bool rpc;
    int prefixes = 0;
};

QByteArray encode(const QString &xml, const QString &encoding)
{
    const bool latin1 = encoding.compare(QLatin1String("ISO-8859-1"), Qt::CaseInsensitive) == 0;
    QString head = QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\"?>").arg(encoding);
    if (!latin1)
        return (head + xml).toUtf8();
    // Characters outside Latin-1 can only occur in values; they travel as
    // character references instead of being lost.
    QString out;
    out.reserve(xml.size());
    for (auto it = xml.cbegin(); it != xml.cend(); ++it) {
        char32_t c = it->unicode();
        if (it->isHighSurrogate() && it + 1 != xml.cend() && (it + 1)->isLowSurrogate()) {
            c = QChar::surrogateToUcs4(*it, *(it + 1));
            ++it;
        }
        if (c > 0xFF)
            out += QStringLiteral("&#x%1;").arg(uint(c), 0, 16);
        else
            out += QChar(char16_t(c));
    }
    return (head + out).toLatin1();
}

} // namespace

QString requestEncoding(const InterfaceRegistration &iface)
{
    if (iface.encoding.compare(QLatin1String("ISO-8859-1"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("ISO-8859-1");
    return QStringLiteral("UTF-8");
}

QByteArray buildRequest(const InterfaceRegistration &iface, const QString &operation,
                        const Arguments &args)
{
    const OperationDecl *op = iface.decl->operation(operation);
    if (!op)
        throw usage(QStringLiteral("%1 has no operation %2").arg(iface.decl->name, operation));
    if (!op->paramsKnown)
        throw usage(QStringLiteral("the parameters of %1.%2 are not known")
                        .arg(iface.decl->name, operation));
    if (args.size() > op->params.size())
        throw usage(QStringLiteral("%1 takes %2 parameters, %3 given")
                        .arg(operation).arg(op->params.size()).arg(args.size()));
    const bool rpc = !iface.isDocument();
    QString xml;
    Writer writer(&xml, rpc);
    writer.start(iface, operation);
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i].isNull())
            continue;
        const ParamDecl &p = op->params[i];
        const ParamRegistration *reg = iface.param(operation, p.name);
        const int flags = reg ? reg->flags : 0;
        const QString elemNs = (rpc || (flags & xoUnqualified)) ? QString() : iface.ns;
        const QString itemName =
            reg ? attributeValue(reg->attributeText, QStringLiteral("ArrayItemName")) : QString();
        writer.value(elemNs, p.name, p.type, args[i], flags, itemName);
    }
    writer.finish();
    return encode(xml, requestEncoding(iface));
}

} // namespace soap
