// Automatic daylight saving from the system's zone database (tzdata must be installed; the
// machine's own time zone plays no part): the zone table read, the zone chosen for a site, and
// the rules taken from it checked against the published dates of those zones.
#include "astro/TimeDate.h"
#include "astro/TimeZone.h"
#include "ui/SystemZoneRules.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace {

TimeZone ZoneOf(int minutesWest)
{
    TimeZone z;
    z.SetUtcOffset(minutesWest);
    return z;
}

std::string Clock(const TimeDate& t)
{
    return t.Format(TimeDate::kClock24WithSeconds, TimeDate::kMonthDayYear, TimeDate::kTimeThenDate);
}

// The zone table's lines: comments and lines whose position is no place are skipped.
TEST(SystemZoneRules, ReadsTheZoneTable)
{
    std::istringstream table("# comment\n"
                             "AU\t-3352+15113\tAustralia/Sydney\tNew South Wales\n"
                             "US\t+394421-1045903\tAmerica/Denver\tMountain\r\n"
                             "XX\t+9530+00000\tBad/Latitude\n"
                             "XX\t+1075+00000\tBad/Minutes\n"
                             "XX\t+1000\tBad/Coordinates\n"
                             "XX\t+1000+01000\n");
    const std::vector<SystemZoneRules::Location> zones = SystemZoneRules::ReadTable(table);
    ASSERT_EQ(zones.size(), 2u);
    EXPECT_EQ(zones[0].id, "Australia/Sydney");
    EXPECT_NEAR(zones[0].latitude, -(33 + 52 / 60.0), 1e-9);
    EXPECT_NEAR(zones[0].longitude, 151 + 13 / 60.0, 1e-9);
    EXPECT_EQ(zones[1].id, "America/Denver");
    EXPECT_NEAR(zones[1].latitude, 39 + 44 / 60.0 + 21 / 3600.0, 1e-9);
    EXPECT_NEAR(zones[1].longitude, -(104 + 59 / 60.0 + 3 / 3600.0), 1e-9);
}

// Published daylight-saving dates of 2025 (start on the standard clock, end on the daylight
// clock), and a later year where a "last Sunday" rule differs from the fourth Sunday.
TEST(SystemZoneRules, SitesTakeTheRulesOfTheirZone)
{
    struct Case {
        const char* site;
        double latitude, longitudeEast;
        int minutesWest;
        const char* zoneId;
        SystemZoneRules::Result result;
        const char* start2025;
        const char* end2025;
        int shift;
    };
    using S = SystemZoneRules;
    const Case cases[] = {
        {"Sydney", -33.87, 151.21, -600, "Australia/Sydney", S::kRules, "02:00:00 October 5, 2025",
         "03:00:00 April 6, 2025", -60},
        {"Washington", 38.9, -77.0, 300, "America/New_York", S::kRules, "02:00:00 March 9, 2025",
         "02:00:00 November 2, 2025", -60},
        {"Berlin", 52.52, 13.40, -60, "Europe/Berlin", S::kRules, "02:00:00 March 30, 2025",
         "03:00:00 October 26, 2025", -60},
        {"Lord Howe Island", -31.55, 159.08, -630, "Australia/Lord_Howe", S::kRules, "02:00:00 October 5, 2025",
         "02:00:00 April 6, 2025", -30},
        {"Flagstaff", 35.20, -111.65, 420, "America/Phoenix", S::kNoDaylightSaving, nullptr, nullptr, 0},
        {"Delhi", 28.61, 77.21, -330, "Asia/Kolkata", S::kNoDaylightSaving, nullptr, nullptr, 0},
        {"Kathmandu", 27.70, 85.32, -345, "Asia/Kathmandu", S::kNoDaylightSaving, nullptr, nullptr, 0},
        // Iceland keeps Greenwich time all year; the Faroes, nearer than any other zone of the
        // offset, change their clocks.
        {"Reykjavik", 64.15, -21.94, 0, "Atlantic/Reykjavik", S::kNoDaylightSaving, nullptr, nullptr, 0},
        {"an offset no zone has", 40.0, 20.0, -197, "", S::kNoZone, nullptr, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.site);
        TimeZone zone = ZoneOf(c.minutesWest);
        zone.SetFlags(TimeZone::DstObserved | TimeZone::DstForced);  // as a manual zone left it
        const TimeZone before = zone;
        std::string id;
        EXPECT_EQ(SystemZoneRules::Apply(zone, c.latitude, c.longitudeEast, 2025, &id), c.result);
        EXPECT_EQ(id, c.zoneId);
        EXPECT_EQ(zone.UtcOffset(), c.minutesWest);
        switch (c.result) {
        case S::kRules:
            EXPECT_EQ(Clock(zone.DstStart(2025)), c.start2025);
            EXPECT_EQ(Clock(zone.DstEnd(2025)), c.end2025);
            EXPECT_EQ(zone.DstShift(), c.shift);
            EXPECT_EQ(zone.Flags() & (TimeZone::DstObserved | TimeZone::DstForced), TimeZone::DstObserved);
            break;
        case S::kNoDaylightSaving:
            EXPECT_FALSE(zone.IsDst(TimeDate(2025, 1, 15, 12, 0, 0)));
            EXPECT_FALSE(zone.IsDst(TimeDate(2025, 7, 15, 12, 0, 0)));
            break;
        case S::kNoZone:
            EXPECT_EQ(zone, before);
            break;
        }
    }

    // The rules hold in later years: the last Sunday of October 2027 is the 31st, the first
    // Sunday of October 2027 the 3rd.
    TimeZone berlin = ZoneOf(-60);
    SystemZoneRules::Apply(berlin, 52.52, 13.40, 2025);
    EXPECT_EQ(Clock(berlin.DstEnd(2027)), "03:00:00 October 31, 2027");
    TimeZone sydney = ZoneOf(-600);
    SystemZoneRules::Apply(sydney, -33.87, 151.21, 2025);
    EXPECT_EQ(Clock(sydney.DstStart(2027)), "02:00:00 October 3, 2027");
    // Sydney's clock in winter and in summer (universal time = local + offset).
    EXPECT_EQ(sydney.OffsetMinutes(TimeDate(2025, 6, 15, 7, 0, 0)), -600);
    EXPECT_EQ(sydney.OffsetMinutes(TimeDate(2025, 12, 15, 7, 0, 0)), -660);
}

} // namespace
