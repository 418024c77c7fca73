// Sites and nights away from a mid-northern standard-time evening, against references that share
// nothing with the program: the system's zone database read through Qt for the local clock, and
// libnova (its own solar theory and ELP 2000-82 lunar theory, its Delta-T, sidereal time and
// precession) for the Sun's and the Moon's places and the turning sky. Compared, site by site:
// the local clock that Automatic daylight saving gives, hour by hour over three years; the
// status, rise, set and transit of the Sun, of twilight and of the Moon over each night, with
// every night of a year at three polar sites; and the elevation filter's verdict, object by
// object of the catalogue.
#include "CatalogueDatabaseFixture.h"

#include "astro/RiseSetTransit.h"
#include "astro/TimeDate.h"
#include "astro/TimeZone.h"
#include "astro/tests/NightEvents.h"
#include "catalog/FilterSettings.h"
#include "astro/ZoneBoundaries.h"

#include <QDateTime>
#include <QTimeZone>
#include <gtest/gtest.h>
#include <libnova/lunar.h>
#include <libnova/nutation.h>
#include <libnova/precession.h>
#include <libnova/sidereal_time.h>
#include <libnova/solar.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr double kDeg = M_PI / 180;
constexpr double kUnixEpochJd = 2440587.5;

// A local reading for failure messages: "02:00:00 March 8, 2026".
std::string Text(const TimeDate& t)
{
    return t.Format(TimeDate::kClock24WithSeconds, TimeDate::kMonthDayYear, TimeDate::kTimeThenDate);
}

struct Place {
    const char* name;
    double latitude, longitudeEast;
    int standardMinutesEast;
    const char* zoneId;  // the site's own civil zone in tzdata
};

// Polar sites first: the sweep takes every night of the year there.
const Place kPlaces[] = {
    {"Tromso", 69.65, 18.96, 60, "Europe/Oslo"},
    {"Longyearbyen", 78.22, 15.65, 60, "Arctic/Longyearbyen"},
    {"McMurdo", -77.85, 166.67, 720, "Antarctica/McMurdo"},
    {"Sydney", -33.87, 151.21, 600, "Australia/Sydney"},
    {"Delhi", 28.61, 77.21, 330, "Asia/Kolkata"},
    {"Kathmandu", 27.70, 85.32, 345, "Asia/Kathmandu"},
    {"Flagstaff", 35.20, -111.65, -420, "America/Phoenix"},
    {"Washington", 38.90, -77.04, -300, "America/New_York"},
    {"St. Poelten", 48.20, 15.63, 60, "Europe/Vienna"},
    {"Santiago", -33.45, -70.67, -240, "America/Santiago"},
    {"Reykjavik", 64.15, -21.94, 0, "Atlantic/Reykjavik"},
    {"Quito", -0.18, -78.47, -300, "America/Guayaquil"},
    {"Lord Howe Island", -31.55, 159.08, 630, "Australia/Lord_Howe"},
};
constexpr int kPolarPlaces = 3;
constexpr int kYear = 2025;

// The site as the program makes it when the user sets it with Automatic daylight saving: the
// zone its position keeps in the delivered time-zone boundaries, and that zone's offset and
// daylight saving of the year.
ObsSite ProgramSite(const Place& p)
{
    const std::string program = testsupport::ProgramDataDir(ZoneBoundaries::kFileName);
    ZoneBoundaries::SetProgramFile(program.empty() ? std::string() : program + ZoneBoundaries::kFileName);
    ObsSite site(Angle(-p.longitudeEast, Angle::kDegrees), Angle(p.latitude, Angle::kDegrees), p.name,
                 p.standardMinutesEast / 60.0, Distance());
    TimeZone zone = site.Zone();
    zone.TakeSystemZone(JulianDate(TimeDate(kYear, 1, 1, 0, 0, 0)));
    site.SetTimeZone(zone);
    return site;
}

double JdOf(const QDateTime& t)
{
    return kUnixEpochJd + double(t.toSecsSinceEpoch()) / 86400.0;
}

