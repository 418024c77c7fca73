// The program's time-zone boundary file against the raw boundaries it is built from, looked up
// at their full resolution: places near borders and observing sites, each with the zone it
// keeps, and every place of the site list.
#include "astro/ObsSite.h"
#include "astro/ZoneBoundaries.h"
#include "framework/sys/SystemTimeZone.h"
#include "framework/testsupport/TestSupport.h"
#include "tools/geo/RawZoneBoundaries.h"

#include <QDateTime>
#include <QTimeZone>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Boundaries {
    geo::RawZoneBoundaries raw;
    ZoneBoundaries compact;
    bool loaded = false;
};

// Both, read once for the tests of this file (the raw ones take a second).
Boundaries& Loaded()
{
    static Boundaries b;
    if (!b.loaded) {
        const std::string rawDir = testsupport::RawDataDir();
        const std::string program = testsupport::ProgramDataDir(ZoneBoundaries::kFileName);
        std::string error;
        b.loaded = !rawDir.empty() && !program.empty() && b.raw.Load(rawDir, error) &&
                   b.compact.Open(program + ZoneBoundaries::kFileName);
        EXPECT_TRUE(error.empty()) << error;
    }
    return b;
}

struct Place {
    const char* name;
    double latitude, longitudeEast;
    const char* zone;
};

// Places whose zone the nearest zone with the same offset got wrong, the observing sites among
// them, and places that were right and must stay so.
const Place kPlaces[] = {
    {"Calgary", 51.0447, -114.0719, "America/Edmonton"},
    {"Banff", 51.1784, -115.5708, "America/Edmonton"},
    {"Cranbrook", 49.5097, -115.7688, "America/Edmonton"},
    {"Grande Prairie", 55.1707, -118.7947, "America/Edmonton"},
    {"Yellowknife", 62.4540, -114.3718, "America/Edmonton"},
    {"Great Falls", 47.5053, -111.3008, "America/Denver"},
    {"Missoula", 46.8721, -113.9940, "America/Denver"},
    {"Thunder Bay", 48.3809, -89.2477, "America/Toronto"},
    {"Marquette", 46.5436, -87.3954, "America/Detroit"},
    {"The Pas", 53.8251, -101.2541, "America/Winnipeg"},
    {"Laredo", 27.5306, -99.4803, "America/Chicago"},
    {"El Paso", 31.7619, -106.4850, "America/Denver"},
    {"Bryce Canyon", 37.5930, -112.1871, "America/Denver"},
    {"Zion", 37.2982, -113.0263, "America/Denver"},
    {"Capitol Reef", 38.3670, -111.2615, "America/Denver"},
    {"St. George", 37.0965, -113.5684, "America/Denver"},
    {"Flagstaff", 35.1983, -111.6513, "America/Phoenix"},
    {"Kitt Peak", 31.9583, -111.5967, "America/Phoenix"},
    {"Paranal", -24.6272, -70.4042, "America/Santiago"},
    {"Chajnantor", -23.0058, -67.7592, "America/Santiago"},
    {"San Pedro de Atacama", -22.9087, -68.1997, "America/Santiago"},
    {"Antofagasta", -23.6509, -70.3975, "America/Santiago"},
    {"Arica", -18.4783, -70.3126, "America/Santiago"},
    {"Puerto Montt", -41.4689, -72.9411, "America/Santiago"},
    {"La Silla", -29.2567, -70.7300, "America/Santiago"},
    {"Alice Springs", -23.6980, 133.8807, "Australia/Darwin"},
    {"Uluru", -25.3444, 131.0369, "Australia/Darwin"},
    {"Armidale", -30.5150, 151.6650, "Australia/Sydney"},
    {"Tenterfield", -29.0492, 152.0195, "Australia/Sydney"},
    {"Coffs Harbour", -30.2963, 153.1135, "Australia/Sydney"},
    {"Siding Spring", -31.2733, 149.0617, "Australia/Sydney"},
    {"Sydney", -33.8688, 151.2093, "Australia/Sydney"},
    {"Broken Hill", -31.9505, 141.4533, "Australia/Broken_Hill"},
    {"Lord Howe Island", -31.5553, 159.0821, "Australia/Lord_Howe"},
    {"Casablanca", 33.5731, -7.5898, "Africa/Casablanca"},
    {"Cairo", 30.0444, 31.2357, "Africa/Cairo"},
    {"Reykjavik", 64.1466, -21.9426, "Africa/Abidjan"},
    {"open sea", 45.0, -170.0, "Etc/GMT+11"},
    {"open sea east", -40.0, 100.0, "Etc/GMT-7"},
};

