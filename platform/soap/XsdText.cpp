/*
 * Checks and converts the text forms of XML Schema values without passing decimals through
 * floating point. Number literals are rewritten by moving the decimal point within a string of
 * digits, so no precision is lost, and integers are parsed only after a zero fraction has been cut
 * off.
 */
#include "platform/soap/XsdText.h"

#include "platform/soap/SoapError.h"

#include <QRegularExpression>

namespace soap {

namespace {

bool isXmlCharacter(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// Digits beyond this many would be a denial of service, not a value.
constexpr int kMaxDigits = 1000;

} // namespace

std::optional<char32_t> firstNonXmlCharacter(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // Only a complete pair is skipped. A lone surrogate falls through to the check below,
        // which rejects D800 to DFFF.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ++i;   // a pair stands for a character beyond U+FFFF, which XML carries
            continue;
        }
        if (!isXmlCharacter(c.unicode()))
            return char32_t(c.unicode());
    }
    return std::nullopt;
}

QString characterCode(char32_t c)
{
    return QStringLiteral("U+") + QString::number(uint(c), 16).toUpper().rightJustified(4, QLatin1Char('0'));
}

std::optional<IntegerRange> integerRange(TypeKind kind)
{
    switch (kind) {
    case TypeKind::Int16: return IntegerRange{-32768, 32767};
    case TypeKind::Int32: return IntegerRange{INT32_MIN, INT32_MAX};
    case TypeKind::Int64: return IntegerRange{INT64_MIN, INT64_MAX};
    case TypeKind::Byte: return IntegerRange{0, 255};
    default: return std::nullopt;
    }
}

QString outOfRange(TypeKind kind, const QString &value)
{
    const IntegerRange r = integerRange(kind).value_or(IntegerRange{0, 0});
    return QStringLiteral("%1 is out of range for xsd:%2 (%3 to %4)").arg(value.left(64), xsdName(kind)).arg(r.min).arg(r.max);
}

QString decimalFromNumber(const QString &literal)
{
    static const QRegularExpression re(
        QStringLiteral("^(-?)(0|[1-9][0-9]*)(?:\\.([0-9]+))?(?:[eE]([+-]?[0-9]+))?$"));
    const QRegularExpressionMatch m = re.match(literal);
    if (!m.hasMatch())
        throw SoapError(SoapError::Kind::Usage, QStringLiteral("\"%1\" is not a number").arg(literal.left(64)));
    const QString fraction = m.captured(3);
    QString coefficient = m.captured(2) + fraction;
    // Leading zeros would distort the digit count: "0.05" gives "005", cut to "5" with a scale of
    // -2. One digit is kept so that zero stays "0".
    while (coefficient.size() > 1 && coefficient.front() == QLatin1Char('0'))
        coefficient.remove(0, 1);
    const QString exponentText = m.captured(4);
    // An exponent this long cannot give a number of a thousand digits or fewer.
    const bool hugeExponent = exponentText.size() > 7;
    // The value is coefficient times ten to the scale. "1.50E1" gives 150 and 1 - 2 = -1, hence
    // "15.0". A missing exponent reads as 0.
    const qint64 scale = (hugeExponent ? 0 : exponentText.toLongLong()) - fraction.size();
    // Counted before any padding is built, so a short literal with a large exponent is refused
    // without allocating its zeros. The extra 1 allows for a leading zero.
    const qint64 digits = scale >= 0 ? coefficient.size() + scale : qMax<qint64>(coefficient.size(), -scale) + 1;
    if (hugeExponent || digits > kMaxDigits)
        throw SoapError(SoapError::Kind::Usage,
                        QStringLiteral("%1 needs more than %2 digits").arg(literal.left(64)).arg(kMaxDigits));
    QString out = m.captured(1);
    if (scale >= 0)
        return out + (coefficient == QLatin1String("0") ? coefficient : coefficient + QString(scale, QLatin1Char('0')));
    const qsizetype places = -scale;
    if (coefficient.size() > places)
        return out + coefficient.left(coefficient.size() - places) + QLatin1Char('.') + coefficient.right(places);
    // For "1e-7" there are 7 places and one digit, so six zeros are put in front: "0.0000001".
    return out + QStringLiteral("0.") + QString(places - coefficient.size(), QLatin1Char('0')) + coefficient;
}

IntegerText integerFromDecimal(const QString &decimal, qint64 *out)
{
    QString t = decimal.trimmed();
    const qsizetype point = t.indexOf(QLatin1Char('.'));
    if (point >= 0) {
        for (qsizetype i = point + 1; i < t.size(); ++i)
            if (t[i] != QLatin1Char('0'))
                return IntegerText::NotIntegral;
        t.truncate(point);
    }
    // Cutting ".0" or "-.0" at the point leaves no digits; the added zero lets them parse as 0.
    if (t.isEmpty() || t == QLatin1String("-") || t == QLatin1String("+"))
        t += QLatin1Char('0');
    bool ok = false;
    const qint64 v = t.toLongLong(&ok);
    if (!ok)
        return IntegerText::OutOfInt64;
    *out = v;
    return IntegerText::Ok;
}

} // namespace soap
