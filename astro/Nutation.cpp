/*
 * Computes the Earth's nutation in longitude and in obliquity from a 106-term trigonometric
 * series, and the mean obliquity of the ecliptic from a power series. Nutation::Evaluate turns a
 * time in Julian centuries into five fundamental arguments, forms each term's argument, gets all
 * sines and cosines in one batch, and sums them. A Nutation object keeps the date and results of
 * its last computation, so Longitude, Obliquity and RightAscension recompute only when asked about
 * a different date. One process-wide instance, SharedNutation, is emptied by Reset through a
 * callback registered with fw::StateReset.
 */
#include "astro/Nutation.h"

#include "astro/AstroConstants.h"

#include "astro/TrigSeries.h"
#include "framework/stream/StateReset.h"

#include <cmath>
#include <cstdint>

namespace {


// One term of the IAU 1980 nutation series: the multiples of the Moon's mean anomaly M',
// the Sun's mean anomaly M, the Moon's argument of latitude F, the mean elongation D and the
// longitude of the Moon's ascending node Omega; then the longitude (sine) coefficient and its
// rate per century and the obliquity (cosine) coefficient and its rate, in 0.0001".
struct NutationTerm {
    // Small signed multiples; every multiplier in the table lies between -2 and 4.
    std::int8_t mp, m, f, d, om;
    double psi, psiT, eps, epsT;
};

// The 106 terms in the order of their publication (Seidelmann 1982; Explanatory Supplement
// to the Astronomical Almanac, 1992, table 3.222.1), the 18.6-year term first.
constexpr NutationTerm kTerms[] = {
    // M'  M   F   D  Om      dpsi     rate     deps   rate
    { 0,  0,  0,  0,  1, -171996.0, -174.2, 92025.0,  8.9},
    { 0,  0,  0,  0,  2,    2062.0,    0.2,  -895.0,  0.5},
    {-2,  0,  2,  0,  1,      46.0,    0.0,   -24.0,  0.0},
    { 2,  0, -2,  0,  0,      11.0,    0.0,     0.0,  0.0},
    {-2,  0,  2,  0,  2,      -3.0,    0.0,     1.0,  0.0},
    { 1, -1,  0, -1,  0,      -3.0,    0.0,     0.0,  0.0},
    { 0, -2,  2, -2,  1,      -2.0,    0.0,     1.0,  0.0},
    { 2,  0, -2,  0,  1,       1.0,    0.0,     0.0,  0.0},
    { 0,  0,  2, -2,  2,  -13187.0,   -1.6,  5736.0, -3.1},
    { 0,  1,  0,  0,  0,    1426.0,   -3.4,    54.0, -0.1},
    { 0,  1,  2, -2,  2,    -517.0,    1.2,   224.0, -0.6},
    { 0, -1,  2, -2,  2,     217.0,   -0.5,   -95.0,  0.3},
    { 0,  0,  2, -2,  1,     129.0,    0.1,   -70.0,  0.0},
    { 2,  0,  0, -2,  0,      48.0,    0.0,     1.0,  0.0},
    { 0,  0,  2, -2,  0,     -22.0,    0.0,     0.0,  0.0},
    { 0,  2,  0,  0,  0,      17.0,   -0.1,     0.0,  0.0},
    { 0,  1,  0,  0,  1,     -15.0,    0.0,     9.0,  0.0},
    { 0,  2,  2, -2,  2,     -16.0,    0.1,     7.0,  0.0},
    { 0, -1,  0,  0,  1,     -12.0,    0.0,     6.0,  0.0},
    {-2,  0,  0,  2,  1,      -6.0,    0.0,     3.0,  0.0},
    { 0, -1,  2, -2,  1,      -5.0,    0.0,     3.0,  0.0},
    { 2,  0,  0, -2,  1,       4.0,    0.0,    -2.0,  0.0},
    { 0,  1,  2, -2,  1,       4.0,    0.0,    -2.0,  0.0},
    { 1,  0,  0, -1,  0,      -4.0,    0.0,     0.0,  0.0},
    { 2,  1,  0, -2,  0,       1.0,    0.0,     0.0,  0.0},
    { 0,  0, -2,  2,  1,       1.0,    0.0,     0.0,  0.0},
    { 0,  1, -2,  2,  0,      -1.0,    0.0,     0.0,  0.0},
    { 0,  1,  0,  0,  2,       1.0,    0.0,     0.0,  0.0},
    {-1,  0,  0,  1,  1,       1.0,    0.0,     0.0,  0.0},
    { 0,  1,  2, -2,  0,      -1.0,    0.0,     0.0,  0.0},
    { 0,  0,  2,  0,  2,   -2274.0,   -0.2,   977.0, -0.5},
    { 1,  0,  0,  0,  0,     712.0,    0.1,    -7.0,  0.0},
    { 0,  0,  2,  0,  1,    -386.0,   -0.4,   200.0,  0.0},
    { 1,  0,  2,  0,  2,    -301.0,    0.0,   129.0, -0.1},
    { 1,  0,  0, -2,  0,    -158.0,    0.0,    -1.0,  0.0},
    {-1,  0,  2,  0,  2,     123.0,    0.0,   -53.0,  0.0},
    { 0,  0,  0,  2,  0,      63.0,    0.0,    -2.0,  0.0},
    { 1,  0,  0,  0,  1,      63.0,    0.1,   -33.0,  0.0},
    {-1,  0,  0,  0,  1,     -58.0,   -0.1,    32.0,  0.0},
    {-1,  0,  2,  2,  2,     -59.0,    0.0,    26.0,  0.0},
    { 1,  0,  2,  0,  1,     -51.0,    0.0,    27.0,  0.0},
    { 0,  0,  2,  2,  2,     -38.0,    0.0,    16.0,  0.0},
    { 2,  0,  0,  0,  0,      29.0,    0.0,    -1.0,  0.0},
    { 1,  0,  2, -2,  2,      29.0,    0.0,   -12.0,  0.0},
    { 2,  0,  2,  0,  2,     -31.0,    0.0,    13.0,  0.0},
    { 0,  0,  2,  0,  0,      26.0,    0.0,    -1.0,  0.0},
    {-1,  0,  2,  0,  1,      21.0,    0.0,   -10.0,  0.0},
    {-1,  0,  0,  2,  1,      16.0,    0.0,    -8.0,  0.0},
    { 1,  0,  0, -2,  1,     -13.0,    0.0,     7.0,  0.0},
    {-1,  0,  2,  2,  1,     -10.0,    0.0,     5.0,  0.0},
    { 1,  1,  0, -2,  0,      -7.0,    0.0,     0.0,  0.0},
    { 0,  1,  2,  0,  2,       7.0,    0.0,    -3.0,  0.0},
    { 0, -1,  2,  0,  2,      -7.0,    0.0,     3.0,  0.0},
    { 1,  0,  2,  2,  2,      -8.0,    0.0,     3.0,  0.0},
    { 1,  0,  0,  2,  0,       6.0,    0.0,     0.0,  0.0},
    { 2,  0,  2, -2,  2,       6.0,    0.0,    -3.0,  0.0},
    { 0,  0,  0,  2,  1,      -6.0,    0.0,     3.0,  0.0},
    { 0,  0,  2,  2,  1,      -7.0,    0.0,     3.0,  0.0},
    { 1,  0,  2, -2,  1,       6.0,    0.0,    -3.0,  0.0},
    { 0,  0,  0, -2,  1,      -5.0,    0.0,     3.0,  0.0},
    { 1, -1,  0,  0,  0,       5.0,    0.0,     0.0,  0.0},
    { 2,  0,  2,  0,  1,      -5.0,    0.0,     3.0,  0.0},
    { 0,  1,  0, -2,  0,      -4.0,    0.0,     0.0,  0.0},
    { 1,  0, -2,  0,  0,       4.0,    0.0,     0.0,  0.0},
    { 0,  0,  0,  1,  0,      -4.0,    0.0,     0.0,  0.0},
    { 1,  1,  0,  0,  0,      -3.0,    0.0,     0.0,  0.0},
    { 1,  0,  2,  0,  0,       3.0,    0.0,     0.0,  0.0},
    { 1, -1,  2,  0,  2,      -3.0,    0.0,     1.0,  0.0},
    {-1, -1,  2,  2,  2,      -3.0,    0.0,     1.0,  0.0},
    {-2,  0,  0,  0,  1,      -2.0,    0.0,     1.0,  0.0},
    { 3,  0,  2,  0,  2,      -3.0,    0.0,     1.0,  0.0},
    { 0, -1,  2,  2,  2,      -3.0,    0.0,     1.0,  0.0},
    { 1,  1,  2,  0,  2,       2.0,    0.0,    -1.0,  0.0},
    {-1,  0,  2, -2,  1,      -2.0,    0.0,     1.0,  0.0},
    { 2,  0,  0,  0,  1,       2.0,    0.0,    -1.0,  0.0},
    { 1,  0,  0,  0,  2,      -2.0,    0.0,     1.0,  0.0},
    { 3,  0,  0,  0,  0,       2.0,    0.0,     0.0,  0.0},
    { 0,  0,  2,  1,  2,       2.0,    0.0,    -1.0,  0.0},
    {-1,  0,  0,  0,  2,       1.0,    0.0,    -1.0,  0.0},
    { 1,  0,  0, -4,  0,      -1.0,    0.0,     0.0,  0.0},
    {-2,  0,  2,  2,  2,       1.0,    0.0,    -1.0,  0.0},
    {-1,  0,  2,  4,  2,      -2.0,    0.0,     1.0,  0.0},
    { 2,  0,  0, -4,  0,      -1.0,    0.0,     0.0,  0.0},
    { 1,  1,  2, -2,  2,       1.0,    0.0,    -1.0,  0.0},
    { 1,  0,  2,  2,  1,      -1.0,    0.0,     1.0,  0.0},
    {-2,  0,  2,  4,  2,      -1.0,    0.0,     1.0,  0.0},
    {-1,  0,  4,  0,  2,       1.0,    0.0,     0.0,  0.0},
    { 1, -1,  0, -2,  0,       1.0,    0.0,     0.0,  0.0},
    { 2,  0,  2, -2,  1,       1.0,    0.0,    -1.0,  0.0},
    { 2,  0,  2,  2,  2,      -1.0,    0.0,     0.0,  0.0},
    { 1,  0,  0,  2,  1,      -1.0,    0.0,     0.0,  0.0},
    { 0,  0,  4, -2,  2,       1.0,    0.0,     0.0,  0.0},
    { 3,  0,  2, -2,  2,       1.0,    0.0,     0.0,  0.0},
    { 1,  0,  2, -2,  0,      -1.0,    0.0,     0.0,  0.0},
    { 0,  1,  2,  0,  1,       1.0,    0.0,     0.0,  0.0},
    {-1, -1,  0,  2,  1,       1.0,    0.0,     0.0,  0.0},
    { 0,  0, -2,  0,  1,      -1.0,    0.0,     0.0,  0.0},
    { 0,  0,  2, -1,  2,      -1.0,    0.0,     0.0,  0.0},
    { 0,  1,  0,  2,  0,      -1.0,    0.0,     0.0,  0.0},
    { 1,  0, -2, -2,  0,      -1.0,    0.0,     0.0,  0.0},
    { 0, -1,  2,  0,  1,      -1.0,    0.0,     0.0,  0.0},
    { 1,  1,  0, -2,  1,      -1.0,    0.0,     0.0,  0.0},
    { 1,  0, -2,  2,  0,      -1.0,    0.0,     0.0,  0.0},
    { 2,  0,  0,  2,  0,       1.0,    0.0,     0.0,  0.0},
    { 0,  0,  2,  4,  2,      -1.0,    0.0,     0.0,  0.0},
    { 0,  1,  0,  1,  0,       1.0,    0.0,     0.0,  0.0},
};
// Guards the table's length, since Evaluate sizes its stack arrays from the same count.
static_assert(sizeof kTerms / sizeof kTerms[0] == 106, "the IAU 1980 series has 106 terms");

} // namespace

