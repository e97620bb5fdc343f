#include "RowFilter.h"
#include "platform/base/FieldTypes.h"

#include <cmath>
#include <optional>

namespace db {

std::optional<RowFilter::Condition> RowFilter::parse(const QString &expression)
{
    const qsizetype eq = expression.indexOf(u'=');
    if (eq < 0)
        return std::nullopt;
    Condition c{expression.left(eq).trimmed(), expression.mid(eq + 1).trimmed()};
    QString &literal = c.literal;
    if (literal.size() >= 2 && literal.startsWith(u'\'') && literal.endsWith(u'\''))
        literal = literal.mid(1, literal.size() - 2).replace(QLatin1String("''"), QLatin1String("'"));
    return c;
}

namespace {

// A number held as one reads back from its text as itself, so it is taken
// as it is; a whole one (most keys) is its digits, as 'g' with 15 digits
// writes them, without the general conversion. Zero keeps the general
// form, which writes its sign.
std::optional<QString> heldNumberText(const QVariant &v)
{
    const int id = v.typeId();
    if (id != QMetaType::Double && id != QMetaType::LongLong && id != QMetaType::Int)
        return std::nullopt;
    const double d = v.toDouble();
    if (!std::isfinite(d))
        return std::nullopt;
    if (d != 0 && std::fabs(d) < 1e15 && d == std::trunc(d))
        return QString::number(qint64(d));
    return QString::number(d, 'g', 15);
}

} // namespace

QString RowFilter::keyText(QMetaType type, const QVariant &v)
{
    if (v.isNull())
        return {};
    if (base::isNumericType(type.id())) {
        if (std::optional<QString> held = heldNumberText(v))
            return *held;
        bool ok = false;
        const double d = v.toString().trimmed().toDouble(&ok);
        if (ok)
            return QString::number(d, 'g', 15);
    }
    return v.toString();
}

QVector<int> RowFilter::rowsMatching(const RowStore &rows, int field, QMetaType type, const QString &literal)
{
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
