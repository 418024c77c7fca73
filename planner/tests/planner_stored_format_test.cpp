// The planner file pinned by a committed plan the planner wrote (planner/tests/data/plan-v5.sl4):
// it reads to the date, site, filter, sort order and observing list written out below, its
// database block holds the flag words the catalogue gives at that site and date, and saved
// again it gives the same bytes. A field written and read in the same wrong order would pass a
// round trip and misread every plan already saved.
#include "PlannerFixture.h"

#include "catalog/ObjectFlags.h"
#include "catalog/tests/CatalogueLists.h"
#include "catalog/tests/StateBlockChecks.h"
#include "framework/stream/PStream.h"
#include "planner/STLM5doc.h"

#include <cmath>

namespace {

using testsupport::ReadFileBytes;

const std::string kPlan = std::string(STELLUM_SOURCE_DIR) + "/planner/tests/data/plan-v5.sl4";

class PlannerStoredFormat : public PlannerWorld {
protected:
    // A copy of the committed plan, opened: its site and date are the world's now.
    ::testing::AssertionResult OpenCommittedPlan(STLM5doc& doc, std::string& bytes)
    {
        const std::string path = dir_.path() + "plan.sl4";
        if (::testing::AssertionResult copied = testsupport::CopyCommittedFile(kPlan, path, bytes); !copied)
            return copied;
        doc.SetDocPath(path);
        if (!doc.Open(fw::ofRead)) return ::testing::AssertionFailure() << "the committed plan did not open";
        return ::testing::AssertionSuccess();
    }
};

} // namespace

TEST_F(PlannerStoredFormat, TheCommittedPlanReadsToItsValuesAndSavesToTheSameBytes)
{
    std::string bytes;
    STLM5doc doc;
    ASSERT_TRUE(OpenCommittedPlan(doc, bytes));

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
    EXPECT_TRUE(statecheck::BytesAgree(ReadFileBytes(dir_.path() + "saved.sl4"), bytes));
}

TEST_F(PlannerStoredFormat, TheCommittedPlansDatabaseBlockHoldsTheWordsTheCatalogueGives)
{
    std::string bytes;
    STLM5doc doc;
    ASSERT_TRUE(OpenCommittedPlan(doc, bytes));

    // The database block follows the site record; it starts with its signature.
    const std::size_t at = bytes.find("Quillon Software - Stellum 4.4 - NGC2000 Database");
    ASSERT_NE(at, std::string::npos);
    fw::imstream is(bytes.substr(at - 4));
    NGC2000Indexes::StateBlock b;
    ASSERT_TRUE(db_->ParseState(is, b, nullptr));

    // Every object listed; the observing list's cursor on its last entry.
    EXPECT_TRUE(statecheck::BrowserIs(b.browser, 0, {{0, 2, 13226}, {2, 4, 3}, {0, 0, 0}}));
    // No criterion switched on; elevation during the session 19:45 to 23:30, 15 to 90 degrees.
    const std::int32_t passCounts[16] = {13226, 7457, 12310, 7457, 508,  7146, 13226, 13226,
                                         13226, 2129, 11899, 12384, 9425, 400, 0,    0};
    EXPECT_TRUE(statecheck::PassCountsAre(b.filters, passCounts));
    EXPECT_EQ(b.filters.positionCriteria, 0x20);
    EXPECT_EQ(b.filters.elevationMode, 2);
    EXPECT_EQ(b.observing, (std::vector<ObjectId>{Ngc(7331), Ngc(kM31), Ngc(1976)}));

    // The session on the evening of 14 March 2027 at Sutherland (UT + 2 h).
    const auto lst = [&](int hour, int minute) {
        return std::fmod(site_.LocalSiderealTime(site_.LocalToUT(TimeDate(2027, 3, 14, hour, minute, 0))).Hours() + 48,
                         24);
    };
    std::vector<int> observingRows;
    for (ObjectId id : b.observing)
        observingRows.push_back(NGC2000Indexes::RowIndex(id));
    const statecheck::ExpectedWords words =
        statecheck::WorkOutWords(b.filters, {-32.375, lst(19, 45), lst(23, 30)}, observingRows);
    EXPECT_TRUE(statecheck::WordsAgree(b.flags, words));
    EXPECT_LT(words.mapDecidesCount, 500) << "objects near a limit, left to the map";
    EXPECT_TRUE(statecheck::CountsAgree(b));
}
