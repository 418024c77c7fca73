/*
 * Holds the planetary series of bodies 1 to 8 and Pluto's, and from them derives positions,
 * apparent places, sizes, magnitudes and cached rising, transit and setting times. Each entry of
 * status_ keeps in its low four bits which series level is loaded (1 light, 2 full). LoadPlanet
 * and UnloadPlanet maintain those bits, and ComputeRiseSetTransit reloads at the level it needs.
 * Heliocentric positions come from series 3, used as the Earth's in every geocentric place and in
 * IsAvailable. GetRiseSetTransit returns a cached RiseSetTransit per body when the night, the site
 * and the level still match.
 */
#include "astro/Planets.h"

#include "astro/AstroConstants.h"

#include "astro/Planet.h"
#include "astro/Pluto.h"
#include "astro/RiseSetTransit.h"
#include "astro/SolarReport.h"
#include "framework/stream/PStream.h"
#include "globals/Globals.h"

#include <cmath>

namespace {

// Indexed by body number; BodyName returns an empty string outside 0..kBodies-1.
const char* const kBodyNames[Planets::kBodies] = {"Sun",     "Mercury", "Venus",  "Moon",   "Mars",
                                                   "Jupiter", "Saturn",  "Uranus", "Neptune", "Pluto"};

// Semidiameters at 1 au, arcseconds (Meeus, chapter 55); body 3 has none.
const double kSemiDiameterAt1Au[Planets::kBodies] = {959.63, 3.36, 8.34, 0.0, 4.68, 98.44, 82.73, 35.02, 33.50, 2.07};

// Only tests whether the file opens; its contents are checked later, when the series is built.
bool Readable(const std::string& path)
{
    fw::ifpstream is;
    return is.open(path);
}

double Length(const RectCoord& r)
{
    return r.Length().Meters() * astro::kAuPerMetre;
}

} // namespace

Planets::Planets(const std::string& dataDirectory) : dataDirectory_(dataDirectory)
{
    // Every body 0..8 is first loaded at the light level (mode 1); body 0 only has its status
    // cleared.
    for (int body = 0; body <= 8; ++body)
        LoadPlanet(body, 1);
    pluto_ = std::make_unique<Pluto>(dataDirectory_);
    // 0x22 when Pluto's data loaded, 0 otherwise; a failure is also reported once.
    status_[9] = pluto_->IsLoaded() ? 0x22 : 0;
    if (!pluto_->IsLoaded())
        ReportFailure(pluto_->Path(), "missing or damaged");
}

Planets::~Planets() = default;

const char* Planets::BodyName(int body)
{
    return (body >= 0 && body < kBodies) ? kBodyNames[body] : "";
}

void Planets::ReportFailure(const std::string& path, const char* what)
{
    // Each path is reported only once; a path already present in reported_ is skipped.
    if (!reported_.insert(path).second)
        return;
    SolarReportProblem("Series file " + path + " is " + what);
}

int Planets::LoadPlanet(int body, int mode)
{
    // Pluto is not loaded here; the constructor builds it, so 1 is returned.
    if (body == 9)
        return 1;
    if (body == 0) {
        status_[0] = 0;
        return 1;
    }
    if (body < 1 || body > 8)
        return 0;
    // Already loaded at the level asked: nothing is read. Light on hand with full asked gives 1 &
    // 2 = 0, so the file is read.
    if (status_[body] & mode & 0x0f)
        return mode;
    // File names are the body number appended directly to dataDirectory_, with "l" marking the
    // light series: body 5 reads "5l.rsx" or "5.rsx".
    const std::string light = dataDirectory_ + std::to_string(body) + "l.rsx";
    const std::string full = dataDirectory_ + std::to_string(body) + ".rsx";
    std::string path = mode == 2 ? full : light;
    // If the file for the level asked cannot be opened, the other level's file is tried before
    // giving up.
    if (!Readable(path)) {
        const std::string other = mode == 2 ? light : full;
        if (!Readable(other)) {
            ReportFailure(path, "missing");
            // The series loaded before, if any, stay in use and keep their status.
            if (!planet_[body] || !planet_[body]->IsLoaded())
                status_[body] &= ~0x0f;
            return status_[body];
        }
        path = other;
        // The mode is flipped so the status records what was actually loaded: full asked, "5.rsx"
        // missing, "5l.rsx" present gives status bits 1.
        mode = mode == 2 ? 1 : 2;
    }
    auto fresh = std::make_unique<Planet>(path);
    // A new series replaces the old one only if it loaded; otherwise the previous series and
    // status stay as they were.
    if (fresh->IsLoaded()) {
        planet_[body] = std::move(fresh);
        status_[body] = (status_[body] & ~0x0f) | mode;
    } else {
        ReportFailure(path, fresh->LastRead() == Planet::kForeign ? "not a planet series file" : "damaged");
    }
    return status_[body];
}

