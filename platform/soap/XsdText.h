#pragma once

// Lexical forms of XML Schema values, kept exact: the characters XML 1.0 can
// carry, the ranges of the integer types, and numbers written as decimal
// text with every digit of the number given.

#include "platform/soap/TypeInfo.h"

#include <QString>

#include <optional>

namespace soap {

// The first character of the text that XML 1.0 cannot carry (a control
// character, U+FFFE, U+FFFF or a surrogate without its pair); none when every
// character can travel.
std::optional<char32_t> firstNonXmlCharacter(const QString &text);
// "U+0001" and the like.
QString characterCode(char32_t c);

struct IntegerRange
{
    qint64 min;
    qint64 max;
};

// The range of an integer kind (Int16, Int32, Int64, Byte); none for others.
std::optional<IntegerRange> integerRange(TypeKind kind);
// "70000 is out of range for xsd:short (-32768 to 32767)".
QString outOfRange(TypeKind kind, const QString &value);

// A JSON number literal as xsd:decimal text, the exponent applied and no
// digit dropped ("1e-7" -> "0.0000001", "1.50E1" -> "15.0"). Throws SoapError
// (Usage) for a literal that is not a number or would need more than a
// thousand digits.
QString decimalFromNumber(const QString &literal);

enum class IntegerText { Ok, NotIntegral, OutOfInt64 };

// The integer an xsd:decimal text stands for ("3", "-0", "3.00").
IntegerText integerFromDecimal(const QString &decimal, qint64 *out);

} // namespace soap
