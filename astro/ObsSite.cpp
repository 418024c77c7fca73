/*
 * Defines the observing site: its construction, its time zone, local sidereal time, refraction,
 * the equatorial-to-horizontal conversion, a cached altitude, and its stream record. Whenever the
 * position changes (construction, SetPosition, ReadFrom), FindSystemZone converts the stored
 * west-positive longitude to east-positive and asks PlaceZone for the system zone. Altitude keeps
 * mutable sines, cosines and an hour angle between calls, in two independently refreshed groups.
 * Assignment and reading clear that cache, and WriteTo and ReadFrom must keep the same field
 * order.
 */
#include "astro/ObsSite.h"

#include <cmath>

#include "astro/AstroConstants.h"
#include "astro/PlaceZone.h"
#include "astro/SignedStreamRecord.h"
#include "framework/stream/PStream.h"

namespace {
// Flag word of the site's position and of the cache's default position.
constexpr std::uint32_t kPositionFlags = Coord::MaskMeanPlace;
} // namespace

ObsSite::ObsSite(const Angle& longitude, const Angle& latitude, const std::string& name, double zoneHours,
                 const Distance& elevation)
    : position_(longitude, latitude, elevation, JulianDate(), kPositionFlags),
      elevation_(elevation),
      name_(name),
      cacheCoord_(Angle(), Angle(), Distance(), JulianDate(), kPositionFlags)
{
    // Hours east become minutes west: a zone of -5.0 gives an offset of 300.
    SetUtcOffset(static_cast<int>(-(zoneHours * 60.0)));
    SetDstShift(-60);
    // Daylight saving not in force, but the zone's weekday rules kept: without their rule bits
    // the rules' placeholder dates (set for the year 96) would be read as fixed dates.
    ClearFlags(~static_cast<std::uint32_t>(StartIsRule | EndIsRule));
    FindSystemZone();
}

void ObsSite::FindSystemZone()
{
    if (!PlaceZone::Available()) return;
    const double latitude = Latitude().Degrees();
    // The stored longitude is west positive and may lie anywhere within a turn either way.
    double east = std::remainder(-Longitude().Degrees(), 360.0);
    // Reduced into -180..180, so a stored west longitude of 75 becomes -75 east, and -190 becomes
    // -170 east. Both ends of the range are sent as 180, so the antimeridian is always looked up
    // with one value.
    if (east == -180.0) east = 180.0;
    // A non-finite latitude or longitude is never passed to the lookup; an empty zone name is set
    // instead.
    SetSystemZone(std::isfinite(latitude) && std::isfinite(east) ? PlaceZone::Find(latitude, east) : std::string());
}

ObsSite::ObsSite() : ObsSite(Angle(), Angle(), std::string(), -5.0, Distance())
{
}

ObsSite& ObsSite::operator=(const ObsSite& s)
{
    // Self-assignment returns early and leaves the cache untouched.
    if (this == &s) return *this;
    TimeZone::operator=(s);
    position_ = s.position_;
    elevation_ = s.elevation_;
    name_ = s.name_;
    // The cache refers to the old site's latitude and longitude, so it is cleared after copying.
    ResetAltitudeCache();
    return *this;
}

void ObsSite::ResetAltitudeCache() const
{
    cacheValid_ = false;
    cacheDate_ = JulianDate();
    cacheCoord_ = Coord(Angle(), Angle(), Distance(), JulianDate(), kPositionFlags);
}

int ObsSite::SetPosition(const Angle& longitude, const Angle& latitude, const Distance& distance)
{
    position_ = Coord(longitude, latitude, distance, JulianDate(), kPositionFlags);
    FindSystemZone();
    return 1;
}

int ObsSite::SetTimeZone(const TimeZone& zone)
{
    TimeZone::operator=(zone);
    return 1;
}

bool ObsSite::operator==(const ObsSite& s) const
{
    return name_ == s.name_ && Longitude() == s.Longitude() && Latitude() == s.Latitude()
           && elevation_ == s.elevation_ && TimeZone::operator==(s);
}

bool ObsSite::SameSite(const ObsSite& s) const
{
    // XOR isolates the DstLastFound bit; if both sites agree on it, plain equality decides.
    if (((Flags() ^ s.Flags()) & DstLastFound) == 0) return *this == s;
    // Works on a copy that takes this site's DstLastFound bit, so the comparison ignores that bit
    // and leaves s unchanged.
    ObsSite other = s;
    other.ClearFlags(DstLastFound);
    other.SetFlags(Flags() & DstLastFound);
    return *this == other;
}

Angle ObsSite::LocalSiderealTime(const JulianDate& ut) const
{
    // Not wrapped: the result may lie anywhere between -2pi and 2pi, depending on the sidereal
    // time and the longitude.
    return ut.GreenwichApparentSiderealTime() - Longitude();
}

TimeDate ObsSite::LocalSiderealClock(const JulianDate& ut) const
{
    // Adds the sidereal time's day fraction to the start of the instant's day (StartOfDay(0)) and
    // reads the result as a calendar time.
    return (ut.StartOfDay(0) + LocalSiderealTime(ut).DayFraction()).Calendar();
}

