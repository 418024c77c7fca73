#include "framework/sys/SystemTimeZone.h"

#include <QByteArray>
#include <QDateTime>
#include <QTimeZone>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace fw {

struct SystemTimeZone::Zone {
    QTimeZone tz;
    std::string id;
};

namespace {

QDateTime Instant(std::int64_t ut)
{
    return QDateTime::fromSecsSinceEpoch(ut, Qt::UTC);
}

// One ISO 6709 coordinate of the zone table: sign, degrees of the given width, minutes and
// optionally seconds ("+4230", "-0583452"), at most limit degrees. False for anything else.
bool ParseCoordinate(const std::string& text, int degreeDigits, double limit, double& value)
{
    if (text.size() != std::size_t(degreeDigits + 3) && text.size() != std::size_t(degreeDigits + 5)) return false;
    if (text[0] != '+' && text[0] != '-') return false;
    for (std::size_t i = 1; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    const int degrees = std::atoi(text.substr(1, degreeDigits).c_str());
    const int minutes = std::atoi(text.substr(1 + degreeDigits, 2).c_str());
    const int seconds = text.size() == std::size_t(degreeDigits + 5) ? std::atoi(text.substr(3 + degreeDigits).c_str()) : 0;
    if (minutes >= 60 || seconds >= 60) return false;
    value = degrees + minutes / 60.0 + seconds / 3600.0;
    if (value > limit) return false;
    if (text[0] == '-') value = -value;
    return true;
}

// A zone id as the database spells them ("America/Argentina/Buenos_Aires", "Etc/GMT+5"): names
// of letters, digits and "_-+." between single slashes, never a name of dots alone.
bool PlausibleId(const std::string& id)
{
    if (id.empty() || id.size() > 64 || id.front() == '/' || id.back() == '/') return false;
    std::string part;
    for (char c : id + "/") {
        if (c == '/') {
            if (part.empty() || part.find_first_not_of('.') == std::string::npos) return false;
            part.clear();
        } else if (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '+' || c == '.') {
            part += c;
        } else {
            return false;
        }
    }
    return true;
}

} // namespace

SystemTimeZone::SystemTimeZone(const std::string& id)
{
    // Links and the nautical zones count: the system lists neither among its ids, but knows them.
    if (!PlausibleId(id)) return;
    auto zone = std::make_shared<Zone>();
    zone->tz = QTimeZone(QByteArray::fromStdString(id));
    if (!zone->tz.isValid()) return;
    zone->id = id;
    zone_ = std::move(zone);
}

const std::string& SystemTimeZone::Id() const
{
    static const std::string none;
    return zone_ ? zone_->id : none;
}

int SystemTimeZone::OffsetAt(std::int64_t ut) const
{
    return zone_ ? zone_->tz.offsetFromUtc(Instant(ut)) : 0;
}

int SystemTimeZone::StandardOffsetAt(std::int64_t ut) const
{
    return zone_ ? zone_->tz.standardTimeOffset(Instant(ut)) : 0;
}

int SystemTimeZone::DaylightOffsetAt(std::int64_t ut) const
{
    if (!zone_) return 0;
    const QTimeZone::OffsetData d = zone_->tz.offsetData(Instant(ut));
    return d.offsetFromUtc - d.standardTimeOffset;
}

std::vector<SystemTimeZone::Change> SystemTimeZone::Changes(std::int64_t from, std::int64_t to) const
{
    std::vector<Change> changes;
    if (!zone_ || to <= from) return changes;
    // Qt includes a change at the start of the span; only those after it count.
    for (const QTimeZone::OffsetData& d : zone_->tz.transitions(Instant(from), Instant(to))) {
        const std::int64_t at = d.atUtc.toSecsSinceEpoch();
        if (at <= from || at > to) continue;
        changes.push_back({at, d.offsetFromUtc, d.standardTimeOffset, d.offsetFromUtc - d.standardTimeOffset});
    }
    return changes;
}

bool SystemTimeZone::SameClocks(const SystemTimeZone& other, std::int64_t from, std::int64_t to) const
{
    if (!zone_ || !other.zone_) return false;
    if (OffsetAt(from) != other.OffsetAt(from)) return false;
    // Each zone's clock changes at instants where the other's must read the same afterwards.
    for (const SystemTimeZone* z : {this, &other})
        for (const Change& c : z->Changes(from, to))
            if (OffsetAt(c.at) != other.OffsetAt(c.at)) return false;
    return true;
}

std::vector<SystemTimeZone::Location> SystemTimeZone::ReadZoneTable(std::istream& in)
{
    std::vector<Location> zones;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string codes, coordinates, id;
        if (!std::getline(fields, codes, '\t') || !std::getline(fields, coordinates, '\t') ||
            !std::getline(fields, id, '\t'))
            continue;
        if (!id.empty() && id.back() == '\r') id.pop_back();
        const std::size_t split = coordinates.find_first_of("+-", 1);
        Location z;
        if (split == std::string::npos || id.empty() ||
            !ParseCoordinate(coordinates.substr(0, split), 2, 90.0, z.latitude) ||
            !ParseCoordinate(coordinates.substr(split), 3, 180.0, z.longitude))
            continue;
        z.id = id;
        zones.push_back(z);
    }
    return zones;
}

const std::vector<SystemTimeZone::Location>& SystemTimeZone::ZoneTable()
{
    // zone.tab places every country's zones at their own principal city; zone1970.tab, which
    // merges the zones alike since 1970 under one city, only where the other is missing.
    static const std::vector<Location> table = [] {
        const char* env = std::getenv("TZDIR");
        const std::string dir = env && *env ? env : "/usr/share/zoneinfo";
        std::ifstream in(dir + "/zone.tab");
        if (!in) in.open(dir + "/zone1970.tab");
        return ReadZoneTable(in);
    }();
    return table;
}

} // namespace fw
