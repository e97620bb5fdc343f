/*
 * Turns a display pattern and a value into text. The pattern is parsed once, on construction:
 * first as number sections and, when none of them has a digit placeholder, as a list of date
 * tokens. format() then chooses a path by the value's type, and falls back to defaultText() where
 * pattern and value do not match. Numbers pass through roundDecimal(), which works on decimal
 * digits, and then applySection(), which adds sign, grouping and literals. Dates and times are
 * written token by token in formatParts().
 */
#include "DisplayFormat.h"

#include "platform/base/FieldTypes.h"

#include <charconv>
#include <cmath>

namespace rpt {

namespace {

// Splits at ';' outside quoted text.
QStringList splitSections(const QString &pattern)
{
    // The quotes stay in the pieces because parseSection() still has to see them. An empty piece
    // is kept too, so "0;;-" gives three sections and the third keeps its place.
    QStringList out;
    QString cur;
    QChar quote;
    for (QChar c : pattern) {
        if (!quote.isNull()) {
            cur += c;
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
            cur += c;
        } else if (c == u';') {
            out << cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    out << cur;
    return out;
}

// The width is a minimum: 7 at width 2 gives 07, while a longer number is written whole.
void appendPadded(QString &out, int value, int width)
{
    const QString digits = QString::number(value);
    for (qsizetype i = digits.size(); i < width; ++i)
        out += u'0';
    out += digits;
}

} // namespace

DisplayFormat::DisplayFormat(const QString &pattern)
    : m_pattern(pattern)
{
    // Numbers go first because parseDate() accepts any text, taking unknown characters as
    // literals.
    parseNumber();
    if (!m_isNumber)
        parseDate();
}

// --- numbers ----------------------------------------------------------------

DisplayFormat::NumberSection DisplayFormat::parseSection(const QString &text)
{
    // Literals before the digit area form the prefix and those after it the suffix. "$#,##0.00 kg"
    // gives prefix "$", thousands on, minInt 1, minDec and maxDec 2, and suffix " kg".
    NumberSection s;
    bool inArea = false;
    bool afterArea = false;
    bool seenPoint = false;
    QChar quote;
    for (QChar c : text) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                (inArea || afterArea ? s.suffix : s.prefix) += c;
            continue;
        }
        if (c == u'"' || c == u'\'') {
            quote = c;
            // Quoted text after a placeholder closes the digit area, so a later 0 or # is plain
            // suffix text.
            if (inArea)
                afterArea = true;
            continue;
        }
        const bool placeholder = c == u'0' || c == u'#' || c == u'.' || c == u',';
        if (placeholder && !afterArea) {
            inArea = true;
            // A point or comma alone does not make a number section, which leaves "dd.mm.yyyy" to
            // parseDate().
            if (c == u'0' || c == u'#')
                s.hasDigits = true;
            if (c == u',') {
                s.thousands = true;
            } else if (c == u'.') {
                seenPoint = true;
            } else if (!seenPoint) {
                if (c == u'0')
                    ++s.minInt;
            } else {
                ++s.maxDec;
                // The last 0 after the point sets the minimum, so "0.0#" has one fixed decimal and
                // one optional.
                if (c == u'0')
                    s.minDec = s.maxDec;
            }
            continue;
        }
        if (inArea)
            afterArea = true;
        (afterArea ? s.suffix : s.prefix) += c;
    }
    return s;
}

void DisplayFormat::parseNumber()
{
    if (m_pattern.isEmpty())
        return;
    const QStringList parts = splitSections(m_pattern);
    for (const QString &p : parts) {
        m_sections.push_back(parseSection(p));
        if (m_sections.back().hasDigits)
            m_isNumber = true;
    }
    // formatNumber() chooses among a main, a negative and a zero section, in that order.
    if (m_sections.size() > 3)
        m_sections.resize(3);
}

void DisplayFormat::roundDecimal(double absValue, int decimals, QString &intDigits, QString &fracDigits)
{
    // The shortest text that reads back as the same double is the decimal
    // the value was meant to be; rounding that text avoids binary artefacts.
    char buf[400];
    // The value must be finite and not negative. In fixed notation the largest double has 309
    // digits and the tiniest ones stay under 330 characters, so the buffer holds them all.
    const auto res = std::to_chars(buf, buf + sizeof buf, absValue, std::chars_format::fixed);
    std::string_view text(buf, size_t(res.ptr - buf));
    const size_t point = text.find('.');
    std::string ip(text.substr(0, point));
    std::string fp = point == std::string_view::npos ? std::string() : std::string(text.substr(point + 1));

    bool roundUp = false;
    if (int(fp.size()) > decimals) {
        // A half goes away from zero, since the sign was removed by the caller. 1.005 at two
        // decimals has "005" after the point, so its third digit rounds it up to 1.01, although
        // the binary value lies just below the half.
        roundUp = fp[size_t(decimals)] >= '5';
        fp.resize(size_t(decimals));
    }
    // The fraction leaves here with exactly `decimals` digits; applySection() drops the optional
    // zeros.
    fp.append(size_t(decimals) - fp.size(), '0');
    // The carry runs leftward through the nines and on into the integer part: 9.996 at two
    // decimals becomes 99 plus a carry, then 00, and the 9 turns into 10. With no decimals the
    // loop is skipped and the carry starts at the integer part.
    if (roundUp) {
        int i = int(fp.size()) - 1;
        for (; i >= 0; --i) {
            if (fp[size_t(i)] == '9') {
                fp[size_t(i)] = '0';
            } else {
                ++fp[size_t(i)];
                break;
            }
        }
        if (i < 0) {
            int j = int(ip.size()) - 1;
            for (; j >= 0; --j) {
                if (ip[size_t(j)] == '9') {
                    ip[size_t(j)] = '0';
                } else {
                    ++ip[size_t(j)];
                    break;
                }
            }
            if (j < 0)
                ip.insert(ip.begin(), '1');
        }
    }
    // A zero integer part must come out as exactly "0", because the callers compare with that
    // text.
    size_t nz = ip.find_first_not_of('0');
    ip = nz == std::string::npos ? std::string("0") : ip.substr(nz);
    intDigits = QString::fromLatin1(ip.data(), qsizetype(ip.size()));
    fracDigits = QString::fromLatin1(fp.data(), qsizetype(fp.size()));
}

QString DisplayFormat::applySection(const NumberSection &s, const QString &intDigits,
                                    const QString &fracDigits, bool minus, const QLocale &locale) const
{
    QString out;
    out.reserve(s.prefix.size() + intDigits.size() * 4 / 3 + fracDigits.size() + s.suffix.size() + 3);
    // The sign stands before the prefix, so -5 under "$0.00" prints as -$5.00.
    if (minus)
        out += locale.negativeSign();
    out += s.prefix;
    if (s.hasDigits) {
        // A zero integer part is emptied and left to minInt to refill: 0.5 prints as .50 under
        // "#.00" and as 0.50 under "0.00".
        QString ip = intDigits == u"0" ? QString() : intDigits;
        while (ip.size() < s.minInt)
            ip.prepend(u'0');
        // Grouping comes after the zero padding, so padded zeros are grouped as well: 7 under
        // "0,000" gives 0,007. The leading group takes the one to three digits left over, as in
        // 1,234,567.
        if (s.thousands && ip.size() > 3) {
            const QString group = locale.groupSeparator();
            const qsizetype lead = ip.size() % 3 == 0 ? 3 : ip.size() % 3;
            out += QStringView(ip).left(lead);
            for (qsizetype i = lead; i < ip.size(); i += 3) {
                out += group;
                out += QStringView(ip).mid(i, 3);
            }
        } else {
            out += ip;
        }
        qsizetype fracLen = fracDigits.size();
        // Only zeros beyond minDec are dropped. Under "0.0#" 2.50 prints as 2.5 and 2 as 2.0;
        // under "0.##" 2 loses the decimal point too.
        while (fracLen > s.minDec && fracDigits[fracLen - 1] == u'0')
            --fracLen;
        if (fracLen > 0) {
            out += locale.decimalPoint();
            out += QStringView(fracDigits).left(fracLen);
        }
    }
    out += s.suffix;
    return out;
}

QString DisplayFormat::formatNumber(double value, const QLocale &locale) const
{
    // Infinity and NaN have no decimal digits for roundDecimal() to work on.
    if (!std::isfinite(value))
        return QString::number(value);
    // Without a number pattern up to 15 decimals are shown and trailing zeros cut, so the sum of
    // 0.1 and 0.2 prints as 0.3.
    if (!m_isNumber) {
        NumberSection plain;
        plain.hasDigits = true;
        plain.minInt = 1;
        plain.maxDec = 15;
        QString ip, fp;
        roundDecimal(std::fabs(value), plain.maxDec, ip, fp);
        const bool zero = ip == u"0" && fp.count(u'0') == fp.size();
        return applySection(plain, ip, fp, value < 0 && !zero, locale);
    }
    const bool negative = value < 0;
    // An empty section counts as absent, while one with only literals is used: "0.00;;-" prints
    // zero as a dash and negatives by the first section.
    auto usable = [&](size_t i) {
        return i < m_sections.size() && (m_sections[i].hasDigits || !m_sections[i].prefix.isEmpty()
                                         || !m_sections[i].suffix.isEmpty());
    };
    // The negative section brings its own marks, so -5 under "0.00;(0.00)" prints as (5.00) with
    // no minus sign added.
    size_t sec = negative && usable(1) ? 1 : 0;
    QString ip, fp;
    roundDecimal(std::fabs(value), m_sections[sec].maxDec, ip, fp);
    const bool zero = ip == u"0" && fp.count(u'0') == fp.size();
    // Zero is judged after rounding: -0.001 under "0.00;(0.00)" prints as 0.00, without brackets
    // or sign. The digits are made again when the section changes, as its number of decimals may
    // differ.
    if (zero) {
        const size_t zsec = usable(2) ? 2 : 0;
        if (zsec != sec)
            roundDecimal(0.0, m_sections[zsec].maxDec, ip, fp);
        return applySection(m_sections[zsec], ip, fp, false, locale);
    }
    return applySection(m_sections[sec], ip, fp, negative && sec == 0, locale);
}

// --- dates ------------------------------------------------------------------

void DisplayFormat::parseDate()
{
    const QString &p = m_pattern;
    // Adjacent literal text is merged into one token.
    auto literal = [this](QStringView text) {
        if (!m_date.empty() && m_date.back().token == DateToken::Literal)
            m_date.back().literal += text;
        else
            m_date.push_back({DateToken::Literal, text.toString()});
    };
    // Literals are skipped, so that in "hh:mm" the hour is still found behind the colon.
    auto lastIsHour = [this] {
        for (auto it = m_date.rbegin(); it != m_date.rend(); ++it) {
            if (it->token == DateToken::Literal)
                continue;
            return it->token == DateToken::Hour || it->token == DateToken::Hour2;
        }
        return false;
    };
    qsizetype i = 0;
    while (i < p.size()) {
        const QChar c = p[i];
        if (c == u'"' || c == u'\'') {
            const qsizetype end = p.indexOf(c, i + 1);
            // A quote that is never closed takes the rest of the pattern as literal text.
            const qsizetype stop = end < 0 ? p.size() : end;
            literal(QStringView(p).mid(i + 1, stop - i - 1));
            i = stop + 1;
            continue;
        }
        // Case is ignored and the length of a run of the same letter selects the token.
        const QChar lc = c.toLower();
        qsizetype run = 1;
        while (i + run < p.size() && p[i + run].toLower() == lc)
            ++run;
        switch (lc.unicode()) {
        case 'd':
            // Five or more d's stand for the whole date as dd/mm/yyyy; the table below covers runs
            // of one to four.
            if (run >= 5) {
                m_date.push_back({DateToken::Day2, {}});
                literal(u"/");
                m_date.push_back({DateToken::Month2, {}});
                literal(u"/");
                m_date.push_back({DateToken::Year4, {}});
            } else {
                static const DateToken t[] = {DateToken::Day, DateToken::Day2, DateToken::DayShort,
                                              DateToken::DayLong};
                m_date.push_back({t[run - 1], {}});
            }
            break;
        case 'm':
            // One or two m's mean minutes when the last token other than a literal is an hour, and
            // the month otherwise: "dd/mm hh:mm" has both. Three or more are a month name even
            // after an hour.
            if (run <= 2 && lastIsHour())
                m_date.push_back({run == 1 ? DateToken::Minute : DateToken::Minute2, {}});
            else if (run == 1)
                m_date.push_back({DateToken::Month, {}});
            else if (run == 2)
                m_date.push_back({DateToken::Month2, {}});
            else if (run == 3)
                m_date.push_back({DateToken::MonthShort, {}});
            else
                m_date.push_back({DateToken::MonthLong, {}});
            break;
        case 'y':
            m_date.push_back({run <= 2 ? DateToken::Year2 : DateToken::Year4, {}});
            break;
        case 'h':
            m_date.push_back({run == 1 ? DateToken::Hour : DateToken::Hour2, {}});
            break;
        case 'n':
            m_date.push_back({run == 1 ? DateToken::Minute : DateToken::Minute2, {}});
            break;
        case 's':
            m_date.push_back({run == 1 ? DateToken::Second : DateToken::Second2, {}});
            break;
        case 'z':
            m_date.push_back({run >= 3 ? DateToken::Milli3 : DateToken::Milli, {}});
            break;
        default:
            // Taken from the pattern itself and not from `lc`, so literal letters keep their case.
            literal(QStringView(p).mid(i, run));
            break;
        }
        i += run;
    }
}

QString DisplayFormat::formatDateTime(const QDateTime &value, const QLocale &locale) const
{
    if (!value.isValid())
        return QString();
    // No date tokens exist when the pattern is empty or was parsed as a number.
    if (m_date.empty())
        return defaultText(value, locale);
    return formatParts(value.date(), value.time(), locale);
}

// Dates go straight through here: building a local QDateTime for a plain
// date would look the time zone up for every value.
QString DisplayFormat::formatParts(const QDate &d, const QTime &t, const QLocale &locale) const
{
    // This applies to times as well: without a valid date nothing is printed, even if the pattern
    // has only time tokens.
    if (!d.isValid())
        return QString();
    QString out;
    out.reserve(m_pattern.size() + 8);
    for (const DatePart &part : m_date) {
        switch (part.token) {
        case DateToken::Literal: out += part.literal; break;
        case DateToken::Day: out += QString::number(d.day()); break;
        case DateToken::Day2: appendPadded(out, d.day(), 2); break;
        case DateToken::DayShort: out += locale.dayName(d.dayOfWeek(), QLocale::ShortFormat); break;
        case DateToken::DayLong: out += locale.dayName(d.dayOfWeek(), QLocale::LongFormat); break;
        case DateToken::Month: out += QString::number(d.month()); break;
        case DateToken::Month2: appendPadded(out, d.month(), 2); break;
        case DateToken::MonthShort: out += locale.monthName(d.month(), QLocale::ShortFormat); break;
        case DateToken::MonthLong: out += locale.monthName(d.month(), QLocale::LongFormat); break;
        // 2005 gives 5 here, which the padding turns into 05.
        case DateToken::Year2: appendPadded(out, d.year() % 100, 2); break;
        case DateToken::Year4: appendPadded(out, d.year(), 4); break;
        case DateToken::Hour: out += QString::number(t.hour()); break;
        case DateToken::Hour2: appendPadded(out, t.hour(), 2); break;
        case DateToken::Minute: out += QString::number(t.minute()); break;
        case DateToken::Minute2: appendPadded(out, t.minute(), 2); break;
        case DateToken::Second: out += QString::number(t.second()); break;
        case DateToken::Second2: appendPadded(out, t.second(), 2); break;
        case DateToken::Milli: out += QString::number(t.msec()); break;
        case DateToken::Milli3: appendPadded(out, t.msec(), 3); break;
        }
    }
    return out;
}

// --- values -----------------------------------------------------------------

QString DisplayFormat::defaultText(const QVariant &value, const QLocale &locale)
{
    if (value.isNull())
        return QString();
    const int type = value.typeId();
    if (type == QMetaType::Double || type == QMetaType::Float) {
        // Built on first use and then shared, so the pattern is not parsed for every value; the
        // same goes for the date format below.
        static const DisplayFormat plain;
        return plain.formatNumber(value.toDouble(), locale);
    }
    // Floating-point values were handled above; the other numeric types take QVariant's own text,
    // without the locale.
    if (base::isNumericType(type))
        return value.toString();
    if (type == QMetaType::QDate) {
        static const DisplayFormat shortDate(QStringLiteral("dd/mm/yyyy"));
        return shortDate.formatParts(value.toDate(), QTime(0, 0), locale);
    }
    if (type == QMetaType::QDateTime) {
        const QDateTime dt = value.toDateTime();
        // A time of exactly midnight is taken as a plain date and not printed.
        if (dt.time() == QTime(0, 0))
            return dt.toString(QStringLiteral("dd/MM/yyyy"));
        // This is Qt's own format syntax, where MM is the month and mm the minutes, unlike in the
        // patterns parsed by this class.
        return dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    return value.toString();
}

QString DisplayFormat::format(const QVariant &value, const QLocale &locale) const
{
    if (value.isNull())
        return QString();
    if (m_pattern.isEmpty())
        return defaultText(value, locale);
    const int type = value.typeId();
    if (m_isNumber) {
        if (base::isNumericType(type))
            return formatNumber(value.toDouble(), locale);
        if (type == QMetaType::QString) {
            bool ok = false;
            const double v = value.toString().trimmed().toDouble(&ok);
            if (ok)
                return formatNumber(v, locale);
        }
        return defaultText(value, locale);
    }
    if (m_date.empty())
        return defaultText(value, locale);
    if (type == QMetaType::QDate)
        return formatParts(value.toDate(), QTime(0, 0), locale);
    if (type == QMetaType::QDateTime)
        return formatDateTime(value.toDateTime(), locale);
    // formatParts() needs a valid date, so a bare time is given a fixed one, which shows only if
    // the pattern has date tokens.
    if (type == QMetaType::QTime)
        return formatParts(QDate(1899, 12, 30), value.toTime(), locale);
    return defaultText(value, locale);
}

} // namespace rpt
