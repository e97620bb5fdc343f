/*
 * Turns an operation call into the bytes of a SOAP request. buildRequest() checks the arguments
 * against the operation's declaration, then drives a Writer that appends XML to a string, and
 * encode() adds the XML declaration and converts the result to bytes. Inside the Writer, value()
 * opens an element and content() fills it by kind; object() and array() call value() again for
 * members and items, so nested data is written by recursion. The rpc flag chosen at the start
 * decides qualification and type attributes on the way down, and the shared path tells an error
 * message where the recursion stood.
 */
#include "platform/soap/RequestWriter.h"

#include "platform/soap/AttributeText.h"
#include "platform/soap/Namespaces.h"
#include "platform/soap/PathStep.h"
#include "platform/soap/Remotable.h"
#include "platform/soap/RemotableTypeRegistry.h"
#include "platform/soap/SoapError.h"
#include "platform/soap/XsdText.h"

#include <QLocale>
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

// Built-in kinds map to their XML Schema name, so Int32 becomes "int" in the xsd namespace. A type
// that is neither built in nor registered comes back with an empty namespace, which makes
// typeAttribute() write nothing for it.
WireType wireType(const TypeInfo *t)
{
    if (isBuiltin(t->kind))
        return {ns::xsd, xsdName(t->kind)};
    if (const TypeRegistration *r = RemClassRegistry().find(t))
        return {r->ns, r->wireName()};
    return {QString(), t->name};
}

// The value a required member that was never set travels with; null for the
// kinds that have none (objects, arrays, variants, streams).
Value defaultValue(const TypeInfo *type)
{
    // Date-times, decimals and XML documents also reach the default branch and give null, as does
    // an enumeration without members. object() reads that null as "no zero value exists" and
    // refuses the unset member.
    switch (type->kind) {
    case TypeKind::Text:
    case TypeKind::TextType: return Value::text(QString());
    case TypeKind::Int16:
    case TypeKind::Int32:
    case TypeKind::Int64:
    case TypeKind::Byte: return Value::integer(0);
    case TypeKind::Double: return Value::real(0);
    case TypeKind::Boolean: return Value::boolean(false);
    case TypeKind::Enumeration: return type->members.isEmpty() ? Value() : Value::enumeration(type->members.first());
    default: return {};
    }
}

// One instance writes one envelope: start(), then parameter() for each argument sent, then
// finish(). No XML declaration is written here, because it depends on the encoding that encode()
// applies later.
class Writer
{
public:
    Writer(QString *out, bool rpc) : w(out), rpc(rpc) {}

    void start(const InterfaceRegistration &iface, const QString &operation)
    {
        // Declared before the first element is opened, so the prefixes land on Envelope and stay
        // in scope for the whole message. qname() relies on that for "xsd:" and, in rpc style,
        // "SOAP-ENC:".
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
        // Closes the operation element, Body and Envelope, the three that start() left open.
        w.writeEndElement();
        w.writeEndElement();
        w.writeEndElement();
    }

    void parameter(const QString &elemNs, const ParamDecl &p, const Value &v, int flags, const QString &itemName)
    {
        PathStep step(path, p.name);
        value(elemNs, p.name, p.type, v, flags, itemName);
    }

private:
    // Marked noreturn because functions such as xsText() end in a call to it instead of a return.
    // The exception abandons a half-written document, which is harmless since the string belongs
    // to buildRequest() and goes away with it.
    [[noreturn]] void fail(const QString &message) const { throw usage(path + QStringLiteral(": ") + message); }

