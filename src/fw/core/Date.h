#pragma once

#include <QString>
#include <cstdint>
#include <memory>

namespace fw {

// A local wall-clock date and time, without a time zone.
//
// The value is one number, TotalSeconds: seconds of the wall clock since
// 1970-01-01 00:00:00 on the proleptic Gregorian calendar, every day 86,400 s.
// The calendar arithmetic is our own, so any year works, including year 0
// (the year before 1) and negative years, and nothing depends on the
// machine's time zone.
//
// Setting a field out of its range carries into the others: Day 0 is the
// last day of the previous month, Month 13 is January of the next year,
// Hour 24 is midnight of the next day, Second -1 the last second of the
// previous minute. The fraction of a second, if any, is kept.
//
// Date is a value: copying gives an independent date. Where the program
// shares one Date between owners (a block and a window that changes it in
// place) it holds a DatePtr.
class Date {
public:
    // "Now", from the clock service.
    Date();
    // The given wall-clock moment; out-of-range fields normalise.
    Date(std::int64_t year, std::int64_t month, std::int64_t day,
         std::int64_t hour = 0, std::int64_t minute = 0, std::int64_t second = 0);
    static Date FromTotalSeconds(double totalSeconds);

    Date(const Date&) = default;
    Date& operator=(const Date&) = default;

    double TotalSeconds() const { return mSeconds; }
    void SetTotalSeconds(double totalSeconds) { mSeconds = totalSeconds; }

    int Year() const;
    int Month() const;   // 1..12
    int Day() const;     // 1..31
    int Hour() const;    // 0..23
    int Minute() const;  // 0..59
    int Second() const;  // 0..59

    void SetYear(std::int64_t year);
    void SetMonth(std::int64_t month);
    void SetDay(std::int64_t day);
    void SetHour(std::int64_t hour);
    void SetMinute(std::int64_t minute);
    void SetSecond(std::int64_t second);

    int DayOfWeek() const;   // 1 = Sunday … 7 = Saturday
    int DayOfYear() const;   // 1 = 1 January
    // Weeks run Sunday to Saturday; week 1 is the one that holds 1 January,
    // so the days of a year fall in weeks 1 to 53 (54 in a leap year that
    // begins on a Saturday).
    int WeekOfYear() const;

    // Texts in the default QLocale's short and long forms, always with a
    // four-digit year.
    QString ShortDate() const;
    QString LongDate() const;
    QString ShortTime() const;
    QString LongTime() const;
    QString SQLDate() const;      // "yyyy-MM-dd"
    QString SQLDateTime() const;  // "yyyy-MM-dd HH:mm:ss"
    // The day the date falls on, as days from 1970-01-01: two dates share
    // a day number exactly when they share their SQLDate.
    std::int64_t DayNumber() const;

    // Days from 1970-01-01 to the given civil date (any integers; month and
    // day out of range carry over), and back.
    static std::int64_t DaysFromCivil(std::int64_t year, std::int64_t month, std::int64_t day);
    struct Civil {
        std::int64_t year;
        int month;
        int day;
    };
    static Civil CivilFromDays(std::int64_t days);

private:
    struct Fields {
        std::int64_t year;
        std::int64_t month, day, hour, minute, second;
        double fraction;  // 0 <= fraction < 1
    };
    Fields split() const;
    void join(const Fields& f);
    // Sets one field and normalises the others.
    void setField(std::int64_t Fields::*field, std::int64_t value);

    double mSeconds = 0;
};

using DatePtr = std::shared_ptr<Date>;

// Reads a date typed by the user: the default locale's short date form
// (with a two- or four-digit year) or ISO "yyyy-MM-dd". The time of day is
// 00:00:00. Returns false, leaving result alone, when the text is no date.
bool ParseDate(const QString& text, Date& result);

} // namespace fw
