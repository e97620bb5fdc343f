/*
 * Generates a WSDL document from an interface registration in one forward pass over an XML stream
 * writer. A collecting step first walks the operations and gathers each reachable type that needs
 * a definition, grouped by namespace; prefixes for those namespaces are then declared on the root
 * element, and the schemas, messages, port type, binding and service follow. The rpc flag, fixed
 * at construction, chooses between encoded and literal forms throughout. The later sections refer
 * to the earlier ones by names built from the same operation and interface names, so a change to a
 * suffix must be made on both sides.
 */
#include "platform/soap/WsdlWriter.h"

#include "platform/soap/AttributeText.h"
#include "platform/soap/Namespaces.h"
#include "platform/soap/RemotableTypeRegistry.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <QXmlStreamWriter>

namespace soap {

namespace {

// Schema content to write, namespace by namespace.
struct SchemaSet
{
    QStringList order;                                    // namespaces, first use first
    QMap<QString, std::vector<const TypeInfo *>> types;   // by namespace
    QSet<QString> seenWire;                               // "ns wire" already emitted
    // Tracks descriptions by address, while seenWire tracks them by written name. Two descriptions
    // with the same namespace and wire name therefore give one definition, the first one met.
    QSet<const TypeInfo *> visited;

    void addNamespace(const QString &ns)
    {
        if (!order.contains(ns))
            order << ns;
    }
};

// Serves one document per instance: the type set and the prefix map fill up while write() runs and
// are not cleared afterwards.
class Wsdl
{
public:
    Wsdl(const InterfaceRegistration &iface, QByteArray *out) : iface(iface), w(out)
    {
        w.setAutoFormatting(true);
        w.setAutoFormattingIndent(1);
        rpc = !iface.isDocument();
    }

    void write(const QString &endpoint)
    {
        // Has to come before anything is written, because both the prefix declarations and the
        // schemas are driven by the namespaces found here.
        collect();
        const QString tns = iface.ns;
        w.writeStartDocument();
        // No element is open yet, so the writer holds these declarations and puts them on the next
        // start element, the root. They must therefore stay ahead of writeStartElement.
        w.writeNamespace(ns::wsdl, QStringLiteral("wsdl"));
        w.writeNamespace(ns::wsdlSoap, QStringLiteral("soap"));
        w.writeNamespace(ns::xsd, QStringLiteral("xs"));
        if (rpc)
            w.writeNamespace(ns::encoding, QStringLiteral("soapenc"));
        // References such as "tns:GetOrder" are written as plain attribute text, which the writer
        // does not resolve, so this prefix has to be declared by hand under exactly this name.
        w.writeNamespace(tns, QStringLiteral("tns"));
        declarePrefixes();
        w.writeStartElement(ns::wsdl, QStringLiteral("definitions"));
        w.writeAttribute(QStringLiteral("name"), iface.decl->name);
        w.writeAttribute(QStringLiteral("targetNamespace"), tns);
        types();
        messages();
        portType();
        binding();
        service(endpoint);
        w.writeEndElement();
        w.writeEndDocument();
    }

private:
    // --- what the interface needs ---------------------------------------

    QString nsOf(const TypeInfo *t) const
    {
        // A stream is a built-in kind, but once registered it has a name and namespace of its own;
        // unregistered, it is plain XML Schema like the other built-ins.
        if (isBuiltin(t->kind))
            return t->kind == TypeKind::Stream && registered(t) ? registered(t)->ns : ns::xsd;
        const TypeRegistration *r = registered(t);
        // An unregistered type is placed in the interface's namespace, and wireOf() then uses its
        // own name, so it can still be defined and referred to.
        return r ? r->ns : iface.ns;
    }

    QString wireOf(const TypeInfo *t) const
    {
        // Makes the same stream test as nsOf(). The two results are joined into one qualified
        // name, so they must agree on which types count as built-in.
        if (t->kind == TypeKind::Stream && registered(t))
            return registered(t)->wireName();
        if (isBuiltin(t->kind))
            return xsdName(t->kind);
        const TypeRegistration *r = registered(t);
        return r ? r->wireName() : t->name;
    }

