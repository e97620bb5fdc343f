#pragma once

// A value held by a remotable property, an array slot or an operation
// argument. A value owns the object it holds (a remotable object, including
// date-time and decimal values); arrays are shared by reference.

#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

namespace soap {

class TRemotable;
struct RemotableArray;

class Value
{
public:
    enum class Tag { Null, Text, Integer, Real, Boolean, Enum, Object, Array, Variant };

    Value() = default;
    ~Value();
    Value(Value &&other) noexcept;
    Value &operator=(Value &&other) noexcept;
    Value(const Value &) = delete;
    Value &operator=(const Value &) = delete;

    static Value text(const QString &v);
    static Value integer(qint64 v);
    static Value real(double v);
    static Value boolean(bool v);
    static Value enumeration(const QString &member);
    static Value object(TRemotable *owned);   // takes ownership
    static Value array(std::shared_ptr<RemotableArray> items);
    static Value variant(const QVariant &v);

    Tag tag() const { return m_tag; }
    bool isNull() const { return m_tag == Tag::Null; }
    const QString &asText() const { return m_text; }   // Text and Enum
    qint64 asInteger() const { return m_integer; }
    double asReal() const { return m_real; }
    bool asBoolean() const { return m_integer != 0; }
    TRemotable *asObject() const { return m_object; }
    const std::shared_ptr<RemotableArray> &asArray() const { return m_array; }
    const QVariant &asVariant() const { return m_variant; }

    // Frees what the value owns and makes it null.
    void reset();

private:
    Tag m_tag = Tag::Null;
    QString m_text;
    qint64 m_integer = 0;
    double m_real = 0;
    TRemotable *m_object = nullptr;
    std::shared_ptr<RemotableArray> m_array;
    QVariant m_variant;
};

// The items of an array; held by reference so that assigning an array to
// two members shares it. Items still present when the last holder lets go
// are freed with it.
struct RemotableArray
{
    std::vector<Value> items;
};

std::shared_ptr<RemotableArray> makeArray();

} // namespace soap
