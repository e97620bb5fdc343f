#pragma once
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace db {

// One named parameter of a query. Binding a value marks it bound; an
// unbound parameter refuses to open the query.
class SqlParam
{
public:
    enum class Type { Unknown, Float, Integer, String, Date, DateTime };

    explicit SqlParam(const QString &name = {}) : m_name(name) {}
    QString name() const { return m_name; }

    void setAsFloat(double v) { set(v, Type::Float); }
    void setAsInteger(qint64 v) { set(v, Type::Integer); }
    void setAsString(const QString &v) { set(v, Type::String); }
    void setAsDate(const QDate &v) { set(v, Type::Date); }
    void setAsDateTime(const QDateTime &v) { set(v, Type::DateTime); }
    void setValue(const QVariant &v);   // type from the variant
    void clear() { m_value = {}; m_type = Type::Unknown; m_bound = false; }

    QVariant value() const { return m_value; }
    Type type() const { return m_type; }
    bool isBound() const { return m_bound; }

private:
    void set(const QVariant &v, Type t) { m_value = v; m_type = t; m_bound = true; }
    QString m_name;
    QVariant m_value;
    Type m_type = Type::Unknown;
    bool m_bound = false;
};

// The result of reading a statement text with named parameters:
// ":name" is a parameter (outside string literals, quoted names and
// comments), "::" is one literal colon. Names compare without case; each
// name has one value wherever it occurs.
struct ParsedSql
{
    // Text pieces between parameter occurrences: text[0] param[0] text[1] ...
    // Ready for a driver: inside comments no ":name" or "?" is left.
    QStringList pieces;
    // Index into `names` for each occurrence (pieces.size() - 1 entries).
    std::vector<int> occurrences;
    // Distinct names in order of first occurrence, as written.
    QStringList names;

    static ParsedSql parse(const QString &sql);
};

} // namespace db
