// The planner file pinned by a committed plan the planner wrote (planner/tests/data/plan-v5.sl4):
// it reads to the date, site, filter, sort order and observing list written out below, and saved
// again it gives the same bytes. A field written and read in the same wrong order would pass a
// round trip and misread every plan already saved.
#include "PlannerFixture.h"

#include "catalog/ObjectFlags.h"
#include "catalog/tests/CatalogueLists.h"
#include "framework/stream/PStream.h"
#include "planner/STLM5doc.h"

namespace {

using testsupport::ReadFileBytes;

const std::string kPlan = std::string(STELLUM_SOURCE_DIR) + "/planner/tests/data/plan-v5.sl4";

class PlannerStoredFormat : public PlannerWorld {};

} // namespace

TEST_F(PlannerStoredFormat, TheCommittedPlanReadsToItsValuesAndSavesToTheSameBytes)
{
    const std::string path = dir_.path() + "plan.sl4";
    std::string bytes;
    ASSERT_TRUE(testsupport::CopyCommittedFile(kPlan, path, bytes));
    STLM5doc doc;
    doc.SetDocPath(path);
    ASSERT_TRUE(doc.Open(fw::ofRead));

    // The document's own part: flags (the clock bit clear, an unknown bit kept), date, site.
    EXPECT_EQ(doc.Flags(), 0x80000002u);
    EXPECT_EQ(now_.JD(), JulianDate::FromCalendar(2027, 3, 14, 21, 15, 30).JD());
    EXPECT_EQ(site_.Name(), "Sutherland \xE2\x80\x93 S\xC3\xBC" "dafrika");
    EXPECT_EQ(site_.Latitude().Degrees(), -32.375);
    EXPECT_EQ(site_.Longitude().Degrees(), -20.8125);
    EXPECT_EQ(site_.UtcOffset(), -120);
    EXPECT_EQ(site_.Elevation().Meters(), 1798.5);

    // The database's part: filter, sort order, lists.
    const FilterSettings& f = db_->GetFilterSettings();
    EXPECT_EQ(f.typeMask, 7);
    EXPECT_EQ(f.decMin, -60.0);
    EXPECT_EQ(f.magnitudeMax, 12.5);
    EXPECT_EQ(f.sessionStartHour, 19);
    EXPECT_EQ(f.sessionStartMinute, 45);
    EXPECT_EQ(f.minAltitude, 15);
    SortCriteria sort = db_->GetSortCriteria();
    ASSERT_TRUE(sort.SelectList(0));
    EXPECT_EQ(sort.Key(1), kSortMagnitude);
    EXPECT_EQ(sort.Direction(1), SortCriteria::kAscending);
    EXPECT_EQ(sort.Key(2), kSortConstellation);
    ASSERT_TRUE(sort.SelectList(1));
    EXPECT_EQ(sort.Key(1), kSortRightAscension);
    EXPECT_EQ(sort.Direction(1), SortCriteria::kDescending);
    EXPECT_TRUE(ObservingListIs(*db_, {7331, kM31, 1976}, 2));

    doc.SetDocPath(dir_.path() + "saved.sl4");
    ASSERT_TRUE(doc.Commit());
    EXPECT_EQ(ReadFileBytes(dir_.path() + "saved.sl4"), bytes);
}
