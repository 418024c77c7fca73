#include "astro/RiseSetTransit.h"
#include "astro/TrigSeries.h"
#include "astro/tests/NightEvents.h"
#include "framework/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

namespace {

Coord Eq(double raDeg, double decDeg)
{
    return Coord::Equatorial(Angle(raDeg, Angle::kDegrees), Angle(decDeg, Angle::kDegrees), Distance(), JulianDate(), Coord::Precessed);
}

// A site at the latitude given, longitude in degrees west.
ObsSite Site(double latitude, double longitudeWest = 0.0)
{
    return ObsSite(Angle(longitudeWest, Angle::kDegrees), Angle(latitude, Angle::kDegrees), "test", 0.0, Distance());
}

double HoursOfDay(const JulianDate& jd, const JulianDate& day)
{
    return (jd.JD() - day.JD()) * 24.0;
}

TEST(RiseSetTransit, DefaultObjectIsNotComputed)
{
    RiseSetTransit r;
    EXPECT_EQ(r.Status(), RiseSetTransit::kNotComputed);
    const Coord p = r.PositionAt(JulianDate(2460000.5, JulianDate::kJulianDay));
    EXPECT_EQ(p.RA().Radians(), 0.0);
    EXPECT_EQ(p.Dist().Meters(), 0.0);
    EXPECT_EQ(p.Flags(), 0x24u);
    EXPECT_EQ(r.RisePosition().Flags(), 0x24u);
}

TEST(RiseSetTransit, StatusOfAFixedPosition)
{
    const JulianDate date(2460000.5, JulianDate::kJulianDay);
    struct Case { double dec, latitude, h0; int status; } cases[] = {
        {90, 30, -0.5667, RiseSetTransit::kAlwaysAbove},
        {90, -30, -0.5667, RiseSetTransit::kAlwaysBelow},
        {0, 0, 90, RiseSetTransit::kAlwaysBelow},   // (sin h0 - s) / c exactly 1
        {0, 0, -90, RiseSetTransit::kAlwaysAbove},  // exactly -1
        {20, 40, -0.5667, RiseSetTransit::kRisesAndSets},
        {-60, 40, -0.5667, RiseSetTransit::kAlwaysBelow},
        {0, 90, -0.5667, RiseSetTransit::kAlwaysAbove}, // site at the pole
        {-10, 90, -0.5667, RiseSetTransit::kAlwaysBelow},
    };
    for (const auto& c : cases) {
        const RiseSetTransit r = RiseSetTransit::FromFixedPosition(Eq(100, c.dec), date, Site(c.latitude), Angle(c.h0, Angle::kDegrees));
        EXPECT_EQ(r.Status(), c.status) << c.dec << " " << c.latitude << " " << c.h0;
        EXPECT_TRUE(std::isfinite(r.Transit().JD()));
    }
}

TEST(RiseSetTransit, FixedPositionEventsLieWithinHalfADay)
{
    const JulianDate date(2460000.5, JulianDate::kJulianDay);
    for (double ra = 0; ra < 360; ra += 30) {
        const RiseSetTransit r = RiseSetTransit::FromFixedPosition(Eq(ra, 10), date, Site(45, 100), Angle(-0.5667, Angle::kDegrees));
        ASSERT_EQ(r.Status(), RiseSetTransit::kRisesAndSets);
        for (const JulianDate* e : {&r.Rise(), &r.Transit(), &r.Set()})
            EXPECT_LE(std::fabs(e->JD() - date.JD()), 0.5 + 1e-3) << ra;
        // The body is at the standard altitude at rise and set, highest at transit.
        RiseSetTransit copy = r;
        EXPECT_NEAR(copy.AltitudeAt(r.Rise()).Degrees(), -0.5667, 0.02) << ra;
        EXPECT_NEAR(copy.AltitudeAt(r.Set()).Degrees(), -0.5667, 0.02) << ra;
        EXPECT_NEAR(copy.AltitudeAt(r.Transit()).Degrees(), 90 - 45 + 10, 0.01) << ra;
    }
}

// One night serves a whole catalogue: nothing of one position carries over to the next, so each
// comes out as it would from a night of its own, whatever came before it.
TEST(RiseSetTransit, OneNightServesManyPositions)
{
    const JulianDate date(2460676.7083, JulianDate::kJulianDay);
    const ObsSite site = Site(42.3333, 71.0833);
    const Angle h0(RiseSetTransit::kStarStandardAltitudeDegrees, Angle::kDegrees);
    const RiseSetTransit::Night night(date, site, h0);
    const double positions[][2] = {{10, 80}, {100, 20}, {250, -60}, {330, -10}, {10, 80}, {45, 47.6}, {200, 0}};
    int statuses[3] = {};
    for (const auto& p : positions) {
        const RiseSetTransit shared = night.FixedPosition(Eq(p[0], p[1]));
        const RiseSetTransit own = RiseSetTransit::FromFixedPosition(Eq(p[0], p[1]), date, site, h0);
        EXPECT_EQ(shared.Status(), own.Status()) << p[0] << " " << p[1];
        EXPECT_EQ(shared.Rise().JD(), own.Rise().JD()) << p[0] << " " << p[1];
        EXPECT_EQ(shared.Transit().JD(), own.Transit().JD()) << p[0] << " " << p[1];
        EXPECT_EQ(shared.Set().JD(), own.Set().JD()) << p[0] << " " << p[1];
        EXPECT_EQ(shared.Site(), site);
        EXPECT_EQ(shared.Date(), date);
        ++statuses[shared.Status()];
    }
    // Circumpolar, never rising and rising and setting all met.
    EXPECT_GT(statuses[RiseSetTransit::kRisesAndSets], 0);
    EXPECT_GT(statuses[RiseSetTransit::kAlwaysAbove], 0);
    EXPECT_GT(statuses[RiseSetTransit::kAlwaysBelow], 0);
}

TEST(RiseSetTransit, IsForDateWithinOneDay)
{
    const JulianDate date(2460000.5, JulianDate::kJulianDay);
    const RiseSetTransit r = RiseSetTransit::FromFixedPosition(Eq(10, 10), date, Site(45), Angle(-0.5667, Angle::kDegrees));
    EXPECT_TRUE(r.IsForDate(date + 0.99));
    EXPECT_TRUE(r.IsForDate(date - 0.99));
    EXPECT_FALSE(r.IsForDate(date + 1.0));
}

// Meeus, example 15.a: Venus at Boston, 1988 March 20, from its places at 0h TD on March 19,
// 20 and 21 (rise 12h25m, transit 19h41m, set 2h55m UT). The events are looked for within half
// a day of the date, so the date is the noon of March 20 and the samples are interpolated to it.
TEST(RiseSetTransit, MeeusExample15a)
{
    const JulianDate day = JulianDate::FromCalendar(1988, 3, 20, 0, 0, 0);
    const JulianDate noon = day + 0.5;
    const ObsSite boston = Site(42.3333, 71.0833);
    PositionTable t = PositionTable::FromThree(day, 1.0, Eq(40.68021, 18.04761), Eq(41.73129, 18.44092),
                                               Eq(42.78204, 18.82742));
    RiseSetTransit r = RiseSetTransit::FromThreePositions(t.At(noon - 1.0), t.At(noon), t.At(noon + 1.0), noon, boston,
                                                          Angle(-0.5667, Angle::kDegrees));
    ASSERT_EQ(r.Status(), RiseSetTransit::kRisesAndSets);
    EXPECT_NEAR(HoursOfDay(r.Rise(), day), 12 + 25.4 / 60, 1.0 / 60);
    EXPECT_NEAR(HoursOfDay(r.Transit(), day), 19 + 40.5 / 60, 1.0 / 60);
    EXPECT_NEAR(HoursOfDay(r.Set(), day), 2 + 54.7 / 60, 1.0 / 60);
    EXPECT_EQ(r.Positions().Kind(), PositionTable::kThree);

    RiseSetTransit five = RiseSetTransit::FromPositions(t.At(noon - 1.0), t.At(noon - 0.5), t.At(noon), t.At(noon + 0.5),
                                                        t.At(noon + 1.0), noon, boston, Angle(-0.5667, Angle::kDegrees));
    EXPECT_NEAR(five.Rise().JD(), r.Rise().JD(), 1.0 / 1440);
    EXPECT_NEAR(five.Set().JD(), r.Set().JD(), 1.0 / 1440);
    EXPECT_NEAR(five.Transit().JD(), r.Transit().JD(), 1.0 / 1440);
    EXPECT_NEAR(five.AltitudeAt(five.Rise()).Degrees(), -0.5667, 0.01);
    EXPECT_NEAR(five.RisePosition().RA().Degrees(), 42.27, 0.05); // interpolated at the rise
}

// Positions straddling the pole of a site keep every result finite.
TEST(RiseSetTransit, ResultsStayFiniteNearThePole)
{
    const JulianDate date(2460000.5, JulianDate::kJulianDay);
    const ObsSite site = Site(89.9999);
    const Coord p = Eq(10, 0.1);
    const RiseSetTransit r = RiseSetTransit::FromPositions(p, p, p, p, p, date, site, Angle(0.0));
    EXPECT_TRUE(std::isfinite(r.Rise().JD()));
    EXPECT_TRUE(std::isfinite(r.Set().JD()));
    EXPECT_TRUE(std::isfinite(r.Transit().JD()));
}

// The night's events at sites from mid latitudes to both polar regions, against an independent
// ephemeris: the Sun's and Moon's places from libnova (its own ELP 2000-82 and solar theory,
// precessed from J2000 to the date, nutation added), their altitude from its apparent sidereal
// time sampled every 15 seconds over the noon-to-noon night, each crossing of the standard
// altitude (the Moon's from its parallax at each instant) found by bisection. Times are
// hours from the night's local midnight (negative: the evening before); NaN: no such event in
// the night. The fixed zones are the local clocks of those dates.
TEST(RiseSetTransitNight, EventsOfTheNightAgreeWithAnIndependentEphemeris)
{
    const std::string dir = testsupport::ProgramDataDir("elplores.rsx");
    STELLUM_REQUIRE_DATA(dir);
    astrotest::SunAndMoonSeries series(dir);
    ASSERT_TRUE(series.Loaded());

    using Body = astrotest::NightBody;
    constexpr Body kSun = Body::kSun, kMoon = Body::kMoon, kTwilight = Body::kTwilight;
    const double none = std::numeric_limits<double>::quiet_NaN();
    using R = RiseSetTransit;
    struct Case {
        astrotest::PlaceAndNight night;
        Body body;
        int status;
        double rise, set, transit;
    };
    const Case cases[] = {
        {{"Washington Sun", 38.9, -77.0, -4, 2025, 6, 15}, kSun, R::kRisesAndSets, 5.703, -3.413, -10.856},
        {{"Washington Moon", 38.9, -77.0, -4, 2025, 6, 15}, kMoon, R::kRisesAndSets, 0.117, 10.736, 5.354},
        {{"Sydney Sun", -33.87, 151.21, 10, 2025, 6, 15}, kSun, R::kRisesAndSets, 6.977, -7.117, 11.931},
        {{"Sydney Moon", -33.87, 151.21, 10, 2025, 6, 15}, kMoon, R::kRisesAndSets, -3.546, 10.649, 3.629},
        // The first sunrise after the polar night, and no sunset in the night.
        {{"Tromso Sun 14 January", 69.65, 18.96, 1, 2025, 1, 14}, kSun, R::kRisesAndSets, 11.407, none, 11.894},
        {{"Tromso twilight 14 January", 69.65, 18.96, 1, 2025, 1, 14}, kTwilight, R::kRisesAndSets, 6.061, -6.296,
         11.894},
        // The last sunset before the polar night, just after noon, and no sunrise before the
        // next noon; the night after, none at all.
        {{"Tromso Sun 26 November", 69.65, 18.96, 1, 2025, 11, 26}, kSun, R::kRisesAndSets, none, -11.979, 11.531},
        {{"Tromso Sun 27 November", 69.65, 18.96, 1, 2025, 11, 27}, kSun, R::kAlwaysBelow, none, none, 11.537},
        {{"Tromso Moon 14 January", 69.65, 18.96, 1, 2025, 1, 14}, kMoon, R::kAlwaysAbove, none, none, 0.863},
        // Up 5.5 hours from 06:30 to noon.
        {{"Longyearbyen Moon 23 April", 78.22, 15.65, 2, 2025, 4, 23}, kMoon, R::kRisesAndSets, 6.500, none, 9.935},
        {{"Longyearbyen Moon 20 April", 78.22, 15.65, 2, 2025, 4, 20}, kMoon, R::kAlwaysBelow, none, none, 7.429},
        // Sets at 01:11 and does not rise again before noon.
        {{"McMurdo Moon 5 January", -77.85, 166.67, 13, 2025, 1, 5}, kMoon, R::kRisesAndSets, none, 1.190, -5.582},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.night.what);
        const ObsSite site = c.night.Site();
        const JulianDate midnight = c.night.Midnight();
        const R r = astrotest::NightEvents(c.body, series.moon, series.planets, midnight, site);
        auto hours = [&](const JulianDate& t) { return (t.JD() - midnight.JD()) * 24.0; };
        // A minute, for the two ephemerides' differences where the body crosses steeply; more
        // where it grazes the horizon at a polar site.
        const double tolerance = std::fabs(c.night.latitude) > 60 ? 4.0 / 60 : 1.0 / 60;
        EXPECT_EQ(r.Status(), c.status);
        EXPECT_EQ(r.HasRise(), !std::isnan(c.rise));
        EXPECT_EQ(r.HasSet(), !std::isnan(c.set));
        if (r.HasRise() && !std::isnan(c.rise)) {
            EXPECT_NEAR(hours(r.Rise()), c.rise, tolerance);
        }
        if (r.HasSet() && !std::isnan(c.set)) {
            EXPECT_NEAR(hours(r.Set()), c.set, tolerance);
        }
        if (!std::isnan(c.transit)) {
            EXPECT_NEAR(hours(r.Transit()), c.transit, 1.0 / 60);
        }
        // Every event of the night lies inside it, and the body is above its standard
        // altitude from Rise to Set.
        if (r.Status() == R::kRisesAndSets) {
            for (const JulianDate& t : {r.Rise(), r.Set()}) {
                EXPECT_GE(hours(t), -12.0);
                EXPECT_LE(hours(t), 12.0);
            }
        }
    }
}

