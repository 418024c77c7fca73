#include "astro/Moon.h"
#include "astro/Planet.h"
#include "astro/Planets.h"
#include "astro/RiseSetTransit.h"
#include "astro/SolarReport.h"
#include "framework/stream/PStream.h"
#include "framework/testsupport/TestSupport.h"
#include "globals/Globals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

using testsupport::TempDir;

namespace {

std::vector<std::string> gMessages;
std::vector<std::string> gDebug;
void RecordMessage(const std::string& line) { gMessages.push_back(line); }
void RecordDebug(const std::string& line) { gDebug.push_back(line); }

struct ReportCapture {
    ReportCapture()
    {
        gMessages.clear();
        gDebug.clear();
        SolarReport.message = RecordMessage;
        SolarReport.debugLine = RecordDebug;
    }
    ~ReportCapture() { SolarReport = SolarReporter(); }
};

// The instant whose dynamical time is the Julian day td.
JulianDate AtDynamical(double td)
{
    JulianDate jd(td, JulianDate::kJulianDay);
    return JulianDate(td - (jd.JD(JulianDate::kDynamical) - td), JulianDate::kJulianDay);
}

double ArcsecBetween(const Coord& a, double raDeg, double decDeg)
{
    const double d1 = a.Dec().Radians(), d2 = decDeg * M_PI / 180;
    const double dra = a.RA().Radians() - raDeg * M_PI / 180;
    const double c = std::sin(d1) * std::sin(d2) + std::cos(d1) * std::cos(d2) * std::cos(dra);
    const double s = std::hypot(std::cos(d2) * std::sin(dra),
                                std::cos(d1) * std::sin(d2) - std::sin(d1) * std::cos(d2) * std::cos(dra));
    return std::atan2(s, c) * 206264.806;
}

std::string SeriesFile(std::uint32_t version = 4)
{
    fw::omstream os;
    os.writeString("Quillon Software - Stellum - Planet Data");
    os.writeWord32(version);
    for (std::uint32_t c = 1; c <= 3; ++c) {
        os.writeWord32(c);
        os.writeWord32(0);
        os.writeWord32(1);
        os.writeDouble(c == 1 ? 1.5 : 0.0);
        os.writeDouble(0.0);
        os.writeDouble(0.0);
    }
    os.writeWord32(0);
    os.writeWord32(0);
    os.writeWord32(0);
    os.writeString("END OF FILE");
    return os.str();
}

TEST(Planets, WithoutSeriesFilesEveryBodyIsUnavailable)
{
    ReportCapture capture;
    TempDir dir;
    Planets planets(dir.path());
    for (int body = 0; body <= 9; ++body) {
        EXPECT_EQ(planets.Status(body) & 0x0f, 0) << body;
        EXPECT_FALSE(planets.IsAvailable(body)) << body;
        const RectCoord r = planets.HeliocentricPosition(JulianDate(), body);
        EXPECT_EQ(r.Length().Meters(), 0.0) << body;
    }
    // Each missing file is reported once, in the status window and the debug log.
    const size_t reported = gMessages.size();
    EXPECT_EQ(reported, 9u); // eight planets and Pluto
    EXPECT_EQ(gDebug.size(), reported);
    planets.LoadPlanet(4, 1);
    planets.LoadPlanet(4, 2);
    EXPECT_EQ(gMessages.size(), reported + 1); // the full file of Mars, not the light one again
    // No rise/set times either (they would be the Sun's), and no run is announced.
    const ObsSite site(Angle(71.0833, Angle::kDegrees), Angle(42.3333, Angle::kDegrees), "Boston", -5.0, Distance());
    for (int body = 0; body <= 9; ++body)
        EXPECT_EQ(planets.GetRiseSetTransit(body, JulianDate(), site, Planets::kLightLevel), nullptr) << body;
    EXPECT_EQ(gMessages.size(), reported + 1);
}

TEST(Planets, LoadsTheOtherResolutionWhenOneIsMissing)
{
    ReportCapture capture;
    TempDir dir;
    ASSERT_TRUE(testsupport::WriteFileBytes(dir.file("4.rsx"), SeriesFile()));
    ASSERT_TRUE(testsupport::WriteFileBytes(dir.file("5l.rsx"), SeriesFile(5)));
    Planets planets(dir.path());
    EXPECT_EQ(planets.Status(4) & 0x0f, 2);
    EXPECT_EQ(planets.LoadPlanet(4, 2), 2);
    EXPECT_EQ(planets.Status(5) & 0x0f, 0); // version 5: nothing loaded
    const RectCoord mars = planets.HeliocentricPosition(JulianDate(), 4);
    EXPECT_NEAR(mars.X().Meters(), Distance(1.5, Distance::kAstronomicalUnits).Meters(), 1.0);
    EXPECT_EQ(mars.Flags(), Coord::Precessed);
    // Mars has series, but without the Earth's there is no geocentric place.
    EXPECT_FALSE(planets.IsAvailable(4));
    planets.UnloadPlanet(4);
    EXPECT_EQ(planets.Status(4) & 0x0f, 0);
}

TEST(Planets, FailedReloadKeepsTheSeriesInUse)
{
    ReportCapture capture;
    TempDir dir;
    ASSERT_TRUE(testsupport::WriteFileBytes(dir.file("4l.rsx"), SeriesFile()));
    ASSERT_TRUE(testsupport::WriteFileBytes(dir.file("4.rsx"), std::string("damaged")));
    Planets planets(dir.path());
    ASSERT_EQ(planets.Status(4) & 0x0f, 1);
    gMessages.clear();
    EXPECT_EQ(planets.LoadPlanet(4, 2) & 0x0f, 1);
    ASSERT_NE(planets.PlanetSeries(4), nullptr);
    EXPECT_TRUE(planets.PlanetSeries(4)->IsLoaded());
    EXPECT_NEAR(planets.HeliocentricPosition(JulianDate(), 4).X().Meters(),
                Distance(1.5, Distance::kAstronomicalUnits).Meters(), 1.0);
    ASSERT_EQ(gMessages.size(), 1u);
    EXPECT_NE(gMessages[0].find("4.rsx"), std::string::npos);
}

TEST(Planets, SemiDiameterStandardAltitudeAndMagnitudeOfTheSun)
{
    ReportCapture capture;
    TempDir dir;
    Planets planets(dir.path());
    const Coord at1au = Coord::Equatorial(Angle(), Angle(), Distance(1.0, Distance::kAstronomicalUnits), JulianDate(), 0);
    EXPECT_NEAR(planets.SemiDiameter(at1au, 5).ArcSeconds(), 98.44, 1e-9);
    EXPECT_NEAR(planets.StandardAltitude(at1au, 0).ArcMinutes(), -34.0 - 959.63 / 60, 1e-9);
    const Coord nowhere = Coord::Equatorial(Angle(), Angle(), Distance(), JulianDate(), 0);
    EXPECT_EQ(planets.SemiDiameter(nowhere, 2).Radians(), 0.0);
    ASSERT_EQ(gDebug.size(), 10u); // nine missing files, then the zero distance
    EXPECT_EQ(gDebug.back(), "Zero Distance when computing SemiDiameter");
    EXPECT_LT(Planets::VisualMagnitude(at1au, at1au, 0).Visual(), -26.0);
    EXPECT_NEAR(planets.TruncationError(9).Meters(),
                Distance(std::sqrt(106.0) * 212 * 6e-10, Distance::kAstronomicalUnits).Meters(), 1e-3);
}

class PlanetsWithData : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = testsupport::ProgramDataDir("3.rsx");
        if (dir_.empty())
            return;
        planets_.reset(new Planets(dir_));
        for (int b = 1; b <= 8; ++b)
            planets_->LoadPlanet(b, 2);
    }
    std::string dir_;
    std::unique_ptr<Planets> planets_;
};

