#pragma once
#include "platform/base/AsciiCase.h"
#include <QString>
#include <QStringList>

namespace lookup {

// What a search puts on its column: the condition text, which names the
// parameter PESQUISA, and the text to bind to that parameter. The typed
// value never becomes part of the statement; percent signs and underscores
// in it still act as patterns in the three LIKE operators.
struct SearchCondition
{
    QString sql;      // e.g. "LIKE :PESQUISA"
    QString value;    // e.g. "ALFA%"
};

inline constexpr char SearchParameter[] = "PESQUISA";

// The condition for one operator of the search bar and the typed value
// (trimmed of surrounding blanks here). Throws std::runtime_error for an
// operator that is not in the list, so no half-built statement runs.
SearchCondition searchCondition(const QString &op, const QString &value);

// The operator lists of the family, in their list order.
QStringList searchOperators5();   // "Iniciado", "Finalizado", "Contendo", comparisons
QStringList searchOperators2();   // "Contendo", "Iniciado", "Finalizado", comparisons

bool isLikeOperator(const QString &op);

} // namespace lookup
