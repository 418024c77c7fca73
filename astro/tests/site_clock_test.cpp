// The clock a site keeps under Automatic daylight saving: its zone found from its position in
// the delivered time-zone boundaries, and every local reading of that zone's clock, in every
// year, as the system's zone database (tzdata through Qt; the machine's own zone plays no part)
// gives it: hour by hour over 2024-2027 at places near borders and at observing sites, and for
// zones whose clocks do unusual things whatever the year the zone was set in.
#include "astro/ObsSite.h"
#include "astro/PlaceZone.h"
#include "astro/TimeZone.h"
#include "astro/ZoneBoundaries.h"
#include "framework/stream/PStream.h"
#include "framework/testsupport/TestSupport.h"

#include <QDateTime>
#include <QTimeZone>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

constexpr double kUnixEpochJd = 2440587.5;

std::string Text(const TimeDate& t)
{
    return t.Format(TimeDate::kClock24WithSeconds, TimeDate::kNumericYear4, TimeDate::kDateThenTime);
}

JulianDate Ut(std::int64_t seconds)
{
    return JulianDate(kUnixEpochJd + double(seconds) / 86400.0, JulianDate::kJulianDay);
}

std::int64_t Seconds(const JulianDate& ut)
{
    return std::llround((ut.JD() - kUnixEpochJd) * 86400.0);
}

// The local reading of an instant in a zone, as Qt gives it.
TimeDate QtReading(const QTimeZone& tz, std::int64_t seconds)
{
    const QDateTime t = QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC).toTimeZone(tz);
    return TimeDate(t.date().year(), t.date().month(), t.date().day(), t.time().hour(), t.time().minute(),
                    t.time().second());
}

// Hours from the start of 2024 to the end of 2027 whose local reading differs from Qt's, and
// the first of them; each reading taken back to universal time must give its instant, but for
// the second of a repeated hour, which gives the first.
int DifferingHours(const TimeZone& zone, const char* id, std::string& first)
{
    const QTimeZone tz(id);
    const std::int64_t from = QDateTime(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC).toSecsSinceEpoch();
    const std::int64_t to = QDateTime(QDate(2028, 1, 1), QTime(0, 0), Qt::UTC).toSecsSinceEpoch();
    int differ = 0;
    for (std::int64_t s = from; s < to; s += 3600) {
        const TimeDate local = zone.ToLocal(Ut(s));
        const std::int64_t back = Seconds(zone.LocalToUT(local));
        const bool repeated = back == s - (tz.offsetFromUtc(QDateTime::fromSecsSinceEpoch(back, Qt::UTC)) -
                                           tz.offsetFromUtc(QDateTime::fromSecsSinceEpoch(s, Qt::UTC)));
        if (local != QtReading(tz, s) || (back != s && !repeated)) {
            if (!differ++) first = Text(local) + " at " + Text(Ut(s).Calendar()) + " UT, Qt: " + Text(QtReading(tz, s));
        }
    }
    return differ;
}

// A zone as a plan from before keeps it: Automatic, with the offset and rules of another place.
TimeZone StaleZone()
{
    TimeZone z;
    z.SetUtcOffset(420);
    z.SetFlags(TimeZone::DstObserved);
    return z;
}

// Chile's spring change on the first Sunday on or after 2 September, Egypt's on the last
// Friday of April and the last Thursday of October at midnight, Morocco's clock set back for
// Ramadan, Lord Howe's half hour: set in one year, right in every other.
TEST(SiteClock, ZoneFollowsTheSystemZoneInEveryYear)
{
    for (const char* id : {"America/Santiago", "Africa/Cairo", "Africa/Casablanca", "Australia/Lord_Howe",
                           "Australia/Sydney", "America/Phoenix", "Europe/Dublin", "Asia/Kathmandu"}) {
        for (int setIn : {2024, 2025}) {
            SCOPED_TRACE(std::string(id) + " set in " + std::to_string(setIn));
            TimeZone zone = StaleZone();
            zone.SetSystemZone(id);
            ASSERT_TRUE(zone.FollowsSystemZone());
            zone.TakeSystemZone(JulianDate(TimeDate(setIn, 6, 1, 0, 0, 0)));
            std::string first;
            EXPECT_EQ(DifferingHours(zone, id, first), 0) << first;
        }
    }
    // Manual daylight saving keeps its own fixed offset whatever zone is named.
    TimeZone manual = StaleZone();
    manual.SetSystemZone("Australia/Sydney");
    manual.SetFlags(TimeZone::DstForced);
    EXPECT_FALSE(manual.FollowsSystemZone());
    EXPECT_EQ(manual.ToLocal(JulianDate(TimeDate(2025, 1, 1, 12, 0, 0))), TimeDate(2025, 1, 1, 6, 0, 0));
    // A zone the system does not know leaves the stored rules in charge.
    TimeZone unknown = StaleZone();
    unknown.SetSystemZone("Nowhere/Special");
    EXPECT_FALSE(unknown.FollowsSystemZone());
    EXPECT_EQ(unknown.SystemZone(), "");
}

