// TimeDate: a calendar date and clock time (year, month, day, hour, minute, second).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace fw { class ipstream; }
namespace fw { class opstream; }

class TimeDate {
public:
    // 2000 January 1, 12:00:00 (the calendar reading of J2000.0).
    TimeDate() = default;
    TimeDate(int year, int month, int day, int hour, int minute, int second);

    // The computer's local clock (or the clock a test set in its place).
    static TimeDate Now();
    // Puts a clock in place of the computer's (empty: the computer's again) and returns the one
    // it replaces; tests drive the program's time with it.
    using Clock = std::function<TimeDate()>;
    static Clock SetClock(Clock clock);

    // The ordinal-th (0 first, 1 second, 2 third, 3 fourth, 4 last) weekday (0 Sunday ..
    // 6 Saturday; any other number counts round the week) of the month, at the given time.
    static TimeDate FromWeekdayRule(int year, int month, int ordinal, int weekday,
                                    int hour, int minute, int second);

    // Gregorian rule for years after 1582, Julian rule (every fourth year) up to 1582.
    static bool IsLeapYear(int year);
    bool IsLeapYear() const { return IsLeapYear(year); }
    // Length of a month (1-12) in a given year, February 29 days in a leap year.
    static int MonthLength(int year, int month);

    bool IsValid() const;
    int DayOfYear() const;
    // 0 Sunday .. 6 Saturday.
    int DayOfWeek() const;
    double DecimalHours() const;

    // Chronological order, field by field.
    bool operator>(const TimeDate& t) const;
    bool operator<(const TimeDate& t) const;
    bool operator==(const TimeDate& t) const;
    bool operator!=(const TimeDate& t) const { return !(*this == t); }

    // The styles of Format; label settings store their numbers. Examples for Friday
    // 1996 January 5, 14:07:09.
    enum TimeStyle : int {
        kClock24WithSeconds = 0, // 14:07:09
        kClock12WithSeconds = 1, // 02:07:09pm
        kClock24 = 2,            // 14:07
        kClock12 = 3,            // 02:07pm
    };
    enum DateStyle : int {
        kDecimalYear = 0,          // J1996.01 (J: a leap year)
        kShortWeekday = 1,         // Fri
        kWeekday = 2,              // Friday
        kWeekdayShortMonthDay = 3, // Friday Jan5
        kDayShortMonthYear2 = 4,   // 5Jan96
        kDayShortMonthYear4 = 5,   // 5Jan1996
        kDayUpperMonthYear2 = 6,   // 5JAN96
        kDayUpperMonthYear4 = 7,   // 5JAN1996
        kMonthDayYear = 8,         // January 5, 1996
        kShortMonthDayYear = 9,    // Jan 5, 1996
        kUpperMonthDayYear = 10,   // JAN 5, 1996
        kNumericYear2 = 11,        // 1/5/96
        kNumericYear4 = 12,        // 1/5/1996
    };
    enum Composition : int {
        kTimeOnly = 0,     // the time style's text
        kDateOnly = 1,     // the date style's text
        kTimeThenDate = 2, // time, a blank, date
        kDateThenTime = 3, // date, a blank, time
    };
    // A style outside these (from a damaged settings file) gives an empty part, a composition
    // outside them an empty text, as does a month out of range.
    std::string Format(TimeStyle timeStyle, DateStyle dateStyle, Composition composition) const;

    // Stream record: version word 5, then the six fields as 16-bit words.
    void WriteTo(fw::opstream& os) const;
    void ReadFrom(fw::ipstream& is);

    static const char* const kMonthNames[12];
    static const char* const kMonthShortNames[12];
    static const char* const kMonthUpperNames[12];
    static const char* const kWeekdayNames[7];
    static const char* const kWeekdayShortNames[7];

    // Four words that every constructor sets to 2, 0, 8 and 3; kept for code outside the
    // calendar that reads them, never streamed.
    std::int32_t tag[4] = {2, 0, 8, 3};
    std::int16_t year = 2000;
    std::int16_t month = 1;
    std::int16_t day = 1;
    std::int16_t hour = 12;
    std::int16_t minute = 0;
    std::int16_t second = 0;
};
