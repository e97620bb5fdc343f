/*
 * Turns a unit's table into type and interface descriptions and feeds these to the two SOAP
 * registries. registerUnit runs two halves in order: buildUnit resolves names into pointers, then
 * registerBuilt walks the table and the built objects side by side, paired by position. Table
 * errors are thrown during the build, so a faulty table registers nothing of its own. Built units,
 * type namespaces and reports sit in function-local statics that both halves and the lookups
 * share. Freight units also draw on one set of contracts, built before the first of them and
 * registered after it.
 */
#include "services/UnitLoader.h"

#include "services/FreightContracts.h"
#include "services/Namespaces.h"

#include "platform/soap/AttributeText.h"
#include "platform/soap/InvokableRegistry.h"
#include "platform/soap/RemotableTypeRegistry.h"

#include <QHash>

#include <deque>
#include <stdexcept>

namespace services {

using namespace soap;

// Codes match whole, except "dc:", whose rest is appended to the data-contract base: "dc:Orders"
// gives kDataContractBase followed by "Orders".
QString namespaceUri(const QString &code)
{
    if (code == QLatin1String("T"))
        return kDefaultTarget;
    if (code.startsWith(QLatin1String("dc:")))
        return kDataContractBase + code.mid(3);
    if (code == QLatin1String("arrays"))
        return kArrays;
    if (code == QLatin1String("message"))
        return kMessage;
    if (code == QLatin1String("tracking"))
        return kTracking;
    if (code == QLatin1String("traceability"))
        return kTraceability;
    if (code == QLatin1String("cardpayment"))
        return kCardPayment;
    // A whole URN stands for itself. An empty code comes back empty, which is what contractRule
    // gets for a row without a defaultResultNs.
    return code;
}

// "ArrayOfstring" gives "string" and "ArrayOfItem2" gives "Item"; a name without the prefix loses
// just its trailing digit.
QString ruleItemName(const QString &arrayTypeName)
{
    QString item = arrayTypeName;
    if (item.startsWith(QLatin1String("ArrayOf")))
        item = item.mid(7);
    // One digit goes, not the whole number: "ArrayOfItem12" gives "Item1". The empty test must
    // come first, because back() needs a character and the bare name "ArrayOf" leaves none.
    if (!item.isEmpty() && item.back().isDigit())
        item.chop(1);
    return item;
}

namespace {

// The built form of one table. Types and interfaces keep the row order, so row i belongs to
// element i. Both are deques because the maps, other types and the registries hold addresses of
// elements, and appending to a deque does not move those already there, as growing a vector would.
struct BuiltUnit
{
    QString unit;
    std::deque<TypeInfo> types;
    // For a name declared in two namespaces this holds the first; the later one is reached through
    // byQualified.
    QHash<QString, TypeInfo *> byName;
    QHash<QString, TypeInfo *> byQualified;   // "<namespace code>/<name>"
    std::deque<InterfaceDecl> interfaces;
};

// Everything the units declare lives as long as the process: the registries
// refer to it by address.
std::deque<BuiltUnit> &builtUnits()
{
    // A deque here too: freightContracts() keeps a reference to one unit while later units are
    // appended.
    static std::deque<BuiltUnit> units;
    return units;
}

// Maps a type's address to its full namespace URI. It spans the units, so a freight unit finds the
// namespace of a shared contract that it uses as a parameter. A type not entered by buildTypes,
// such as a built-in, gives an empty string.
QHash<const TypeInfo *, QString> &declaredNamespaces()
{
    static QHash<const TypeInfo *, QString> map;
    return map;
}

std::vector<UnitReport> &reports()
{
    static std::vector<UnitReport> list;
    return list;
}

// Being noreturn lets resolve end on this call without returning a value.
[[noreturn]] void tableError(const QString &unit, const QString &what)
{
    throw std::logic_error(QStringLiteral("%1: %2").arg(unit, what).toStdString());
}

// Holds references to the table and the built unit, so both must outlive it. The build methods
// must have run before the register methods, though not on the same Builder: the results are kept
// in BuiltUnit.
class Builder
{
public:
    Builder(const UnitTable &table, BuiltUnit &built) : table(table), built(built) {}

