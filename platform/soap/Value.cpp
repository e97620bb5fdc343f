/*
 * Implements a move-only tagged value. The factories set the tag and the field that goes with it,
 * moves hand the owned object over and leave the source null, and reset or destruction deletes
 * that object. Arrays sit behind a shared pointer instead, so dropping a value releases only its
 * own hold on them.
 */
#include "platform/soap/Value.h"

#include "platform/soap/Remotable.h"

#include <utility>

namespace soap {

Value::~Value()
{
    delete m_object;
}

Value::Value(Value &&other) noexcept
    : m_tag(other.m_tag), m_text(std::move(other.m_text)), m_integer(other.m_integer),
      m_real(other.m_real), m_object(std::exchange(other.m_object, nullptr)),
      m_array(std::move(other.m_array)), m_variant(std::move(other.m_variant))
{
    other.m_tag = Tag::Null;
}

Value &Value::operator=(Value &&other) noexcept
{
    if (this != &other) {
        // The old object is deleted last, after all fields have been taken over, so whatever its
        // destructor does, it finds this value already in its new state. reset() keeps the same
        // order.
        TRemotable *old = m_object;
        m_tag = std::exchange(other.m_tag, Tag::Null);
        m_text = std::move(other.m_text);
        m_integer = other.m_integer;
        m_real = other.m_real;
        m_object = std::exchange(other.m_object, nullptr);
        m_array = std::move(other.m_array);
        m_variant = std::move(other.m_variant);
        if (old != m_object)
            delete old;
    }
    return *this;
}

void Value::reset()
{
    TRemotable *old = std::exchange(m_object, nullptr);
    m_tag = Tag::Null;
    m_text.clear();
    m_integer = 0;
    m_real = 0;
    m_array.reset();
    m_variant.clear();
    delete old;
}

Value Value::text(const QString &v)
{
    Value r;
    r.m_tag = Tag::Text;
    r.m_text = v;
    return r;
}

Value Value::integer(qint64 v)
{
    Value r;
    r.m_tag = Tag::Integer;
    r.m_integer = v;
    return r;
}

Value Value::real(double v)
{
    Value r;
    r.m_tag = Tag::Real;
    r.m_real = v;
    return r;
}

Value Value::boolean(bool v)
{
    Value r;
    r.m_tag = Tag::Boolean;
    r.m_integer = v ? 1 : 0;
    return r;
}

Value Value::enumeration(const QString &member)
{
    Value r;
    r.m_tag = Tag::Enum;
    r.m_text = member;
    return r;
}

Value Value::object(TRemotable *owned)
{
    Value r;
    // A null pointer gives a Null value, so the Object tag set here implies a non-null pointer.
    // array() follows the same rule.
    if (owned) {
        r.m_tag = Tag::Object;
        r.m_object = owned;
    }
    return r;
}

Value Value::array(std::shared_ptr<RemotableArray> items)
{
    Value r;
    if (items) {
        r.m_tag = Tag::Array;
        r.m_array = std::move(items);
    }
    return r;
}

Value Value::variant(const QVariant &v)
{
    Value r;
    r.m_tag = Tag::Variant;
    r.m_variant = v;
    return r;
}

std::shared_ptr<RemotableArray> makeArray()
{
    return std::make_shared<RemotableArray>();
}

} // namespace soap
