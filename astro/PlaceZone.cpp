#include "astro/PlaceZone.h"

#include "astro/AstroConstants.h"
#include "astro/ZoneBoundaries.h"
#include "framework/sys/SystemTimeZone.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

namespace {

// How a place's zone is named from the zone table, which places each zone at its country's
// principal city. Where the boundaries' zone has its own city within kOwnRadians of the place,
// that zone names it, unless another zone of the table that keeps the same clock lies at most
// kNearerFactor as far off (a capital under its neighbour's zone: Oslo's under Berlin's); a
// town between a small neighbour's city and its own country's (Milan, between San Marino and
// Rome) keeps the boundaries' zone. Where the zone's own city is farther, the nearest zone
// of the table within kNearbyRadians that keeps the same clock names the place: far enough to
// reach the one city that names a thinly settled region's clock (Atikokan's names Coral
// Harbour's, 1,800 km off).
constexpr double kOwnRadians = 1500.0 / 6371.0;
constexpr double kNearbyRadians = 2000.0 / 6371.0;
constexpr double kNearerFactor = 0.5;

// 1970-01-01 and 2040-01-01: the span over which zones that the boundaries merge agree.
constexpr std::int64_t kSince = 0;
constexpr std::int64_t kUntil = 2208988800;

// Great-circle angle between two places (radians), by the haversine formula.
double Separation(double lat1, double lon1, double lat2, double lon2)
{
    const double k = astro::kRadiansPerDegree;
    const double a = std::sin((lat2 - lat1) * k / 2), b = std::sin((lon2 - lon1) * k / 2);
    const double h = a * a + std::cos(lat1 * k) * std::cos(lat2 * k) * b * b;
    return 2 * std::asin(std::sqrt(std::min(1.0, h)));
}

// Whether two zones' clocks agreed over the span, asked of the system once per pair.
bool Alike(const std::string& a, const std::string& b)
{
    static std::map<std::pair<std::string, std::string>, bool> known;
    const auto key = std::make_pair(a, b);
    const auto it = known.find(key);
    if (it != known.end()) return it->second;
    const bool alike = fw::SystemTimeZone(a).SameClocks(fw::SystemTimeZone(b), kSince, kUntil);
    known.emplace(key, alike);
    return alike;
}

} // namespace

namespace PlaceZone {

bool Available()
{
    return ZoneBoundaries::Program() != nullptr;
}

std::string Find(double latitude, double longitudeEast)
{
    const ZoneBoundaries* boundaries = ZoneBoundaries::Program();
    if (!boundaries) return {};
    const std::string zone = boundaries->ZoneAt(latitude, longitudeEast);
    if (zone.empty() || !fw::SystemTimeZone(zone).IsValid()) return {};
    if (zone.rfind("Etc/", 0) == 0) return zone;

    // The table's zones near the place, and the distance of the zone's own city; then those
    // that may name the place in its stead, nearest first (no great circle is shorter than the
    // difference in latitude).
    std::vector<std::pair<double, const std::string*>> nearby;
    double own = kNearbyRadians + 1;
    for (const fw::SystemTimeZone::Location& z : fw::SystemTimeZone::ZoneTable()) {
        if (std::fabs(z.latitude - latitude) * astro::kRadiansPerDegree > kNearbyRadians) continue;
        const double d = Separation(latitude, longitudeEast, z.latitude, z.longitude);
        if (d > kNearbyRadians) continue;
        if (z.id == zone) own = std::min(own, d);
        else nearby.push_back({d, &z.id});
    }
    const double limit = own <= kOwnRadians ? kNearerFactor * own : kNearbyRadians;
    nearby.erase(std::remove_if(nearby.begin(), nearby.end(), [limit](const auto& n) { return n.first > limit; }),
                 nearby.end());
    std::sort(nearby.begin(), nearby.end());
    for (const auto& [d, id] : nearby)
        if (Alike(zone, *id)) return *id;
    return zone;
}

} // namespace PlaceZone