    // The order decides which type wins: a built-in keyword, then the unit's own type by plain
    // name, then by "path/name", then a shared contract. A unit's own type thus hides a shared one
    // of the same name. The result is not null, as a miss throws.
    const TypeInfo *resolve(const QString &ref)
    {
        if (const TypeInfo *b = builtinByKeyword(ref))
            return b;
        if (TypeInfo *t = built.byName.value(ref))
            return t;
        if (TypeInfo *t = built.byQualified.value(ref))
            return t;
        if (table.usesFreightContracts)
            if (const TypeInfo *t = freightContractType(ref))
                return t;
        tableError(table.unit, QStringLiteral("type %1 is not declared").arg(ref));
    }

    // The first pass creates the types and enters their names; the second links bases, item types
    // and members, when every name of the table can be found.
    void buildTypes()
    {
        for (const TypeRow &row : table.types) {
            TypeInfo &t = built.types.emplace_back();
            t.name = QString::fromUtf8(row.name);
            t.membersKnown = row.known == Members::Known;
            switch (row.kind) {
            case RowKind::Class: t.kind = TypeKind::Class; break;
            case RowKind::Array: t.kind = TypeKind::Array; break;
            case RowKind::Enum: t.kind = TypeKind::Enumeration; break;
            case RowKind::TextType: t.kind = TypeKind::TextType; break;
            case RowKind::Stream: t.kind = TypeKind::Stream; break;
            }
            // Enumerations are finished in this pass, since their member list refers to no other
            // type.
            if (row.kind == RowKind::Enum)
                t.members = QString::fromUtf8(row.members).split(QLatin1Char(' '), Qt::SkipEmptyParts);
            // One name may be declared in two namespaces (the shared freight
            // contracts); the plain name then means the first.
            const QString qualified = QString::fromUtf8(row.ns).remove(QLatin1String("dc:")) +
                                      QLatin1Char('/') + t.name;
            // Namespace "dc:Orders" and name "Item" give the key "Orders/Item", the form in which
            // references are written. The same name under another path is a different key and is
            // accepted.
            if (built.byQualified.contains(qualified))
                tableError(table.unit, QStringLiteral("type %1 declared twice").arg(qualified));
            built.byQualified.insert(qualified, &t);
            // Without this test the insert would replace the entry, and the plain name would mean
            // the last declaration instead of the first.
            if (!built.byName.contains(t.name))
                built.byName.insert(t.name, &t);
            declaredNamespaces().insert(&t, namespaceUri(QString::fromUtf8(row.ns)));
        }
        // Second pass: references may point forward.
        std::size_t i = 0;
        for (const TypeRow &row : table.types) {
            // The index advances before the continue below; moving it after that would pair later
            // rows with the wrong types.
            TypeInfo &t = built.types[i++];
            if (row.kind == RowKind::Array)
                t.itemType = resolve(QString::fromUtf8(row.ref));
            if (row.kind != RowKind::Class)
                continue;
            if (row.ref)
                t.base = resolve(QString::fromUtf8(row.ref));
            const QStringList members =
                QString::fromUtf8(row.members ? row.members : "").split(QLatin1Char(' '), Qt::SkipEmptyParts);
            for (const QString &m : members) {
                const QStringList parts = m.split(QLatin1Char(':'));
                // "Codigo:int32:0" splits into name, type and flags. A missing flags part is an
                // error, not a default.
                if (parts.size() != 3)
                    tableError(table.unit, QStringLiteral("member %1 of %2").arg(m, t.name));
                t.properties.push_back({parts[0], resolve(parts[1]), parts[2].toInt()});
            }
        }
    }

