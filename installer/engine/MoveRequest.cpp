#include "installer/support/IniFile.h"
#include "installer/engine/MoveRequest.h"
#include "installer/engine/UninstallerEntries.h"

#include "framework/stream/AtomicFile.h"
#include "framework/sys/Process.h"
#include "framework/sys/WinFileSystem.h"
#include "framework/sys/WinProfile.h"
#include "framework/sys/WinRoot.h"
#include "installer/support/FilePath.h"
#include "installer/support/PathBuffer.h"
#include "installer/support/StdioFile.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace kw {

const char kMoverProgram[] = "movexe";
const char kMoveRequestFile[] = "movexe.ini";

namespace {
const char kSection[] = "x";

// The 8.3 form of a path; a path that does not exist, and a bare drive ("C:"), are kept as
// they are.
std::string ShortForm(const std::string& path)
{
    std::string out;
    if (path.empty() || IsBareDrive(path.c_str())) return path;
    return fw::WinFileSystem::ShortPath(path, out) ? out : path;
}

std::string WindowsPath(const char* name)
{
    fw::WinRoot* root = fw::WinRoot::Current();
    if (!root) return {};
    std::string dir = root->WindowsDirectory();
    if (!dir.empty() && dir.back() != '\\' && dir.back() != '/') dir += '\\';
    return dir + name;
}

std::string NameOf(const std::string& path)
{
    size_t at = path.find_last_of("\\/:");
    return at == std::string::npos ? path : path.substr(at + 1);
}
} // namespace

bool WriteMoveRequest(const MoveRequest& request)
{
    const std::string file = ShortForm(request.file);
    const std::string target = ShortForm(request.target);
    const std::string pid = std::to_string(static_cast<long>(getpid()));
    return fw::WinProfile::WriteString(kMoveRequestFile, kSection, "f", file.c_str()) &&
           fw::WinProfile::WriteString(kMoveRequestFile, kSection, "t", target.c_str()) &&
           fw::WinProfile::WriteString(kMoveRequestFile, kSection, "x", request.execute ? "1" : "0") &&
           fw::WinProfile::WriteString(kMoveRequestFile, kSection, "p", pid.c_str());
}

namespace {

// Starts a program of the machine that outlives this instance: it is never waited for.
bool StartDetached(const std::string& program)
{
    const int pid = fw::Process::Start("\"" + program + "\"");
    if (pid < 0) return false;
    fw::Process::Release(pid);
    return true;
}

// Moves the request's file into its target directory (and starts the moved copy when asked)
// or deletes it when there is no target.
MoveRunResult CarryOut(const MoveRequest& request, const std::function<bool(const std::string&)>& start)
{
    // Only a plain file of the machine is moved or deleted, never a directory.
    const std::string& file = request.file;
    if (!fw::WinFileSystem::Exists(file) || fw::WinFileSystem::IsDirectory(file)) return kMoveFailed;
    // The file keeps its own (long) name where it goes: the request names it by its 8.3 form,
    // which the machine's file on the host spells out.
    std::string host;
    const std::string name = fw::WinRoot::Current()->ToHost(file, host) ? NameOf(host) : NameOf(file);
    // A deletion or a move that the disk refuses once is tried once more: a passing refusal
    // would otherwise leave the file where nothing removes it.
    auto twice = [](const std::function<bool()>& step) { return step() || step(); };
    if (request.target.empty())
        return twice([&] { return fw::WinFileSystem::DeleteFile(file); }) ? kMoveDone : kMoveFailed;
    // "X:" names the drive's root directory.
    std::string directory = request.target;
    if (directory.back() != '\\' && directory.back() != '/') directory += '\\';
    const std::string moved = directory + name;
    // A file that lies there already (a copy that its requester made in place) stays.
    const bool inPlace = SamePath(fw::WinFileSystem::FullPath(file).c_str(), fw::WinFileSystem::FullPath(moved).c_str());
    if (!fw::WinFileSystem::IsDirectory(directory) ||
        (!inPlace && !twice([&] { return fw::WinFileSystem::MoveFileEx(file, moved, fw::kMoveReplaceExisting); })))
        return kMoveFailed;
    return !request.execute || start(moved) ? kMoveDone : kMoveFailed;
}

std::function<bool(const std::string&)> ProgramStarter()
{
    return MoverStartSeam::Current() ? MoverStartSeam::Current() : std::function<bool(const std::string&)>(StartDetached);
}

} // namespace

bool HasMover()
{
    const std::string program = WindowsPath(kMoverProgram);
    return !program.empty() && fw::WinFileSystem::Exists(program);
}

bool StartMover() { return HasMover() && ProgramStarter()(WindowsPath(kMoverProgram)); }

bool LaunchMover(const MoveRequest& request)
{
    const std::string program = WindowsPath(kMoverProgram);
    if (program.empty()) return false;
    const std::function<bool(const std::string&)> start = ProgramStarter();
    if (!fw::WinFileSystem::Exists(program)) {
        // A machine without the mover: here a running program may move and delete its own
        // file, so the uninstaller carries the request out itself, at once, and then takes
        // back a request that it wrote for it (which stood until then, for a run cut short).
        if (!fw::WinRoot::Current() || CarryOut(request, start) != kMoveDone) return false;
        return DeleteProfileSection(kMoveRequestFile, kSection) || DeleteProfileSection(kMoveRequestFile, kSection);
    }
    if (!WriteMoveRequest(request)) return false;
    if (start(program)) return true;
    DeleteProfileSection(kMoveRequestFile, kSection); // no request left for a mover that never ran
    return false;
}

