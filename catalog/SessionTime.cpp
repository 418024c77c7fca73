#include "catalog/SessionTime.h"

#include "astro/ObsSite.h"
#include "astro/TimeDate.h"
#include "globals/Globals.h"

#include <cmath>

namespace SessionTime {

const ObsSite& Site()
{
    static const ObsSite greenwich;
    return AppGlobals.site ? *AppGlobals.site : greenwich;
}

JulianDate Now()
{
    return AppGlobals.now ? *AppGlobals.now : JulianDate();
}

double SiderealHours(const JulianDate& ut)
{
    double h = std::fmod(Site().LocalSiderealTime(ut).Hours(), 24.0);
    if (h < 0)
        h += 24.0;
    return h;
}

namespace {

// The local date and clock reading of an hour of the night: the evening before the night's
// local midnight from 12 on, the morning after it before.
TimeDate NightReading(const JulianDate& midnight, int hour, int minute)
{
    const JulianDate day = hour >= 12 ? midnight - 0.5 : midnight + 0.5;
    const TimeDate date = Site().ToLocal(day);
    return TimeDate(date.year, date.month, date.day, hour, minute, 0);
}

} // namespace

// Through the site's zone, so that a clock reading after a daylight-saving change of the
// night stands at its real instant.
JulianDate NightClock(const JulianDate& midnight, int hour, int minute)
{
    return Site().LocalToUT(NightReading(midnight, hour, minute));
}

double SessionMiddleSiderealHours(int startHour, int startMinute, int endHour, int endMinute)
{
    const JulianDate midnight = Site().MidnightOfNight(Now());
    const double start = NightClock(midnight, startHour, startMinute).JD();
    const double end = NightClock(midnight, endHour, endMinute).JD();
    return SiderealHours(JulianDate((start + end) / 2.0, JulianDate::kJulianDay));
}

double ClockChangeHours(int startHour, int startMinute, int endHour, int endMinute)
{
    const JulianDate midnight = Site().MidnightOfNight(Now());
    const int start = Site().OffsetMinutes(NightReading(midnight, startHour, startMinute));
    const int end = Site().OffsetMinutes(NightReading(midnight, endHour, endMinute));
    return (end - start) / 60.0;
}

} // namespace SessionTime
