/*
 * These tests pin down how Distance turns unit codes into metres, does arithmetic and comparison,
 * formats in fixed or size-chosen units, and streams itself. They also check how Magnitude picks
 * between its visual and photographic values and formats them or reserved words. Each table-driven
 * test runs a case array through one call and prints the inputs when a case fails.
 */
#include "astro/Distance.h"
#include "astro/Magnitude.h"
#include "framework/stream/PStream.h"

#include <gtest/gtest.h>

namespace {

TEST(Distance, ConstructsFromUnitCodes)
{
    using D = Distance;
    // Codes 0 to 6 name fixed units and 7 is automatic. An expected result of 0 marks a code the
    // constructor is expected to leave unscaled, including the out-of-range codes 8 and -1.
    struct Case { double value; D::Unit unit; double metres; } cases[] = {
        {2, D::kMeters, 2},
        {2, D::kKilometers, 2000},
        {1, D::kAstronomicalUnits, 1.4959787e11},
        {1, D::kLightYears, 0}, // light years are a formatter unit only
        {1, D::kParsecs, 3.085678e16},
        {1, D::kKiloparsecs, 0},
        {1, D::kMegaparsecs, 3.085678e22},
        {1, D::kAutomatic, 0},
        {1, static_cast<D::Unit>(8), 0},
        {1, static_cast<D::Unit>(-1), 0},
    };
    // EXPECT_DOUBLE_EQ allows a few ulps, so the scale factors need not multiply out bit-exactly.
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(Distance(c.value, c.unit).Meters(), c.metres) << "unit " << c.unit;
}

TEST(Distance, Arithmetic)
{
    Distance d(10.0);
    EXPECT_EQ((d * 3).Meters(), 30.0);
    EXPECT_EQ((3 * d).Meters(), 30.0);
    EXPECT_EQ((d + 5.0).Meters(), 15.0);
    EXPECT_EQ((d - 5.0).Meters(), 5.0);
    EXPECT_EQ((-d).Meters(), -10.0);
    // 10 + 2 - 1 gives 11, so d must equal 11 m exactly and differ from 11.5 m.
    d += 2.0;
    d -= 1.0;
    EXPECT_TRUE(d == Distance(11.0));
    EXPECT_TRUE(d != Distance(11.5));
    d.SetMeters(4.0);
    EXPECT_EQ(d.Meters(), 4.0);
}

TEST(Distance, FormatsInFixedAndAutomaticUnits)
{
    // Precision counts significant digits: 384400000 m at 4 digits gives 3.844e+05 km. With code 7
    // the unit is picked from the size, so 5e15 m over 9.43053e15 m per light year gives 0.530,
    // printed as 0.53 ly.
    struct Case { double metres; int unit, precision; const char* text; } cases[] = {
        {1234.5, 0, 5, "1234.5 meters"},
        {384400000, 1, 4, "3.844e+05 km"},
        {1.4959787e11, 2, 3, "1 AU"},
        {9.43053e15, 3, 3, "1 ly"},
        {3.085678e16, 4, 3, "1 pc"},
        {3.085678e19, 5, 3, "1 kpc"},
        {3.085678e22, 6, 3, "1 Mpc"},
        {5, 8, 3, "UNKNOWN DISTANCE UNITS"},
        {5, -1, 3, "UNKNOWN DISTANCE UNITS"},
        // automatic choice by size
        {999999, 7, 3, "1e+06 meters"},
        {384400000, 7, 3, "3.84e+05 km"},
        {1.5e11, 7, 3, "1 AU"},
        {5e15, 7, 3, "0.53 ly"},
        {1e16, 7, 3, "0.324 pc"},     // one light year up to one parsec prints in parsecs
        {1e17, 7, 3, "0.00324 kpc"},
        {3.085678e19, 7, 3, "0.001 Mpc"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Distance(c.metres).Format(c.unit, c.precision), c.text) << c.metres << " unit " << c.unit;
}

TEST(Distance, StreamsAsEightRawBytes)
{
    fw::omstream os;
    // Eight bytes with an exact read-back means the record holds the metre value at full double
    // precision.
    Distance(384400000.0).WriteTo(os);
    ASSERT_EQ(os.str().size(), 8u);
    fw::imstream is(os.str());
    Distance back;
    back.ReadFrom(is);
    EXPECT_EQ(back.Meters(), 384400000.0);
}

TEST(Magnitude, ValueByKind)
{
    // Kind 0 takes the visual value and falls back to the photographic one when the visual is
    // 20000. Kind 1 is always visual, kind 2 photographic, and kind 3 yields 20000.
    struct Case { double v, p; int kind; double value; } cases[] = {
        {8.5, 9.1, 0, 8.5},
        {20000, 9.1, 0, 9.1},
        {20000, 20000, 0, 20000},
        {8.5, 9.1, 1, 8.5},
        {8.5, 9.1, 2, 9.1},
        {8.5, 9.1, 3, 20000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Magnitude(c.v, c.p).Value(c.kind), c.value) << c.v << "/" << c.p << " kind " << c.kind;
    EXPECT_EQ(Magnitude().Value(0), Magnitude::kNoValue);
}

TEST(Magnitude, FormatsValuesAndReservedWords)
{
    // Precision counts decimal places, so 8.46 at 1 becomes 8.5 and 12.3 at 2 becomes 12.30.
    // Values of 20000 and above print as reserved words that depend on the value and kind, and an
    // unknown kind prints INVALID.
    struct Case { double v, p; int precision, kind; const char* text; } cases[] = {
        {8.46, 9.1, 1, 0, "8.5 Visual"},
        {20000, 12.3, 1, 0, "12.3 Photo"},
        {20000, 20000, 1, 0, "No Entry"},
        {20001, 20002, 1, 0, "No Entry"},
        {20000, 12.3, 1, 1, "INVALID"},
        {20001, 12.3, 1, 1, "MIN"},
        {8.5, 20002, 2, 2, "MAX"},
        {8.5, 12.3, 2, 2, "12.30 Photo"},
        {8.5, 12.3, 2, 5, "INVALID"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Magnitude(c.v, c.p).Format(c.precision, c.kind), c.text) << c.v << "/" << c.p << " kind " << c.kind;
}

} // namespace
