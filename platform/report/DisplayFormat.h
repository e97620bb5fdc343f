#pragma once
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QVariant>
#include <vector>

namespace rpt {

// A display format in the notation the layouts use, parsed once and applied
// to many values.
//
// Numbers: up to three sections "positive;negative;zero". In a section "0"
// is a required digit, "#" an optional one, "." the decimal point and ","
// anywhere in the integer part switches the thousands separator on; other
// characters (and text in quotes) are printed as they are, so "0.00 %" does
// not scale the value. The negative section receives the absolute value; a
// format with one section prints a leading minus. Values are rounded half
// away from zero to the section's decimals; a value that rounds to zero is
// printed by the zero section (or the first), never as "-0,00". The
// separators are the locale's.
//
// Dates and times: d dd ddd dddd, m mm mmm mmmm (minutes right after an
// hour), yy yyyy, h hh, n nn (minutes), s ss, z zzz, text in quotes;
// "/" and ":" are printed as they are.
class DisplayFormat
{
public:
    DisplayFormat() = default;
    explicit DisplayFormat(const QString &pattern);

    QString pattern() const { return m_pattern; }
    bool isEmpty() const { return m_pattern.isEmpty(); }

    // Numbers (and numeric text) through the number sections when the
    // pattern has digit placeholders; dates and date-times through the date
    // pattern; null as ""; anything else with its default text.
    QString format(const QVariant &value, const QLocale &locale = QLocale()) const;
    QString formatNumber(double value, const QLocale &locale = QLocale()) const;
    QString formatDateTime(const QDateTime &value, const QLocale &locale = QLocale()) const;

    // The default text of a value when there is no pattern: numbers without
    // thousands separator, dates "dd/mm/yyyy" (with the time when it is not
    // midnight).
    static QString defaultText(const QVariant &value, const QLocale &locale = QLocale());

    static QString format(const QVariant &value, const QString &pattern,
                          const QLocale &locale = QLocale())
    {
        return DisplayFormat(pattern).format(value, locale);
    }

    // The value rounded half away from zero to `decimals`, from its shortest
    // decimal form (so 1.005 counts as 1.005, not 1.00499999...).
    // Returns the digits without sign or separators: integer part and
    // exactly `decimals` fraction digits.
    static void roundDecimal(double absValue, int decimals, QString &intDigits, QString &fracDigits);

private:
    struct NumberSection
    {
        QString prefix;
        QString suffix;
        int minInt = 0;
        int minDec = 0;
        int maxDec = 0;
        bool thousands = false;
        bool hasDigits = false;
    };
    enum class DateToken : unsigned char {
        Literal, Day, Day2, DayShort, DayLong, Month, Month2, MonthShort, MonthLong,
        Year2, Year4, Hour, Hour2, Minute, Minute2, Second, Second2, Milli, Milli3
    };
    struct DatePart
    {
        DateToken token;
        QString literal;
    };

    QString formatParts(const QDate &date, const QTime &time, const QLocale &locale) const;
    void parseNumber();
    void parseDate();
    static NumberSection parseSection(const QString &text);
    QString applySection(const NumberSection &s, const QString &intDigits, const QString &fracDigits,
                         bool minus, const QLocale &locale) const;

    QString m_pattern;
    std::vector<NumberSection> m_sections;
    bool m_isNumber = false;
    std::vector<DatePart> m_date;
};

} // namespace rpt