// The Moon's transit and its spans above the horizon against a minute-by-minute scan of its
// altitude and hour angle from its own places: a night without an upper transit (its transits
// fall just before and just after it) has none, and every span above the rising altitude is
// kept, also on the polar nights when the Moon grazes the horizon and rises or sets twice.
TEST(RiseSetTransitNight, MoonTransitAndSpansAboveTheHorizonAgreeWithAScan)
{
    const std::string dir = testsupport::ProgramDataDir("elplores.rsx");
    STELLUM_REQUIRE_DATA(dir);
    astrotest::SunAndMoonSeries series(dir);
    ASSERT_TRUE(series.Loaded());

    struct Case {
        astrotest::PlaceAndNight night;
        bool transit;
        int spans;
    };
    const Case cases[] = {
        // Up all night; its transits at 11:49 on the 27th and 12:47 on the 28th.
        {{"McMurdo 27 January 2025", -77.85, 166.67, 13, 2025, 1, 27}, false, 1},
        {{"McMurdo 28 January 2025", -77.85, 166.67, 13, 2025, 1, 28}, true, 1},
        {{"Sydney 28 January 2025", -33.87, 151.21, 11, 2025, 1, 28}, false, 2},
        // The transit at 11:52, eight minutes before the night ends.
        {{"Sydney 27 January 2025", -33.87, 151.21, 11, 2025, 1, 27}, true, 2},
        // Sets at 12:03, rises at 07:18, sets again at 09:36.
        {{"McMurdo 10 June 2026", -77.85, 166.67, 12, 2026, 6, 10}, true, 2},
        // Rises at 12:14, sets at 06:20, rises again at 10:28.
        {{"McMurdo 16 June 2024", -77.85, 166.67, 12, 2024, 6, 16}, true, 2},
    };
    const double oneMinute = 1.0 / 1440;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.night.what);
        const ObsSite site = c.night.Site();
        const JulianDate midnight = c.night.Midnight();
        const RiseSetTransit r =
            astrotest::NightEvents(astrotest::NightBody::kMoon, series.moon, series.planets, midnight, site);
        const astrotest::MoonNightScan scan = astrotest::ScanMoonNight(series.moon, site, midnight);

        ASSERT_EQ(scan.transits.size(), c.transit ? 1u : 0u);
        EXPECT_EQ(r.HasTransit(), c.transit);
        if (c.transit) {
            EXPECT_NEAR(r.Transit().JD(), scan.transits[0], oneMinute);
        }
        ASSERT_EQ(scan.above.size(), std::size_t(c.spans));
        ASSERT_EQ(r.PeriodCount(), c.spans);
        for (int i = 0; i < c.spans; ++i) {
            EXPECT_NEAR(r.PeriodAt(i).begin, scan.above[i].first, oneMinute) << "span " << i;
            EXPECT_NEAR(r.PeriodAt(i).end, scan.above[i].second, oneMinute) << "span " << i;
        }
    }
}

