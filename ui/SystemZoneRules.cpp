#include "ui/SystemZoneRules.h"

#include "astro/AstroConstants.h"
#include "astro/TimeDate.h"
#include "astro/TimeZone.h"

#include <QByteArray>
#include <QDateTime>
#include <QTimeZone>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <vector>

namespace {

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

// zone.tab, which places every country's zones at their own principal city; zone1970.tab, which
// merges the zones that have agreed since 1970 under one city far away (Iceland's under Abidjan),
// only where the other is missing.
std::vector<SystemZoneRules::Location> ReadSystemTable()
{
    const std::string dir = SystemZoneRules::TableDirectory();
    std::ifstream in(dir + "/zone.tab");
    if (!in) in.open(dir + "/zone1970.tab");
    return SystemZoneRules::ReadTable(in);
}

// Great-circle angle between two places (radians), by the haversine formula.
double Separation(double lat1, double lon1, double lat2, double lon2)
{
    const double k = astro::kRadiansPerDegree;
    const double a = std::sin((lat2 - lat1) * k / 2), b = std::sin((lon2 - lon1) * k / 2);
    const double h = a * a + std::cos(lat1 * k) * std::cos(lat2 * k) * b * b;
    return 2 * std::asin(std::sqrt(std::min(1.0, h)));
}

QDateTime Utc(int year, int month, int day)
{
    return QDateTime(QDate(year, month, day), QTime(0, 0), Qt::UTC);
}

// The zone's standard offset in minutes west of Greenwich, from the middle of January and of
// July of the year (the smaller east offset of the two when they differ: the other is a
// daylight offset that the zone's data reports as standard).
int StandardMinutesWest(const QTimeZone& tz, int year)
{
    const int january = tz.standardTimeOffset(Utc(year, 1, 15));
    const int july = tz.standardTimeOffset(Utc(year, 7, 15));
    return -std::min(january, july) / 60;
}

// The ordinal of a weekday rule (0 first .. 3 fourth, 4 last) that gives this day of its
// month: the last occurrence is named "last", so that the rule holds in the years after.
int Ordinal(int year, int month, int day)
{
    if (day + 7 > TimeDate::MonthLength(year, month)) return 4;
    return (day - 1) / 7;
}

} // namespace

std::string SystemZoneRules::TableDirectory()
{
    const char* dir = std::getenv("TZDIR");
    return dir && *dir ? dir : "/usr/share/zoneinfo";
}

std::vector<SystemZoneRules::Location> SystemZoneRules::ReadTable(std::istream& in)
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

std::string SystemZoneRules::NearestZone(double latitude, double longitudeEast, int offsetMinutesWest, int year)
{
    std::string best;
    double bestSeparation = std::numeric_limits<double>::infinity();
    for (const Location& z : ReadSystemTable()) {
        const double separation = Separation(latitude, longitudeEast, z.latitude, z.longitude);
        if (separation >= bestSeparation) continue;
        const QByteArray id = QByteArray::fromStdString(z.id);
        if (!QTimeZone::isTimeZoneIdAvailable(id)) continue;
        if (StandardMinutesWest(QTimeZone(id), year) != offsetMinutesWest) continue;
        best = z.id;
        bestSeparation = separation;
    }
    return best;
}

SystemZoneRules::Result SystemZoneRules::ApplyZone(TimeZone& zone, const std::string& zoneId, int year)
{
    const QByteArray id = QByteArray::fromStdString(zoneId);
    if (zoneId.empty() || !QTimeZone::isTimeZoneIdAvailable(id)) return kNoZone;
    const QTimeZone tz(id);
    bool haveStart = false, haveEnd = false;
    int previousOffset = tz.offsetFromUtc(Utc(year, 1, 1).addSecs(-1));
    for (const QTimeZone::OffsetData& change : tz.transitions(Utc(year, 1, 1), Utc(year + 1, 1, 1).addSecs(-1))) {
        const int before = previousOffset;
        previousOffset = change.offsetFromUtc;
        const bool toDaylight = change.daylightTimeOffset != 0;
        // The change as the clock read just before it: the standard clock at the start, the
        // daylight clock at the end.
        const QDateTime clock = change.atUtc.toUTC().addSecs(before);
        const QDate d = clock.date();
        const QTime t = clock.time();
        const int ordinal = Ordinal(d.year(), d.month(), d.day());
        const int weekday = d.dayOfWeek() % 7;  // Qt: 1 Monday .. 7 Sunday
        if (toDaylight && !haveStart) {
            zone.SetDstStartRule(ordinal, weekday, d.month(), t.hour(), t.minute());
            zone.SetDstShift(-change.daylightTimeOffset / 60);
            haveStart = true;
        } else if (!toDaylight && !haveEnd && change.offsetFromUtc < before) {
            zone.SetDstEndRule(ordinal, weekday, d.month(), t.hour(), t.minute());
            haveEnd = true;
        }
    }
    zone.ClearFlags(TimeZone::DstForced);
    if (haveStart && haveEnd) return kRules;
    // No daylight saving this year (or only a lasting change of the standard offset).
    zone.ClearFlags(TimeZone::DstObserved);
    return kNoDaylightSaving;
}

SystemZoneRules::Result SystemZoneRules::Apply(TimeZone& zone, double latitude, double longitudeEast, int year,
                                               std::string* zoneId)
{
    const std::string id = NearestZone(latitude, longitudeEast, zone.UtcOffset(), year);
    if (zoneId) *zoneId = id;
    if (id.empty()) return kNoZone;
    return ApplyZone(zone, id, year);
}