    const TypeRegistration *registered(const TypeInfo *t) const { return RemClassRegistry().find(t); }

    // Adds a type and everything reachable from it to the set. Null is accepted because operations
    // without a result, classes without a base and types without items all pass it.
    void use(const TypeInfo *t)
    {
        if (!t || set.visited.contains(t))
            return;
        // Built-in kinds are referred to in the XML Schema namespace and need no definition here;
        // a registered stream is the exception.
        if (isBuiltin(t->kind) && !(t->kind == TypeKind::Stream && registered(t)))
            return;
        // Marked before the recursion below, so a class with a property of its own type, or two
        // classes that refer to each other, do not recurse forever.
        set.visited.insert(t);
        const QString ns = nsOf(t);
        const QString key = ns + QLatin1Char(' ') + wireOf(t);
        if (!set.seenWire.contains(key)) {
            set.seenWire.insert(key);
            set.addNamespace(ns);
            set.types[ns].push_back(t);
        }
        // Runs even when the name was already seen, since this description may lead to types the
        // first one did not. A class is stored ahead of its base, which is fine because schema
        // definitions may refer forward.
        use(t->base);
        use(t->itemType);
        for (const PropertyInfo &p : t->properties)
            use(p.type);
    }

    void collect()
    {
        // Document style needs a schema for the interface's namespace even when no type lives
        // there, because the wrapper elements go into it. With rpc, only namespaces that hold
        // types get a schema.
        if (!rpc)
            set.addNamespace(iface.ns);
        for (const OperationDecl &op : iface.decl->operations) {
            for (const ParamDecl &p : op.params)
                use(p.type);
            use(op.result);
        }
    }

    // --- schema ---------------------------------------------------------

    QString qname(const QString &ns, const QString &local)
    {
        // The parameter ns does not hide the namespace ns here: a name before "::" is looked up
        // among namespaces and types only.
        if (ns == ns::xsd)
            return QStringLiteral("xs:") + local;
        if (ns == ns::encoding)
            return QStringLiteral("soapenc:") + local;
        // Other namespaces are numbered in order of first request, so the first gives "q1:Order"
        // and the next "q2:Line". A prefix first created after declarePrefixes() would be used
        // without being declared; collect() prevents that by following the same base, item and
        // property links that are later written as references.
        auto it = prefixes.constFind(ns);
        if (it == prefixes.cend())
            it = prefixes.insert(ns, QStringLiteral("q%1").arg(prefixes.size() + 1));
        return *it + QLatin1Char(':') + local;
    }

    QString typeRef(const TypeInfo *t) { return qname(nsOf(t), wireOf(t)); }

    // Declares a prefix for every namespace of the types at the top, so that
    // QName values resolve anywhere.
    void declarePrefixes()
    {
        // Called only for its side effect of assigning a prefix; the returned text is dropped.
        // Going through set.order makes the numbering follow first use, although the map below is
        // then walked in URI order.
        for (const QString &ns : set.order)
            qname(ns, QString());
        for (auto it = prefixes.cbegin(); it != prefixes.cend(); ++it)
            w.writeNamespace(it.key(), it.value());
    }

    void types()
    {
        w.writeStartElement(ns::wsdl, QStringLiteral("types"));
        for (const QString &ns : set.order) {
            w.writeStartElement(ns::xsd, QStringLiteral("schema"));
            w.writeAttribute(QStringLiteral("targetNamespace"), ns);
            // Sets whether member elements carry the schema's namespace by default; a single
            // member can still opt out through the xoUnqualified flag in document style.
            w.writeAttribute(QStringLiteral("elementFormDefault"),
                             rpc ? QStringLiteral("unqualified") : QStringLiteral("qualified"));
            // The rpc array definitions restrict soapenc:Array, and a schema has to import each
            // foreign namespace it refers to.
            if (rpc) {
                w.writeEmptyElement(ns::xsd, QStringLiteral("import"));
                w.writeAttribute(QStringLiteral("namespace"), ns::encoding);
            }
            // Each schema imports all the others, used or not, which saves working out the real
            // dependencies. Imports must stand before the definitions in a schema, so this loop
            // comes first.
            for (const QString &other : set.order) {
                if (other == ns)
                    continue;
                w.writeEmptyElement(ns::xsd, QStringLiteral("import"));
                w.writeAttribute(QStringLiteral("namespace"), other);
            }
            // The message parts refer to the wrappers through the tns prefix, so they belong in
            // this one schema only.
            if (!rpc && ns == iface.ns)
                wrapperElements();
            for (const TypeInfo *t : set.types.value(ns))
                typeDefinition(t);
            w.writeEndElement();
        }
        w.writeEndElement();
    }

