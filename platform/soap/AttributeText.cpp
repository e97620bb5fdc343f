/*
 * Reads and builds the bracketed key="value" texts that registrations carry, so that what
 * attributeText writes can be read back with attributeValue.
 */
#include "platform/soap/AttributeText.h"

#include <QRegularExpression>

namespace soap {

QString attributeValue(const QString &attributeText, const QString &key)
{
    // The key must follow the start, a bracket, a comma or white space, so "Name" does not match
    // inside "ReturnName". Escaping makes the key match literally. A missing key and an empty
    // value both give an empty string.
    const QRegularExpression re(QStringLiteral("(?:^|[\\[,\\s])%1\\s*=\\s*\"([^\"]*)\"")
                                    .arg(QRegularExpression::escape(key)));
    const auto m = re.match(attributeText);
    return m.hasMatch() ? m.captured(1) : QString();
}

QString attributeText(const QString &ns, const QString &arrayItemName)
{
    QStringList parts;
    if (!ns.isEmpty())
        parts << QStringLiteral("Namespace=\"%1\"").arg(ns);
    if (!arrayItemName.isEmpty())
        parts << QStringLiteral("ArrayItemName=\"%1\"").arg(arrayItemName);
    return parts.isEmpty() ? QString() : QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
}

} // namespace soap