    // Writes one element for a value of a declared type. elemNs is empty for
    // an unqualified element.
    void value(const QString &elemNs, const QString &name, const TypeInfo *type, const Value &v, int flags,
               const QString &itemName)
    {
        // In rpc style the flag has no effect and the array keeps its wrapper element with the
        // array attributes.
        if (type->kind == TypeKind::Array && (flags & xoUnbounded) && !rpc) {
            // An unbounded array has no wrapper: one element per item.
            if (!v.asArray())
                return;
            const QString item = itemName.isEmpty() ? name : itemName;
            const auto &items = v.asArray()->items;
            for (std::size_t i = 0; i < items.size(); ++i) {
                PathStep step(path, QStringLiteral("[%1]").arg(i));
                // The unbounded flag is cleared so that an item which is itself an array gets a
                // wrapper instead of being flattened too. The nillable flag stays and now applies
                // to each item: a null item becomes an element with xsi:nil or is refused.
                value(elemNs, item, type->itemType, items[i], flags & ~xoUnbounded, {});
            }
            return;
        }
        w.writeStartElement(elemNs, name);
        if (v.isNull()) {
            if (!(flags & xoNillable))
                fail(QStringLiteral("null is not allowed here: the element is not nillable"));
            w.writeAttribute(ns::xsi, QStringLiteral("nil"), QStringLiteral("true"));
        } else {
            content(type, v, itemName);
        }
        w.writeEndElement();
    }

    // Must run while the start tag is still open, that is before any text or child element of the
    // current element is written.
    void typeAttribute(const QString &wireNs, const QString &wireName)
    {
        if (!wireNs.isEmpty())
            w.writeAttribute(ns::xsi, QStringLiteral("type"), qname(wireNs, wireName));
    }

    // Document style leaves the type out; there only object() and variant() name a type, where the
    // declared one does not tell it.
    void rpcTypeAttribute(const TypeInfo *type)
    {
        if (!rpc)
            return;
        const WireType wt = wireType(type);
        typeAttribute(wt.ns, wt.name);
    }

    // A QName for an attribute value: declares a prefix on the current element
    // when the namespace has none in scope yet.
    QString qname(const QString &uri, const QString &local)
    {
        if (uri == ns::xsd)
            return QStringLiteral("xsd:") + local;
        if (uri == ns::encoding)
            return QStringLiteral("SOAP-ENC:") + local;
        // The stream writer does not look inside attribute values, so the prefix used there has to
        // be declared by hand. The counter runs through the whole envelope and gives a new prefix
        // on each call, even for a URI seen before: NS1, then NS2.
        const QString prefix = QStringLiteral("NS%1").arg(++prefixes);
        w.writeNamespace(uri, prefix);
        return prefix + QLatin1Char(':') + local;
    }

    // Character data, every character as sent: a carriage return would reach
    // any XML reader as a line feed unless it goes as a reference, and what
    // XML cannot carry at all is refused rather than dropped.
    void text(const QString &t)
    {
        if (const auto bad = firstNonXmlCharacter(t))
            fail(QStringLiteral("character %1 cannot travel in XML").arg(characterCode(*bad)));
        qsizetype from = 0;
        // For "a\r\nb" the first pass writes "a" and the reference, and moves from to 2; no
        // further carriage return is found, so the rest, "\nb", is written after the loop.
        for (qsizetype cr = t.indexOf(QLatin1Char('\r')); cr >= 0; cr = t.indexOf(QLatin1Char('\r'), from)) {
            w.writeCharacters(t.mid(from, cr - from));
            w.writeEntityReference(QStringLiteral("#xD"));
            from = cr + 1;
        }
        w.writeCharacters(t.mid(from));
    }

    // Compares tags exactly and converts nothing. A caller that accepts a second tag, as the
    // Double case does with integers, has to test for it first.
    void expect(const Value &v, Value::Tag tag, const QString &what)
    {
        if (v.tag() != tag)
            fail(QStringLiteral("%1 is expected").arg(what));
    }

    QString integerText(TypeKind kind, const Value &v)
    {
        expect(v, Value::Tag::Integer, QStringLiteral("an integer"));
        // The range is dereferenced without a test, so this may only be called for kinds that have
        // one; content() passes just the four integer kinds.
        const IntegerRange r = *integerRange(kind);
        if (v.asInteger() < r.min || v.asInteger() > r.max)
            fail(outOfRange(kind, QString::number(v.asInteger())));
        return QString::number(v.asInteger());
    }

