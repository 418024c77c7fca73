// The planner's whole start-up on the real data files in a temporary program directory:
// the global objects and the start-up log, the resolution level and the clock timer, the
// desktop association and its removal, the first run without settings, closing and
// starting again with the window states and documents restored, and damaged or missing
// data files that leave the program usable and the user's files intact.
#include "app/MainToolbar.h"
#include "app/StellumMenus.h"
#include "app/StellumStatusBar.h"
#include "app/TStellumApp.h"
#include "app/TStellumMDIChild.h"
#include "app/TStellumMDIClient.h"
#include "app/tests/program_dir.h"
#include "app/tests/test_templates.h"
#include "astro/Moon.h"
#include "catalog/NGC2000Indexes.h"
#include "framework/gui/DocManager.h"
#include "framework/gui/MDIFrame.h"
#include "framework/gui/MessageBox.h"
#include "framework/sys/DesktopAssociation.h"
#include "framework/testsupport/FileFaultRun.h"
#include "framework/testsupport/TestSupport.h"
#include "globals/Globals.h"
#include "planner/GraphPane.h"
#include "planner/STLM4view.h"
#include "chart/ChartPane.h"
#include "ui/Configuration.h"
#include "ui/LogErrors.h"
#include "ui/StellumConfig.h"
#include "ui/TStatusDlg.h"
#include "framework/testsupport/Snapshot.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QPixmap>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <utility>
#include <sys/stat.h>
#include <unistd.h>

using namespace apptest;
using testsupport::ReadFileBytes;
using testsupport::WriteFileBytes;

