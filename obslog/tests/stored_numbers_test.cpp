// The criterion bits of the log's filter record (in every log and in DEFAULT.FLT), each by its
// number: the committed binary fixtures hold every other criterion on and catch two bits swapped
// only where one is on and the other off; the tagged fixture holds all of them on.
#include "obslog/RuravAvaviv.h"

#include "framework/testsupport/StoredNumbers.h"

#include <gtest/gtest.h>

TEST(StoredNumbers, TheLogFiltersCriterionBits)
{
    EXPECT_TRUE(testsupport::StoredAs({
        STORED_NUMBER(RuravAvaviv::ByConstellation, 0x2),
        STORED_NUMBER(RuravAvaviv::ByObjectType, 0x4),
        STORED_NUMBER(RuravAvaviv::ByLocation, 0x8),
        STORED_NUMBER(RuravAvaviv::ByTelescope, 0x10),
        STORED_NUMBER(RuravAvaviv::ByFilter, 0x20),
        STORED_NUMBER(RuravAvaviv::ByEyepiece, 0x40),
        STORED_NUMBER(RuravAvaviv::BySkyDarkness, 0x80),
        STORED_NUMBER(RuravAvaviv::BySkyTurbulence, 0x100),
        STORED_NUMBER(RuravAvaviv::BySkyTransparency, 0x200),
        STORED_NUMBER(RuravAvaviv::ByRightAscension, 0x400),
        STORED_NUMBER(RuravAvaviv::ByDeclination, 0x800),
        STORED_NUMBER(RuravAvaviv::ByMagnitude, 0x1000),
        STORED_NUMBER(RuravAvaviv::BySize, 0x2000),
        STORED_NUMBER(RuravAvaviv::ByTimeOfDay, 0x4000),
        STORED_NUMBER(RuravAvaviv::ByDate, 0x8000),
        STORED_NUMBER(RuravAvaviv::ByName, 0x10000),
        STORED_NUMBER(RuravAvaviv::ByNotes, 0x20000),
    }));
}