// What the record keeps of a system zone: its standard offset, its shift (half an hour at Lord
// Howe, an hour back in Morocco) and the year's changes as rules, or no daylight saving.
TEST(SiteClock, RecordTakesTheZonesOffsetShiftAndRules)
{
    const struct {
        const char* id;
        int offset, shift;
        bool observed;
        TimeDate start, end;
    } cases[] = {
        {"Australia/Sydney", -600, -60, true, TimeDate(2025, 10, 5, 2, 0, 0), TimeDate(2025, 4, 6, 3, 0, 0)},
        {"Australia/Lord_Howe", -630, -30, true, TimeDate(2025, 10, 5, 2, 0, 0), TimeDate(2025, 4, 6, 2, 0, 0)},
        {"Africa/Casablanca", -60, 60, true, TimeDate(2025, 2, 23, 3, 0, 0), TimeDate(2025, 4, 6, 2, 0, 0)},
        {"America/Denver", 420, -60, true, TimeDate(2025, 3, 9, 2, 0, 0), TimeDate(2025, 11, 2, 2, 0, 0)},
        {"America/Phoenix", 420, -60, false, TimeDate(), TimeDate()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        TimeZone zone = StaleZone();
        zone.SetFlags(TimeZone::DstForced);
        zone.SetSystemZone(c.id);
        zone.TakeSystemZone(JulianDate(TimeDate(2025, 6, 1, 0, 0, 0)));
        EXPECT_EQ(zone.UtcOffset(), c.offset);
        EXPECT_EQ(zone.DstShift(), c.shift);
        EXPECT_FALSE(zone.Flags() & TimeZone::DstForced) << "Automatic";
        EXPECT_EQ((zone.Flags() & TimeZone::DstObserved) != 0, c.observed);
        if (!c.observed) continue;
        EXPECT_EQ(zone.DstStart(2025), c.start) << Text(zone.DstStart(2025));
        EXPECT_EQ(zone.DstEnd(2025), c.end) << Text(zone.DstEnd(2025));
        // The rules alone give the year's clock too.
        TimeZone rules = zone;
        rules.SetSystemZone("");
        std::string first;
        for (int month = 1; month <= 12; ++month) {
            const JulianDate t(TimeDate(2025, month, 15, 12, 0, 0));
            EXPECT_EQ(rules.ToLocal(t), zone.ToLocal(t)) << month;
        }
    }

    // Paraguay moved its clock to -3 on 6 October 2024 and kept it there; the database made
    // -3 its standard offset on 15 October, which moved no clock. Taken in December, the record
    // keeps the year's moves and the offset the clock stands off, and so the year's clock.
    TimeZone paraguay;
    paraguay.SetSystemZone("America/Asuncion");
    paraguay.TakeSystemZone(JulianDate(TimeDate(2024, 12, 1, 0, 0, 0)));
    EXPECT_EQ(paraguay.UtcOffset(), 240);
    EXPECT_EQ(paraguay.DstShift(), -60);
    EXPECT_EQ(paraguay.DstStart(2024), TimeDate(2024, 10, 6, 0, 0, 0)) << Text(paraguay.DstStart(2024));
    EXPECT_EQ(paraguay.DstEnd(2024), TimeDate(2024, 3, 24, 0, 0, 0)) << Text(paraguay.DstEnd(2024));
    TimeZone rules = paraguay;
    rules.SetSystemZone("");
    for (int month = 1; month <= 12; ++month) {
        const JulianDate t(TimeDate(2024, month, 20, 12, 0, 0));
        EXPECT_EQ(rules.ToLocal(t), paraguay.ToLocal(t)) << Text(rules.ToLocal(t));
    }
}

// A reading that the spring change skips stands an hour later; one that the autumn change
// repeats is its first occurrence, on the daylight clock.
TEST(SiteClock, SkippedAndRepeatedReadings)
{
    TimeZone zone;
    zone.SetSystemZone("America/Denver");
    EXPECT_EQ(zone.ToLocal(zone.LocalToUT(TimeDate(2025, 3, 9, 2, 30, 0))), TimeDate(2025, 3, 9, 3, 30, 0));
    EXPECT_EQ(zone.LocalToUT(TimeDate(2025, 11, 2, 1, 30, 0)).Calendar(), TimeDate(2025, 11, 2, 7, 30, 0));
    EXPECT_TRUE(zone.IsDst(TimeDate(2025, 11, 2, 1, 30, 0)));
    EXPECT_EQ(zone.OffsetMinutes(TimeDate(2025, 7, 1, 12, 0, 0)), 360);
    EXPECT_EQ(zone.OffsetMinutesAt(JulianDate(TimeDate(2025, 1, 1, 12, 0, 0))), 420);
    EXPECT_EQ(zone.MidnightOfNight(JulianDate(TimeDate(2025, 7, 2, 3, 0, 0))).Calendar(), TimeDate(2025, 7, 2, 6, 0, 0));
}

// The delivered boundaries named as the program names them, for the tests below.
class DeliveredBoundaries : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string program = testsupport::ProgramDataDir(ZoneBoundaries::kFileName);
        STELLUM_REQUIRE_DATA(program);
        ZoneBoundaries::SetProgramFile(program + ZoneBoundaries::kFileName);
    }
    void TearDown() override { ZoneBoundaries::SetProgramFile(""); }
};

