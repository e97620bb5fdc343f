#pragma once
#include <QString>

namespace base {

// The value as QString::number(value, 'g', 15) writes it (15 significant
// digits: the value as stored, without binary noise). Whole numbers and
// whole numbers of cents, most of a listing's values, are written from
// their digits: the general conversion takes its slow path on them.
QString fifteenDigitText(double value);

} // namespace base
