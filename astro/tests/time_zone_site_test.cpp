/*
 * Tests time zones and observing sites. A zone converts between local time and universal time,
 * with daylight saving that begins and ends either by weekday rules or on fixed dates. It also
 * handles daylight saving that spans the turn of the year in the south, the noon-to-noon night,
 * and equality that includes the last daylight answer. Further cases cover stream reading that
 * refuses out-of-range fields and offsets that saturate at the int limits. Sites are checked
 * against a worked horizontal-coordinates example, refraction and sidereal time, an altitude cache
 * that must follow every input, and equality. Northern and Southern build the two rule zones
 * shared by several tests.
 */
#include "astro/ObsSite.h"
#include "astro/TimeZone.h"
#include "framework/stream/PStream.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

// Used to convert the site longitudes given in degrees to the radians that LocalSiderealTime
// returns.
const double kPi = 3.141592653589793;
// One minute in days, the unit JulianDate arithmetic uses.
const double kMinute = 1.0 / 1440.0;

std::string Text(const TimeDate& t)
{
    return t.Format(TimeDate::kClock24WithSeconds, TimeDate::kNumericYear4, TimeDate::kDateThenTime);
}

// Eastern United States, 1996 rules: first Sunday of April to last Sunday of October, 2:00.
TimeZone Northern()
{
    // A default zone already has a 300-minute offset, so only the rules need to be set.
    TimeZone z;
    // The arguments are ordinal, weekday, month, hour, minute; ordinal 0 means first and 4 means
    // last.
    z.SetDstStartRule(0, 0, 4, 2, 0);
    z.SetDstEndRule(4, 0, 10, 2, 0);
    return z;
}

// Sydney: ten hours east, first Sunday of October 2:00 to first Sunday of April 3:00.
TimeZone Southern()
{
    TimeZone z;
    // The offset is the minutes added to local time to get universal time, so zones east of
    // Greenwich are negative.
    z.SetUtcOffset(-600);
    z.SetDstStartRule(0, 0, 10, 2, 0);
    z.SetDstEndRule(0, 0, 4, 3, 0);
    return z;
}

// Here the default zone is a 300-minute offset with a -60 shift and start and end rules, but
// without DstObserved.
TEST(TimeZone, DefaultZoneHasNoDaylightSaving)
{
    TimeZone z;
    EXPECT_EQ(z.UtcOffset(), 300);
    EXPECT_EQ(z.DstShift(), -60);
    EXPECT_EQ(z.ZoneNumber(), -5);
    EXPECT_EQ(z.Flags(), TimeZone::StartIsRule | TimeZone::EndIsRule) << "rules described, not in force";
    // The rules in force in the United States since 2007.
    EXPECT_EQ(z.DstStart(2026), TimeDate(2026, 3, 8, 2, 0, 0));
    EXPECT_EQ(z.DstEnd(2026), TimeDate(2026, 11, 1, 2, 0, 0));
    TimeZone observed;
    // The DstObserved bit alone puts the default rules in force.
    observed.SetFlags(TimeZone::DstObserved);
    EXPECT_TRUE(observed.IsDst(TimeDate(2026, 3, 20, 12, 0, 0)));
    EXPECT_FALSE(observed.IsDst(TimeDate(2026, 11, 5, 12, 0, 0)));
    // 22:00 local plus 300 minutes is 03:00 the next day. No shift applies because daylight saving
    // is not observed.
    const JulianDate ut = z.LocalToUT(TimeDate(1996, 7, 1, 22, 0, 0));
    EXPECT_EQ(ut.Calendar(), TimeDate(1996, 7, 2, 3, 0, 0)) << Text(ut.Calendar());
    // A null time counts as standard time and gives the plain offset.
    EXPECT_FALSE(z.IsDst(nullptr));
    EXPECT_EQ(z.OffsetMinutes(nullptr), 300);
}

