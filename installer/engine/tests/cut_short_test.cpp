// Runs cut short at each of their file operations, by a kill or by a disk that refuses the
// operation, on machines made in memory.
//
// An uninstall cut short so is started again as a user starts it (from the program that the
// registry's uninstall entry names, else the program group's item, else the program's
// folder) and answered as the user answered: every run ends with the machine, its registry
// and its groups as a whole uninstall leaves them, the installed planner's file type and
// desktop entry too, and the file the user chose to keep with its bytes. The same after a
// reinstall over changed files; and a reinstall over an uninstall cut short, uninstalled to
// the end, leaves no part of the product. A reinstall cut short leaves nothing that the next
// run or the uninstaller does not clear. Stage 1 cut short leaves every entry point starting
// an uninstaller that is there.
//
// Every k is run (each sweep prints how many); a sweep stops at its first failure unless
// STELLUM_FULL_SWEEP is set.
#include "installer/engine/tests/MachineRuns.h"

#include "framework/stream/FileFaults.h"
#include "framework/sys/DesktopAssociation.h"
#include "framework/testsupport/FileFaultRun.h"

#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

using namespace kw;
using namespace machineruns;

namespace {

const char kBack[] = "C:\\Tiny\\Uninstall";
const char kMachinesOwn[] = "the machine's own";
const char kUsersFile[] = "File created: C:\\Tiny\\data.txt";
const char kMachinesOtherOwn[] = "the machine's own, which only the reinstall replaces";

class UninstallCutShort : public MachineRuns {
protected:
    std::string first, second, mover;
    // The user's data home, where the installed planner registers its file type and desktop
    // entry; another planner of the user's, outside the machine.
    testsupport::ScopedEnv dataHome{"XDG_DATA_HOME", tmp.file("home")};
    const std::string otherPlanner = tmp.file("in/other-planner");

    void SetUp() override
    {
        MachineRuns::SetUp();
        if (IsSkipped())
            return;
        fs::create_directories(tmp.file("in"));
        const std::map<std::string, std::string> files = {
            {"data.txt", "Daten\r\n"},
            {"notes.txt", std::string(20000, 'n')},
            {"tiny.dat", "the package's"},
            {"data2.txt", "Daten, zweite Fassung\r\n"},
            {"notes2.txt", std::string(20000, 'N')},
            {"tiny2.dat", "the package's second"},
            {"movexe", "#!/bin/sh\n# the mover's stand-in\n"},
            {"planner", "#!/bin/sh\n# the planner's stand-in\n"},
            {"planner2", "#!/bin/sh\n# the planner's stand-in, second version\n"},
            {"mine2.dat", "the reinstall's"},
            {"other-planner", "#!/bin/sh\n# another planner of the user's\n"},
        };
        for (const auto& [name, bytes] : files)
            ASSERT_TRUE(testsupport::WriteFileBytes(tmp.file("in/" + name), bytes));
        // The product: a directory with files (one large enough to take several writes) and the
        // planner, a file that replaces one of the machine's own, an entry in an INI file of
        // the user's, a registry value beside one of the user's, a program item, the
        // uninstaller with its item, and the mover in the Windows directory (kept by an
        // uninstall). The second version replaces one more of the machine's own files.
        auto description = [](const std::string& suffix) {
            return TinyPackage(R"([files Data]
target = C:\Tiny
file = @{IN}/data)" + suffix + R"(.txt -> data.txt
file = @{IN}/notes)" + suffix + R"(.txt -> notes.txt
file = @{IN}/planner)" + suffix + R"( -> planner
[files Mover]
target = C:\WINDOWS
log-state = 2
file = @{IN}/movexe
)" + (suffix.empty() ? "" : R"([files Mine]
target = C:\WINDOWS
file = @{IN}/mine2.dat -> mine.dat
)")) + TinyChanges(suffix);
        };
        first = Pack(description(""), "first");
        second = Pack(description("2"), "second");
    }

    // A new machine holding the user's own files that the install touches.
    void NewUsersMachine()
    {
        NewMachine();
        ASSERT_TRUE(testsupport::WriteFileBytes(C("WINDOWS/tiny.dat"), kMachinesOwn));
        ASSERT_TRUE(testsupport::WriteFileBytes(C("WINDOWS/mine.dat"), kMachinesOtherOwn));
        ASSERT_TRUE(testsupport::WriteFileBytes(C("WINDOWS/tiny.ini"), "[Eigene]\r\nFarbe=rot\r\n"));
        ASSERT_TRUE(machine->Registry().CreateKey(2, "Software\\Tiny"));
        ASSERT_TRUE(machine->Registry().SetString(2, "Software\\Tiny", "Mine", "kept"));
    }

