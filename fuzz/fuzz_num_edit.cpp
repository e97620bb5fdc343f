// The numeric edit's text to value, and the texts it writes back: what is
// written and read again is the same number (Brazilian locale: "1.234,56").
#include "FuzzInput.h"
#include "forms/NumEdit.h"

#include <QLocale>
#include <cmath>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString typed = fuzz::text(data, size);
    const double v = TNumEdit::TextToValue(typed);
    if (!std::isfinite(v) || std::fabs(v) >= 1e15)
        return 0;
    for (int decimals : {0, 2, int(size % 12)}) {
        const QString fixed = TNumEdit::fixedText(v, decimals);
        const double back = TNumEdit::TextToValue(fixed);
        if (std::fabs(back - v) > 0.5 * std::pow(10.0, -decimals) + std::fabs(v) * 1e-12)
            fuzz::fail("fixed text reads back as another number", typed + QStringLiteral(" -> ") + fixed);
        const QString grouped = TNumEdit::groupedText(v, decimals);
        if (TNumEdit::TextToValue(grouped) != back)
            fuzz::fail("grouped and fixed texts read differently", fixed + QStringLiteral(" / ") + grouped);
    }
    return 0;
}
