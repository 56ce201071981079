/*
 * Keeps a date as one count of wall-clock seconds and derives every calendar field from it when
 * asked: split turns the count into year-to-second fields through CivilFromDays, and join turns
 * edited fields back into a count through DaysFromCivil. Each setter is therefore a split, one
 * changed field and a join. Inputs are clamped before the arithmetic so that the 64-bit products
 * cannot overflow. Formatting fills the default QLocale's own patterns with these fields, and
 * ParseDate reads ISO or locale-ordered text back into a Date at midnight.
 */
#include "fw/core/Date.h"

#include "fw/core/Clock.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace fw {
namespace {

// Beyond about 31 million years the fields stop meaning anything; a damaged
// file may still hand us such a number (or NaN), so the fields are computed
// from a value kept inside this range, while TotalSeconds keeps what it was
// given.
constexpr double kSecondsLimit = 1e15;

// Limits on field values given to the setters, so that the arithmetic below
// stays far from 64-bit overflow.
constexpr std::int64_t kYearLimit = 100'000'000;
// Month and day limits span the same number of years as kYearLimit (12 months or 366 days a year),
// so the carry DaysFromCivil adds to the year stays within a small multiple of it.
constexpr std::int64_t kMonthLimit = 12 * kYearLimit;
constexpr std::int64_t kDayLimit = 366 * kYearLimit;
constexpr std::int64_t kSecondLimit = 1'000'000'000'000'000;

std::int64_t clampTo(std::int64_t v, std::int64_t limit)
{
    return std::clamp(v, -limit, limit);
}

// Division that rounds toward negative infinity, which C++ '/' does not do for negative operands:
// floorDiv(-1, 12) is -1 where -1 / 12 is 0. The calendar code needs this for days and years
// before 1970.
std::int64_t floorDiv(std::int64_t a, std::int64_t b)
{
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

// The result lies in 0 .. b - 1 for positive b: floorMod(-1, 12) is 11, which is how month 0 turns
// into December.
std::int64_t floorMod(std::int64_t a, std::int64_t b)
{
    return a - floorDiv(a, b) * b;
}

// The sign goes before the zeros: padded(-44, 4) gives "-0044" and padded(7, 2) gives "07"; a
// value longer than width is never cut.
QString padded(std::int64_t value, int width)
{
    QString digits = QString::number(value < 0 ? -value : value);
    if (digits.size() < width)
        digits.prepend(QString(width - digits.size(), QLatin1Char('0')));
    return value < 0 ? QLatin1Char('-') + digits : digits;
}

} // namespace

// Days from civil and back, on eras of 400 years; exact for every year.
std::int64_t Date::DaysFromCivil(std::int64_t year, std::int64_t month, std::int64_t day)
{
    // Clamping keeps every product below far from 64-bit overflow; an input beyond a limit gives a
    // different date rather than an error.
    year = clampTo(year, kYearLimit);
    month = clampTo(month, kMonthLimit);
    day = clampTo(day, kDayLimit);
    // Months outside 1..12 carry into the year first: month 13 of year Y becomes month 1 of Y + 1,
    // month 0 becomes month 12 of Y - 1.
    year += floorDiv(month - 1, 12);
    const std::int64_t m = floorMod(month - 1, 12) + 1;
    // The computed year starts on 1 March, so January and February count in the previous year and
    // the leap day is the last day of a year; this keeps leap rules out of the month offsets.
    const std::int64_t y = year - (m <= 2 ? 1 : 0);
    const std::int64_t era = floorDiv(y, 400);
    const std::int64_t yoe = y - era * 400;
    // Offset of the month's first day from 1 March: March gives 0, January (shifted to 10) gives
    // (1530 + 2) / 5 = 306.
    const std::int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 146097 is the number of days in 400 Gregorian years and 719468 makes 1970-01-01 day 0: for
    // that date y is 1969, era 4, yoe 369, doy 306, doe 135080, and 4 * 146097 + 135080 = 719468.
    // The day is added last and unchecked, so day 0 or day 32 simply crosses the month boundary.
    return era * 146097 + doe - 719468 + (day - 1);
}

// The inverse of DaysFromCivil: days 0 gives z 719468, era 4, doe 135080, yoe 369, doy 306, mp 10,
// hence day 1 of month 1, and the year is 369 + 1600 + 1 = 1970 because January belongs to the
// next civil year.
Date::Civil Date::CivilFromDays(std::int64_t days)
{
    const std::int64_t z = days + 719468;
    const std::int64_t era = floorDiv(z, 146097);
    const std::int64_t doe = z - era * 146097;
    // Subtracts the era's leap days up to doe so that dividing by 365 gives the year within the
    // era, 0 to 399.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const int d = int(doy - (153 * mp + 2) / 5 + 1);
    const int m = int(mp < 10 ? mp + 3 : mp - 9);
    return {yoe + era * 400 + (m <= 2 ? 1 : 0), m, d};
}

// Reads the clock service, so a test that installed a fixed clock gets a known date here;
// NowTotalSeconds floors, so a new Date has no fraction.
Date::Date()
    : mSeconds(NowTotalSeconds())
{
}

Date::Date(std::int64_t year, std::int64_t month, std::int64_t day,
           std::int64_t hour, std::int64_t minute, std::int64_t second)
{
    join({year, month, day, hour, minute, second, 0.0});
}

// The count is stored as given, NaN and infinities included; only the field readers zero or clamp
// it, so TotalSeconds returns exactly what was passed.
Date Date::FromTotalSeconds(double totalSeconds)
{
    Date d(1970, 1, 1);
    d.mSeconds = totalSeconds;
    return d;
}

// A non-finite count counts as 0 and the clamp to kSecondsLimit comes before the cast, so the
// conversion to int64 is always defined. Flooring before dividing puts -1 s on day -1, 1969-12-31.
std::int64_t Date::DayNumber() const
{
    double s = std::isfinite(mSeconds) ? mSeconds : 0.0;
    s = std::clamp(s, -kSecondsLimit, kSecondsLimit);
    return floorDiv(static_cast<std::int64_t>(std::floor(s)), 86400);
}

// Example: -0.5 s floors to -1, day -1, inDay 86399, giving 1969-12-31 23:59:59 with fraction 0.5.
// inDay is always 0..86399, so hour, minute and second need no floor division.
Date::Fields Date::split() const
{
    double s = std::isfinite(mSeconds) ? mSeconds : 0.0;
    s = std::clamp(s, -kSecondsLimit, kSecondsLimit);
    const double whole = std::floor(s);
    const auto secs = static_cast<std::int64_t>(whole);
    const std::int64_t days = DayNumber();
    const std::int64_t inDay = secs - days * 86400;
    const Civil c = CivilFromDays(days);
    return {c.year, c.month, c.day, inDay / 3600, (inDay / 60) % 60, inDay % 60, s - whole};
}

// Hour, minute and second are clamped separately so each product is at most about 1e18 and the sum
// stays inside int64; the fraction from split is added back, which is how the setters keep it.
void Date::join(const Fields& f)
{
    const std::int64_t days = DaysFromCivil(f.year, f.month, f.day);
    const std::int64_t secs = days * 86400 + clampTo(f.hour, kSecondLimit / 3600) * 3600
        + clampTo(f.minute, kSecondLimit / 60) * 60 + clampTo(f.second, kSecondLimit);
    mSeconds = double(secs) + f.fraction;
}

// Casting to int loses nothing: the clamp in split keeps years within about 32 million of 1970.
int Date::Year() const { return int(split().year); }
int Date::Month() const { return int(split().month); }
int Date::Day() const { return int(split().day); }
int Date::Hour() const { return int(split().hour); }
int Date::Minute() const { return int(split().minute); }
int Date::Second() const { return int(split().second); }

// Every setter goes through here: SetMonth(2) on 31 January of a common year builds February 31,
// which DaysFromCivil carries to 3 March.
void Date::setField(std::int64_t Fields::*field, std::int64_t value)
{
    Fields f = split();
    f.*field = value;
    join(f);
}

void Date::SetYear(std::int64_t year) { setField(&Fields::year, year); }
void Date::SetMonth(std::int64_t month) { setField(&Fields::month, month); }
void Date::SetDay(std::int64_t day) { setField(&Fields::day, day); }
void Date::SetHour(std::int64_t hour) { setField(&Fields::hour, hour); }
void Date::SetMinute(std::int64_t minute) { setField(&Fields::minute, minute); }
void Date::SetSecond(std::int64_t second) { setField(&Fields::second, second); }

// Adding 4 puts day 0 at weekday 4 counted from Sunday = 0, then +1 makes it 1-based; floorMod
// keeps days before 1970 in 0..6.
int Date::DayOfWeek() const
{
    const Fields f = split();
    // 1970-01-01 was a Thursday (5).
    return int(floorMod(DaysFromCivil(f.year, f.month, f.day) + 4, 7)) + 1;
}

// Both dates lie in the same year, so the difference runs from 0 for 1 January to 365 for 31
// December of a leap year.
int Date::DayOfYear() const
{
    const Fields f = split();
    return int(DaysFromCivil(f.year, f.month, f.day) - DaysFromCivil(f.year, 1, 1)) + 1;
}

// Adding the weekday of 1 January shifts the count so that weeks break before each Sunday: if 1
// January is a Saturday (6), 2 January has dayIndex 1 and (1 + 6) / 7 gives week 2.
int Date::WeekOfYear() const
{
    const Fields f = split();
    const std::int64_t jan1 = DaysFromCivil(f.year, 1, 1);
    const std::int64_t jan1Weekday = floorMod(jan1 + 4, 7);  // 0 = Sunday
    const std::int64_t dayIndex = DaysFromCivil(f.year, f.month, f.day) - jan1;
    return int((dayIndex + jan1Weekday) / 7) + 1;
}

namespace {

// Writes date and time fields into a pattern in Qt's date-format notation,
// as the locale gives it. Every year pattern writes the whole year with at
// least four digits; a time-zone pattern is dropped, since Date has none.
QString formatPattern(const QString& pattern, std::int64_t year, int month, int day,
                      int hour, int minute, int second, int dayOfWeek)
{
    const QLocale locale;
    // An 'a' or 'A' anywhere in the pattern switches 'h' to a 12-hour clock: hours 0 and 12 both
    // print 12, hour 13 prints 1.
    const bool twelveHour = pattern.contains(QLatin1Char('a'), Qt::CaseInsensitive);
    QString out;
    const qsizetype n = pattern.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = pattern.at(i);
        if (c == QLatin1Char('\'')) {
            // Quoted literal; '' stands for one quote.
            if (i + 1 < n && pattern.at(i + 1) == QLatin1Char('\'')) {
                out += QLatin1Char('\'');
                i += 2;
                continue;
            }
            ++i;
            while (i < n) {
                if (pattern.at(i) == QLatin1Char('\'')) {
                    if (i + 1 < n && pattern.at(i + 1) == QLatin1Char('\'')) {
                        out += QLatin1Char('\'');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                out += pattern.at(i++);
            }
            continue;
        }
        // A run of one letter forms one field, so "MMMM" is one long month name, not four numbers.
        qsizetype run = 1;
        while (i + run < n && pattern.at(i + run) == c)
            ++run;
        const char ch = c.toLatin1();
        switch (ch) {
        case 'd':
            // Qt numbers weekdays from Monday = 1 to Sunday = 7, Date from Sunday = 1, so Sunday
            // maps to 7 and every other day shifts down by one.
            if (run >= 4)
                out += locale.dayName(dayOfWeek == 1 ? 7 : dayOfWeek - 1, QLocale::LongFormat);
            else if (run == 3)
                out += locale.dayName(dayOfWeek == 1 ? 7 : dayOfWeek - 1, QLocale::ShortFormat);
            else
                out += padded(day, int(run));
            break;
        case 'M':
            if (run >= 4)
                out += locale.monthName(month, QLocale::LongFormat);
            else if (run == 3)
                out += locale.monthName(month, QLocale::ShortFormat);
            else
                out += padded(month, int(run));
            break;
        // The run length is ignored, so "yy" also writes the full year, e.g. year 5 as "0005".
        case 'y':
            out += padded(year, 4);
            break;
        case 'h': {
            int h = hour;
            if (twelveHour) {
                h = hour % 12;
                if (h == 0)
                    h = 12;
            }
            out += padded(h, run >= 2 ? 2 : 1);
            break;
        }
        case 'H':
            out += padded(hour, run >= 2 ? 2 : 1);
            break;
        case 'm':
            out += padded(minute, run >= 2 ? 2 : 1);
            break;
        case 's':
            out += padded(second, run >= 2 ? 2 : 1);
            break;
        // No milliseconds reach this function, so "zzz" prints three zeros and a shorter run one.
        case 'z':
            out += run >= 3 ? QStringLiteral("000") : QStringLiteral("0");
            break;
        // 'A' and 'a' pick the upper or lower case of the locale's AM/PM text; a following 'p' or
        // 'P' belongs to the same field and is skipped with it.
        case 'a':
        case 'A': {
            // "AP"/"ap" and "A"/"a" name the same thing.
            qsizetype len = 1;
            if (i + 1 < n && (pattern.at(i + 1) == QLatin1Char('p') || pattern.at(i + 1) == QLatin1Char('P')))
                len = 2;
            const QString text = hour < 12 ? locale.amText() : locale.pmText();
            out += ch == 'A' ? text.toUpper() : text.toLower();
            i += len;
            continue;
        }
        case 't':
            // No time zone: drop it and the blank that led to it.
            while (!out.isEmpty() && out.back().isSpace())
                out.chop(1);
            break;
        default:
            // Any other character, separators and unknown letters included, is copied as it
            // stands.
            out += QString(run, c);
            break;
        }
        i += run;
    }
    // Trimming removes blanks that dropped fields left at either end.
    return out.trimmed();
}

} // namespace

QString Date::ShortDate() const
{
    const Fields f = split();
    return formatPattern(QLocale().dateFormat(QLocale::ShortFormat), f.year, int(f.month),
                         int(f.day), 0, 0, 0, DayOfWeek());
}

QString Date::LongDate() const
{
    const Fields f = split();
    return formatPattern(QLocale().dateFormat(QLocale::LongFormat), f.year, int(f.month),
                         int(f.day), 0, 0, 0, DayOfWeek());
}

QString Date::ShortTime() const
{
    const Fields f = split();
    return formatPattern(QLocale().timeFormat(QLocale::ShortFormat), f.year, int(f.month),
                         int(f.day), int(f.hour), int(f.minute), int(f.second), 1);
}

QString Date::LongTime() const
{
    const Fields f = split();
    return formatPattern(QLocale().timeFormat(QLocale::LongFormat), f.year, int(f.month),
                         int(f.day), int(f.hour), int(f.minute), int(f.second), 1);
}

// Independent of the locale; a negative year keeps its sign before the padding, as in
// "-0044-03-15".
QString Date::SQLDate() const
{
    const Fields f = split();
    return padded(f.year, 4) + QLatin1Char('-') + padded(f.month, 2) + QLatin1Char('-')
        + padded(f.day, 2);
}

QString Date::SQLDateTime() const
{
    const Fields f = split();
    return SQLDate() + QLatin1Char(' ') + padded(f.hour, 2) + QLatin1Char(':')
        + padded(f.minute, 2) + QLatin1Char(':') + padded(f.second, 2);
}

namespace {

bool isLeap(std::int64_t y)
{
    // floorMod makes the rule hold for year 0 and negative years: 0 and -4 are leap years, -100 is
    // not.
    return floorMod(y, 4) == 0 && (floorMod(y, 100) != 0 || floorMod(y, 400) == 0);
}

int daysInMonth(std::int64_t y, int m)
{
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // m must be 1..12; ParseDate checks the month first, and the short-circuit of its final test
    // keeps this from running otherwise.
    return m == 2 && isLeap(y) ? 29 : kDays[m - 1];
}

// The order in which a date pattern names day, month and year, e.g. "MDY".
QString fieldOrder(const QString& pattern)
{
    QString order;
    // Letters inside quotes are skipped and only the first appearance of each field counts:
    // "dd.MM.yyyy" gives "DMY". A pattern lacking any of the three falls back to month-day-year.
    bool quoted = false;
    for (const QChar c : pattern) {
        if (c == QLatin1Char('\'')) {
            quoted = !quoted;
            continue;
        }
        if (quoted)
            continue;
        const QChar key = c == QLatin1Char('d') ? QLatin1Char('D')
            : c == QLatin1Char('M')             ? QLatin1Char('M')
            : c == QLatin1Char('y')             ? QLatin1Char('Y')
                                                : QChar();
        if (!key.isNull() && !order.contains(key))
            order += key;
    }
    return order.size() == 3 ? order : QStringLiteral("MDY");
}

// Two-digit years land within 80 years before and 19 after this year.
std::int64_t expandTwoDigitYear(std::int64_t yy)
{
    // Reads the clock service through Date(), so tests with a fixed clock get a fixed window. If
    // this year were 2030 the base is 2000: 49 gives 2049, 19 years ahead and kept, while 50 gives
    // 2050, too late, and becomes 1950.
    const std::int64_t thisYear = Date().Year();
    std::int64_t year = thisYear - floorMod(thisYear, 100) + yy;
    if (year > thisYear + 19)
        year -= 100;
    else if (year < thisYear - 80)
        year += 100;
    return year;
}

int monthFromName(const QString& word, const QLocale& locale)
{
    // Long forms are tried before short ones and the first month that matches wins; a trailing dot
    // is stripped so a word typed without it still matches an abbreviation the locale writes with
    // one.
    for (int m = 1; m <= 12; ++m) {
        for (const auto format : {QLocale::LongFormat, QLocale::ShortFormat}) {
            QString name = locale.monthName(m, format);
            if (name.endsWith(QLatin1Char('.')))
                name.chop(1);
            if (!name.isEmpty() && name.compare(word, Qt::CaseInsensitive) == 0)
                return m;
        }
    }
    return 0;
}

// Day names are accepted and then ignored, so a weekday in the text is never checked against the
// date.
bool isDayName(const QString& word, const QLocale& locale)
{
    for (int d = 1; d <= 7; ++d) {
        for (const auto format : {QLocale::LongFormat, QLocale::ShortFormat}) {
            QString name = locale.dayName(d, format);
            if (name.endsWith(QLatin1Char('.')))
                name.chop(1);
            if (!name.isEmpty() && name.compare(word, Qt::CaseInsensitive) == 0)
                return true;
        }
    }
    return false;
}

} // namespace

bool ParseDate(const QString& text, Date& result)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return false;