    // One element declaration for a member, parameter or result.
    void element(const QString &name, const TypeInfo *t, int flags, const QString &itemName,
                 bool optional)
    {
        // The writer accepts attributes only until child content begins, so all of them are
        // written before the inline complexType further down.
        w.writeStartElement(ns::xsd, QStringLiteral("element"));
        w.writeAttribute(QStringLiteral("name"), name);
        if (optional)
            w.writeAttribute(QStringLiteral("minOccurs"), QStringLiteral("0"));
        if (flags & xoUnqualified)
            w.writeAttribute(QStringLiteral("form"), QStringLiteral("unqualified"));
        // An unbounded array has no enclosing element: its items repeat directly under the parent.
        // The element thus takes the item type, so an Int32 array named "line" becomes name="line"
        // maxOccurs="unbounded" type="xs:int". The item name is not used, as the element's own
        // name plays that part.
        if (t->kind == TypeKind::Array && (flags & xoUnbounded)) {
            w.writeAttribute(QStringLiteral("maxOccurs"), QStringLiteral("unbounded"));
            if (flags & xoNillable)
                w.writeAttribute(QStringLiteral("nillable"), QStringLiteral("true"));
            w.writeAttribute(QStringLiteral("type"), typeRef(t->itemType));
            w.writeEndElement();
            return;
        }
        if (flags & xoNillable)
            w.writeAttribute(QStringLiteral("nillable"), QStringLiteral("true"));
        // The named array type already describes the element when no item name is given or it
        // equals the default. For an array of texts, "string" leads to a type reference, while
        // "Code" leads to an inline sequence of Code elements. An element may have a type
        // attribute or an inline type, not both, hence the two branches.
        if (t->kind == TypeKind::Array && !rpc && !itemName.isEmpty() &&
            itemName != defaultItemName(t)) {
            // Items named apart from the array type's own item name: an
            // inline sequence in the array's namespace is not expressible
            // here, so this holds only where the namespaces agree.
            w.writeStartElement(ns::xsd, QStringLiteral("complexType"));
            w.writeStartElement(ns::xsd, QStringLiteral("sequence"));
            itemElement(itemName, t);
            w.writeEndElement();
            w.writeEndElement();
        } else {
            w.writeAttribute(QStringLiteral("type"), typeRef(t));
        }
        w.writeEndElement();
    }

    // Used both for writing the array's named type and for deciding whether element() can refer to
    // it, so the two stay in step. Requires an array whose itemType is set.
    QString defaultItemName(const TypeInfo *array) { return wireOf(array->itemType); }

    void itemElement(const QString &name, const TypeInfo *array)
    {
        // An empty element stays open for attributes until the next element is written, so the
        // calls below still apply to it and no end call is needed.
        w.writeEmptyElement(ns::xsd, QStringLiteral("element"));
        w.writeAttribute(QStringLiteral("name"), name);
        w.writeAttribute(QStringLiteral("minOccurs"), QStringLiteral("0"));
        w.writeAttribute(QStringLiteral("maxOccurs"), QStringLiteral("unbounded"));
        if (itemsNillable(array))
            w.writeAttribute(QStringLiteral("nillable"), QStringLiteral("true"));
        w.writeAttribute(QStringLiteral("type"), typeRef(array->itemType));
    }

    void anyContent()
    {
        w.writeEmptyElement(ns::xsd, QStringLiteral("any"));
        w.writeAttribute(QStringLiteral("minOccurs"), QStringLiteral("0"));
        w.writeAttribute(QStringLiteral("maxOccurs"), QStringLiteral("unbounded"));
        // With lax processing, a validator checks the elements it has declarations for and accepts
        // the rest.
        w.writeAttribute(QStringLiteral("processContents"), QStringLiteral("lax"));
    }