    // The user's answer at the uninstaller's first dialog: Advanced, the row of the user's
    // file set to Keep, Uninstall (Yes), Close.
    static void KeepTheUsersFile(Dialog& d, const std::string& name)
    {
        if (name == "DLGUNDOMAINSIM") {
            d.Command(UndoDialog::kSwitch);
            return;
        }
        auto* list = qobject_cast<QTreeWidget*>(d.Item(UndoDialog::kList));
        ASSERT_TRUE(list);
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->text(0) == kUsersFile)
                list->setCurrentItem(list->topLevelItem(i));
        d.Command(UndoDialog::kKeepChoice);
        d.Command(UndoDialog::kStart);
        d.Command(UndoDialog::kClose);
    }

    // The ks of a sweep over count operations: every one of them.
    static std::vector<int> Ks(int count)
    {
        std::vector<int> ks;
        for (int k = 1; k <= count; ++k)
            ks.push_back(k);
        return ks;
    }

    // The installed planner started once: it registers its file type and desktop entry,
    // taking them over from the user's other planner where that one has them.
    void PlannerRegisters(bool takesOver)
    {
        fs::remove_all(tmp.file("home"));
        fw::DesktopAssociation association{"stellum-planner", "application/x-stellum-planner",
                                           "Stellum planner document", "*.sl4", "Stellum", otherPlanner};
        if (takesOver) {
            ASSERT_TRUE(association.Register());
        }
        association.programPath = C("Tiny/planner");
        ASSERT_TRUE(association.Register());
        ASSERT_NE(testsupport::ReadFileBytes(association.DesktopEntryPath()).find(C("Tiny/planner")), std::string::npos);
    }
    // The desktop entry and the MIME package as they stand (kMissing where there is none).
    static std::pair<std::string, std::string> DesktopFiles()
    {
        const fw::DesktopAssociation association{"stellum-planner", "application/x-stellum-planner", "", "", "", ""};
        return {testsupport::Contents(association.DesktopEntryPath()), testsupport::Contents(association.MimePackagePath())};
    }

    // The machine compared, whole, with the one a clean run leaves, and counted: false when the
    // sweep is to stop there (at its first failure, unless it sweeps in full).
    bool CompareAndCount(const View& clean, int& runs, int& equal)
    {
        const View now = MachineView(rootDir, true);
        ++runs;
        equal += now == clean;
        testsupport::ExpectSameEntries(clean, now);
        boxes.Clear();
        questions.clear();
        return !HasFailure() || std::getenv("STELLUM_FULL_SWEEP");
    }

    struct Tally {
        int runs = 0, equal = 0, keptFiles = 0, keptBytes = 0, desktopFiles = 0;
        // Runs that left nothing for the user to start: the next start of kwmain finished them.
        int nextStart = 0;
    };

    // The user's uninstall of the machine installed (a template) once its planner has
    // registered, cut short at each k by a kill or a failing operation, then started again as
    // the user starts it; each run is compared, whole, with the clean uninstall, and so are the
    // planner's file type and desktop entry.
    Tally Sweep(const std::string& installed, const View& clean, const std::string& keptBytes, bool takesOver,
                const std::pair<std::string, std::string>& cleanDesktop, bool kill, int count)
    {
        Tally tally;
        for (int k : Ks(count)) {
            NewMachine(installed);
            PlannerRegisters(takesOver);
            SCOPED_TRACE((kill ? "killed before operation " : "operation failed: ") + std::to_string(k) + " of " +
                         std::to_string(count));
            bool confirmed = false;
            if (kill) {
                stepRecord = tmp.file("steps");
                fs::remove(stepRecord);
                atUninstallDialog = KeepTheUsersFile;
                if (!KilledBefore(k, [&] { Uninstall(kBack); }))
                    continue;
                confirmed = testsupport::ReadFileBytes(stepRecord).find("confirmed") != std::string::npos;
                // What the killed run had set going goes on: a mover that it started, and the
                // copy that a mover starts (whose dialog the user answers).
                atUninstallDialog = confirmed ? nullptr : std::function<void(Dialog&, const std::string&)>(KeepTheUsersFile);
                const std::deque<Step> left = StepsLeft();
                stepRecord.clear();
                RunUninstaller("", left);
                confirmed = confirmed || !left.empty();
            } else {
                atUninstallDialog = KeepTheUsersFile;
                fw::FileFaults::Arm(k);
                Uninstall(kBack);
                fw::FileFaults::Disarm();
                confirmed = std::any_of(questions.begin(), questions.end(),
                                        [](const kw::MessageBoxRequest& q) { return q.caption == "Confirm Uninstall"; });
            }
            // Started again as the user starts it, where it is not done: answered with what it
            // shows once the user had said Yes to it, else as the user first answered.
            if (MachineView(rootDir, true) != clean) {
                atUninstallDialog = confirmed ? nullptr : std::function<void(Dialog&, const std::string&)>(KeepTheUsersFile);
                const std::string start = UninstallerToStart(kBack);
                if (!start.empty()) {
                    RunUninstaller(start);
                } else {
                    // Nothing names what is left (a mover cut short after the uninstall had
                    // ended): whatever kwmain runs next finishes it.
                    NextStartOfKwmain();
                    ++tally.nextStart;
                }
            }
            tally.keptFiles += fs::exists(C("Tiny/data.txt"));
            tally.keptBytes += testsupport::ReadFileBytes(C("Tiny/data.txt")) == keptBytes;
            tally.desktopFiles += DesktopFiles() == cleanDesktop;
            EXPECT_EQ(DesktopFiles(), cleanDesktop) << "the desktop entry and the MIME package";
            atUninstallDialog = nullptr;
            if (!CompareAndCount(clean, tally.runs, tally.equal))
                break;
        }
        return tally;
    }

};