// One shared instance that callers may query instead of building their own, so they share its
// cached date.
Nutation SharedNutation;

namespace {
// Registers a callback with fw::StateReset that calls Reset on the shared instance, so its cached
// date and results can be cleared with the rest of the program's state.
const fw::StateReset resetSharedNutation{[] { SharedNutation.Reset(); }};
} // namespace

// Mean obliquity of the ecliptic, Laskar (1986) as given by Meeus, Astronomical Algorithms,
// chapter 22; U in units of 10000 Julian years of dynamical time from J2000.0.
Angle ObliquityOfEcliptic(const JulianDate& jd)
{
    constexpr double kEpsilon0 = 23.4392911; // degrees
    // At J2000.0 itself the constant is returned directly, without evaluating the polynomial.
    if (jd == JulianDate(JulianDate::kJ2000, JulianDate::kJulianDay))
        return Angle(kEpsilon0, Angle::kDegrees);
    // Centuries times 0.01 gives units of 10000 Julian years; one century after J2000.0 gives u =
    // 0.01.
    double u = jd.CenturiesSinceJ2000(JulianDate::kDynamical) * 0.01;
    // Coefficients in arcseconds of u to the first through tenth powers, in that order.
    static const double coefficients[] = {-4680.93, -1.55, 1999.25, -51.38, -249.67,
                                          -39.05, 7.12, 27.87, 5.79, 2.45};
    double sum = 0.0;
    // Starts at u rather than 1 because the series has no constant term; kEpsilon0 stands for it.
    // With u = 0.01 the first term is -4680.93 x 0.01 = -46.8093".
    double power = u;
    for (double c : coefficients) {
        sum += c * power;
        power *= u;
    }
    // Arcseconds to degrees: at u = 0.01 the sum is about -46.807", giving about 23.4392911 -
    // 0.0130019 = 23.4262892 degrees.
    return Angle(kEpsilon0 + sum / 3600.0, Angle::kDegrees);
}