    // Needs buildTypes first, because results and parameters are resolved to the types it created.
    void buildInterfaces()
    {
        for (const InterfaceRow &row : table.interfaces) {
            InterfaceDecl &decl = built.interfaces.emplace_back();
            decl.name = QString::fromUtf8(row.name);
            for (const OperationRow &opRow : row.operations) {
                OperationDecl op;
                op.name = QString::fromUtf8(opRow.name);
                // A null column means unknown parameters, an empty one means none. Both leave the
                // parameter list empty, so this flag alone tells them apart.
                op.paramsKnown = opRow.params != nullptr;
                if (opRow.result)
                    op.result = resolve(QString::fromUtf8(opRow.result));
                for (const QString &p : QString::fromUtf8(opRow.params ? opRow.params : "")
                                            .split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                    // "valor:decimal?" becomes the name "valor", the type "decimal" and nillable
                    // true. The mark must come off before resolve, which would look for a type
                    // with "?" in its name.
                    const qsizetype colon = p.indexOf(QLatin1Char(':'));
                    if (colon < 0)
                        tableError(table.unit, QStringLiteral("parameter %1 of %2").arg(p, op.name));
                    QString type = p.mid(colon + 1);
                    const bool nillable = type.endsWith(QLatin1Char('?'));
                    if (nillable)
                        type.chop(1);
                    op.params.push_back({p.left(colon), resolve(type), nillable});
                }
                decl.operations.push_back(std::move(op));
            }
        }
    }

    // The registry gets the address of the built declaration, not of the table row.
    void registerInterfaces(UnitReport &report)
    {
        TInvokableClassRegistry &reg = InvRegistry();
        std::size_t i = 0;
        for (const InterfaceRow &row : table.interfaces) {
            const InterfaceDecl *decl = &built.interfaces[i++];
            reg.RegisterInterface(decl, namespaceUri(QString::fromUtf8(row.ns)),
                                  QString::fromUtf8(row.encoding), QString(), QString());
            reg.RegisterDefaultSOAPAction(decl, soapAction(row));
            if (row.document)
                reg.RegisterInvokeOptions(decl, ioDocument);
            ++report.interfaces;
            report.operations += int(decl->operations.size());
            // The flag adds 0 or 1, so this counts operations whose parameter list is given, even
            // an empty one.
            for (const OperationDecl &op : decl->operations)
                report.operationsWithParameters += op.paramsKnown;
            // An interface with ParamRule::None stops here, with no method or parameter
            // registrations.
            if (row.rule == ParamRule::Contract)
                contractRule(row, decl, report);
            else if (row.rule == ParamRule::Transactional)
                transactionalRule(decl, report);
        }
    }

    void registerTypes(UnitReport &report)
    {
        TRemotableTypeRegistry &reg = RemClassRegistry();
        std::size_t i = 0;
        for (const TypeRow &row : table.types) {
            const TypeInfo *t = &built.types[i++];
            const QString ns = declaredNamespaces().value(t);
            const QString wire = row.wire ? QString::fromUtf8(row.wire) : QString();
            switch (row.kind) {
            case RowKind::Class:
                // An element class is registered under its wire name, with no separate external
                // name. Other classes go under their own name and pass the wire name as external
                // name, empty when the table has none.
                if (row.element)
                    reg.RegisterXSClass(t, ns, wire, QString(), false, ocDefault);
                else
                    reg.RegisterXSClass(t, ns, t->name, wire, false, ocDefault);
                ++report.classes;
                report.properties += int(t->properties.size());
                // The difference leaves the bases' share: 7 properties in all with 3 of its own
                // adds 4.
                report.inheritedProperties += int(t->allProperties().size() - t->properties.size());
                if (!t->membersKnown)
                    ++report.classesWithUnknownMembers;
                for (const PropertyInfo &p : t->properties) {
                    // The loop covers the class's own properties, so an inherited array property
                    // is not registered again for the derived class.
                    if (p.type->kind != TypeKind::Array)
                        continue;
                    const QString item = itemNameOf(t->name, p);
                    // Empty when the table's exception row holds a null item name, or when the
                    // rule leaves nothing of the array's name.
                    if (item.isEmpty())
                        continue;
                    reg.RegisterExternalPropName(t, p.name, attributeText(QString(), item));
                    ++report.itemNames;
                }
                break;
            case RowKind::Array:
                reg.RegisterXSInfo(t, ns, t->name, wire);
                ++report.arrays;
                break;
            case RowKind::Enum:
                reg.RegisterXSInfo(t, ns, t->name, wire);
                ++report.enumerations;
                break;
            case RowKind::TextType:
                reg.RegisterXSInfo(t, ns, t->name, wire);
                ++report.textTypes;
                break;
            // Streams are registered but have no count in the report.
            case RowKind::Stream:
                reg.RegisterXSInfo(t, ns, t->name, wire);
                break;
            }
        }
    }

private:
    // Expands the placeholders for the two configurable namespaces; a null column gives an empty
    // pattern.
    QString soapAction(const InterfaceRow &row) const
    {
        QString pattern = QString::fromUtf8(row.soapAction ? row.soapAction : "");
        pattern.replace(QLatin1String("{T}"), kDefaultTarget);
        pattern.replace(QLatin1String("{tracking}"), kTracking);
        return pattern;
    }