    // Gives the shortest digits that read back as the same double, so 0.1 goes out as "0.1".
    // QString::number ignores the user's locale, which keeps the decimal separator a point.
    static QString doubleText(double d) { return QString::number(d, 'g', QLocale::FloatingPointShortest); }

    // Fills the element that value() has just opened. In each branch the type attribute comes
    // before the text, because text closes the start tag.
    void content(const TypeInfo *type, const Value &v, const QString &itemName)
    {
        switch (type->kind) {
        case TypeKind::Text:
        case TypeKind::TextType:
        case TypeKind::XmlDocument:
            expect(v, Value::Tag::Text, QStringLiteral("a text"));
            // A named text type is announced as a plain xsd:string, not under its registered name,
            // and an XML document gets no type attribute.
            if (type->kind != TypeKind::XmlDocument)
                rpcTypeAttribute(builtinType(TypeKind::Text));
            text(v.asText());
            return;
        case TypeKind::Int16:
        case TypeKind::Int32:
        case TypeKind::Int64:
        case TypeKind::Byte:
            rpcTypeAttribute(type);
            text(integerText(type->kind, v));
            return;
        case TypeKind::Double:
            // An integer is accepted for a double and printed from the integer itself, so 5 goes
            // out as "5" without passing through a floating-point value.
            if (v.tag() != Value::Tag::Integer)
                expect(v, Value::Tag::Real, QStringLiteral("a number"));
            rpcTypeAttribute(type);
            text(v.tag() == Value::Tag::Integer ? QString::number(v.asInteger()) : doubleText(v.asReal()));
            return;
        case TypeKind::Boolean:
            expect(v, Value::Tag::Boolean, QStringLiteral("true or false"));
            rpcTypeAttribute(type);
            text(v.asBoolean() ? QStringLiteral("true") : QStringLiteral("false"));
            return;
        case TypeKind::Enumeration:
            if (v.tag() != Value::Tag::Enum && v.tag() != Value::Tag::Text)
                fail(QStringLiteral("a member name of %1 is expected").arg(type->name));
            // A plain text is accepted as well as an enumeration value, so membership is checked
            // here for both. The message quotes at most 64 characters of the offending text.
            if (!type->members.contains(v.asText()))
                fail(QStringLiteral("\"%1\" is not a member of %2").arg(v.asText().left(64), type->name));
            rpcTypeAttribute(type);
            text(v.asText());
            return;
        case TypeKind::DateTime:
        case TypeKind::Decimal:
            rpcTypeAttribute(type);
            text(xsText(type, v));
            return;
        case TypeKind::Variant:
            variant(v);
            return;
        case TypeKind::Stream:
            // The variant must hold exactly a QByteArray; a string is not converted. Base64 output
            // is pure ASCII, so the Latin-1 conversion loses nothing.
            if (v.tag() != Value::Tag::Variant || v.asVariant().typeId() != QMetaType::QByteArray)
                fail(QStringLiteral("bytes are expected"));
            rpcTypeAttribute(type);
            text(QString::fromLatin1(v.asVariant().toByteArray().toBase64()));
            return;
        case TypeKind::Class:
            object(type, v);
            return;
        case TypeKind::Array:
            array(type, v, itemName);
            return;
        }
    }

    QString xsText(const TypeInfo *type, const Value &v)
    {
        if (type->kind == TypeKind::DateTime) {
            // A dynamic_cast of a null pointer yields null, so a value without an object ends in
            // the same error as one holding an object of another class.
            if (auto *dt = dynamic_cast<const TXSDateTime *>(v.asObject()))
                return dt->toXS();
            fail(QStringLiteral("a date-time value is expected"));
        }
        if (auto *dec = dynamic_cast<const TXSDecimal *>(v.asObject()))
            return dec->toXS();
        fail(QStringLiteral("a decimal value is expected"));
    }