// IAU 1980 nutation; fundamental arguments of Meeus, Astronomical Algorithms, chapter 22
// (degrees, t in Julian centuries of dynamical time since J2000.0); results in radians.
void Nutation::Evaluate(double t, double& dpsi, double& deps)
{
    const double t2 = t * t;
    const double t3 = t2 * t;
    // Each fundamental argument is a cubic in t, in degrees, converted to radians; the cubic
    // coefficients of D and M come from shared constants.
    const double d = (297.85036 + 445267.1148 * t - 0.0019142 * t2 + t3 * astro::kElongationCubic) * astro::kRadiansPerDegree;
    const double m = (357.52772 + 35999.05034 * t - 0.0001603 * t2 - t3 * astro::kSunAnomalyCubic) * astro::kRadiansPerDegree;
    const double mp = (134.96298 + 477198.867398 * t + 0.0086972 * t2 + t3 / 56250.0) * astro::kRadiansPerDegree;
    const double f = (93.27191 + 483202.017538 * t - 0.0036825 * t2 + t3 / 327270.0) * astro::kRadiansPerDegree;
    const double om = (125.04452 - 1934.136261 * t + 0.0020708 * t2 + t3 / 450000.0) * astro::kRadiansPerDegree;

    constexpr std::size_t kCount = sizeof kTerms / sizeof kTerms[0];
    // Fixed-size stack arrays, one slot per term, so that the sines and cosines can be computed in
    // a single call.
    double arg[kCount], sines[kCount], cosines[kCount];
    for (std::size_t i = 0; i < kCount; ++i) {
        const NutationTerm& term = kTerms[i];
        // Each term's argument is an integer combination of the five fundamental arguments; the
        // 18.6-year term is simply Omega.
        arg[i] = term.mp * mp + term.m * m + term.f * f + term.d * d + term.om * om;
    }
    // All arguments are passed in one batch; sines[i] and cosines[i] then belong to term i.
    SinesAndCosines(arg, kCount, sines, cosines);
    double sumPsi = 0.0;
    double sumEps = 0.0;
    for (std::size_t i = 0; i < kCount; ++i) {
        const NutationTerm& term = kTerms[i];
        // Longitude terms use the sine and obliquity terms use the cosine; each coefficient grows
        // linearly with t by its rate. At t = 0 the first term gives sin(125.04452 degrees) x
        // -171996, about -140915 units.
        sumPsi += sines[i] * (term.psi + term.psiT * t);
        sumEps += cosines[i] * (term.eps + term.epsT * t);
    }
    // The table is in units of 0.0001", so -140915 units is -14.09", which is then converted to
    // radians.
    dpsi = sumPsi * 0.0001 * astro::kRadiansPerArcsecond;
    deps = sumEps * 0.0001 * astro::kRadiansPerArcsecond;
}

