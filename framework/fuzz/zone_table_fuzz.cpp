// The system's zone table from any bytes: every location read is a place on Earth with a zone
// id, and reading never fails.
#include "framework/sys/SystemTimeZone.h"

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    for (const fw::SystemTimeZone::Location& z : fw::SystemTimeZone::ReadZoneTable(in))
        if (!(z.latitude >= -90 && z.latitude <= 90 && z.longitude >= -180 && z.longitude <= 180) || z.id.empty())
            std::abort();
    return 0;
}