// Meeus, examples 33.a and 41.a: Venus on 1992 December 20, 0h TD.
TEST_F(PlanetsWithData, VenusPlaceAndMagnitudeOfMeeus)
{
    STELLUM_REQUIRE_DATA(dir_);
    const JulianDate jd = AtDynamical(2448976.5);
    const Coord venus = planets_->ApparentPosition(jd, 2);
    // 21h04m41.454s -18 53' 16.84" with light time; without it within 30".
    EXPECT_LT(ArcsecBetween(venus, (21 + 4 / 60.0 + 41.454 / 3600) * 15, -(18 + 53 / 60.0 + 16.84 / 3600)), 30.0);
    // 0.910947 au is the light-time distance; the geometric one at the instant is 0.910846.
    EXPECT_NEAR(venus.Dist().Meters() / 149597870700.0, 0.910846, 1e-5);
    const Coord sun = planets_->ApparentPosition(jd, 0);
    // The coefficients of the Astronomical Almanac give -4.2 for Meeus's r, Delta and i
    // (0.724604 au, 0.910947 au, 72.96 deg); Meeus's -3.8 comes from Mueller's older ones.
    EXPECT_NEAR(Planets::VisualMagnitude(venus, sun, 2).Visual(), -4.22, 0.02);
    EXPECT_NEAR(Planets::PhaseAngle(venus, sun).Degrees(), 72.96, 0.05);
    EXPECT_NEAR(Planets::IlluminatedFraction(venus, sun), 0.647, 0.002);
    EXPECT_TRUE(planets_->IsAvailable(2));
    EXPECT_TRUE(planets_->IsAvailable(9));
}

