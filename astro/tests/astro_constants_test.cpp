// The constants of astro/AstroConstants.h are written as the books write them (1.0 / 36525.0,
// 1.0 / 538841.0); each must give, to the last bit, the double the program's results are
// pinned with. These assertions fail to compile when one of them is respelled into any other
// double. They check the header only: a use that spells its own number instead of the header's
// constant is for the behavioural tests to catch (Interpolation.ReproducesPolynomialsOfTheirOrder
// catches another twelfth or twenty-fourth, Pluto.DeliveredSeriesReproduceTheTestValues another
// half span).

#include "astro/AstroConstants.h"

namespace {

// Angles.
static_assert(astro::kPi == 3.141592653589793);
static_assert(astro::kRadiansPerDegree == 0.017453292519943295);
static_assert(astro::kDegreesPerRadian == 57.29577951308232);
static_assert(astro::kRadiansPerArcsecond == 4.84813681109536e-06);

// Day and year units.
static_assert(astro::kJulianCenturiesPerDay == 0.000027378507871321012);
static_assert(astro::kJulianYearsPerDay == 0.0027378507871321013);
static_assert(astro::kDaysPerHour == 0.041666666666666664);
static_assert(astro::kDaysPerMinute == 0.0006944444444444445);
static_assert(astro::kDaysPerSecond == 1.1574074074074073e-05);

// Sexagesimal parts and the calendar's arithmetic.
static_assert(astro::kUnitsPerMinute == 0.016666666666666666);
static_assert(astro::kUnitsPerSecond == 0.0002777777777777778);
static_assert(astro::kGregorianCenturiesPerDay == 2.7379070069885075e-05);
static_assert(astro::kCalendarMonthsPerDay == 0.03267963176590926);

// Cubic and quartic terms of sidereal time, the Moon's mean longitude and the nutation's
// arguments.
static_assert(astro::kSiderealTimeCubic == 2.5833118057349522e-08);
static_assert(astro::kMoonLongitudeCubic == 1.855835023689734e-6);
static_assert(astro::kMoonLongitudeQuartic == 1.5338834862103876e-8);
static_assert(astro::kElongationCubic == 5.277768981496142e-6);
static_assert(astro::kSunAnomalyCubic == 3.3333333333333333e-6);

// The interpolation's twelfth and twenty-fourth; Pluto's series time.
static_assert(astro::kInterpolationTwelfth == 0.08333333333333333);
static_assert(astro::kInterpolationTwentyFourth == 0.041666666666666664);
static_assert(astro::kPlutoHalfSpansPerDay == 1.368738023542294e-5);

// Distance units.
static_assert(astro::kMetresPerAu == 1.4959787e11);
static_assert(astro::kAuPerMetre == 6.684587153547039e-12);
static_assert(astro::kMetresPerLightYear == 9.43053e15);
static_assert(astro::kMetresPerParsec == 3.085678e16);

} // namespace