// A local clock reading of the site's zone as Qt gives it; invalid when the clock skips it.
QDateTime QtLocal(const Place& p, const QDate& date, int hour, int minute)
{
    const QDateTime t(date, QTime(hour, minute), QTimeZone(p.zoneId));
    return t.isValid() && t.time() == QTime(hour, minute) ? t : QDateTime();
}

// ---- the reference sky ----

// The Sun's and the Moon's apparent geocentric places from libnova, every twelve hours of
// universal time, interpolated between (eight-point Lagrange on the unit vector, far under an
// arcsecond for the Moon): its lunar theory is slow to evaluate. libnova gives both places
// referred to the mean equinox of J2000 (the Sun's with nutation and aberration already in its
// longitude): they are precessed to the date, and the Moon's nutation is added (Meeus 23.1);
// so reduced they stand within about 20" of PyEphem's apparent places. The dynamical time is
// universal time + 69.2 s, the IERS value for 2025 (libnova's own extrapolation, 135 s, would
// put the Moon half an arcminute off).
class ReferenceBody {
public:
    enum Kind { kSun, kMoon };
    explicit ReferenceBody(Kind kind) : kind_(kind) {}

    // Right ascension and declination in degrees, and for the Moon its horizontal parallax.
    void At(double jdUt, double& ra, double& dec, double& parallax)
    {
        const double x = (jdUt - kFirst) / kStep;
        const int i0 = int(std::floor(x)) - 3;
        double v[4] = {0, 0, 0, 0};
        for (int i = i0; i < i0 + 8; ++i) {
            double w = 1;
            for (int j = i0; j < i0 + 8; ++j)
                if (j != i) w *= (x - j) / double(i - j);
            const Node& n = NodeAt(i);
            for (int k = 0; k < 4; ++k) v[k] += w * n.v[k];
        }
        ra = std::atan2(v[1], v[0]) / kDeg;
        if (ra < 0) ra += 360;
        dec = std::atan2(v[2], std::hypot(v[0], v[1])) / kDeg;
        parallax = v[3];
    }

private:
    static constexpr double kFirst = 2460600.5;  // 2024 October 25
    static constexpr double kStep = 0.5;
    static constexpr double kDeltaT = 69.2;     // seconds
    struct Node {
        bool made = false;
        double v[4];
    };
    const Node& NodeAt(int i)
    {
        if (i >= int(nodes_.size())) nodes_.resize(std::size_t(i) + 1);
        Node& n = nodes_[std::size_t(i)];
        if (n.made) return n;
        const double jde = kFirst + i * kStep + kDeltaT / 86400;
        ln_equ_posn j2000{}, p{};
        if (kind_ == kSun)
            ln_get_solar_equ_coords(jde, &j2000);
        else
            ln_get_lunar_equ_coords(jde, &j2000);
        ln_get_equ_prec2(&j2000, 2451545.0, jde, &p);
        if (kind_ == kMoon) {
            ln_nutation nutation{};
            ln_get_nutation(jde, &nutation);
            const double e = nutation.ecliptic * kDeg, a = p.ra * kDeg, d = p.dec * kDeg;
            const double ra = p.ra + (std::cos(e) + std::sin(e) * std::sin(a) * std::tan(d)) * nutation.longitude -
                              std::cos(a) * std::tan(d) * nutation.obliquity;
            p.dec += std::sin(e) * std::cos(a) * nutation.longitude + std::sin(a) * nutation.obliquity;
            p.ra = ra;
        }
        n.v[0] = std::cos(p.dec * kDeg) * std::cos(p.ra * kDeg);
        n.v[1] = std::cos(p.dec * kDeg) * std::sin(p.ra * kDeg);
        n.v[2] = std::sin(p.dec * kDeg);
        n.v[3] = kind_ == kMoon ? std::asin(6378.14 / ln_get_lunar_earth_dist(jde)) / kDeg : 0.0;
        n.made = true;
        return n;
    }

    Kind kind_;
    std::vector<Node> nodes_;
};

ReferenceBody& Reference(ReferenceBody::Kind kind)
{
    static ReferenceBody sun(ReferenceBody::kSun), moon(ReferenceBody::kMoon);
    return kind == ReferenceBody::kSun ? sun : moon;
}