// The installed planner has registered its file type and desktop entry: after one install as
// its own, after the reinstall taken over from the user's other planner, to whom the uninstall
// gives them back.
TEST_F(UninstallCutShort, KeepingTheUsersFileEveryCutEndsAsACleanUninstall)
{
    for (bool reinstall : {false, true}) {
        SCOPED_TRACE(reinstall ? "after a reinstall over changed files" : "after one install");
        const bool takesOver = reinstall;
        NewUsersMachine();
        ASSERT_FALSE(Install(first)) << Said();
        // The user's own line in a file of the product, which the user keeps.
        ASSERT_TRUE(testsupport::WriteFileBytes(C("Tiny/data.txt"), "Daten\r\nmeine Zeile\r\n"));
        if (reinstall) {
            ASSERT_FALSE(Install(second)) << Said();
        }
        const std::string keptBytes = testsupport::ReadFileBytes(C("Tiny/data.txt"));
        const std::string installed = Template();
        NewMachine(installed);
        PlannerRegisters(takesOver);
        atUninstallDialog = KeepTheUsersFile;
        const int count = testsupport::CountFileOperations([&] { EXPECT_FALSE(Uninstall(kBack)) << Said(); });
        const std::string kinds = testsupport::OperationKinds();
        const View clean = MachineView(rootDir, true);
        const std::pair<std::string, std::string> cleanDesktop = DesktopFiles();
        ASSERT_EQ(testsupport::ReadFileBytes(C("Tiny/data.txt")), keptBytes);
        ASSERT_FALSE(fs::exists(C("Tiny/Uninstall"))) << "nothing of the uninstaller is left";
        if (takesOver) {
            ASSERT_NE(cleanDesktop.first.find("Exec=\"" + otherPlanner + "\""), std::string::npos) << "given back";
            ASSERT_NE(cleanDesktop.second, testsupport::kMissing);
        } else {
            ASSERT_EQ(cleanDesktop, std::make_pair(testsupport::kMissing, testsupport::kMissing));
        }
        for (bool kill : {true, false}) {
            const Tally t = Sweep(installed, clean, keptBytes, takesOver, cleanDesktop, kill, count);
            std::printf("uninstall %s with Keep: %d file operations (%s); cut by a %s at %d of them: %d end as a "
                        "clean uninstall (%d of them at the next start of kwmain), the kept file there in %d, with "
                        "its bytes in %d, the planner's desktop entry and file type %s in %d\n",
                        reinstall ? "after a reinstall" : "after one install", count, kinds.c_str(),
                        kill ? "kill" : "failing operation", t.runs, t.equal, t.nextStart, t.keptFiles, t.keptBytes,
                        takesOver ? "given back" : "gone", t.desktopFiles);
            if (HasFailure())
                return;
        }
    }
}

