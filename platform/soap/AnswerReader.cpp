/*
 * Turns the bytes of a SOAP answer into a Value, moving forward over the XML tokens once.
 * parseAnswer walks Envelope, Body and response wrapper, then lets ValueReader descend through the
 * result by its declared types, while Reader supplies the tokens and tracks depth and namespaces.
 * Both work on one shared cursor, so a method that reads an element must consume it through its
 * end tag; the parent's nextChild then finds the next sibling. Bad input leaves by exception, so
 * no half-read Answer is returned.
 */
#include "platform/soap/AnswerReader.h"

#include "platform/soap/Namespaces.h"
#include "platform/soap/PathStep.h"
#include "platform/soap/Remotable.h"
#include "platform/soap/RemotableTypeRegistry.h"
#include "platform/soap/SoapError.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <memory>

namespace soap {

namespace {

// Keeps one scope entry for each open element. Any loop that advances the tokens must call enter
// on a start tag and leave on an end tag, or the depth limit and prefix lookup go out of step.
class Reader
{
public:
    Reader(const QByteArray &data, const ParseOptions &options) : r(data), options(options) {}

    [[noreturn]] void fail(const QString &message)
    {
        throw SoapError(SoapError::Kind::Parse,
                        QStringLiteral("invalid answer (line %1): %2").arg(r.lineNumber()).arg(message));
    }

    // Returns quietly when there is no error, so callers that need to stop must still call fail
    // themselves. Input that ends early gets its own message, to tell a cut-off transfer from
    // malformed XML.
    void checkError()
    {
        if (!r.hasError())
            return;
        if (r.error() == QXmlStreamReader::PrematureEndOfDocumentError)
            fail(QStringLiteral("the answer is truncated"));
        fail(r.errorString());
    }

    // Moves to the next child element of the current one; false when the
    // current element ends.
    bool nextChild()
    {
        while (!r.atEnd()) {
            switch (r.readNext()) {
            case QXmlStreamReader::StartElement:
                // The scope is pushed while the start tag is still the current token, because its
                // namespace declarations are gone after the next readNext.
                enter();
                return true;
            case QXmlStreamReader::EndElement:
                leave();
                return false;
            case QXmlStreamReader::DTD:
                fail(QStringLiteral("a document type declaration is not accepted"));
            case QXmlStreamReader::Invalid:
                checkError();
                break;
            default:
                break;
            }
        }
        checkError();
        fail(QStringLiteral("the answer is truncated"));
    }

    // The text of the current element, which must hold no elements.
    QString text()
    {
        QString out;
        while (!r.atEnd()) {
            switch (r.readNext()) {
            case QXmlStreamReader::Characters:
            case QXmlStreamReader::EntityReference:
                // Text can arrive in several pieces, and comments between them are dropped: 12, a
                // comment and 34 give "1234".
                out += r.text();
                break;
            case QXmlStreamReader::EndElement:
                leave();
                return out;
            case QXmlStreamReader::StartElement:
                fail(QStringLiteral("element %1 inside a simple value").arg(r.name()));
            case QXmlStreamReader::Invalid:
                checkError();
                break;
            default:
                break;
            }
        }
        checkError();
        fail(QStringLiteral("the answer is truncated"));
    }

    // Skips the current element and everything in it, without recursion.
    void skip()
    {
        // The start tag of the element to skip has already been read, hence the 1. For an element
        // holding one empty child, the depth goes 1, 2, 1, 0.
        int depth = 1;
        while (depth > 0) {
            if (r.atEnd()) {
                checkError();
                fail(QStringLiteral("the answer is truncated"));
            }
            switch (r.readNext()) {
            case QXmlStreamReader::StartElement:
                // Skipped content still counts towards the depth limit, so deep nesting is refused
                // in undeclared elements too.
                enter();
                ++depth;
                break;
            case QXmlStreamReader::EndElement:
                leave();
                --depth;
                break;
            case QXmlStreamReader::Invalid:
                checkError();
                break;
            default:
                break;
            }
        }
    }