namespace {

bool Exists(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

std::vector<std::string> StatusLines()
{
    std::vector<std::string> lines;
    if (!StatusWindow) return lines;
    for (int i = 0; i < StatusWindow->LineCount(); ++i) lines.push_back(StatusWindow->Line(i));
    return lines;
}

bool HasLine(const std::vector<std::string>& lines, const std::string& start)
{
    for (const auto& l : lines)
        if (l.compare(0, start.size(), start) == 0) return true;
    return false;
}

// The saved state as the configuration file holds it.
StellumConfig SavedState(const ProgramDir& program)
{
    Configuration store(program.Path("User/STLMCNFG.RSX"));
    StellumConfig state("Stellum 4");
    store.Load(state);
    return state;
}

// A stand-in log and plan at the names given, one line each as the test templates read them.
::testing::AssertionResult WriteStandIns(const ProgramDir& program, const std::string& log, const std::string& plan)
{
    if (!WriteFileBytes(program.Path(log), "log\n"))
        return ::testing::AssertionFailure() << "cannot write " << log;
    if (!WriteFileBytes(program.Path(plan), "plan\n"))
        return ::testing::AssertionFailure() << "cannot write " << plan;
    return ::testing::AssertionSuccess();
}

// Runs the application through its close test and its destruction, as leaving it does.
void CloseAndEnd(std::unique_ptr<TStellumApp>& app)
{
    ASSERT_TRUE(app->GetMainWindow()->close());
    app.reset();
}

TEST(Startup, WholeStartUpOnTheRealDataFirstRunWithoutSettings)
{
    ProgramDir program;
    STELLUM_REQUIRE_DATA(program.DataDir());
    TestTemplates templates;
    // No configuration file: the default window-state words open both sample documents.
    ASSERT_TRUE(WriteStandIns(program, "User/Sample.log", "User/Sample.sl4"));

    auto app = program.App();
    ASSERT_TRUE(app->InitInstance());
    EXPECT_TRUE(TStellumApp::AllGlobalsInitialized());
    EXPECT_TRUE(TStellumApp::startupComplete);
    EXPECT_EQ(ProgramDirectory, program.Path(""));
    EXPECT_EQ(UserDirectory, program.Path("User/"));

    std::vector<std::string> lines = StatusLines();
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "Command Line: " + program.Program());
    EXPECT_EQ(lines[1], "FPU DETECTED");
    EXPECT_EQ(lines[2], "Speed Evaluation = " + std::to_string(app->SpeedTicks()));
    EXPECT_TRUE(HasLine(lines, "All Globals Initialized"));
    EXPECT_FALSE(HasLine(lines, "Failure during Global Initialization"));
    EXPECT_TRUE(HasLine(lines, "Calculating Solar Coordinates \u00B112hr for "));
    EXPECT_TRUE(StatusWindow->isHidden());
    EXPECT_TRUE(Exists(program.Path("status.txt")));

    // The clock runs at the level's period; the speed test picked the level.
    fw::MDIFrame* frame = app->GetMainWindow();
    EXPECT_EQ(TStellumApp::resolutionLevel, app->SpeedTicks() < 101 ? 2 : 1);
    EXPECT_EQ(frame->TimerInterval(TStellumApp::kClockTimer), TStellumApp::ClockPeriod(TStellumApp::resolutionLevel));

    // The samples were reopened, the log first; each in its own kind of child.
    ASSERT_EQ(app->GetDocManager()->GetDocuments().size(), 2u);
    EXPECT_EQ(app->GetDocManager()->GetDocuments()[0]->GetTitle(), "Sample.log");
    EXPECT_EQ(app->GetDocManager()->GetDocuments()[1]->GetTitle(), "Sample.sl4");
    ASSERT_NE(app->GetClient()->FirstChildOfKind(TStellumMDIChild::kLog), nullptr);
    ASSERT_NE(app->GetClient()->FirstChildOfKind(TStellumMDIChild::kPlanner), nullptr);
    EXPECT_TRUE(app->GetClient()->FirstChildOfKind(TStellumMDIChild::kPlanner)->isMaximized());
    // The planner is active: its menus are merged in.
    EXPECT_EQ(frame->CurrentMenu().Describe(),
              "&File|&Edit|&Search|&View|&Preferences|Pla&nner|&Window|&Help");

    // Status bar times, tool bar, recent files, the desktop association.
    EXPECT_EQ(app->GetStatusBar()->GadgetText(StellumStatusBar::kSiderealGadget).substr(0, 6), " LST  ");
    EXPECT_FALSE(app->GetStatusBar()->GadgetText(StellumStatusBar::kLocalTimeGadget).empty());
    EXPECT_EQ(AppGlobals.statusBar, app->GetStatusBar());
    EXPECT_EQ(app->GetToolbar()->Layout().size(), 18u);
    EXPECT_EQ(app->Recent().Files().front(), program.Path("User/Sample.sl4"));
    fw::DesktopAssociation association{"stellum-planner", "application/x-stellum-planner", "", "", "", ""};
    EXPECT_TRUE(Exists(association.DesktopEntryPath()));
    EXPECT_NE(ReadFileBytes(association.DesktopEntryPath()).find(program.Program() + "\" %f"), std::string::npos);

    frame->resize(1000, 700);
    testsupport::SaveSnapshot(*frame, "main_window.png");

    CloseAndEnd(app);
    EXPECT_EQ(AppGlobals.statusBar, nullptr) << "the status bar took itself out";
    EXPECT_EQ(AppGlobals.database, nullptr);
    EXPECT_TRUE(Exists(program.Path("User/STLMCNFG.RSX")));
    EXPECT_TRUE(Exists(program.Path("indexes.rsx")));
}

TEST(Startup, ResolutionSwitchesSetTheLevelAndTheClockPeriod)
{
    struct Case {
        const char* argument;
        int level;
        int period;
        bool forcedLine;
    } cases[] = {{"\\L", 1, 30000, true}, {"\\H", 2, 100, false}};
    for (const Case& c : cases) {
        ProgramDir program;
        STELLUM_REQUIRE_DATA(program.DataDir());
        auto app = program.App({c.argument});
        ASSERT_TRUE(app->InitInstance());
        EXPECT_EQ(TStellumApp::resolutionLevel, c.level) << c.argument;
        EXPECT_EQ(app->GetMainWindow()->TimerInterval(TStellumApp::kClockTimer), c.period) << c.argument;
        EXPECT_EQ(HasLine(StatusLines(), "Force Low Resolution Files"), c.forcedLine) << c.argument;
        EXPECT_EQ(AppGlobals.moon->State(), c.level) << "the Moon's series of the level";
        CloseAndEnd(app);
    }
}

TEST(Startup, UnregisterOptionRemovesTheAssociationAnyOtherCommandLineWritesIt)
{
    ProgramDir program;
    TStellumApp app({program.Program()});
    fw::DesktopAssociation association{"stellum-planner", "application/x-stellum-planner", "", "", "", ""};
    struct Case {
        std::vector<std::string> tokens;
        bool registered;
    } cases[] = {
        {{"/unregister"}, false}, {{"-UNREG"}, false},       {{"/u"}, false},
        {{"plan.sl4", "/Unr"}, false}, {{"-unregisterx"}, true}, {{"/home/u/plan.sl4"}, true},
        {{"\\L"}, true},          {{}, true},
    };
    for (const Case& c : cases) {
        app.RegisterFileTypes();
        ASSERT_TRUE(Exists(association.DesktopEntryPath()));
        app.ProcessCommandLine(c.tokens);
        std::string line;
        for (const auto& t : c.tokens) line += t + " ";
        EXPECT_EQ(Exists(association.DesktopEntryPath()), c.registered) << line;
        EXPECT_EQ(Exists(association.MimePackagePath()), c.registered) << line;
    }
}

TEST(Startup, CloseAndRestartRestoresWindowStatesAndReopensTheDocuments)
{
    ProgramDir program;
    STELLUM_REQUIRE_DATA(program.DataDir());
    TestTemplates templates;
    ASSERT_TRUE(WriteStandIns(program, "night.log", "m31.sl4"));
    {
        auto app = program.App();
        ASSERT_TRUE(app->InitInstance());
        EXPECT_TRUE(app->GetDocManager()->GetDocuments().empty()) << "no samples to open";
        EXPECT_TRUE(HasLine(StatusLines(), "Unable to find " + program.Path("User/Sample.log")));
        app->OpenFiles({program.Path("night.log"), program.Path("m31.sl4")});
        TStellumMDIChild* log = app->GetClient()->FirstChildOfKind(TStellumMDIChild::kLog);
        TStellumMDIChild* planner = app->GetClient()->FirstChildOfKind(TStellumMDIChild::kPlanner);
        ASSERT_TRUE(log && planner);
        planner->showNormal();
        log->showMinimized();
        app->GetMainWindow()->showMaximized();
        CloseAndEnd(app);
    }
    StellumConfig saved = SavedState(program);
    EXPECT_EQ(saved.mainWindowState, 9);
    EXPECT_EQ(saved.logWindowState, 3);
    EXPECT_EQ(saved.plannerWindowState, 5);
    EXPECT_EQ(saved.lastLogFile, program.Path("night.log"));
    EXPECT_EQ(saved.lastPlannerFile, program.Path("m31.sl4"));

    auto app = program.App();
    ASSERT_TRUE(app->InitInstance());
    EXPECT_EQ(app->GetCmdShow(), fw::SW_SHOWMAXIMIZED);
    ASSERT_EQ(app->GetDocManager()->GetDocuments().size(), 2u);
    EXPECT_EQ(app->GetDocManager()->GetDocuments()[0]->GetDocPath(), program.Path("night.log"));
    EXPECT_TRUE(app->GetClient()->FirstChildOfKind(TStellumMDIChild::kLog)->isMinimized());
    EXPECT_FALSE(app->GetClient()->FirstChildOfKind(TStellumMDIChild::kPlanner)->isMaximized());
    // The recent files kept both, newest first, in the working directory's Stellum.ini.
    EXPECT_EQ(app->Recent().Files(),
              (std::vector<std::string>{program.Path("m31.sl4"), program.Path("night.log")}));
    EXPECT_TRUE(Exists(program.Path("Stellum.ini")));

    // With only the log open, the planner's list commands are disabled and unchecked.
    app->GetDocManager()->DeleteDoc(app->GetDocManager()->GetDocuments()[1]);
    QCoreApplication::processEvents();
    for (int id : {CM_OBSERVINGLIST, CM_FILTEREDLIST}) {
        fw::CommandEnabler ce = app->GetMainWindow()->QueryRoute(id);
        EXPECT_FALSE(ce.enabled) << id;
        EXPECT_EQ(ce.check, fw::BF_UNCHECKED) << id;
    }
    EXPECT_TRUE(app->GetMainWindow()->QueryRoute(CM_OBSERVINGLOG).enabled);
    CloseAndEnd(app);
}

// A recent-files list that cannot be saved ("Stellum.ini" on a full disk) is said once per
// run; the menu still holds the documents opened.
TEST(Startup, ARecentFilesListThatCannotBeSavedIsSaidOnce)
{
    ProgramDir program;
    STELLUM_REQUIRE_DATA(program.DataDir());
    TestTemplates templates;
    ASSERT_TRUE(WriteStandIns(program, "night.log", "m31.sl4"));
    auto app = program.App({"\\L"});
    ASSERT_TRUE(app->InitInstance());
    fw::ScriptedMessageBoxes boxes;
    {
        testsupport::FullDisk full;
        app->OpenFiles({program.Path("night.log"), program.Path("m31.sl4")});
    }
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().text, "Unable to save the list of recent files ./Stellum.ini");
    EXPECT_EQ(app->Recent().Files(), (std::vector<std::string>{program.Path("m31.sl4"), program.Path("night.log")}));
    CloseAndEnd(app);
}

