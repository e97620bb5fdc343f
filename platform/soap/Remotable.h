#pragma once

// The remotable base: an object of a registered class, holding one value per
// published property (base class first). An optional property is written
// through set(), which also marks it specified; isStored() answers that mark,
// and only stored properties travel. A property without the optional bit is
// always stored.
//
// An object owns the nested objects its properties hold (contract objects,
// date-times, decimals) and the elements of its arrays of objects. It frees
// them class by class, the derived class's first: its arrays' elements, then
// its single objects, each in declaration order.

#include "platform/soap/TypeInfo.h"
#include "platform/soap/Value.h"

#include <QDateTime>

#include <functional>

namespace soap {

class TRemotable
{
public:
    explicit TRemotable(const TypeInfo *cls);
    virtual ~TRemotable();
    TRemotable(const TRemotable &) = delete;
    TRemotable &operator=(const TRemotable &) = delete;

    const TypeInfo *classType() const { return m_class; }

    int propertyCount() const { return int(m_props.size()); }
    const PropertyInfo &property(int index) const { return *m_props[std::size_t(index)]; }
    int indexOf(const QString &name) const;   // -1 when there is no such property

    // Throw SoapError for a name the class does not publish.
    const Value &get(const QString &name) const;
    const Value &get(int index) const { return m_values[std::size_t(index)]; }
    void set(const QString &name, Value value);
    void set(int index, Value value);
    bool isStored(const QString &name) const;
    bool isStored(int index) const;
    // Whether a value was set (or read from an answer), required members
    // included: a member an answer leaves out is told from one it sends nil.
    bool isSet(int index) const { return m_specified[std::size_t(index)]; }

    // Objects alive in the process, and a hook that sees each one as its
    // destructor starts: lets tests check what is freed, in which order, and
    // that nothing is freed twice.
    static int liveCount();
    using DestroyObserver = std::function<void(const TRemotable *)>;
    static void setDestroyObserver(DestroyObserver observer);

private:
    const TypeInfo *m_class;
    std::vector<const PropertyInfo *> m_props;
    std::vector<Value> m_values;
    std::vector<bool> m_specified;
};

// The XML date-time value.
class TXSDateTime : public TRemotable
{
public:
    TXSDateTime();
    explicit TXSDateTime(const QDateTime &value);

    // Throws SoapError when the text is not an xsd:dateTime.
    static TXSDateTime *fromXS(const QString &text);
    QString toXS() const { return m_text; }
    QDateTime asDateTime() const { return m_value; }

private:
    QDateTime m_value;
    QString m_text;
};

// The XML decimal value, kept as its canonical text so that no digit is lost
// to binary floating point.
class TXSDecimal : public TRemotable
{
public:
    // Throws SoapError when the text is not an xsd:decimal.
    explicit TXSDecimal(const QString &text);
    QString toXS() const { return m_text; }

private:
    QString m_text;
};

} // namespace soap
