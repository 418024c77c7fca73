// The preferred-location file "prefloc.rsx" pinned by a file the location dialog wrote
// (ui/tests/data/prefloc.rsx): it reads to the sites written out below, and OK on the first of
// them (which leaves the list as it was) writes the same bytes again.
#include "ui/Locate.h"

#include "framework/gui/MessageBox.h"
#include "framework/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string kFixture = std::string(STELLUM_SOURCE_DIR) + "/ui/tests/data/prefloc.rsx";

struct Site {
    double latitude, longitude;
    std::string name;
};
// Positions a whole number of seconds of arc, so that the dialog's fields give them back
// exactly; a name outside ASCII; both hemispheres and the ends of the ranges.
const std::vector<Site> kSites = {
    {-32.375, 20.8125, "Sutherland \xE2\x80\x93 S\xC3\xBC" "dafrika"},
    {90.0, 180.0, "Nordpol"},
    {19.75, -155.5, "Mauna Kea"},
};

} // namespace

TEST(PreferredLocationsStoredFormat, TheCommittedFileReadsToItsSitesAndWritesBack)
{
    testsupport::TempDir dir;
    const std::string path = dir.file("prefloc.rsx");
    std::string bytes;
    ASSERT_TRUE(testsupport::CopyCommittedFile(kFixture, path, bytes));
    fw::ScriptedMessageBoxes boxes;

    Locate dlg(nullptr, path, "");
    dlg.SetSite(LLposit(kSites[0].latitude, kSites[0].longitude, kSites[0].name));
    dlg.EnsureSetUp();
    ASSERT_EQ(dlg.Count(), int(kSites.size()));
    EXPECT_FALSE(dlg.PreferredFileDamaged());
    for (int i = 0; i < dlg.Count(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(dlg.Entry(i).Latitude(), kSites[std::size_t(i)].latitude);
        EXPECT_EQ(dlg.Entry(i).Longitude(), kSites[std::size_t(i)].longitude);
        EXPECT_EQ(dlg.Entry(i).GetName(), kSites[std::size_t(i)].name);
    }

    dlg.PressButton(fw::IDOK);
    EXPECT_EQ(dlg.Result(), fw::IDOK);
    EXPECT_EQ(boxes.Count(), 0);
    EXPECT_EQ(testsupport::ReadFileBytes(path), bytes);
}
