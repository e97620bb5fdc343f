/*
 * Turns a search operator and a typed value into a condition on a named parameter plus the text to
 * bind to it. The word operators become LIKE with percent signs placed around the value, and the
 * comparison signs are passed through.
 */
#include "SearchCondition.h"

#include <stdexcept>

namespace lookup {

namespace {

QString parameterRef()
{
    return QLatin1Char(':') + QLatin1String(SearchParameter);
}

const QStringList &comparisons()
{
    static const QStringList ops{QStringLiteral("="), QStringLiteral("<"), QStringLiteral("<="),
                                 QStringLiteral(">"), QStringLiteral(">="), QStringLiteral("<>")};
    return ops;
}

} // namespace

QStringList searchOperators5()
{
    return QStringList{QStringLiteral("Iniciado"), QStringLiteral("Finalizado"), QStringLiteral("Contendo")}
           + comparisons();
}

QStringList searchOperators2()
{
    return QStringList{QStringLiteral("Contendo"), QStringLiteral("Iniciado"), QStringLiteral("Finalizado")}
           + comparisons();
}

bool isLikeOperator(const QString &op)
{
    return op == QLatin1String("Iniciado") || op == QLatin1String("Finalizado")
           || op == QLatin1String("Contendo");
}

// "Contendo" with " alfa " gives "LIKE :PESQUISA" and "%alfa%". A blank value leaves only percent
// signs, a pattern that matches any non-null text.
SearchCondition searchCondition(const QString &op, const QString &value)
{
    const QString v = value.trimmed();
    const QString like = QStringLiteral("LIKE ") + parameterRef();
    if (op == QLatin1String("Iniciado"))
        return {like, v + QLatin1Char('%')};
    if (op == QLatin1String("Finalizado"))
        return {like, QLatin1Char('%') + v};
    if (op == QLatin1String("Contendo"))
        return {like, QLatin1Char('%') + v + QLatin1Char('%')};
    // The operator is copied into the SQL text, so it must first be found in the fixed list.
    if (comparisons().contains(op))
        return {op + QLatin1Char(' ') + parameterRef(), v};
    throw std::runtime_error(QStringLiteral("Operador de pesquisa inválido: \"%1\".").arg(op).toStdString());
}

} // namespace lookup
