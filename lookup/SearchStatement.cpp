/*
 * Composes and edits the SQL of the search dialogs as a list of lines. The wrap functions lay out
 * the caller's statement and the anchors, and the replace functions later find those anchors and
 * swap the filter or the order. Column names are quoted on their way into the text.
 */
#include "SearchStatement.h"

#include "platform/base/FieldTypes.h"

namespace lookup {

namespace SearchStatement {

QStringList wrap(const QString &sql, const QString &orderField)
{
    // PostgreSQL before 16 refuses a derived table without an alias; Oracle
    // takes one as well.
    QStringList lines{QStringLiteral("SELECT * FROM ("), sql, QStringLiteral(") T"),
                      QLatin1String(WhereAnchor), QLatin1String(OrderAnchor)};
    const QString order = orderField.trimmed();
    if (!order.isEmpty())
        lines << QStringLiteral("ORDER BY ") + quotedName(order);
    return lines;
}

QStringList wrapForReport(const QString &sql)
{
    return {QStringLiteral("SELECT T.*  FROM ("), sql, QStringLiteral(") T "),
            QLatin1String(WhereAnchor), QLatin1String(OrderAnchor)};
}

int lastLineWith(const QStringList &lines, const QString &marker)
{
    for (int i = int(lines.size()) - 1; i >= 0; --i)
        if (lines[i].contains(marker))
            return i;
    return -1;
}

void replaceWhere(QStringList &lines, const QString &whereLine)
{
    const int w = lastLineWith(lines, QLatin1String(WhereAnchor));
    const int o = lastLineWith(lines, QLatin1String(OrderAnchor));
    int at;
    if (w < 0) {
        at = o >= 0 ? o : int(lines.size());
    } else {
        // Without an order anchor after it, everything after the WHERE
        // anchor is the old filter.
        const int end = o > w ? o : int(lines.size());
        lines.remove(w, end - w);
        at = w;
    }
    lines.insert(at, QLatin1String(WhereAnchor));
    lines.insert(at + 1, whereLine);
}

// Everything after the anchor is dropped, so nothing but the order may stand there. The filter
// lies before it and is kept.
void replaceOrder(QStringList &lines, const QString &fieldName)
{
    const int o = lastLineWith(lines, QLatin1String(OrderAnchor));
    if (o >= 0)
        lines.remove(o, lines.size() - o);
    lines << QLatin1String(OrderAnchor) << QStringLiteral("ORDER BY ") + quotedName(fieldName);
}

// The name a"b becomes "a""b". Quoted identifiers are case-sensitive, so the name must match the
// result column exactly.
QString quotedName(const QString &name)
{
    QString inner = name;
    inner.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

bool isTextType(QMetaType type)
{
    switch (type.id()) {
    case QMetaType::Bool:
    case QMetaType::QDate:
    case QMetaType::QTime:
    case QMetaType::QDateTime:
        return false;
    default:
        return !base::isNumericType(type.id());
    }
}

// A numeric CODIGO searched with LIKE as typed gives CAST("CODIGO" AS VARCHAR(4000)), and Upper
// goes around that cast. With "=" as typed it stays plain "CODIGO", so the comparison keeps the
// column's own type.
QString columnExpression(const QString &fieldName, bool textColumn, CaseMode mode, bool likeOperator)
{
    QString column = quotedName(fieldName);
    // PostgreSQL has no implicit number-to-text conversion; the cast is
    // accepted by Oracle as well.
    if (!textColumn && (mode != CaseMode::AsTyped || likeOperator))
        column = QStringLiteral("CAST(%1 AS VARCHAR(4000))").arg(column);
    switch (mode) {
    case CaseMode::Upper:
        return QStringLiteral("Upper(%1)").arg(column);
    case CaseMode::Lower:
        return QStringLiteral("Lower(%1)").arg(column);
    case CaseMode::AsTyped:
        break;
    }
    return column;
}

} // namespace SearchStatement

} // namespace lookup
