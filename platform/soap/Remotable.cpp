#include "platform/soap/Remotable.h"

#include "platform/soap/SoapError.h"

#include <QRegularExpression>
#include <QTimeZone>

#include <atomic>

namespace soap {

namespace {

std::atomic<int> gLive{0};
TRemotable::DestroyObserver gObserver;

bool isObjectKind(TypeKind k)
{
    return k == TypeKind::Class || k == TypeKind::DateTime || k == TypeKind::Decimal;
}

} // namespace

TRemotable::TRemotable(const TypeInfo *cls) : m_class(cls)
{
    if (cls) {
        m_props = cls->allProperties();
        m_values.resize(m_props.size());
        m_specified.assign(m_props.size(), false);
    }
    ++gLive;
}

TRemotable::~TRemotable()
{
    if (gObserver)
        gObserver(this);
    // Each class frees its own members and then leaves the rest to its base,
    // so the derived class's members go first. Within a class: the arrays of
    // objects, each element freed and its slot cleared before the array is
    // emptied; then the single owned objects; both in declaration order.
    // Anything else goes with the value vector.
    std::size_t end = m_props.size();
    for (const TypeInfo *level = m_class; level && end > 0; level = level->base) {
        const std::size_t begin = end - level->properties.size();
        for (std::size_t i = begin; i < end; ++i) {
            const TypeInfo *t = m_props[i]->type;
            if (t->kind != TypeKind::Array || !t->itemType || t->itemType->kind != TypeKind::Class)
                continue;
            if (const auto &items = m_values[i].asArray()) {
                for (Value &item : items->items)
                    item.reset();
                items->items.clear();
            }
        }
        for (std::size_t i = begin; i < end; ++i)
            if (isObjectKind(m_props[i]->type->kind))
                m_values[i].reset();
        end = begin;
    }
    --gLive;
}

int TRemotable::indexOf(const QString &name) const
{
    for (std::size_t i = 0; i < m_props.size(); ++i)
        if (m_props[i]->name == name)
            return int(i);
    return -1;
}

const Value &TRemotable::get(const QString &name) const
{
    const int i = indexOf(name);
    if (i < 0)
        throw SoapError(SoapError::Kind::Usage,
                        QStringLiteral("%1 has no property %2").arg(m_class->name, name));
    return m_values[std::size_t(i)];
}

void TRemotable::set(const QString &name, Value value)
{
    const int i = indexOf(name);
    if (i < 0)
        throw SoapError(SoapError::Kind::Usage,
                        QStringLiteral("%1 has no property %2").arg(m_class->name, name));
    set(i, std::move(value));
}

void TRemotable::set(int index, Value value)
{
    // Assigning over an owned object frees the old one (unless it is the same
    // object), so replacing a member never leaks.
    m_values[std::size_t(index)] = std::move(value);
    m_specified[std::size_t(index)] = true;
}

bool TRemotable::isStored(const QString &name) const
{
    const int i = indexOf(name);
    return i >= 0 && isStored(i);
}

bool TRemotable::isStored(int index) const
{
    if (!m_props[std::size_t(index)]->optional())
        return true;
    return m_specified[std::size_t(index)];
}

int TRemotable::liveCount()
{
    return gLive.load();
}

void TRemotable::setDestroyObserver(DestroyObserver observer)
{
    gObserver = std::move(observer);
}

// --- TXSDateTime ---------------------------------------------------------

TXSDateTime::TXSDateTime() : TRemotable(builtinType(TypeKind::DateTime)) {}

TXSDateTime::TXSDateTime(const QDateTime &value)
    : TRemotable(builtinType(TypeKind::DateTime)), m_value(value)
{
    m_text = value.timeSpec() == Qt::LocalTime ? value.toString(Qt::ISODateWithMs)
                                               : value.toOffsetFromUtc(value.offsetFromUtc())
                                                     .toString(Qt::ISODateWithMs);
    // Drop a zero millisecond part: "2024-01-02T10:00:00.000" reads better as
    // "2024-01-02T10:00:00" and means the same.
    m_text.replace(QRegularExpression(QStringLiteral("\\.000(?=$|[Z+-])")), QString());
}

TXSDateTime *TXSDateTime::fromXS(const QString &text)
{
    static const QRegularExpression re(QStringLiteral(
        "^-?\\d{4,}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}(\\.\\d+)?(Z|[+-]\\d{2}:\\d{2})?$"));
    const QString t = text.trimmed();
    QDateTime dt = QDateTime::fromString(t, Qt::ISODateWithMs);
    if (!re.match(t).hasMatch() || !dt.isValid())
        throw SoapError(SoapError::Kind::Parse,
                        QStringLiteral("\"%1\" is not an XML date-time").arg(t.left(64)));
    auto *r = new TXSDateTime();
    r->m_value = dt;
    r->m_text = t;
    return r;
}

// --- TXSDecimal ----------------------------------------------------------

namespace {

QString checkedDecimal(const QString &text)
{
    static const QRegularExpression re(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)$"));
    const QString t = text.trimmed();
    if (!re.match(t).hasMatch())
        throw SoapError(SoapError::Kind::Usage,
                        QStringLiteral("\"%1\" is not an XML decimal").arg(t.left(64)));
    return t;
}

} // namespace

// A bad text throws from the member initializer; the base part is then
// destroyed as usual, so the live count stays right.
TXSDecimal::TXSDecimal(const QString &text)
    : TRemotable(builtinType(TypeKind::Decimal)), m_text(checkedDecimal(text))
{
}

} // namespace soap
