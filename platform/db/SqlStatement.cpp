/*
 * Holds a statement's lines and parameters and turns them into the text and values a driver takes.
 * setSql() parses the joined lines and rebuilds the parameters in the order of the parsed names.
 * prepare() first checks that each has a value, then joins the parsed pieces with placeholders; it
 * changes nothing in the statement, so it can be repeated with new values.
 */
#include "SqlStatement.h"
#include "DatabaseError.h"
#include "Dialect.h"

#include <QDateTime>
#include <QObject>
#include <utility>

namespace db {

namespace {

// The value as the driver must bind it: of the parameter's type, and a null
// of that type too, so the server is never left to guess.
QVariant boundValue(const SqlParam &p)
{
    const QVariant v = p.value();
    switch (p.type()) {
    case SqlParam::Type::Float:
        return v.isNull() ? QVariant(QMetaType::fromType<double>()) : QVariant(v.toDouble());
    case SqlParam::Type::Integer:
        return v.isNull() ? QVariant(QMetaType::fromType<qlonglong>()) : QVariant(v.toLongLong());
    case SqlParam::Type::Date:
        return v.isNull() ? QVariant(QMetaType::fromType<QDate>()) : QVariant(v.toDate());
    case SqlParam::Type::DateTime:
        return v.isNull() ? QVariant(QMetaType::fromType<QDateTime>()) : QVariant(v.toDateTime());
    case SqlParam::Type::String:
        return v.isNull() ? QVariant(QMetaType::fromType<QString>()) : QVariant(v.toString());
    case SqlParam::Type::Unknown:
        break;
    }
    // Type Unknown has nothing to convert to, so the value goes out as it was bound.
    return v;
}

} // namespace

void SqlStatement::setSql(const QStringList &lines)
{
    m_sql = lines;
    m_parsed = ParsedSql::parse(sqlText());
    std::vector<SqlParam> rebuilt;
    rebuilt.reserve(size_t(m_parsed.names.size()));
    for (const QString &name : m_parsed.names) {
        // Looks in the old list, which is why m_params is replaced only after the loop.
        const int old = findParam(name);
        SqlParam p = old >= 0 ? m_params[size_t(old)] : SqlParam(name);
        if (old >= 0 && p.name() != name) {
            SqlParam renamed(name);
            // setValue() marks a parameter bound, so one that had no value must not pass through
            // it.
            if (p.isBound())
                renamed.setValue(p.value());
            p = renamed;
        }
        rebuilt.push_back(p);
    }
    m_params = std::move(rebuilt);
}

QStringList SqlStatement::linesOf(const QString &text)
{
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    if (t.endsWith(u'\n'))
        t.chop(1);
    // split() would make one empty line of an empty text.
    return t.isEmpty() ? QStringList() : t.split(u'\n');
}

QString SqlStatement::sqlText() const
{
    QString out;
    for (const QString &line : m_sql)
        out += line + QStringLiteral("\r\n");
    return out;
}

int SqlStatement::findParam(const QString &name) const
{
    for (size_t i = 0; i < m_params.size(); ++i)
        if (m_params[i].name().compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

QStringList SqlStatement::paramNames() const
{
    QStringList out;
    for (const SqlParam &p : m_params)
        out << p.name();
    return out;
}

void SqlStatement::requireValues() const
{
    for (const QString &name : m_parsed.names) {
        const int i = findParam(name);
        // A null that was bound counts as a value.
        if (i < 0 || !m_params[size_t(i)].isBound())
            throw DatabaseError(QObject::tr("Nenhum valor para o parâmetro \"%1\".").arg(name));
    }
}

PreparedStatement SqlStatement::prepare(const Dialect &dialect) const
{
    requireValues();
    auto valueOf = [this](int nameIndex) {
        const int i = findParam(m_parsed.names[nameIndex]);
        return i >= 0 ? boundValue(m_params[size_t(i)]) : QVariant();
    };
    PreparedStatement out;
    QString text = m_parsed.pieces.value(0);
    for (size_t k = 0; k < m_parsed.occurrences.size(); ++k) {
        const int n = m_parsed.occurrences[k];
        // For the occurrences 0, 1, 0 numbered placeholders give $1, $2, $1 and two values, one
        // per name; the other form gives three question marks and three values, the first one
        // repeated.
        if (dialect.numberedPlaceholders()) {
            text += QStringLiteral("$%1").arg(n + 1);
        } else {
            text += u'?';
            out.values << valueOf(n);
        }
        text += m_parsed.pieces.value(qsizetype(k) + 1);
    }
    // Added in the order of the names, so that value n belongs to placeholder n + 1.
    if (dialect.numberedPlaceholders())
        for (int n = 0; n < m_parsed.names.size(); ++n)
            out.values << valueOf(n);
    out.text = dialect.translate(text);
    // The dialect is asked about the translated text, the one that will run; a statement with
    // values is not marked direct.
    out.direct = out.values.isEmpty() && dialect.mustExecDirectly(out.text);
    return out;
}

} // namespace db
