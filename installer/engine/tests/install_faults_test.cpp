// An install and an uninstall with each of their file operations failing in turn: the machine
// is counted through once, then run again for every k with the k-th create, write, rename or
// removal refused as a full disk or a failing disk would refuse it. Each time every file,
// registry value, INI entry and program item of the machine is the one from before the run or
// the one a whole run makes, never a mix and never lost; the failure was said; and a new run
// without the fault ends as a whole run does.
#include "installer/engine/MoveRequest.h"
#include "installer/engine/PackageSetup.h"
#include "installer/engine/ScriptInstaller.h"
#include "installer/engine/UndoDialog.h"
#include "installer/engine/WinMain.h"
#include "installer/engine/packer/PackDescription.h"
#include "installer/engine/packer/Packer.h"

#include "framework/gui/MessageBox.h"
#include "framework/stream/FileFaults.h"
#include "framework/sys/DynamicLibrary.h"
#include "framework/sys/ProfileLine.h"
#include "framework/sys/RegistryStore.h"
#include "framework/sys/WinRoot.h"
#include "framework/testsupport/FileFaultRun.h"
#include "framework/testsupport/TestSupport.h"
#include "installer/support/DialogBox.h"
#include "installer/support/MessageBoxDialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace kw;

namespace {

std::string ProgramDir()
{
    const char* dir = std::getenv("STELLUM_PROGRAM_DIR");
    return dir ? dir : "";
}

const char kBack[] = "C:\\Tiny\\Uninstall";
const char kMachinesOwn[] = "the machine's own";

using View = std::map<std::string, std::string>;

// The registry decoded: every key ("reg <root>\<path>") and every value ("... | <name>", its
// type and bytes).
void AddRegistry(const std::string& file, View& view)
{
    const fw::RegistryStore store(file);
    std::vector<std::pair<int, std::string>> keys;
    for (int r = 0; r < fw::RegistryStore::kRootCount; ++r)
        keys.emplace_back(r, "");
    while (!keys.empty()) {
        const auto [r, path] = keys.back();
        keys.pop_back();
        const std::string name = "reg " + std::to_string(r) + "\\" + path;
        view[name] = "<key>";
        for (int n = 0; n < store.CountValues(r, path); ++n) {
            fw::RegistryValue v;
            if (store.ValueAt(r, path, n, v))
                view[name + " | " + v.name] = std::to_string(v.type) + ":" + v.data;
        }
        for (int n = 0; n < store.CountSubkeys(r, path); ++n) {
            std::string sub;
            if (store.SubkeyName(r, path, n, sub))
                keys.emplace_back(r, path.empty() ? sub : path + "\\" + sub);
        }
    }
}

// An INI file decoded: each entry by section and name. The uninstaller's hand-over (section
// KWMAIN of win.ini) is its own bookkeeping, not the user's.
void AddIni(const std::string& rel, const std::string& bytes, View& view)
{
    std::istringstream in(bytes);
    std::string line, section;
    while (std::getline(in, line)) {
        const fw::ProfileLine parsed(line);
        if (parsed.IsHeader()) {
            section = line;
            continue;
        }
        if (parsed.IsEntry() && section != "[KWMAIN]")
            view["ini " + rel + " " + section + " " + parsed.entryName()] = parsed.entryValue();
    }
}

// What the machine holds for its user: every directory, every file with its bytes, the
// registry, INI files and program groups decoded entry by entry; without what the installer
// keeps for itself (its setup directory, the uninstall logs and its copies of replaced files,
// the uninstaller's copy at the drive root while it runs, the mover's request, and the store
// of file attributes).
View UserView(const std::string& rootDir)
{
    View view;
    for (auto it = fs::recursive_directory_iterator(rootDir); it != fs::recursive_directory_iterator(); ++it) {
        const std::string rel = fs::relative(it->path(), rootDir).string();
        const std::string name = it->path().filename().string();
        if (rel == "drive_c/WINDOWS/TEMP") {
            it.disable_recursion_pending();
            continue;
        }
        if (rel == "attributes.txt" || rel == "drive_c/WINDOWS/movexe.ini" || name.rfind("kwlog3.", 0) == 0 ||
            (rel.rfind("drive_c/Tiny/Uninstall/kwb", 0) == 0) || rel == "drive_c/kwmain" || rel == "drive_c/kwenu.dll")
            continue;
        if (it->is_directory()) {
            view["dir " + rel] = "<dir>";
            continue;
        }
        const std::string bytes = testsupport::ReadFileBytes(it->path().string());
        if (rel == "system.reg")
            AddRegistry(it->path().string(), view);
        else if (rel == "progman.dat") {
            std::istringstream in(bytes);
            std::string line, group;
            while (std::getline(in, line)) {
                if (line.rfind("G\t", 0) == 0)
                    group = line;
                view["group " + group + (line == group ? std::string() : " " + line.substr(0, line.find('\t', 2)))] = line;
            }
        } else if (name.size() > 4 && name.compare(name.size() - 4, 4, ".ini") == 0)
            AddIni(rel, bytes, view);
        else
            view["file " + rel] = bytes;
    }
    return view;
}

// A directory of the test's own, in memory (/dev/shm) where there is one: the runs flush every
// file they replace, which a disk would make each wait for.
class MemoryDir {
public:
    MemoryDir()
    {
        std::error_code ec;
        const std::string base = fs::is_directory("/dev/shm", ec) ? std::string("/dev/shm") : fs::temp_directory_path().string();
        std::string pattern = base + "/stellum-test-XXXXXX";
        if (::mkdtemp(pattern.data()))
            path_ = pattern + "/";
        else
            ADD_FAILURE() << "cannot create a temporary directory";
    }
    ~MemoryDir()
    {
        std::error_code ec;
        if (!path_.empty())
            fs::remove_all(path_, ec);
    }
    MemoryDir(const MemoryDir&) = delete;
    MemoryDir& operator=(const MemoryDir&) = delete;
    std::string file(const std::string& name) const { return path_ + name; }

private:
    std::string path_;
};

class InstallFaults : public ::testing::Test {
protected:
    MemoryDir tmp;
    std::unique_ptr<fw::WinRoot> machine;
    std::string rootDir;
    std::string package;
    int machines = 0;
    // The engine's reports (a box with OK) and the installer's own questions.
    fw::ScriptedMessageBoxes boxes;
    std::vector<MessageBoxRequest> questions;
    // The user cancels a retry and confirms ending the install, says yes to the uninstall,
    // and takes the default (Enter) at any other question.
    fw::Responder<MessageBoxSeam> answer{[this](const MessageBoxRequest& r) {
        questions.push_back(r);
        if (!r.buttons.empty() && r.buttons[0] == "&Retry")
            return 1;
        if (r.caption == "Query Abort" || r.caption == "Confirm Uninstall")
            return 0;
        return r.defaultButton >= 0 ? r.defaultButton : 0;
    }};