bool ReadMoveRequest(MoveRequest& request, long& requester)
{
    request = MoveRequest();
    request.file = fw::WinProfile::GetString(kMoveRequestFile, kSection, "f", "");
    request.target = fw::WinProfile::GetString(kMoveRequestFile, kSection, "t", "");
    request.execute = fw::WinProfile::GetInt(kMoveRequestFile, kSection, "x", 0) == 1 ? 1 : 0;
    requester = fw::WinProfile::GetInt(kMoveRequestFile, kSection, "p", 0);
    return !request.file.empty();
}

bool HostProcessRunning(long pid)
{
    if (pid <= 0 || pid == static_cast<long>(getpid())) return false;
    if (kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) return false;
    // An ended process that its parent has not reaped yet still answers kill(): its state in
    // /proc tells ("Z" zombie, "X" dead).
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return false;
    size_t close = line.rfind(')');
    if (close == std::string::npos || close + 2 >= line.size()) return false;
    char state = line[close + 2];
    return state != 'Z' && state != 'X';
}

namespace {
// The start time of a process in clock ticks since the machine started ("" when it has none):
// with the id it names one process for the machine's whole run.
std::string StartTime(long pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return {};
    const size_t close = line.rfind(')');
    if (close == std::string::npos) return {};
    std::istringstream fields(line.substr(close + 2));
    std::string field;
    // The state is the third field of the line; the start time the twenty-second.
    for (int n = 3; n <= 22 && fields >> field; ++n)
        if (n == 22) return field;
    return {};
}
} // namespace

std::string ThisProcess()
{
    const long pid = static_cast<long>(getpid());
    return std::to_string(pid) + ":" + StartTime(pid);
}

bool OtherProcessRuns(const std::string& process)
{
    const size_t colon = process.find(':');
    if (colon == std::string::npos || process == ThisProcess()) return false;
    char* end = nullptr;
    const long pid = std::strtol(process.c_str(), &end, 10);
    return end == process.c_str() + colon && HostProcessRunning(pid) && StartTime(pid) == process.substr(colon + 1);
}

void FinishLeftMoveRequest()
{
    fw::WinRoot* root = fw::WinRoot::Current();
    if (!root) return;
    // The request file as a run killed while it wrote or emptied it left it: its temporary,
    // or the file with nothing in it.
    std::string host;
    const std::string file = fw::WinProfile::ProfilePath(kMoveRequestFile);
    if (root->ToHost(file, host)) fw::RemoveStaleTemporaries(host);
    if (fw::WinFileSystem::FileSize(file) == 0) fw::WinFileSystem::DeleteFile(file);
    MoveRequest request;
    long requester = 0;
    if (!ReadMoveRequest(request, requester) || request.execute ||
        requester == static_cast<long>(getpid()) || HostProcessRunning(requester))
        return;
    // This program's own file is its own business (a copy at the drive root that is started
    // again finishes its own removal); so is an uninstaller that a program item or an
    // uninstall entry still starts (its uninstall was cut short before its end).
    PathBuffer self;
    if (ModuleFileName(self) && SamePath(fw::WinFileSystem::FullPath(request.file).c_str(),
                                         fw::WinFileSystem::FullPath(self.Text()).c_str()))
        return;
    UninstallerEntries entries({request.file});
    entries.Find();
    if (!entries.Empty()) return;
    MoveRunOptions options;
    options.waitMilliseconds = 0;
    RunMoveRequest(options);
}

MoveRunResult RunMoveRequest(const MoveRunOptions& options)
{
    MoveRequest request;
    long requester = 0;
    if (!fw::WinRoot::Current() || !ReadMoveRequest(request, requester)) return kMoveNoRequest;

    // The requester's program file may be the one to move: nothing happens while it runs.
    auto running = options.requesterRunning ? options.requesterRunning : HostProcessRunning;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(options.waitMilliseconds);
    while (running(requester)) {
        if (std::chrono::steady_clock::now() >= deadline) return kMoveRequesterRunning;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }

    const MoveRunResult result =
        CarryOut(request, options.start ? options.start : std::function<bool(const std::string&)>(StartDetached));
    // The request is done with (a failed one too: repeating it would fail again): the file
    // goes in one step when the request is all it holds.
    const std::string file = fw::WinProfile::ProfilePath(kMoveRequestFile);
    std::string text;
    bool onlyTheRequest = ReadWholeFile(file.c_str(), text) == WholeFileRead::kOk;
    std::istringstream lines(text);
    for (std::string line; onlyTheRequest && std::getline(lines, line);) {
        const size_t start = line.find_first_not_of(" \t");
        onlyTheRequest = start == std::string::npos || line[start] != '[' || line.compare(start, 3, "[x]") == 0;
    }
    if (!onlyTheRequest || !fw::WinFileSystem::DeleteFile(file)) DeleteProfileSection(kMoveRequestFile, kSection);
    return result;
}

} // namespace kw
