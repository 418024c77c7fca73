// Whole runs of the installer and the uninstaller on machines of their own, made and copied in
// memory, for tests that run them many times over (with faults, or cut short): the machine
// decoded entry by entry for comparison, the user who answers, the uninstaller started as a
// user starts it, the mover doing its part once the program that asked for it has ended.
#pragma once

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
#include "framework/sys/ProgmanStore.h"
#include "framework/sys/RegistryStore.h"
#include "framework/sys/WinFileSystem.h"
#include "framework/sys/WinRoot.h"
#include "framework/testsupport/TestSupport.h"
#include "installer/support/DialogBox.h"
#include "installer/support/FilePath.h"
#include "installer/support/MessageBoxDialog.h"
#include "installer/support/OsInfo.h"
#include "installer/support/RegKey.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <system_error>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace machineruns {

namespace fs = std::filesystem;
using View = std::map<std::string, std::string>;

inline std::string ProgramDir()
{
    const char* dir = std::getenv("STELLUM_PROGRAM_DIR");
    return dir ? dir : "";
}

// The registry decoded: every key ("reg <root>\<path>") and every value ("... | <name>", its
// type and bytes).
inline void AddRegistry(const std::string& file, View& view, bool whole)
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
            if (!store.ValueAt(r, path, n, v))
                continue;
            // While an uninstall is at work its entry starts the uninstaller's copy at the
            // drive root: the entry is the same for its user.
            if (!whole && v.name == "UninstallString" && v.data == std::string("C:\\kwmain", 9) + '\0')
                v.data = std::string("C:\\Tiny\\Uninstall\\kwmain") + '\0';
            view[name + " | " + v.name] = std::to_string(v.type) + ":" + v.data;
        }
        for (int n = 0; n < store.CountSubkeys(r, path); ++n) {
            std::string sub;
            if (store.SubkeyName(r, path, n, sub))
                keys.emplace_back(r, path.empty() ? sub : path + "\\" + sub);
        }
    }
}

// An INI file decoded: each entry by section and name; with whole, the uninstaller's hand-over
// (section KWMAIN of win.ini) too.
inline void AddIni(const std::string& rel, const std::string& bytes, View& view, bool whole)
{
    std::istringstream in(bytes);
    std::string line, section;
    while (std::getline(in, line)) {
        const fw::ProfileLine parsed(line);
        if (parsed.IsHeader()) {
            section = line;
            continue;
        }
        if (parsed.IsEntry() && (whole || section != "[KWMAIN]"))
            view["ini " + rel + " " + section + " " + parsed.entryName()] = parsed.entryValue();
    }
}

// What the machine holds: every directory, every file with its bytes, the registry, INI files
// and program groups decoded entry by entry. Without whole, only what it holds for its user:
// not what the installer keeps for itself (its setup directory, the uninstall logs and its
// copies of replaced files, the uninstaller's copy at the drive root while it runs, the
// mover's request, and the store of file attributes).
inline View MachineView(const std::string& rootDir, bool whole = false)
{
    View view;
    for (auto it = fs::recursive_directory_iterator(rootDir); it != fs::recursive_directory_iterator(); ++it) {
        const std::string rel = fs::relative(it->path(), rootDir).string();
        const std::string name = it->path().filename().string();
        if (!whole) {
            if (rel == "drive_c/WINDOWS/TEMP") {
                it.disable_recursion_pending();
                continue;
            }
            if (rel == "attributes.txt" || rel == "drive_c/WINDOWS/movexe.ini" || name.rfind("kwlog3.", 0) == 0 ||
                (rel.rfind("drive_c/Tiny/Uninstall/kwb", 0) == 0) || rel == "drive_c/kwmain" ||
                rel == "drive_c/kwenu.dll")
                continue;
        }
        if (it->is_directory()) {
            view["dir " + rel] = "<dir>";
            continue;
        }
        const std::string bytes = testsupport::ReadFileBytes(it->path().string());
        if (rel == "system.reg")
            AddRegistry(it->path().string(), view, whole);
        else if (rel == "progman.dat") {
            std::istringstream in(bytes);
            std::string line, group;
            while (std::getline(in, line)) {
                if (line.rfind("G\t", 0) == 0)
                    group = line;
                // The uninstaller's item, likewise.
                const size_t copy = line.find("\tC:\\\\kwmain\t");
                if (!whole && line.rfind("I\tUninstall ", 0) == 0 && copy != std::string::npos)
                    line.replace(copy, 12, "\tC:\\\\Tiny\\\\UNINST~1\\\\kwmain\t");
                view["group " + group + (line == group ? std::string() : " " + line.substr(0, line.find('\t', 2)))] = line;
            }
        } else if (name.size() > 4 && name.compare(name.size() - 4, 4, ".ini") == 0)
            AddIni(rel, bytes, view, whole);
        else
            view["file " + rel] = bytes;
    }
    return view;
}