    // Writes two elements per operation, so GetOrder gives "GetOrder" for the request and
    // "GetOrderResponse" for the reply. messages() refers to exactly these names.
    void wrapperElements()
    {
        for (const OperationDecl &op : iface.decl->operations) {
            for (int response = 0; response < 2; ++response) {
                w.writeStartElement(ns::xsd, QStringLiteral("element"));
                w.writeAttribute(QStringLiteral("name"),
                                 response ? op.name + QStringLiteral("Response") : op.name);
                w.writeStartElement(ns::xsd, QStringLiteral("complexType"));
                w.writeStartElement(ns::xsd, QStringLiteral("sequence"));
                if (response) {
                    // Without a result the response wrapper is still written, with an empty
                    // sequence, because the response message refers to it in any case.
                    if (op.result) {
                        // Flags and item name for the result are registered like those of a
                        // parameter, under the return name. No registration means no flags and the
                        // default item name.
                        const ParamRegistration *reg = iface.param(op.name, iface.returnName(op.name));
                        element(iface.returnName(op.name), op.result, reg ? reg->flags : 0,
                                reg ? attributeValue(reg->attributeText, QStringLiteral("ArrayItemName"))
                                    : QString(),
                                true);
                    }
                } else if (!op.paramsKnown) {
                    // A wildcard takes the place of the whole parameter list here; parameters that
                    // happen to be declared are not written.
                    anyContent();
                } else {
                    for (const ParamDecl &p : op.params) {
                        // Parameters are passed as optional whatever their flags say, so each gets
                        // minOccurs="0"; only the other flags have an effect here.
                        const ParamRegistration *reg = iface.param(op.name, p.name);
                        element(p.name, p.type, reg ? reg->flags : 0,
                                reg ? attributeValue(reg->attributeText, QStringLiteral("ArrayItemName"))
                                    : QString(),
                                true);
                    }
                }
                w.writeEndElement();
                w.writeEndElement();
                w.writeEndElement();
            }
        }
    }

    // Writes one global definition. The elements opened in a branch must be closed in that same
    // branch, since each returns straight to the schema loop.
    void typeDefinition(const TypeInfo *t)
    {
        const QString name = wireOf(t);
        switch (t->kind) {
        case TypeKind::Enumeration:
            w.writeStartElement(ns::xsd, QStringLiteral("simpleType"));
            w.writeAttribute(QStringLiteral("name"), name);
            w.writeStartElement(ns::xsd, QStringLiteral("restriction"));
            w.writeAttribute(QStringLiteral("base"), QStringLiteral("xs:string"));
            for (const QString &m : t->members) {
                w.writeEmptyElement(ns::xsd, QStringLiteral("enumeration"));
                w.writeAttribute(QStringLiteral("value"), m);
            }
            w.writeEndElement();
            w.writeEndElement();
            return;
        case TypeKind::TextType:
        case TypeKind::Stream:
            w.writeStartElement(ns::xsd, QStringLiteral("simpleType"));
            w.writeAttribute(QStringLiteral("name"), name);
            w.writeEmptyElement(ns::xsd, QStringLiteral("restriction"));
            w.writeAttribute(QStringLiteral("base"), t->kind == TypeKind::Stream ? QStringLiteral("xs:base64Binary")
                                                                               : QStringLiteral("xs:string"));
            w.writeEndElement();
            return;
        case TypeKind::Array:
            w.writeStartElement(ns::xsd, QStringLiteral("complexType"));
            w.writeAttribute(QStringLiteral("name"), name);
            // Encoded arrays restrict soapenc:Array and name their item type in a wsdl:arrayType
            // attribute, for example "xs:int[]". Literal arrays spell out a sequence of item
            // elements instead.
            if (rpc) {
                w.writeStartElement(ns::xsd, QStringLiteral("complexContent"));
                w.writeStartElement(ns::xsd, QStringLiteral("restriction"));
                w.writeAttribute(QStringLiteral("base"), QStringLiteral("soapenc:Array"));
                w.writeEmptyElement(ns::xsd, QStringLiteral("attribute"));
                w.writeAttribute(QStringLiteral("ref"), QStringLiteral("soapenc:arrayType"));
                w.writeAttribute(ns::wsdl, QStringLiteral("arrayType"), typeRef(t->itemType) + QStringLiteral("[]"));
                w.writeEndElement();
                w.writeEndElement();
            } else {
                w.writeStartElement(ns::xsd, QStringLiteral("sequence"));
                itemElement(defaultItemName(t), t);
                w.writeEndElement();
            }
            w.writeEndElement();
            return;
        case TypeKind::Class:
            classDefinition(t, name);
            return;
        // Not reached for the other built-in kinds, because use() keeps them out of the set.
        default:
            return;
        }
    }

