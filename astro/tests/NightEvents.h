// The night's rise, transit and set of the Sun, of twilight and of the Moon as the program's
// clock makes them each night, and the delivered series they come from, for the tests of the
// astronomy and of the layers above it.
#pragma once

#include "astro/Angle.h"
#include "astro/Coord.h"
#include "astro/JulianDate.h"
#include "astro/Moon.h"
#include "astro/ObsSite.h"
#include "astro/Planets.h"
#include "astro/RiseSetTransit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace astrotest {

enum class NightBody { kSun, kTwilight, kMoon };

// The events of the night whose local midnight is given, at site: from five apparent places
// half a day apart around the midnight, fitted to the night. The Sun's at its standard
// altitude (-0.833 degrees), twilight's at -18.833 degrees, the Moon's at its own altitude
// at the midnight (from its parallax).
inline RiseSetTransit NightEvents(NightBody body, Moon& moon, Planets& planets, const JulianDate& midnight,
                                  const ObsSite& site)
{
    Coord p[5];
    for (int i = 0; i < 5; ++i) {
        const JulianDate t = midnight + (i - 2) * 0.5;
        p[i] = body == NightBody::kMoon ? moon.ApparentPosition(t) : planets.ApparentPosition(t, 0);
    }
    const Angle h0 = body == NightBody::kMoon ? moon.RiseSetAltitude(midnight)
                                              : Angle(body == NightBody::kSun ? -0.833 : -18.833, Angle::kDegrees);
    return RiseSetTransit::FromNightPositions(p[0], p[1], p[2], p[3], p[4], midnight, site, h0);
}

// A night at a place on a fixed zone (the local clock of that date): the site, and the local
// midnight of the night whose evening is given.
struct PlaceAndNight {
    const char* what;
    double latitude, longitudeEast, zone;
    int year, month, day;  // the evening of the night
    ObsSite Site() const
    {
        return ObsSite(Angle(-longitudeEast, Angle::kDegrees), Angle(latitude, Angle::kDegrees), what, zone,
                       Distance());
    }
    JulianDate Midnight() const
    {
        const ObsSite site = Site();
        return site.MidnightOfNight(site.LocalToUT(TimeDate(year, month, day, 20, 0, 0)));
    }
};

// The Moon through one noon-to-noon night, found without the night's table of places or its
// search: its altitude and hour angle from its own place computed afresh every minute from the
// local noon before the midnight to the local noon after, each read on the site's clock of that
// noon (a night in which the clock moves is an hour shorter or longer), each crossing placed by
// linear interpolation between the minutes.
struct MoonNightScan {
    double start = 0, end = 0;                      // the night's two noons, Julian days
    std::vector<std::pair<double, double>> above;  // spans above the rising altitude, Julian days
    std::vector<double> transits;                   // upper transits, Julian days
    // Whether t (Julian day) lies in a span above the rising altitude.
    bool Above(double t) const
    {
        for (const auto& [from, to] : above)
            if (t >= from && t <= to) return true;
        return false;
    }
    // Days from t to the nearest rise or set.
    double FromCrossing(double t) const
    {
        double nearest = 1.0;
        for (const auto& [from, to] : above)
            nearest = std::min({nearest, std::fabs(t - from), std::fabs(t - to)});
        return nearest;
    }
};

inline MoonNightScan ScanMoonNight(Moon& moon, const ObsSite& site, const JulianDate& midnight)
{
    const double h0 = moon.RiseSetAltitude(midnight).Radians();
    const TimeDate local = site.ToLocal(midnight);
    const JulianDate day(TimeDate(local.year, local.month, local.day, 0, 0, 0));
    MoonNightScan scan;
    scan.start = site.LocalToUT((day - 0.5).Calendar()).JD();
    scan.end = site.LocalToUT((day + 0.5).Calendar()).JD();
    const int minutes = static_cast<int>(std::lround((scan.end - scan.start) * 1440));
    double prevHeight = 0, prevHa = 0, from = scan.start;
    for (int k = 0; k <= minutes; ++k) {
        const double t = scan.start + double(k) / 1440;
        const JulianDate jd(t, JulianDate::kJulianDay);
        const Coord p = moon.ApparentPosition(jd);
        const double height = site.Altitude(jd, p).Radians() - h0;
        const double ha = Angle::WrappedSigned(site.LocalSiderealTime(jd).Radians() - p.RA().Radians()).Radians();
        const auto between = [&](double a, double b) { return t - (b / (b - a)) / 1440; };
        if (k > 0) {
            if (prevHeight < 0 && height >= 0) from = between(prevHeight, height);
            if (prevHeight >= 0 && height < 0) scan.above.emplace_back(from, between(prevHeight, height));
            if (prevHa < 0 && ha >= 0 && ha - prevHa < 1.0) scan.transits.push_back(between(prevHa, ha));
        }
        if (k == minutes && height >= 0) scan.above.emplace_back(from, t);
        prevHeight = height;
        prevHa = ha;
    }
    return scan;
}

// The Moon's low-resolution series and the Sun's, read from a program directory.
struct SunAndMoonSeries {
    explicit SunAndMoonSeries(const std::string& dir) : moon(dir), planets(dir)
    {
        moonLoaded = moon.LoadLowRes() == 1;
        planets.LoadPlanet(0, 1);
    }
    // Fails naming the series that did not load.
    ::testing::AssertionResult Loaded() const
    {
        if (!moonLoaded)
            return ::testing::AssertionFailure() << "the Moon's low-resolution series did not load";
        if (!planets.IsAvailable(0))
            return ::testing::AssertionFailure() << "the Sun's series did not load";
        return ::testing::AssertionSuccess();
    }

    Moon moon;
    Planets planets;
    bool moonLoaded = false;
};

} // namespace astrotest