    // An anyType travels as the type it holds, named by xsi:type, or not at all.
    void variant(const Value &v)
    {
        // Writes the type attribute in both styles, since the declared anyType tells the reader
        // nothing about the content.
        const auto scalar = [this](TypeKind kind, const QString &t) {
            typeAttribute(ns::xsd, xsdName(kind));
            text(t);
        };
        switch (v.tag()) {
        case Value::Tag::Text:
            return scalar(TypeKind::Text, v.asText());
        case Value::Tag::Integer:
            // Picks the narrower type that fits: 2147483647 travels as xsd:int, 2147483648 as
            // xsd:long.
            return scalar(v.asInteger() >= INT32_MIN && v.asInteger() <= INT32_MAX ? TypeKind::Int32 : TypeKind::Int64,
                          QString::number(v.asInteger()));
        case Value::Tag::Real:
            return scalar(TypeKind::Double, doubleText(v.asReal()));
        case Value::Tag::Boolean:
            return scalar(TypeKind::Boolean, v.asBoolean() ? QStringLiteral("true") : QStringLiteral("false"));
        case Value::Tag::Object:
            if (auto *dec = dynamic_cast<const TXSDecimal *>(v.asObject()))
                return scalar(TypeKind::Decimal, dec->toXS());
            if (auto *dt = dynamic_cast<const TXSDateTime *>(v.asObject()))
                return scalar(TypeKind::DateTime, dt->toXS());
            break;
        case Value::Tag::Variant: {
            const QVariant &q = v.asVariant();
            // Matches the exact stored type without trying conversions, so a variant holding, say,
            // an unsigned int falls through to the error at the end.
            switch (q.typeId()) {
            case QMetaType::QString: return scalar(TypeKind::Text, q.toString());
            case QMetaType::Int: return scalar(TypeKind::Int32, q.toString());
            case QMetaType::LongLong: return scalar(TypeKind::Int64, q.toString());
            case QMetaType::Double: return scalar(TypeKind::Double, doubleText(q.toDouble()));
            case QMetaType::Bool: return scalar(TypeKind::Boolean, q.toBool() ? QStringLiteral("true") : QStringLiteral("false"));
            default: break;
            }
            break;
        }
        default:
            break;
        }
        fail(QStringLiteral("an anyType value must be a text, a number, true or false, a decimal or a date-time"));
    }

    void object(const TypeInfo *declared, const Value &v)
    {
        const TRemotable *obj = v.asObject();
        // derivesFrom() is also true for the declared class itself, so this admits that class and
        // its descendants.
        if (!obj || !obj->classType() || !obj->classType()->derivesFrom(declared))
            fail(QStringLiteral("an object of class %1 is expected").arg(declared->name));
        // From here on the object's own class counts, not the declared one: members added by a
        // derived class are written, and inherited members too are qualified with the derived
        // class's namespace.
        const TypeInfo *cls = obj->classType();
        const WireType wt = wireType(cls);
        if (rpc || cls != declared)   // a derived object, or any object in rpc style, names its type
            typeAttribute(wt.ns, wt.name);
        // One declaration of the class's namespace for all its members.
        if (!rpc && !wt.ns.isEmpty())
            w.writeNamespace(wt.ns);
        for (int i = 0; i < obj->propertyCount(); ++i) {
            // A member that is not stored is left out entirely, before the checks for null below,
            // so it cannot cause an error.
            if (!obj->isStored(i))
                continue;
            const PropertyInfo &p = obj->property(i);
            PathStep step(path, QLatin1Char('.') + p.name);
            const QString memberNs = (rpc || (p.flags & xoUnqualified)) ? QString() : wt.ns;
            const QString itemName = RemClassRegistry().arrayItemName(cls, p.name);
            const Value &mv = obj->get(i);
            // A nillable null falls through to value() and becomes xsi:nil. Otherwise an unset
            // Int32 is sent as 0, while an unset class member has no zero value and fails.
            if (mv.isNull() && !(p.flags & xoNillable)) {
                // A required member never set travels with its type's zero value.
                const Value zero = defaultValue(p.type);
                if (zero.isNull())
                    fail(QStringLiteral("a value is required: the member is neither optional nor nillable"));
                value(memberNs, p.name, p.type, zero, p.flags, itemName);
                continue;
            }
            value(memberNs, p.name, p.type, mv, p.flags, itemName);
        }
    }

