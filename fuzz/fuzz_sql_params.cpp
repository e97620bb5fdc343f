// The SQL parameter parser: ":name" outside literals, quoted names and
// comments, "::" as a literal colon. Statement texts come from files and,
// through the optional blocks, from edited text.
#include "FuzzInput.h"
#include "platform/db/Query.h"
#include "platform/db/SqlParams.h"

#include <QSet>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString sql = fuzz::text(data, size);
    const db::ParsedSql p = db::ParsedSql::parse(sql);

    if (p.pieces.size() != qsizetype(p.occurrences.size()) + 1)
        fuzz::fail("one text piece more than parameter occurrences", sql);
    QSet<QString> seen;
    for (const QString &name : p.names) {
        if (name.isEmpty())
            fuzz::fail("empty parameter name", sql);
        if (seen.contains(name.toCaseFolded()))
            fuzz::fail("a name listed twice (names compare without case)", sql);
        seen.insert(name.toCaseFolded());
    }
    std::vector<bool> used(size_t(p.names.size()), false);
    for (int o : p.occurrences) {
        if (o < 0 || o >= p.names.size())
            fuzz::fail("occurrence outside the name list", sql);
        used[size_t(o)] = true;
    }
    for (bool u : used)
        if (!u)
            fuzz::fail("a name without occurrence", sql);

    // A query keeps one parameter per parsed name of its own text.
    db::Query q;
    q.setSqlText(sql);
    if (q.paramNames() != db::ParsedSql::parse(q.sqlText()).names)
        fuzz::fail("query parameters differ from the parsed names", sql);
    return 0;
}