// What the program reports for a night, and the reference's height above the standard altitude
// (degrees) and hour angle at any instant of it.
using Body = astrotest::NightBody;
const char* const kBodyNames[] = {"Sun", "twilight", "Moon"};

class ReferenceNight {
public:
    ReferenceNight(Body body, const Place& place, double midnight)
        : body_(body), place_(place),
          // The equation of the equinoxes changes by far under a second in a night.
          equinoxes_(ln_get_apparent_sidereal_time(midnight) - ln_get_mean_sidereal_time(midnight))
    {
    }
    // Height above the standard altitude and hour angle (degrees, -180 .. 180) at an instant.
    void At(double t, double& height, double& hourAngle) const
    {
        double ra, dec, parallax;
        Reference(body_ == Body::kMoon ? ReferenceBody::kMoon : ReferenceBody::kSun).At(t, ra, dec, parallax);
        hourAngle = std::remainder((ln_get_mean_sidereal_time(t) + equinoxes_) * 15 + place_.longitudeEast - ra, 360.0);
        const double h = hourAngle * kDeg, phi = place_.latitude * kDeg, d = dec * kDeg;
        const double altitude = std::asin(std::sin(phi) * std::sin(d) + std::cos(phi) * std::cos(d) * std::cos(h)) / kDeg;
        const double h0 = body_ == Body::kMoon ? 0.7275 * parallax - 34.0 / 60 : body_ == Body::kSun ? -50.0 / 60 : -18.8333;
        height = altitude - h0;
    }
    double Height(double t) const
    {
        double height, hourAngle;
        At(t, height, hourAngle);
        return height;
    }
    double HourAngle(double t) const
    {
        double height, hourAngle;
        At(t, height, hourAngle);
        return hourAngle;
    }

private:
    Body body_;
    const Place& place_;
    double equinoxes_;
};

// A change of side of a function over the night, refined by bisection.
struct Crossing {
    double t;
    bool upward;
};

// The changes of side of a function sampled every step from start, each refined on the function.
template <typename F>
std::vector<Crossing> Crossings(F f, double start, double step, const std::vector<double>& samples)
{
    std::vector<Crossing> found;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        const bool above = samples[i - 1] >= 0;
        if (above == (samples[i] >= 0)) continue;
        double lo = start + double(i - 1) * step, hi = start + double(i) * step;
        for (int k = 0; k < 30; ++k) {
            const double m = 0.5 * (lo + hi);
            ((f(m) >= 0) == above ? lo : hi) = m;
        }
        found.push_back({0.5 * (lo + hi), !above});
    }
    return found;
}

// ---- the local clock ----

