/*
 * Gives a parameter its type from a variant, and splits a statement text into plain pieces and
 * named parameters. parse() goes through the text once, with i at the next unread character and
 * cur collecting the current piece. Quoted parts and comments are taken whole, so a colon inside
 * them starts no parameter. Each parameter found closes the current piece.
 */
#include "SqlParams.h"

#include <QHash>

namespace db {

void SqlParam::setValue(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        set(v.toDouble(), Type::Float);
        break;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        set(v.toLongLong(), Type::Integer);
        break;
    case QMetaType::QDate:
        set(v, Type::Date);
        break;
    case QMetaType::QDateTime:
        set(v, Type::DateTime);
        break;
    // Any other type is kept as the variant it is and marked String; a null one is left Unknown.
    // Both count as bound.
    default:
        set(v, v.isNull() ? Type::Unknown : Type::String);
        break;
    }
}

namespace {
// A digit may also come first, so ":1" is a parameter.
bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'#';
}
} // namespace

ParsedSql ParsedSql::parse(const QString &sql)
{
    ParsedSql out;
    QHash<QString, int> byName;   // case-folded name -> index in out.names
    QString cur;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    auto copyUntil = [&](qsizetype end) {
        cur += QStringView(sql).mid(i, end - i);
        i = end;
    };
    while (i < n) {
        const QChar c = sql[i];
        if (c == u'\'' || c == u'"') {
            // Literal or quoted name: copied as is, doubled quote stays inside.
            qsizetype j = i + 1;
            while (j < n) {
                if (sql[j] == c) {
                    if (j + 1 < n && sql[j + 1] == c) { j += 2; continue; }
                    break;
                }
                ++j;
            }
            // j is on the closing quote, or at n when the quote is never closed, which qMin()
            // keeps within the text.
            copyUntil(qMin(j + 1, n));
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            qsizetype j = sql.indexOf(u'\n', i);
            copyUntil(j < 0 ? n : j);
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            // Parameters inside a comment are not parameters; "::" still
            // reads as one colon, so switched-off blocks keep their text.
            qsizetype j = sql.indexOf(QLatin1String("*/"), i + 2);
            const qsizetype end = j < 0 ? n : j + 2;
            QString body = sql.mid(i, end - i);
            body.replace(QLatin1String("::"), QLatin1String(":"));
            // Qt's drivers scan for ":name" and "?" without knowing comments;
            // keep them from seeing placeholders here.
            cur.reserve(cur.size() + body.size());
            for (qsizetype k = 0; k < body.size(); ++k) {
                const QChar b = body.at(k);
                if (b == u'?') {
                    cur += u' ';
                } else {
                    cur += b;
                    // "a::b" is already "a:b" here and ends as "a: b".
                    if (b == u':' && k + 1 < body.size() && isNameChar(body.at(k + 1)))
                        cur += u' ';
                }
            }
            i = end;
        } else if (c == u':') {
            // Tested before the name, otherwise the second colon of "::x" would start a parameter.
            if (i + 1 < n && sql[i + 1] == u':') {
                cur += u':';
                i += 2;
            } else if (i + 1 < n && isNameChar(sql[i + 1])) {
                qsizetype j = i + 1;
                while (j < n && isNameChar(sql[j]))
                    ++j;
                const QString name = sql.mid(i + 1, j - i - 1);
                // Names compare without case; the first spelling is kept.
                const auto seen = byName.constFind(name.toCaseFolded());
                // "a = :X or b = :x" gives the one name X, the occurrences 0, 0 and the pieces "a
                // = ", " or b = " and an empty one.
                const int idx = seen != byName.constEnd() ? seen.value() : int(out.names.size());
                if (seen == byName.constEnd()) {
                    byName.insert(name.toCaseFolded(), idx);
                    out.names << name;
                }
                out.pieces << cur;
                cur.clear();
                out.occurrences.push_back(idx);
                i = j;
            } else {
                cur += c;
                ++i;
            }
        } else {
            cur += c;
            ++i;
        }
    }
    // Added even when empty, so there is one piece more than there are occurrences.
    out.pieces << cur;
    return out;
}

} // namespace db