    // Copies the current element's content as XML text (the XML-document
    // members).
    QString innerXml()
    {
        QString out;
        QXmlStreamWriter w(&out);
        int depth = 1;
        while (true) {
            if (r.atEnd()) {
                checkError();
                fail(QStringLiteral("the answer is truncated"));
            }
            const auto token = r.readNext();
            if (token == QXmlStreamReader::Invalid)
                checkError();
            if (token == QXmlStreamReader::StartElement) {
                enter();
                ++depth;
            } else if (token == QXmlStreamReader::EndElement) {
                leave();
                // Returning before the write leaves out the element's own end tag. Its start tag
                // was consumed earlier, so a doc element holding one child a yields just that
                // child's markup.
                if (--depth == 0)
                    return out;
            }
            w.writeCurrentToken(r);
        }
    }

    // The view points into the parser and does not outlive the next token, so callers copy the
    // name before they read on.
    QStringView localName() const { return r.name(); }
    QStringView namespaceUri() const { return r.namespaceUri(); }
    QXmlStreamAttributes attributes() const { return r.attributes(); }

    // Namespace of a prefix in scope at the current element.
    QString resolve(const QString &prefix) const
    {
        // Searches from the innermost element outwards, so a prefix declared again on a nested
        // element hides the outer one. An empty prefix finds the default namespace, and an
        // undeclared prefix gives an empty string.
        for (auto it = scopes.crbegin(); it != scopes.crend(); ++it)
            for (const QXmlStreamNamespaceDeclaration &d : *it)
                if (d.prefix() == prefix)
                    return d.namespaceUri().toString();
        // XML binds this prefix without any declaration, so the scopes need not hold it.
        if (prefix == QLatin1String("xml"))
            return QStringLiteral("http://www.w3.org/XML/1998/namespace");
        return {};
    }

    // Must run once before the other reading methods: it makes the root the current element and
    // pushes its scope, which holds the declarations most answers put on the envelope.
    void readDocumentStart()
    {
        while (!r.atEnd()) {
            const auto token = r.readNext();
            if (token == QXmlStreamReader::StartElement) {
                enter();
                return;
            }
            if (token == QXmlStreamReader::DTD)
                fail(QStringLiteral("a document type declaration is not accepted"));
            if (token == QXmlStreamReader::Invalid)
                checkError();
        }
        checkError();
        fail(QStringLiteral("the answer has no root element"));
    }

private:
    void enter()
    {
        // The check comes before the push, so with a limit of 64 the 64th level is accepted and
        // the 65th fails. Since read recurses once per nested element, this also bounds the
        // recursion.
        if (int(scopes.size()) >= options.maxDepth)
            fail(QStringLiteral("elements nested deeper than %1 levels").arg(options.maxDepth));
        scopes.push_back(r.namespaceDeclarations());
    }

    void leave()
    {
        if (!scopes.empty())
            scopes.pop_back();
    }

    QXmlStreamReader r;
    ParseOptions options;
    // The parser does not resolve prefixes inside attribute values, so the declarations are kept
    // here for xsi:type.
    std::vector<QXmlStreamNamespaceDeclarations> scopes;
};

// Reads values by recursion: read picks object, array or scalar from the type's kind, and the
// first two call read again for their children. The path grows with the descent and names skipped
// elements.
class ValueReader
{
public:
    ValueReader(Reader &reader, bool strict, QStringList *skipped) : in(reader), strict(strict), skipped(skipped) {}

