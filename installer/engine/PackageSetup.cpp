#include "installer/engine/PackageSetup.h"

#include "framework/gui/MessageBox.h"
#include "framework/sys/RegistryStore.h"
#include "framework/sys/WinFileSystem.h"
#include "framework/sys/WinRoot.h"
#include "installer/engine/MoveRequest.h"
#include "installer/engine/OpLog.h"
#include "installer/engine/ScriptInstaller.h"
#include "installer/engine/WinMain.h"
#include "installer/support/FilePath.h"
#include "installer/support/IniFile.h"
#include "installer/support/StdioFile.h"

#include <algorithm>
#include <vector>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace kw {

bool ReportDamagedRegistry(fw::WinRoot& root)
{
    if (!root.Registry().Damaged()) return false;
    const std::string file = (fs::path(root.HostRoot()) / "system.reg").string();
    fw::MessageBox(nullptr,
                   "The registry of the machine in " + root.HostRoot() +
                       " could not be read. It starts empty; the damaged file is kept beside it as " + file +
                       ".bad before the registry is next written.",
                   "kwmain", fw::MB_OK | fw::MB_ICONEXCLAMATION);
    return true;
}

std::string WindowsPathOfHost(fw::WinRoot& root, const std::string& host)
{
    // Paths with their closing "/", so that a drive's own directory matches too.
    std::string h = fs::weakly_canonical(host).string();
    if (h.empty() || h.back() != '/') h += '/';
    for (char letter : root.DriveLetters()) {
        const fw::DriveInfo* drive = root.Drive(letter);
        std::string base = fs::weakly_canonical(drive->hostDir).string();
        if (!base.empty() && base.back() != '/') base += '/';
        if (h.compare(0, base.size(), base) != 0) continue;
        std::string rest = h.substr(base.size());
        if (!rest.empty() && rest.back() == '/') rest.pop_back();
        std::replace(rest.begin(), rest.end(), '/', '\\');
        return std::string(1, letter) + ":\\" + rest;
    }
    return {};
}

namespace {
std::string TemporaryDirectoryOf(const fw::WinRoot& root) { return root.WindowsDirectory() + "\\TEMP"; }
std::string SetupDirectoryOf(const fw::WinRoot& root) { return TemporaryDirectoryOf(root) + "\\KWSETUP"; }
} // namespace

namespace {
// Removes the installer's directory, its parameter file last: a run killed on the way leaves
// a directory that still says what it is. False when something could not be removed.
bool RemoveSetupDirectory(const fw::WinRoot& root, const std::string& setup)
{
    std::string host;
    if (!root.ToHost(setup, host)) return false;
    std::error_code ec;
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(host, ec)) names.push_back(entry.path().filename().string());
    std::stable_partition(names.begin(), names.end(), [](const std::string& n) { return n != "kwmain.ini"; });
    bool ok = !ec;
    for (const std::string& name : names) {
        const std::string path = setup + "\\" + name;
        if (fw::WinFileSystem::IsDirectory(path)) {
            fs::remove_all(host + "/" + name, ec);
            ok = !ec && ok;
        } else {
            ok = fw::WinFileSystem::DeleteFile(path) && ok;
        }
    }
    return fw::WinFileSystem::RemoveDirectory(setup) && ok;
}
} // namespace

bool RemoveLeftoverSetup(const fw::WinRoot& root)
{
    const std::string setup = SetupDirectoryOf(root);
    std::string host;
    bool removed = false;
    // Only an installer's directory: its parameter file, the installer or its script stands in
    // it, or nothing (a run killed as it began or ended).
    auto holds = [&](const char* name) { return fw::WinFileSystem::Exists(setup + "\\" + name); };
    std::error_code ec;
    if (fw::WinFileSystem::IsDirectory(setup) && root.ToHost(setup, host) &&
        (holds("kwmain.ini") || holds("kwmain") || holds("install.inf") || fs::is_empty(host, ec))) {
        // Its request that the mover remove the installer goes with it.
        MoveRequest request;
        long requester = 0;
        if (ReadMoveRequest(request, requester) && IsInsideDirectory(request.file.c_str(), setup.c_str()))
            DeleteProfileSection(kMoveRequestFile, "x");
        removed = RemoveSetupDirectory(root, setup);
    }
    // The Windows directory's "TEMP" that the setup makes goes when nothing else is in it.
    fw::WinFileSystem::RemoveDirectory(TemporaryDirectoryOf(root));
    return removed;
}

