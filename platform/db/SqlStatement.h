#pragma once
#include "PreparedStatement.h"
#include "SqlParams.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace db {

class Dialect;

// A statement as the platform's data sets hold it: SQL as a list of lines,
// with named parameters (":NAME", read by ParsedSql) that keep their values
// apart from the text. Whatever rewrites a statement (the optional blocks)
// goes through its text, so the parameters always follow what will run.
class SqlStatement
{
public:
    QStringList sql() const { return m_sql; }
    // Rebuilds the parameter list; parameters whose names remain keep their
    // values.
    void setSql(const QStringList &lines);
    // The lines of a text, split at line breaks (CR LF or LF); a final line
    // break ends the last line rather than starting another.
    static QStringList linesOf(const QString &text);
    // The lines joined, each ended by CR LF (how the platform read them).
    QString sqlText() const;

    int paramCount() const { return int(m_params.size()); }
    SqlParam &param(int i) { return m_params[size_t(i)]; }
    // Without case; -1 when there is none.
    int findParam(const QString &name) const;
    QStringList paramNames() const;

    // Throws DatabaseError naming the first parameter without a value.
    void requireValues() const;
    // The text and values for the driver: one placeholder per occurrence in
    // the dialect's form, then the dialect's own forms of the text. Every
    // parameter needs a value (requireValues() throws otherwise).
    PreparedStatement prepare(const Dialect &dialect) const;

private:
    QStringList m_sql;
    ParsedSql m_parsed;   // of sqlText(), read once per change
    std::vector<SqlParam> m_params;
};

} // namespace db
