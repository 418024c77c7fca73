// The status window: message lines and their log file, the 1000-line cap, the percentage
// bar's steps, HIDE, and that reporting lets waiting messages through.
#include "ui/TStatusDlg.h"

#include "framework/gui/Gauge.h"
#include "framework/gui/ListBox.h"
#include "framework/gui/Window.h"
#include "framework/testsupport/FileLines.h"
#include "framework/testsupport/TestSupport.h"
#include "globals/Globals.h"
#include "astro/SolarReport.h"
#include "framework/testsupport/Snapshot.h"

#include <QDir>
#include <QEventLoop>
#include <QTimer>
#include <QPixmap>
#include <cerrno>
#include <gtest/gtest.h>

namespace {

using testsupport::FileLines;

// logPath is declared after dir, so that dir already exists when the initialiser calls dir.file;
// each test gets a fresh directory.
struct StatusFixture : ::testing::Test {
    testsupport::TempDir dir;
    std::string logPath = dir.file("status.txt");
};

TEST_F(StatusFixture, TheThousandAndFirstLineEmptiesTheListAndStandsTwiceInTheLog)
{
    // With logging on, each message goes both to the list and to the log file.
    TStatusDlg status(nullptr, logPath);
    status.SetLogging(true);
    status.Create(false);
    // 1000 lines fill the list exactly: the cap is reached but not passed.
    for (int i = 1; i <= 1000; ++i) status.Message("line " + std::to_string(i), false);
    EXPECT_EQ(status.LineCount(), 1000);
    status.Message("line 1001", false);
    // The 1001st line clears the list and leaves a single notice line naming the log file.
    ASSERT_EQ(status.LineCount(), 1);
    EXPECT_EQ(status.Line(0), "Status buffer exceeded\nBuffer copied to status.txt");
    EXPECT_TRUE(status.isVisible()); // the notice shows the window
    auto lines = FileLines(logPath);
    ASSERT_EQ(lines.size(), 1002u);
    EXPECT_EQ(lines[999], "line 1000");
    EXPECT_EQ(lines[1000], "line 1001");
    EXPECT_EQ(lines[1001], "line 1001");
    // The next line starts a new list after the notice.
    status.Message("after", false);
    EXPECT_EQ(status.LineCount(), 2);
    // The caret is on the newest line, index 1 after the notice.
    EXPECT_EQ(status.List()->GetCaretIndex(), 1);
}

TEST_F(StatusFixture, WithoutLoggingTheOverflowCopiesTheListSoNoLineIsLost)
{
    TStatusDlg status(nullptr, logPath);
    // Without logging, the file receives every line, 1 through 1001, once the list overflows.
    for (int i = 1; i <= 1001; ++i) status.Message("line " + std::to_string(i), false);
    auto lines = FileLines(logPath);
    ASSERT_EQ(lines.size(), 1001u);
    EXPECT_EQ(lines.front(), "line 1");
    EXPECT_EQ(lines.back(), "line 1001");
    EXPECT_EQ(status.LineCount(), 1);
}

TEST_F(StatusFixture, LogFileStartsEmptyAndTakesOnlyLoggedLines)
{
    // Text from an earlier run is in the file before the window is made.
    ASSERT_TRUE(testsupport::WriteFileBytes(logPath, "old run\n"));
    TStatusDlg status(nullptr, logPath);
    EXPECT_EQ(testsupport::ReadFileBytes(logPath), "");
    status.Message("unlogged", false);
    // AddLine does not write to the log, and Message writes only while logging is on.
    status.AddLine("never logged");
    status.SetLogging(true);
    status.Message("Reading NGC 2000.0", false);
    EXPECT_EQ(testsupport::ReadFileBytes(logPath), "Reading NGC 2000.0\n");
}

TEST_F(StatusFixture, StepProgressMovesTheBarOnlyBeyondTheStep)
{
    TStatusDlg status(nullptr, logPath);
    status.SetProgress(50);
    // At 50 percent, 5 of 10 items is no advance, while 6 of 10 moves the bar and the gauge to 60.
    status.StepProgress(5, 10, 0);
    EXPECT_EQ(status.LastPercentage(), 50u);
    status.StepProgress(6, 10, 0);
    EXPECT_EQ(status.LastPercentage(), 60u);
    EXPECT_EQ(status.GetGaugeControl()->GetValue(), 60);

    // Step 10 over 100 items moves at 11, 22, 33 ... percent.
    TStatusDlg steps(nullptr, dir.file("s2.txt"));
    std::vector<std::uint32_t> moves;
    for (std::uint32_t i = 0; i < 100; ++i) {
        std::uint32_t before = steps.LastPercentage();
        // With step 10 the bar moves only when the percentage passes the last one shown by more
        // than 10: 11 > 0 + 10, then 22 > 11 + 10, giving nine moves up to 99.
        steps.StepProgress(i, 100, 10);
        if (steps.LastPercentage() != before) moves.push_back(steps.LastPercentage());
    }
    EXPECT_EQ(moves, (std::vector<std::uint32_t>{11, 22, 33, 44, 55, 66, 77, 88, 99}));

    // Large counts do not overflow, and no items means no progress.
    steps.SetGauge(0);
    // 400000000 * 100 would overflow 32 bits; the result is 88 percent, with 88.9 truncated.
    steps.StepProgress(400000000u, 450000000u, 0);
    EXPECT_EQ(steps.LastPercentage(), 88u);
    // Zero items leaves the bar at 88 rather than dividing by zero.
    steps.StepProgress(1, 0, 0);
    EXPECT_EQ(steps.LastPercentage(), 88u);
}

TEST_F(StatusFixture, HideEmptiesTheListAndShowFalseLeavesTheWindowHidden)
{
    TStatusDlg status(nullptr, logPath);
    status.Message("first", true);
    status.Message("second", true);
    EXPECT_TRUE(status.isVisible());
    status.SetKeepOpen(true);
    // Pinned with SetKeepOpen, the window stays shown.
    status.HideUnlessPinned();
    EXPECT_TRUE(status.isVisible()); // pinned
    // HIDE hides the window even when pinned, unpins it and empties the list.
    status.PressButton(TStatusDlg::kHideId);
    EXPECT_FALSE(status.isVisible());
    EXPECT_FALSE(status.IsKeepOpen());
    EXPECT_EQ(status.LineCount(), 0);

    // Passing false adds the line without showing the window.
    status.Message("quiet", false);
    EXPECT_FALSE(status.isVisible());
    EXPECT_EQ(status.LineCount(), 1);
    status.HideUnlessPinned();

    status.PressButton(TStatusDlg::kHideId);
    status.Message("back", true);
    EXPECT_TRUE(status.isVisible());
    ASSERT_EQ(status.LineCount(), 1);
    EXPECT_EQ(status.Line(0), "back");
    status.HideUnlessPinned();
    EXPECT_FALSE(status.isVisible());
}

TEST_F(StatusFixture, AnOperationsCaptionLastsWhileTheWindowIsShown)
{
    TStatusDlg status(nullptr, logPath);
    status.Message("Reading Sample.log", true);
    status.SetCaption("Reading Sample.log");
    status.Message("Log Has 7 Records", true);
    EXPECT_EQ(status.GetCaption(), "Reading Sample.log");
    status.HideUnlessPinned();
    EXPECT_EQ(status.GetCaption(), "Current Process Status") << "the next operation starts under the window's own";
    status.Message("Sorting", true);
    EXPECT_EQ(status.GetCaption(), "Current Process Status");
}

TEST_F(StatusFixture, ReportingLetsWaitingCommandsThrough)
{
    TStatusDlg status(nullptr, logPath);
    fw::Window other;
    int handled = 0;
    other.OnCommand(19301, [&] { ++handled; });
    other.PostCommand(19301);
    // Message processes pending events, so the posted command runs; SetGauge does not, and
    // SetProgress does.
    status.Message("step", false);
    EXPECT_EQ(handled, 1);
    other.PostCommand(19301);
    status.SetGauge(10); // no pumping
    EXPECT_EQ(handled, 1);
    status.SetProgress(20);
    EXPECT_EQ(handled, 2);
}

// When the work ends (the program's event loop waits for the user again) the bar stands at
// 100% and the window goes, or, pinned open, says in its caption that the work is done until
// the next report. It is made never to take the keyboard (shown without activation, no focus
// for it or its list); the real display shows that it keeps it, in the planner's screen test.
TEST_F(StatusFixture, WorkEndsAtAFullBar)
{
    TStatusDlg status(nullptr, logPath);
    EXPECT_TRUE(status.testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_TRUE(status.windowFlags() & Qt::WindowDoesNotAcceptFocus);
    for (const bool pinned : {false, true}) {
        SCOPED_TRACE(pinned ? "pinned open" : "not pinned");
        status.SetKeepOpen(pinned);
        status.Message("Calculating Pluto Coordinates", true);
        status.SetProgress(90);
        EXPECT_TRUE(status.isVisible());
        EXPECT_EQ(status.GetCaption(), "Current Process Status");
        QEventLoop idle;
        // A 20 ms idle event loop stands for the program waiting again, which is when the work
        // counts as ended.
        QTimer::singleShot(20, &idle, &QEventLoop::quit);
        idle.exec();
        EXPECT_EQ(status.LastPercentage(), 100u);
        EXPECT_EQ(status.GetGaugeControl()->Text(), "100%");
        EXPECT_EQ(status.isVisible(), pinned);
        if (pinned) {
            EXPECT_EQ(status.GetCaption(), "Current Process Status - Done");
        }
    }
    status.Message("Sorting", true);
    EXPECT_EQ(status.GetCaption(), "Current Process Status") << "new work, no longer done";
    status.SetKeepOpen(false);
    status.HideUnlessPinned();
}

TEST_F(StatusFixture, Snapshot)
{
    TStatusDlg status(nullptr, logPath);
    status.Message("Reading Catalogue...", true);
    status.Message("Filtering 13226 objects", true);
    status.Message("Sorting Observing List", true);
    // Steps 0 to 42 of 100 with step 0 leave the bar at 42 percent for the snapshot.
    for (std::uint32_t i = 0; i <= 42; ++i) status.StepProgress(i, 100, 0);
    EXPECT_EQ(status.GetGaugeControl()->Text(), "42%");
    EXPECT_TRUE(status.GetGaugeControl()->isVisible());
    testsupport::SaveSnapshot(status, "status_window.png");
}

TEST_F(StatusFixture, StartedByTheMainWindowAndGoneWithIt)
{
    // The window logs to status.txt under ProgramDirectory, which here is logPath.
    ProgramDirectory = dir.path();
    ASSERT_TRUE(testsupport::WriteFileBytes(logPath, "last run\n"));
    auto* mainWindow = new fw::Window;
    TStatusDlg* status = StartStatusWindow(mainWindow);
    EXPECT_EQ(StatusWindow, status);
    EXPECT_FALSE(status->isVisible()); // hidden until the first report
    EXPECT_TRUE(status->IsLogging());
    EXPECT_EQ(testsupport::ReadFileBytes(logPath), "");
    StatusWindow->Message("Loading Planets", false);
    EXPECT_EQ(testsupport::ReadFileBytes(logPath), "Loading Planets\n");
    // The astronomy library's reports reach the window once it exists.
    SolarStatusMessage("Calculating Planets");
    EXPECT_EQ(status->Line(status->LineCount() - 1), "Calculating Planets");
    // Deleting the main window takes the status window with it and clears the global pointer.
    delete mainWindow;
    EXPECT_EQ(StatusWindow, nullptr);
    EndStatusWindow(); // nothing left to end
}

TEST(ErrnoText, GivesTheLibraryTextOfTheLastError)
{
    // ErrnoText reads errno and gives the standard library's text for ENOENT.
    errno = ENOENT;
    EXPECT_EQ(ErrnoText(), "No such file or directory");
}

} // namespace
