// The database's saved state "indexes.rsx" pinned by a committed file the planner wrote
// (catalog/tests/data/indexes.rsx), saved at the fixture's site and moment (Washington,
// 2026 October 16, 03:00 UT). The block holds the values written out below, its flag words are
// those the catalogue gives under its own filter settings, and read and saved again it gives
// the same bytes. The same block is the body of a planner file.
#include "CatalogueDatabaseFixture.h"
#include "CatalogueLists.h"
#include "StateBlockChecks.h"

#include "catalog/ObjectFlags.h"
#include "framework/stream/PStream.h"

#include <cmath>

namespace {

const std::string kState = std::string(STELLUM_SOURCE_DIR) + "/catalog/tests/data/indexes.rsx";

class DatabaseStoredFormat : public CatalogueDatabase {};

} // namespace

TEST_F(DatabaseStoredFormat, TheCommittedStateHoldsItsValuesAndTheWordsTheCatalogueGives)
{
    std::string bytes;
    ASSERT_TRUE(testsupport::ReadCommittedFile(kState, bytes));
    fw::imstream is(bytes);
    NGC2000Indexes::StateBlock b;
    ASSERT_TRUE(db_->ParseState(is, b, nullptr));
    EXPECT_FALSE(b.closingDamaged);

    // The cursor: the filtered list selected and on its first entry, the observing list's
    // cursor on its last, no log.
    EXPECT_TRUE(statecheck::BrowserIs(b.browser, 0, {{0, 2, 75}, {3, 4, 4}, {0, 0, 0}}));

    // The filter: position (RA/Dec window through 0 h, elevation at the moment of saving)
    // and the Herschel 400; every other setting its default.
    FilterSettings want;
    const std::int32_t passCounts[16] = {75,    2773, 2893, 3873, 508,  5971, 13226, 13226,
                                         13226, 2129, 11899, 12384, 9760, 400, 0,    0xF0};
    std::copy(passCounts, passCounts + 16, want.passCounts);
    want.positionCriteria = 0x30;
    want.raMin = 20.0;
    want.raMax = 4.0;
    want.decMin = -20.0;
    want.decMax = 70.0;
    want.elevationMode = 1;
    want.minAltitude = 15;
    want.maxAltitude = 80;
    want.nameCriteria = 0x2;
    EXPECT_TRUE(b.filters == want);
    EXPECT_TRUE(statecheck::PassCountsAre(b.filters, passCounts));

    // The sort keys by their stored codes, key n of list l at (n - 1) * 2 + l: the filtered
    // list by constellation (ascending) then magnitude, the observing list by RA descending.
    const std::int16_t keys[8] = {13003, 13009, 13011, 13001, 13001, 13001, 13001, 13001};
    const std::int16_t directions[8] = {1, 0, 0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(b.sort.keys[i], keys[i]) << i;
        EXPECT_EQ(b.sort.directions[i], directions[i]) << i;
    }

    // The observing list in its order.
    const std::vector<ObjectId> observing = {Ngc(7000), Ngc(224), Ngc(598), Ngc(7331)};
    EXPECT_EQ(b.observing, observing);

    // Every flag word as the catalogue gives it under these settings, with the elevation
    // criterion at the sidereal time of the moment of saving.
    const double lst = std::fmod(site_.LocalSiderealTime(now_).Hours() + 48, 24);
    std::vector<int> observingRows;
    for (ObjectId id : observing)
        observingRows.push_back(Row(id));
    const statecheck::ExpectedWords words = statecheck::WorkOutWords(b.filters, {38.9, lst, lst}, observingRows);
    EXPECT_TRUE(statecheck::WordsAgree(b.flags, words));
    EXPECT_LT(words.mapDecidesCount, 500) << "objects near a limit, left to the map";
    EXPECT_TRUE(statecheck::CountsAgree(b));
}

TEST_F(DatabaseStoredFormat, TheCommittedStateReadsToItsValuesAndSavesToTheSameBytes)
{
    // The database saves its state when it goes: the committed state goes in after.
    Close();
    ResetObjectLists();
    std::string bytes;
    ASSERT_TRUE(testsupport::CopyCommittedFile(kState, dir_.file("indexes.rsx"), bytes));
    Open();
    ASSERT_TRUE(db_->StateRead());

    const FilterSettings& f = db_->GetFilterSettings();
    EXPECT_EQ(f.EnabledCriteria(), int(ObjectFlag::kPositionGroup | ObjectFlag::kName));
    EXPECT_EQ(f.positionCriteria, int(ObjectFlag::kRaDec | ObjectFlag::kElevation));
    EXPECT_EQ(f.raMin, 20.0);
    EXPECT_EQ(f.raMax, 4.0);
    EXPECT_EQ(f.decMin, -20.0);
    EXPECT_EQ(f.decMax, 70.0);
    EXPECT_EQ(f.minAltitude, 15);
    EXPECT_EQ(f.maxAltitude, 80);
    EXPECT_EQ(f.nameCriteria, 0x2);
    SortCriteria sort = db_->GetSortCriteria();
    ASSERT_TRUE(sort.SelectList(0));
    EXPECT_EQ(sort.Key(1), kSortConstellation);
    EXPECT_EQ(sort.Direction(1), SortCriteria::kAscending);
    EXPECT_EQ(sort.Key(2), kSortMagnitude);
    ASSERT_TRUE(sort.SelectList(1));
    EXPECT_EQ(sort.Key(1), kSortRightAscension);
    EXPECT_EQ(sort.Direction(1), SortCriteria::kDescending);

    EXPECT_TRUE(ObservingListIs(*db_, {7000, 224, 598, 7331}, 3));
    EXPECT_EQ(db_->CountOf(Browser::kFilteredList), 75);

    ASSERT_TRUE(db_->SaveState());
    EXPECT_TRUE(statecheck::BytesAgree(testsupport::ReadFileBytes(dir_.file("indexes.rsx")), bytes));
}