    std::int64_t year = 0;
    int month = 0;
    int day = 0;

    // ISO first: it is never ambiguous, as its year comes first with four
    // digits or more.
    static const QRegularExpression iso(
        QStringLiteral("^(-?\\d{4,9})-(\\d{1,2})-(\\d{1,2})$"));
    // The year group takes 4 to 9 digits with an optional minus, so a two-digit ISO year never
    // matches here; month and day take one or two digits and are range-checked only at the end.
    const QRegularExpressionMatch isoMatch = iso.match(trimmed);
    if (isoMatch.hasMatch()) {
        bool ok = false;
        year = isoMatch.captured(1).toLongLong(&ok);
        if (!ok)
            return false;
        month = isoMatch.captured(2).toInt();
        day = isoMatch.captured(3).toInt();
    } else {
        const QLocale locale;
        // Split into runs of letters and runs of digits; everything else
        // separates.
        QStringList words;
        QList<bool> numeric;
        QString current;
        auto flush = [&] {
            if (!current.isEmpty()) {
                words << current;
                numeric << current.at(0).isDigit();
                current.clear();
            }
        };
        for (const QChar c : trimmed) {
            // Only ASCII digits form numbers; other Unicode digits are neither these nor letters
            // and so separate words. Switching between letters and digits ends a word, so "12Mar"
            // is two words.
            if (c.isDigit() && c.unicode() < 128) {
                if (!current.isEmpty() && !current.at(0).isDigit())
                    flush();
                current += c;
            } else if (c.isLetter()) {
                if (!current.isEmpty() && current.at(0).isDigit())
                    flush();
                current += c;
            } else {
                flush();
            }
        }
        flush();

        QList<QString> numbers;
        // Numbers are kept in order; a second month name, or any word that is neither a month nor
        // a day name, makes the text no date.
        for (qsizetype i = 0; i < words.size(); ++i) {
            if (numeric[i]) {
                numbers << words[i];
                continue;
            }
            const int named = monthFromName(words[i], locale);
            if (named != 0 && month == 0)
                month = named;
            else if (!isDayName(words[i], locale))
                return false;
        }

        // With a named month the long format's order is used, as that form spells the month, and M
        // is removed so the numbers fill the other two fields. The count of numbers must match
        // exactly, so "3/15" without a year fails.
        QString order = fieldOrder(locale.dateFormat(month ? QLocale::LongFormat : QLocale::ShortFormat));
        if (month)
            order.remove(QLatin1Char('M'));
        if (numbers.size() != order.size())
            return false;
        for (qsizetype i = 0; i < order.size(); ++i) {
            const QString& digits = numbers[i];
            // Nine digits at most keep toInt within int range.
            if (digits.size() > 9)
                return false;
            const int value = digits.toInt();
            switch (order.at(i).toLatin1()) {
            case 'D':
                day = value;
                break;
            case 'M':
                month = value;
                break;
            default:
                // A year of one or two digits is expanded around this year, leading zeros counting
                // as digits, so "05" expands and "0005" is year 5.
                year = digits.size() <= 2 ? expandTwoDigitYear(value) : value;
                break;
            }
        }
    }

    // The month is checked before daysInMonth runs, since it indexes by month; 29 February passes
    // only in leap years.
    if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month))
        return false;
    // result is written only here, so every false return leaves it as it was.
    result = Date(year, month, day);
    return true;
}

} // namespace fw
