#pragma once

#include <QString>

namespace soap {

// Reads one key of a registration's attribute text, such as
// [Namespace="urn:x", ArrayItemName="int"] or [ReturnName="FooResult"].
QString attributeValue(const QString &attributeText, const QString &key);

// Builds an attribute text from the keys that have a value; empty when none.
QString attributeText(const QString &ns, const QString &arrayItemName);

} // namespace soap