TEST(TimeZone, IsDstFollowsNorthernSouthernAndFixedRules)
{
    TimeZone fixedDates;
    // Fixed dates take month, day, hour and minute, and repeat every year.
    fixedDates.SetDstStartDate(3, 25, 2, 0);
    fixedDates.SetDstEndDate(10, 28, 3, 0);
    TimeZone forcedOn, forcedOff;
    // With DstForced the rules are ignored: DstObserved alone decides the answer.
    forcedOn.SetFlags(TimeZone::DstObserved | TimeZone::DstForced);
    forcedOff.SetFlags(TimeZone::DstForced);
    const TimeZone north = Northern(), south = Southern();
    struct Case { const TimeZone* zone; TimeDate local; bool dst; } cases[] = {
        {&north, TimeDate(1996, 4, 7, 2, 0, 0), false},
        {&north, TimeDate(1996, 4, 7, 2, 0, 1), true},
        {&north, TimeDate(1996, 10, 27, 1, 59, 59), true},
        {&north, TimeDate(1996, 10, 27, 2, 0, 0), false},
        {&north, TimeDate(1996, 1, 15, 12, 0, 0), false},
        {&south, TimeDate(2024, 1, 15, 12, 0, 0), true},
        {&south, TimeDate(2024, 1, 1, 0, 0, 0), true},
        {&south, TimeDate(2024, 12, 31, 23, 59, 59), true},
        {&south, TimeDate(2024, 4, 7, 2, 59, 59), true},
        {&south, TimeDate(2024, 4, 7, 3, 0, 0), false},
        {&south, TimeDate(2024, 7, 15, 12, 0, 0), false},
        {&south, TimeDate(2024, 10, 6, 2, 0, 0), false},
        {&south, TimeDate(2024, 10, 6, 2, 0, 1), true},
        {&fixedDates, TimeDate(2001, 3, 25, 2, 0, 1), true},
        {&fixedDates, TimeDate(2001, 3, 25, 1, 0, 0), false},
        {&fixedDates, TimeDate(2001, 10, 28, 2, 59, 59), true},
        {&forcedOn, TimeDate(1996, 1, 15, 12, 0, 0), true},
        {&forcedOff, TimeDate(1996, 7, 15, 12, 0, 0), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.zone->IsDst(c.local), c.dst) << Text(c.local);
        // Unless the answer is forced, each IsDst call stores its result in the DstLastFound bit.
        if (!(c.zone->Flags() & TimeZone::DstForced)) {
            EXPECT_EQ((c.zone->Flags() & TimeZone::DstLastFound) != 0, c.dst) << Text(c.local);
        }
    }
    // During daylight saving the offset is UtcOffset + DstShift: 300 - 60 = 240 in the north and
    // -600 - 60 = -660 in the south.
    EXPECT_EQ(north.OffsetMinutes(TimeDate(1996, 7, 1, 0, 0, 0)), 240);
    EXPECT_EQ(north.OffsetMinutes(TimeDate(1996, 12, 1, 0, 0, 0)), 300);
    EXPECT_EQ(south.OffsetMinutes(TimeDate(2024, 12, 1, 0, 0, 0)), -660);
    EXPECT_EQ(south.OffsetMinutes(TimeDate(2024, 6, 1, 0, 0, 0)), -600);
}

TEST(TimeZone, SettersKeepTheirFlagBits)
{
    TimeZone z;
    // Starting from an empty word shows which bits each setter adds or removes.
    z.ClearFlags(~0u);  // from a bare flag word
    z.SetDstStartRule(1, 0, 3, 2, 0); // second Sunday of March
    // Across these calls only 0x002 and 0x004 change: a start rule sets 0x002 and a start date
    // clears it, while an end rule sets 0x004 and an end date clears it.
    EXPECT_EQ(z.Flags(), 0x003u);
    EXPECT_EQ(z.DstStart(2007), TimeDate(2007, 3, 11, 2, 0, 0));
    z.SetDstEndDate(11, 4, 2, 0);
    EXPECT_EQ(z.Flags(), 0x003u);
    EXPECT_EQ(z.DstEnd(2007), TimeDate(2007, 11, 4, 2, 0, 0));
    z.SetDstEndRule(0, 0, 11, 2, 0);
    EXPECT_EQ(z.Flags(), 0x007u);
    z.SetDstStartDate(3, 1, 0, 0);
    EXPECT_EQ(z.Flags(), 0x005u);
    // ClearFlags and SetFlags return the resulting word: 0x005 without 0x001 is 0x004, and 0x004
    // with 0x008 is 0x00c.
    EXPECT_EQ(z.ClearFlags(0x001), 0x004u);
    EXPECT_EQ(z.SetFlags(0x008), 0x00cu);
}

