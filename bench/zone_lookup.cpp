// Speed of finding the zone a place keeps in the delivered time-zone boundaries: one look-up at
// places near borders and at places spread over the globe, the whole finding of a site's zone
// (the look-up and its name from the zone table), and mapping the file at first use; beside
// one offset read from the system's zone database through Qt, as the reference.
#include "bench/BenchSupport.h"

#include "astro/PlaceZone.h"
#include "astro/ZoneBoundaries.h"
#include "framework/sys/SystemTimeZone.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

// Places near borders and observing sites (latitude, longitude east).
const std::pair<double, double> kBorderPlaces[] = {
    {51.0447, -114.0719}, {48.3809, -89.2477}, {-23.6980, 133.8807}, {-24.6272, -70.4042},
    {37.5930, -112.1871}, {-30.5150, 151.6650}, {27.5306, -99.4803}, {35.1983, -111.6513},
    {-31.2733, 149.0617}, {-29.2567, -70.7300}, {31.7619, -106.4850}, {-33.8688, 151.2093},
    {33.5731, -7.5898},   {64.1466, -21.9426},
};

std::string BoundaryFile()
{
    return bench::ProgramDir() + ZoneBoundaries::kFileName;
}

const ZoneBoundaries& Opened()
{
    static ZoneBoundaries b;
    if (!b.IsOpen()) b.Open(BoundaryFile());
    return b;
}

void BM_ZoneLookupNearBorders(benchmark::State& state)
{
    const ZoneBoundaries& b = Opened();
    if (!b.IsOpen()) {
        state.SkipWithError("no boundary file");
        return;
    }
    std::size_t i = 0;
    for (auto _ : state) {
        const auto& [lat, lon] = kBorderPlaces[i++ % std::size(kBorderPlaces)];
        benchmark::DoNotOptimize(b.ZoneAt(lat, lon));
    }
}
BENCHMARK(BM_ZoneLookupNearBorders);

// Places spread evenly over the globe, sea and land.
void BM_ZoneLookupAnywhere(benchmark::State& state)
{
    const ZoneBoundaries& b = Opened();
    if (!b.IsOpen()) {
        state.SkipWithError("no boundary file");
        return;
    }
    std::uint64_t seed = 1;
    std::vector<std::pair<double, double>> places;
    for (int i = 0; i < 4096; ++i) {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        const double u = double(seed >> 11) / double(1ull << 53);
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        const double v = double(seed >> 11) / double(1ull << 53);
        places.push_back({-90 + 180 * u, -180 + 360 * v});
    }
    std::size_t i = 0;
    for (auto _ : state) {
        const auto& [lat, lon] = places[i++ % places.size()];
        benchmark::DoNotOptimize(b.ZoneAt(lat, lon));
    }
}
BENCHMARK(BM_ZoneLookupAnywhere);

// What a site that moves costs: the look-up in the program's file and the zone's name.
void BM_SiteZoneFound(benchmark::State& state)
{
    ZoneBoundaries::SetProgramFile(BoundaryFile());
    std::size_t i = 0;
    for (auto _ : state) {
        const auto& [lat, lon] = kBorderPlaces[i++ % std::size(kBorderPlaces)];
        benchmark::DoNotOptimize(PlaceZone::Find(lat, lon));
    }
    ZoneBoundaries::SetProgramFile("");
}
BENCHMARK(BM_SiteZoneFound);

// The first use: the file mapped and its frame checked.
void BM_BoundaryFileOpened(benchmark::State& state)
{
    for (auto _ : state) {
        ZoneBoundaries b;
        if (!b.Open(BoundaryFile())) {
            state.SkipWithError("no boundary file");
            break;
        }
        benchmark::DoNotOptimize(b.Zones().size());
    }
}
BENCHMARK(BM_BoundaryFileOpened);

// The reference: the offset of one instant from the system's zone database.
void BM_SystemZoneOffset(benchmark::State& state)
{
    const fw::SystemTimeZone sydney("Australia/Sydney");
    std::int64_t t = 1767225600;
    for (auto _ : state) {
        t += 3600;
        benchmark::DoNotOptimize(sydney.OffsetAt(t));
    }
}
BENCHMARK(BM_SystemZoneOffset);

} // namespace

int main(int argc, char** argv)
{
    return bench::RunWithQt(argc, argv,
                            {{"BM_ZoneLookupNearBorders", {"BM_SystemZoneOffset"}},
                             {"BM_ZoneLookupAnywhere", {"BM_SystemZoneOffset"}},
                             {"BM_SiteZoneFound", {"BM_SystemZoneOffset"}},
                             {"BM_BoundaryFileOpened", {"BM_SystemZoneOffset"}}});
}