    void classDefinition(const TypeInfo *t, const QString &name)
    {
        w.writeStartElement(ns::xsd, QStringLiteral("complexType"));
        w.writeAttribute(QStringLiteral("name"), name);
        // A derived class is an extension of its base and lists only its own properties; the
        // inherited ones come through the base reference, so writing them here would declare them
        // twice.
        if (t->base) {
            w.writeStartElement(ns::xsd, QStringLiteral("complexContent"));
            w.writeStartElement(ns::xsd, QStringLiteral("extension"));
            w.writeAttribute(QStringLiteral("base"), typeRef(t->base));
        }
        w.writeStartElement(ns::xsd, QStringLiteral("sequence"));
        // With rpc the flags are replaced by 0 and nothing is optional. An unbounded array
        // property is then written as a reference to its array type rather than as repeated items.
        for (const PropertyInfo &p : t->properties)
            element(p.name, p.type, rpc ? 0 : p.flags,
                    RemClassRegistry().arrayItemName(t, p.name), !rpc && p.optional());
        // The known properties are kept and a wildcard after them admits the rest.
        if (!t->membersKnown)
            anyContent();
        w.writeEndElement();
        // Closes the extension and complexContent opened above, so both tests of the base must
        // stay the same.
        if (t->base) {
            w.writeEndElement();
            w.writeEndElement();
        }
        w.writeEndElement();
    }

    // --- messages, port type, binding, service ---------------------------

    void messages()
    {
        for (const OperationDecl &op : iface.decl->operations) {
            for (int response = 0; response < 2; ++response) {
                w.writeStartElement(ns::wsdl, QStringLiteral("message"));
                w.writeAttribute(QStringLiteral("name"),
                                 op.name + (response ? QStringLiteral("Response") : QStringLiteral("Request")));
                // Document style has a single part that points to the wrapper element. In rpc
                // style each parameter is a part of its own, given by type, and an operation
                // without a result has a response message with no parts.
                if (!rpc) {
                    w.writeEmptyElement(ns::wsdl, QStringLiteral("part"));
                    w.writeAttribute(QStringLiteral("name"), QStringLiteral("parameters"));
                    w.writeAttribute(QStringLiteral("element"),
                                     QStringLiteral("tns:") + op.name + (response ? QStringLiteral("Response") : QString()));
                } else if (response) {
                    if (op.result) {
                        w.writeEmptyElement(ns::wsdl, QStringLiteral("part"));
                        w.writeAttribute(QStringLiteral("name"), QStringLiteral("return"));
                        w.writeAttribute(QStringLiteral("type"), typeRef(op.result));
                    }
                } else {
                    for (const ParamDecl &p : op.params) {
                        w.writeEmptyElement(ns::wsdl, QStringLiteral("part"));
                        w.writeAttribute(QStringLiteral("name"), p.name);
                        w.writeAttribute(QStringLiteral("type"), typeRef(p.type));
                    }
                }
                w.writeEndElement();
            }
        }
    }