    void SetUp() override
    {
        if (ProgramDir().empty())
            GTEST_SKIP() << "STELLUM_PROGRAM_DIR not set";
        fw::DynamicLibrary::AddSearchDirectory(ProgramDir());
        fs::create_directories(tmp.file("in"));
        ASSERT_TRUE(testsupport::WriteFileBytes(tmp.file("in/data.txt"), "Daten\r\n"));
        ASSERT_TRUE(testsupport::WriteFileBytes(tmp.file("in/notes.txt"), std::string(20000, 'n')));
        ASSERT_TRUE(testsupport::WriteFileBytes(tmp.file("in/tiny.dat"), "the package's"));
        // The installer runs here in this process: its program file is only copied (into its
        // setup directory and, as the uninstaller, into the back directory), so a small
        // stand-in keeps every run short.
        ASSERT_TRUE(testsupport::WriteFileBytes(tmp.file("kwmain"), "#!/bin/sh\n# the installer's stand-in\n"));
        // A directory, files into it (one large enough to take several writes), a file that
        // replaces one of the machine's own, an entry added to an INI file of the user's, a
        // registry value beside one of the user's, a program item, and the uninstaller.
        PackDescription d;
        ASSERT_TRUE(d.Parse(R"([package]
product = Tiny
auxiliary = @{BIN}/kwenu.dll
[make-directory]
path = C:\Tiny
[uninstaller]
directory = C:\Tiny\Uninstall
display = Uninstall Tiny
item-group = Tiny
key = Tiny Planner 1
[files Data]
target = C:\Tiny
file = @{IN}/data.txt
file = @{IN}/notes.txt
[windows-directory W]
variable = w
[files Windows]
target = $w
file = @{IN}/tiny.dat
[ini]
file = $w\tiny.ini
section = Pfade
entry = Daten
value = C:\Tiny
[registry]
root = 2
kind = 3
key = Software\Tiny
name = Bytes
value = 0a,FF
[program-item Link]
group = Tiny
name = Tiny Planner
command = "C:\Tiny\data.txt"
[end]
kind = 0
)",
                            {{"BIN", ProgramDir()}, {"IN", tmp.file("in")}}))
            << d.Error();
        Packer packer;
        package = tmp.file("package");
        ASSERT_TRUE(packer.Pack(d, package)) << packer.Error();
    }
    void TearDown() override { fw::WinRoot::SetCurrent(nullptr); }

