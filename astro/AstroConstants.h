// The astronomical constants of the planner, written as the books write them. Every part of
// the program that turns angles or dates from one unit to another takes them from here.
#pragma once

namespace astro {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;
constexpr double kRadiansPerDegree = kPi / 180.0;
constexpr double kDegreesPerRadian = 180.0 / kPi;
constexpr double kHoursPerRadian = 12.0 / kPi;
constexpr double kRadiansPerHour = kPi / 12.0;
constexpr double kRadiansPerArcsecond = kPi / 648000.0;
constexpr double kArcsecondsPerRadian = 648000.0 / kPi;

// Julian dates.
constexpr double kJ2000 = 2451545.0;         // 2000 January 1, 12:00 TT
constexpr double kDaysPerJulianCentury = 36525.0;
constexpr double kJulianCenturiesPerDay = 1.0 / 36525.0;
constexpr double kJulianYearsPerDay = 1.0 / 365.25;

// Fractions of a day, as multipliers.
constexpr double kDaysPerHour = 1.0 / 24.0;
constexpr double kDaysPerMinute = 1.0 / 1440.0;
constexpr double kDaysPerSecond = 1.0 / 86400.0;

// Sexagesimal parts of a unit (an hour or a degree), as multipliers.
constexpr double kUnitsPerMinute = 1.0 / 60.0;
constexpr double kUnitsPerSecond = 1.0 / 3600.0;

// The calendar date of a Julian day (Meeus, chapter 7): Gregorian centuries, Julian years and
// the 30.6001-day months of its arithmetic, as multipliers of days.
constexpr double kGregorianCenturiesPerDay = 1.0 / 36524.25;
constexpr double kCalendarMonthsPerDay = 1.0 / 30.6001;

// Cubic terms of the series, as the books print their divisors.
constexpr double kSiderealTimeCubic = 1.0 / 38710000.0;   // mean sidereal time, Meeus 12.4
constexpr double kMoonLongitudeCubic = 1.0 / 538841.0;    // the Moon's mean longitude, Meeus 47.1
constexpr double kMoonLongitudeQuartic = 1.0 / 65194000.0;
constexpr double kElongationCubic = 1.0 / 189474.0;      // the Moon's mean elongation, Meeus 22
constexpr double kSunAnomalyCubic = 1.0 / 300000.0;      // the Sun's mean anomaly, Meeus 22

// Interpolation from five tabular values (Meeus 3.8): the divisors 12 and 24 of its third and
// fourth differences.
constexpr double kInterpolationTwelfth = 1.0 / 12.0;
constexpr double kInterpolationTwentyFourth = 1.0 / 24.0;

// Pluto's series runs over 146120 days: its time is the days from the middle over half that.
constexpr double kPlutoHalfSpansPerDay = 1.0 / 73060.0;

// The astronomical unit in metres, as the planet series and the distance units take it; the
// light-year and the parsec as the distance units take them.
constexpr double kMetresPerAu = 1.4959787e11;
constexpr double kAuPerMetre = 1.0 / kMetresPerAu;
constexpr double kMetresPerLightYear = 9.43053e15;
constexpr double kMetresPerParsec = 3.085678e16;

} // namespace astro