    void portType()
    {
        w.writeStartElement(ns::wsdl, QStringLiteral("portType"));
        w.writeAttribute(QStringLiteral("name"), iface.decl->name);
        for (const OperationDecl &op : iface.decl->operations) {
            w.writeStartElement(ns::wsdl, QStringLiteral("operation"));
            w.writeAttribute(QStringLiteral("name"), op.name);
            // The message names must match those built in messages(). An output is written for
            // each operation, with or without a result, so all of them are request and response.
            w.writeEmptyElement(ns::wsdl, QStringLiteral("input"));
            w.writeAttribute(QStringLiteral("message"), QStringLiteral("tns:") + op.name + QStringLiteral("Request"));
            w.writeEmptyElement(ns::wsdl, QStringLiteral("output"));
            w.writeAttribute(QStringLiteral("message"), QStringLiteral("tns:") + op.name + QStringLiteral("Response"));
            w.writeEndElement();
        }
        w.writeEndElement();
    }

    void body()
    {
        w.writeEmptyElement(ns::wsdlSoap, QStringLiteral("body"));
        if (rpc) {
            w.writeAttribute(QStringLiteral("use"), QStringLiteral("encoded"));
            w.writeAttribute(QStringLiteral("encodingStyle"), ns::encoding);
            // In rpc style no schema element describes the wrapper around the parts, so its
            // namespace has to be given here. In literal style the wrapper element already carries
            // it.
            w.writeAttribute(QStringLiteral("namespace"), iface.ns);
        } else {
            w.writeAttribute(QStringLiteral("use"), QStringLiteral("literal"));
        }
    }

    void binding()
    {
        w.writeStartElement(ns::wsdl, QStringLiteral("binding"));
        w.writeAttribute(QStringLiteral("name"), iface.decl->name + QStringLiteral("Binding"));
        // Points to the port type by the interface name; service() in turn points to the "Binding"
        // name written just above.
        w.writeAttribute(QStringLiteral("type"), QStringLiteral("tns:") + iface.decl->name);
        w.writeEmptyElement(ns::wsdlSoap, QStringLiteral("binding"));
        w.writeAttribute(QStringLiteral("style"), rpc ? QStringLiteral("rpc") : QStringLiteral("document"));
        w.writeAttribute(QStringLiteral("transport"), QStringLiteral("http://schemas.xmlsoap.org/soap/http"));
        for (const OperationDecl &op : iface.decl->operations) {
            w.writeStartElement(ns::wsdl, QStringLiteral("operation"));
            w.writeAttribute(QStringLiteral("name"), op.name);
            w.writeEmptyElement(ns::wsdlSoap, QStringLiteral("operation"));
            w.writeAttribute(QStringLiteral("soapAction"), iface.soapAction(op.name));
            w.writeAttribute(QStringLiteral("style"), rpc ? QStringLiteral("rpc") : QStringLiteral("document"));
            w.writeStartElement(ns::wsdl, QStringLiteral("input"));
            body();
            w.writeEndElement();
            w.writeStartElement(ns::wsdl, QStringLiteral("output"));
            body();
            w.writeEndElement();
            w.writeEndElement();
        }
        w.writeEndElement();
    }

    void service(const QString &endpoint)
    {
        w.writeStartElement(ns::wsdl, QStringLiteral("service"));
        w.writeAttribute(QStringLiteral("name"), iface.decl->name + QStringLiteral("Service"));
        w.writeStartElement(ns::wsdl, QStringLiteral("port"));
        w.writeAttribute(QStringLiteral("name"), iface.decl->name + QStringLiteral("Port"));
        w.writeAttribute(QStringLiteral("binding"), QStringLiteral("tns:") + iface.decl->name + QStringLiteral("Binding"));
        w.writeEmptyElement(ns::wsdlSoap, QStringLiteral("address"));
        // The endpoint is written as given, with only the writer's XML escaping applied.
        w.writeAttribute(QStringLiteral("location"), endpoint);
        w.writeEndElement();
        w.writeEndElement();
    }

    // Held by reference, so the registration must outlive this object; writeWsdl() uses it only as
    // a temporary.
    const InterfaceRegistration &iface;
    QXmlStreamWriter w;
    bool rpc = false;
    SchemaSet set;
    QMap<QString, QString> prefixes;
};

} // namespace

QByteArray writeWsdl(const InterfaceRegistration &iface, const QString &endpoint)
{
    QByteArray out;
    // The temporary writes directly into the local array and is gone at the end of this statement,
    // before the array is returned.
    Wsdl(iface, &out).write(endpoint);
    return out;
}

} // namespace soap