    // An exception row for the class and property goes before the rule, even when its item name is
    // null: that suppresses the registration.
    QString itemNameOf(const QString &cls, const PropertyInfo &p) const
    {
        for (const ItemNameRow &o : table.itemNames)
            if (cls == QLatin1String(o.cls) && p.name == QLatin1String(o.property))
                return o.itemName ? QString::fromUtf8(o.itemName) : QString();
        return ruleItemName(p.type->name);
    }

    // Streams belong to the message namespace, whatever their row says. The type must not be null.
    QString nsOf(const TypeInfo *t) const
    {
        if (t->kind == TypeKind::Stream)
            return kMessage;
        return declaredNamespaces().value(t);
    }

    // Registers one method entry and one return entry per operation, plus entries for those
    // parameters that differ from the runtime defaults. Operation "Consultar" returns
    // "ConsultarResult".
    void contractRule(const InterfaceRow &row, const InterfaceDecl *decl, UnitReport &report)
    {
        TInvokableClassRegistry &reg = InvRegistry();
        for (const OperationDecl &op : decl->operations) {
            const QString returnName = op.name + QStringLiteral("Result");
            reg.RegisterMethodInfo(decl, op.name, QString(),
                                   QStringLiteral("[ReturnName=\"%1\"]").arg(returnName),
                                   xoOptional | xoNillable);
            ++report.methodRegistrations;
            for (const ParamDecl &p : op.params) {
                QString attrs;
                int flags = 0;
                switch (p.type->kind) {
                case TypeKind::Class:
                    attrs = attributeText(nsOf(p.type), QString());
                    flags = xoNillable;
                    break;
                // The item name comes straight from the rule here, since the exception rows apply
                // to class properties.
                case TypeKind::Array:
                    attrs = attributeText(nsOf(p.type), ruleItemName(p.type->name));
                    flags = xoNillable;
                    break;
                case TypeKind::Enumeration:
                    attrs = attributeText(nsOf(p.type), QString());
                    break;
                case TypeKind::Stream:
                    attrs = attributeText(kMessage, QString());
                    break;
                case TypeKind::Text:
                    flags = xoNillable;
                    break;
                case TypeKind::Boolean:
                case TypeKind::DateTime:
                case TypeKind::Decimal:
                    // The continue moves on to the next parameter and skips the registration
                    // below: "ativo:boolean" gets no entry, "ativo:boolean?" gets one with
                    // xoNillable.
                    if (!p.nillable)
                        continue;
                    flags = xoNillable;
                    break;
                default:
                    continue;   // plain int32, int64 and the rest: runtime defaults
                }
                reg.RegisterParamInfo(decl, op.name, p.name, QString(), attrs, flags);
                ++report.paramRegistrations;
            }
            // An operation without a named result still gets a return entry, in the interface's
            // default result namespace.
            const QString resultNs = op.result ? nsOf(op.result)
                                               : namespaceUri(QString::fromUtf8(row.defaultResultNs));
            reg.RegisterParamInfo(decl, op.name, returnName, QString(),
                                  attributeText(resultNs, QString()), xoNillable);
            ++report.paramRegistrations;
        }
    }

