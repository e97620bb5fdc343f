#pragma once
#include <QMetaType>
#include <QString>
#include <QStringList>

namespace lookup {

// The statement a search dialog runs: the caller's SELECT wrapped so that
// the filter and the order can be changed independently. Two comment lines
// act as anchors; a search replaces what lies between them, a title click
// what follows the second. When several lines hold an anchor, the last
// counts.
namespace SearchStatement {

inline constexpr char WhereAnchor[] = "/* Clausula WHERE */";
inline constexpr char OrderAnchor[] = "/* Clausula ORDER BY */";

// "SELECT * FROM (", the caller's statement, ") T", the two anchors and, when
// an order column is given, "ORDER BY" with it (trimmed and quoted).
QStringList wrap(const QString &sql, const QString &orderField = QString());
// The multi-selection dialog's form: "SELECT T.*  FROM (", sql, ") T ", anchors.
QStringList wrapForReport(const QString &sql);

// Index of the last line containing the marker; -1 when none.
int lastLineWith(const QStringList &lines, const QString &marker);

// Puts the WHERE anchor and `whereLine` where the WHERE anchor stood,
// dropping whatever an earlier search left between the anchors.
void replaceWhere(QStringList &lines, const QString &whereLine);
// Drops everything from the ORDER BY anchor on and appends the anchor and
// "ORDER BY" with the quoted field name.
void replaceOrder(QStringList &lines, const QString &fieldName);

// A column name as a quoted identifier; inner double quotes doubled.
QString quotedName(const QString &name);

// Whether a column of this type compares as text without a cast.
bool isTextType(QMetaType type);

enum class CaseMode { Upper, Lower, AsTyped };

// The column side of a search condition: the quoted column, cast to text
// when it is not text and is compared as text (inside Upper/Lower or by
// LIKE), under Upper or Lower after the case choice.
QString columnExpression(const QString &fieldName, bool textColumn, CaseMode mode, bool likeOperator);

} // namespace SearchStatement

} // namespace lookup