    // Reads the current element, named at, as a value of the declared type.
    Value read(const TypeInfo *declared, const QString &at)
    {
        PathStep step(path, at);
        // Taken before anything moves the cursor, because the attributes belong to the current
        // start tag.
        const QXmlStreamAttributes attrs = in.attributes();
        const QStringView nil = attrs.value(ns::xsi, QLatin1String("nil"));
        if (nil == QLatin1String("true") || nil == QLatin1String("1")) {
            // A nil element may still have content or at least an end tag, and both must be
            // consumed before the null value is returned.
            in.skip();
            return {};
        }
        const TypeInfo *type = actualType(declared, attrs.value(ns::xsi, QLatin1String("type")));
        switch (type->kind) {
        case TypeKind::Class:
            return object(type);
        case TypeKind::Array:
            return array(type);
        case TypeKind::XmlDocument:
            return Value::text(in.innerXml());
        default:
            return scalar(type, in.text());
        }
    }

    // Reads past an element that no type declares, saying so.
    void skipUndeclared(const QString &at, const QString &owner)
    {
        PathStep step(path, at);
        if (strict)
            in.fail(QStringLiteral("element %1 is not declared by %2").arg(path, owner));
        // The first 1000 paths are kept and later ones are just counted: 1003 undeclared elements
        // give 1000 paths and, from finish, "and 3 more elements".
        if (skipped->size() < kMaxSkippedNamed)
            skipped->append(path);
        else
            ++skippedUnnamed;
        in.skip();
    }

    // Closes the list of what was skipped.
    void finish()
    {
        if (skippedUnnamed > 0)
            skipped->append(QStringLiteral("and %1 more elements").arg(skippedUnnamed));
    }

private:
    // Decides which type to read by when the element carries an xsi:type. For classes the named
    // type may be a descendant of the declared one and is then used, so that its extra properties
    // are known. For other kinds the declaration stays in force, and a registered type must match
    // it unless the declared kind is Variant.
    const TypeInfo *actualType(const TypeInfo *declared, QStringView xsiType)
    {
        if (xsiType.isEmpty())
            return declared;
        // "tns:Carga" splits into "tns" and "Carga". Without a colon the index is -1, so mid(0)
        // takes the whole name and the empty prefix looks up the default namespace.
        const qsizetype colon = xsiType.indexOf(QLatin1Char(':'));
        const QString prefix = colon < 0 ? QString() : xsiType.left(colon).toString();
        const QString local = xsiType.mid(colon + 1).toString();
        const QString uri = in.resolve(prefix);
        // An empty prefix may lack a namespace, since a document need not declare a default one; a
        // written prefix must resolve.
        if (uri.isEmpty() && !prefix.isEmpty())
            in.fail(QStringLiteral("xsi:type %1 uses an undeclared prefix").arg(xsiType));
        if (uri == ns::xsd || uri == ns::encoding)
            return declared;   // built-in kinds and encoded arrays read by the declaration
        const TypeRegistration *reg = RemClassRegistry().findByWireName(uri, local);
        if (!reg)
            in.fail(QStringLiteral("unknown type {%1}%2").arg(uri, local));
        if (declared->kind == TypeKind::Class && reg->type->kind == TypeKind::Class) {
            if (!reg->type->derivesFrom(declared))
                in.fail(QStringLiteral("type %1 is not a %2").arg(local, declared->name));
            return reg->type;
        }
        if (reg->type != declared && declared->kind != TypeKind::Variant)
            in.fail(QStringLiteral("type %1 where %2 is expected").arg(local, declared->name));
        return declared;
    }

    // Children are matched to properties by local name, so their order does not matter and their
    // namespace is not checked. Properties with no element are left as the new object has them.
    Value object(const TypeInfo *cls)
    {
        Value held = Value::object(new TRemotable(cls));
        TRemotable *obj = held.asObject();
        while (in.nextChild()) {
            const QString name = in.localName().toString();
            const int index = obj->indexOf(name);
            if (index < 0) {
                skipUndeclared(QLatin1Char('/') + name, cls->name);
                continue;
            }
            const PropertyInfo &p = obj->property(index);
            // The array is looked up in the property for each repeated element, so items still
            // collect in order when other elements stand between them. This relies on get
            // returning the stored array and not a copy. The first item is read under the index
            // [0], the second under [1].
            if (p.type->kind == TypeKind::Array && (p.flags & xoUnbounded)) {
                // Unbounded arrays come as repeated elements without a wrapper.
                auto items = obj->get(index).asArray();
                if (!items) {
                    items = makeArray();
                    obj->set(index, Value::array(items));
                }
                const QString at = QStringLiteral("/%1[%2]").arg(name).arg(items->items.size());
                items->items.push_back(read(p.type->itemType, at));
                continue;
            }
            obj->set(index, read(p.type, QLatin1Char('/') + name));
        }
        return held;
    }