ObsSite SiteAt(const char* name, double latitude, double longitudeEast)
{
    return ObsSite(Angle(-longitudeEast, Angle::kDegrees), Angle(latitude, Angle::kDegrees), name, -7.0, Distance());
}

// Places near borders that the nearest zone with the same offset put on the wrong side, with
// sites that were right: each keeps its zone's clock every hour of four years.
TEST_F(DeliveredBoundaries, SitesKeepTheClockOfTheirZone)
{
    const struct {
        const char* name;
        double latitude, longitudeEast;
        const char* zone;
    } places[] = {
        {"Calgary", 51.0447, -114.0719, "America/Edmonton"},
        {"Thunder Bay", 48.3809, -89.2477, "America/Toronto"},
        {"Alice Springs", -23.6980, 133.8807, "Australia/Darwin"},
        {"Paranal", -24.6272, -70.4042, "America/Santiago"},
        {"Bryce Canyon", 37.5930, -112.1871, "America/Denver"},
        {"Armidale", -30.5150, 151.6650, "Australia/Sydney"},
        {"Laredo", 27.5306, -99.4803, "America/Chicago"},
        {"Flagstaff", 35.1983, -111.6513, "America/Phoenix"},
        {"Siding Spring", -31.2733, 149.0617, "Australia/Sydney"},
        {"La Silla", -29.2567, -70.7300, "America/Santiago"},
        {"El Paso", 31.7619, -106.4850, "America/Denver"},
        {"Sydney", -33.8688, 151.2093, "Australia/Sydney"},
        {"Casablanca", 33.5731, -7.5898, "Africa/Casablanca"},
        {"Lord Howe Island", -31.5553, 159.0821, "Australia/Lord_Howe"},
        // The boundaries keep Iceland under Abidjan's clock, alike since 1970: the zone table
        // names it.
        {"Reykjavik", 64.1466, -21.9426, "Atlantic/Reykjavik"},
        {"at sea", 45.0, -170.0, "Etc/GMT+11"},
    };
    for (const auto& p : places) {
        SCOPED_TRACE(p.name);
        const ObsSite site = SiteAt(p.name, p.latitude, p.longitudeEast);
        EXPECT_EQ(site.SystemZone(), p.zone);
        std::string first;
        EXPECT_EQ(DifferingHours(site, p.zone, first), 0) << first;
    }
}