// Refraction in arcminutes (Meeus 16.4 and 16.3): with flag 0x40 Saemundsson's formula, made
// for a true altitude, without it Bennett's, made for an apparent one; each with its small
// constant so that it gives about 0 at the zenith.
Angle ObsSite::Refraction(const Angle& altitude, std::uint32_t flags)
{
    const double h = altitude.Degrees();
    double r;
    if (flags & Coord::RefractionAdded) {
        // Written as a negation so that a NaN altitude also returns 0 instead of propagating.
        if (!(h >= -5.1)) return Angle(0.0, Angle::kArcMinutes);
        // At h = 90 the tangent is about -530.5, giving about -0.00192 plus the constant, close to
        // 0.
        r = 1.02 / std::tan((h + 10.3 / (h + 5.11)) * astro::kRadiansPerDegree) + 0.0019279;
    } else {
        // Below -4.39 degrees the formula's denominator h + 4.4 would approach zero, so 0 is
        // returned instead.
        if (h < -4.39) return Angle(0.0, Angle::kArcMinutes);
        // At h = 0 this gives 1 / tan(1.661 degrees), about 34.5 arcminutes.
        r = 1.0 / std::tan((h + 7.31 / (h + 4.4)) * astro::kRadiansPerDegree) + 0.0013515;
    }
    return Angle(r, Angle::kArcMinutes);
}

// Equatorial to horizontal (Meeus 13.5, 13.6), azimuth turned to count from north.
Coord ObsSite::ToHorizontal(const JulianDate& ut, const Coord& c, std::uint32_t flags) const
{
    // Hour angle in radians, not wrapped; only its sine and cosine are used.
    const double H = LocalSiderealTime(ut).Radians() - c.RA().Radians();
    const double phi = Latitude().Radians();
    const double delta = c.Dec().Radians();
    // Adding pi turns an azimuth measured from south into one measured from north, and Wrapped
    // brings it back into range.
    const Angle az = Angle::Wrapped(
        (Angle::FromAtan2(std::sin(H), std::cos(H) * std::sin(phi) - std::tan(delta) * std::cos(phi)) + astro::kPi)
            .Radians());
    Angle alt = Angle::FromAsin(
        std::sin(phi) * std::sin(delta) + std::cos(phi) * std::cos(delta) * std::cos(H), 1.0);
    std::uint32_t f = c.Flags();
    if (flags & Coord::RefractionAdded) {
        // Refraction is computed for the geometric altitude just found, with a fixed flag word
        // 0x27 rather than the caller's flags.
        alt += Refraction(alt, 0x27);
        f |= Coord::RefractionAdded;
    }
    // The result keeps the input's distance, takes the instant as its date, and keeps only the low
    // nine bits of the flags.
    return Coord(az, alt, c.Dist(), ut, f & 0x1ff);
}

Angle ObsSite::Altitude(const JulianDate& ut, const Coord& c) const
{
    const double siteLon = Longitude().Radians();
    const double siteLat = Latitude().Radians();
    // The hour-angle group depends only on the instant, the right ascension and the site
    // longitude; any one of them changing refreshes it.
    if (!cacheValid_ || ut != cacheDate_ || c.RA() != cacheCoord_.RA() || siteLon != cacheSiteLongitude_) {
        const double H = LocalSiderealTime(ut).Radians() - c.RA().Radians();
        cosHourAngle_ = std::cos(H);
        cacheDate_ = ut;
        cacheSiteLongitude_ = siteLon;
    }
    // The declination and latitude sines and cosines are refreshed separately, so a new instant
    // with the same declination reuses them.
    if (!cacheValid_ || c.Dec() != cacheCoord_.Dec() || siteLat != cacheSiteLatitude_) {
        const double d = c.Dec().Radians();
        sinDec_ = std::sin(d);
        cosDec_ = std::cos(d);
        sinLat_ = std::sin(siteLat);
        cosLat_ = std::cos(siteLat);
        cacheSiteLatitude_ = siteLat;
    }
    // Stored after both checks, because each check compares against the coordinate from the
    // previous call.
    cacheCoord_ = c;
    cacheValid_ = true;
    return Angle::FromAsin(sinLat_ * sinDec_ + cosLat_ * cosDec_ * cosHourAngle_, 1.0);
}

void ObsSite::WriteTo(fw::opstream& os) const
{
    TimeZone::WriteTo(os);
    // The record header follows the time-zone part; ReadFrom reads the same fields in the same
    // order.
    SignedStreamRecord::WriteHeader(os, SignedStreamRecord::ObsSite);
    position_.WriteTo(os);
    SignedStreamRecord::WriteRawDouble(os, elevation_.Meters());
    os.writeString(name_);
    for (std::uint32_t w : reserved) SignedStreamRecord::WriteRaw32(os, w);
    SignedStreamRecord::WriteSignature(os, SignedStreamRecord::ObsSite);
}

void ObsSite::ReadFrom(fw::ipstream& is)
{
    TimeZone::ReadFrom(is);
    SignedStreamRecord::ReadHeader(is); // neither signature nor version is checked
    position_.ReadFrom(is);
    elevation_ = Distance(SignedStreamRecord::ReadRawDouble(is));
    name_ = SignedStreamRecord::ReadName(is);
    for (std::uint32_t& w : reserved) w = SignedStreamRecord::ReadRaw32(is);
    SignedStreamRecord::ReadSignature(is);
    ResetAltitudeCache();
    // The zone lookup runs only if reading succeeded, so a failed read never looks up a partly
    // read position.
    if (!is.fail()) FindSystemZone();
}
