#pragma once

// Turns a binding unit's table into registrations: its interfaces first (with
// the parameter rule of each), then its types in declaration order, each
// class followed by the item names of its array properties.

#include "services/ServiceTables.h"

#include "platform/soap/TypeInfo.h"

#include <QString>

#include <vector>

namespace services {

// What a unit registered, against what its service descriptions hold.
struct UnitReport
{
    QString unit;
    int interfaces = 0;
    int operations = 0;
    int operationsWithParameters = 0;   // whose parameters the services publish
    int methodRegistrations = 0;
    int paramRegistrations = 0;
    int classes = 0;
    int classesWithUnknownMembers = 0;
    int arrays = 0;
    int enumerations = 0;
    int textTypes = 0;
    int itemNames = 0;
    int properties = 0;
    int inheritedProperties = 0;   // published by the classes' bases
    ExpectedCounts expected{};
};

// Registers the unit; a table that names a type it does not declare throws
// std::logic_error (caught by the tests, never by the plug-in).
void registerUnit(const UnitTable &table);

// Reports of the units registered so far, in load order.
const std::vector<UnitReport> &unitReports();

// The type a unit declares under a name, or null.
const soap::TypeInfo *declaredType(const QString &unit, const QString &name);

// The item name the rule gives an array type: its name less "ArrayOf" and
// less one trailing digit.
QString ruleItemName(const QString &arrayTypeName);

} // namespace services