TEST(ZoneBoundariesBuilder, PlacesNearBordersKeepTheirZone)
{
    Boundaries& b = Loaded();
    STELLUM_REQUIRE_DATA(std::string(b.loaded ? "loaded" : ""));
    for (const Place& p : kPlaces) {
        SCOPED_TRACE(p.name);
        const std::vector<std::string> raw = b.raw.ZonesAt(p.latitude, p.longitudeEast);
        ASSERT_FALSE(raw.empty());
        EXPECT_EQ(raw[0], p.zone) << "the raw boundaries";
        EXPECT_EQ(b.compact.ZoneAt(p.latitude, p.longitudeEast), p.zone) << "the program's file";
    }
}

// The places of the site list's raw table: name, country, position and the standard offset
// (hours) the table gives.
struct ListedPlace {
    std::string name, country;
    double latitude, longitude, hours;
};

std::vector<ListedPlace> SiteList()
{
    std::vector<ListedPlace> places;
    std::ifstream csv(testsupport::RawDataDir() + "sites/citydb.csv");
    std::string line;
    std::getline(csv, line);  // the header
    while (std::getline(csv, line)) {
        // id,name,province,country,latitude,longitude,tz_hours,...; quotes hold commas.
        std::vector<std::string> fields(1);
        bool quoted = false;
        for (char c : line) {
            if (c == '"') quoted = !quoted;
            else if (c == ',' && !quoted) fields.emplace_back();
            else fields.back() += c;
        }
        if (fields.size() < 7) continue;
        places.push_back({fields[1], fields[3], std::stod(fields[4]), std::stod(fields[5]), std::stod(fields[6])});
    }
    return places;
}

// Every place of the shipped site list gets the zone the full-resolution boundaries give it.
TEST(ZoneBoundariesBuilder, EverySiteOfTheListKeepsItsZone)
{
    Boundaries& b = Loaded();
    STELLUM_REQUIRE_DATA(std::string(b.loaded ? "loaded" : ""));
    const std::vector<ListedPlace> places = SiteList();
    EXPECT_EQ(places.size(), 3428u);
    std::vector<std::string> wrong;
    for (const ListedPlace& p : places) {
        const std::vector<std::string> raw = b.raw.ZonesAt(p.latitude, p.longitude);
        const std::string compact = b.compact.ZoneAt(p.latitude, p.longitude);
        if (raw.empty() || raw[0] != compact)
            wrong.push_back(p.name + " (" + p.country + "): " + (raw.empty() ? "?" : raw[0]) + " / " + compact);
    }
    std::ostringstream list;
    for (const std::string& w : wrong) list << "\n  " << w;
    EXPECT_TRUE(wrong.empty()) << wrong.size() << " places:" << list.str();
}

} // namespace