// The small product that the tests of whole runs install, described for the packer: the
// product's directory, the uninstaller (in C:\Tiny\Uninstall, by default with its item),
// and what follows it.
inline std::string TinyPackage(const std::string& rest,
                               const std::string& uninstaller = "display = Uninstall Tiny\nitem-group = Tiny\n")
{
    return std::string(R"([package]
product = Tiny
auxiliary = @{BIN}/kwenu.dll
[make-directory]
path = C:\Tiny
[uninstaller]
directory = C:\Tiny\Uninstall
)") + uninstaller + rest;
}

// Its changes beyond its own directory (the files installed, from the test's input files with
// the suffix): a file that replaces one of the machine's own in the Windows directory, an
// entry in an INI file of the user's, a registry value beside one of the user's, a program
// item.
inline std::string TinyChanges(const std::string& suffix = "")
{
    return R"([windows-directory W]
variable = w
[files Windows]
target = $w
file = @{IN}/tiny)" + suffix + R"(.dat -> tiny.dat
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
)";
}

// The directory of the program that a command line starts (its first word, or the text in
// double quotation marks, in its long or short form), as the program itself finds it when it
// runs there: "" when the program is not there.
inline std::string DirectoryOfProgram(fw::WinRoot& machine, const std::string& command)
{
    std::string program = command;
    if (!program.empty() && program[0] == '"')
        program = program.substr(1, program.find('"', 1) - 1);
    program = program.substr(0, program.find(' '));
    std::string host;
    if (program.empty() || !machine.ToHost(program, host) || !fs::is_regular_file(host))
        return {};
    return kw::WindowsPathOfHost(machine, fs::path(host).parent_path().string());
}

