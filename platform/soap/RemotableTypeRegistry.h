#pragma once

// Where the binding units register their classes, arrays, enumerations and
// named text types, each under a namespace and a name, with an optional
// external (wire) name; and the array item names of class properties.

#include "platform/soap/TypeInfo.h"

#include <QHash>
#include <QString>

#include <vector>

namespace soap {

enum TObjectMultiRefOption { ocDefault, ocMultiRef, ocNoMultiRef };

struct TypeRegistration
{
    const TypeInfo *type = nullptr;
    QString ns;
    QString name;
    QString externalName;

    // A type travels under its external name when it has one.
    QString wireName() const { return externalName.isEmpty() ? name : externalName; }
};

struct PropNameRegistration
{
    const TypeInfo *cls = nullptr;
    QString property;
    QString attributeText;
    std::size_t typesBefore = 0;   // type registrations made before this one
};

class TRemotableTypeRegistry
{
public:
    void RegisterXSClass(const TypeInfo *cls, const QString &ns, const QString &name,
                         const QString &externalName = {}, bool scalar = false,
                         TObjectMultiRefOption multiRef = ocDefault);
    void RegisterXSInfo(const TypeInfo *type, const QString &ns, const QString &name,
                        const QString &externalName = {});
    void RegisterExternalPropName(const TypeInfo *cls, const QString &property,
                                  const QString &attributeText);

    // The registration of a type; null for built-in kinds and unregistered types.
    const TypeRegistration *find(const TypeInfo *type) const;
    // The first type registered under this namespace and wire name.
    const TypeRegistration *findByWireName(const QString &ns, const QString &wireName) const;
    // Registered item name of an array property, looked up along the base
    // classes; empty when none was registered.
    QString arrayItemName(const TypeInfo *cls, const QString &property) const;

    // Every registration, in call order.
    const std::vector<TypeRegistration> &registrations() const { return m_types; }
    const std::vector<PropNameRegistration> &propNames() const { return m_propNames; }

    // The runtime's unload: forgets every registration.
    void clear();

private:
    std::vector<TypeRegistration> m_types;
    std::vector<PropNameRegistration> m_propNames;
    QHash<const TypeInfo *, std::size_t> m_byType;
    QHash<QString, std::size_t> m_byWire;   // "ns\nwire"
};

TRemotableTypeRegistry &RemClassRegistry();

} // namespace soap
