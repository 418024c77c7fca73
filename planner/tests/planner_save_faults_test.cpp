// The plan's save (a ".sl4" file) with each of its file operations failing in turn: the file is
// wholly the old or the new one, the user is told in the box that a failed save shows, the
// plan keeps its unsaved changes, and saving again writes the new file.
#include "PlannerFixture.h"

#include "framework/gui/DocManager.h"
#include "framework/testsupport/FileFaultRun.h"
#include "planner/STLM5doc.h"

#include <cstdio>
#include <memory>
#include <string>

namespace {

using testsupport::ReadFileBytes;
using testsupport::WriteFileBytes;

class PlannerSaveFaults : public PlannerWorld {};

TEST_F(PlannerSaveFaults, ASaveWithAnyFileOperationFailingLeavesTheOldOrTheNewFileAndIsTold)
{
    const std::string sample = ReadFileBytes(data_ + "User/Sample.sl4");
    ASSERT_FALSE(sample.empty()) << "the data builder writes User/Sample.sl4";
    const std::string path = dir_.path() + "Sample.sl4";
    // The plan opened and changed as a session changes it: an object added to the list.
    std::unique_ptr<STLM5doc> doc;
    const auto session = [&] {
        ASSERT_TRUE(WriteFileBytes(path, sample));
        doc = std::make_unique<STLM5doc>();
        doc->SetDocPath(path);
        ASSERT_TRUE(doc->Open(fw::ofRead));
        db_->AddToObservingList(Ngc(7331));
        ASSERT_TRUE(doc->IsDirty());
    };
    // File Save, as the document manager carries it out (a failure is said in a box).
    fw::DocManager manager;
    bool saved = false;
    const auto save = [&] { saved = manager.SaveDocAs(*doc, doc->GetTemplate(), path); };

    session();
    const int count = testsupport::CountFileOperations(save);
    const std::string kinds = testsupport::OperationKinds();
    ASSERT_TRUE(saved);
    const std::string fresh = ReadFileBytes(path);
    ASSERT_NE(fresh, sample);
    for (int k = 1; k <= count; ++k) {
        session();
        boxes_.Clear();
        ASSERT_TRUE(testsupport::RunFailing(k, save));
        SCOPED_TRACE(testsupport::FaultTrace(k, count));
        const std::string now = testsupport::Contents(path);
        EXPECT_TRUE(now == sample || now == fresh);
        if (now != fresh) {
            EXPECT_FALSE(saved);
            EXPECT_EQ(boxes_.Count(), 1) << "the failed save is said";
            EXPECT_TRUE(doc->IsDirty()) << "the change is still unsaved";
        }
        boxes_.Clear();
        save();
        EXPECT_TRUE(saved) << "saving again succeeds";
        EXPECT_EQ(ReadFileBytes(path), fresh);
        EXPECT_EQ(boxes_.Count(), 0);
    }
    std::printf("plan (.sl4) save: %d file operations (%s), each failed in turn\n", count, kinds.c_str());
}

} // namespace
