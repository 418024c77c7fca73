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

#include <string>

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