    // Each child becomes an item whatever its name; the name is used just for the path. An element
    // without children gives an empty array, not null.
    Value array(const TypeInfo *type)
    {
        auto items = makeArray();
        Value held = Value::array(items);
        while (in.nextChild())
            items->items.push_back(
                read(type->itemType, QStringLiteral("/%1[%2]").arg(in.localName()).arg(items->items.size())));
        return held;
    }

    Value scalar(const TypeInfo *type, const QString &raw)
    {
        // Surrounding white space is removed for parsed kinds, while the text and variant kinds
        // below take the raw string because spaces may be part of the value.
        const QString t = raw.trimmed();
        bool ok = true;
        switch (type->kind) {
        case TypeKind::Text:
        case TypeKind::TextType:
            return Value::text(raw);
        case TypeKind::Variant:
            return Value::variant(raw);
        case TypeKind::Int16:
        case TypeKind::Int32:
        case TypeKind::Int64:
        case TypeKind::Byte: {
            // Parsing at 64 bits first lets one range check serve the narrower kinds: 40000 fails
            // as Int16 but passes as Int32, and 256 fails as Byte. Empty text and values beyond 64
            // bits are caught by ok.
            const qint64 v = t.toLongLong(&ok);
            const bool inRange = type->kind == TypeKind::Int16 ? (v >= -32768 && v <= 32767)
                                 : type->kind == TypeKind::Int32 ? (v >= INT32_MIN && v <= INT32_MAX)
                                 : type->kind == TypeKind::Byte  ? (v >= 0 && v <= 255)
                                                                 : true;
            if (!ok || !inRange)
                in.fail(QStringLiteral("\"%1\" is not a valid %2").arg(t.left(64), xsdName(type->kind)));
            return Value::integer(v);
        }
        case TypeKind::Double: {
            const double v = t.toDouble(&ok);
            if (!ok)
                in.fail(QStringLiteral("\"%1\" is not a number").arg(t.left(64)));
            return Value::real(v);
        }
        case TypeKind::Boolean:
            if (t == QLatin1String("true") || t == QLatin1String("1"))
                return Value::boolean(true);
            if (t == QLatin1String("false") || t == QLatin1String("0"))
                return Value::boolean(false);
            // fail does not return, so control cannot run on into the enumeration case.
            in.fail(QStringLiteral("\"%1\" is not a Boolean").arg(t.left(64)));
        case TypeKind::Enumeration:
            if (!type->members.contains(t))
                in.fail(QStringLiteral("\"%1\" is not a member of %2").arg(t.left(64), type->name));
            return Value::enumeration(t);
        case TypeKind::DateTime:
            // The conversion error is thrown again through fail, which adds the line number and
            // makes it a Parse error like the others.
            try {
                return Value::object(TXSDateTime::fromXS(t));
            } catch (const SoapError &e) {
                in.fail(e.message());
            }
        case TypeKind::Decimal:
            try {
                return Value::object(new TXSDecimal(t));
            } catch (const SoapError &e) {
                in.fail(e.message());
            }
        case TypeKind::Stream:
            // fromBase64 skips characters outside its alphabet by default, so line breaks within
            // the data do no harm.
            return Value::variant(QByteArray::fromBase64(t.toLatin1()));
        // Class, Array and XmlDocument are dispatched in read and do not get here.
        default:
            in.fail(QStringLiteral("a value of %1 cannot be read here").arg(type->name));
        }
    }