void Planets::UnloadPlanet(int body)
{
    if (body < 0 || body > 8)
        return;
    // Body 0 has no series, so this only clears its status bits.
    planet_[body].reset();
    status_[body] &= ~0x0f;
}

bool Planets::IsAvailable(int body) const
{
    // Every body depends on series 3, because geocentric places subtract its position.
    const bool earth = planet_[3] && planet_[3]->IsLoaded();
    if (body == 0 || body == 3)
        return earth;
    if (body == 9)
        return earth && pluto_ && pluto_->IsLoaded();
    if (body < 1 || body > 8)
        return false;
    return earth && planet_[body] && planet_[body]->IsLoaded();
}

RectCoord Planets::HeliocentricPosition(const JulianDate& t, int body)
{
    // Pluto's position comes from its own model; without it the origin is returned.
    if (body == 9)
        return pluto_ ? pluto_->HeliocentricPosition(t) : RectCoord();
    // Body 0, the Sun, falls here and gets the origin, which is its heliocentric place;
    // GeocentricPosition then gives the negated Earth vector.
    if (body < 1 || body > 8 || !planet_[body] || !planet_[body]->IsLoaded())
        return RectCoord();
    // Julian millennia since J2000.0: centuries divided by 10.
    const double tau = t.CenturiesSinceJ2000(JulianDate::kDynamical) / 10.0;
    double v[3];
    // Three rectangular components, in au, on the series' ecliptic frame; they are rotated to the
    // equator below.
    planet_[body]->Evaluate(tau, v);
    // VSOP87 ecliptic of J2000.0 to the FK5 equator of J2000.0.
    const double x = v[0] + 0.00000044036 * v[1] - 0.000000190919 * v[2];
    const double y = -0.000000479966 * v[0] + 0.917482137087 * v[1] - 0.397776982902 * v[2];
    const double z = 0.397776982902 * v[1] + 0.917482137087 * v[2];
    return RectCoord(Distance(x, Distance::kAstronomicalUnits), Distance(y, Distance::kAstronomicalUnits),
                     Distance(z, Distance::kAstronomicalUnits), JulianDate(), Coord::Precessed);
}

Coord Planets::HeliocentricEquatorial(const JulianDate& t, int body)
{
    return Coord::AsEquatorial(HeliocentricPosition(t, body).ToSpherical());
}

Coord Planets::GeocentricPosition(const JulianDate& t, int body)
{
    // Geocentric vector: the body's heliocentric vector minus series 3's.
    const RectCoord g = HeliocentricPosition(t, body) - HeliocentricPosition(t, 3);
    return Coord::AsEquatorial(g.ToSpherical());
}

Angle Planets::SunLongitudeOfDate(const RectCoord& sun, const JulianDate& date)
{
    Coord s = Coord::ToEcliptic(Coord::AsEquatorial(sun.ToSpherical()));
    s.PrecessEcliptic(date);
    return s.Longitude();
}

Coord Planets::ApparentPosition(const JulianDate& date, int body)
{
    const RectCoord earth = HeliocentricPosition(date, 3);
    // The Sun's geocentric vector is the negated Earth vector.
    const RectCoord sun = earth.Negated();
    const RectCoord geo = HeliocentricPosition(date, body) - earth;
    const Coord g = Coord::AsEquatorial(geo.ToSpherical());
    // The apparent place is reduced using the Sun's ecliptic longitude of date, computed from that
    // vector.
    return Coord::AsEquatorial(Coord::Reduce(g, date, Coord::MaskApparentPlace, SunLongitudeOfDate(sun, date),
                                             Angle(), Angle()));
}

