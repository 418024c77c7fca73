// An install and an uninstall with each of their file operations failing in turn: the machine
// is counted through once, then run again for every k with the k-th create, write, rename or
// removal refused as a full disk or a failing disk would refuse it. Each time every file,
// registry value, INI entry and program item of the machine is the one from before the run or
// the one a whole run makes, never a mix and never lost; the failure was said (a full disk as
// such, in the uninstaller's own boxes); and a new run without the fault ends as a whole run
// does.
#include "installer/engine/tests/MachineRuns.h"

#include "framework/testsupport/FileFaultRun.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

using namespace kw;
using namespace machineruns;

namespace {

const char kBack[] = "C:\\Tiny\\Uninstall";
const char kMachinesOwn[] = "the machine's own";

class InstallFaults : public MachineRuns {
protected:
    std::string package;

    void SetUp() override
    {
        MachineRuns::SetUp();
        if (IsSkipped())
            return;
        fs::create_directories(tmp.file("in"));
        ASSERT_TRUE(testsupport::WriteFileBytes(tmp.file("in/data.txt"), "Daten\r\n"));
        ASSERT_TRUE(testsupport::WriteFileBytes(tmp.file("in/notes.txt"), std::string(20000, 'n')));
        ASSERT_TRUE(testsupport::WriteFileBytes(tmp.file("in/tiny.dat"), "the package's"));
        // A directory, files into it (one large enough to take several writes), a file that
        // replaces one of the machine's own, an entry added to an INI file of the user's, a
        // registry value beside one of the user's, a program item, and the uninstaller.
        package = Pack(TinyPackage(R"(key = Tiny Planner 1
[files Data]
target = C:\Tiny
file = @{IN}/data.txt
file = @{IN}/notes.txt
)") + TinyChanges(),
                       "package");
    }

    // A machine of its own for the next run: a copy of the machine in from, or (with none) a
    // new one holding the user's own files that the install touches.
    void NewMachine(const std::string& from = "")
    {
        MachineRuns::NewMachine(from);
        if (from.empty()) {
            ASSERT_TRUE(testsupport::WriteFileBytes(C("WINDOWS/tiny.dat"), kMachinesOwn));
            ASSERT_TRUE(testsupport::WriteFileBytes(C("WINDOWS/tiny.ini"), "[Eigene]\r\nFarbe=rot\r\n"));
            ASSERT_TRUE(machine->Registry().CreateKey(2, "Software\\Tiny"));
            ASSERT_TRUE(machine->Registry().SetString(2, "Software\\Tiny", "Mine", "kept"));
        }
    }
    bool Install() { return MachineRuns::Install(package); }
    bool Uninstall() { return MachineRuns::Uninstall(kBack); }

    // The user's own file that the install replaced stands at its place or, while the product
    // is installed, as the installer's copy in the back directory: never lost.
    void ExpectTheMachinesOwnFileKept()
    {
        if (testsupport::ReadFileBytes(C("WINDOWS/tiny.dat")) == kMachinesOwn)
            return;
        if (fs::is_directory(C("Tiny/Uninstall")))
            for (const auto& e : fs::directory_iterator(C("Tiny/Uninstall")))
                if (testsupport::ReadFileBytes(e.path().string()) == kMachinesOwn)
                    return;
        ADD_FAILURE() << "the machine's own tiny.dat is lost";
    }
};

TEST_F(InstallFaults, AnInstallWithAnyFileOperationFailingLeavesEachFileOldOrNewAndIsTold)
{
    NewMachine();
    const std::string clean = Template();
    const View old = MachineView(rootDir);
    NewMachine(clean);
    bool told = true;
    const int count = testsupport::CountFileOperations([&] { told = Install(); });
    const std::string kinds = testsupport::OperationKinds();
    ASSERT_FALSE(told) << "the install without a fault says nothing";
    ASSERT_EQ(result, kRunCompleted);
    const View fresh = MachineView(rootDir);
    ASSERT_NE(fresh, old);
    for (int k = 1; k <= count; ++k) {
        NewMachine(clean);
        ASSERT_TRUE(testsupport::RunFailing(k, [&] { told = Install(); }));
        SCOPED_TRACE(testsupport::FaultTrace(k, count));
        const View now = MachineView(rootDir);
        testsupport::ExpectOldOrNew(old, fresh, now);
        ExpectTheMachinesOwnFileKept();
        // An install that did not finish, or whose result says it did not, says so.
        if (now != fresh || result != kRunCompleted) {
            EXPECT_TRUE(told) << "result " << result;
        }
        // The user starts the install again: it finishes as a whole run does, and its log
        // (the failed run's changes with the new run's) undoes both: the uninstall leaves the
        // machine as before.
        boxes.Clear();
        questions.clear();
        EXPECT_FALSE(Install()) << "the new run says nothing:" << Said();
        testsupport::ExpectSameEntries(fresh, MachineView(rootDir));
        boxes.Clear();
        questions.clear();
        EXPECT_FALSE(Uninstall()) << "the uninstall says nothing:" << Said();
        testsupport::ExpectSameEntries(old, MachineView(rootDir));
        if (HasFailure())
            return;
    }
    std::printf("install: %d file operations (%s), each failed in turn\n", count, kinds.c_str());
}

TEST_F(InstallFaults, AnUninstallWithAnyFileOperationFailingLeavesEachFileOldOrNewAndIsTold)
{
    NewMachine();
    const View old = MachineView(rootDir);
    ASSERT_FALSE(Install());
    const std::string installed = Template();
    const View fresh = MachineView(rootDir);
    NewMachine(installed);
    bool told = true;
    const int count = testsupport::CountFileOperations([&] { told = Uninstall(); });
    const std::string kinds = testsupport::OperationKinds();
    ASSERT_FALSE(told) << "the uninstall without a fault says nothing";
    ASSERT_EQ(MachineView(rootDir), old) << "a whole uninstall leaves the machine as before the install";
    for (int k = 1; k <= count; ++k) {
        NewMachine(installed);
        ASSERT_TRUE(testsupport::RunFailing(k, [&] { told = Uninstall(); }));
        SCOPED_TRACE(testsupport::FaultTrace(k, count));
        // What the uninstaller says in a box of its own says why: a create or a write refused
        // as on a full disk, as such.
        const fw::FileOp refused = fw::FileFaults::Operations()[static_cast<size_t>(k - 1)].op;
        if (refused == fw::FileOp::Create || refused == fw::FileOp::Write) {
            for (const auto& box : boxes.Calls())
                EXPECT_NE(box.text.find("\nThere is not enough space on the disk."), std::string::npos) << box.text;
        }
        const View now = MachineView(rootDir);
        // Before the uninstall is the installed machine; after it, the machine as before the
        // install.
        testsupport::ExpectOldOrNew(fresh, old, now);
        ExpectTheMachinesOwnFileKept();
        if (now == old)
            continue; // it came through whole: there is nothing left to uninstall
        EXPECT_TRUE(told) << "an uninstall that did not finish says so";
        // The user starts the uninstaller again from where it stands: it finishes.
        boxes.Clear();
        questions.clear();
        EXPECT_FALSE(Uninstall()) << "the new run says nothing:" << Said();
        testsupport::ExpectSameEntries(old, MachineView(rootDir));
        if (HasFailure())
            return;
    }
    std::printf("uninstall: %d file operations (%s), each failed in turn\n", count, kinds.c_str());
}

} // namespace
