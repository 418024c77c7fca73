// A plan written before reads as it was written, and under Automatic its site keeps the clock
// of the zone its position keeps, whatever offset the plan holds: the committed plan (Sutherland,
// South Africa, two hours east, no daylight saving) opened with the program's time-zone
// boundaries, as written and with Arizona's offset and daylight saving written into its site.
// A plan that another clock than its place's was saved with says so as it opens, and opening it
// changes nothing of it.
#include "PlannerFixture.h"

#include "astro/ZoneBoundaries.h"
#include "planner/STLM5doc.h"

namespace {

const std::string kPlan = std::string(STELLUM_SOURCE_DIR) + "/planner/tests/data/plan-v5.sl4";
// A plan as the version before the site's clock followed the zone its place keeps saved it
// under Automatic daylight saving: its site 300 m inside the Navajo Nation at LeChee, south of
// Page (36.8717 N, 111.45 W, 1310 m), on the clock that version took for the place, the zone
// of the zone table nearest it with its standard offset (America/Phoenix: Mountain Standard
// Time all year; offset 420, flag word 0x006, name "MOUNTAIN", zone number 2), in manual time
// on 2026 July 18 at 21:30 on that clock (04:30 UT on the 19th); no text; the database part
// of plan-v5.sl4, which that version wrote. Made field by field in the stored format.
const std::string kOldPlan = std::string(STELLUM_SOURCE_DIR) + "/planner/tests/data/plan-lechee.sl4";

void PutWord(std::string& bytes, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) bytes[at + i] = char(v >> (8 * i));
}

// Where the site's zone record holds its standard offset and its flag word: after its signature
// and version; the flag word after the shift, the zone number and the zone's name.
struct ZoneFields {
    std::size_t offsetAt = 0, flagsAt = 0;
};
::testing::AssertionResult FindZoneFields(const std::string& bytes, ZoneFields& fields)
{
    const std::size_t zoneAt = bytes.find("Quillon Software - Stellum - ObsSite");
    if (zoneAt == std::string::npos) return ::testing::AssertionFailure() << "no site record";
    fields.offsetAt = zoneAt + 36 + 4;
    const std::size_t nameAt = fields.offsetAt + 12;
    std::uint32_t nameLength = 0;
    for (int i = 3; i >= 0; --i) nameLength = nameLength << 8 | std::uint8_t(bytes[nameAt + i]);
    fields.flagsAt = nameAt + 4 + nameLength;
    return ::testing::AssertionSuccess();
}

// The planner's world with the program's time-zone boundaries named, as the application names
// them at its start.
class PlanSiteClock : public PlannerWorld {
protected:
    void SetUp() override
    {
        PlannerWorld::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ZoneBoundaries::SetProgramFile(data_ + ZoneBoundaries::kFileName);
    }
    // A committed plan's bytes, and where its site's zone record holds its fields.
    static ::testing::AssertionResult ReadPlan(const std::string& committed, std::string& bytes, ZoneFields& zone)
    {
        if (::testing::AssertionResult read = testsupport::ReadCommittedFile(committed, bytes); !read) return read;
        return FindZoneFields(bytes, zone);
    }
    // Opens a plan of these bytes in doc, from a file of the test's own.
    ::testing::AssertionResult OpenPlan(STLM5doc& doc, const std::string& bytes)
    {
        const std::string path = dir_.path() + "plan.sl4";
        if (!testsupport::WriteFileBytes(path, bytes)) return ::testing::AssertionFailure() << "cannot write " << path;
        doc.SetDocPath(path);
        if (!doc.Open(fw::ofRead)) return ::testing::AssertionFailure() << "the plan did not open";
        return ::testing::AssertionSuccess();
    }
};

TEST_F(PlanSiteClock, ReopenedUnderAutomaticTheSiteKeepsItsZonesClock)
{
    std::string written;
    ZoneFields zone;
    ASSERT_TRUE(ReadPlan(kPlan, written, zone));

    const struct {
        const char* what;
        std::int32_t offset;
        std::uint32_t flags;
        int hoursEast;  // the site's clock
    } cases[] = {
        {"as written", -120, 0x006, 2},
        {"Arizona's offset, Automatic", 420, 0x007, 2},
        {"Arizona's offset, daylight saving by hand", 420, 0x00f, -6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bytes = written;
        PutWord(bytes, zone.offsetAt, std::uint32_t(c.offset));
        PutWord(bytes, zone.flagsAt, c.flags);
        STLM5doc doc;
        ASSERT_TRUE(OpenPlan(doc, bytes));
        EXPECT_EQ(site_.SystemZone(), "Africa/Johannesburg");
        EXPECT_EQ(site_.UtcOffset(), c.offset) << "the plan reads as written";
        EXPECT_EQ(site_.ToLocal(now_), (now_ + c.hoursEast / 24.0).Calendar());
        doc.SetDocPath(dir_.path() + "saved.sl4");
        ASSERT_TRUE(doc.Commit());
        // Its document part with the site saved the same (the database part after it holds the
        // filter's counts, which the site's clock moves).
        const std::size_t databaseAt = bytes.find("Quillon Software - Stellum 4.4 - NGC2000 Database");
        ASSERT_NE(databaseAt, std::string::npos);
        EXPECT_EQ(testsupport::ReadFileBytes(dir_.path() + "saved.sl4").substr(0, databaseAt), bytes.substr(0, databaseAt))
            << "and is saved the same";
    }
}

// The previous version's plan near the border opened in manual time: the place keeps the
// Navajo Nation's clock, America/Denver's, an hour ahead of the plan's in summer. The user is
// told once, both clocks named; the plan counts as unchanged after the clock's enquiries that
// the status bar and the panes make (they record their answer in the site). Saved with the
// United States' daylight saving, which agrees with the place's clock that evening, it opens
// without a word.
TEST_F(PlanSiteClock, APlanSavedWithAnotherClockSaysSoOnceAndOpensUnchanged)
{
    std::string written;
    ZoneFields zone;
    ASSERT_TRUE(ReadPlan(kOldPlan, written, zone));
    const struct {
        const char* what;
        std::uint32_t flags;
        const char* notice;  // "" for none
    } cases[] = {
        {"as saved", 0x006,
         "This plan's site keeps America/Denver's clock (UTC-6 in summer); the plan was saved with UTC-7. Its "
         "times and its filtered list follow the site's clock."},
        {"with daylight saving", 0x007, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bytes = written;
        PutWord(bytes, zone.flagsAt, c.flags);
        boxes_.Clear();
        STLM5doc doc;
        ASSERT_TRUE(OpenPlan(doc, bytes));
        EXPECT_EQ(site_.Name(), "LeChee, Navajo Nation");
        EXPECT_EQ(site_.SystemZone(), "America/Denver");
        EXPECT_EQ(site_.ToLocal(now_), TimeDate(2026, 7, 18, 22, 30, 0)) << "the place's clock";
        if (*c.notice) {
            ASSERT_EQ(boxes_.Count(), 1);
            EXPECT_EQ(boxes_.Last().text, c.notice);
        } else {
            EXPECT_EQ(boxes_.Count(), 0) << boxes_.Last().text;
        }
        EXPECT_TRUE(site_.IsDst(site_.ToLocal(now_)));
        EXPECT_FALSE(doc.IsDirty());
    }
}

} // namespace
