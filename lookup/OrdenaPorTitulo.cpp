/*
 * Rewrites a query's statement so that the rows come back ordered by a clicked column, then
 * reopens the query. sortedByTitleSql works on the text alone; OrdenaPorTitulo applies its result,
 * carries the bound parameters over and returns to the old lines when that fails.
 */
#include "OrdenaPorTitulo.h"
#include "SearchCondition.h"
#include "SearchStatement.h"
#include "platform/db/Query.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/WaitCursor.h"

namespace {

QString withoutFinalBreak(QString text)
{
    if (text.endsWith(QLatin1String("\r\n")))
        text.chop(2);
    else if (text.endsWith(u'\n'))
        text.chop(1);
    return text;
}

} // namespace

namespace lookup {

QString sortedByTitleSql(const QString &sqlText, const QString &fieldName)
{
    static const QString kWhere = QStringLiteral("where");
    static const QString kOrderBy = QStringLiteral("order by");
    // Lower case of the letters A to Z only keeps every index of the text.
    const QString lower = base::asciiLower(sqlText);
    const qsizetype w = lower.indexOf(kWhere);
    const qsizetype o = lower.indexOf(kOrderBy);

    QString head;
    QString filter;
    if (w >= 0) {
        head = sqlText.left(w);
        // Skips the word and the one character after it: a "where" at 20 puts the start at 26.
        // qMin keeps the start inside the text when nothing follows.
        const qsizetype start = qMin(w + kWhere.size() + 1, sqlText.size());
        // An "order by" that stands before the "where" does not end the filter.
        filter = o > w ? sqlText.mid(start, o - start) : withoutFinalBreak(sqlText.mid(start));
    } else {
        head = o >= 0 ? sqlText.left(o) : withoutFinalBreak(sqlText);
    }
    const QString oldOrder =
        o >= 0 ? withoutFinalBreak(sqlText.mid(qMin(o + kOrderBy.size() + 1, sqlText.size()))) : QString();

    // Blanks before the old "order by" would pile up with every click.
    while (head.endsWith(u' '))
        head.chop(1);
    QString statement = head;
    if (!filter.trimmed().isEmpty())
        statement += QStringLiteral(" where ") + filter.trimmed();

    const QString quoted = SearchStatement::quotedName(fieldName);
    // The SQL comment marks an order written here and carries the state between clicks. The first
    // click adds the ASC form, the second finds it and writes DESC, the third finds no ASC form
    // and writes ASC again.
    static const QString kAsc = QStringLiteral(" ASC /* ORDER ASC */");
    static const QString kDesc = QStringLiteral(" DESC /* ORDER DESC */");
    const QString direction = sqlText.contains(QStringLiteral(" order by ") + quoted + kAsc) ? kDesc : kAsc;
    if (oldOrder != quoted)
        statement += QStringLiteral(" order by ") + quoted + direction;
    return statement;
}

} // namespace lookup

void OrdenaPorTitulo(::db::Query *query, const QString &fieldName)
{
    if (!query)
        return;
    const QStringList oldLines = query->sql();
    // Copied before the text changes, because the new statement's parameters need their values
    // again. Only bound ones that the statement still names are put back.
    std::vector<db::SqlParam> kept;
    for (int i = 0; i < query->paramCount(); ++i)
        kept.push_back(query->param(i));
    auto restoreParams = [&] {
        for (const db::SqlParam &p : kept)
            if (p.isBound() && query->hasParam(p.name()))
                query->paramByName(p.name()) = p;
    };
    {
        ui::WaitCursor wait;
        try {
            query->setSqlText(lookup::sortedByTitleSql(query->sqlText(), fieldName));
            restoreParams();
            query->close();
            query->open();
            return;
        } catch (const ui::SilentAbort &) {
            throw;
        } catch (...) {
        }
    }
    // The block above has ended, and its WaitCursor with it, before the message waits for the
    // user.
    ui::Msg::show(ui::Msg::Icon::Error, QStringLiteral("Erro no filtro!"));
    {
        ui::WaitCursor wait;
        query->setSql(oldLines);
        restoreParams();
        query->close();
        query->open();
    }
    ui::abortSilently();
}