    Reader &in;
    // An answer of undeclared elements only should not fill the memory with
    // their names.
    static constexpr qsizetype kMaxSkippedNamed = 1000;

    bool strict;
    QStringList *skipped;
    qint64 skippedUnnamed = 0;
    QString path;   // of the element being read, for what is skipped
};

// Called with the Fault element as the current one. It reads all the children before throwing, so
// code and text may come in either order and a missing one stays empty; other children, such as
// detail, are skipped.
[[noreturn]] void throwFault(Reader &in)
{
    QString code;
    QString text;
    while (in.nextChild()) {
        const QString name = in.localName().toString();
        if (name == QLatin1String("faultcode"))
            code = in.text().trimmed();
        else if (name == QLatin1String("faultstring"))
            text = in.text().trimmed();
        else
            in.skip();
    }
    throw SoapError(SoapError::Kind::Fault, QStringLiteral("SOAP Fault %1: %2").arg(code, text),
                    code, text);
}

} // namespace

Answer parseAnswer(const InterfaceRegistration &iface, const QString &operation, const QByteArray &answer,
                   const ParseOptions &options)
{
    const OperationDecl *op = iface.decl->operation(operation);
    // A wrong operation name is the caller's mistake, not the peer's, hence the Usage kind and the
    // check before the answer is looked at.
    if (!op)
        throw SoapError(SoapError::Kind::Usage,
                        QStringLiteral("%1 has no operation %2").arg(iface.decl->name, operation));
    // The size is tested before any work on the bytes. An answer of exactly maxBytes is still
    // accepted.
    if (answer.size() > options.maxBytes)
        throw SoapError(SoapError::Kind::Parse,
                        QStringLiteral("the answer is larger than %1 bytes").arg(options.maxBytes));
    if (answer.trimmed().isEmpty())
        throw SoapError(SoapError::Kind::Parse, QStringLiteral("the answer is empty"));

    Reader in(answer, options);
    in.readDocumentStart();
    if (in.localName() != QLatin1String("Envelope") || in.namespaceUri() != ns::envelope)
        in.fail(QStringLiteral("not a SOAP envelope"));
    bool bodySeen = false;
    Answer out;
    // Holds a pointer to the skipped list of out, so out must be declared first.
    ValueReader values(in, options.strict, &out.skipped);
    while (in.nextChild()) {
        if (in.localName() != QLatin1String("Body") || in.namespaceUri() != ns::envelope) {
            in.skip();   // headers
            continue;
        }
        bodySeen = true;
        while (in.nextChild()) {
            if (in.localName() == QLatin1String("Fault") && in.namespaceUri() == ns::envelope)
                throwFault(in);
            // The response wrapper: the result is the element of the return
            // name (document style) or the first part (rpc style).
            const QString wrapper = in.localName().toString();
            const QString returnName = iface.returnName(operation);
            while (in.nextChild()) {
                const QString name = in.localName().toString();
                // In document style, with ReturnName="FooResult", the child FooResult is the
                // result wherever it stands. In rpc style the name is ignored and the first child
                // is taken.
                const bool isResult = iface.isDocument() ? name == returnName : !out.resultPresent;
                // For an operation without a result, every child is treated as undeclared, which
                // fails in strict mode. The last test does the same to a second element with the
                // result's name.
                if (!isResult || !op->result || out.resultPresent) {
                    values.skipUndeclared(wrapper + QLatin1Char('/') + name, wrapper);
                    continue;
                }
                // Set apart from the value, so a nil result can be told from an absent one.
                out.resultPresent = true;
                out.result = values.read(op->result, name);
            }
        }
    }
    if (!bodySeen)
        in.fail(QStringLiteral("the envelope has no Body"));
    values.finish();
    return out;
}

} // namespace soap
