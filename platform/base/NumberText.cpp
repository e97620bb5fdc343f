#include "NumberText.h"

#include <cmath>

namespace base {

QString fifteenDigitText(double value)
{
    // A whole number, or a whole number of cents, below these has at most
    // 15 significant digits, so 'g' gives back the decimal it was read
    // from. Zero keeps the general form, which writes its sign.
    constexpr double wholeLimit = 1e15;
    constexpr double centsLimit = 1e13;
    const double magnitude = std::fabs(value);
    if (value != 0 && magnitude < wholeLimit && value == std::trunc(value))
        return QString::number(qint64(value));
    if (value != 0 && magnitude < centsLimit) {
        const qint64 cents = std::llround(value * 100.0);
        if (double(cents) / 100.0 == value) {
            const quint64 whole = cents < 0 ? quint64(-cents) : quint64(cents);
            QString t = QString::number(whole / 100);
            if (const int fraction = int(whole % 100)) {
                t += u'.';
                t += QChar(u'0' + fraction / 10);
                if (fraction % 10)
                    t += QChar(u'0' + fraction % 10);
            }
            if (cents < 0)
                t.prepend(u'-');
            return t;
        }
    }
    return QString::number(value, 'g', 15);
}

} // namespace base
