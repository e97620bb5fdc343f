/*
 * Splits a "FIELD = value" text into name and literal, then finds the matching rows through a hash
 * from key text to row indexes. Stored values and the literal both go through keyText(), so they
 * match only when it gives them the same text. The hash outlives the call: after the rows change,
 * forget() or valueEdited() must run before the next lookup.
 */
#include "RowFilter.h"
#include "platform/base/FieldTypes.h"
#include "platform/base/NumberText.h"

#include <cmath>

namespace db {

std::optional<RowFilter::Condition> RowFilter::parse(const QString &expression)
{
    // Only the first "=" splits: "A = b=c" gives field A and literal b=c.
    const qsizetype eq = expression.indexOf(u'=');
    if (eq < 0)
        return std::nullopt;
    Condition c{expression.left(eq).trimmed(), expression.mid(eq + 1).trimmed()};
    QString &literal = c.literal;
    // The length test leaves a lone quote, which both starts and ends the text, as it is.
    if (literal.size() >= 2 && literal.startsWith(u'\'') && literal.endsWith(u'\''))
        literal = literal.mid(1, literal.size() - 2).replace(QLatin1String("''"), QLatin1String("'"));
    return c;
}

QString RowFilter::keyText(QMetaType type, const QVariant &v)
{
    // A null shares the empty text's key, so an empty literal finds nulls too.
    if (v.isNull())
        return {};
    if (base::isNumericType(type.id())) {
        // A number held as one reads back from its own text as itself.
        const int held = v.typeId();
        if (held == QMetaType::Double || held == QMetaType::LongLong || held == QMetaType::Int) {
            const double d = v.toDouble();
            if (std::isfinite(d))
                return base::fifteenDigitText(d);
        }
        bool ok = false;
        // "3.0" and "3" both become "3"; text that is no number is compared as written.
        const double d = v.toString().trimmed().toDouble(&ok);
        if (ok)
            return QString::number(d, 'g', 15);
    }
    return v.toString();
}

QVector<int> RowFilter::rowsMatching(const RowStore &rows, int field, QMetaType type, const QString &literal)
{
    // Only the field number is checked here, not whether the rows are still the same.
    if (m_indexedField != field) {
        m_keyIndex.clear();
        for (int r = 0; r < rows.rowCount(); ++r)
            m_keyIndex[keyText(type, rows.value(r, field))].push_back(r);
        m_indexedField = field;
    }
    return m_keyIndex.value(keyText(type, literal));
}

void RowFilter::forget()
{
    m_keyIndex.clear();
    m_indexedField = -1;
}

void RowFilter::valueEdited(int field)
{
    if (field == m_indexedField)
        forget();
}

} // namespace db
