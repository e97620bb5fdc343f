#pragma once
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace advances {

// The limits of the age buckets, in days: increasing positive whole
// numbers. Limits 30,60 make the buckets 0–30, 31–60 and over 60; an
// advance dated after the base date has its own bucket before them.
namespace ageing {

// So that every bucket's column fits on the page.
constexpr int MaxLimits = 6;
// The leading bucket plus one per limit plus the last one.
constexpr int MaxBuckets = MaxLimits + 2;

inline const std::vector<int> DefaultLimits{30, 60, 90, 180};

// The limits as typed ("30,60,90,180", blanks around the numbers allowed),
// or, in `error`, why they are refused, naming the value.
std::optional<std::vector<int>> parseLimits(const QString &text, QString *error);
// The refusal of limits held as numbers, or an empty text when they are sound.
QString limitsError(const std::vector<int> &limits);
QString limitsText(const std::vector<int> &limits);

int bucketCount(const std::vector<int> &limits);
// The bucket of an age in days (base date minus the advance's date):
// 0 for a negative age, then by the limits, a tie going to the lower one.
int bucketOf(qint64 ageDays, const std::vector<int> &limits);
// What users read over each bucket: "Após data base", "0 a 30", ...,
// "Acima de 180".
QStringList bucketCaptions(const std::vector<int> &limits);
// The buckets as spreadsheet column names: APOS_DATA_BASE, DE_0_A_30, ...,
// ACIMA_DE_180.
QStringList bucketColumns(const std::vector<int> &limits);

} // namespace ageing

} // namespace advances
