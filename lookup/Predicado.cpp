/*
 * Turns an operator name and a typed value into the tail of a condition and the value to bind. The
 * typed text never enters the SQL: the condition holds only the parameter reference, and the
 * wildcards go into the bound value.
 */
#include "Predicado.h"

#include <stdexcept>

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

QStringList operadoresPesquisa5()
{
    return QStringList{QStringLiteral("Iniciado"), QStringLiteral("Finalizado"), QStringLiteral("Contendo")}
           + comparisons();
}

// "Contendo" is at position 1 here but at 3 in operadoresPesquisa5, so a stored position fits only
// the list it was taken from.
QStringList operadoresPesquisa2()
{
    return QStringList{QStringLiteral("Contendo"), QStringLiteral("Iniciado"), QStringLiteral("Finalizado")}
           + comparisons();
}

bool isLikeOperator(const QString &operador)
{
    return operador == QLatin1String("Iniciado") || operador == QLatin1String("Finalizado")
           || operador == QLatin1String("Contendo");
}

// "Contendo" with " ana " binds %ana%, and with an empty value %%, which matches any text that is
// not null. Names must match exactly; an unknown one throws.
SearchCondition Predicado(const QString &operador, const QString &valor)
{
    const QString v = valor.trimmed();
    const QString like = QStringLiteral("LIKE ") + parameterRef();
    if (operador == QLatin1String("Iniciado"))
        return {like, v + QLatin1Char('%')};
    if (operador == QLatin1String("Finalizado"))
        return {like, QLatin1Char('%') + v};
    if (operador == QLatin1String("Contendo"))
        return {like, QLatin1Char('%') + v + QLatin1Char('%')};
    if (comparisons().contains(operador))
        return {operador + QLatin1Char(' ') + parameterRef(), v};
    throw std::runtime_error(QStringLiteral("Operador de pesquisa inválido: \"%1\".").arg(operador).toStdString());
}