// Stage 1 (the hand-over to the uninstaller's copy at the drive root) cut short at any of its
// operations: the program group holds its one uninstaller item, and the item and the
// registry's uninstall entry each start an uninstaller that is there.
TEST_F(UninstallCutShort, StageOneCutShortAnywhereLeavesEveryEntryPointStartingAnUninstaller)
{
    NewUsersMachine();
    ASSERT_FALSE(Install(first)) << Said();
    const std::string installed = Template();
    // Stage 1 alone: the mover that it starts does not run.
    auto stageOne = [] {
        fw::Responder<kw::MoverStartSeam> launch{[](const std::string&) { return true; }};
        kw::WinMain(kBack);
    };
    auto expectEntryPoints = [this] {
        int items = 0;
        for (const fw::ProgmanGroup& g : fw::ProgmanStore::Groups())
            for (const fw::ProgmanEntry& item : g.items)
                if (item.name == "Uninstall Tiny") {
                    ++items;
                    EXPECT_NE(DirectoryOfProgram(*machine, item.commandLine), "") << item.commandLine;
                }
        EXPECT_EQ(items, 1) << "the uninstaller's items in the program groups";
        EXPECT_NE(RegisteredUninstaller(*machine), "") << "the registry's uninstall entry";
    };
    NewMachine(installed);
    const int count = testsupport::CountFileOperations(stageOne);
    ASSERT_EQ(UninstallerOfItem(*machine), "C:\\") << "handed over";
    expectEntryPoints();
    for (int k = 1; k <= count && !HasFailure(); ++k) {
        NewMachine(installed);
        SCOPED_TRACE("stage 1 killed before operation " + std::to_string(k) + " of " + std::to_string(count));
        ASSERT_TRUE(KilledBefore(k, stageOne));
        expectEntryPoints();
    }
    std::printf("stage 1 killed at each of its %d file operations\n", count);
}

// The product installed again over an uninstall cut short at any operation, then
// uninstalled as the user starts it, to its end: no part of the product is left, whatever
// the uninstall cut short had done or left undone.
TEST_F(UninstallCutShort, AReinstallOverAnUninstallCutShortThenAnUninstallLeaveNoPartOfTheProduct)
{
    NewUsersMachine();
    ASSERT_FALSE(Install(first)) << Said();
    const std::string installed = Template();
    NewMachine(installed);
    const int count = testsupport::CountFileOperations([&] { EXPECT_FALSE(Uninstall(kBack)) << Said(); });
    const View clean = MachineView(rootDir, true);
    int runs = 0, equal = 0;
    for (int k : Ks(count)) {
        NewMachine(installed);
        SCOPED_TRACE("uninstall killed before operation " + std::to_string(k) + " of " + std::to_string(count));
        stepRecord = tmp.file("steps");
        fs::remove(stepRecord);
        ASSERT_TRUE(KilledBefore(k, [&] { Uninstall(kBack); }));
        // What the killed run had set going goes on (a mover, and the copy it starts, which
        // the user closes: the user installs again instead).
        atUninstallDialog = [](Dialog& d, const std::string&) { d.Command(UndoDialog::kClose); };
        const std::deque<Step> left = StepsLeft();
        stepRecord.clear();
        RunUninstaller("", left);
        atUninstallDialog = nullptr;
        boxes.Clear();
        questions.clear();
        EXPECT_FALSE(Install(first)) << "the install says nothing:" << Said();
        const std::string start = UninstallerToStart(kBack);
        ASSERT_FALSE(start.empty());
        RunUninstaller(start);
        EXPECT_FALSE(Told()) << Said();
        if (!CompareAndCount(clean, runs, equal))
            break;
    }
    std::printf("install again over an uninstall killed at %d of its %d file operations, then uninstall: %d end with "
                "no part of the product\n",
                runs, count, equal);
}

// A reinstall over changed files killed at any of its operations (while it keeps a copy of a
// file it replaces, among them), then either run again or not before the uninstall: the
// uninstall leaves the machine as it was before the first install. The file of the machine's
// own that only the reinstall replaces comes back with its bytes, however much of its copy the
// killed run had written.
TEST_F(UninstallCutShort, AReinstallKilledAnywhereLeavesNothingThatTheUninstallDoesNotClear)
{
    NewUsersMachine();
    ASSERT_FALSE(Install(first)) << Said();
    const std::string installed = Template();
    NewMachine(installed);
    const int count = testsupport::CountFileOperations([&] { EXPECT_FALSE(Install(second)) << Said(); });
    ASSERT_FALSE(Uninstall(kBack)) << Said();
    const View clean = MachineView(rootDir, true);
    int runs = 0, equal = 0;
    for (int k : Ks(count)) {
        for (bool again : {false, true}) {
            NewMachine(installed);
            SCOPED_TRACE("reinstall killed before operation " + std::to_string(k) + " of " + std::to_string(count) +
                         (again ? ", run again" : ""));
            ASSERT_TRUE(KilledBefore(k, [&] { Install(second); }));
            if (again) {
                EXPECT_FALSE(Install(second)) << "the run again says nothing:" << Said();
            }
            EXPECT_FALSE(Uninstall(kBack)) << "the uninstall says nothing:" << Said();
            if (!CompareAndCount(clean, runs, equal))
                return;
        }
    }
    std::printf("reinstall over changed files killed at %d of its %d file operations (each then run again or not), "
                "then uninstalled: %d of %d end as before the first install\n",
                runs / 2, count, equal, runs);
}

} // namespace
