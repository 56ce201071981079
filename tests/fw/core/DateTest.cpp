/*
 * Checks fw::Date, whose fields are a proleptic Gregorian date and time and whose TotalSeconds is
 * a double count of seconds from 1970-01-01 00:00, against hand-worked values. Tables of cases
 * drive most tests: fields to seconds and back, day-number round trips far from 1970, out-of-range
 * setter values carrying into other fields, weekday and week numbers, locale texts and parsing.
 * Tests that read "now" install an hrvtest::FixedClock. Tests that change the default QLocale hold
 * a LocaleGuard, so later tests see the earlier locale again.
 */
#include "CoreTestServices.h"
#include "fw/core/Date.h"

#include <QLocale>
#include <gtest/gtest.h>

using fw::Date;

namespace {

struct Ymdhms {
    int year, month, day, hour, minute, second;
};

Ymdhms fieldsOf(const Date& d)
{
    return {d.Year(), d.Month(), d.Day(), d.Hour(), d.Minute(), d.Second()};
}

bool operator==(const Ymdhms& a, const Ymdhms& b)
{
    return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour
        && a.minute == b.minute && a.second == b.second;
}

std::ostream& operator<<(std::ostream& os, const Ymdhms& f)
{
    return os << f.year << '-' << f.month << '-' << f.day << ' ' << f.hour << ':' << f.minute
              << ':' << f.second;
}

// Restores the default locale after a test that changes it.
class LocaleGuard {
public:
    // mSaved is initialised as a copy of the current default QLocale before this body calls
    // setDefault, which is what lets the destructor put the earlier default back.
    explicit LocaleGuard(const QLocale& locale) { QLocale::setDefault(locale); }
    ~LocaleGuard() { QLocale::setDefault(mSaved); }

private:
    QLocale mSaved;
};

} // namespace

TEST(Date, TotalSecondsCountsTheWallClockFrom1970)
{
    struct Case {
        Ymdhms at;
        double seconds;
    };
    // Seconds are counted with no time zone. 1970-01-02 00:00:01 is 86400 + 1 = 86401, and
    // 2000-03-01 is 11017 whole days, so 11017 × 86400 = 951868800. 2038-01-19 03:14:08 is 2^31,
    // one past the 32-bit signed range. The rows at years 1 and 0 differ by 31622400 s, which is
    // 366 days, so year 0 is leap.
    const Case cases[] = {
        {{1970, 1, 1, 0, 0, 0}, 0},
        {{1970, 1, 2, 0, 0, 1}, 86401},
        {{1969, 12, 31, 23, 59, 59}, -1},
        {{2000, 3, 1, 0, 0, 0}, 951868800},
        {{2004, 1, 2, 10, 30, 0}, 1073039400},
        {{2038, 1, 19, 3, 14, 8}, 2147483648.0},
        {{1904, 1, 1, 0, 0, 0}, -2082844800.0},
        {{1, 1, 1, 0, 0, 0}, -62135596800.0},
        {{0, 1, 1, 0, 0, 0}, -62167219200.0},
        {{-1, 12, 31, 0, 0, 0}, -62167305600.0},
        {{9999, 12, 31, 23, 59, 59}, 253402300799.0},
    };
    for (const Case& c : cases) {
        const Date d(c.at.year, c.at.month, c.at.day, c.at.hour, c.at.minute, c.at.second);
        EXPECT_EQ(d.TotalSeconds(), c.seconds) << c.at;
        // The reverse conversion must give back all six fields exactly, so negative values must go
        // to the earlier day: -1 gives 1969-12-31 23:59:59.
        EXPECT_EQ(fieldsOf(Date::FromTotalSeconds(c.seconds)), c.at) << c.seconds;
    }
}

