// The settings store's save (STLMCNFG.RSX) with each of its file operations failing in turn:
// the file is wholly the old or the new one, the user is told in a box, and saving again
// writes the new file.
#include "framework/gui/MessageBox.h"
#include "framework/testsupport/FileFaultRun.h"
#include "framework/testsupport/TestSupport.h"
#include "ui/ChartConfig.h"
#include "ui/Configuration.h"
#include "ui/DropConfig.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

TEST(SettingsSaveFaults, ASaveWithAnyFileOperationFailingLeavesTheOldOrTheNewFileAndIsTold)
{
    testsupport::TempDir dir;
    const std::string file = dir.file("STLMCNFG.RSX");
    const auto restore = [&] {
        std::remove(file.c_str());
        Configuration store(file);
        ASSERT_EQ(store.Store(DropConfig("TextWin")), 1);
        ASSERT_EQ(store.Save(), 1);
    };
    // What a session changes: a pane's settings and a new record.
    const auto change = [](Configuration& store) {
        DropConfig pane("TextWin");
        ASSERT_EQ(store.Load(pane), 1);
        pane.SetSchemeColor(1, 2, RGBColor(0x204060));
        ASSERT_EQ(store.Store(pane), 1);
        ASSERT_EQ(store.Store(ChartConfig("Chart \xC3\x9C" "bersicht")), 1);
    };
    restore();
    const std::string old = testsupport::Contents(file);
    int saved = 0;
    int count = 0;
    std::string kinds;
    {
        Configuration store(file);
        change(store);
        count = testsupport::CountFileOperations([&] { saved = store.Save(); });
        kinds = testsupport::OperationKinds();
    }
    ASSERT_EQ(saved, 1);
    const std::string fresh = testsupport::Contents(file);
    ASSERT_NE(fresh, old);
    for (int k = 1; k <= count; ++k) {
        restore();
        Configuration store(file);
        change(store);
        fw::ScriptedMessageBoxes boxes;
        ASSERT_TRUE(testsupport::RunFailing(k, [&] { saved = store.Save(); }));
        SCOPED_TRACE(testsupport::FaultTrace(k, count));
        const std::string now = testsupport::Contents(file);
        EXPECT_TRUE(now == old || now == fresh);
        if (now != fresh) {
            EXPECT_EQ(saved, 0);
            ASSERT_EQ(boxes.Count(), 1);
            EXPECT_EQ(boxes.Last().text, "Unable to save the settings file " + file);
        }
        EXPECT_EQ(store.Save(), 1) << "saving again succeeds";
        EXPECT_EQ(testsupport::Contents(file), fresh);
    }
    std::printf("settings (STLMCNFG.RSX) save: %d file operations (%s), each failed in turn\n", count, kinds.c_str());
}