// On a night the clock moves the night runs from the local noon on the clock of that noon to
// the next local noon on the clock of that one: Troll moves from +00 to +02 and Haparanda from
// +01 to +02 at 01:00 UT on the last Sunday of March (nights of 22 and 23 hours), Haparanda
// back at 01:00 UT on the last Sunday of October (25 hours). The Moon's transit and its spans
// above the horizon are the ones a scan of that night finds, and the transit's local reading
// lies between the two noons.
TEST(RiseSetTransitNight, MoonOnNightsTheClockMovesAgreesWithAScanOfThatNight)
{
    const std::string dir = testsupport::ProgramDataDir("elplores.rsx");
    STELLUM_REQUIRE_DATA(dir);
    astrotest::SunAndMoonSeries series(dir);
    ASSERT_TRUE(series.Loaded());

    const struct {
        const char* what;
        double latitude, longitudeEast;
        const char* zone;
        int year, month, day;  // the evening of the night
        double hours;          // the night's length
    } cases[] = {
        // No transit in either night: the ones before and after fall outside them.
        {"Troll 29 March 2025", -72.0114, 2.5350, "Antarctica/Troll", 2025, 3, 29, 22},
        {"Haparanda 29 March 2025", 65.8355, 24.1368, "Europe/Stockholm", 2025, 3, 29, 23},
        // A transit in the hours after the night's end, on the next night's clock.
        {"Troll 30 March 2030", -72.0114, 2.5350, "Antarctica/Troll", 2030, 3, 30, 22},
        {"Haparanda 25 March 2028", 65.8355, 24.1368, "Europe/Stockholm", 2028, 3, 25, 23},
        // A transit in the night's last hour, which the clock repeats.
        {"Haparanda 26 October 2030", 65.8355, 24.1368, "Europe/Stockholm", 2030, 10, 26, 25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ObsSite site(Angle(-c.longitudeEast, Angle::kDegrees), Angle(c.latitude, Angle::kDegrees), c.what, 0,
                     Distance());
        site.SetSystemZone(c.zone);
        ASSERT_TRUE(site.FollowsSystemZone());
        const JulianDate midnight = site.MidnightOfNight(site.LocalToUT(TimeDate(c.year, c.month, c.day, 20, 0, 0)));
        const RiseSetTransit r =
            astrotest::NightEvents(astrotest::NightBody::kMoon, series.moon, series.planets, midnight, site);
        const astrotest::MoonNightScan scan = astrotest::ScanMoonNight(series.moon, site, midnight);
        ASSERT_NEAR((scan.end - scan.start) * 24, c.hours, 1e-6);

        const double oneMinute = 1.0 / 1440;
        ASSERT_LE(scan.transits.size(), 1u);
        EXPECT_EQ(r.HasTransit(), scan.transits.size() == 1);
        if (r.HasTransit() && !scan.transits.empty()) {
            EXPECT_NEAR(r.Transit().JD(), scan.transits[0], oneMinute);
            const TimeDate shown = r.TransitLocal();
            const TimeDate firstNoon(c.year, c.month, c.day, 12, 0, 0);
            const TimeDate secondNoon = (JulianDate(firstNoon) + 1.0).Calendar();
            EXPECT_TRUE(!(shown < firstNoon) && shown < secondNoon)
                << shown.Format(TimeDate::kClock24WithSeconds, TimeDate::kNumericYear4, TimeDate::kDateThenTime);
        }
        ASSERT_EQ(r.PeriodCount(), int(scan.above.size()));
        for (int i = 0; i < r.PeriodCount(); ++i) {
            EXPECT_NEAR(r.PeriodAt(i).begin, scan.above[i].first, oneMinute) << "span " << i;
            EXPECT_NEAR(r.PeriodAt(i).end, scan.above[i].second, oneMinute) << "span " << i;
        }
    }
}

// The rise, transit and set of one fixed position as the catalogue's night first worked them
// out (Meeus 15.1-15.2 with one correction of the rise and set), step for step: the reference
// that a faster night must agree with.
struct ReferenceEvents {
    int status;
    double rise, transit, set;  // Julian days
};

ReferenceEvents ReferenceFixedEvents(const Coord& position, const JulianDate& date, const ObsSite& site, double h0)
{
    constexpr double kSiderealRate = 1.00273790935;
    const auto wrap = [](double r) { return Angle::WrappedSigned(r).Radians(); };
    const auto days = [](double r) { return Angle(r).DayFraction(); };
    const double phi = site.Position().Latitude().Radians(), sinPhi = std::sin(phi), cosPhi = std::cos(phi);
    const double L = site.Position().Longitude().Radians();
    const double theta0 = date.GreenwichMeanSiderealTime().Radians();
    const double alpha = position.RA().Radians(), delta = position.Dec().Radians();
    const double sinDelta = std::sin(delta), cosDelta = std::cos(delta);

    int status = RiseSetTransit::kAlwaysAbove;
    double H0 = 0.0;
    const double c = cosPhi * cosDelta;
    if (c != 0.0) {
        const double x = (std::sin(h0) - sinPhi * sinDelta) / c;
        if (x >= 1.0)
            status = RiseSetTransit::kAlwaysBelow;
        else if (x > -1.0) {
            H0 = Angle::FromAcos(x, 1).Radians();
            status = RiseSetTransit::kRisesAndSets;
        }
    } else if (std::fabs(delta - phi) >= astro::kTwoPi / 4) {
        status = RiseSetTransit::kAlwaysBelow;
    }

    double m[3];
    m[0] = wrap(alpha + L - theta0);
    H0 = wrap(H0);
    m[1] = wrap(m[0] - H0);
    m[2] = wrap(m[0] + H0);
    double H[3];
    for (int i = 0; i < 3; ++i)
        H[i] = theta0 + kSiderealRate * m[i] - L - alpha;
    m[0] -= wrap(H[0]);
    ReferenceEvents e{status, 0.0, (date + days(m[0])).JD(), 0.0};
    if (status == RiseSetTransit::kRisesAndSets) {
        double sinH[2], cosH[2];
        SinesAndCosines(H + 1, 2, sinH, cosH);
        for (int i = 1; i <= 2; ++i) {
            const double v = sinPhi * sinDelta + cosPhi * cosDelta * cosH[i - 1];
            const double h = std::asin(v > 1.0 ? 1.0 : (v < -1.0 ? -1.0 : v));
            const double divisor = cosDelta * cosPhi * sinH[i - 1];
            if (std::fabs(divisor) >= 1e-12)
                m[i] += (h - h0) / divisor;
        }
        e.rise = (date + days(m[1])).JD();
        e.set = (date + days(m[2])).JD();
    }
    return e;
}

// The NGC 2000.0 positions as the raw catalogue gives them (J2000, as they stand).
std::vector<Coord> CataloguePositions(const std::string& raw)
{
    std::vector<Coord> positions;
    std::ifstream in(raw + "ngc2000/ngc2000.dat");
    for (std::string l; std::getline(in, l);) {
        if (l.size() < 26)
            continue;
        const double ra = std::atof(l.substr(10, 2).c_str()) + std::atof(l.substr(13, 4).c_str()) / 60.0;
        const double dec = (l[19] == '-' ? -1 : 1) *
                           (std::atof(l.substr(20, 2).c_str()) + std::atof(l.substr(23, 2).c_str()) / 60.0);
        positions.push_back(Coord::Equatorial(Angle(ra, Angle::kHours), Angle(dec, Angle::kDegrees), Distance(),
                                              JulianDate(), 0));
    }
    return positions;
}

// The whole catalogue's rise, transit and set for one night, at sites from the equator to the
// high Arctic in summer and winter and in the south, agree with the reference as the planner
// prints them: the same status, and the same local clock time to the minute.
TEST(RiseSetTransitNight, WholeCatalogueAgreesWithTheReferenceToThePrintedMinute)
{
    const std::string raw = testsupport::RawDataDir();
    STELLUM_REQUIRE_DATA(raw);
    const std::vector<Coord> positions = CataloguePositions(raw);
    ASSERT_GT(positions.size(), 13000u);

    struct Case {
        const char* what;
        double latitude, longitudeEast, zone;
        int year, month, day;  // the evening of the night
    } const cases[] = {
        {"Boston", 42.3333, -71.0833, -5, 2024, 12, 31},
        {"Quito", -0.18, -78.47, -5, 2025, 3, 20},
        {"Santiago", -33.45, -70.67, -4, 2025, 6, 21},
        {"Tromso winter", 69.65, 18.96, 1, 2025, 12, 21},
        {"Tromso summer", 69.65, 18.96, 2, 2025, 6, 21},
        {"Longyearbyen", 78.22, 15.65, 1, 2026, 2, 10},
    };
    const Angle h0(RiseSetTransit::kStarStandardAltitudeDegrees, Angle::kDegrees);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ObsSite site(Angle(-c.longitudeEast, Angle::kDegrees), Angle(c.latitude, Angle::kDegrees), c.what,
                           c.zone, Distance());
        const JulianDate midnight = site.MidnightOfNight(site.LocalToUT(TimeDate(c.year, c.month, c.day, 20, 0, 0)));
        const auto printed = [&](double jd) {
            return site.ToLocal(JulianDate(jd, JulianDate::kJulianDay))
                .Format(TimeDate::kClock24, TimeDate::kDecimalYear, TimeDate::kTimeOnly);
        };
        const RiseSetTransit::Night night(midnight, site, h0);
        int statuses[3] = {}, differences = 0;
        for (std::size_t i = 0; i < positions.size() && differences < 10; ++i) {
            const RiseSetTransit r = night.FixedPosition(positions[i]);
            const ReferenceEvents e = ReferenceFixedEvents(positions[i], midnight, site, h0.Radians());
            const bool same = r.Status() == e.status && printed(r.Transit().JD()) == printed(e.transit) &&
                              (e.status != RiseSetTransit::kRisesAndSets ||
                               (printed(r.Rise().JD()) == printed(e.rise) && printed(r.Set().JD()) == printed(e.set)));
            if (!same) {
                ++differences;
                ADD_FAILURE() << "catalogue line " << i + 1 << ": status " << r.Status() << " (" << e.status
                              << "), rise " << printed(r.Rise().JD()) << " (" << printed(e.rise) << "), transit "
                              << printed(r.Transit().JD()) << " (" << printed(e.transit) << "), set "
                              << printed(r.Set().JD()) << " (" << printed(e.set) << ")";
            }
            ++statuses[r.Status()];
        }
        // Each site meets objects that rise and set; the high ones circumpolar and never-rising ones too.
        EXPECT_GT(statuses[RiseSetTransit::kRisesAndSets], 0);
        if (std::fabs(c.latitude) > 30) {
            EXPECT_GT(statuses[RiseSetTransit::kAlwaysAbove], 0);
            EXPECT_GT(statuses[RiseSetTransit::kAlwaysBelow], 0);
        }
    }
}

} // namespace
