/*
 * Tests a calendar date-and-time value, using a formatter (Text) to label each failed case. The
 * cases cover the leap-year rule, which switches from every fourth year to the Gregorian centuries
 * after 1582. They also cover range checks, day of year and weekday, and "nth weekday of a month"
 * rules. The rest covers ordering, every formatting style, decimal hours and the default tag, the
 * stream record, and the current clock reading.
 */
#include "astro/TimeDate.h"
#include "framework/stream/PStream.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// A date and time for failure messages: "1/5/1996 14:07:09".
std::string Text(const TimeDate& t)
{
    // Twenty-four-hour time with seconds and a four-digit numeric date, date first, so a failing
    // case prints as a readable instant.
    return t.Format(TimeDate::kClock24WithSeconds, TimeDate::kNumericYear4, TimeDate::kDateThenTime);
}

// Up to 1582 every year divisible by four is leap, so 1500 and 1100 are leap while 1700 and 1900
// are not. The rule of four also holds for year 0 and negative years: -4 is leap and -1 is not.
TEST(TimeDate, LeapYearsFollowTheCalendarInForce)
{
    struct Case { int year; bool leap; } cases[] = {
        {1996, true}, {2000, true}, {2001, false},
        {1900, false}, {2100, false}, {1700, false}, {1600, true}, // Gregorian centuries
        {1500, true}, {1100, true}, {4, true}, {0, true}, {-4, true}, {-1, false}, // Julian
        {1584, true}, {1582, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TimeDate::IsLeapYear(c.year), c.leap) << c.year;
}

// Feb 29, 1500 is valid because that year falls under the rule of four. Second 60, hour 24 and
// negative fields are all refused.
TEST(TimeDate, Validity)
{
    struct Case { TimeDate t; bool valid; } cases[] = {
        {TimeDate(2000, 2, 29, 0, 0, 0), true},
        {TimeDate(2001, 2, 29, 0, 0, 0), false},
        {TimeDate(1900, 2, 29, 0, 0, 0), false},
        {TimeDate(1500, 2, 29, 0, 0, 0), true},
        {TimeDate(2001, 4, 31, 0, 0, 0), false},
        {TimeDate(2001, 12, 31, 23, 59, 59), true},
        {TimeDate(2001, 0, 1, 0, 0, 0), false},
        {TimeDate(2001, 13, 1, 0, 0, 0), false},
        {TimeDate(2001, 1, 0, 0, 0, 0), false},
        {TimeDate(2001, 1, 1, 24, 0, 0), false},
        {TimeDate(2001, 1, 1, 0, 60, 0), false},
        {TimeDate(2001, 1, 1, 0, 0, 60), false},
        {TimeDate(2001, 1, 1, -1, 0, 0), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.t.IsValid(), c.valid) << Text(c.t);
}

// Weekdays run 0 for Sunday to 6 for Saturday: 2001-01-01 gives 1 and 2000-01-01 gives 6. Day of
// year counts ordinary month lengths even in 1582. Oct 15 is 273 + 15 = 288 and Oct 4 is 273 + 4 =
// 277, with no days removed for the skipped dates.
TEST(TimeDate, DayOfYearAndDayOfWeek)
{
    struct Case { TimeDate t; int dayOfYear; int weekday; } cases[] = {
        {TimeDate(2001, 1, 1, 0, 0, 0), 1, 1},
        {TimeDate(2000, 3, 1, 0, 0, 0), 61, 3},
        {TimeDate(2001, 3, 1, 0, 0, 0), 60, 4},
        {TimeDate(1900, 3, 1, 0, 0, 0), 60, 4},   // 1900 is no leap year
        {TimeDate(1978, 11, 14, 0, 0, 0), 318, 2}, // Meeus 7.f
        {TimeDate(1988, 4, 22, 0, 0, 0), 113, 5},  // Meeus 7.g
        {TimeDate(1954, 6, 30, 23, 0, 0), 181, 3}, // Meeus 7.e: a Wednesday
        {TimeDate(2000, 1, 1, 0, 0, 0), 1, 6},
        {TimeDate(1582, 10, 15, 0, 0, 0), 288, 5}, // Friday follows ...
        {TimeDate(1582, 10, 4, 0, 0, 0), 277, 4},  // ... Thursday, across the calendar switch
        {TimeDate(-4712, 1, 1, 0, 0, 0), 1, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.t.DayOfYear(), c.dayOfYear) << Text(c.t);
        EXPECT_EQ(c.t.DayOfWeek(), c.weekday) << Text(c.t);
    }
}

// Ordinal 0 to 3 picks the first to fourth such weekday and 4 picks the last; any other ordinal
// falls back to the first. In October 1996 the Fridays fall on 4, 11, 18 and 25, so "last Friday"
// is the 25th. March 2026 begins on a Sunday, so weekday 5 first falls on the 6th.
TEST(TimeDate, WeekdayRules)
{
    struct Case { int year, month, ordinal, weekday; int day; } cases[] = {
        {1996, 4, 0, 0, 7},   // first Sunday of April 1996
        {1996, 10, 4, 0, 27}, // last Sunday of October 1996
        {1996, 10, 1, 2, 8},  // second Tuesday
        {1996, 10, 2, 2, 15},
        {1996, 10, 3, 2, 22},
        {1996, 10, 4, 2, 29}, // a fifth Tuesday exists
        {1996, 10, 4, 5, 25}, // no fifth Friday: the fourth
        {1996, 2, 4, 4, 29},  // last Thursday of February in a leap year: the 29th
        {1997, 2, 4, 6, 22},  // no 29th in 1997: the fourth Saturday
        {1900, 2, 4, 4, 22},  // 1900 is no leap year: the fourth Thursday
        {1996, 10, 9, 2, 1},  // unknown ordinal: the first
        {2026, 3, 1, 0, 8},   // second Sunday of March 2026
        {2026, 3, 1, 7, 8},   // weekdays beyond 0..6 count round the week
        {2026, 3, 1, -7, 8},
        {2026, 3, 0, INT_MIN, 6}, // INT_MIN is -2 mod 7: a Friday
        {2026, 3, 0, INT_MAX, 2}, // INT_MAX is 1 mod 7: a Monday
    };
    for (const auto& c : cases) {
        // The hour, minute and second are carried into the result unchanged, so each result is
        // compared with the same 02:30:15.
        TimeDate t = TimeDate::FromWeekdayRule(c.year, c.month, c.ordinal, c.weekday, 2, 30, 15);
        EXPECT_EQ(t, TimeDate(c.year, c.month, c.day, 2, 30, 15))
            << c.year << "-" << c.month << " ordinal " << c.ordinal << " weekday " << c.weekday;
    }
}

// Ordering runs from year down to second: a one-second difference orders a before b, and an
// earlier year orders c first whatever its later fields.
TEST(TimeDate, ChronologicalComparison)
{
    TimeDate a(1996, 4, 7, 2, 0, 0);
    TimeDate b(1996, 4, 7, 2, 0, 1);
    TimeDate c(1995, 12, 31, 23, 59, 59);
    EXPECT_TRUE(a < b);
    EXPECT_TRUE(b > a);
    EXPECT_TRUE(c < a);
    EXPECT_FALSE(a < a);
    EXPECT_FALSE(a > a);
    EXPECT_TRUE(a == TimeDate(1996, 4, 7, 2, 0, 0));
    EXPECT_TRUE(a != b);
}

// Hours are always two digits. The twelve-hour clock shows 12 at noon and 00 in the midnight hour,
// with an am/pm suffix. A style or composition number outside its enum, or a month outside 1..12,
// gives an empty string.
TEST(TimeDate, FormatsTimeAndDate)
{
    using TD = TimeDate;
    // Numbers beyond the styles, as a damaged settings file may hold them.
    constexpr auto kNoTimeStyle = static_cast<TD::TimeStyle>(4);
    // Thirteen is past the last date style listed below, and four is past the last composition.
    constexpr auto kNoDateStyle = static_cast<TD::DateStyle>(13);
    constexpr auto kNoComposition = static_cast<TD::Composition>(4);
    // Every case except the decimal-year, noon, midnight, 11:05, two-digit-year and month-13 ones
    // formats this instant.
    const TimeDate t(1996, 1, 5, 14, 7, 9); // a Friday
    struct Case {
        TimeDate t;
        TD::TimeStyle timeStyle;
        TD::DateStyle dateStyle;
        TD::Composition composition;
        const char* text;
    } cases[] = {
        {t, TD::kClock24WithSeconds, TD::kDecimalYear, TD::kTimeOnly, "14:07:09"},
        {t, TD::kClock12WithSeconds, TD::kDecimalYear, TD::kTimeOnly, "02:07:09pm"},
        {t, TD::kClock24, TD::kDecimalYear, TD::kTimeOnly, "14:07"},
        {t, TD::kClock12, TD::kDecimalYear, TD::kTimeOnly, "02:07pm"},
        {TimeDate(1996, 1, 5, 12, 5, 0), TD::kClock12WithSeconds, TD::kDecimalYear, TD::kTimeOnly, "12:05:00pm"},
        {TimeDate(1996, 1, 5, 0, 5, 0), TD::kClock12WithSeconds, TD::kDecimalYear, TD::kTimeOnly, "00:05:00am"},
        {TimeDate(1996, 1, 5, 11, 5, 0), TD::kClock12, TD::kDecimalYear, TD::kTimeOnly, "11:05am"},
        {t, kNoTimeStyle, TD::kDecimalYear, TD::kTimeOnly, ""},
        {t, TD::kClock24WithSeconds, TD::kDecimalYear, TD::kDateOnly, "J1996.01"},
        {TimeDate(1997, 7, 2, 0, 0, 0), TD::kClock24WithSeconds, TD::kDecimalYear, TD::kDateOnly, "1997.50"},
        // No leap year: /365.
        {TimeDate(1900, 12, 31, 0, 0, 0), TD::kClock24WithSeconds, TD::kDecimalYear, TD::kDateOnly, "1901.00"},
        {t, TD::kClock24WithSeconds, TD::kShortWeekday, TD::kDateOnly, "Fri"},
        {t, TD::kClock24WithSeconds, TD::kWeekday, TD::kDateOnly, "Friday"},
        {t, TD::kClock24WithSeconds, TD::kWeekdayShortMonthDay, TD::kDateOnly, "Friday Jan5"},
        {t, TD::kClock24WithSeconds, TD::kDayShortMonthYear2, TD::kDateOnly, "5Jan96"},
        {t, TD::kClock24WithSeconds, TD::kDayShortMonthYear4, TD::kDateOnly, "5Jan1996"},
        {t, TD::kClock24WithSeconds, TD::kDayUpperMonthYear2, TD::kDateOnly, "5JAN96"},
        {t, TD::kClock24WithSeconds, TD::kDayUpperMonthYear4, TD::kDateOnly, "5JAN1996"},
        {t, TD::kClock24WithSeconds, TD::kMonthDayYear, TD::kDateOnly, "January 5, 1996"},
        {t, TD::kClock24WithSeconds, TD::kShortMonthDayYear, TD::kDateOnly, "Jan 5, 1996"},
        {t, TD::kClock24WithSeconds, TD::kUpperMonthDayYear, TD::kDateOnly, "JAN 5, 1996"},
        {t, TD::kClock24WithSeconds, TD::kNumericYear2, TD::kDateOnly, "1/5/96"},
        {t, TD::kClock24WithSeconds, TD::kNumericYear4, TD::kDateOnly, "1/5/1996"},
        {TimeDate(2003, 1, 5, 0, 0, 0), TD::kClock24WithSeconds, TD::kDayShortMonthYear2, TD::kDateOnly, "5Jan03"},
        {t, TD::kClock24WithSeconds, kNoDateStyle, TD::kDateOnly, ""},
        {t, TD::kClock24WithSeconds, TD::kDayShortMonthYear2, TD::kTimeThenDate, "14:07:09 5Jan96"},
        {t, TD::kClock24WithSeconds, TD::kDayShortMonthYear2, TD::kDateThenTime, "5Jan96 14:07:09"},
        {t, TD::kClock24WithSeconds, TD::kDayShortMonthYear2, kNoComposition, ""},
        // A month out of range: nothing at all.
        {TimeDate(1996, 13, 5, 14, 7, 9), TD::kClock24WithSeconds, TD::kDayShortMonthYear2, TD::kTimeOnly, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.t.Format(c.timeStyle, c.dateStyle, c.composition), c.text)
            << "styles " << c.timeStyle << "/" << c.dateStyle << "/" << c.composition;
}

// Decimal hours: 19 + 30/60 + 36/3600 = 19.51.
TEST(TimeDate, DecimalHoursAndDefaults)
{
    EXPECT_NEAR(TimeDate(2000, 1, 1, 19, 30, 36).DecimalHours(), 19.51, 1e-12);
    // The default constructor fills tag with 2, 0, 8, 3.
    TimeDate d;
    EXPECT_EQ(d.tag[0], 2);
    EXPECT_EQ(d.tag[1], 0);
    EXPECT_EQ(d.tag[2], 8);
    EXPECT_EQ(d.tag[3], 3);
    // The field-wise constructor sets the same third tag byte.
    EXPECT_EQ(TimeDate(1, 2, 3, 4, 5, 6).tag[2], 8);
}

// The record written by WriteTo is exactly these 16 bytes.
TEST(TimeDate, StreamRecordIsVersionAndSixWords)
{
    fw::omstream os;
    TimeDate(1996, 4, 1, 2, 3, 4).WriteTo(os);
    const std::string expected("\x05\x00\x00\x00\xCC\x07\x04\x00\x01\x00\x02\x00\x03\x00\x04\x00", 16);
    EXPECT_EQ(os.str(), expected);

    fw::imstream is(expected);
    // Every field starts at 1, so equality after ReadFrom shows that each field was overwritten
    // from the record.
    TimeDate back(1, 1, 1, 1, 1, 1);
    back.ReadFrom(is);
    EXPECT_EQ(back, TimeDate(1996, 4, 1, 2, 3, 4));
    // Reading exactly the bytes that were written must leave the stream good.
    EXPECT_TRUE(is.good());
}

TEST(TimeDate, NowIsAValidLocalTime)
{
    // Now reads the running machine's clock, so only validity and a lower bound on the year can be
    // checked.
    TimeDate now = TimeDate::Now();
    EXPECT_TRUE(now.IsValid());
    EXPECT_GE(now.year, 2024);
}

} // namespace
