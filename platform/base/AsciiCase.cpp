/*
 * Shifts only the 26 unaccented letters by 32 code units, on a copy: 'a' (97) becomes 'A' (65),
 * 'é' stays.
 */
#include "AsciiCase.h"

namespace base {

QString asciiUpper(const QString &text)
{
    QString out = text;
    for (QChar &c : out)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 32);
    return out;
}

QString asciiLower(const QString &text)
{
    QString out = text;
    for (QChar &c : out)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + 32);
    return out;
}

} // namespace base