TEST(Startup, DamagedOrMissingDataShowsItsLineAndLosesNothingTheUserSaved)
{
    const std::string garbage = "not a file of this program\n";
    struct Case {
        const char* what;
        const char* file;    // replaced by garbage (or removed)
        bool remove;
        const char* line;    // the status line that says so
        bool keptAside;      // the user's file is kept as file + ".bad", said in the debug log too
        int boxes;           // message boxes (the settings and the database's state are told in one each)
    } cases[] = {
        {"missing catalogue", "ngc2k.rsx", true, "Unable to open ", false, 0},
        {"damaged Moon series", "elplores.rsx", false, "Moon series not loaded", false, 0},
        {"damaged configuration", "User/STLMCNFG.RSX", false, "Configuration file damaged", true, 1},
        {"damaged catalogue state", "indexes.rsx", false, "Saved catalogue state unreadable", true, 1},
    };
    for (const Case& c : cases) {
        ProgramDir program;
        STELLUM_REQUIRE_DATA(program.DataDir());
        program.Replace(c.file, c.remove ? nullptr : &garbage);
        fw::ScriptedMessageBoxes boxes;
        DebugLog().Reset(program.Path("debug.txt"));
        auto app = program.App({"\\L"});
        ASSERT_TRUE(app->InitInstance()) << c.what;
        EXPECT_TRUE(HasLine(StatusLines(), c.line)) << c.what;
        EXPECT_NE(app->GetMainWindow(), nullptr);
        CloseAndEnd(app);
        if (c.keptAside) {
            EXPECT_EQ(ReadFileBytes(program.Path(std::string(c.file) + ".bad")), garbage) << c.what;
            std::vector<std::string> logged;
            std::istringstream log(ReadFileBytes(program.Path("debug.txt")));
            for (std::string l; std::getline(log, l);) logged.push_back(l);
            EXPECT_TRUE(HasLine(logged, c.line)) << c.what;
        }
        DebugLog().Reset();
        EXPECT_EQ(boxes.Count(), c.boxes) << c.what;
    }
}

