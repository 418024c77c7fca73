// The recent-files profile "Stellum.ini" pinned by a committed file the planner wrote
// (framework/tests/data/Stellum.ini): it reads to the paths written out below, newest first, and
// choosing those paths again writes the same bytes.
#include "framework/gui/RecentFiles.h"
#include "framework/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string kProfile = std::string(STELLUM_SOURCE_DIR) + "/framework/tests/data/Stellum.ini";

const std::vector<std::string> kFiles = {
    "/home/beobachter/Pl\xC3\xA4ne/Messier \xE2\x80\x93 M\xC3\xA4rz.sl4",  // text outside ASCII
    "/data/a=b/plan;1.sl4",                                                // "=" and ";" in the value
    "C:\\STELLUM\\USER\\SAMPLE.SL4",
    "/tmp/ plan with spaces .sl4",                                         // spaces inside kept
};

} // namespace

TEST(RecentFilesStoredFormat, TheCommittedProfileReadsToItsPathsAndWritesBack)
{
    // The list is read from a copy: opening a profile clears stale save temporaries beside it,
    // which must never touch the sources.
    testsupport::TempDir dir;
    std::string committed;
    ASSERT_TRUE(testsupport::CopyCommittedFile(kProfile, dir.file("committed.ini"), committed));
    EXPECT_EQ(fw::RecentFiles(dir.file("committed.ini"), 4).Files(), kFiles);

    const std::string written = dir.file("Stellum.ini");
    fw::RecentFiles recent(written, 4);
    for (auto it = kFiles.rbegin(); it != kFiles.rend(); ++it)
        recent.SaveMenuChoice(*it);
    EXPECT_EQ(testsupport::ReadFileBytes(written), committed);
}