// Meeus, example 48.a: the Moon on 1992 April 12, 0h TD, is 0.6786 illuminated.
TEST_F(PlanetsWithData, MoonIlluminatedFractionOfMeeus)
{
    STELLUM_REQUIRE_DATA(dir_);
    Moon moon(dir_);
    ASSERT_EQ(moon.LoadHighRes(), Moon::kHighRes);
    const JulianDate jd = AtDynamical(2448724.5);
    const Coord sun = planets_->ApparentPosition(jd, 0);
    EXPECT_NEAR(moon.IlluminatedFraction(jd, sun), 0.6786, 0.0005);
    EXPECT_NEAR(moon.PhaseAngle(jd, sun).Degrees(), 69.0756, 0.05);
    EXPECT_NEAR(moon.Elongation(jd, sun).Degrees(), 110.79, 0.05);
}

// Meeus, example 15.a, from the series: Venus at Boston, 1988 March 20 (rise 12h25m, transit
// 19h41m, set 2h55m UT). The night's events lie within half a day of its local midnight, 5h UT
// on March 20, so the transit found is that of March 19 (19h40.5m).
TEST_F(PlanetsWithData, VenusRiseTransitSetAtBoston)
{
    STELLUM_REQUIRE_DATA(dir_);
    ReportCapture capture;
    const ObsSite boston(Angle(71.0833, Angle::kDegrees), Angle(42.3333, Angle::kDegrees), "Boston", -5.0, Distance());
    const JulianDate evening = JulianDate::FromCalendar(1988, 3, 19, 23, 0, 0);
    RiseSetTransit* r = planets_->GetRiseSetTransit(2, evening, boston, Planets::kFullLevel);
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(r->Status(), RiseSetTransit::kRisesAndSets);
    const JulianDate day = JulianDate::FromCalendar(1988, 3, 20, 0, 0, 0);
    EXPECT_NEAR(r->Set().JD(), day.JD() + (2 + 54.7 / 60) / 24, 1.0 / 1440);
    EXPECT_NEAR(r->Rise().JD(), day.JD() + (12 + 25.4 / 60) / 24, 1.0 / 1440);
    EXPECT_NEAR(r->Transit().JD(), day.JD() - 1 + (19 + 40.5 / 60) / 24, 1.0 / 1440); // March 19
    EXPECT_EQ(UpdateInProgress, 0);
    ASSERT_FALSE(gMessages.empty());
    EXPECT_EQ(gMessages.back().rfind("Calculating Venus Coordinates \u00b112hr for ", 0), 0u);
}