Nutation::Nutation(const JulianDate& jd)
{
    Compute(jd);
}

void Nutation::Compute(const JulianDate& jd)
{
    double dpsi, deps;
    // The time passed uses the scale named JulianDate::kDynamical16, while ObliquityOfEcliptic
    // uses kDynamical.
    Evaluate(jd.CenturiesSinceJ2000(JulianDate::kDynamical16), dpsi, deps);
    date_ = jd;
    longitude_ = Angle(dpsi);
    obliquity_ = Angle(deps);
    // Counts real computations only; calls that Update answers from the cache leave it unchanged.
    ++evaluations_;
}

void Nutation::Update(const JulianDate& jd)
{
    // Recomputes only for a date different from the stored one; the same date returns the stored
    // results without evaluating the series again.
    if (jd != date_)
        Compute(jd);
}

Angle Nutation::Longitude(const JulianDate& jd)
{
    Update(jd);
    return longitude_;
}

Angle Nutation::Obliquity(const JulianDate& jd)
{
    Update(jd);
    return obliquity_;
}

Angle Nutation::RightAscension(const JulianDate& jd)
{
    Update(jd);
    // Nutation in longitude times the cosine of the true obliquity (mean obliquity plus nutation
    // in obliquity). For example, -14" at about 23.44 degrees gives about -12.85".
    return Angle(longitude_.Radians() * std::cos(ObliquityOfEcliptic(jd).Radians() + obliquity_.Radians()));
}