int InstallFromPackage(fw::WinRoot& root, const std::string& installerHost, const std::string& packageHost,
                       std::string& error, int* runResult)
{
    error.clear();
    if (runResult) *runResult = 1;
    std::error_code ec;
    const fs::path package(packageHost), self(installerHost);
    if (!fs::exists(package / "install.inf", ec)) {
        error = "the package directory " + packageHost + " has no install.inf";
        return 2;
    }
    char letter = 'D';
    while (letter <= 'Z' && root.Drive(letter)) ++letter;
    if (letter > 'Z' || !root.AddDrive(letter, fw::DriveType::CdRom, "Stellum", fs::canonical(package, ec).string())) {
        error = "no free drive letter for the package";
        return 2;
    }
    long long bytes = 0;
    for (const auto& entry : fs::recursive_directory_iterator(package, ec))
        if (entry.is_regular_file(ec)) bytes += static_cast<long long>(entry.file_size(ec));
    const std::string temporary = TemporaryDirectoryOf(root);
    const std::string programDirectory = SetupDirectoryOf(root);
    // An install that was cut short left its directory (and the "TEMP" it made) behind: this run
    // takes its log over and clears both away at its end.
    const bool leftover = fw::WinFileSystem::IsDirectory(programDirectory);
    const bool madeTemporary =
        leftover || (!fw::WinFileSystem::IsDirectory(temporary) && fw::WinFileSystem::CreateDirectory(temporary));
    fw::WinFileSystem::CreateDirectory(programDirectory);
    std::string host;
    if (!fw::WinFileSystem::IsDirectory(programDirectory) || !root.ToHost(programDirectory, host)) {
        error = "cannot make the installer's directory " + programDirectory;
        return 2;
    }
    const fs::path dir(host);
    fs::copy_file(package / "install.inf", dir / "install.inf", fs::copy_options::overwrite_existing, ec);
    if (!ec) fs::copy_file(self, dir / "kwmain", fs::copy_options::overwrite_existing, ec);
    if (ec) {
        error = "cannot copy the installer: " + ec.message();
        fs::remove_all(dir, ec);
        if (madeTemporary) fw::WinFileSystem::RemoveDirectory(temporary);
        return 2;
    }
    const std::string ini = programDirectory + "\\kwmain.ini";
    const std::string source = std::string(1, letter) + ":\\";
    PutProfileString(ini.c_str(), "x", "p", source.c_str());
    PutProfileLong(ini.c_str(), "x", "sz", static_cast<long>(std::max(1LL, bytes / 1024)));
    PutProfileString(ini.c_str(), "x", "cmdl", "");
    const int code = WinMain(programDirectory);
    const int result = GetProfileInt(ini.c_str(), "x", "r", kRunAborted);
    if (runResult) *runResult = result;
    // The installer's request to remove its own program file once it has ended: done here,
    // with the whole temporary directory.
    MoveRequest request;
    long requester = 0;
    if (ReadMoveRequest(request, requester) && IsInsideDirectory(request.file.c_str(), programDirectory.c_str()))
        DeleteProfileSection(kMoveRequestFile, "x");
    // A finished install, perhaps asking for a restart; any other result an aborted one.
    const bool finished = result == kRunCompleted || result == kRunRestartWindows || result == kRunRestartDos;
    // An aborted run that made changes before its uninstaller was in place left their log
    // here: the directory stays, and the next run takes the log over (as after a run that was
    // cut short), so that those changes are undone with its own.
    std::string log;
    if (!finished && ReadWholeFile(JoinedPath(programDirectory, kRunningLogName).c_str(), log) == WholeFileRead::kOk &&
        OpLogHeaderSize(log) != 0 && OpLogHeaderSize(log) < log.size())
        return code != 0 ? code : 1;
    RemoveSetupDirectory(root, programDirectory);
    if (madeTemporary) fw::WinFileSystem::RemoveDirectory(temporary);
    return code != 0 ? code : finished ? 0 : 1;
}

} // namespace kw
