// A plan written before reads as it was written, and under Automatic its site keeps the clock
// of the zone its position keeps, whatever offset the plan holds: the committed plan (Sutherland,
// South Africa, two hours east, no daylight saving) opened with the program's time-zone
// boundaries, as written and with Arizona's offset and daylight saving written into its site.
#include "PlannerFixture.h"

#include "astro/ZoneBoundaries.h"
#include "planner/STLM5doc.h"

namespace {

const std::string kPlan = std::string(STELLUM_SOURCE_DIR) + "/planner/tests/data/plan-v5.sl4";

class PlanSiteClock : public PlannerWorld {};

void PutWord(std::string& bytes, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) bytes[at + i] = char(v >> (8 * i));
}

TEST_F(PlanSiteClock, ReopenedUnderAutomaticTheSiteKeepsItsZonesClock)
{
    const std::string boundaries = testsupport::ProgramDataDir(ZoneBoundaries::kFileName);
    STELLUM_REQUIRE_DATA(boundaries);
    ZoneBoundaries::SetProgramFile(boundaries + ZoneBoundaries::kFileName);
    std::string written;
    ASSERT_TRUE(testsupport::ReadCommittedFile(kPlan, written));
    // The site's zone record: its signature and version, the standard offset, the shift, the
    // zone number, the (empty) name, then the flag word.
    const std::size_t zoneAt = written.find("Quillon Software - Stellum - ObsSite");
    ASSERT_NE(zoneAt, std::string::npos);
    const std::size_t offsetAt = zoneAt + 36 + 4, flagsAt = offsetAt + 12 + 4;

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
        PutWord(bytes, offsetAt, std::uint32_t(c.offset));
        PutWord(bytes, flagsAt, c.flags);
        const std::string path = dir_.path() + "plan.sl4";
        ASSERT_TRUE(testsupport::WriteFileBytes(path, bytes));
        STLM5doc doc;
        doc.SetDocPath(path);
        ASSERT_TRUE(doc.Open(fw::ofRead));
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

} // namespace
