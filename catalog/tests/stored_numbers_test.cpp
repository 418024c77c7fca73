// The codes of the database state block (indexes.rsx and every plan): the sort keys, the
// browser's lists and states, and the option bits of the filter settings. The flag bits, the
// pass count slots and the sort directions are pinned by the committed state itself
// (database_state_stored_format_test.cpp).
#include "catalog/Browser.h"
#include "catalog/FilterSettings.h"
#include "catalog/SortCriteria.h"

#include "framework/testsupport/StoredNumbers.h"

#include <gtest/gtest.h>

// The sort key codes run without a gap from 13000 to 13024. Because of this, a loop from
// kSortIgnore up to but not including kSortEndOfOptions visits every real key. Inserting, removing
// or reordering a key shifts the numbers after it and fails this test.
TEST(StoredNumbers, TheSortKeyCodes)
{
    // Each STORED_NUMBER pairs a constant with the number it must keep, and the whole table is
    // checked in one call.
    EXPECT_TRUE(testsupport::StoredAs({
        STORED_NUMBER(kSortOptions, 13000),
        STORED_NUMBER(kSortIgnore, 13001),
        STORED_NUMBER(kSortObservationOrder, 13002),
        STORED_NUMBER(kSortConstellation, 13003),
        STORED_NUMBER(kSortObjectType, 13004),
        STORED_NUMBER(kSortDreyerBrightness, 13005),
        STORED_NUMBER(kSortDreyerSize, 13006),
        STORED_NUMBER(kSortDreyerShape, 13007),
        STORED_NUMBER(kSortNumber, 13008),
        STORED_NUMBER(kSortRightAscension, 13009),
        STORED_NUMBER(kSortDeclination, 13010),
        STORED_NUMBER(kSortMagnitude, 13011),
        STORED_NUMBER(kSortDiameter, 13012),
        STORED_NUMBER(kSortMessierNumber, 13013),
        STORED_NUMBER(kSortHerschelNumber, 13014),
        STORED_NUMBER(kSortHerschelClass, 13015),
        STORED_NUMBER(kSortCommonName, 13016),
        STORED_NUMBER(kSortRiseLST, 13017),
        STORED_NUMBER(kSortSetLST, 13018),
        STORED_NUMBER(kSortRiseLMT, 13019),
        STORED_NUMBER(kSortSetLMT, 13020),
        STORED_NUMBER(kSortTransitLMT, 13021),
        STORED_NUMBER(kSortSkyAtlasChart, 13022),
        STORED_NUMBER(kSortUranometriaPage, 13023),
        STORED_NUMBER(kSortEndOfOptions, 13024),
    }));
}

// List indexes and browser states are separate sets of codes that reuse the values 0 and 1.
TEST(StoredNumbers, TheBrowsersListsAndStatesAndTheFiltersOptionBits)
{
    // The lists run 0 to 2 and the states 0 to 4, each code fixed by its position.
    EXPECT_TRUE(testsupport::StoredAs({
        STORED_NUMBER(Browser::kFilteredList, 0),
        STORED_NUMBER(Browser::kObservingList, 1),
        STORED_NUMBER(Browser::kLogList, 2),
        STORED_NUMBER(Browser::kEmpty, 0),
        STORED_NUMBER(Browser::kSingle, 1),
        STORED_NUMBER(Browser::kAtFirst, 2),
        STORED_NUMBER(Browser::kInMiddle, 3),
        STORED_NUMBER(Browser::kAtLast, 4),
    }));
    // Several option bits share a value. For example, kNoDiameterFails and kElevationDuringSession
    // are both 0x2, and three constants are 0x1. Each bit is therefore meaningful only within its
    // own settings field. The name bits are one bit each so they can be combined, so Messier with
    // IC only is 0x8 | 0x4 = 0xC.
    EXPECT_TRUE(testsupport::StoredAs({
        STORED_NUMBER(FilterSettings::kNoMagnitudeFails, 0x4),
        STORED_NUMBER(FilterSettings::kNoDiameterFails, 0x2),
        STORED_NUMBER(FilterSettings::kElevationAtCurrentTime, 0x1),
        STORED_NUMBER(FilterSettings::kElevationDuringSession, 0x2),
        STORED_NUMBER(FilterSettings::kNameCommon, 0x1),
        STORED_NUMBER(FilterSettings::kNameHerschel400, 0x2),
        STORED_NUMBER(FilterSettings::kNameIcOnly, 0x4),
        STORED_NUMBER(FilterSettings::kNameMessier, 0x8),
        STORED_NUMBER(FilterSettings::kNameNgcOnly, 0x10),
        STORED_NUMBER(FilterSettings::kNameSac110, 0x20),
        STORED_NUMBER(FilterSettings::kHistoryRejectLogged, 0x1),
        STORED_NUMBER(FilterSettings::kHistoryPassLogged, 0x2),
        STORED_NUMBER(FilterSettings::kDreyerNoCodeFails, 0x1000),
        STORED_NUMBER(FilterSettings::kShapeNoCodeFails, 0x4000),
    }));
}