// The settings file and the list of recent files, damaged, are kept aside before anything
// replaces them and said in one message once start-up ends, naming each copy kept; the files
// the list could still name stay on it. A list that is a link to an endless device is read
// no further than any list could be long, and the planner starts.
TEST(Startup, DamagedSettingsAndRecentFilesAreKeptAsideAndSaidInOneMessage)
{
    const std::string garbage = "not a file of this program\n";
    enum class List { Missing, OneEntryDamaged, EndlessLink };
    const struct {
        const char* what;
        bool settingsDamaged;
        List list;
    } cases[] = {
        {"the settings file", true, List::Missing},
        {"the list of recent files", false, List::OneEntryDamaged},
        {"both, the list an endless link", true, List::EndlessLink},
    };
    for (const auto& c : cases) {
        ProgramDir program;
        STELLUM_REQUIRE_DATA(program.DataDir());
        TestTemplates templates;
        const std::string settings = program.Path("User/STLMCNFG.RSX");
        const std::string ini = (std::filesystem::current_path() / "Stellum.ini").string();
        const std::string list = "[Recent Files]\nFile1=" + program.Path("m31.sl4") + "\nFble2=/lost.sl4\n";
        std::string expected;
        if (c.settingsDamaged) {
            ASSERT_TRUE(WriteFileBytes(settings, garbage));
            expected = "The settings file " + settings +
                       " is damaged: the settings that could not be read from it (the colours and night vision, the "
                       "chart's projection, the windows' places) are back at their defaults.\nThe damaged file is "
                       "kept as " + settings + ".bad.";
        }
        if (c.list == List::OneEntryDamaged) {
            ASSERT_TRUE(WriteFileBytes(ini, list));
        } else if (c.list == List::EndlessLink) {
            ASSERT_EQ(::symlink("/dev/zero", ini.c_str()), 0);
        }
        if (c.list != List::Missing)
            expected += std::string(expected.empty() ? "" : "\n\n") + "The list of recent files " + ini +
                        " is damaged: the files that could not be read from it are no longer on the list.\nThe "
                        "damaged file is kept as " + ini + ".bad.";

        fw::ScriptedMessageBoxes boxes;
        ::alarm(60);  // a start that never ends stops the test program instead of hanging it
        auto app = program.App({"\\L"});
        ASSERT_TRUE(app->InitInstance()) << c.what;
        ::alarm(0);
        ASSERT_NE(app->GetMainWindow(), nullptr) << c.what;
        ASSERT_EQ(boxes.Count(), 1) << c.what;
        EXPECT_EQ(boxes.Last().text, expected);
        EXPECT_EQ(boxes.Last().title, "Stellum");
        if (c.settingsDamaged) {
            EXPECT_EQ(ReadFileBytes(settings + ".bad"), garbage) << c.what;
        }
        struct stat kept {};
        const bool listKept = ::lstat((ini + ".bad").c_str(), &kept) == 0;
        EXPECT_EQ(listKept, c.list != List::Missing) << c.what;
        if (c.list == List::OneEntryDamaged) {
            EXPECT_EQ(ReadFileBytes(ini + ".bad"), list) << c.what;
            EXPECT_EQ(app->Recent().Files(), std::vector<std::string>{program.Path("m31.sl4")}) << c.what;
        } else if (c.list == List::EndlessLink) {
            EXPECT_TRUE(listKept && S_ISLNK(kept.st_mode)) << c.what << ": the link itself is moved aside";
        }
        CloseAndEnd(app);
        EXPECT_FALSE(fw::RecentFiles(ini, TStellumApp::kRecentFiles).Damaged()) << c.what;
        EXPECT_EQ(boxes.Count(), 1) << c.what << ": said once";
    }
}