// The local reading of universal instants on both changes of each rule: the clock jumps
// forward when the standard clock reaches the start and back when the daylight clock
// reaches the end.
TEST(TimeZone, ToLocalAcrossBothChanges)
{
    // In the north 06:59 UT reads 01:59, five hours back, and 07:01 reads 03:01, four hours back.
    // At the end 05:59 UT still reads 01:59 and 06:00 UT reads 01:00 again. The south mirrors this
    // ten or eleven hours ahead.
    const TimeZone north = Northern(), south = Southern();
    struct Case { const TimeZone* zone; TimeDate ut, local; } cases[] = {
        {&north, TimeDate(1996, 4, 7, 6, 59, 0), TimeDate(1996, 4, 7, 1, 59, 0)},
        {&north, TimeDate(1996, 4, 7, 7, 1, 0), TimeDate(1996, 4, 7, 3, 1, 0)},
        {&north, TimeDate(1996, 10, 27, 5, 59, 0), TimeDate(1996, 10, 27, 1, 59, 0)},
        {&north, TimeDate(1996, 10, 27, 6, 0, 0), TimeDate(1996, 10, 27, 1, 0, 0)},
        {&north, TimeDate(1996, 10, 27, 7, 0, 0), TimeDate(1996, 10, 27, 2, 0, 0)},
        {&south, TimeDate(2024, 10, 5, 15, 59, 0), TimeDate(2024, 10, 6, 1, 59, 0)},
        {&south, TimeDate(2024, 10, 5, 16, 1, 0), TimeDate(2024, 10, 6, 3, 1, 0)},
        {&south, TimeDate(2024, 4, 6, 15, 59, 0), TimeDate(2024, 4, 7, 2, 59, 0)},
        {&south, TimeDate(2024, 4, 6, 16, 0, 0), TimeDate(2024, 4, 7, 2, 0, 0)},
        {&south, TimeDate(2024, 4, 6, 16, 30, 0), TimeDate(2024, 4, 7, 2, 30, 0)},
        {&south, TimeDate(2024, 12, 31, 13, 30, 0), TimeDate(2025, 1, 1, 0, 30, 0)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.zone->ToLocal(JulianDate(c.ut)), c.local) << Text(c.ut) << " -> " << Text(c.zone->ToLocal(JulianDate(c.ut)));
}

// Minute by minute over the hours around each change: every local time that exists comes
// back from universal time unchanged, and every universal instant comes back from local time,
// except the second pass through the hour that the clock repeats (its reading is the first
// pass's as well).
TEST(TimeZone, LocalAndUniversalTimeRoundTripAroundChanges)
{
    // For days without a repeated hour, repeatUt is a far-off date so that the repeat skip never
    // applies.
    const TimeZone north = Northern(), south = Southern();
    struct Day {
        const TimeZone* zone;
        TimeDate localMidnight;
        // First local minute of the day that does not exist, or -1. The hour after it does
        // not exist either, and its last minute is the same instant as the change itself.
        int skippedLocalFrom;
        TimeDate repeatUt;     // universal instant where the repeated hour's second pass begins
    } days[] = {
        {&north, TimeDate(1996, 4, 7, 0, 0, 0), 121, TimeDate(1900, 1, 1, 0, 0, 0)},
        {&north, TimeDate(1996, 10, 27, 0, 0, 0), -1, TimeDate(1996, 10, 27, 6, 0, 0)},
        {&south, TimeDate(2024, 10, 6, 0, 0, 0), 121, TimeDate(1900, 1, 1, 0, 0, 0)},
        {&south, TimeDate(2024, 4, 7, 0, 0, 0), -1, TimeDate(2024, 4, 6, 16, 0, 0)},
    };
    for (const auto& d : days) {
        const JulianDate midnight(d.localMidnight);
        for (int m = 0; m < 6 * 60; ++m) {
            // On the spring days m = 121 is 02:01, so the local minutes 02:01 through 03:00 are
            // skipped.
            if (d.skippedLocalFrom >= 0 && m >= d.skippedLocalFrom && m < d.skippedLocalFrom + 60) continue;
            const TimeDate local = (midnight + m * kMinute).Calendar();
            EXPECT_EQ(d.zone->ToLocal(d.zone->LocalToUT(local)), local) << Text(local);
        }
        // The universal minutes start at the UT instant of local midnight and run six hours, as
        // the local pass does.
        const JulianDate firstUt = d.zone->LocalToUT(d.localMidnight);
        const JulianDate repeat(d.repeatUt);
        for (int m = 0; m < 6 * 60; ++m) {
            const JulianDate ut = firstUt + m * kMinute;
            // Skips the hour of UT starting at repeatUt, whose local readings also occur in the
            // first pass, so LocalToUT gives the earlier instant back. The 1e-7-day margin, about
            // 9 ms, absorbs rounding in the JD sums.
            if (ut.JD() >= repeat.JD() - 1e-7 && ut.JD() < repeat.JD() + 60 * kMinute - 1e-7) continue;
            const JulianDate back = d.zone->LocalToUT(d.zone->ToLocal(ut));
            // The difference is taken in seconds and allowed half a second.
            EXPECT_NEAR((back.JD() - ut.JD()) * 86400, 0.0, 0.5) << Text(ut.Calendar());
        }
    }
}

TEST(TimeZone, MidnightOfNightRunsNoonToNoon)
{
    // The night runs from local noon to noon: 12:00 already belongs to the next midnight, while
    // 11:59 keeps the same day's.
    const TimeZone plain, north = Northern(), south = Southern();
    struct Case { const TimeZone* zone; TimeDate local, midnight; } cases[] = {
        {&plain, TimeDate(1996, 1, 10, 3, 0, 0), TimeDate(1996, 1, 10, 0, 0, 0)},
        {&plain, TimeDate(1996, 1, 10, 15, 0, 0), TimeDate(1996, 1, 11, 0, 0, 0)},
        {&plain, TimeDate(1996, 1, 10, 12, 0, 0), TimeDate(1996, 1, 11, 0, 0, 0)},
        {&plain, TimeDate(1996, 1, 10, 11, 59, 0), TimeDate(1996, 1, 10, 0, 0, 0)},
        {&south, TimeDate(2024, 12, 31, 21, 0, 0), TimeDate(2025, 1, 1, 0, 0, 0)},
        // Nights in which the clock changes: the midnight stays the local midnight.
        {&north, TimeDate(1996, 4, 7, 3, 30, 0), TimeDate(1996, 4, 7, 0, 0, 0)},
        {&north, TimeDate(1996, 10, 27, 3, 30, 0), TimeDate(1996, 10, 27, 0, 0, 0)},
        {&north, TimeDate(1996, 4, 6, 20, 0, 0), TimeDate(1996, 4, 7, 0, 0, 0)},
        {&south, TimeDate(2024, 10, 6, 5, 0, 0), TimeDate(2024, 10, 6, 0, 0, 0)},
        {&south, TimeDate(2024, 4, 7, 11, 0, 0), TimeDate(2024, 4, 7, 0, 0, 0)},
    };
    for (const auto& c : cases) {
        // MidnightOfNight takes and returns universal instants, so the result is read back through
        // ToLocal.
        const JulianDate m = c.zone->MidnightOfNight(c.zone->LocalToUT(c.local));
        EXPECT_EQ(c.zone->ToLocal(m), c.midnight) << Text(c.local);
    }
    // Read as UT, the plain zone's local midnight is 00:00 + 300 minutes = 05:00.
    EXPECT_EQ(plain.MidnightOfNight(plain.LocalToUT(TimeDate(1996, 1, 10, 3, 0, 0))).Calendar(),
              TimeDate(1996, 1, 10, 5, 0, 0));
}

TEST(TimeZone, LastDaylightAnswerTakesPartInEquality)
{
    // a is const, yet IsDst on it changes the last-answer bit that equality compares.
    const TimeZone a = Northern();
    TimeZone b = Northern();
    EXPECT_EQ(a, b);
    // Both July and August are daylight time, so after both calls the bits agree and the zones are
    // equal again.
    b.IsDst(TimeDate(1996, 7, 1, 0, 0, 0));
    EXPECT_NE(a, b);
    a.IsDst(TimeDate(1996, 8, 1, 0, 0, 0));
    EXPECT_EQ(a, b);
    b.SetName("EST");
    EXPECT_NE(a, b);
    TimeZone c;
    c = b;
    EXPECT_EQ(c, b);
    EXPECT_EQ(c.ZoneName(), "EST");
}

// A damaged zone record: an offset or shift beyond a day, or a weekday that is none, fails the
// stream, and the zone keeps nothing out of range for later sums to overflow with.
TEST(TimeZone, ReadingRefusesValuesOutOfRange)
{
    // Offsets and shifts of up to a day (1440 minutes) either way are read back. 1441, -1441 and
    // the int limits fail the stream, and so does any weekday outside 0..6.
    struct Case { int offset, shift, startWeekday, endWeekday; bool ok; } cases[] = {
        {300, -60, 0, 6, true},
        {1440, -1440, 6, 0, true},
        {INT_MAX, -60, 0, 0, false},
        {-1441, -60, 0, 0, false},
        {300, INT_MIN, 0, 0, false},
        {300, 1441, 0, 0, false},
        {300, -60, INT_MIN, 0, false},
        {300, -60, 7, 0, false},
        {300, -60, 0, -1, false},
    };
    for (const Case& c : cases) {
        TimeZone written;
        written.SetUtcOffset(c.offset);
        written.SetDstShift(c.shift);
        written.SetDstStartRule(1, c.startWeekday, 3, 2, 0);
        written.SetDstEndRule(0, c.endWeekday, 11, 2, 0);
        fw::omstream os;
        written.WriteTo(os);
        fw::imstream is(os.str());
        TimeZone read;
        read.ReadFrom(is);
        // A refused record must set the fail state; an accepted one must compare equal to the zone
        // that was written.
        EXPECT_EQ(!is.fail(), c.ok) << c.offset << " " << c.shift << " " << c.startWeekday << " " << c.endWeekday;
        if (c.ok) {
            EXPECT_EQ(read, written);
            continue;
        }
        // Even after a failed read the zone holds values within range.
        EXPECT_LE(std::abs(read.UtcOffset()), TimeZone::kMaxOffsetMinutes);
        EXPECT_LE(std::abs(read.DstShift()), TimeZone::kMaxOffsetMinutes);
        EXPECT_TRUE(read.StartWeekday() >= 0 && read.StartWeekday() <= 6);
        EXPECT_TRUE(read.EndWeekday() >= 0 && read.EndWeekday() <= 6);
    }
}

TEST(TimeZone, OffsetOfExtremeSettingsStaysWithinAnInt)
{
    TimeZone z;
    // Forcing daylight time means the offset is always UtcOffset + DstShift.
    z.SetFlags(TimeZone::DstObserved | TimeZone::DstForced);
    z.SetUtcOffset(INT_MAX);
    z.SetDstShift(INT_MAX);
    // The sum saturates rather than wrapping: INT_MAX + INT_MAX gives INT_MAX, INT_MIN - 1 gives
    // INT_MIN, and INT_MIN + 1 is exact.
    EXPECT_EQ(z.OffsetMinutes(TimeDate(2026, 7, 1, 0, 0, 0)), INT_MAX);
    z.SetUtcOffset(INT_MIN);
    z.SetDstShift(-1);
    EXPECT_EQ(z.OffsetMinutes(TimeDate(2026, 7, 1, 0, 0, 0)), INT_MIN);
    z.SetDstShift(1);
    EXPECT_EQ(z.OffsetMinutes(TimeDate(2026, 7, 1, 0, 0, 0)), INT_MIN + 1);
}

// Washington, 1987 April 10, 19:21:00 UT, Venus (Meeus example 13.b).
TEST(ObsSite, HorizontalCoordinatesMatchWorkedExample)
{
    // The arguments are longitude (west positive), latitude, name, zone hours and elevation; the
    // sidereal-time checks below confirm the longitude sign.
    const ObsSite site(Angle(77 + 3 / 60.0 + 56 / 3600.0, Angle::kDegrees), Angle(38 + 55 / 60.0 + 17 / 3600.0, Angle::kDegrees), "USNO", -5,
                       Distance(0));
    const JulianDate ut(TimeDate(1987, 4, 10, 19, 21, 0));
    // Right ascension in hours, declination in degrees, no distance, epoch ut and flags 0x227.
    const Coord venus = Coord::Equatorial(Angle(23 + 9 / 60.0 + 16.641 / 3600, Angle::kHours),
                                          Angle(-(6 + 43 / 60.0 + 11.61 / 3600), Angle::kDegrees), Distance(), ut, 0x227);
    // Apparent sidereal time is compared in seconds of time, to within 2 ms.
    EXPECT_NEAR(ut.GreenwichApparentSiderealTime().Hours() * 3600, 8 * 3600 + 34 * 60 + 56.853, 0.002);
    const Coord h = site.ToHorizontal(ut, venus, 0);
    // The book counts azimuth from the south and prints 68.0337 and 15.1249 from its rounded
    // hour angle; ERFA's hd2ae with this sidereal time gives 68.033596 and 15.124974.
    EXPECT_NEAR(h.Longitude().Degrees(), 68.033596 + 180, 0.00001);
    EXPECT_NEAR(h.Latitude().Degrees(), 15.124974, 0.00001);
    // The result's flags differ from the input's 0x227 and its epoch is the conversion instant.
    EXPECT_EQ(h.Flags(), 0x027u);
    EXPECT_EQ(h.Epoch(), ut);
    // Altitude gives the same altitude as the latitude of ToHorizontal, here to four decimals.
    EXPECT_NEAR(site.Altitude(ut, venus).Degrees(), 15.1249, 0.0001);
}

TEST(ObsSite, ConstructionSetsZoneFromHours)
{
    // The zone offset is -hours * 60: -5 hours gives 300 minutes and 5.5 hours gives -330.
    struct Case { double hours; int offset; } cases[] = {{-5, 300}, {5.5, -330}, {-3.5, 210}, {0, 0}};
    for (const auto& c : cases) {
        const ObsSite s(Angle(), Angle(), "x", c.hours, Distance(10));
        EXPECT_EQ(s.UtcOffset(), c.offset) << c.hours;
        EXPECT_EQ(s.DstShift(), -60);
        EXPECT_EQ(s.Flags(), TimeZone::StartIsRule | TimeZone::EndIsRule) << "rules kept, not in force";
        // The United States' rules, not their placeholder dates read as fixed ones.
        EXPECT_EQ(s.DstStart(2026).Format(TimeDate::kClock24WithSeconds, TimeDate::kMonthDayYear, TimeDate::kTimeThenDate),
                  "02:00:00 March 8, 2026");
        EXPECT_EQ(s.DstEnd(2026).Format(TimeDate::kClock24WithSeconds, TimeDate::kMonthDayYear, TimeDate::kTimeThenDate),
                  "02:00:00 November 1, 2026");
        // The site position carries flags 0x24, and its distance is the elevation in meters.
        EXPECT_EQ(s.Position().Flags(), 0x24u);
        EXPECT_EQ(s.Position().Dist().Meters(), 10.0);
    }
}

TEST(ObsSite, RefractionFormulas)
{
    // Flag 0x40 picks a second formula: at the horizon it gives 28.98 arcminutes against 34.48.
    // Each formula stops at its own lower altitude, just below -4.38 degrees without the flag and
    // just below -5.0 with it.
    struct Case { double h; std::uint32_t flags; double minutes; } cases[] = {
        {90, 0, 0.0}, {90, 0x40, 0.0}, {0, 0, 34.48}, {0, 0x40, 28.98},
        {-4.38, 0, -1}, {-4.4, 0, 0.0}, {-5.0, 0x40, -1}, {-5.2, 0x40, 0.0},
    };
    for (const auto& c : cases) {
        const double r = ObsSite::Refraction(Angle(c.h, Angle::kDegrees), c.flags).ArcMinutes();
        if (c.minutes < 0) {
            // Just above each cut-off the refraction must still be positive.
            EXPECT_GT(r, 0.0) << c.h; // still inside the formula's range
        } else {
            EXPECT_NEAR(r, c.minutes, 0.02) << c.h << " flags " << c.flags;
        }
    }
}

TEST(ObsSite, MeridianAndRefractionInHorizontalCoordinates)
{
    const ObsSite site(Angle(-10, Angle::kDegrees), Angle(40, Angle::kDegrees), "Site", 1, Distance(200));
    const JulianDate ut(2460000.3, JulianDate::kJulianDay);
    const Angle lst = site.LocalSiderealTime(ut);
    // Local sidereal time is apparent Greenwich sidereal time minus the longitude: longitude -10
    // degrees adds 10 degrees.
    EXPECT_NEAR(lst.Radians(), ut.GreenwichApparentSiderealTime().Radians() + 10 * kPi / 180, 1e-14);
    // Right ascension equal to the local sidereal time puts the object on the meridian.
    const Coord south = Coord::Equatorial(Angle::Wrapped(lst.Radians()), Angle(10, Angle::kDegrees), Distance(), ut, 0x225);
    const Coord h = site.ToHorizontal(ut, south, 0);
    // On the meridian south of the zenith the azimuth is 180 and the altitude is 90 - 40 + 10 = 60
    // degrees.
    EXPECT_NEAR(h.Longitude().Degrees(), 180.0, 1e-9);
    EXPECT_NEAR(h.Latitude().Degrees(), 60.0, 1e-9);
    const Coord r = site.ToHorizontal(ut, south, Coord::RefractionAdded);
    EXPECT_EQ(r.Flags(), 0x065u);
    // Adding refraction raises the altitude by exactly Refraction of the unrefracted altitude.
    EXPECT_NEAR(r.Latitude().Radians() - h.Latitude().Radians(),
                ObsSite::Refraction(h.Latitude(), 0x27).Radians(), 1e-15);

    // The sidereal clock shows the wrapped sidereal time in hours, minutes and seconds, within a
    // second.
    const TimeDate clock = site.LocalSiderealClock(ut);
    const double hours = Angle::Wrapped(lst.Radians()).Hours();
    EXPECT_NEAR(clock.hour + clock.minute / 60.0 + clock.second / 3600.0, hours, 1.0 / 3600);

    // West longitudes beyond the sidereal time give a negative, unwrapped reading.
    const ObsSite west(Angle(359, Angle::kDegrees), Angle(0.0), "W", 0, Distance());
    // At J2000.0 apparent sidereal time is less than 359 degrees, so the difference stays
    // negative.
    const JulianDate j(2451545.0, JulianDate::kJulianDay);
    EXPECT_NEAR(west.LocalSiderealTime(j).Radians(), j.GreenwichApparentSiderealTime().Radians() - 359 * kPi / 180,
                1e-14);
}

// The altitude cache must never hand back a value computed for another site, date or position.
TEST(ObsSite, AltitudeCacheFollowsDatePositionAndSite)
{
    // Each Altitude call is checked against a fresh ToHorizontal, so any stale cached value would
    // show.
    ObsSite a(Angle(75, Angle::kDegrees), Angle(40, Angle::kDegrees), "A", -5, Distance());
    const ObsSite b(Angle(-150, Angle::kDegrees), Angle(-33, Angle::kDegrees), "B", 10, Distance());
    const JulianDate j1(2451545.0, JulianDate::kJulianDay), j2(2451545.2, JulianDate::kJulianDay);
    const Coord c1 = Coord::Equatorial(Angle(1.0), Angle(0.3), Distance(), j1, 0x24);
    const Coord c2 = Coord::Equatorial(Angle(1.0), Angle(-0.5), Distance(), j1, 0x24);
    auto direct = [](const ObsSite& s, const JulianDate& j, const Coord& c) {
        return s.ToHorizontal(j, c, 0).Latitude().Radians();
    };

    // A default site with default date and coordinates must not match a cache that is still empty.
    const ObsSite fresh;
    const Coord origin = Coord::Equatorial(Angle(), Angle(), Distance(), JulianDate(), 0x24);
    EXPECT_NEAR(fresh.Altitude(JulianDate(), origin).Radians(), direct(fresh, JulianDate(), origin), 1e-14);

    EXPECT_NEAR(a.Altitude(j1, c1).Radians(), direct(a, j1, c1), 1e-14);
    EXPECT_NEAR(a.Altitude(j2, c1).Radians(), direct(a, j2, c1), 1e-14);
    EXPECT_NEAR(a.Altitude(j2, c2).Radians(), direct(a, j2, c2), 1e-14);
    // After assignment only the site differs from the previous call's inputs.
    a = b; // same date, same position, another site
    EXPECT_NEAR(a.Altitude(j2, c2).Radians(), direct(b, j2, c2), 1e-14);
    // This restores a's original place, which differs from the copied site b, so the cache must be
    // refreshed again.
    a.SetPosition(Angle(75, Angle::kDegrees), Angle(40, Angle::kDegrees), Distance());
    EXPECT_NEAR(a.Altitude(j2, c2).Radians(), direct(a, j2, c2), 1e-14);
    // Only the longitude changes here.
    a.SetPosition(Angle(20, Angle::kDegrees), Angle(40, Angle::kDegrees), Distance());
    EXPECT_NEAR(a.Altitude(j2, c2).Radians(), direct(a, j2, c2), 1e-14);
}

TEST(ObsSite, EqualityAndAssignment)
{
    ObsSite a(Angle(75, Angle::kDegrees), Angle(40, Angle::kDegrees), "A", -5, Distance(300));
    a.SetTimeZone(Northern());
    ObsSite b;
    b = a;
    EXPECT_EQ(a, b);
    EXPECT_EQ(b.Name(), "A");
    EXPECT_EQ(b.Elevation().Meters(), 300.0);
    b.SetElevation(Distance(301));
    EXPECT_NE(a, b);
    b = a;
    // A copied site answering IsDst differs only in its zone's last-answer bit.
    b.IsDst(TimeDate(1996, 7, 1, 0, 0, 0)); // only bit 0x100 differs now
    EXPECT_NE(a, b);
    b = a;
    b.SetName("B");
    EXPECT_NE(a, b);
    b = a;
    // A change of 0.0001 degree in latitude is enough to make the sites unequal.
    b.SetPosition(Angle(75, Angle::kDegrees), Angle(40.0001, Angle::kDegrees), Distance(300));
    EXPECT_NE(a, b);
}

} // namespace