// Where a user starts an uninstaller: the program that an uninstall entry of the registry
// names, and the program that an uninstaller's item in the program groups names (an item
// whose name begins "Uninstall"); "" when there is none to start.
inline std::string RegisteredUninstaller(fw::WinRoot& machine)
{
    const kw::RegKey list(kw::RegKey::kLocalMachine, kw::UninstallListKeyPath().c_str());
    for (int n = 0; n < list.CountSubkeys(); ++n) {
        kw::RegKey entry;
        char command[512] = {};
        if (list.SubkeyAt(n, entry) && entry.QueryString("UninstallString", command, sizeof command))
            if (std::string dir = DirectoryOfProgram(machine, command); !dir.empty())
                return dir;
    }
    return {};
}
inline std::string UninstallerOfItem(fw::WinRoot& machine)
{
    for (const fw::ProgmanGroup& g : fw::ProgmanStore::Groups())
        for (const fw::ProgmanEntry& item : g.items)
            if (item.name.rfind("Uninstall", 0) == 0)
                if (std::string dir = DirectoryOfProgram(machine, item.commandLine); !dir.empty())
                    return dir;
    return {};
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

// A test of whole runs on machines of its own. The user cancels a retry and confirms ending
// the install, says yes to the uninstall, and takes the default (Enter) at any other question;
// at the uninstaller's dialog the user does what atUninstallDialog says (by default Uninstall,
// then Close), and quits one that asks whether to quit.
class MachineRuns : public ::testing::Test {
protected:
    MemoryDir tmp;
    std::unique_ptr<fw::WinRoot> machine;
    std::string rootDir;
    int machines = 0;
    fw::ScriptedMessageBoxes boxes;
    std::vector<kw::MessageBoxRequest> questions;
    fw::Responder<kw::MessageBoxSeam> answer{[this](const kw::MessageBoxRequest& r) {
        questions.push_back(r);
        if (!r.buttons.empty() && r.buttons[0] == "&Retry")
            return 1;
        if (r.caption == "Confirm Uninstall")
            Note("confirmed"); // for the parent of a run cut short in a child
        if (r.caption == "Query Abort" || r.caption == "Confirm Uninstall")
            return 0;
        return r.defaultButton >= 0 ? r.defaultButton : 0;
    }};
    std::function<void(kw::Dialog&, const std::string&)> atUninstallDialog;
    fw::Responder<kw::DialogSeam> user{[this](kw::Dialog& d, const std::string& name) {
        if (name == "DLGUNDOASKQUIT")
            return static_cast<int>(kw::UndoDialog::kQuitCancelled);
        if (atUninstallDialog) {
            atUninstallDialog(d, name);
        } else {
            d.Command(kw::UndoDialog::kStart);
            d.Command(kw::UndoDialog::kClose);
        }
        return 0;
    }};

    void SetUp() override
    {
        STELLUM_REQUIRE_DATA(ProgramDir());
        fw::DynamicLibrary::AddSearchDirectory(ProgramDir());
        // The installer runs here in this process: its program file is only copied (into its
        // setup directory and, as the uninstaller, into the back directory), so a small
        // stand-in keeps every run short.
        ASSERT_TRUE(testsupport::WriteFileBytes(tmp.file("kwmain"), "#!/bin/sh\n# the installer's stand-in\n"));
    }
    void TearDown() override { fw::WinRoot::SetCurrent(nullptr); }

    // Packs a description, with @{BIN} the program directory and @{IN} the test's input
    // files, into a package of the test's own.
    std::string Pack(const std::string& description, const std::string& name)
    {
        kw::PackDescription d;
        EXPECT_TRUE(d.Parse(description, {{"BIN", ProgramDir()}, {"IN", tmp.file("in")}})) << d.Error();
        kw::Packer packer;
        const std::string package = tmp.file(name);
        EXPECT_TRUE(packer.Pack(d, package)) << packer.Error();
        return package;
    }

    // The machine as it stands, kept to start other machines from (NewMachine(from)): its
    // directory.
    std::string Template()
    {
        templates_.push_back(rootDir);
        return rootDir;
    }
    // A machine of its own for the next run: a copy of the machine in from, or a new one. The
    // one before goes, unless it is a template.
    void NewMachine(const std::string& from = "")
    {
        fw::WinRoot::SetCurrent(nullptr);
        machine.reset();
        std::error_code ec;
        if (!rootDir.empty() && std::find(templates_.begin(), templates_.end(), rootDir) == templates_.end())
            fs::remove_all(rootDir, ec);
        rootDir = tmp.file("machine" + std::to_string(++machines));
        if (!from.empty())
            fs::copy(from, rootDir, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
        // Time runs fast: no run waits for its steps to show.
        Reopen();
        boxes.Clear();
        questions.clear();
    }
    // The machine opened again, as the next program to start finds it after another process
    // changed it.
    void Reopen()
    {
        fw::WinRoot::SetCurrent(nullptr);
        machine = std::make_unique<fw::WinRoot>(rootDir);
        fw::WinRoot::SetCurrent(machine.get());
        machine->SetTickSource([ticks = 0u]() mutable { return ticks += 1000; });
    }
    std::string C(const std::string& rel) const { return rootDir + "/drive_c/" + rel; }

    // One install from the package as the user starts it; true when the user was told of a
    // failure (a box, a question or an error). The install's result is kept in result.
    bool Install(const std::string& package)
    {
        std::string error;
        result = -1;
        kw::InstallFromPackage(*machine, tmp.file("kwmain"), package, error, &result);
        return !error.empty() || boxes.Count() > 0 || !questions.empty();
    }
    int result = -1;

    // The uninstaller as a user finds it: the program that the registry's uninstall entry
    // names, else the one that the program group's item for it names, else the one in the
    // program's folder (back: its back directory): its directory, "" when none of them is
    // there to start.
    std::string UninstallerToStart(const std::string& back) const
    {
        for (const std::string& dir : {RegisteredUninstaller(*machine), UninstallerOfItem(*machine),
                                       DirectoryOfProgram(*machine, back + "\\kwmain")})
            if (!dir.empty())
                return dir;
        return {};
    }

    // What a run of the uninstaller sets going, in the order it happens: the uninstaller
    // started in a directory, the mover (started by it, running once it has ended), and the
    // copy that the mover starts. A test that ends the runs in a child process learns from
    // the record file (outside the machine) where they were.
    struct Step {
        enum Kind { kUninstaller, kMover } kind;
        std::string directory;
    };
    std::string stepRecord;

    // Runs the steps from the uninstaller started in a directory through the mover and the
    // copy it starts, to their end; the steps left over from a run cut short go first.
    void RunUninstaller(const std::string& directory, std::deque<Step> steps = {})
    {
        if (!directory.empty()) {
            steps.push_back({Step::kUninstaller, directory});
            Note("queued " + directory);
        }
        kw::MoveRunOptions mover;
        mover.waitMilliseconds = 0;
        mover.requesterRunning = [](long) { return false; };
        mover.start = [&](const std::string& program) {
            std::string host;
            if (!machine->ToHost(program, host))
                return false;
            steps.push_back({Step::kUninstaller, kw::WindowsPathOfHost(*machine, fs::path(host).parent_path().string())});
            Note("queued " + steps.back().directory);
            return true;
        };
        fw::Responder<kw::MoverStartSeam> launch{[&](const std::string& program) {
            // Without the mover of the machine the program carries its request out itself.
            if (!fs::exists(C("WINDOWS/movexe")))
                return mover.start(program);
            steps.push_back({Step::kMover, ""});
            Note("queued mover");
            return true;
        }};
        while (!steps.empty()) {
            const Step step = steps.front();
            steps.pop_front();
            if (step.kind == Step::kMover) {
                Note("running mover");
                kw::RunMoveRequest(mover);
            } else {
                Note("running " + step.directory);
                kw::WinMain(step.directory);
            }
            Note("done");
        }
    }
    // The steps that a run cut short in a child had set going and not begun: the mover it
    // started still runs once it has ended, and so does the copy that a mover started.
    std::deque<Step> StepsLeft() const
    {
        std::deque<Step> steps;
        std::istringstream in(testsupport::ReadFileBytes(stepRecord));
        for (std::string line; std::getline(in, line);) {
            if (line == "queued mover")
                steps.push_back({Step::kMover, ""});
            else if (line.rfind("queued ", 0) == 0)
                steps.push_back({Step::kUninstaller, line.substr(7)});
            else if (line.rfind("running", 0) == 0 && !steps.empty())
                steps.pop_front();
        }
        return steps;
    }

    // Runs the work in a child process that is killed (ends on the spot, with no clean-up)
    // just before its k-th file operation; the machine, opened again, as the child left it.
    // False (a failure) when the work came to its end first.
    bool KilledBefore(int k, const std::function<void()>& work)
    {
        std::fflush(nullptr);
        const pid_t pid = fork();
        if (pid == 0) {
            fw::FileFaults::ArmToStop(k, [] { _exit(0); });
            work();
            _exit(3);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        Reopen();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the run came to its end before it was killed";
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    // What every start of kwmain does first, whatever it goes on to run (here an install from
    // its setup directory): it finishes the work of a mover that was cut short.
    void NextStartOfKwmain()
    {
        kw::SetModulePath("C:\\WINDOWS\\TEMP\\KWSETUP\\kwmain");
        kw::FinishLeftMoveRequest();
    }

    // The uninstall as the user starts it, from where the user finds the uninstaller; true
    // when the user was told of a failure.
    bool Uninstall(const std::string& back)
    {
        const std::string start = UninstallerToStart(back);
        EXPECT_FALSE(start.empty()) << "no uninstaller to start";
        RunUninstaller(start);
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

private:
    std::vector<std::string> templates_;
    void Note(const std::string& line) const
    {
        if (stepRecord.empty())
            return;
        if (std::FILE* f = std::fopen(stepRecord.c_str(), "a")) {
            std::fprintf(f, "%s\n", line.c_str());
            std::fclose(f);
        }
    }
};

} // namespace machineruns
