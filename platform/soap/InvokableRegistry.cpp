/*
 * Keeps the registered service interfaces and answers lookups of their operations, parameters,
 * SOAP actions and result names. RegisterInterface must come first for a declaration; the other
 * Register methods find its entry and fill it in. Lookups scan in registration order and return
 * the first match, or null when there is none.
 */
#include "platform/soap/InvokableRegistry.h"

#include "platform/soap/AttributeText.h"
#include "platform/soap/SoapError.h"

namespace soap {

const OperationDecl *InterfaceDecl::operation(const QString &opName) const
{
    for (const OperationDecl &op : operations)
        if (op.name == opName)
            return &op;
    return nullptr;
}

// Every placeholder in the pattern is replaced: "urn:x/%operationName%" with Foo gives
// "urn:x/Foo". A pattern without one is returned unchanged, and the operation is not checked
// against the declaration.
QString InterfaceRegistration::soapAction(const QString &operation) const
{
    QString action = soapActionPattern;
    action.replace(QStringLiteral("%operationName%"), operation);
    return action;
}

const MethodRegistration *InterfaceRegistration::method(const QString &operation) const
{
    for (const MethodRegistration &m : methods)
        if (m.operation == operation)
            return &m;
    return nullptr;
}

const ParamRegistration *InterfaceRegistration::param(const QString &operation,
                                                      const QString &paramName) const
{
    for (const ParamRegistration &p : params)
        if (p.operation == operation && p.param == paramName)
            return &p;
    return nullptr;
}

// An operation with no method registration and one whose return text has no ReturnName both fall
// back to the default. parseAnswer compares this name with the wrapper's children in document
// style.
QString InterfaceRegistration::returnName(const QString &operation) const
{
    if (const MethodRegistration *m = method(operation)) {
        const QString name = attributeValue(m->returnText, QStringLiteral("ReturnName"));
        if (!name.isEmpty())
            return name;
    }
    return QStringLiteral("return");
}

// Compares addresses, not names, so callers must pass the same InterfaceDecl object they
// registered.
InterfaceRegistration &TInvokableClassRegistry::entry(const InterfaceDecl *decl)
{
    for (InterfaceRegistration &r : m_interfaces)
        if (r.decl == decl)
            return r;
    throw SoapError(SoapError::Kind::Usage,
                    QStringLiteral("interface %1 is not registered").arg(decl->name));
}

// Stores the pointer, so the declaration must outlive the registry entry. Duplicates are not
// refused: a second call with the same declaration adds an entry that entry and find do not reach.
void TInvokableClassRegistry::RegisterInterface(const InterfaceDecl *decl, const QString &ns,
                                                const QString &encoding,
                                                const QString &documentation,
                                                const QString &externalName)
{
    InterfaceRegistration r;
    r.decl = decl;
    r.ns = ns;
    r.encoding = encoding;
    r.documentation = documentation;
    r.externalName = externalName;
    m_interfaces.push_back(std::move(r));
}

void TInvokableClassRegistry::RegisterDefaultSOAPAction(const InterfaceDecl *decl,
                                                        const QString &pattern)
{
    entry(decl).soapActionPattern = pattern;
}

// Replaces the whole option value, so flags to be combined must be passed together.
void TInvokableClassRegistry::RegisterInvokeOptions(const InterfaceDecl *decl, int options)
{
    entry(decl).invokeOptions = options;
}

void TInvokableClassRegistry::RegisterMethodInfo(const InterfaceDecl *decl,
                                                 const QString &operation,
                                                 const QString &externalName,
                                                 const QString &returnText, int flags)
{
    // The values fill MethodRegistration in field order. Three neighbours are strings, so
    // reordering the fields would still compile and mix them up.
    entry(decl).methods.push_back({operation, externalName, returnText, flags});
}

void TInvokableClassRegistry::RegisterParamInfo(const InterfaceDecl *decl,
                                                const QString &operation, const QString &param,
                                                const QString &externalName,
                                                const QString &attributeText, int flags)
{
    // Appending can move the vector's elements, so a pointer obtained from param must not be kept
    // across further registrations.
    entry(decl).params.push_back({operation, param, externalName, attributeText, flags});
}

// The returned pointer survives later RegisterInterface calls, because adding at the end of a
// deque leaves its elements in place. It ends with clear.
const InterfaceRegistration *TInvokableClassRegistry::find(const QString &interfaceName) const
{
    for (const InterfaceRegistration &r : m_interfaces)
        if (r.decl->name == interfaceName)
            return &r;
    return nullptr;
}

const InterfaceRegistration *TInvokableClassRegistry::find(const InterfaceDecl *decl) const
{
    for (const InterfaceRegistration &r : m_interfaces)
        if (r.decl == decl)
            return &r;
    return nullptr;
}

void TInvokableClassRegistry::clear()
{
    m_interfaces.clear();
}

// Built on first use, so units may register from static initialisers whatever order these run in.
// The registry takes no lock, so registering must not overlap with lookups from other threads.
TInvokableClassRegistry &InvRegistry()
{
    static TInvokableClassRegistry registry;
    return registry;
}

} // namespace soap
