/*
 * Calendar arithmetic, text formatting and stream records for TimeDate, plus the clock that Now
 * reads. Now calls the clock kept in a function-local static, which SetClock swaps and the
 * StateReset empties; an empty clock means the system's local time. DayOfWeek converts through
 * JulianDate, FromWeekdayRule builds on DayOfWeek and MonthLength, and Format picks names with
 * DayOfWeek and DayOfYear. WriteTo and ReadFrom move a version word and then the six fields in the
 * same order.
 */
#include "astro/TimeDate.h"

#include <utility>

#include "astro/AstroConstants.h"
#include "astro/JulianDate.h"
#include "astro/TextFormat.h"
#include "framework/stream/PStream.h"
#include "framework/stream/StateReset.h"

#include <cmath>
#include <ctime>

const char* const TimeDate::kMonthNames[12] = {
    "January", "February", "March", "April", "May", "June",
    "July", "August", "September", "October", "November", "December"};
const char* const TimeDate::kMonthShortNames[12] = {
    "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const TimeDate::kMonthUpperNames[12] = {
    "JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
const char* const TimeDate::kWeekdayNames[7] = {
    "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
const char* const TimeDate::kWeekdayShortNames[7] = {
    "Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

namespace {

const int kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

int MonthIndex(int month)
{
    // Clamps an out-of-range month to January or December so the kMonthDays lookup stays inside
    // the table; month 13 gets December's 31 days.
    return month < 1 ? 0 : month > 12 ? 11 : month - 1;
}

} // namespace

TimeDate::TimeDate(int y, int mo, int d, int h, int mi, int s)
    : year(static_cast<std::int16_t>(y)), month(static_cast<std::int16_t>(mo)),
      day(static_cast<std::int16_t>(d)), hour(static_cast<std::int16_t>(h)),
      minute(static_cast<std::int16_t>(mi)), second(static_cast<std::int16_t>(s))
{
}

namespace {
TimeDate::Clock& CurrentClock()
{
    // Default-constructed empty, so Now falls back to the system clock until SetClock installs
    // one.
    static TimeDate::Clock clock;
    return clock;
}

// Gives fw::StateReset an action that empties the clock, returning Now to the system time once it
// runs.
const fw::StateReset resetClock{[] { CurrentClock() = nullptr; }};
} // namespace

TimeDate::Clock TimeDate::SetClock(Clock clock)
{
    // Returns the clock that was in place, so a caller can put it back with a second SetClock.
    return std::exchange(CurrentClock(), std::move(clock));
}

TimeDate TimeDate::Now()
{
    if (const Clock& clock = CurrentClock()) return clock();
    std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills a caller-owned tm; tm_year counts from 1900 and tm_mon from 0, hence the
    // offsets below.
    localtime_r(&now, &local);
    return TimeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                    local.tm_hour, local.tm_min, local.tm_sec);
}

bool TimeDate::IsLeapYear(int y)
{
    if (y > 1582)
        return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return y % 4 == 0; // Julian calendar (1582 itself is no leap year under either rule)
}

int TimeDate::MonthLength(int y, int mo)
{
    if (mo == 2 && IsLeapYear(y))
        return 29;
    return kMonthDays[MonthIndex(mo)];
}

bool TimeDate::IsValid() const
{
    return month >= 1 && month <= 12 && day >= 1 && day <= MonthLength(year, month) &&
           hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59;
}

int TimeDate::DayOfYear() const
{
    int k = IsLeapYear() ? 1 : 2;
    // k is 2 in a common year and 1 in a leap year. March 1 of a common year: 825/9 = 91, (3+9)/12
    // = 1, so 91 - 2 + 1 - 30 = 60.
    return (275 * month) / 9 - k * ((month + 9) / 12) + day - 30;
}

int TimeDate::DayOfWeek() const
{
    double jd = JulianDate::FromCalendar(year, month, day, 0, 0, 0).JD(2);
    // A Julian date at 0h ends in .5, so adding 1.5 gives a whole number whose remainder mod 7 is
    // 0 on Sunday. 2000 January 1 is 2451544.5; adding 1.5 gives 2451546, and mod 7 that is 6,
    // Saturday.
    double w = std::fmod(jd + 1.5, 7.0);
    if (w < 0.0)
        w += 7.0; // days before the start of the Julian day count
    int d = static_cast<int>(w);
    // Clamped so it can always index the seven-entry weekday name tables.
    return d < 0 ? 0 : d > 6 ? 6 : d;
}

double TimeDate::DecimalHours() const
{
    return hour + minute * astro::kUnitsPerMinute + second * astro::kUnitsPerSecond;
}

TimeDate TimeDate::FromWeekdayRule(int y, int mo, int ordinal, int weekday, int h, int mi, int s)
{
    // A weekday beyond 0..6 (from a damaged file) counts round the week.
    weekday = (weekday % 7 + 7) % 7;
    int w1 = TimeDate(y, mo, 1, 0, 0, 0).DayOfWeek();
    // Days from the 1st to the first matching weekday, 0..6. If the 1st is a Wednesday (3) and
    // Sunday (0) is wanted, d = 0 - 3 + 7 = 4, so the first Sunday is the 5th.
    int d = weekday == w1 ? 0 : weekday < w1 ? weekday - w1 + 7 : weekday - w1;
    int dd;
    // Ordinal 0, and any number outside 1..4, gives the first occurrence; 4 tries the fifth.
    switch (ordinal) {
    case 1: dd = d + 8; break;
    case 2: dd = d + 15; break;
    case 3: dd = d + 22; break;
    case 4: dd = d + 29; break;
    default: dd = d + 1; break;
    }
    // A fifth occurrence that does not fit the month falls back to the fourth; February has
    // 29 days in a leap year, so its last weekday can be the 29th.
    if (dd > MonthLength(y, mo))
        dd = d + 22;
    return TimeDate(y, mo, dd, h, mi, s);
}

bool TimeDate::operator>(const TimeDate& t) const
{
    // Compared field by field, most significant first; the first field that differs decides.
    if (year != t.year) return year > t.year;
    if (month != t.month) return month > t.month;
    if (day != t.day) return day > t.day;
    if (hour != t.hour) return hour > t.hour;
    if (minute != t.minute) return minute > t.minute;
    return second > t.second;
}

bool TimeDate::operator<(const TimeDate& t) const
{
    return t > *this;
}

bool TimeDate::operator==(const TimeDate& t) const
{
    return year == t.year && month == t.month && day == t.day && hour == t.hour &&
           minute == t.minute && second == t.second;
}

std::string TimeDate::Format(TimeStyle timeStyle, DateStyle dateStyle, Composition composition) const
{
    std::string timeText;
    const bool pm = hour >= 12;
    // Hours 13..23 become 1..11, while 12 and 0 stay as they are.
    const int h12 = hour > 12 ? hour - 12 : hour;
    switch (timeStyle) {
    case kClock24WithSeconds: timeText = FormatText("%2.2i:%2.2i:%2.2i", hour, minute, second); break;
    case kClock12WithSeconds: timeText = FormatText(pm ? "%2.2i:%2.2i:%2.2ipm" : "%2.2i:%2.2i:%2.2iam", h12, minute, second); break;
    case kClock24: timeText = FormatText("%2.2i:%2.2i", hour, minute); break;
    case kClock12: timeText = FormatText(pm ? "%2.2i:%2.2ipm" : "%2.2i:%2.2iam", h12, minute); break;
    default: break;
    }

    // Checked before m indexes the month tables; an out-of-range month gives empty text for every
    // composition, even a time-only one.
    if (month < 1 || month > 12)
        return std::string();
    const int m = month - 1;
    const int yy = year % 100;

    std::string dateText;
    switch (dateStyle) {
    case kDecimalYear:
        // A leap year divides by 366 and adds the J prefix. 1996 January 5 gives 1996 + 5/366 =
        // J1996.01.
        if (IsLeapYear())
            dateText = FormatText("J%6.2f", year + DayOfYear() / 366.0);
        else
            dateText = FormatText("%6.2f", year + DayOfYear() / 365.0);
        break;
    case kShortWeekday: dateText = kWeekdayShortNames[DayOfWeek()]; break;
    case kWeekday: dateText = kWeekdayNames[DayOfWeek()]; break;
    case kWeekdayShortMonthDay: dateText = FormatText("%s %s%i", kWeekdayNames[DayOfWeek()], kMonthShortNames[m], day); break;
    case kDayShortMonthYear2: dateText = FormatText("%i%s%2.2i", day, kMonthShortNames[m], yy); break;
    case kDayShortMonthYear4: dateText = FormatText("%i%s%4.4i", day, kMonthShortNames[m], year); break;
    case kDayUpperMonthYear2: dateText = FormatText("%i%s%2.2i", day, kMonthUpperNames[m], yy); break;
    case kDayUpperMonthYear4: dateText = FormatText("%i%s%4.4i", day, kMonthUpperNames[m], year); break;
    case kMonthDayYear: dateText = FormatText("%s %i, %4.4i", kMonthNames[m], day, year); break;
    case kShortMonthDayYear: dateText = FormatText("%s %i, %4.4i", kMonthShortNames[m], day, year); break;
    case kUpperMonthDayYear: dateText = FormatText("%s %i, %4.4i", kMonthUpperNames[m], day, year); break;
    case kNumericYear2: dateText = FormatText("%i/%i/%2.2i", month, day, yy); break;
    case kNumericYear4: dateText = FormatText("%i/%i/%4.4i", month, day, year); break;
    default: break;
    }

    switch (composition) {
    case kTimeOnly: return timeText;
    case kDateOnly: return dateText;
    case kTimeThenDate: return timeText + " " + dateText;
    case kDateThenTime: return dateText + " " + timeText;
    default: return std::string();
    }
}

void TimeDate::WriteTo(fw::opstream& os) const
{
    // ReadFrom reads this version word but does not act on it.
    os.writeWord32(5);
    const std::int16_t fields[6] = {year, month, day, hour, minute, second};
    // Written as raw 16-bit words; ReadFrom reads them back as signed values in this same order.
    for (std::int16_t f : fields)
        os.writeWord16(static_cast<std::uint16_t>(f));
}

void TimeDate::ReadFrom(fw::ipstream& is)
{
    is.readWord32(); // version, not checked
    // The order must match the fields array in WriteTo.
    year = is.readInt16();
    month = is.readInt16();
    day = is.readInt16();
    hour = is.readInt16();
    minute = is.readInt16();
    second = is.readInt16();
}
