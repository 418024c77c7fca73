/*
 * Checks Angle, SignedDMS and the numeric helpers with table-driven cases: building an angle from
 * each unit, reading it back, wrapping it into a full or signed turn, arithmetic, clamped inverse
 * functions, formatting as text and the eight-byte stream form. Every table row streams its own
 * input after a failed check, so a failure names its row. Unit and style values outside the
 * enumerations are passed in on purpose, to pin what Angle gives back for them: zero radians, an
 * empty string or the automatic style.
 */
#include "astro/Angle.h"
#include "astro/SignedDMS.h"
#include "framework/stream/PStream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

const double kPi = 3.141592653589793;

TEST(Angle, ConstructsFromEachUnit)
{
    using A = Angle;
    // Unit values outside the enumeration, such as five and minus one, give a zero angle rather
    // than failing.
    struct Case { double value; A::Unit unit; double radians; } cases[] = {
        {1.5, A::kRadians, 1.5},
        {180, A::kDegrees, kPi},
        {12, A::kHours, kPi},
        {60, A::kArcMinutes, kPi / 180},
        {3600, A::kArcSeconds, kPi / 180},
        {1, static_cast<A::Unit>(5), 0.0},
        {1, static_cast<A::Unit>(-1), 0.0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(Angle(c.value, c.unit).Radians(), c.radians, 1e-15) << c.value << " unit " << c.unit;
    EXPECT_EQ(Angle().Radians(), 0.0);
}

TEST(Angle, ReadsBackInEveryUnit)
{
    // 90 degrees is a quarter turn: 6 hours and 0.25 of a day, so DayFraction reads the angle as a
    // share of 24 hours. The tolerances widen with the size of the number: 5400 arcminutes to
    // 1e-9, 324000 arcseconds to 1e-7.
    Angle a(90, Angle::kDegrees);
    EXPECT_NEAR(a.Degrees(), 90.0, 1e-12);
    EXPECT_NEAR(a.Hours(), 6.0, 1e-12);
    EXPECT_NEAR(a.DayFraction(), 0.25, 1e-12);
    EXPECT_NEAR(a.ArcMinutes(), 5400.0, 1e-9);
    EXPECT_NEAR(a.ArcSeconds(), 324000.0, 1e-7);
    EXPECT_NEAR(Angle(-30, Angle::kDegrees).Degrees(), -30.0, 1e-12);
}

TEST(Angle, WrapsIntoFullAndSignedHalfTurn)
{
    // Wrapped adds or removes whole turns to bring the value into one turn from zero: -pi/2
    // becomes 3pi/2 and 5pi becomes pi.
    EXPECT_NEAR(Angle::Wrapped(-kPi / 2).Radians(), 3 * kPi / 2, 1e-15);
    EXPECT_NEAR(Angle::Wrapped(5 * kPi).Radians(), kPi, 1e-14);
    EXPECT_EQ(Angle::Wrapped(-2 * kPi).Radians(), 2 * kPi); // the one input that lands on 2pi
    // WrappedSigned brings the value within a half turn either side of zero, and keeps pi itself
    // as pi rather than -pi.
    EXPECT_NEAR(Angle::WrappedSigned(3 * kPi / 2).Radians(), -kPi / 2, 1e-15);
    EXPECT_EQ(Angle::WrappedSigned(kPi).Radians(), kPi);
    // -370 degrees wraps by adding two turns: 720 - 370 = 350.
    EXPECT_NEAR(Angle(-370, Angle::kDegrees).Wrapped().Degrees(), 350.0, 1e-12);

    // Quadrants are numbered 1 to 4, counted from zero in steps of 90 degrees.
    int quadrants[] = {1, 2, 3, 4};
    double degrees[] = {10, 100, 190, 280};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Angle(degrees[i], Angle::kDegrees).Quadrant(), quadrants[i]);
    // A negative angle is wrapped first: -10 degrees counts as 350 and so falls in quadrant 4.
    EXPECT_EQ(Angle(-10, Angle::kDegrees).Quadrant(), 4);
}

// Wrapping gives exactly the remainder fmod gives, on either side of one and two turns, far
// beyond them, and for both signs.
TEST(Angle, WrappingIsTheExactRemainder)
{
    const double turn = 2 * kPi;
    std::vector<double> values = {0.0, 1e-300, 1.0, 100.0, 1e6, 1e17};
    // Each multiple of a turn is tried at the double just below it, exactly on it and just above
    // it, where rounding in the remainder is most likely to go astray.
    for (double edge : {turn, 2 * turn, 3 * turn})
        for (double v : {std::nextafter(edge, 0.0), edge, std::nextafter(edge, 1e9)})
            values.push_back(v);
    for (double v : values)
        for (double r : {v, -v}) {
            // Negative inputs expect the turn minus the remainder. For r = -turn, m is 0 and the
            // expected value is the turn itself, the same landing on 2pi as the single case above.
            const double m = std::fmod(std::fabs(r), turn);
            EXPECT_EQ(Angle::Wrapped(r).Radians(), r >= 0.0 ? m : turn - m) << r;
        }
}

TEST(Angle, ArithmeticAndComparison)
{
    Angle a(1.0);
    // Doubles combine with an Angle as radians. These values are exact in binary, so the results
    // are compared exactly.
    EXPECT_EQ((a * 2).Radians(), 2.0);
    EXPECT_EQ((2 * a).Radians(), 2.0);
    EXPECT_EQ((a / 4).Radians(), 0.25);
    EXPECT_EQ((a + 0.5).Radians(), 1.5);
    EXPECT_EQ((a - Angle(0.25)).Radians(), 0.75);
    EXPECT_EQ((-a).Radians(), -1.0);
    a += 1.0;
    a -= Angle(0.5);
    EXPECT_EQ(a.Radians(), 1.5);
    // Equality compares radians exactly: a difference of 1e-10 already makes two angles unequal.
    EXPECT_TRUE(a == Angle(1.5));
    EXPECT_TRUE(a != Angle(1.5000000001));
    EXPECT_NEAR(Angle(30, Angle::kDegrees).Sin(), 0.5, 1e-15);
    EXPECT_NEAR(Angle(60, Angle::kDegrees).Cos(), 0.5, 1e-15);
    EXPECT_NEAR(Angle(45, Angle::kDegrees).Tan(), 1.0, 1e-15);
}

TEST(Angle, InverseFunctionsClampAndNeverFail)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // FromAsin and FromAcos take a ratio as numerator and denominator. A zero denominator gives
    // zero, a ratio beyond one is clamped to the end of the range, and NaN gives -pi/2 for asin.
    // HorizontalParallax gives asin(6378140 / distance), zero at or below zero distance, and pi/2
    // for 1000, where that ratio would exceed one.
    struct Case { const char* name; Angle got; double expect; } cases[] = {
        {"asin 2/1", Angle::FromAsin(2, 1), kPi / 2},
        {"asin -3/1", Angle::FromAsin(-3, 1), -kPi / 2},
        {"asin 1/0", Angle::FromAsin(1, 0), 0.0},
        {"asin nan", Angle::FromAsin(nan, 1), -kPi / 2},
        {"asin 1/2", Angle::FromAsin(1, 2), kPi / 6},
        {"acos 2/1", Angle::FromAcos(2, 1), 0.0},
        {"acos -1/1", Angle::FromAcos(-1, 1), kPi},
        {"acos 1/0", Angle::FromAcos(1, 0), 0.0},
        {"atan2 0,0", Angle::FromAtan2(0, 0), 0.0},
        {"atan2 1,-1", Angle::FromAtan2(1, -1), 3 * kPi / 4},
        {"parallax 0", Angle::HorizontalParallax(0), 0.0},
        {"parallax -5", Angle::HorizontalParallax(-5), 0.0},
        {"parallax inside Earth", Angle::HorizontalParallax(1000), kPi / 2},
        {"parallax Moon", Angle::HorizontalParallax(384400000), std::asin(6378140.0 / 384400000)},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(c.got.Radians(), c.expect, 1e-15) << c.name;
}

TEST(Angle, FormatsDecimalAndSexagesimal)
{
    using A = Angle;
    // Each row builds the angle in one unit and formats it in another: the third column is the
    // unit of the output, then the style, then the number of decimals.
    struct Case { double value; A::Unit inUnit; int unit, style, precision; const char* text; } cases[] = {
        {1.25, A::kRadians, A::kRadians, A::kDecimal, 3, "1.250 rad"},
        {12.5, A::kDegrees, A::kDegrees, A::kDecimal, 2, "12.50 deg"},
        {-12.5, A::kDegrees, A::kDegrees, A::kDecimal, 1, "-12.5 deg"},
        {12.5, A::kDegrees, A::kDegrees, A::kDecimalMinutes, 1, "12° 30.0'"},
        {12.5125, A::kDegrees, A::kDegrees, A::kMinutesSeconds, 1, "12° 30' 45.0\""},
        {10.9999, A::kDegrees, A::kDegrees, A::kMinutesSeconds, 0, "11° 00' 0\""}, // seconds round to 60 and carry
        {10.9999, A::kDegrees, A::kDegrees, A::kDecimalMinutes, 2, "10° 59.99'"}, // decimal minutes stay with their degree
        {-5.99999, A::kHours, A::kHours, A::kDecimalMinutes, 3, "-5h 59.999m"},
        {-10.5, A::kDegrees, A::kDegrees, A::kMinutesSeconds, 0, "-10° 30' 0\""},
        {6.5, A::kHours, A::kHours, A::kDecimal, 2, "6.50 hrs"},
        {6.5, A::kHours, A::kHours, A::kDecimalMinutes, 1, "6h 30.0m"},
        {6.2525, A::kHours, A::kHours, A::kMinutesSeconds, 1, "6h 15m 9.0s"},
        {-6.2525, A::kHours, A::kHours, A::kMinutesSeconds, 1, "-6h 15m 9.0s"},
        {1.5, A::kDegrees, A::kArcMinutes, A::kDecimal, 1, "90.0 min"},
        {1.5, A::kDegrees, A::kArcSeconds, A::kDecimal, 0, "5400 sec"},
        // automatic style
        {12, A::kDegrees, A::kDegrees, A::kAutomaticStyle, 2, "12.00 deg"},
        {-12, A::kDegrees, A::kDegrees, A::kAutomaticStyle, 2, "-12.00 deg"},
        {12.5, A::kDegrees, A::kDegrees, A::kAutomaticStyle, 1, "12° 30.0'"},
        {12.5125, A::kDegrees, A::kDegrees, A::kAutomaticStyle, 1, "12° 30' 45.0\""},
        {-0.5, A::kDegrees, A::kDegrees, A::kAutomaticStyle, 2, "-30.00 min"}, // whole degrees 0: arcminutes
        {0.0125, A::kDegrees, A::kDegrees, A::kAutomaticStyle, 1, "45.0 sec"}, // no minutes either: arcseconds
        {-0.0125, A::kDegrees, A::kDegrees, A::kAutomaticStyle, 1, "-45.0 sec"},
        {6, A::kHours, A::kHours, A::kAutomaticStyle, 1, "6.0 hrs"},
        {0.5, A::kHours, A::kHours, A::kAutomaticStyle, 1, "0h 30.0m"}, // hours never switch unit
        {12.5, A::kDegrees, A::kDegrees, 9, 1, "12° 30.0'"}, // style above 3 is automatic
        {12.5, A::kDegrees, 7, A::kDecimal, 1, ""}, // no unit
        {12.5, A::kDegrees, -1, A::kDecimal, 1, ""},
    };
    // In the automatic style the form follows the value: 12 is decimal, 12.5 decimal minutes,
    // 12.5125 minutes and seconds. Below one whole degree it moves down to arcminutes or
    // arcseconds. For the carry row, 10.9999 degrees is 10° 59' 59.64", which at no decimals
    // rounds to 60 seconds and carries into 11° 00'.
    for (const auto& c : cases)
        EXPECT_EQ(Angle(c.value, c.inUnit).Format(c.unit, c.style, c.precision), c.text)
            << c.value << " unit " << c.unit << " style " << c.style;
}

TEST(Angle, FormatsCompassAndAltitudeWords)
{
    using A = Angle;
    // The compass unit names a direction in four words, eight points, sixteen points or a
    // quadrant. Altitude words name a height: Overhead at 86 but High at 85, Low at 0.1, and Below
    // at zero or under.
    struct Case { double degrees; int unit, style; const char* text; } cases[] = {
        {45, A::kCompass, A::kCompassFourWords, "North"}, // boundaries fall to the next word down
        {45.01, A::kCompass, A::kCompassFourWords, "East"},
        {200, A::kCompass, A::kDecimal, "South"}, // numeric styles give the four-word form
        {300, A::kCompass, A::kAutomaticStyle, "West"},
        {320, A::kCompass, A::kDecimalMinutes, "North"},
        {-30, A::kCompass, A::kCompassEightPoints, "NW"},
        {22.5, A::kCompass, A::kCompassEightPoints, "N"},
        {100, A::kCompass, A::kCompassEightPoints, "E"},
        {11.25, A::kCompass, A::kCompassSixteenPoints, "N"},
        {11.26, A::kCompass, A::kCompassSixteenPoints, "N-NE"},
        {350, A::kCompass, A::kCompassSixteenPoints, "N"},
        {240, A::kCompass, A::kCompassSixteenPoints, "W-SW"},
        {170, A::kCompass, A::kQuadrant, "Quadrant 2"},
        {-10, A::kCompass, A::kQuadrant, "Quadrant 4"},
        {170, A::kCompass, 8, ""}, // no style
        {86, A::kAltitudeWord, A::kDecimal, "Overhead"},
        {85, A::kAltitudeWord, 9, "High"}, // any style
        {45, A::kAltitudeWord, A::kCompassFourWords, "Medium"},
        {0.1, A::kAltitudeWord, A::kCompassFourWords, "Low"},
        {0, A::kAltitudeWord, A::kCompassFourWords, "Below"},
        {350, A::kAltitudeWord, A::kCompassFourWords, "Below"}, // -10 degrees as a signed angle
    };
    for (const auto& c : cases)
        EXPECT_EQ(Angle(c.degrees, Angle::kDegrees).Format(c.unit, c.style, 1), c.text)
            << c.degrees << " unit " << c.unit << " style " << c.style;
}

TEST(Angle, StreamsAsEightRawBytes)
{
    fw::omstream os;
    Angle(1.25).WriteTo(os);
    std::string bytes = os.str();
    // The stream holds the raw double. Its sign-and-exponent byte comes last, so the bytes go
    // least significant first, and reading them back restores the value exactly.
    ASSERT_EQ(bytes.size(), 8u);
    EXPECT_EQ(static_cast<unsigned char>(bytes[7]), 0x3F); // 1.25 = 0x3FF4000000000000
    EXPECT_EQ(static_cast<unsigned char>(bytes[6]), 0xF4);
    fw::imstream is(bytes);
    Angle back;
    back.ReadFrom(is);
    EXPECT_EQ(back.Radians(), 1.25);
}

TEST(SignedDMS, SplitsWithCarry)
{
    // SignedDMS splits a value into its sign, whole units, minutes and seconds rounded to a whole
    // second, and carries a rounded 60 upward. For -0.9999999, 59.99964 seconds round to 60, which
    // makes 60 minutes, which make one whole unit.
    struct Case { double value; int sign, whole, minutes, rounded; } cases[] = {
        {12.5125, 1, 12, 30, 45},
        {-12.5125, -1, 12, 30, 45},
        {-0.9999999, -1, 1, 0, 0},   // seconds carry into minutes, minutes into the whole
        {10.9999, 1, 11, 0, 0},
        {0.0, 1, 0, 0, 0},
        {1.0 / 3600 * 2.5, 1, 0, 0, 3}, // a half second rounds up
    };
    for (const auto& c : cases) {
        SignedDMS d(c.value);
        EXPECT_EQ(d.sign, c.sign) << c.value;
        EXPECT_EQ(d.whole, c.whole) << c.value;
        EXPECT_EQ(d.minutes, c.minutes) << c.value;
        EXPECT_EQ(d.roundedSeconds, c.rounded) << c.value;
    }
    // value holds the magnitude. decimalMinutes is the part past the whole in minutes, 0.5125 × 60
    // = 30.75, and seconds is the part past those minutes, 0.75 × 60 = 45.
    SignedDMS d(-12.5125);
    EXPECT_DOUBLE_EQ(d.value, 12.5125);
    EXPECT_NEAR(d.decimalMinutes, 30.75, 1e-9);
    EXPECT_NEAR(d.seconds, 45.0, 1e-9);
    // After a carry the unrounded seconds read zero as well, not 59.99964.
    EXPECT_EQ(SignedDMS(-0.9999999).seconds, 0.0);
}

TEST(SignedDMS, SurvivesValuesOutsideTheIntegerRange)
{
    // NaN takes the minus sign and a whole of 0. A value of 1e300 keeps its plus sign and still
    // gives a positive whole, so input far outside the int range yields defined parts.
    SignedDMS nan(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(nan.sign, -1);
    EXPECT_EQ(nan.whole, 0);
    SignedDMS huge(1e300);
    EXPECT_EQ(huge.sign, 1);
    EXPECT_GT(huge.whole, 0);
}

TEST(NumericParts, ModfHalvesAndSafeSquareRoot)
{
    // IntegerPart and FractionalPart split like modf, with both parts taking the input's sign:
    // -2.75 gives -2 and -0.75. SafeSqrt gives 0 instead of NaN for negative or NaN input.
    EXPECT_EQ(IntegerPart(-2.75), -2.0);
    EXPECT_EQ(FractionalPart(-2.75), -0.75);
    EXPECT_EQ(IntegerPart(3.5), 3.0);
    EXPECT_EQ(FractionalPart(3.5), 0.5);
    EXPECT_EQ(SafeSqrt(16.0), 4.0);
    EXPECT_EQ(SafeSqrt(-1.0), 0.0);
    EXPECT_EQ(SafeSqrt(std::numeric_limits<double>::quiet_NaN()), 0.0);
}

} // namespace
