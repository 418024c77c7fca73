// The astronomy library's codes that stored files keep: the units and styles of the data
// windows' settings in STLMCNFG.RSX, and the flag words of the time zone and coordinate records
// inside every site record (settings, plans, preferred locations).
#include "astro/Angle.h"
#include "astro/Coord.h"
#include "astro/Distance.h"
#include "astro/TimeDate.h"
#include "astro/TimeZone.h"

#include "framework/testsupport/StoredNumbers.h"

#include <gtest/gtest.h>

// Each group is numbered from zero in its own stored field, so equal numbers across groups are
// expected: the angle unit runs 0 to 6 and the angle format 0 to 7, making kDegrees and
// kDecimalMinutes both 1. Time style runs 0 to 3, date style 0 to 12 and composition 0 to 3, and
// the distance unit runs 0 to 7. A settings file keeps only these integers. Renumbering,
// reordering or inserting a constant in any of these enums would make existing files read back
// with a different unit or style.
TEST(StoredNumbers, TheUnitsAndStylesOfTheDataWindows)
{
    // Angle windows: unit and format.
    EXPECT_TRUE(testsupport::StoredAs({
        STORED_NUMBER(Angle::kRadians, 0),
        STORED_NUMBER(Angle::kDegrees, 1),
        STORED_NUMBER(Angle::kHours, 2),
        STORED_NUMBER(Angle::kArcMinutes, 3),
        STORED_NUMBER(Angle::kArcSeconds, 4),
        STORED_NUMBER(Angle::kCompass, 5),
        STORED_NUMBER(Angle::kAltitudeWord, 6),
        STORED_NUMBER(Angle::kDecimal, 0),
        STORED_NUMBER(Angle::kDecimalMinutes, 1),
        STORED_NUMBER(Angle::kMinutesSeconds, 2),
        STORED_NUMBER(Angle::kAutomaticStyle, 3),
        STORED_NUMBER(Angle::kQuadrant, 4),
        STORED_NUMBER(Angle::kCompassFourWords, 5),
        STORED_NUMBER(Angle::kCompassEightPoints, 6),
        STORED_NUMBER(Angle::kCompassSixteenPoints, 7),
    }));
    // Time and date windows: time style, date style, composition.
    EXPECT_TRUE(testsupport::StoredAs({
        STORED_NUMBER(TimeDate::kClock24WithSeconds, 0),
        STORED_NUMBER(TimeDate::kClock12WithSeconds, 1),
        STORED_NUMBER(TimeDate::kClock24, 2),
        STORED_NUMBER(TimeDate::kClock12, 3),
        STORED_NUMBER(TimeDate::kDecimalYear, 0),
        STORED_NUMBER(TimeDate::kShortWeekday, 1),
        STORED_NUMBER(TimeDate::kWeekday, 2),
        STORED_NUMBER(TimeDate::kWeekdayShortMonthDay, 3),
        STORED_NUMBER(TimeDate::kDayShortMonthYear2, 4),
        STORED_NUMBER(TimeDate::kDayShortMonthYear4, 5),
        STORED_NUMBER(TimeDate::kDayUpperMonthYear2, 6),
        STORED_NUMBER(TimeDate::kDayUpperMonthYear4, 7),
        STORED_NUMBER(TimeDate::kMonthDayYear, 8),
        STORED_NUMBER(TimeDate::kShortMonthDayYear, 9),
        STORED_NUMBER(TimeDate::kUpperMonthDayYear, 10),
        STORED_NUMBER(TimeDate::kNumericYear2, 11),
        STORED_NUMBER(TimeDate::kNumericYear4, 12),
        STORED_NUMBER(TimeDate::kTimeOnly, 0),
        STORED_NUMBER(TimeDate::kDateOnly, 1),
        STORED_NUMBER(TimeDate::kTimeThenDate, 2),
        STORED_NUMBER(TimeDate::kDateThenTime, 3),
    }));
    // Distance windows: the unit.
    EXPECT_TRUE(testsupport::StoredAs({
        STORED_NUMBER(Distance::kMeters, 0),
        STORED_NUMBER(Distance::kKilometers, 1),
        STORED_NUMBER(Distance::kAstronomicalUnits, 2),
        STORED_NUMBER(Distance::kLightYears, 3),
        STORED_NUMBER(Distance::kParsecs, 4),
        STORED_NUMBER(Distance::kKiloparsecs, 5),
        STORED_NUMBER(Distance::kMegaparsecs, 6),
        STORED_NUMBER(Distance::kAutomatic, 7),
    }));
}

// Each flag word is a bit set kept as one integer, so every constant here is a single power of
// two, and a record's word is the bitwise or of its flags. For example, Precessed with
// EquatorialFrame gives 0x204.
TEST(StoredNumbers, TheFlagWordsOfTheSiteRecord)
{
    // The TimeZone and Coord values overlap, with 0x001 meaning DstObserved in one word and
    // AberrationApplied in the other, because they sit in separate words of the site record.
    // Moving any bit would change the meaning of flags already saved in settings, plans and
    // preferred locations.
    EXPECT_TRUE(testsupport::StoredAs({
        STORED_NUMBER(TimeZone::DstObserved, 0x001),
        STORED_NUMBER(TimeZone::StartIsRule, 0x002),
        STORED_NUMBER(TimeZone::EndIsRule, 0x004),
        STORED_NUMBER(TimeZone::DstForced, 0x008),
        STORED_NUMBER(TimeZone::DstLastFound, 0x100),
        STORED_NUMBER(Coord::AberrationApplied, 0x001),
        STORED_NUMBER(Coord::NutationApplied, 0x002),
        STORED_NUMBER(Coord::Precessed, 0x004),
        STORED_NUMBER(Coord::NoOperation, 0x008),
        STORED_NUMBER(Coord::ProperMotionApplied, 0x020),
        STORED_NUMBER(Coord::RefractionAdded, 0x040),
        STORED_NUMBER(Coord::ThirdFrame, 0x100),
        STORED_NUMBER(Coord::EquatorialFrame, 0x200),
        STORED_NUMBER(Coord::EclipticFrame, 0x400),
    }));
}