// A start in manual time that reopens a plan: the program computes for the plan's time at its
// site, and the status bar shows that time and its sidereal time, not the one the last session
// left; the panes' captions name the site and the chart's projection. The delivered sample is
// Flagstaff's evening of 2026 October 10, 19:30 on the Mountain Standard clock; the session
// before ended in manual time at 2025 January 1, 03:00 UT.
TEST(Startup, AStartInManualTimeWithAPlanShowsThePlansTimeInTheStatusBar)
{
    ProgramDir program;
    STELLUM_REQUIRE_DATA(program.DataDir());
    ASSERT_TRUE(program.CopySamples());
    fw::ScriptedMessageBoxes boxes({fw::IDNO});
    {
        auto app = program.App({"\\L"});
        ASSERT_TRUE(app->InitInstance());
        FollowSystemClock = false;
        *AppGlobals.now = JulianDate::FromCalendar(2025, 1, 1, 3, 0, 0);
        app->UpdateClock();
        CloseAndEnd(app);  // the plan, changed to manual time, is not saved
    }
    auto app = program.App({"\\L"});
    ASSERT_TRUE(app->InitInstance());
    EXPECT_FALSE(FollowSystemClock);
    EXPECT_EQ(AppGlobals.site->ToLocal(*AppGlobals.now), TimeDate(2026, 10, 10, 19, 30, 0)) << "the plan's time";
    const StellumStatusBar& bar = *app->GetStatusBar();
    EXPECT_EQ(bar.GadgetText(StellumStatusBar::kLocalTimeGadget), "19:30 October 10, 2026");
    EXPECT_EQ(bar.GadgetText(StellumStatusBar::kSiderealGadget), " LST  20:22");
    STLM4view* view = nullptr;
    for (fw::Document* doc : app->GetDocManager()->GetDocuments())
        if (auto* planner = dynamic_cast<STLM4view*>(doc->FirstView())) view = planner;
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetGraphPane()->GetCaption(), "Altitude - Flagstaff, Arizona");
    EXPECT_EQ(view->GetChartPane()->GetCaption(), "Chart View - Stereographic");
    CloseAndEnd(app);
}

