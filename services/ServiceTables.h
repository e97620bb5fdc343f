#pragma once

// The declarative form of a binding unit: its interfaces with their
// operations, and its classes, arrays, enumerations and text types, in the
// unit's declaration order. UnitLoader turns a table into registrations.
//
// Texts in the tables:
// - namespaces: "T" (the outside services' default target namespace),
//   "dc:<path>" (a data-contract path), "arrays", "message", "tracking",
//   "traceability", "cardpayment", or a whole URN;
// - types: a built-in keyword (text, int16, int32, int64, double, boolean,
//   byte, datetime, decimal, variant, xml, stream), a type of the same table,
//   or a type of the shared freight contracts ("<path>/<wire name>" for a
//   class, the plain name for an enumeration or array);
// - class members: "Name:type:flags" separated by spaces, base first is
//   implied by the base column;
// - operation parameters: "name:type" separated by spaces, a trailing "?"
//   on the type marking a value the service declares nullable.

#include <cstddef>
#include <span>

namespace services {

enum class RowKind { Class, Array, Enum, TextType, Stream };

// What is known of a class's members.
enum class Members {
    Known,     // every member is listed
    Partial,   // the listed members are known, others are not
    Unknown,   // registered by name only
};

struct TypeRow
{
    RowKind kind;
    const char *name;
    const char *ns;
    const char *wire;      // external name, or nullptr
    const char *ref;       // class: base class; array: item type
    const char *members;   // class: "Name:type:flags ..."; enumeration: "A B C"
    Members known = Members::Known;
    // An element class: derived from its type class without members of its
    // own, and registered under the wire name itself.
    bool element = false;
};

// An array property whose item name is not the rule's (the array type's
// name less "ArrayOf" and less one trailing digit); nullptr: none registered.
struct ItemNameRow
{
    const char *cls;
    const char *property;
    const char *itemName;
};

struct OperationRow
{
    const char *name;
    const char *params;   // nullptr: parameters not known
    const char *result;   // nullptr: returns nothing
};

// Which parameters an interface registers.
enum class ParamRule {
    None,            // no operation or parameter registrations
    Contract,        // the freight platform's and the risk firm's rule
    Transactional,   // the card-payment service's single operation
};

struct InterfaceRow
{
    const char *name;
    const char *ns;
    const char *encoding;
    const char *soapAction;
    bool document;
    ParamRule rule;
    std::span<const OperationRow> operations;
    // Namespace of result types the tables do not name (the freight wrappers).
    const char *defaultResultNs = nullptr;
};

// Registrations the unit makes in full, as published (-1: no count published).
struct ExpectedCounts
{
    int classes;
    int arrays;
    int enumerations;
    int itemNames;
    int textTypes;
};

struct UnitTable
{
    const char *unit;
    std::span<const InterfaceRow> interfaces;
    std::span<const TypeRow> types;
    std::span<const ItemNameRow> itemNames;
    ExpectedCounts expected;
    bool usesFreightContracts = false;
};

} // namespace services
