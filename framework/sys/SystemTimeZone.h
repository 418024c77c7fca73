// SystemTimeZone: a zone of the system's time-zone database (tzdata, read through Qt) by its
// id ("Australia/Sydney"): the offset of its clock from universal time at any instant, the
// changes of that offset, and the zone table that places each zone at its principal city.
// Instants are seconds since 1970-01-01 00:00 UT; offsets are seconds east of Greenwich.
#pragma once

#include <cstdint>
#include <istream>
#include <memory>
#include <string>
#include <vector>

namespace fw {

class SystemTimeZone {
public:
    // No zone: IsValid is false and every offset is 0.
    SystemTimeZone() = default;
    // The named zone; not valid when the system does not know it.
    explicit SystemTimeZone(const std::string& id);

    bool IsValid() const { return zone_ != nullptr; }
    // The zone's id; empty for none. A copy of the zone shares it.
    const std::string& Id() const;

    // The offset of the zone's clock at an instant; the standard part of it, and the daylight
    // part (offset minus standard: negative where the zone sets its clock back for a season).
    int OffsetAt(std::int64_t ut) const;
    int StandardOffsetAt(std::int64_t ut) const;
    int DaylightOffsetAt(std::int64_t ut) const;

    // A change of the zone's clock: from `at` on, the offset and its two parts.
    struct Change {
        std::int64_t at = 0;
        int offset = 0;
        int standardOffset = 0;
        int daylightOffset = 0;
    };
    // The changes after `from` up to and including `to`, in order (a change of the daylight
    // part alone, with the same offset, is one too).
    std::vector<Change> Changes(std::int64_t from, std::int64_t to) const;

    // Whether the two zones' clocks read the same at every instant from `from` to `to`.
    bool SameClocks(const SystemTimeZone& other, std::int64_t from, std::int64_t to) const;

    // A zone of the zone table at its principal location (degrees, north and east positive).
    struct Location {
        double latitude = 0, longitude = 0;
        std::string id;
    };
    // The zone table's lines: tab-separated country codes, ISO 6709 coordinates (+DDMM+DDDMM or
    // +DDMMSS+DDDMMSS) and zone id; lines starting with '#' are comments. A line that does not
    // read, or whose position is no place on Earth, is skipped.
    static std::vector<Location> ReadZoneTable(std::istream& in);
    // The system's zone table ("zone.tab", else "zone1970.tab", in $TZDIR or
    // /usr/share/zoneinfo), read once.
    static const std::vector<Location>& ZoneTable();

private:
    struct Zone;
    std::shared_ptr<const Zone> zone_;
};

} // namespace fw