Distance Planets::TruncationError(int body) const
{
    if (body == 0)
        body = 3;
    // Pluto's estimate uses a fixed term count and amplitude, because its model is not read from a
    // series file.
    if (body == 9)
        return Distance(std::fabs(std::sqrt(106.0) * 212.0 * 6e-10), Distance::kAstronomicalUnits);
    if (body < 1 || body > 8 || !planet_[body] || !planet_[body]->IsLoaded())
        return Distance();
    // The error estimate uses the term count and last term's amplitude of the series selected by
    // (1, 1); with no terms it returns zero.
    const int n = planet_[body]->TermCount(1, 1);
    if (n == 0)
        return Distance();
    // Twice the square root of the count times the amplitude; 100 terms with a last amplitude of
    // 1e-8 give 2 x 10 x 1e-8 = 2e-7 au.
    return Distance(std::fabs(2.0 * std::sqrt(static_cast<double>(n)) * planet_[body]->Amplitude(1, 1, n)),
                    Distance::kAstronomicalUnits);
}

Angle Planets::SemiDiameter(const Coord& position, int body) const
{
    if (body < 0 || body >= kBodies)
        return Angle();
    // Distance in au; the Sun at 1 au gives its table value, 959.63".
    const double delta = position.Dist().Meters() * astro::kAuPerMetre;
    // The negated test also rejects a negative or NaN distance, not only zero.
    if (!(delta > 0.0)) {
        SolarDebugLine("Zero Distance when computing SemiDiameter");
        return Angle();
    }
    return Angle(kSemiDiameterAt1Au[body] / delta, Angle::kArcSeconds);
}

Angle Planets::StandardAltitude(const Coord& position, int body) const
{
    // Fixed refraction at the horizon (34') plus the upper limb: the Sun at 1 au gives about -34'
    // - 16.0' = -50'.
    return Angle(-34.0, Angle::kArcMinutes) - SemiDiameter(position, body);
}

RiseSetTransit* Planets::GetRiseSetTransit(int body, const JulianDate& t, const ObsSite& site, int level)
{
    if (body < 0 || body >= kBodies)
        return nullptr;
    const JulianDate midnight = site.MidnightOfNight(t);
    // Any level at or above kFullLevel is treated as full when checking the cache.
    const int wanted = level >= kFullLevel ? kFullLevel : kLightLevel;
    RiseSetTransit* cache = riseSet_[body].get();
    // The cache is reused only for the same local midnight, the same site apart from the
    // daylight-saving enquiry bit, and a level at least as high as the one wanted.
    if (cache && cache->Date() == midnight && cache->Site().SameSite(site) && cacheLevel_[body] >= wanted)
        return cache;
    ComputeRiseSetTransit(body, midnight, site, level);
    return riseSet_[body].get();
}

int Planets::ComputeRiseSetTransit(int body, const JulianDate& t, const ObsSite& site, int level)
{
    if (body < 0 || body >= kBodies)
        return 0;
    const bool full = level == kFullLevel;
    // The body's series are read again at the level asked (a reload that fails keeps the
    // series in use). Every geocentric place rests on the Earth's series too, which a full
    // computation brings to the full series; a light one leaves it as it is.
    auto reload = [&](int b) {
        // The old level bits are saved and cleared, so LoadPlanet's already-loaded check cannot
        // skip the read.
        const std::int32_t before = status_[b] & 0x0f;
        status_[b] &= ~0x0f;
        LoadPlanet(b, full ? 2 : 1);
        // If the reload fails but the previous series is still loaded, its level bits are put
        // back.
        if ((status_[b] & 0x0f) == 0 && b >= 1 && b <= 8 && planet_[b] && planet_[b]->IsLoaded())
            status_[b] |= before;
    };
    if (body != 9) {
        reload(body);
        // Pluto has no level bits of its own to set; the other bodies are marked with the level of
        // this computation.
        status_[body] |= full ? kFullLevel : kLightLevel;
    }
    if (full && body != 3)
        reload(3);
    // Without series the body would be placed at the Sun (or the Sun at the Earth): no times
    // rather than another body's.
    if (!IsAvailable(body)) {
        riseSet_[body].reset();
        return 0;
    }

    // Set only once the positions are about to be computed; the early returns above leave it
    // untouched.
    UpdateInProgress = 1;
    const JulianDate midnight = site.MidnightOfNight(t);
    const std::string dateText =
        site.ToLocal(midnight).Format(TimeDate::kClock24WithSeconds, TimeDate::kMonthDayYear, TimeDate::kTimeThenDate);
    SolarStatusProgress(0);
    SolarStatusMessage(std::string("Calculating ") + BodyName(body) + " Coordinates \u00b112hr for " + dateText);
    // Apparent places one day and half a day either side of midnight, with midnight itself
    // computed last; progress is reported after each.
    const Coord p1 = ApparentPosition(midnight - 1.0, body);
    SolarStatusProgress(20);
    const Coord p2 = ApparentPosition(midnight - 0.5, body);
    SolarStatusProgress(40);
    const Coord p4 = ApparentPosition(midnight + 0.5, body);
    SolarStatusProgress(60);
    const Coord p5 = ApparentPosition(midnight + 1.0, body);
    SolarStatusProgress(80);
    const Coord p3 = ApparentPosition(midnight, body);
    SolarStatusProgress(90);

    // The standard altitude uses the place half a day after midnight, so its semidiameter comes
    // from that distance.
    riseSet_[body] = std::make_unique<RiseSetTransit>(
        RiseSetTransit::FromNightPositions(p1, p2, p3, p4, p5, midnight, site, StandardAltitude(p4, body)));
    cacheLevel_[body] = full ? kFullLevel : kLightLevel;
    UpdateInProgress = 0;
    return 1;
}