    // Unlike contractRule, this registers each parameter whatever its type, and the return value
    // is named "return" for every operation.
    void transactionalRule(const InterfaceDecl *decl, UnitReport &report)
    {
        TInvokableClassRegistry &reg = InvRegistry();
        for (const OperationDecl &op : decl->operations) {
            reg.RegisterMethodInfo(decl, op.name, QString(), QStringLiteral("[ReturnName=\"return\"]"),
                                   xoOptional | xoUnqualified);
            ++report.methodRegistrations;
            for (const ParamDecl &p : op.params) {
                reg.RegisterParamInfo(decl, op.name, p.name, QString(), QString(), xoUnqualified);
                ++report.paramRegistrations;
            }
            reg.RegisterParamInfo(decl, op.name, QStringLiteral("return"), QString(),
                                  attributeText(QString(), QStringLiteral("fields")), xoUnqualified);
            ++report.paramRegistrations;
        }
    }

    const UnitTable &table;
    BuiltUnit &built;
};

} // namespace

namespace {

// The unit is placed in its final home before it is filled, because the addresses taken during the
// build must stay valid.
BuiltUnit &buildUnit(const UnitTable &table)
{
    BuiltUnit &built = builtUnits().emplace_back();
    built.unit = QString::fromUtf8(table.unit);
    Builder builder(table, built);
    builder.buildTypes();
    builder.buildInterfaces();
    return built;
}

// The report is added last, so unitReports() shows a unit after its registrations have been made.
void registerBuilt(const UnitTable &table, BuiltUnit &built)
{
    Builder builder(table, built);
    UnitReport report;
    report.unit = built.unit;
    report.expected = table.expected;
    builder.registerInterfaces(report);
    builder.registerTypes(report);
    reports().push_back(report);
}

// The shared freight contracts: built when a freight unit first refers to
// them, registered once, after the types of the first freight unit.
BuiltUnit &freightContracts()
{
    // Initialised at the first call. The shared table must not set usesFreightContracts itself:
    // resolve could then re-enter this initialiser, which C++ leaves undefined.
    static BuiltUnit &built = buildUnit(freightContractsTable());
    return built;
}

int gFreightContractsRegistered = 0;

} // namespace

// Builds the shared contracts if need be but registers nothing; registerUnit does that.
const soap::TypeInfo *freightContractType(const QString &ref)
{
    BuiltUnit &built = freightContracts();
    if (TypeInfo *t = built.byName.value(ref))
        return t;
    return built.byQualified.value(ref);
}

// Does not check for repeats: a second call with the same table builds and registers a second
// copy. The once-per-process rule belongs to the callers.
void registerUnit(const UnitTable &table)
{
    // Running this before buildUnit means an error in the shared table is thrown before this
    // unit's build begins.
    if (table.usesFreightContracts)
        freightContracts();
    BuiltUnit &built = buildUnit(table);
    registerBuilt(table, built);
    // The count is raised for freight units alone. The first sees 0 and registers the contracts,
    // the second sees 1 and does not.
    if (table.usesFreightContracts && gFreightContractsRegistered++ == 0)
        registerBuilt(freightContractsTable(), freightContracts());
}

// The vector may reallocate when another unit registers, so do not keep references to its elements
// across registerUnit.
const std::vector<UnitReport> &unitReports()
{
    return reports();
}

// An unknown unit and an unknown type both give null. Shared contracts are found under their own
// unit's name, not under that of a freight unit using them.
const TypeInfo *declaredType(const QString &unit, const QString &name)
{
    for (const BuiltUnit &u : builtUnits())
        if (u.unit == unit)
            return u.byName.value(name);
    return nullptr;
}

} // namespace services
