// The optional-block switch: "/*NAME(R) ... NAME(R)*/" on and off, colons
// doubled inside a block while it is off. First line: '+' to switch on (else
// off) and the block names; the rest is the statement.
#include "FuzzInput.h"
#include "platform/db/Query.h"
#include "session/UtilRotinas.h"

#include <QRegularExpression>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto [head, sql] = fuzz::headAndRest(fuzz::text(data, size));
    const bool on = head.startsWith(u'+');
    // Block names are the program's own identifiers.
    static const QRegularExpression notName(QStringLiteral("[^A-Za-z0-9_]+"));
    QStringList names = head.split(notName, Qt::SkipEmptyParts).mid(0, 4);

    db::Query q;
    q.setSqlText(sql);
    HabilitaBlocoSQL(q, names, on);
    const QString once = q.sqlText();
    // Every block that could be switched was: a second pass changes nothing.
    HabilitaBlocoSQL(q, names, on);
    if (q.sqlText() != once)
        fuzz::fail("a second switch changed the text again", head + u'\n' + sql);
    return 0;
}
