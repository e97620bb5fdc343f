// Display formats of the layouts. First line: the pattern. Rest: the value,
// its first character naming the kind: 'n' number text, 'b' a double's 16
// hex digits (NaN, infinities, subnormals), 'd' milliseconds since 1970
// (UTC), 's' text.
#include "FuzzInput.h"
#include "platform/report/DisplayFormat.h"

#include <QDateTime>
#include <QLocale>
#include <cmath>
#include <cstring>

// Input whose kind character is not listed, or that has no value part at all, is read as number
// text. Text that does not parse gives 0, so every input reaches the formatter with some value.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto [pattern, rest] = fuzz::headAndRest(fuzz::text(data, size));
    const QChar kind = rest.isEmpty() ? QChar(u'n') : rest.at(0);
    const QString arg = rest.mid(1);
    QVariant value;
    if (kind == u'b') {
        // Sixteen hex digits are exactly 64 bits, so the cut rules out overflow:
        // "3ff0000000000000" becomes 1.0, and text that is not hex becomes 0.0.
        const quint64 bits = arg.left(16).toULongLong(nullptr, 16);
        double d;
        // Copies the bit pattern unchanged; a pointer cast would break the aliasing rules.
        std::memcpy(&d, &bits, sizeof d);
        value = d;
    } else if (kind == u'd') {
        value = QDateTime::fromMSecsSinceEpoch(arg.toLongLong(), Qt::UTC);
    } else if (kind == u's') {
        value = arg;
    } else {
        value = arg.toDouble();
    }

    static const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    const rpt::DisplayFormat f(pattern);
    // The texts are not compared; the calls only have to return for whatever pattern and value
    // arrive.
    f.format(value, br);
    f.format(value, QLocale::c());
    rpt::DisplayFormat::defaultText(value, br);

    if (value.typeId() == QMetaType::Double) {
        const double v = value.toDouble();
        if (std::isfinite(v) && std::fabs(v) < 1e15) {
            // The input's length picks 0 to 11 decimals: 26 bytes give 2.
            const int decimals = int(size % 12);
            QString intDigits, fracDigits;
            rpt::DisplayFormat::roundDecimal(std::fabs(v), decimals, intDigits, fracDigits);
            if (fracDigits.size() != decimals)
                fuzz::fail("rounded value without exactly the asked decimals", rest);
            const QString joined = intDigits + u'.' + fracDigits;
            for (QChar c : intDigits + fracDigits)
                if (!c.isDigit())
                    fuzz::fail("rounded digits hold a non-digit", joined);
            const double back = joined.toDouble();
            // With 2 decimals, 2.345 may move by 0.005. The relative part allows for binary error,
            // which grows with the value.
            if (std::fabs(back - std::fabs(v)) > 0.5 * std::pow(10.0, -decimals) + std::fabs(v) * 1e-12)
                fuzz::fail("rounding moved the value by more than half a unit",
                           QString::number(v, 'g', 17) + QStringLiteral(" -> ") + joined);
        }
    }
    return 0;
}
