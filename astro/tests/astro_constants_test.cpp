// The reciprocals and fractions of the program are written as the books write them
// (1.0 / 36525.0, t3 * (1.0 / 189474.0)); each spelling must give, to the last bit, the double
// its results are pinned with. These assertions fail to compile when a spelling rounds to any
// other double, so a respelled constant can never shift a position, a time or a text.

#include "astro/AstroConstants.h"

namespace {

// Day and year units.
static_assert(astro::kJulianCenturiesPerDay == 0.000027378507871321012);
static_assert(astro::kJulianYearsPerDay == 0.0027378507871321013);
static_assert(astro::kDaysPerHour == 0.041666666666666664);
static_assert(astro::kDaysPerMinute == 0.0006944444444444445);
static_assert(astro::kDaysPerSecond == 1.1574074074074073e-05);

// Clock and sexagesimal fractions; the interpolation's 1/12 and 1/24; hours per degree.
static_assert(1.0 / 60.0 == 0.016666666666666666);
static_assert(-(1.0 / 60.0) == -0.016666666666666666);
static_assert(1.0 / 3600.0 == 0.0002777777777777778);
static_assert(1.0 / 12.0 == 0.08333333333333333);
static_assert(1.0 / 24.0 == 0.041666666666666664);
static_assert(1.0 / 15.0 == 0.06666666666666667);

// Polynomial coefficients of the Moon's mean longitude and of the nutation arguments.
static_assert(1.0 / 538841.0 == 1.855835023689734e-6);
static_assert(1.0 / 65194000.0 == 1.5338834862103876e-8);
static_assert(1.0 / 189474.0 == 5.277768981496142e-6);
static_assert(1.0 / 300000.0 == 3.3333333333333333e-6);

// Pluto's series time: days over the half span of 73060 days.
static_assert(1.0 / 73060.0 == 1.368738023542294e-5);

// Distance units per metre.
static_assert(astro::kMetresPerAu == 1.4959787e11);
static_assert(1.0 / astro::kMetresPerAu == 6.684587153547039e-12);
static_assert(1.0 / 9.43053e15 == 1.060385789557957e-16);
static_assert(1.0 / 3.085678e16 == 3.2407788498994385e-17);
static_assert(1.0 / (3.085678e16 * 1e3) == 3.2407788498994384e-20);
static_assert(1.0 / (3.085678e16 * 1e6) == 3.240778849899438e-23);

// Atlas page arithmetic: 20 pages over 24 hours, and the offsets of the page columns.
static_assert(20.0 / 24.0 == 0.8333333333333334);
static_assert(5.0 / 6.0 == 0.8333333333333334);
static_assert(5.0 / 12.0 == 0.4166666666666667);

} // namespace
