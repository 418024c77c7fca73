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

// Zones of the table farther than this from the place, and more candidates than this, are not
// weighed as its names.
constexpr double kNearbyRadians = 1500.0 / 6371.0;
constexpr int kCandidates = 4;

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

    // The zone itself where the table places it near; else the table's zones near the place,
    // nearest first, the first that agrees naming it.
    std::vector<std::pair<double, const std::string*>> nearby;
    for (const fw::SystemTimeZone::Location& z : fw::SystemTimeZone::ZoneTable()) {
        const double d = Separation(latitude, longitudeEast, z.latitude, z.longitude);
        if (d > kNearbyRadians) continue;
        if (z.id == zone) return zone;
        nearby.push_back({d, &z.id});
    }
    const std::size_t count = std::min<std::size_t>(nearby.size(), kCandidates);
    std::partial_sort(nearby.begin(), nearby.begin() + count, nearby.end());
    for (std::size_t i = 0; i < count; ++i) {
        const std::string& id = *nearby[i].second;
        if (Alike(zone, id)) return id;
    }
    return zone;
}

} // namespace PlaceZone