// Automatic daylight saving at each site: the program's local clock against the site's own
// zone in tzdata, every hour of three years from universal time to the clock, and every clock
// reading that names one instant back to universal time. At the very instant of a change the
// program names it by the clock before the change (02:00 where tzdata says 03:00), as its zone
// record defines; those instants are counted apart.
TEST(PlacesAndTimes, AutomaticDaylightSavingKeepsTheZoneDatabasesClock)
{
    long compared = 0, disagreements = 0, changes = 0;
    for (const Place& p : kPlaces) {
        SCOPED_TRACE(p.name);
        const ObsSite site = ProgramSite(p);
        const QTimeZone zone(p.zoneId);
        ASSERT_TRUE(zone.isValid());
        const QDateTime from(QDate(kYear, 1, 1), QTime(0, 0), QTimeZone::utc());
        const QDateTime to(QDate(kYear + 3, 1, 1), QTime(0, 0), QTimeZone::utc());
        std::vector<qint64> changeAt;
        for (const QTimeZone::OffsetData& change : zone.transitions(from, to))
            changeAt.push_back(change.atUtc.toSecsSinceEpoch());
        const auto nearChange = [&](qint64 s) {
            for (qint64 c : changeAt)
                if (std::llabs(s - c) < 3 * 3600) return true;
            return false;
        };
        int siteDisagreements = 0;
        for (qint64 s = from.toSecsSinceEpoch(); s < to.toSecsSinceEpoch(); s += 3600) {
            if (std::find(changeAt.begin(), changeAt.end(), s) != changeAt.end()) {
                ++changes;
                continue;
            }
            const QDateTime local = QDateTime::fromSecsSinceEpoch(s, zone);
            const TimeDate expected(local.date().year(), local.date().month(), local.date().day(), local.time().hour(),
                                    local.time().minute(), local.time().second());
            const TimeDate shown = site.ToLocal(JulianDate(kUnixEpochJd + s / 86400.0, JulianDate::kJulianDay));
            ++compared;
            if (shown != expected && ++siteDisagreements <= 3)
                ADD_FAILURE() << "at " << local.toUTC().toString(Qt::ISODate).toStdString() << " the program shows "
                              << Text(shown) << ", the zone " << Text(expected);
            // A reading the clock shows twice (in the hour it goes back) names no one instant.
            bool twice = false;
            if (nearChange(s))
                for (qint64 other = s - 3 * 3600; other <= s + 3 * 3600 && !twice; other += 60) {
                    const QDateTime o = QDateTime::fromSecsSinceEpoch(other, zone);
                    twice = other != s && o.date() == local.date() && o.time() == local.time();
                }
            if (twice) continue;
            ++compared;
            const double back = (site.LocalToUT(expected).JD() - kUnixEpochJd) * 86400.0;
            if (std::fabs(back - double(s)) > 1 && ++siteDisagreements <= 3)
                ADD_FAILURE() << Text(expected) << " is taken " << back - double(s) << " s off";
        }
        disagreements += siteDisagreements;
    }
    std::printf("[  places  ] local clock: %zu sites, %ld readings compared with tzdata, %ld disagree (%ld instants "
                "of a change named by the clock before it)\n",
                std::size(kPlaces), compared, disagreements, changes);
}

// ---- the night's events ----

// Program and reference for one body on one night; counts what agreed and what did not.
struct EventTally {
    long nights = 0, events = 0, grazing = 0, disagreements = 0;
    long statuses[3] = {0, 0, 0};  // rises or sets, always above, always below
    double maxMinutes = 0;       // largest time difference of a matched event
    double maxSteepMinutes = 0;  // the same where the body crosses at 0.05 degree a minute or faster
};