// The boundaries merge a country's zone into a neighbour's whose clock has agreed with it
// since 1970 (Norway's, Sweden's and Denmark's into Germany's; Zambia's and Zimbabwe's into
// South Africa's): each capital is named by its own country's zone as the system's zone table
// names it, which keeps the clock the boundaries give every hour of four years. A town between
// a small neighbour's city and its own country's keeps its own country's zone.
TEST_F(DeliveredBoundaries, CapitalsAreNamedByTheirCountrysZone)
{
    const struct {
        const char* name;
        double latitude, longitudeEast;
        const char* zone;
    } places[] = {
        {"Oslo", 59.9139, 10.7522, "Europe/Oslo"},
        {"Stockholm", 59.3293, 18.0686, "Europe/Stockholm"},
        {"Copenhagen", 55.6761, 12.5683, "Europe/Copenhagen"},
        {"Amsterdam", 52.3676, 4.9041, "Europe/Amsterdam"},
        {"Luxembourg", 49.6116, 6.1319, "Europe/Luxembourg"},
        {"Bratislava", 48.1486, 17.1077, "Europe/Bratislava"},
        {"Zagreb", 45.8150, 15.9819, "Europe/Zagreb"},
        {"Lusaka", -15.3875, 28.3228, "Africa/Lusaka"},
        {"Harare", -17.8252, 31.0335, "Africa/Harare"},
        {"Kuwait City", 29.3759, 47.9774, "Asia/Kuwait"},
        {"Kuala Lumpur", 3.1390, 101.6869, "Asia/Kuala_Lumpur"},
        {"Bergen", 60.3913, 5.3221, "Europe/Oslo"},
        // The boundaries' zone, at its own city, and far from any other that keeps its clock.
        {"Coral Harbour", 64.1376, -83.1643, "America/Atikokan"},
        {"Berlin", 52.5200, 13.4050, "Europe/Berlin"},
        {"Brussels", 50.8503, 4.3517, "Europe/Brussels"},
        {"Johannesburg", -26.2041, 28.0473, "Africa/Johannesburg"},
        {"Panama", 8.9824, -79.5199, "America/Panama"},
        {"Milan", 45.4642, 9.1900, "Europe/Rome"},
        {"Reykjavik", 64.1466, -21.9426, "Atlantic/Reykjavik"},
    };
    const std::vector<fw::SystemTimeZone::Location>& table = fw::SystemTimeZone::ZoneTable();
    for (const auto& p : places) {
        SCOPED_TRACE(p.name);
        ASSERT_TRUE(std::any_of(table.begin(), table.end(), [&](const auto& z) { return z.id == p.zone; }))
            << "the system's zone table names " << p.zone;
        EXPECT_EQ(PlaceZone::Find(p.latitude, p.longitudeEast), p.zone);
        const std::string boundaries = ZoneBoundaries::Program()->ZoneAt(p.latitude, p.longitudeEast);
        std::string first;
        EXPECT_EQ(DifferingHours(SiteAt(p.name, p.latitude, p.longitudeEast), boundaries.c_str(), first), 0) << first;
    }
}

// However the site is set, made, moved or read from a record written before, it follows the
// zone of its position; a Manual zone keeps its own offset.
TEST_F(DeliveredBoundaries, MovedOrReadSitesFollowTheirPosition)
{
    ObsSite site = SiteAt("Flagstaff", 35.1983, -111.6513);
    site.SetPosition(Angle(-151.2093, Angle::kDegrees), Angle(-33.8688, Angle::kDegrees), Distance());
    EXPECT_EQ(site.SystemZone(), "Australia/Sydney");
    const JulianDate summer(TimeDate(2026, 1, 10, 12, 0, 0));
    EXPECT_EQ(site.ToLocal(summer), TimeDate(2026, 1, 10, 23, 0, 0)) << "Sydney's summer clock, not Arizona's";

    // A record written before: Sydney on Arizona's offset, Automatic.
    ObsSite stale = site;
    static_cast<TimeZone&>(stale) = StaleZone();
    fw::omstream out;
    stale.WriteTo(out);
    ObsSite read;
    fw::imstream in(out.str());
    read.ReadFrom(in);
    ASSERT_FALSE(in.fail());
    EXPECT_EQ(read.SystemZone(), "Australia/Sydney");
    EXPECT_EQ(read.UtcOffset(), 420) << "the record reads as written";
    EXPECT_EQ(read.ToLocal(summer), TimeDate(2026, 1, 10, 23, 0, 0));
    fw::omstream again;
    read.WriteTo(again);
    EXPECT_EQ(again.str(), out.str()) << "and is written back unchanged";

    stale.SetFlags(TimeZone::DstForced);
    fw::omstream manual;
    stale.WriteTo(manual);
    fw::imstream manualIn(manual.str());
    read.ReadFrom(manualIn);
    EXPECT_EQ(read.ToLocal(summer), TimeDate(2026, 1, 10, 6, 0, 0)) << "Manual keeps its offset";
}

} // namespace
