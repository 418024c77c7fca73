// The chart's user files pinned by files the chart wrote (chart/tests/data): the labels
// "chtlabel.rsx" and the constellation lines "conlines.rsx" read to the values written out below,
// and those values stored again write the same bytes. The tests read copies in their own
// directory: the chart writes its files back when it goes.
#include "chart/ChartLabels.h"
#include "chart/ConstelLines.h"
#include "framework/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string kData = std::string(STELLUM_SOURCE_DIR) + "/chart/tests/data/";

// A copy of a committed file in the test's directory.
std::string CopyOf(const testsupport::TempDir& dir, const std::string& name)
{
    std::string bytes;
    EXPECT_TRUE(testsupport::CopyCommittedFile(kData + name, dir.file(name), bytes));
    return dir.file(name);
}

// Anchor, text location, text (outside ASCII; the longest a label holds) and size factor.
const std::vector<ChartLabel> kLabels = {
    {0.712345, 41.26875, 0.75, 42.5, "M 31 \xE2\x80\x93 Andromeda-Galaxie", 0.5},
    {18.615, 39.67, 18.62, 40.0, "\xCE\xB5 Lyr", 2.25},
    {23.999999, -89.99, 0.0, 90.0, std::string(ChartLabel::kMaxText, 'L'), 1.0},
};

// Lines at the ends of both ranges among ordinary ones.
const std::vector<ConstelLine> kLines = {
    {5.919529, 7.407064, 5.418851, 6.349703},
    {0.0, -90.0, 23.999999, 90.0},
    {12.263437, -17.541929, 12.572111, -23.396759},
};

struct ChartFilesStoredFormat : ::testing::Test {
    void TearDown() override
    {
        ChartLabelArray::Instance().Reset();
        ConstelLineArray::Instance().Reset();
    }
    testsupport::TempDir dir;
};

} // namespace

TEST_F(ChartFilesStoredFormat, LabelsReadToTheirValuesAndWriteBack)
{
    const std::string path = CopyOf(dir, "chtlabel.rsx");
    {
        ChartLabels labels(path);
        EXPECT_EQ(labels.Read(), 1);
        EXPECT_FALSE(labels.Damaged());
        const std::vector<ChartLabel>& read = ChartLabelArray::Instance().Labels();
        ASSERT_EQ(read.size(), kLabels.size());
        for (std::size_t i = 0; i < kLabels.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(read[i].ra1, kLabels[i].ra1);
            EXPECT_EQ(read[i].dec1, kLabels[i].dec1);
            EXPECT_EQ(read[i].ra2, kLabels[i].ra2);
            EXPECT_EQ(read[i].dec2, kLabels[i].dec2);
            EXPECT_EQ(read[i].text, kLabels[i].text);
            EXPECT_EQ(read[i].sizeFactor, kLabels[i].sizeFactor);
        }
    }
    ChartLabelArray::Instance().Reset();
    ChartLabels written(dir.file("written.rsx"));
    for (const ChartLabel& label : kLabels)
        EXPECT_EQ(written.AddLabel(label), 1);
    EXPECT_EQ(written.Write(), 1);
    EXPECT_EQ(testsupport::ReadFileBytes(dir.file("written.rsx")), testsupport::ReadFileBytes(kData + "chtlabel.rsx"));
}

TEST_F(ChartFilesStoredFormat, LinesReadToTheirValuesAndWriteBack)
{
    const std::string path = CopyOf(dir, "conlines.rsx");
    {
        ConstelLines lines(path);
        EXPECT_EQ(lines.Read(), 1);
        EXPECT_FALSE(lines.Damaged());
        EXPECT_EQ(ConstelLineArray::Instance().Lines(), kLines);
    }
    ConstelLineArray::Instance().Reset();
    ConstelLines written(dir.file("written.rsx"));
    for (const ConstelLine& l : kLines)
        EXPECT_EQ(written.AddIfAbsent(l.ra1, l.dec1, l.ra2, l.dec2), 1);
    EXPECT_EQ(written.Write(), 1);
    EXPECT_EQ(testsupport::ReadFileBytes(dir.file("written.rsx")), testsupport::ReadFileBytes(kData + "conlines.rsx"));
}