TEST(Date, RoundTripsDaysFarFrom1970)
{
    // Every 997th day over ±800,000 years, both ways.
    for (std::int64_t days = -292'000'000; days <= 292'000'000; days += 997 * 1009) {
        // The step is 997 × 1009 = 1005973 days, which samples the ±292,000,000-day range 581
        // times. CivilFromDays and DaysFromCivil must be exact inverses at each sample.
        const Date::Civil c = Date::CivilFromDays(days);
        ASSERT_EQ(Date::DaysFromCivil(c.year, c.month, c.day), days);
        // 3723 s is 1 h 2 min 3 s past midnight, so the time fields must read 1, 2, 3 even at
        // about 2.5e13 seconds from 1970.
        const Date d = Date::FromTotalSeconds(double(days) * 86400 + 3723);
        ASSERT_EQ(d.Year(), c.year);
        ASSERT_EQ(d.Hour(), 1);
        ASSERT_EQ(d.Minute(), 2);
        ASSERT_EQ(d.Second(), 3);
    }
    // Consecutive days across the turn of eras stay consecutive.
    for (std::int64_t days = -719530; days < -719400; ++days) {
        // Day -719528 is 0000-01-01 (62167219200 / 86400), so this range runs from 30 December of
        // year -1 into May of year 0, through leap 29 February. Adding 1 to a.day can pass the
        // month's end (31 January gives 32), so DaysFromCivil must carry an overlong day into the
        // next month.
        const Date::Civil a = Date::CivilFromDays(days);
        const Date::Civil b = Date::CivilFromDays(days + 1);
        ASSERT_EQ(Date::DaysFromCivil(a.year, a.month, a.day + 1),
                  Date::DaysFromCivil(b.year, b.month, b.day));
    }
}