// The status, the first rise and set and the upper transit of a night by the program (as the
// daily values and the text pane have them) against the reference's altitude over the night.
// A crossing is grazing when the body stays less than kGraze past the standard altitude between
// it and the next (or the previous) crossing: the program's ten-minute steps need not see it,
// and an arcsecond of either ephemeris decides it. A program event agrees when it lies within a
// minute of the reference's, or where the reference has the body within kGraze of its standard
// altitude (a slow crossing at a polar site).
void CompareNight(Body body, const Place& place, const ObsSite& site, double midnight, RiseSetTransit& program,
                  EventTally& tally)
{
    constexpr double kGraze = 0.02;  // degrees
    constexpr int kSamples = 720;  // every two minutes
    constexpr double kStep = 1.0 / kSamples;
    const ReferenceNight ref(body, place, midnight);
    const double start = midnight - 0.5, end = midnight + 0.5;
    auto height = [&](double t) { return ref.Height(t); };
    std::vector<double> samples(kSamples + 1), hourAngles(kSamples + 1);
    for (int i = 0; i <= kSamples; ++i) ref.At(start + i * kStep, samples[std::size_t(i)], hourAngles[std::size_t(i)]);
    const double lowest = *std::min_element(samples.begin(), samples.end());
    const double highest = *std::max_element(samples.begin(), samples.end());
    const std::vector<Crossing> crossings = Crossings(height, start, kStep, samples);
    // The largest excursion from the standard altitude between two instants.
    auto excursion = [&](double a, double b) {
        double most = 0;
        for (std::size_t i = 0; i < samples.size(); ++i) {
            const double t = start + double(i) * kStep;
            if (t > a && t < b) most = std::max(most, std::fabs(samples[i]));
        }
        return most;
    };
    auto grazing = [&](std::size_t i) {
        const double before = i > 0 ? crossings[i - 1].t : start, after = i + 1 < crossings.size() ? crossings[i + 1].t : end;
        // An arc cut by the night's edge is not a graze unless the crossing itself is at the edge.
        const bool graze = (i > 0 && excursion(before, crossings[i].t) < kGraze) ||
                           (i + 1 < crossings.size() && excursion(crossings[i].t, after) < kGraze);
        const bool atEdge = crossings[i].t - start < 1.0 / 1440 || end - crossings[i].t < 1.0 / 1440;
        return graze || atEdge;
    };
    const bool clearCrossing = highest > kGraze && lowest < -kGraze && !crossings.empty();

    ++tally.nights;
    const char* const name = kBodyNames[int(body)];
    TimeDate evening = site.ToLocal(JulianDate(midnight - 0.5, JulianDate::kJulianDay));
    const std::string what = std::string(place.name) + " " + name + " night of " +
                             evening.Format(TimeDate::kClock24WithSeconds, TimeDate::kMonthDayYear, TimeDate::kDateOnly);
    auto disagree = [&](const std::string& text) {
        ++tally.disagreements;
        if (tally.disagreements <= 10) ADD_FAILURE() << what << ": " << text;
    };

    // The status.
    if (program.Status() >= 0 && program.Status() < 3) ++tally.statuses[program.Status()];
    switch (program.Status()) {
    case RiseSetTransit::kAlwaysAbove:
        if (lowest < -kGraze) disagree("always above, yet the reference has it down to " + std::to_string(lowest));
        break;
    case RiseSetTransit::kAlwaysBelow:
        if (highest > kGraze) disagree("always below, yet the reference has it up to " + std::to_string(highest));
        break;
    case RiseSetTransit::kRisesAndSets:
        if (crossings.empty() && std::min(std::fabs(lowest), std::fabs(highest)) > kGraze)
            disagree("rises or sets, yet the reference never crosses");
        break;
    default:
        disagree("no status");
    }
    if (clearCrossing && program.Status() != RiseSetTransit::kRisesAndSets) {
        bool allGrazing = true;
        for (std::size_t i = 0; i < crossings.size(); ++i) allGrazing = allGrazing && grazing(i);
        if (!allGrazing) disagree("the reference rises or sets, the program says status " + std::to_string(program.Status()));
    }

    // Rise and set: each the program reports is one the reference has, and the reference's first
    // of each that is no graze is the program's.
    for (const bool upward : {true, false}) {
        const bool has = upward ? program.HasRise() : program.HasSet();
        const double t = (upward ? program.Rise() : program.Set()).JD();
        const char* const event = upward ? "rise" : "set";
        const Crossing* nearest = nullptr;
        for (const Crossing& c : crossings)
            if (c.upward == upward && (!nearest || std::fabs(c.t - t) < std::fabs(nearest->t - t))) nearest = &c;
        std::size_t firstIndex = crossings.size();
        for (std::size_t i = 0; i < crossings.size() && firstIndex == crossings.size(); ++i)
            if (crossings[i].upward == upward) firstIndex = i;
        if (has) {
            ++tally.events;
            const double minutes = nearest ? std::fabs(nearest->t - t) * 1440 : 1e9;
            if (minutes > 1 && std::fabs(height(t)) > kGraze) {
                disagree(std::string(event) + " at " + Text(site.ToLocal(JulianDate(t, JulianDate::kJulianDay))) +
                         (nearest ? ", the reference's " + std::to_string(minutes) + " min away" : ", none in the reference"));
            } else if (nearest) {
                tally.maxMinutes = std::max(tally.maxMinutes, minutes);
                const double rate = std::fabs(height(nearest->t + 0.5 / 1440) - height(nearest->t - 0.5 / 1440));
                if (rate >= 0.05) tally.maxSteepMinutes = std::max(tally.maxSteepMinutes, minutes);
            }
        }
        if (firstIndex < crossings.size()) {
            if (grazing(firstIndex)) {
                ++tally.grazing;
            } else if (!has || std::fabs(crossings[firstIndex].t - t) * 1440 > 1 + 1e-6) {
                if (!has || std::fabs(height(t)) > kGraze)
                    disagree(std::string("the reference's first ") + event + " at " +
                             Text(site.ToLocal(JulianDate(crossings[firstIndex].t, JulianDate::kJulianDay))) +
                             (has ? " is not the program's" : " is missing"));
            }
        }
    }

    // The upper transit, where the reference has one well inside the night.
    // (The hour angle also wraps from +180 to -180 at lower culmination: not a crossing upward.)
    const std::vector<Crossing> transits =
        Crossings([&](double t) { return ref.HourAngle(t); }, start, kStep, hourAngles);
    for (const Crossing& c : transits) {
        if (!c.upward || c.t - start < 2.0 / 1440 || end - c.t < 2.0 / 1440) continue;
        ++tally.events;
        const double minutes = std::fabs(program.Transit().JD() - c.t) * 1440;
        if (minutes > 1) {
            disagree("transit " + std::to_string(minutes) + " min from the reference's");
        } else {
            tally.maxMinutes = std::max(tally.maxMinutes, minutes);
            tally.maxSteepMinutes = std::max(tally.maxSteepMinutes, minutes);
        }
        break;
    }
}