// At the edge of the polar night and of the midnight Sun the Sun's status changes from one
// night to the next. Every night gives either events at the standard altitude (a rise, a set
// or both) or the status the Sun's course supports, never an event far from the horizon (the
// status taken from the midnight sample alone let the iteration end up to 3 degrees below it).
TEST_F(PlanetsWithData, SunAtTheEdgeOfCircumpolar)
{
    STELLUM_REQUIRE_DATA(dir_);
    ReportCapture capture;
    for (double latitude : {68.0, 69.0, 70.0, 71.0, 72.0, -70.0}) {
        const int expected = latitude > 0 ? RiseSetTransit::kAlwaysBelow : RiseSetTransit::kAlwaysAbove;
        int events = 0, without = 0;
        for (double west : {0.0, 90.0, -120.0}) {
            const ObsSite site(Angle(west, Angle::kDegrees), Angle(latitude, Angle::kDegrees), "Edge", -west / 15, Distance());
            for (int year = 2024; year <= 2026; ++year) {
                for (int day = 10; day <= 45; ++day) {
                    const JulianDate t = JulianDate::FromCalendar(year, 11, 1, 0, 0, 0) + day;
                    RiseSetTransit* r = planets_->GetRiseSetTransit(0, t, site, Planets::kLightLevel);
                    ASSERT_NE(r, nullptr);
                    const std::string what = std::to_string(latitude) + " " + std::to_string(west) + " " +
                                             std::to_string(year) + " day " + std::to_string(day);
                    if (r->Status() != RiseSetTransit::kRisesAndSets) {
                        EXPECT_EQ(r->Status(), expected) << what;
                        ++without;
                        continue;
                    }
                    const double h0 =
                        planets_->StandardAltitude(planets_->ApparentPosition(r->Date() + 0.5, 0), 0).Degrees();
                    EXPECT_TRUE(r->HasRise() || r->HasSet()) << what;
                    if (r->HasRise()) {
                        EXPECT_NEAR(r->AltitudeAt(r->Rise()).Degrees(), h0, 0.1) << what;
                    }
                    if (r->HasSet()) {
                        EXPECT_NEAR(r->AltitudeAt(r->Set()).Degrees(), h0, 0.1) << what;
                    }
                    ++events;
                }
            }
        }
        EXPECT_GT(events, 0) << latitude;
        EXPECT_GT(without, 0) << latitude;
    }
}

TEST_F(PlanetsWithData, RiseSetCacheFollowsNightSiteAndLevel)
{
    STELLUM_REQUIRE_DATA(dir_);
    ReportCapture capture;
    ObsSite site(Angle(71.0833, Angle::kDegrees), Angle(42.3333, Angle::kDegrees), "Boston", -5.0, Distance());
    const JulianDate t = JulianDate::FromCalendar(2024, 6, 1, 3, 0, 0);
    auto runs = [] {
        size_t n = 0;
        for (const auto& m : gMessages)
            n += m.rfind("Calculating Jupiter", 0) == 0;
        return n;
    };
    planets_->GetRiseSetTransit(5, t, site, Planets::kFullLevel);
    EXPECT_EQ(runs(), 1u);
    EXPECT_EQ(gMessages.back().find(" for "), std::string("Calculating Jupiter Coordinates \u00b112hr").size());
    planets_->GetRiseSetTransit(5, t + 0.1, site, Planets::kLightLevel); // full answers light
    EXPECT_EQ(runs(), 1u);
    ObsSite moved = site;
    moved.SetPosition(Angle(75.0, Angle::kDegrees), Angle(40.0, Angle::kDegrees), Distance());
    RiseSetTransit* r = planets_->GetRiseSetTransit(5, t, moved, Planets::kLightLevel); // another site
    EXPECT_EQ(runs(), 2u);
    EXPECT_TRUE(r->Site() == moved);
    planets_->GetRiseSetTransit(5, t, moved, Planets::kFullLevel); // light never answers full
    EXPECT_EQ(runs(), 3u);
    planets_->GetRiseSetTransit(5, t, moved, Planets::kLightLevel);
    EXPECT_EQ(runs(), 3u);
    planets_->GetRiseSetTransit(5, t + 1.0, moved, Planets::kLightLevel); // another night
    EXPECT_EQ(runs(), 4u);
    // The record of the last daylight-saving enquiry is no change of site (it flips with the
    // questions asked on the nights the clock changes); daylight saving itself is one. With
    // daylight saving forced the enquiries leave the record alone, so it is set here by hand.
    ObsSite forced = moved;
    forced.SetFlags(TimeZone::DstForced | TimeZone::DstObserved);
    planets_->GetRiseSetTransit(5, t + 1.0, forced, Planets::kLightLevel);
    EXPECT_EQ(runs(), 5u);
    for (bool found : {true, false, true}) {
        ObsSite asked = forced;
        if (found)
            asked.SetFlags(TimeZone::DstLastFound);
        planets_->GetRiseSetTransit(5, t + 1.0, asked, Planets::kLightLevel);
        EXPECT_EQ(runs(), 5u) << found;
    }
    EXPECT_EQ(planets_->Status(5) & 0x30, 0x30);
}