    // A machine of its own for the next run: a copy of the machine in from, or (with none) a
    // new one holding the user's own files that the install touches.
    void NewMachine(const std::string& from = "")
    {
        fw::WinRoot::SetCurrent(nullptr);
        machine.reset();
        rootDir = tmp.file("machine" + std::to_string(++machines));
        if (!from.empty())
            fs::copy(from, rootDir, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
        machine = std::make_unique<fw::WinRoot>(rootDir);
        fw::WinRoot::SetCurrent(machine.get());
        // Time runs fast: no run waits for its steps to show.
        machine->SetTickSource([ticks = 0u]() mutable { return ticks += 1000; });
        if (from.empty()) {
            ASSERT_TRUE(testsupport::WriteFileBytes(C("WINDOWS/tiny.dat"), kMachinesOwn));
            ASSERT_TRUE(testsupport::WriteFileBytes(C("WINDOWS/tiny.ini"), "[Eigene]\r\nFarbe=rot\r\n"));
            ASSERT_TRUE(machine->Registry().CreateKey(2, "Software\\Tiny"));
            ASSERT_TRUE(machine->Registry().SetString(2, "Software\\Tiny", "Mine", "kept"));
        }
        boxes.Clear();
        questions.clear();
    }
    std::string C(const std::string& rel) const { return rootDir + "/drive_c/" + rel; }

    // One install from the package as the user starts it; true when the user was told of a
    // failure (a box, a question or an error). The install's result is kept in result.
    bool Install()
    {
        std::string error;
        result = -1;
        InstallFromPackage(*machine, tmp.file("kwmain"), package, error, &result);
        return !error.empty() || boxes.Count() > 0 || !questions.empty();
    }
    int result = -1;

    // The uninstall as the user starts it: from the back directory, or from the copy at the
    // drive root that an earlier run handed over to, through both stages; the mover, when the
    // machine has one, does its part in between. True when the user was told of a failure.
    bool Uninstall()
    {
        std::vector<std::string> started;
        MoveRunOptions mover;
        mover.waitMilliseconds = 0;
        mover.requesterRunning = [](long) { return false; };
        mover.start = [&](const std::string& program) {
            started.push_back(program);
            return true;
        };
        const auto runMover = [&] {
            MoveRequest request;
            long requester = 0;
            if (ReadMoveRequest(request, requester))
                RunMoveRequest(mover);
        };
        fw::Responder<MoverStartSeam> launch{[&](const std::string& program) {
            started.push_back(program);
            return true;
        }};
        fw::Responder<DialogSeam> user{[](Dialog& d, const std::string& name) {
            // Changes left (a failure stopped the undo): Quit keeps them for a later run.
            if (name == "DLGUNDOASKQUIT")
                return static_cast<int>(UndoDialog::kQuitCancelled);
            d.Command(UndoDialog::kStart);
            d.Command(UndoDialog::kClose);
            return 0;
        }};
        if (!fs::exists(C("kwmain"))) {
            WinMain(kBack);
            runMover();
            if (std::find(started.begin(), started.end(), "C:\\kwmain") == started.end())
                return Told(); // not handed over
        }
        WinMain("C:\\");
        runMover();
        return Told();
    }
    // Every box and question of the run, for a failure's message.
    std::string Said() const
    {
        std::string all;
        for (const auto& c : boxes.Calls())
            all += "\n  box: " + c.text;
        for (const auto& q : questions)
            all += "\n  " + q.caption + ": " + q.text;
        return all;
    }
    // A box, or a question other than whether to uninstall.
    bool Told() const
    {
        for (const auto& q : questions)
            if (q.caption != "Confirm Uninstall")
                return true;
        return boxes.Count() > 0;
    }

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
    const std::string clean = rootDir;
    const View old = UserView(rootDir);
    NewMachine(clean);
    bool told = true;
    const int count = testsupport::CountFileOperations([&] { told = Install(); });
    const std::string kinds = testsupport::OperationKinds();
    ASSERT_FALSE(told) << "the install without a fault says nothing";
    ASSERT_EQ(result, kRunCompleted);
    const View fresh = UserView(rootDir);
    ASSERT_NE(fresh, old);
    for (int k = 1; k <= count; ++k) {
        NewMachine(clean);
        ASSERT_TRUE(testsupport::RunFailing(k, [&] { told = Install(); }));
        SCOPED_TRACE(testsupport::FaultTrace(k, count));
        const View now = UserView(rootDir);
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
        testsupport::ExpectSameEntries(fresh, UserView(rootDir));
        boxes.Clear();
        questions.clear();
        EXPECT_FALSE(Uninstall()) << "the uninstall says nothing:" << Said();
        testsupport::ExpectSameEntries(old, UserView(rootDir));
        if (HasFailure())
            return;
    }
    std::printf("install: %d file operations (%s), each failed in turn\n", count, kinds.c_str());
}

TEST_F(InstallFaults, AnUninstallWithAnyFileOperationFailingLeavesEachFileOldOrNewAndIsTold)
{
    NewMachine();
    const View old = UserView(rootDir);
    ASSERT_FALSE(Install());
    const std::string installed = rootDir;
    const View fresh = UserView(rootDir);
    NewMachine(installed);
    bool told = true;
    const int count = testsupport::CountFileOperations([&] { told = Uninstall(); });
    const std::string kinds = testsupport::OperationKinds();
    ASSERT_FALSE(told) << "the uninstall without a fault says nothing";
    ASSERT_EQ(UserView(rootDir), old) << "a whole uninstall leaves the machine as before the install";
    for (int k = 1; k <= count; ++k) {
        NewMachine(installed);
        ASSERT_TRUE(testsupport::RunFailing(k, [&] { told = Uninstall(); }));
        SCOPED_TRACE(testsupport::FaultTrace(k, count));
        const View now = UserView(rootDir);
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
        testsupport::ExpectSameEntries(old, UserView(rootDir));
        if (HasFailure())
            return;
    }
    std::printf("uninstall: %d file operations (%s), each failed in turn\n", count, kinds.c_str());
}

} // namespace