// A plan that the start reopens and the command line names as well (the desktop starting the
// planner on the plan it left open) is opened once: a plan that the previous version saved with
// another clock than its place's says so once, and the start leaves it unchanged.
TEST(Startup, APlanReopenedAndNamedOnTheCommandLineIsOpenedOnce)
{
    ProgramDir program;
    STELLUM_REQUIRE_DATA(program.DataDir());
    std::string bytes;
    ASSERT_TRUE(testsupport::CopyCommittedFile(std::string(STELLUM_SOURCE_DIR) + "/planner/tests/data/plan-lechee.sl4",
                                               program.Path("User/LeChee.sl4"), bytes));
    const std::string plan = program.Path("User/LeChee.sl4");
    fw::ScriptedMessageBoxes boxes;
    const auto notices = [&boxes] {
        int n = 0;
        for (const auto& call : boxes.Calls()) n += call.text.rfind("This plan's site", 0) == 0;
        return n;
    };
    {
        // A session in manual time, with no plan.
        auto app = program.App();
        ASSERT_TRUE(app->InitInstance());
        FollowSystemClock = false;
        CloseAndEnd(app);
    }
    for (const char* run : {"the start that opens it", "the start that reopens it"}) {
        SCOPED_TRACE(run);
        boxes.Clear();
        auto app = program.App({plan});
        ASSERT_TRUE(app->InitInstance());
        EXPECT_EQ(notices(), 1);
        ASSERT_EQ(app->GetDocManager()->GetDocuments().back()->GetDocPath(), plan);
        EXPECT_FALSE(app->GetDocManager()->GetDocuments().back()->IsDirty());
        CloseAndEnd(app);
        EXPECT_EQ(boxes.Count(), notices()) << "no question as the planner closes";
    }
    EXPECT_EQ(ReadFileBytes(plan), bytes);
}

TEST(Startup, MissingCatalogueLeavesTheSavedCatalogueStateAsItWas)
{
    ProgramDir program;
    STELLUM_REQUIRE_DATA(program.DataDir());
    {
        auto app = program.App({"\\L"});
        ASSERT_TRUE(app->InitInstance());
        AppGlobals.database->AddRowToObservingList(31);
        CloseAndEnd(app);
    }
    const std::string saved = ReadFileBytes(program.Path("indexes.rsx"));
    ASSERT_FALSE(saved.empty());
    program.Replace("ngc2k.rsx", nullptr);
    auto app = program.App({"\\L"});
    ASSERT_TRUE(app->InitInstance());
    CloseAndEnd(app);
    EXPECT_EQ(ReadFileBytes(program.Path("indexes.rsx")), saved);
}

} // namespace