// The reference table made with PyEphem (tools/reference/solar_system.py).
struct PlaceRow { int body; double jd, ra, dec, au, deltaT; };
struct EventRow { int body; std::string site; double lat, lon, midnight; std::string event; std::vector<double> times; };

void ReadReference(std::vector<PlaceRow>& places, std::vector<EventRow>& events)
{
    const std::string path = std::string(STELLUM_SOURCE_DIR) + "/astro/tests/data/solar_reference.csv";
    std::ifstream in(path);
    ASSERT_TRUE(in) << path;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<std::string> f;
        std::stringstream ss(line);
        for (std::string x; std::getline(ss, x, ',');)
            f.push_back(x);
        if (f[0] == "P")
            places.push_back({std::stoi(f[1]), std::stod(f[2]), std::stod(f[3]), std::stod(f[4]), std::stod(f[5]),
                              std::stod(f[6])});
        else if (f[0] == "R") {
            EventRow e{std::stoi(f[1]), f[2], std::stod(f[3]), std::stod(f[4]), std::stod(f[5]), f[6], {}};
            for (size_t i = 7; i < f.size(); ++i)
                e.times.push_back(std::stod(f[i]));
            events.push_back(e);
        }
    }
}

// Apparent place with the light time applied (the body where it was when its light left it),
// so that the comparison with the reference shows the difference of the theories alone.
Coord WithLightTime(Planets& planets, const JulianDate& jd, int body)
{
    const RectCoord earth = planets.HeliocentricPosition(jd, 3);
    double tau = 0.0;
    RectCoord geo;
    for (int i = 0; i < 3; ++i) {
        geo = planets.HeliocentricPosition(jd - tau, body) - earth;
        tau = geo.Length().Meters() / 299792458.0 / 86400.0;
    }
    const Coord g = Coord::AsEquatorial(geo.ToSpherical());
    const Angle sunLongitude = Planets::SunLongitudeOfDate(earth.Negated(), jd);
    return Coord::AsEquatorial(Coord::Reduce(g, jd, Coord::MaskApparentPlace, sunLongitude, Angle(), Angle()));
}

