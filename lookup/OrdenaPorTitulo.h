#pragma once
#include <QString>

namespace db { class Query; }

namespace lookup {

// The statement after a title click on `fieldName`, for the member whose
// statement is the caller's own: the head before the first "where", the
// filter up to the first "order by" (both found without case, anywhere in
// the text), then " order by" and the quoted column, ascending, or
// descending when the statement is ordered ascending by that column. When
// the old order is exactly the quoted column, no order is appended.
// `sqlText` is the statement's lines each ended by CR LF.
QString sortedByTitleSql(const QString &sqlText, const QString &fieldName);

} // namespace lookup

// Re-sorts the query's rows by `fieldName` with the statement above. If the
// new statement does not open, shows "Erro no filtro!", puts the old
// statement back, reopens it and ends silently. Does nothing without a query.
void OrdenaPorTitulo(::db::Query *query, const QString &fieldName);