// The nights compared: the solstices and equinoxes of the year at every site, the evenings
// before each change of its clock, and every night of the year at the polar sites.
std::vector<QDate> NightsAt(const Place& p, bool polar)
{
    std::vector<QDate> nights;
    if (polar) {
        for (QDate d(kYear, 1, 1); d.year() == kYear; d = d.addDays(1)) nights.push_back(d);
        return nights;
    }
    for (const QDate d : {QDate(kYear, 3, 20), QDate(kYear, 6, 21), QDate(kYear, 9, 22), QDate(kYear, 12, 21)})
        nights.push_back(d);
    const QTimeZone zone(p.zoneId);
    const QDateTime from(QDate(kYear, 1, 1), QTime(0, 0), QTimeZone::utc()), to(QDate(kYear + 1, 1, 1), QTime(0, 0), QTimeZone::utc());
    for (const QTimeZone::OffsetData& change : zone.transitions(from, to)) {
        // The change falls in the night of the evening before when it comes before noon.
        const QDateTime local = change.atUtc.toTimeZone(zone);
        nights.push_back(local.time().hour() < 12 ? local.date().addDays(-1) : local.date());
    }
    return nights;
}

TEST(PlacesAndTimes, NightEventsAgreeWithAnIndependentEphemeris)
{
    const std::string dir = testsupport::ProgramDataDir("elplores.rsx");
    STELLUM_REQUIRE_DATA(dir);
    astrotest::SunAndMoonSeries series(dir);
    ASSERT_TRUE(series.Loaded());

    EventTally tallies[3];
    long midnights = 0;
    for (int k = 0; k < int(std::size(kPlaces)); ++k) {
        const Place& p = kPlaces[k];
        SCOPED_TRACE(p.name);
        const ObsSite site = ProgramSite(p);
        for (const QDate& evening : NightsAt(p, k < kPolarPlaces)) {
            // The program's night of that evening, and its midnight as the zone database has it.
            const JulianDate midnight =
                site.MidnightOfNight(site.LocalToUT(TimeDate(evening.year(), evening.month(), evening.day(), 20, 0, 0)));
            const QDateTime localMidnight = QtLocal(p, evening.addDays(1), 0, 0);
            if (localMidnight.isValid()) {
                ++midnights;
                EXPECT_NEAR((midnight.JD() - JdOf(localMidnight)) * 86400, 0, 1) << evening.toString().toStdString();
            }
            for (int b = 0; b < 3; ++b) {
                RiseSetTransit events = astrotest::NightEvents(Body(b), series.moon, series.planets, midnight, site);
                CompareNight(Body(b), p, site, midnight.JD(), events, tallies[b]);
            }
        }
    }
    for (int b = 0; b < 3; ++b)
        std::printf("[  places  ] %-8s: %ld nights (%ld rising or setting, %ld always above, %ld always below), %ld "
                    "events compared, largest difference %.2f min (%.2f min where it crosses steeply), %ld grazing, "
                    "%ld disagree\n",
                    kBodyNames[b], tallies[b].nights, tallies[b].statuses[0], tallies[b].statuses[1],
                    tallies[b].statuses[2], tallies[b].events, tallies[b].maxMinutes, tallies[b].maxSteepMinutes,
                    tallies[b].grazing, tallies[b].disagreements);
    std::printf("[  places  ] %ld local midnights compared with tzdata\n", midnights);
}

