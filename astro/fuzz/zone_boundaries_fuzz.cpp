// The time-zone boundary file from any bytes: a file that parses answers every place on a grid
// over the globe with nothing, a zone of its own table or a nautical zone, and never reads
// outside itself.
#include "astro/ZoneBoundaries.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ZoneBoundaries b;
    if (!b.Parse(reinterpret_cast<const char*>(data), size)) return 0;
    for (double latitude = -90; latitude <= 90; latitude += 7.5)
        for (double longitude = -180; longitude <= 180; longitude += 7.5) {
            const std::string zone = b.ZoneAt(latitude, longitude);
            if (!zone.empty() && zone.rfind("Etc/GMT", 0) != 0 &&
                std::find(b.Zones().begin(), b.Zones().end(), zone) == b.Zones().end())
                std::abort();
        }
    return 0;
}
