/*
 * Keeps type and property-name registrations in the order they were made and answers lookups by
 * type or by namespace and wire name. Both indexes map a key to a position in m_types, and the
 * first registration for a key wins. Pointers returned by the lookups refer into m_types, so
 * clear() ends them.
 */
#include "platform/soap/RemotableTypeRegistry.h"

#include "platform/soap/AttributeText.h"

namespace soap {

namespace {

// The line feed, which no namespace URI contains, keeps the parts apart: without it "ab" with "c"
// and "a" with "bc" would share a key.
QString wireKey(const QString &ns, const QString &wire)
{
    return ns + QLatin1Char('\n') + wire;
}

} // namespace

void TRemotableTypeRegistry::RegisterXSClass(const TypeInfo *cls, const QString &ns,
                                             const QString &name, const QString &externalName,
                                             bool, TObjectMultiRefOption)
{
    RegisterXSInfo(cls, ns, name, externalName);
}

void TRemotableTypeRegistry::RegisterXSInfo(const TypeInfo *type, const QString &ns,
                                            const QString &name, const QString &externalName)
{
    TypeRegistration r{type, ns, name.isEmpty() ? type->name : name, externalName};
    const std::size_t index = m_types.size();
    m_types.push_back(r);
    // A later registration of the same type is still appended to m_types, but find() keeps
    // returning the first.
    if (!m_byType.contains(type))
        m_byType.insert(type, index);
    const QString key = wireKey(ns, r.wireName());
    if (!m_byWire.contains(key))
        m_byWire.insert(key, index);
}

void TRemotableTypeRegistry::RegisterExternalPropName(const TypeInfo *cls, const QString &property,
                                                      const QString &attributeText)
{
    m_propNames.push_back({cls, property, attributeText, m_types.size()});
}

const TypeRegistration *TRemotableTypeRegistry::find(const TypeInfo *type) const
{
    const auto it = m_byType.constFind(type);
    return it == m_byType.cend() ? nullptr : &m_types[*it];
}

const TypeRegistration *TRemotableTypeRegistry::findByWireName(const QString &ns,
                                                               const QString &wireName) const
{
    const auto it = m_byWire.constFind(wireKey(ns, wireName));
    return it == m_byWire.cend() ? nullptr : &m_types[*it];
}

QString TRemotableTypeRegistry::arrayItemName(const TypeInfo *cls, const QString &property) const
{
    // The class itself is searched before its bases, so a derived class's registration hides one
    // its base has for the same property.
    for (const TypeInfo *t = cls; t; t = t->base)
        for (const PropNameRegistration &p : m_propNames)
            if (p.cls == t && p.property == property)
                return attributeValue(p.attributeText, QStringLiteral("ArrayItemName"));
    return {};
}

void TRemotableTypeRegistry::clear()
{
    m_types.clear();
    m_propNames.clear();
    m_byType.clear();
    m_byWire.clear();
}

TRemotableTypeRegistry &RemClassRegistry()
{
    // Built on the first call, so registrations made from static initializers elsewhere find it
    // ready.
    static TRemotableTypeRegistry registry;
    return registry;
}

} // namespace soap