// The apparent places of the Sun and the planets against the same theory (every term of
// VSOP87A) reduced with ERFA (tools/reference/matched_planets.py): what remains is the
// reduction's own error. The annual aberration takes the Sun's longitude of date; with the
// J2000.0 one, Mars was 0.46" off by 2090.
TEST_F(PlanetsWithData, ApparentPlacesAgreeWithTheMatchedTheory)
{
    STELLUM_REQUIRE_DATA(dir_);
    const std::string path = std::string(STELLUM_SOURCE_DIR) + "/astro/tests/data/matched_planets.csv";
    std::ifstream in(path);
    ASSERT_TRUE(in) << path;
    double worst[9] = {};
    int rows = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        int body = 0;
        double tt = 0, ra = 0, dec = 0;
        ASSERT_EQ(std::sscanf(line.c_str(), "%d,%lf,%lf,%lf", &body, &tt, &ra, &dec), 4) << line;
        ASSERT_TRUE(body >= 0 && body <= 8 && body != 3) << line;
        const double d = ArcsecBetween(planets_->ApparentPosition(AtDynamical(tt), body), ra, dec);
        worst[body] = std::max(worst[body], d);
        EXPECT_LT(d, 0.1) << Planets::BodyName(body) << " at TT " << tt;
        ++rows;
    }
    EXPECT_EQ(rows, 160);
    for (int b = 0; b <= 8; ++b)
        if (b != 3)
            std::printf("  %-8s largest difference from the matched theory %.3f\"\n", Planets::BodyName(b), worst[b]);
}

// The Moon's argument zeta carries the precession once: at the end of 1900-2100 a second
// count moved the longitude of date by 0.2" (ELP 2000-82B summed independently).
TEST_F(PlanetsWithData, MoonLongitudeAtTheEndOfTheRange)
{
    STELLUM_REQUIRE_DATA(dir_);
    Moon moon(dir_);
    ASSERT_EQ(moon.LoadHighRes(), Moon::kHighRes);
    const Coord m = moon.EclipticPosition(AtDynamical(2488017.0));
    EXPECT_NEAR(m.Longitude().Degrees(), 186.0905087, 0.03 / 3600);
    std::printf("  Moon longitude at TT 2488017.0 off the independent sum by %.3f\"\n",
                (m.Longitude().Degrees() - 186.0905087) * 3600);
}

TEST_F(PlanetsWithData, ApparentPlacesAgreeWithTheReferenceTable)
{
    STELLUM_REQUIRE_DATA(dir_);
    std::vector<PlaceRow> places;
    std::vector<EventRow> events;
    ReadReference(places, events);
    ASSERT_EQ(places.size(), 240u);
    Moon moon(dir_);
    ASSERT_EQ(moon.LoadHighRes(), Moon::kHighRes);
    // Largest difference allowed per body, arcseconds. As computed at the same universal time:
    // no light time in the apparent place, and the two Delta-T models part by up to 90 s at
    // 2100 (the Moon moves 0.5" a second, the Sun 0.04"). At the same dynamical time and with
    // the light time applied, what remains is the difference of the theories.
    const double kAsComputed[10] = {6, 45, 30, 60, 20, 12, 10, 6, 6, 6};
    const double kSameTime[10] = {1.5, 1.5, 1.5, 5, 1.5, 1.5, 1.5, 1.5, 1.5, 1.5};
    double worst[10] = {}, worstMatched[10] = {};
    for (const auto& p : places) {
        const JulianDate jd(p.jd, JulianDate::kJulianDay);
        // The instant at which our dynamical time equals the reference's.
        const JulianDate matched = AtDynamical(p.jd + p.deltaT / 86400.0);
        if (p.body == 3) {
            worst[3] = std::max(worst[3], ArcsecBetween(moon.ApparentPosition(jd), p.ra, p.dec));
            const Coord m = moon.ApparentPosition(matched);
            worstMatched[3] = std::max(worstMatched[3], ArcsecBetween(m, p.ra, p.dec));
            EXPECT_NEAR(m.Dist().Meters() / 149597870700.0, p.au, 1e-7) << p.jd; // 15 km
            continue;
        }
        worst[p.body] = std::max(worst[p.body], ArcsecBetween(planets_->ApparentPosition(jd, p.body), p.ra, p.dec));
        worstMatched[p.body] =
            std::max(worstMatched[p.body], ArcsecBetween(WithLightTime(*planets_, matched, p.body), p.ra, p.dec));
    }
    for (int b = 0; b <= 9; ++b) {
        EXPECT_LT(worst[b], kAsComputed[b]) << Planets::BodyName(b);
        EXPECT_LT(worstMatched[b], kSameTime[b]) << Planets::BodyName(b);
        std::printf("  %-8s largest difference %6.2f\" as computed, %5.2f\" at the same dynamical time%s\n",
                    b == 3 ? "Moon" : Planets::BodyName(b), worst[b], worstMatched[b],
                    b == 3 ? "" : " with light time");
    }

    // The light series (and the low-resolution Moon) stay within about an arcsecond more.
    Planets light(dir_);
    Moon lowMoon(dir_);
    ASSERT_EQ(lowMoon.LoadLowRes(), Moon::kLowRes);
    double worstLight[10] = {};
    for (const auto& p : places) {
        const JulianDate matched = AtDynamical(p.jd + p.deltaT / 86400.0);
        const Coord c = p.body == 3 ? lowMoon.ApparentPosition(matched) : WithLightTime(light, matched, p.body);
        worstLight[p.body] = std::max(worstLight[p.body], ArcsecBetween(c, p.ra, p.dec));
    }
    for (int b = 0; b <= 9; ++b) {
        EXPECT_LT(worstLight[b], kSameTime[b] + 1.0) << Planets::BodyName(b);
        std::printf("  %-8s light series: %5.2f\"\n", b == 3 ? "Moon" : Planets::BodyName(b), worstLight[b]);
    }
}