TEST(Date, FieldsSetOutOfRangeCarryIntoTheOthers)
{
    enum Field { Year, Month, Day, Hour, Minute, Second };
    struct Case {
        const char* what;
        Ymdhms start;
        Field field;
        std::int64_t value;
        Ymdhms expected;
    };
    // Each case sets one field to an out-of-range value, and the excess carries into the larger
    // fields. For example, day 0 of March 2004 is 29 February, and day 366 of the 365-day 2003 is
    // 1 January 2004. Minute -90 from 00:15 is 90 minutes before 00:00, which gives 22:30 of the
    // day before.
    const Case cases[] = {
        {"day 0", {2004, 3, 15, 10, 30, 5}, Day, 0, {2004, 2, 29, 10, 30, 5}},
        {"day 0 of a common year", {2003, 3, 15, 0, 0, 0}, Day, 0, {2003, 2, 28, 0, 0, 0}},
        {"day 0 of January", {2004, 1, 10, 8, 0, 0}, Day, 0, {2003, 12, 31, 8, 0, 0}},
        {"day 32", {2004, 1, 10, 8, 0, 0}, Day, 32, {2004, 2, 1, 8, 0, 0}},
        {"day -1", {2004, 3, 10, 0, 0, 0}, Day, -1, {2004, 2, 28, 0, 0, 0}},
        {"day 366", {2003, 1, 1, 0, 0, 0}, Day, 366, {2004, 1, 1, 0, 0, 0}},
        {"month 0", {2004, 5, 10, 0, 0, 0}, Month, 0, {2003, 12, 10, 0, 0, 0}},
        {"month 13", {2004, 5, 10, 0, 0, 0}, Month, 13, {2005, 1, 10, 0, 0, 0}},
        {"month 25", {2004, 5, 10, 0, 0, 0}, Month, 25, {2006, 1, 10, 0, 0, 0}},
        {"month -12", {2004, 5, 10, 0, 0, 0}, Month, -12, {2002, 12, 10, 0, 0, 0}},
        {"31st into a short month", {2004, 1, 31, 0, 0, 0}, Month, 2, {2004, 3, 2, 0, 0, 0}},
        {"29 February to a common year", {2004, 2, 29, 0, 0, 0}, Year, 2003, {2003, 3, 1, 0, 0, 0}},
        {"29 February 1900 (not leap)", {1900, 2, 1, 0, 0, 0}, Day, 29, {1900, 3, 1, 0, 0, 0}},
        {"29 February 2000 (leap)", {2000, 2, 1, 0, 0, 0}, Day, 29, {2000, 2, 29, 0, 0, 0}},
        {"29 February 2400 (leap)", {2400, 2, 1, 0, 0, 0}, Day, 29, {2400, 2, 29, 0, 0, 0}},
        {"29 February 2100 (not leap)", {2100, 2, 1, 0, 0, 0}, Day, 29, {2100, 3, 1, 0, 0, 0}},
        {"29 February of year 0 (leap)", {0, 2, 1, 0, 0, 0}, Day, 29, {0, 2, 29, 0, 0, 0}},
        {"day 0 of year 1", {1, 1, 5, 0, 0, 0}, Day, 0, {0, 12, 31, 0, 0, 0}},
        {"month 0 of year 0", {0, 6, 5, 0, 0, 0}, Month, 0, {-1, 12, 5, 0, 0, 0}},
        {"negative year", {2004, 6, 5, 0, 0, 0}, Year, -4713, {-4713, 6, 5, 0, 0, 0}},
        {"hour 24", {2004, 12, 31, 10, 0, 0}, Hour, 24, {2005, 1, 1, 0, 0, 0}},
        {"hour -1", {2004, 1, 1, 10, 0, 0}, Hour, -1, {2003, 12, 31, 23, 0, 0}},
        {"minute 60", {2004, 1, 1, 23, 15, 0}, Minute, 60, {2004, 1, 2, 0, 0, 0}},
        {"minute -90", {2004, 1, 1, 0, 15, 0}, Minute, -90, {2003, 12, 31, 22, 30, 0}},
        {"second 3600", {2004, 1, 1, 1, 2, 3}, Second, 3600, {2004, 1, 1, 2, 2, 0}},
        {"second -1", {2004, 1, 1, 0, 0, 0}, Second, -1, {2003, 12, 31, 23, 59, 59}},
        {"second 86400 * 366", {2004, 1, 1, 0, 0, 0}, Second, 86400 * 366, {2005, 1, 1, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        // Only the named field is replaced before the carry. So 31 January with month 2 becomes 31
        // February 2004, which is 31 − 29 = 2 days into March. Likewise second 3600 at 01:02:03
        // gives 01:02:00 plus an hour.
        Date d(c.start.year, c.start.month, c.start.day, c.start.hour, c.start.minute,
               c.start.second);
        switch (c.field) {
        case Year: d.SetYear(c.value); break;
        case Month: d.SetMonth(c.value); break;
        case Day: d.SetDay(c.value); break;
        case Hour: d.SetHour(c.value); break;
        case Minute: d.SetMinute(c.value); break;
        case Second: d.SetSecond(c.value); break;
        }
        EXPECT_EQ(fieldsOf(d), c.expected) << c.what;
    }
}

TEST(Date, ConstructorNormalisesLikeTheSetters)
{
    // Month 13 of 2004 is January 2005, and day 0 of it is 31 December 2004. Hour 25 moves to
    // 01:00 on 1 January 2005, minute -1 to 00:59, and second 60 back to 01:00:00.
    EXPECT_EQ(fieldsOf(Date(2004, 13, 0, 25, -1, 60)), (Ymdhms{2005, 1, 1, 1, 0, 0}));
    EXPECT_EQ(Date(2004, 3, 0).TotalSeconds(), Date(2004, 2, 29).TotalSeconds());
}

TEST(Date, ChangingTheDayKeepsTheTimeOfDayAndTheFraction)
{
    // The extra 0.25 s lives only in TotalSeconds, since Second() still reads 15. Day 30 of leap
    // February carries to 1 March and must keep both 13:14:15 and the quarter second.
    Date d = Date::FromTotalSeconds(Date(2004, 2, 28, 13, 14, 15).TotalSeconds() + 0.25);
    d.SetDay(d.Day() + 2);
    EXPECT_EQ(fieldsOf(d), (Ymdhms{2004, 3, 1, 13, 14, 15}));
    EXPECT_EQ(d.TotalSeconds(), Date(2004, 3, 1, 13, 14, 15).TotalSeconds() + 0.25);
}

TEST(Date, DayOfWeekDayOfYearAndWeekOfYear)
{
    struct Case {
        int year, month, day;
        int dayOfWeek, dayOfYear, weekOfYear;
    };
    // DayOfWeek runs from 1 for Sunday to 7 for Saturday, and weeks start on Sunday, with week 1
    // being the one holding 1 January. 2004 began on a Thursday, so week 2 starts on 4 January. 1
    // March is day 31 + 29 + 1 = 61, which is 57 days after 4 January, eight whole weeks on, so it
    // falls in week 10.
    const Case cases[] = {
        {1970, 1, 1, 5, 1, 1},      // Thursday
        {2000, 1, 1, 7, 1, 1},      // Saturday
        {2000, 1, 2, 1, 2, 2},      // Sunday starts week 2
        {2000, 12, 31, 1, 366, 54}, // leap year beginning on a Saturday
        {2003, 12, 31, 4, 365, 53},
        {2004, 1, 1, 5, 1, 1},
        {2004, 1, 3, 7, 3, 1},
        {2004, 1, 4, 1, 4, 2},
        {2004, 3, 1, 2, 61, 10},
        {2006, 1, 1, 1, 1, 1},      // year that begins on a Sunday
        {2006, 1, 7, 7, 7, 1},
        {2006, 1, 8, 1, 8, 2},
        {1900, 3, 1, 5, 60, 9},
        {1, 1, 1, 2, 1, 1},         // Monday
        {0, 12, 31, 1, 366, 54},  // leap, begins on a Saturday
        {-1, 1, 1, 6, 1, 1},
    };
    for (const Case& c : cases) {
        const Date d(c.year, c.month, c.day, 12, 0, 0);
        EXPECT_EQ(d.DayOfWeek(), c.dayOfWeek) << c.year << '-' << c.month << '-' << c.day;
        EXPECT_EQ(d.DayOfYear(), c.dayOfYear) << c.year << '-' << c.month << '-' << c.day;
        EXPECT_EQ(d.WeekOfYear(), c.weekOfYear) << c.year << '-' << c.month << '-' << c.day;
    }
}

TEST(Date, NewDateTakesNowFromTheClock)
{
    hrvtest::FixedClock clock(Date(2004, 1, 2, 10, 30, 0).TotalSeconds());
    EXPECT_EQ(Date().TotalSeconds(), Date(2004, 1, 2, 10, 30, 0).TotalSeconds());
    // The fraction is dropped, not rounded, so 59.75 gives second 59 and a whole TotalSeconds.
    clock.Advance(59.75);
    // "Now" is whole seconds.
    EXPECT_EQ(fieldsOf(Date()), (Ymdhms{2004, 1, 2, 10, 30, 59}));
    EXPECT_EQ(Date().TotalSeconds(), Date(2004, 1, 2, 10, 30, 59).TotalSeconds());
}

TEST(Date, FixedClockPutsThePreviousClockBack)
{
    // FixedClocks nest, and each restores the Clock::Current() it found, so after both close the
    // original clock is back.
    fw::Clock* const before = &fw::Clock::Current();
    {
        hrvtest::FixedClock outer(100);
        {
            hrvtest::FixedClock inner(200);
            EXPECT_EQ(fw::NowTotalSeconds(), 200);
        }
        EXPECT_EQ(fw::NowTotalSeconds(), 100);
    }
    EXPECT_EQ(&fw::Clock::Current(), before);
    // The machine's clock says something after 2020.
    EXPECT_GT(Date().Year(), 2020);
}

TEST(Date, CopiesAreIndependentAndSharedDatesAreNot)
{
    const Date original(2004, 1, 2);
    Date copy = original;
    copy.SetDay(5);
    EXPECT_EQ(original.Day(), 2);

    fw::DatePtr shared = std::make_shared<Date>(original);
    fw::DatePtr holder = shared;
    holder->SetMonth(3);
    EXPECT_EQ(shared->Month(), 3);
}

TEST(Date, DamagedTotalSecondsGiveFieldsWithoutCrashing)
{
    // NaN, the infinities and ±1e300 must still yield in-range fields and non-empty texts. Setting
    // a field must then give a finite TotalSeconds.
    for (const double bad : {std::nan(""), HUGE_VAL, -HUGE_VAL, 1e300, -1e300}) {
        Date d = Date::FromTotalSeconds(bad);
        // The value itself stays what it was (a NaN must still never equal).
        if (std::isnan(bad))
            EXPECT_TRUE(std::isnan(d.TotalSeconds()));
        else
            EXPECT_EQ(d.TotalSeconds(), bad);
        EXPECT_GE(d.Month(), 1);
        EXPECT_LE(d.Month(), 12);
        EXPECT_FALSE(d.ShortDate().isEmpty());
        d.SetDay(1);
        EXPECT_TRUE(std::isfinite(d.TotalSeconds()));
    }
    Date d(2004, 1, 1);
    d.SetYear(INT64_MAX);
    d.SetDay(INT64_MIN);
    d.SetSecond(INT64_MAX);
    EXPECT_TRUE(std::isfinite(d.TotalSeconds()));
}

TEST(Date, DayNumbersAgreeWithTheDayOfTheSqlDate)
{
    // Neighbouring moments around day boundaries, fractions, negative days
    // and damaged values: same day number exactly when the same SQLDate.
    const double moments[] = {0.0, -0.5, 86399.0, 86399.5, 86400.0, -86400.0, -86400.5,
                              Date(2024, 3, 13, 23, 59, 59).TotalSeconds() + 0.75,
                              Date(2024, 3, 14).TotalSeconds(), Date(-1, 12, 31).TotalSeconds(),
                              Date(0, 1, 1).TotalSeconds() - 1, std::nan(""), HUGE_VAL, -HUGE_VAL,
                              1e300, -1e300};
    // Every ordered pair is compared, each moment with itself included. DayNumber must agree
    // exactly when SQLDate agrees, so -0.5 s, which is still 1969-12-31, is day -1. Damaged values
    // must land on whatever day their SQLDate shows.
    for (const double a : moments) {
        for (const double b : moments) {
            const Date da = Date::FromTotalSeconds(a);
            const Date db = Date::FromTotalSeconds(b);
            EXPECT_EQ(da.DayNumber() == db.DayNumber(), da.SQLDate() == db.SQLDate())
                << da.SQLDateTime().toStdString() << " / " << db.SQLDateTime().toStdString();
        }
    }
    EXPECT_EQ(Date(1970, 1, 2).DayNumber(), 1);
    EXPECT_EQ(Date::FromTotalSeconds(-0.5).DayNumber(), -1);
}

TEST(Date, TextsUseTheLocaleWithAFourDigitYear)
{
    // These texts assume a US English default locale, with month/day/year and a 12-hour clock, so
    // hour 15 shows as 3 and hour 0 as 12. The p.m. text comes from QLocale, so only its place is
    // checked.
    const Date d(2004, 1, 2, 15, 4, 5);
    EXPECT_EQ(d.ShortDate(), "1/2/2004");
    EXPECT_EQ(d.LongDate(), "Friday, January 2, 2004");
    EXPECT_EQ(d.SQLDate(), "2004-01-02");
    EXPECT_EQ(d.SQLDateTime(), "2004-01-02 15:04:05");
    const QString pm = QLocale().pmText();
    EXPECT_TRUE(d.ShortTime().startsWith("3:04")) << d.ShortTime().toStdString();
    EXPECT_TRUE(d.ShortTime().endsWith(pm)) << d.ShortTime().toStdString();
    EXPECT_TRUE(d.LongTime().startsWith("3:04:05")) << d.LongTime().toStdString();
    EXPECT_TRUE(d.LongTime().endsWith(pm)) << d.LongTime().toStdString();
    EXPECT_TRUE(Date(2004, 1, 2, 0, 7, 0).ShortTime().startsWith("12:07"));

    // Years are padded to four digits, a minus sign goes before the padding, and a fifth digit is
    // kept.
    EXPECT_EQ(Date(33, 7, 4).ShortDate(), "7/4/0033");
    EXPECT_EQ(Date(0, 7, 4).SQLDate(), "0000-07-04");
    EXPECT_EQ(Date(-44, 3, 15).SQLDate(), "-0044-03-15");
    EXPECT_EQ(Date(12345, 3, 15).SQLDate(), "12345-03-15");

    {
        LocaleGuard german(QLocale(QLocale::German, QLocale::Germany));
        EXPECT_EQ(d.ShortDate(), "02.01.2004");
        EXPECT_EQ(d.ShortTime(), "15:04");
        EXPECT_EQ(d.LongDate(), "Freitag, 2. Januar 2004");
    }
    {
        LocaleGuard british(QLocale(QLocale::English, QLocale::UnitedKingdom));
        EXPECT_EQ(d.ShortDate(), "02/01/2004");
    }
}

TEST(Date, ParseDateReadsTheShortFormAndIso)
{
    // The clock is fixed so that results that could depend on today's date, such as the two-digit
    // years 04, 43 and 45, are the same on every run.
    hrvtest::FixedClock clock(Date(2024, 6, 1, 9, 0, 0).TotalSeconds());
    struct Case {
        const char* text;
        bool ok;
        int year, month, day;
    };
    const Case cases[] = {
        {"1/2/2004", true, 2004, 1, 2},
        {" 12/31/1999 ", true, 1999, 12, 31},
        {"2/29/2004", true, 2004, 2, 29},
        {"2/29/2003", false, 0, 0, 0},
        {"1/2/04", true, 2004, 1, 2},
        {"1/2/43", true, 2043, 1, 2},
        {"1/2/45", true, 1945, 1, 2},
        {"1-2-2004", true, 2004, 1, 2},
        {"2004-01-02", true, 2004, 1, 2},
        {"0000-02-29", true, 0, 2, 29},
        {"Friday, January 2, 2004", true, 2004, 1, 2},
        {"jan 2, 2004", true, 2004, 1, 2},
        {"13/1/2004", false, 0, 0, 0},
        {"1/32/2004", false, 0, 0, 0},
        {"0/1/2004", false, 0, 0, 0},
        {"1/2", false, 0, 0, 0},
        {"1/2/2004/5", false, 0, 0, 0},
        {"1/2/2004 10:00", false, 0, 0, 0},
        {"", false, 0, 0, 0},
        {"   ", false, 0, 0, 0},
        {"tomorrow", false, 0, 0, 0},
        {"99999999999/1/1", false, 0, 0, 0},
        {"2004-13-01", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // A success sets the date with the time at midnight. A failure must leave the 09:09:09
        // Date untouched.
        Date d(1999, 9, 9, 9, 9, 9);
        const double before = d.TotalSeconds();
        EXPECT_EQ(fw::ParseDate(c.text, d), c.ok) << c.text;
        if (c.ok)
            EXPECT_EQ(fieldsOf(d), (Ymdhms{c.year, c.month, c.day, 0, 0, 0})) << c.text;
        else
            EXPECT_EQ(d.TotalSeconds(), before) << c.text;
    }
}

TEST(Date, ShortDateParsesBackToTheSameDay)
{
    const QLocale locales[] = {
        QLocale(QLocale::English, QLocale::UnitedStates),
        QLocale(QLocale::English, QLocale::UnitedKingdom),
        QLocale(QLocale::German, QLocale::Germany),
        QLocale(QLocale::French, QLocale::France),
        QLocale(QLocale::Japanese, QLocale::Japan),
    };
    for (const QLocale& locale : locales) {
        LocaleGuard guard(locale);
        // Each locale's ShortDate must parse back to the same day, including leap 29 February 2044
        // and year 5. Only SQLDate is compared because the 10:00 time is not part of the text.
        for (const Date& day : {Date(2004, 1, 2, 10, 0, 0), Date(1999, 12, 31), Date(2044, 2, 29),
                                Date(1850, 7, 14), Date(5, 5, 6)}) {
            Date back;
            ASSERT_TRUE(fw::ParseDate(day.ShortDate(), back))
                << locale.name().toStdString() << ' ' << day.ShortDate().toStdString();
            EXPECT_EQ(back.SQLDate(), day.SQLDate()) << locale.name().toStdString();
        }
    }
}