// ---- the elevation filter ----

// The altitude range (degrees) of a position over an interval of hour angle (degrees, from
// <= to): the altitude grows as the hour angle nears the meridian.
void AltitudeRange(double latitude, double dec, double from, double to, double& lowest, double& highest)
{
    auto altitudeAt = [&](double cosH) {
        return std::asin(std::sin(latitude * kDeg) * std::sin(dec * kDeg) +
                         std::cos(latitude * kDeg) * std::cos(dec * kDeg) * cosH) / kDeg;
    };
    auto holds = [&](double h) { return std::floor((to - h) / 360) >= std::ceil((from - h) / 360); };
    const double a = std::cos(from * kDeg), b = std::cos(to * kDeg);
    highest = altitudeAt(holds(0) ? 1 : std::max(a, b));
    lowest = altitudeAt(holds(180) ? -1 : std::min(a, b));
}

// The Time & Altitude criterion at sites and nights where it went wrong (a southern zone, the
// nights of a clock change, lower culmination at a polar site, the pole's row): each object's
// verdict against its altitude over the session's real instants (the zone database's), from its
// place precessed to the date and libnova's sidereal time. Objects the criterion's whole-degree
// grid cannot decide (within kMargin of a limit, or of the session's ends in time) are left out.
TEST_F(CatalogueDatabase, ElevationFilterAgreesWithIndependentAltitudes)
{
    constexpr double kMargin = 2.0;          // degrees of altitude
    constexpr double kTimeMargin = 10.0;     // minutes
    struct Case {
        int place;
        int year, month, day;  // the evening
        int nowHour, nowMinute;
        int mode;
        int startHour, startMinute, endHour, endMinute;
        int minimum, maximum;
    };
    using F = FilterSettings;
    const Case cases[] = {
        {3, 2025, 10, 4, 20, 0, F::kElevationDuringSession, 22, 0, 4, 0, 30, 90},   // Sydney, clock forward
        {3, 2025, 4, 5, 20, 0, F::kElevationDuringSession, 22, 0, 4, 0, 30, 90},    // Sydney, clock back
        {3, 2025, 6, 15, 21, 0, F::kElevationAtCurrentTime, 21, 0, 23, 30, 20, 70}, // Sydney in winter
        {0, 2025, 12, 21, 15, 40, F::kElevationAtCurrentTime, 21, 0, 23, 30, 30, 90},  // Tromso, M81 low
        {1, 2025, 1, 15, 22, 0, F::kElevationDuringSession, 18, 0, 6, 0, 10, 60},   // Longyearbyen
        {2, 2025, 6, 21, 23, 0, F::kElevationDuringSession, 20, 0, 4, 0, 20, 90},   // McMurdo
        {7, 2025, 3, 8, 20, 0, F::kElevationDuringSession, 21, 0, 4, 0, 30, 90},    // Washington, forward
        {7, 2025, 11, 1, 20, 0, F::kElevationDuringSession, 21, 0, 4, 0, 30, 90},   // Washington, back
        {8, 2027, 3, 15, 22, 0, F::kElevationDuringSession, 20, 0, 2, 0, 30, 90},   // St. Poelten, the pole row
        {6, 2025, 7, 10, 22, 0, F::kElevationDuringSession, 21, 30, 1, 30, 30, 90}, // Flagstaff in summer
        {4, 2025, 7, 10, 23, 0, F::kElevationAtCurrentTime, 21, 0, 23, 30, 20, 90}, // Delhi
        {5, 2025, 7, 10, 23, 0, F::kElevationAtCurrentTime, 21, 0, 23, 30, 20, 90}, // Kathmandu
        {9, 2025, 9, 6, 21, 0, F::kElevationDuringSession, 21, 0, 3, 0, 30, 90},    // Santiago, forward at midnight
    };
    long compared = 0, undecided = 0, disagreements = 0;
    for (const Case& c : cases) {
        const Place& p = kPlaces[c.place];
        const QDate evening(c.year, c.month, c.day);
        SCOPED_TRACE(std::string(p.name) + " " + evening.toString(Qt::ISODate).toStdString());
        site_ = ProgramSite(p);
        const QDateTime now = QtLocal(p, c.nowHour >= 12 ? evening : evening.addDays(1), c.nowHour, c.nowMinute);
        ASSERT_TRUE(now.isValid());
        now_ = JulianDate(JdOf(now), JulianDate::kJulianDay);
        FilterSettings f;
        f.SetEnabledCriteria(ObjectFlag::kPositionGroup);
        f.positionCriteria = ObjectFlag::kElevation;
        f.elevationMode = c.mode;
        f.sessionStartHour = std::int16_t(c.startHour);
        f.sessionStartMinute = std::int16_t(c.startMinute);
        f.sessionEndHour = std::int16_t(c.endHour);
        f.sessionEndMinute = std::int16_t(c.endMinute);
        f.minAltitude = std::int16_t(c.minimum);
        f.maxAltitude = std::int16_t(c.maximum);
        Apply(f, true);

        // The instants the verdict is about: now, or the session from its start to its end.
        double first = JdOf(now), last = first;
        if (c.mode == F::kElevationDuringSession) {
            const QDateTime start = QtLocal(p, c.startHour >= 12 ? evening : evening.addDays(1), c.startHour, c.startMinute);
            const QDateTime end = QtLocal(p, c.endHour >= 12 ? evening : evening.addDays(1), c.endHour, c.endMinute);
            ASSERT_TRUE(start.isValid() && end.isValid());
            first = JdOf(start);
            last = JdOf(end);
        }
        const double slack = kTimeMargin / 1440;
        auto localSidereal = [&](double jd) { return ln_get_apparent_sidereal_time(jd) * 15 + p.longitudeEast; };
        const double innerFrom = localSidereal(first + (first < last ? slack : 0));
        const double innerTo = localSidereal(last - (first < last ? slack : 0));
        const double outerFrom = localSidereal(first - slack), outerTo = localSidereal(last + slack);
        // Hour-angle spans grow with sidereal time (a solar hour is 15.04 degrees of it).
        auto span = [](double from, double to) { return to + 360 * std::ceil((from - to) / 360 - 1e-12); };
        const double innerSpan = span(innerFrom, innerTo) - innerFrom, outerSpan = span(outerFrom, outerTo) - outerFrom;

        const double middle = 0.5 * (first + last);
        int caseDisagreements = 0;
        for (int r = 0; r < CatalogueRowCount; ++r) {
            ln_equ_posn j2000{NGCTable.ra[r] * 15.0, NGCTable.dec[r]}, ofDate{};
            ln_get_equ_prec2(&j2000, 2451545.0, middle, &ofDate);
            double innerLow, innerHigh, outerLow, outerHigh;
            AltitudeRange(p.latitude, ofDate.dec, innerFrom - ofDate.ra, innerFrom - ofDate.ra + innerSpan, innerLow, innerHigh);
            AltitudeRange(p.latitude, ofDate.dec, outerFrom - ofDate.ra, outerFrom - ofDate.ra + outerSpan, outerLow, outerHigh);
            const bool surelyPasses = innerHigh >= c.minimum + kMargin && innerLow <= c.maximum - kMargin;
            const bool surelyFails = outerHigh < c.minimum - kMargin || outerLow > c.maximum + kMargin;
            if (!surelyPasses && !surelyFails) {
                ++undecided;
                continue;
            }
            ++compared;
            const bool passed = (ObjectFlags[r] & ObjectFlag::kElevation) != 0;
            if (passed != surelyPasses) {
                ++disagreements;
                if (++caseDisagreements <= 3)
                    ADD_FAILURE() << "row " << r << " (RA " << NGCTable.ra[r] << " h, dec " << NGCTable.dec[r]
                                  << ") " << (passed ? "passes" : "fails") << "; its altitude runs " << outerLow
                                  << " .. " << outerHigh;
            }
        }
    }
    std::printf("[  places  ] elevation filter: %zu site nights, %ld objects compared, %ld left undecided by the "
                "grid, %ld disagree\n",
                std::size(cases), compared, undecided, disagreements);
}

} // namespace