Angle Planets::Elongation(const Coord& body, const Coord& sun)
{
    const double d1 = body.Dec().Radians(), d2 = sun.Dec().Radians();
    const double a1 = body.RA().Radians(), a2 = sun.RA().Radians();
    // Spherical law of cosines on the two equatorial places.
    return Angle::FromAcos(std::sin(d1) * std::sin(d2) + std::cos(d1) * std::cos(d2) * std::cos(a1 - a2), 1);
}

Angle Planets::PhaseAngle(const Coord& body, const Coord& sun)
{
    const double psi = Elongation(body, sun).Radians();
    const double delta = body.Dist().Meters();
    const double r = sun.Dist().Meters();
    // Needs the body's distance from the Earth and the Earth-Sun distance in the same unit; both
    // are in metres here.
    return Angle::FromAtan2(r * std::sin(psi), delta - r * std::cos(psi));
}

double Planets::IlluminatedFraction(const Coord& body, const Coord& sun)
{
    // Phase angle 0 gives 1 (full) and 90 degrees gives 0.5.
    return (1.0 + std::cos(PhaseAngle(body, sun).Radians())) / 2.0;
}

Angle Planets::BrightLimbAngle(const Coord& body, const Coord& sun)
{
    const double a0 = sun.RA().Radians(), d0 = sun.Dec().Radians();
    const double a = body.RA().Radians(), d = body.Dec().Radians();
    // Angle of the bright limb measured from the body toward the Sun.
    return Angle::FromAtan2(std::cos(d0) * std::sin(a0 - a),
                            std::sin(d0) * std::cos(d) - std::cos(d0) * std::sin(d) * std::cos(a0 - a));
}

Angle Planets::Parallax(const Coord& position)
{
    return Angle::HorizontalParallax(position.Dist().Meters());
}

Angle Planets::MoonStandardAltitude(const Coord& moon)
{
    // Parallax 57' gives 0.7275 x 57' - 34' = 7.5'.
    return Parallax(moon) * 0.7275 - Angle(34.0, Angle::kArcMinutes);
}

Magnitude Planets::VisualMagnitude(const Coord& body, const Coord& sun, int number)
{
    // Body 0 has a fixed magnitude; body 3 and numbers outside the switch give Magnitude().
    if (number == 0)
        return Magnitude(-26.8, Magnitude::kNoValue);
    const RectCoord b = body.ToRect();
    const RectCoord s = sun.ToRect();
    const double delta = Length(b);
    const double r = Length(s - b);
    const double i = PhaseAngle(body, sun).Radians() * astro::kDegreesPerRadian;
    // r is the Sun-body distance and delta the Earth-body distance, both in au; a product that is
    // not positive yields L = 0 instead of a log error.
    const double L = (r * delta > 0.0) ? 5.0 * std::log10(r * delta) : 0.0;
    double v;
    // For body 6, with r = 5.2 and delta = 4.2, L = 5 log10(21.84) = 6.70, so at phase angle 0 v
    // is about -2.7.
    switch (number) {
    case 1: v = L - 0.42 + 0.038 * i - 0.000273 * i * i + 2e-6 * i * i * i; break;
    case 2: v = L - 4.40 + 0.0009 * i + 0.000239 * i * i - 6.5e-7 * i * i * i; break;
    case 4: v = L - 1.52 + 0.016 * i; break;
    case 5: v = L - 9.40 + 0.005 * i; break;
    case 6: v = L - 8.68 + 0.044 * i; break;
    case 7: v = L - 7.19; break;
    case 8: v = L - 6.87; break;
    case 9: v = L - 1.00; break;
    default: return Magnitude();
    }
    return Magnitude(v, Magnitude::kNoValue);
}