    void array(const TypeInfo *type, const Value &v, const QString &itemName)
    {
        if (v.tag() != Value::Tag::Array)
            fail(QStringLiteral("a list is expected"));
        const TypeInfo *item = type->itemType;
        const WireType at = wireType(type);
        const WireType it = wireType(item);
        // A registered item name wins. Without one, rpc style uses "item" and document style the
        // item type's wire name, so an array of texts has elements called "string".
        const QString name = itemName.isEmpty() ? (rpc ? QStringLiteral("item") : it.name) : itemName;
        const auto &items = v.asArray()->items;
        if (rpc) {
            w.writeAttribute(ns::xsi, QStringLiteral("type"), qname(ns::encoding, QStringLiteral("Array")));
            // States item type and count together: three Int32 items give "xsd:int[3]".
            w.writeAttribute(ns::encoding, QStringLiteral("arrayType"),
                             qname(it.ns, it.name) + QStringLiteral("[%1]").arg(items.size()));
        }
        if (!rpc && !at.ns.isEmpty() && !items.empty())
            w.writeNamespace(at.ns);
        // Only class and text items may be null. A null item of another kind, such as an integer,
        // makes value() fail with the item's index in the path.
        const int itemFlags = itemsNillable(type) ? xoNillable : 0;
        for (std::size_t i = 0; i < items.size(); ++i) {
            PathStep step(path, QStringLiteral("[%1]").arg(i));
            value(rpc ? QString() : at.ns, name, item, items[i], itemFlags, {});
        }
    }

    QXmlStreamWriter w;
    bool rpc;
    int prefixes = 0;
    QString path;   // where the value being written sits, for messages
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
        // A surrogate pair is joined first so that it becomes one reference: U+1F600 gives
        // "&#x1f600;". References to the two halves would not be legal XML.
        if (it->isHighSurrogate() && it + 1 != xml.cend() && (it + 1)->isLowSurrogate()) {
            c = QChar::surrogateToUcs4(*it, *(it + 1));
            ++it;
        }
        // Latin-1 covers code points up to 0xFF, so é stays a single byte and the euro sign,
        // U+20AC, becomes "&#x20ac;". After this loop toLatin1() has nothing left to replace.
        if (c > 0xFF)
            out += QStringLiteral("&#x%1;").arg(uint(c), 0, 16);
        else
            out += QChar(char16_t(c));
    }
    return (head + out).toLatin1();
}

} // namespace

// Any encoding name other than ISO-8859-1, in whatever case, yields UTF-8. The HTTP header and the
// XML declaration both take their name from here, which keeps them in agreement with the bytes
// sent.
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
    // Only a surplus is refused. With fewer arguments than parameters, the trailing parameters are
    // left out of the message, just as null ones are.
    if (args.size() > op->params.size())
        throw usage(QStringLiteral("%1 takes %2 parameters, %3 given")
                        .arg(operation).arg(op->params.size()).arg(args.size()));
    const bool rpc = !iface.isDocument();
    QString xml;
    Writer writer(&xml, rpc);
    writer.start(iface, operation);
    for (std::size_t i = 0; i < args.size(); ++i) {
        // Skipped before the flags are looked at, so a null parameter does not travel as xsi:nil
        // even if it is nillable. Null members inside an object follow the rules in object()
        // instead.
        if (args[i].isNull())
            continue;
        const ParamDecl &p = op->params[i];
        // A parameter without a registration has no flags: it is neither unbounded nor nillable,
        // and in document style it is qualified with the interface's namespace.
        const ParamRegistration *reg = iface.param(operation, p.name);
        const int flags = reg ? reg->flags : 0;
        const QString elemNs = (rpc || (flags & xoUnqualified)) ? QString() : iface.ns;
        const QString itemName =
            reg ? attributeValue(reg->attributeText, QStringLiteral("ArrayItemName")) : QString();
        writer.parameter(elemNs, p, args[i], flags, itemName);
    }
    writer.finish();
    return encode(xml, requestEncoding(iface));
}

} // namespace soap