TEST_F(PlanetsWithData, RiseTransitSetAgreeWithTheReferenceTable)
{
    STELLUM_REQUIRE_DATA(dir_);
    std::vector<PlaceRow> places;
    std::vector<EventRow> events;
    ReadReference(places, events);
    ASSERT_FALSE(events.empty());
    Moon moon(dir_);
    ASSERT_EQ(moon.LoadHighRes(), Moon::kHighRes);
    std::map<std::string, double> zone = {{"Boston", -5}, {"Greenwich", 0}, {"Sydney", 10}, {"Tucson", -7}};
    double worst[10] = {};
    int compared = 0;
    for (const auto& e : events) {
        const ObsSite site(Angle(-e.lon, Angle::kDegrees), Angle(e.lat, Angle::kDegrees), e.site, zone[e.site], Distance());
        const JulianDate midnight(e.midnight, JulianDate::kJulianDay);
        RiseSetTransit r;
        if (e.body == 3) {
            const JulianDate m = site.MidnightOfNight(midnight);
            r = RiseSetTransit::FromPositions(moon.ApparentPosition(m - 1.0), moon.ApparentPosition(m - 0.5),
                                              moon.ApparentPosition(m), moon.ApparentPosition(m + 0.5),
                                              moon.ApparentPosition(m + 1.0), m, site, moon.RiseSetAltitude(m));
        } else {
            RiseSetTransit* p = planets_->GetRiseSetTransit(e.body, midnight, site, Planets::kFullLevel);
            ASSERT_NE(p, nullptr);
            r = *p;
        }
        const bool transit = e.event == "transit";
        if (!transit && r.Status() != RiseSetTransit::kRisesAndSets)
            continue;
        const double ours = transit ? r.Transit().JD() : (e.event == "rise" ? r.Rise().JD() : r.Set().JD());
        double best = 1e9;
        for (double t : e.times)
            best = std::min(best, std::fabs(t - ours) * 1440.0);
        // An event of the night that the reference has on the other side of the window is not
        // a disagreement.
        if (best > 60.0)
            continue;
        ++compared;
        worst[e.body] = std::max(worst[e.body], best);
        EXPECT_LT(best, e.body == 3 ? 2.0 : 1.0) << Planets::BodyName(e.body) << " " << e.site << " " << e.event
                                                 << " " << e.midnight;
    }
    EXPECT_GT(compared, 250);
    for (int b = 0; b <= 9; ++b)
        std::printf("  %-8s rise/transit/set largest difference %.2f min\n", b == 3 ? "Moon" : Planets::BodyName(b),
                    worst[b]);
}

} // namespace
