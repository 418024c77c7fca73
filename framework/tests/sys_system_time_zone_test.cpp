// The system's zone database through Qt (tzdata must be installed; the machine's own zone plays
// no part): offsets and their changes for zones whose clocks do unusual things, zones alike
// over a span, and the zone table.
#include "framework/sys/SystemTimeZone.h"

#include <QDateTime>
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace {

std::int64_t Utc(int year, int month, int day, int hour = 0, int minute = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::UTC).toSecsSinceEpoch();
}

TEST(SystemTimeZone, OffsetsAndChangesOfUnusualClocks)
{
    const fw::SystemTimeZone none("Nowhere/Special");
    EXPECT_FALSE(none.IsValid());
    for (const char* id : {"", "../../etc/passwd", "/etc/localtime", "Europe//Berlin", "Europe/Berlin/"})
        EXPECT_FALSE(fw::SystemTimeZone(id).IsValid()) << id;
    // The nautical zones and links are known though the system does not list them.
    EXPECT_EQ(fw::SystemTimeZone("Etc/GMT+11").OffsetAt(Utc(2025, 1, 1)), -11 * 3600);
    EXPECT_TRUE(fw::SystemTimeZone("America/Thunder_Bay").IsValid());
    EXPECT_EQ(none.OffsetAt(Utc(2025, 1, 1)), 0);
    EXPECT_TRUE(none.Changes(Utc(2025, 1, 1), Utc(2026, 1, 1)).empty());

    // Morocco keeps +01 and sets its clock back an hour for Ramadan: a negative daylight part.
    const fw::SystemTimeZone casablanca("Africa/Casablanca");
    ASSERT_TRUE(casablanca.IsValid());
    EXPECT_EQ(casablanca.Id(), "Africa/Casablanca");
    EXPECT_EQ(casablanca.OffsetAt(Utc(2025, 3, 10)), 0);
    EXPECT_EQ(casablanca.StandardOffsetAt(Utc(2025, 3, 10)), 3600);
    EXPECT_EQ(casablanca.DaylightOffsetAt(Utc(2025, 3, 10)), -3600);
    EXPECT_EQ(casablanca.DaylightOffsetAt(Utc(2025, 5, 10)), 0);
    const std::vector<fw::SystemTimeZone::Change> ramadan = casablanca.Changes(Utc(2025, 1, 1), Utc(2026, 1, 1));
    ASSERT_EQ(ramadan.size(), 2u);
    EXPECT_EQ(ramadan[0].at, Utc(2025, 2, 23, 2));
    EXPECT_EQ(ramadan[0].offset, 0);
    EXPECT_EQ(ramadan[0].daylightOffset, -3600);
    EXPECT_EQ(ramadan[1].at, Utc(2025, 4, 6, 2));
    EXPECT_EQ(ramadan[1].offset, 3600);

    // Lord Howe Island moves its clock by half an hour; a change at the span's start is not in it.
    const fw::SystemTimeZone lordHowe("Australia/Lord_Howe");
    const std::vector<fw::SystemTimeZone::Change> half = lordHowe.Changes(Utc(2025, 4, 5, 15), Utc(2025, 12, 31));
    ASSERT_EQ(half.size(), 1u);
    EXPECT_EQ(half[0].at, Utc(2025, 10, 4, 15, 30));
    EXPECT_EQ(half[0].offset, 39600);
    EXPECT_EQ(half[0].daylightOffset, 1800);
}

// Iceland has kept Greenwich time since 1968, as Abidjan has since before 1970: alike since
// 1970, not over the years before.
TEST(SystemTimeZone, ZonesAlikeOverASpan)
{
    const fw::SystemTimeZone reykjavik("Atlantic/Reykjavik"), abidjan("Africa/Abidjan"), london("Europe/London");
    EXPECT_TRUE(reykjavik.SameClocks(abidjan, Utc(1970, 1, 1), Utc(2040, 1, 1)));
    EXPECT_FALSE(reykjavik.SameClocks(london, Utc(1970, 1, 1), Utc(2040, 1, 1)));
    EXPECT_FALSE(reykjavik.SameClocks(fw::SystemTimeZone(), Utc(1970, 1, 1), Utc(2040, 1, 1)));
    EXPECT_FALSE(reykjavik.SameClocks(abidjan, Utc(1960, 1, 1), Utc(2040, 1, 1)))
        << "tzdata's history of Iceland before 1968";

    // Chicago and Monterrey read the same at the start of 1970 and part when Chicago first
    // moves its clock, on 26 April; Monterrey's own clock does not move before 1988.
    const fw::SystemTimeZone chicago("America/Chicago"), monterrey("America/Monterrey");
    EXPECT_TRUE(chicago.SameClocks(monterrey, Utc(1970, 1, 1), Utc(1970, 4, 1)));
    for (const auto& [a, b] : {std::make_pair(&chicago, &monterrey), std::make_pair(&monterrey, &chicago)}) {
        SCOPED_TRACE(a->Id());
        EXPECT_FALSE(a->SameClocks(*b, Utc(1970, 1, 1), Utc(1980, 1, 1)));
        EXPECT_FALSE(a->SameClocks(*b, Utc(1970, 1, 1), Utc(2040, 1, 1)));
    }
}

// The zone table's lines: comments and lines whose position is no place are skipped.
TEST(SystemTimeZone, ReadsTheZoneTable)
{
    std::istringstream table("# comment\n"
                             "AU\t-3352+15113\tAustralia/Sydney\tNew South Wales\n"
                             "US\t+394421-1045903\tAmerica/Denver\tMountain\r\n"
                             "XX\t+9530+00000\tBad/Latitude\n"
                             "XX\t+1075+00000\tBad/Minutes\n"
                             "XX\t+1000\tBad/Coordinates\n"
                             "XX\t+1000+01000\n");
    const std::vector<fw::SystemTimeZone::Location> zones = fw::SystemTimeZone::ReadZoneTable(table);
    ASSERT_EQ(zones.size(), 2u);
    EXPECT_EQ(zones[0].id, "Australia/Sydney");
    EXPECT_NEAR(zones[0].latitude, -(33 + 52 / 60.0), 1e-9);
    EXPECT_NEAR(zones[0].longitude, 151 + 13 / 60.0, 1e-9);
    EXPECT_EQ(zones[1].id, "America/Denver");
    EXPECT_NEAR(zones[1].latitude, 39 + 44 / 60.0 + 21 / 3600.0, 1e-9);
    EXPECT_NEAR(zones[1].longitude, -(104 + 59 / 60.0 + 3 / 3600.0), 1e-9);
    EXPECT_FALSE(fw::SystemTimeZone::ZoneTable().empty()) << "the system's own table";
}

} // namespace
