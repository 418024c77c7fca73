// The database's saved state "indexes.rsx" pinned by a committed file the planner wrote
// (catalog/tests/data/indexes.rsx): it reads to the filter, sort order, lists and cursors written
// out below, and saved again it gives the same bytes. The same block is the body of a planner
// file.
#include "CatalogueDatabaseFixture.h"
#include "CatalogueLists.h"

#include "catalog/ObjectFlags.h"

namespace {

const std::string kState = std::string(STELLUM_SOURCE_DIR) + "/catalog/tests/data/indexes.rsx";

class DatabaseStoredFormat : public CatalogueDatabase {};

} // namespace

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
    EXPECT_EQ(testsupport::ReadFileBytes(dir_.file("indexes.rsx")), bytes);
}
