/*
 * Turns the typed age limits into a checked list of days and derives from such a list the bucket
 * count, the bucket of an age, the captions and the column names. The derived results share one
 * order: index 0 for negative ages, then one index per limit, then the last for ages above them
 * all. Only the parser checks limits; the functions that work on buckets rely on an increasing,
 * positive list.
 */
#include "AgeLimits.h"

#include <QCoreApplication>

namespace advances::ageing {

namespace {

QString text(const char *source)
{
    return QCoreApplication::translate("TF_RelAcompanhamentoAdiantFornec", source);
}

QString refusal(const QString &typed, const QString &why)
{
    return text("Faixas de idade inválidas: \"%1\" (%2). Informe limites em dias, números inteiros positivos "
                "em ordem crescente separados por vírgula, por exemplo 30,60,90,180.")
        .arg(typed, why);
}

} // namespace

std::optional<std::vector<int>> parseLimits(const QString &typed, QString *error)
{
    auto refuse = [&](const QString &why) -> std::optional<std::vector<int>> {
        if (error)
            *error = refusal(typed, why);
        return std::nullopt;
    };
    if (typed.trimmed().isEmpty())
        return refuse(text("nenhum limite informado"));
    std::vector<int> limits;
    for (const QString &part : typed.split(u',')) {
        const QString item = part.trimmed();
        if (item.isEmpty())
            return refuse(text("limite vazio entre vírgulas"));
        bool digitsOnly = true;
        // Tested character by character because toInt would also take a sign; after this, toInt
        // fails only on a number too large for int.
        for (QChar c : item)
            digitsOnly = digitsOnly && c >= u'0' && c <= u'9';
        bool ok = false;
        const int days = digitsOnly ? item.toInt(&ok) : 0;
        if (!digitsOnly || !ok)
            return refuse(text("\"%1\" não é um número inteiro positivo de dias").arg(item));
        if (days <= 0)
            return refuse(text("\"%1\" não é maior que zero").arg(item));
        // Equal limits are refused too: 30,30 would make a bucket running from 31 to 30.
        if (!limits.empty() && days <= limits.back())
            return refuse(text("\"%1\" não é maior que \"%2\"").arg(item).arg(limits.back()));
        limits.push_back(days);
        if (int(limits.size()) > MaxLimits)
            return refuse(text("no máximo %1 limites").arg(MaxLimits));
    }
    if (error)
        error->clear();
    return limits;
}

QString limitsError(const std::vector<int> &limits)
{
    QString error;
    // Goes through the text form so that held and typed limits obey the same rules; an empty list
    // becomes empty text and is refused.
    parseLimits(limitsText(limits), &error);
    return error;
}

QString limitsText(const std::vector<int> &limits)
{
    QStringList parts;
    for (int l : limits)
        parts << QString::number(l);
    return parts.join(u',');
}

int bucketCount(const std::vector<int> &limits)
{
    return int(limits.size()) + 2;
}

int bucketOf(qint64 ageDays, const std::vector<int> &limits)
{
    if (ageDays < 0)
        return 0;
    // With limits 30,60, age 30 gives 1, age 31 gives 2, and age 61 passes both limits and gives
    // 3.
    int bucket = 1;
    for (int limit : limits) {
        if (ageDays <= limit)
            return bucket;
        ++bucket;
    }
    return bucket;
}

QStringList bucketCaptions(const std::vector<int> &limits)
{
    QStringList captions{text("Após data base")};
    int from = 0;
    for (int limit : limits) {
        captions << text("%1 a %2").arg(from).arg(limit);
        from = limit + 1;
    }
    captions << text("Acima de %1").arg(limits.empty() ? 0 : limits.back());
    return captions;
}

QStringList bucketColumns(const std::vector<int> &limits)
{
    QStringList columns{QStringLiteral("APOS_DATA_BASE")};
    int from = 0;
    for (int limit : limits) {
        columns << QStringLiteral("DE_%1_A_%2").arg(from).arg(limit);
        from = limit + 1;
    }
    columns << QStringLiteral("ACIMA_DE_%1").arg(limits.empty() ? 0 : limits.back());
    return columns;
}

} // namespace advances::ageing