namespace {

// A measure, not a check (run with --gtest_also_run_disabled_tests): points spread evenly over
// the cells that zones share, where every border lies, looked up in both.
TEST(ZoneBoundariesBuilder, DISABLED_MeasureAgreementInSharedCells)
{
    Boundaries& b = Loaded();
    ASSERT_TRUE(b.loaded);
    std::uint64_t state = 12345;
    const auto uniform = [&] {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return double(state >> 11) / double(1ull << 53);
    };
    int points = 0, differ = 0, seaLand = 0;
    for (const auto& cell : b.raw.Shared()) {
        ZoneBoundaries::Cell bounds;
        for (char step : cell.path) bounds.Enter(step - 'a');
        for (int i = 0; i < 20; ++i) {
            const double lat = bounds.bottom + uniform() * (bounds.top - bounds.bottom);
            const double lon = bounds.left + uniform() * (bounds.right - bounds.left);
            const std::vector<std::string> raw = b.raw.ZonesAt(lat, lon);
            const std::string compact = b.compact.ZoneAt(lat, lon);
            ++points;
            if (raw.empty() || raw[0] != compact) {
                ++differ;
                if ((raw.empty() ? "" : raw[0]).rfind("Etc/", 0) == 0 || compact.rfind("Etc/", 0) == 0) ++seaLand;
            }
        }
    }
    std::printf("%d points in shared cells: %d differ (%d of them sea against land)\n", points, differ, seaLand);
}

// A measure, not a check: each place of the site list and each observing site as the program
// sets it (its zone found in the program's boundaries and named from the zone table) against
// the zone the full-resolution boundaries give it: the places whose zone keeps the same clock
// since 1970, and the hours of 2024-2027 whose local reading differs from the zone database's
// for the zone the place keeps. Also the places whose standard offset in the list's raw table
// is not their zone's in 2025.
TEST(ZoneBoundariesBuilder, DISABLED_MeasureSitesAgainstTheZoneTheyKeep)
{
    Boundaries& b = Loaded();
    ASSERT_TRUE(b.loaded);
    ZoneBoundaries::SetProgramFile(testsupport::ProgramDataDir(ZoneBoundaries::kFileName) + ZoneBoundaries::kFileName);
    std::vector<ListedPlace> places = SiteList();
    const std::size_t listed = places.size();
    for (const Place& p : kPlaces) places.push_back({p.name, "", p.latitude, p.longitudeEast, NAN});
    const std::int64_t from = QDateTime(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC).toSecsSinceEpoch();
    const std::int64_t to = QDateTime(QDate(2028, 1, 1), QTime(0, 0), Qt::UTC).toSecsSinceEpoch();
    const std::int64_t jan2025 = QDateTime(QDate(2025, 1, 15), QTime(0, 0), Qt::UTC).toSecsSinceEpoch();
    const std::int64_t jul2025 = QDateTime(QDate(2025, 7, 15), QTime(0, 0), Qt::UTC).toSecsSinceEpoch();
    struct Tally {
        int places = 0, sameZone = 0, alikeZone = 0, offsetListedOtherwise = 0;
        long hours = 0, hoursDiffering = 0;
    } list, sites;
    for (std::size_t i = 0; i < places.size(); ++i) {
        const ListedPlace& p = places[i];
        Tally& t = i < listed ? list : sites;
        ++t.places;
        const std::string kept = b.raw.ZonesAt(p.latitude, p.longitude).at(0);
        const ObsSite site(Angle(-p.longitude, Angle::kDegrees), Angle(p.latitude, Angle::kDegrees), p.name, 0.0, Distance());
        const fw::SystemTimeZone keptZone(kept), followed(site.SystemZone());
        if (site.SystemZone() == kept) ++t.sameZone;
        else if (followed.SameClocks(keptZone, 0, 2208988800)) ++t.alikeZone;
        else std::printf("  %s (%s): follows %s, keeps %s\n", p.name.c_str(), p.country.c_str(), site.SystemZone().c_str(), kept.c_str());
        const int standard = std::min(keptZone.StandardOffsetAt(jan2025), keptZone.StandardOffsetAt(jul2025));
        if (!std::isnan(p.hours) && std::lround(p.hours * 3600) != standard) ++t.offsetListedOtherwise;
        const QTimeZone tz(QByteArray::fromStdString(kept));
        for (std::int64_t s = from; s < to; s += 3600) {
            const QDateTime local = QDateTime::fromSecsSinceEpoch(s, Qt::UTC).toTimeZone(tz);
            const TimeDate expected(local.date().year(), local.date().month(), local.date().day(), local.time().hour(),
                                    local.time().minute(), local.time().second());
            ++t.hours;
            if (site.ToLocal(JulianDate(2440587.5 + double(s) / 86400.0, JulianDate::kJulianDay)) != expected) ++t.hoursDiffering;
        }
    }
    ZoneBoundaries::SetProgramFile("");
    for (const auto& [what, t] : {std::make_pair("site list", list), std::make_pair("observing sites", sites)})
        std::printf("%s: %d places, %d follow the zone they keep, %d one alike since 1970, %d another; "
                    "%ld of %ld local hours of 2024-2027 differ from the zone database; "
                    "%d with another standard offset in the raw table\n",
                    what, t.places, t.sameZone, t.alikeZone, t.places - t.sameZone - t.alikeZone, t.hoursDiffering,
                    t.hours, t.offsetListedOtherwise);
}

} // namespace
