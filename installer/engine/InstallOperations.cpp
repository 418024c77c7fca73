/*
 * Carries out the install's changes to files, directories, the registry, INI files, Program
 * Manager groups, fonts and OLE servers, and writes each change as a record to the log sink so
 * that the uninstaller can undo it. Each operation first reads the state it will change (whether a
 * file, key, value, section or item exists, and its former contents), then writes its records,
 * mostly before the change so that a run killed in between leaves only records whose undo finds
 * nothing, and then makes the change. A failure goes through Report, which sets lastError_ and
 * shows the text through a process-wide hook or an error box unless quiet_ is set. Unlogged gives
 * a fresh object for inner steps whose records the outer operation writes itself, and AttachLog
 * and DetachLog swap the sink with one level of memory. Shared-DLL counts live under the
 * SharedDLLs registry key, and settledCounts_, keptFiles_ and iniFilesEmptied_ are keyed by the
 * upper-cased path.
 */
#include "installer/engine/InstallOperations.h"

#include "installer/engine/EngineStrings.h"

#include "framework/stream/StateReset.h"
#include "framework/stream/StringUtil.h"
#include "framework/sys/RegistryStore.h"
#include "framework/sys/WinFileSystem.h"
#include "framework/sys/WinRoot.h"
#include "installer/support/CopyStreams.h"
#include "installer/support/FileCopyJob.h"
#include "installer/support/FileFind.h"
#include "installer/support/FilePath.h"
#include "installer/support/GroupLink.h"
#include "installer/support/IniFile.h"
#include "installer/support/MessageLoop.h"
#include "installer/support/OsInfo.h"
#include "installer/support/PathBuffer.h"
#include "installer/support/RegKey.h"
#include "installer/support/ResString.h"
#include "installer/support/WindowOps.h"

#include <cstdarg>
#include <cstdio>
#include <cctype>
#include <cstring>
#include <strings.h>
#include <memory>
#include <vector>

namespace kw {

namespace {


// A function-local static, so the hook exists on first use; it is shared by every
// InstallOperations object, including those that Unlogged makes.
std::function<void(const std::string&)>& ReportHook()
{
    static std::function<void(const std::string&)> hook;
    return hook;
}

// Shared the same way; Ask turns its true or false into the answer 1 or 2.
std::function<bool(const std::string&, const std::string&)>& AskHook()
{
    static std::function<bool(const std::string&, const std::string&)> hook;
    return hook;
}

// The lambda clears both hooks, so whenever fw::StateReset runs it, Report falls back to the error
// box and Ask answers 2.
const fw::StateReset resetHooks{[] {
    ReportHook() = nullptr;
    AskHook() = nullptr;
}};

// A language-library string used as a format.
std::string ResFormat(int id, ...)
{
    // The format is the language-library string of that id; the result is cut at 2047 characters
    // by vsnprintf.
    char format[kResStringSize];
    LoadResString(format, id);
    char text[2048];
    va_list args;
    va_start(args, id);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

// Whether two files hold the same bytes; false when either cannot be read.
bool SameBytes(const char* a, const char* b)
{
    // Sizes are compared first, so files of different lengths never get read; the second file is
    // opened only when the first was.
    if (fw::WinFileSystem::FileSize(a) != fw::WinFileSystem::FileSize(b)) return false;
    FILE* first = fw::WinFileSystem::Open(a, "rb");
    FILE* second = first ? fw::WinFileSystem::Open(b, "rb") : nullptr;
    bool same = first && second;
    std::vector<char> one(64 * 1024), two(one.size());
    while (same) {
        const size_t n = std::fread(one.data(), 1, one.size(), first);
        same = std::fread(two.data(), 1, one.size(), second) == n && std::memcmp(one.data(), two.data(), n) == 0 &&
               !std::ferror(first) && !std::ferror(second);
        // A read shorter than the buffer means the end (or an error, which ferror caught above),
        // so the last piece is compared before the loop stops.
        if (n < one.size()) break;
    }
    if (first) std::fclose(first);
    if (second) std::fclose(second);
    return same;
}

// Cuts at the last backslash, so "a\b\c" gives "a\b" and a path with no backslash gives the empty
// string, which ends the recursion of CreateDirectoryPath.
std::string ParentOf(const char* path)
{
    const std::string p = path;
    const std::size_t cut = p.find_last_of('\\');
    if (cut == std::string::npos) return std::string();
    // "C:\" stays a root; "C:\a" has the parent "C:".
    return p.substr(0, cut);
}

// True only for a bare drive such as "C:"; the callers stop climbing there instead of trying to
// create a drive.
bool IsDriveOnly(const std::string& path)
{
    return path.size() == 2 && path[1] == ':';
}

// Takes the first character of the path as the drive letter: "d:\x\y" gives "d:\", and a null or
// empty path gives "a:\".
std::string DriveRoot(const char* path)
{
    std::string root = "a:\\";
    if (path && path[0]) root[0] = path[0];
    return root;
}

// The 1112-byte record of a Program Manager item, as the operation log keeps it: five
// little-endian ints, then the name, command line, icon path and working directory fields.
void PackItem(const ProgmanItem& item, unsigned char* out)
{
    // Zeroing first leaves every unused byte of the string fields at zero.
    std::memset(out, 0, kProgmanItemSize);
    const int ints[5] = {item.x, item.y, item.hotKey, item.iconIndex, item.minimised};
    unsigned char* p = out;
    for (int v : ints) {
        // The cast keeps negative values as two's-complement bytes: -1 is stored as FF FF FF FF,
        // lowest byte first.
        const auto u = static_cast<std::uint32_t>(v);
        for (int b = 0; b < 4; ++b) *p++ = static_cast<unsigned char>(u >> (8 * b));
    }
    std::memcpy(p, item.name, sizeof item.name), p += sizeof item.name;
    std::memcpy(p, item.commandLine, sizeof item.commandLine), p += sizeof item.commandLine;
    std::memcpy(p, item.iconPath, sizeof item.iconPath), p += sizeof item.iconPath;
    std::memcpy(p, item.workingDirectory, sizeof item.workingDirectory);
}

// The inverse of PackItem: reads the five ints lowest byte first, then copies the four fixed-size
// fields in the same order.
void UnpackItem(const unsigned char* in, ProgmanItem& item)
{
    int* ints[5] = {&item.x, &item.y, &item.hotKey, &item.iconIndex, &item.minimised};
    const unsigned char* p = in;
    for (int* v : ints) {
        std::uint32_t u = 0;
        for (int b = 0; b < 4; ++b) u |= static_cast<std::uint32_t>(*p++) << (8 * b);
        *v = static_cast<int>(u);
    }
    // Copies one field and moves p on by its full size, whatever the string's length.
    const auto field = [&p](char* out, std::size_t size) {
        std::memcpy(out, p, size);
        out[size - 1] = 0;  // a stored field is always ended
        p += size;
    };
    field(item.name, sizeof item.name);
    field(item.commandLine, sizeof item.commandLine);
    field(item.iconPath, sizeof item.iconPath);
    field(item.workingDirectory, sizeof item.workingDirectory);
}

// Connects the Program Manager client for the length of one operation.
class ProgmanSession {
public:
    // Connects in the constructor and reports the failure once; every Program Manager operation
    // below opens one and checks it before any record is written.
    explicit ProgmanSession(InstallOperations& ops) : ok_(ProgmanClient::Instance().Connect())
    {
        if (!ok_) ops.Report("Unable to connect to PM");
    }
    // Disconnects only what this session connected.
    ~ProgmanSession()
    {
        if (ok_) ProgmanClient::Instance().Disconnect(false);
    }
    GroupLink* operator->() const { return ProgmanClient::Instance().Link(); }
    // False also when the connection holds but there is no link to talk through.
    explicit operator bool() const { return ok_ && ProgmanClient::Instance().Link(); }

private:
    bool ok_;
};

// The OS info's current-version key, or the default path when it gives none, with "\SharedDLLs"
// added.
std::string SharedDllKeyPath()
{
    const char* version = GetOsInfo().CurrentVersionKey();
    return std::string(version ? version : "SOFTWARE\\Microsoft\\Windows\\CurrentVersion") + "\\SharedDLLs";
}

} // namespace

void InstallOperations::SetReportHook(std::function<void(const std::string&)> hook)
{
    // The hook is a static, so this affects every InstallOperations object at once.
    ReportHook() = std::move(hook);
}

void InstallOperations::SetAskHook(std::function<bool(const std::string&, const std::string&)> hook)
{
    AskHook() = std::move(hook);
}

// Only one former sink is remembered: a second AttachLog before DetachLog loses the first one.
void InstallOperations::AttachLog(LogSink& sink)
{
    previous_ = sink_;
    sink_ = &sink;
}

void InstallOperations::DetachLog()
{
    // Goes back to the remembered sink, or to the null sink when there was none.
    sink_ = previous_ ? previous_ : &NullLogSink();
    previous_ = nullptr;
}

void InstallOperations::Report(const char* format, ...)
{
    char text[2048];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    // Set even when quiet_ hides the text; callers such as CreateDirectoryPath then overwrite it
    // with a more specific code.
    lastError_ = kReported;
    if (quiet_) return;
    if (ReportHook()) ReportHook()(text);
    else ErrorBox(nullptr, "%s", text);
}

// Only quiet_ is carried over; the sink and the temporary and backup directories are those of a
// new object, so the steps it runs write no records to this object's log.
InstallOperations InstallOperations::Unlogged() const
{
    InstallOperations ops;
    ops.quiet_ = quiet_;
    return ops;
}

// The button texts and the default are not used; without a hook the answer is always 2, which ends
// RunCopyJob's retries.
int InstallOperations::Ask(const char* text, const char* caption, const char*, const char*, int)
{
    if (AskHook()) return AskHook()(text ? text : "", caption ? caption : "") ? 1 : 2;
    return 2;
}

// ---- files and directories -----------------------------------------------------------------

int InstallOperations::CreateDirectoryPath(const char* path)
{
    // Creates the missing ancestors first, from the drive down: "C:\a\b" makes "C:\a", then
    // "C:\a\b". Returns kExisted for a directory already there (with no record), kCreated, or
    // kFailed after a report.
    if (!path || !*path) return kFailed;
    const std::string parent = ParentOf(path);
    if (!parent.empty() && !IsDriveOnly(parent) && CreateDirectoryPath(parent.c_str()) == kFailed) return kFailed;
    // The record goes first (as for every creation below): a run killed between the change and
    // its record would leave a change that no log undoes, while the undo of a creation that
    // never happened finds nothing to remove.
    if (DirectoryExists(path)) return kExisted;
    sink_->DirectoryCreated(path);
    switch (kw::MakeDirectory(path)) {
    case 0:
        return kCreated;
    case 1:
        return kExisted;
    default:
        Report("Unable to create dir %s", path);
        lastError_ = kMakeDirectoryFailed;
        return kFailed;
    }
}

// For a file path: true at once when it has no parent or its parent is a bare drive, else the
// parent chain is created as needed.
bool InstallOperations::EnsureParentPath(const char* path)
{
    const std::string parent = ParentOf(path);
    if (parent.empty() || IsDriveOnly(parent)) return true;
    return CreateDirectoryPath(parent.c_str()) != kFailed;
}

bool InstallOperations::MakeDirectory(const char* path)
{
    return CreateDirectoryPath(path) != kFailed;
}

// A missing file counts as deleted and writes no record. Read-only, hidden or system attributes
// are cleared first through SetFileAttributes, which records that change itself; the deletion is
// recorded only once it has happened.
bool InstallOperations::DeleteFile(const char* path)
{
    std::uint32_t attributes = 0;
    if (GetAttributes(path, attributes) != 0) return true;  // missing: already deleted
    if (attributes & (fw::kAttrReadOnly | fw::kAttrHidden | fw::kAttrSystem)) {
        if (!SetFileAttributes(path, fw::kAttrNormal)) return false;
    }
    if (!ForceDeleteFile(path)) {
        Report("Unable to delete file %s", path);
        lastError_ = kDeleteFailed;
        return false;
    }
    sink_->FileDeleted(path);
    return true;
}

// The same path is no move. An existing target is deleted first (and recorded); when the rename
// fails, the source is copied and deleted, so the log then holds the source's deletion as well as
// the move.
bool InstallOperations::MoveFile(const char* from, const char* to)
{
    if (SamePath(from, to)) return true;
    if (!PathExists(from)) {
        Report("%s not found", from);
        return false;
    }
    if (PathExists(to) && !DeleteFile(to)) return false;
    if (!EnsureParentPath(to)) return false;
    if (!MoveFilePath(from, to)) {
        // Across drives: an unlogged copy, then the logged deletion of the source.
        InstallOperations inner = Unlogged();
        if (!inner.CopyFile(from, to) || !DeleteFile(from)) {
            lastError_ = kRenameFailed;
            return false;
        }
    }
    sink_->FileMoved(from, to);
    return true;
}

// Only the move of the target to the backup is recorded; the replacement's move into the target's
// place goes through an unlogged object.
bool InstallOperations::ReplaceWithBackup(const char* target, const char* replacement, const char* backup)
{
    if (!MoveFile(target, backup)) return false;
    InstallOperations inner = Unlogged();
    return inner.MoveFile(replacement, target);
}

// Writes nothing when the attributes already match; the record carries both the former and the new
// attributes so that the undo can put back the former ones.
bool InstallOperations::SetFileAttributes(const char* path, std::uint32_t attributes)
{
    std::uint32_t former = 0;
    if (GetAttributes(path, former) != 0) {
        Report("Unable to get the file attributes of %s", path);
        return false;
    }
    if (former == attributes) return true;
    if (SetAttributes(path, attributes) != 0) {
        Report("Unable to set the file attributes of %s", path);
        return false;
    }
    sink_->AttributesChanged(path, former, attributes);
    return true;
}

// A directory of that name does not count as a file.
bool InstallOperations::FileExists(const char* path) { return PathExists(path) && !DirectoryExists(path); }

bool InstallOperations::DirectoryNotEmpty(const char* path)
{
    return kw::DirectoryNotEmpty(path);
}

// The names are gathered and the search closed before anything is removed. The message loop is
// pumped once per entry, and the first failure stops the walk, leaving what was already removed
// (and recorded).
bool InstallOperations::RemoveDirectoryTree(const char* path)
{
    if (!DirectoryExists(path)) return true;
    std::vector<std::string> names;
    {
        FileFind find;
        for (bool more = find.First((std::string(path) + "\\*.*").c_str()); more; more = find.Next())
            if (!find.IsDotEntry()) names.push_back(find.Name());
    }
    for (const std::string& name : names) {
        MessageLoop::Instance().Pump(false);
        const std::string child = std::string(path) + "\\" + name;
        const bool ok = DirectoryExists(child.c_str()) ? RemoveDirectoryTree(child.c_str()) : DeleteFile(child.c_str());
        if (!ok) return false;
    }
    // Windows cannot remove a process's current directory, so it moves to the drive's root before
    // the removal.
    ChangeDirectory(DriveRoot(path).c_str());
    if (!kw::RemoveDirectory(path)) {
        Report("Unable to delete file %s", path);
        lastError_ = kDeleteFailed;
        return false;
    }
    sink_->DirectoryRemoved(path);
    return true;
}

// Retries are off, so a failure is reported once without a question; a job that keeps the existing
// target ends as kNothingToDo and so returns false here.
bool InstallOperations::CopyFile(const char* from, const char* to)
{
    FileCopyJob job;
    job.AttachSource(std::make_unique<FileSource>(from));
    job.AttachTarget(std::make_unique<FileTarget>());
    job.SetTarget(to);
    job.SetSourceLength(FileLength(from));
    job.retryAllowed = 0;
    return RunCopyJob(job) == kCopied;
}

// One attempt of a copy job. Unless the target is appended to, the caller's beforeReplace is
// wrapped so that RecordNewFile keeps the replaced file and writes the records just before the new
// file takes its place.
InstallOperations::CopyState InstallOperations::CopyStep(FileCopyJob& job)
{
    if (!EnsureParentPath(job.target.Text())) return kCopyFailed;
    if (job.temporaryDirectory.empty()) job.temporaryDirectory = temporaryDirectory_;
    const bool existed = PathExists(job.target.Text());
    // A file appended to keeps its bytes: no copy of it is needed, the uninstaller cuts it back.
    const bool appends = job.Target() && job.Target()->Appends();
    // The new file is logged once it is complete, just before it takes the file's place, with
    // the copy kept of the file it replaces: a run killed between the record and the change
    // leaves a record whose undo finds nothing to remove, never a file that no record removes.
    // What the caller does at that moment (before the records) comes first.
    const std::function<bool(const char*)> before = job.beforeReplace;
    if (!appends)
        job.beforeReplace = [this, &job, existed, &before](const char* newFile) {
            return RecordNewFile(job.target.Text(), newFile, existed, before);
        };
    const bool done = job.Run();
    // Restoring the caller's hook matters because RunCopyJob runs the same job again on a retry;
    // without it the next step would wrap the wrapper.
    job.beforeReplace = before;
    if (!done) return job.outcome == FileCopyJob::kCancelled ? kCopyCancelled : kCopyFailed;
    if (job.outcome == FileCopyJob::kKept) return kNothingToDo;
    const long formerLength = appends ? job.Target()->FormerLength() : -1;
    // A file that was appended to is recorded with its former length, so that the uninstaller can
    // cut it back to that length.
    if (formerLength >= 0) sink_->FileExtended(job.target.Text(), static_cast<std::uint32_t>(formerLength));
    // A file that was not there before is the install's own: the uninstaller removes it.
    else if (appends && !existed && !job.replacedAtRestart) sink_->FileCreated(job.target.Text());
    return kCopied;
}

// Runs just before the new file replaces the target; false stops the replacement. Order: the copy
// of the old file, then the caller's own hook, then the record of the new file.
bool InstallOperations::RecordNewFile(const char* target, const char* newFile, bool existed,
                                      const std::function<bool(const char*)>& before)
{
    // A read-only file is not replaced (the rename refuses it): nothing to keep or log.
    std::uint32_t attributes = 0;
    if (existed && GetAttributes(target, attributes) == 0 && (attributes & fw::kAttrReadOnly)) return false;
    std::string backup;
    if (existed && !KeepReplacedFile(target, newFile, backup)) return false;
    if (before && !before(newFile)) {
        // The caller refused the new file, so the copy just kept of the old one is removed again.
        if (!backup.empty()) {
            fw::WinFileSystem::SetAttributes(backup, fw::kAttrNormal); // a read-only file's copy
            fw::WinFileSystem::DeleteFile(backup);
        }
        return false;
    }
    // Should the new file not take the place after all, the records stay with the backup that
    // they name: their undo gives back the file as it is.
    if (!existed || !backup.empty()) sink_->FileCreated(target);
    return true;
}

// Leaves backup empty and returns true whenever no copy is needed; false only when a needed copy
// could not be made.
bool InstallOperations::KeepReplacedFile(const char* target, const char* newFile, std::string& backup)
{
    backup.clear();
    // Only a change that the uninstaller undoes needs the old file (records of states 1 and 2
    // are kept), and only a file that the copy changes: one replaced by the same bytes (a
    // reinstall of the same package) is no change.
    if (backupDirectory_.empty() || sink_->State() != 0 || DirectoryExists(target) || SameBytes(target, newFile))
        return true;
    // Two unique names in the backup directory: "kwb" for the kept copy and "kwt" for the
    // temporary file it is written under.
    PathBuffer name, temporary;
    if (!UniqueFileName(name, backupDirectory_.c_str(), "kwb") || !UniqueFileName(temporary, backupDirectory_.c_str(), "kwt")) {
        Report("Unable to keep a copy of %s", target);
        return false;
    }
    // The move to the backup is logged before the copy is made: a run killed meanwhile leaves
    // a record whose undo finds the file still in its place, never a copy that no record
    // names. The copy is written under a temporary name (which the next run, or the
    // uninstaller, clears) and takes the backup's name once it is whole.
    sink_->FileMoved(target, name.Text());
    if (!fw::WinFileSystem::CopyFile(target, temporary.Text(), true) ||
        !fw::WinFileSystem::MoveFileEx(temporary.Text(), name.Text(), fw::kMoveReplaceExisting)) {
        fw::WinFileSystem::SetAttributes(temporary.Text(), fw::kAttrNormal); // a read-only file's copy
        fw::WinFileSystem::DeleteFile(temporary.Text());
        Report("Unable to keep a copy of %s", target);
        return false;
    }
    backup = name.Text();
    return true;
}

// Repeats CopyStep while it fails and the user asks to retry; any other state ends the loop at
// once.
InstallOperations::CopyState InstallOperations::RunCopyJob(FileCopyJob& job)
{
    for (;;) {
        const CopyState state = CopyStep(job);
        if (state != kCopyFailed) return state;
        // A package file that cannot be read fails every try alike: said once, not retried.
        if (!job.packageFile.empty() && job.sourceFailed) {
            // String 136 names the package file.
            Report("%s", ResFormat(136, job.packageFile.c_str()).c_str());
            return state;
        }
        // String 135 names the target; the write error's text follows on a line of its own.
        const std::string text = ResFormat(135, job.target.Text()) +
                                 (job.writeError ? "\n" + WriteFailureText(job.writeError) : std::string());
        if (!job.retryAllowed) {
            Report("%s", text.c_str());
            return state;
        }
        // Only the answer 1 retries; with no ask hook Ask answers 2, so the failure ends the loop.
        if (Ask(text.c_str(), "Error", "&Retry", "&Cancel", 1) != 1) return state;
    }
}

// False without a current WinRoot or when the path does not exist.
bool InstallOperations::FileInUse(const char* path)
{
    // The machine says which files running programs hold.
    const fw::WinRoot* root = fw::WinRoot::Current();
    return root && PathExists(path) && root->IsInUse(path);
}

// Only the first character of the path is used, as the drive letter. A unit is 10240 bytes, so
// 1,048,576,000 free bytes give 102,400 units.
bool InstallOperations::FreeDiskSpace(const char* path, long long& units)
{
    if (!path || !*path) return false;
    const long long bytes = fw::WinFileSystem::FreeSpace(path[0]);
    if (bytes < 0) return false;
    // 64-bit arithmetic throughout: today's disks hold far more than a 32-bit product.
    units = bytes / 10240;
    return true;
}

// Returns 0 when enough space is free, 1 when too little (reported through string 91), 2 when the
// free space cannot be read. The figures are multiplied by ten, turning units of 10240 bytes into
// kilobytes: 5 units become 50.
int InstallOperations::CheckFreeSpace(const char* path, long long neededUnits)
{
    long long free = 0;
    if (!FreeDiskSpace(path, free)) {
        Report("Unable to get the free space of drive %s", DriveRoot(path).c_str());
        return 2;
    }
    if (free >= neededUnits) return 0;
    const std::string text = ResFormat(91, neededUnits * 10, free * 10);
    Report("%s", text.c_str());
    return 1;
}

// Codes: 0 removable, 1 fixed, 2 remote, 3 CD-ROM; -1 for no path, a drive that does not exist, or
// any other kind.
int InstallOperations::DriveKind(const char* path)
{
    if (!path || !*path) return -1;
    bool exists = false;
    const fw::DriveType type = fw::WinFileSystem::GetDriveType(path[0], &exists);
    if (!exists) return -1;
    switch (type) {
    case fw::DriveType::Removable: return 0;
    case fw::DriveType::Fixed: return 1;
    case fw::DriveType::Remote: return 2;
    case fw::DriveType::CdRom: return 3;
    }
    return -1;
}

// Returns the letter's index, with 0 for "a:", so a CD-ROM at "d:" gives 3; -1 when no drive is a
// CD-ROM.
int InstallOperations::FirstCdromDrive()
{
    for (int n = 0; n < 26; ++n) {
        const char root[4] = {static_cast<char>('a' + n), ':', '\\', 0};
        if (DriveKind(root) == 3) return n;
    }
    return -1;
}

bool InstallOperations::SetFileLength(const char* path, std::uint32_t length)
{
    // The length change is not recorded here.
    return kw::SetFileLength(path, static_cast<long>(length));
}

// ---- shared-file counts --------------------------------------------------------------------

int InstallOperations::SharedDllCount(const char* path)
{
    // The value is named by the file's full path; a DWORD, or a binary of exactly four bytes, is
    // read as the count, and a missing value or any other type gives 0.
    RegKey key(RegKey::kLocalMachine, SharedDllKeyPath().c_str());
    std::uint32_t type = 0, size = 0;
    std::unique_ptr<unsigned char[]> data(key.QueryValue(path, type, size));
    if (!data) return 0;
    if (type == fw::kRegDword || (type == fw::kRegBinary && size == 4)) {
        std::uint32_t n = 0;
        std::memcpy(&n, data.get(), 4);
        return static_cast<int>(n);
    }
    return 0;
}

int InstallOperations::SetSharedDllCount(const char* path, int count)
{
    // Counts are kept only for files inside the shared-files or common-files directory; any other
    // path gets -1 and no write.
    PathBuffer shared, common;
    const bool inside = (SharedFilesDirectory(shared) && IsInsideDirectory(path, shared.Text())) ||
                        (CommonFilesDirectory(common) && IsInsideDirectory(path, common.Text()));
    if (!inside) return -1;
    RegKey key(RegKey::kLocalMachine, SharedDllKeyPath().c_str());
    std::uint32_t type = fw::kRegBinary, size = 0;
    std::unique_ptr<unsigned char[]> former(key.QueryValue(path, type, size));
    // An existing value keeps its type when it holds a valid count, else the count is stored as a
    // four-byte binary.
    if (!former || !(type == fw::kRegDword || (type == fw::kRegBinary && size == 4))) type = fw::kRegBinary;
    const std::uint32_t n = static_cast<std::uint32_t>(count);
    // Goes through SetRegValue, so the former count, or the value's creation, is recorded.
    return SetRegValue(key, path, type, 4, &n) ? count : -1;
}

int InstallOperations::AddSharedDllRef(const char* path)
{
    // A missing value gives 1. The computed count is returned even when SetSharedDllCount refuses
    // the path.
    const int count = SharedDllCount(path) + 1;
    SetSharedDllCount(path, count);
    return count;
}

// A count of 3 is written back as 2, and 2 is returned; a count of 1 deletes the value instead,
// and 0 is returned.
int InstallOperations::ReleaseSharedDllRef(const char* path)
{
    const int count = SharedDllCount(path);
    if (count == 1) DeleteSharedDllValue(path);
    else SetSharedDllCount(path, count - 1);
    return count - 1;
}

bool InstallOperations::DeleteSharedDllValue(const char* path)
{
    return DeleteRegValue(RegKey(RegKey::kLocalMachine, SharedDllKeyPath().c_str()), path);
}

void InstallOperations::SettleSharedCount(const char* path, bool kept)
{
    // The last call for a path wins; SharedCountSettled reads the answer back.
    settledCounts_[fw::ToUpperAscii(path)] = kept;
}

void InstallOperations::KeepFile(const char* path) { keptFiles_.insert(fw::ToUpperAscii(path)); }

// True for a file named to KeepFile, or for an INI file whose section DeleteIniSection removed but
// which still holds any byte other than white space.
bool InstallOperations::FileKept(const char* path)
{
    const std::string key = fw::ToUpperAscii(path);
    if (keptFiles_.count(key) > 0) return true;
    // An INI file the install made that the user has since written a section or line of
    // their own into: that text stays, and the file with it.
    if (iniFilesEmptied_.count(key) == 0) return false;
    FILE* file = fw::WinFileSystem::Open(path, "rb");
    if (!file) return false;
    bool holdsText = false;
    // Stops at the first character that is not white space.
    for (int c; !holdsText && (c = std::fgetc(file)) != EOF;) holdsText = !std::isspace(c);
    std::fclose(file);
    return holdsText;
}

bool InstallOperations::SharedCountSettled(const RegKey& key, const char* name, bool& kept)
{
    // Applies only to a named value under the SharedDLLs key of the local machine; the key's path
    // is compared without regard to case.
    if (key.Root() != RegKey::kLocalMachine || !fw::EqualsIgnoreCase(key.Path(), SharedDllKeyPath()) || !name) return false;
    const auto it = settledCounts_.find(fw::ToUpperAscii(name));
    if (it == settledCounts_.end()) return false;
    kept = it->second;
    return true;
}

// ---- registry ------------------------------------------------------------------------------

bool InstallOperations::CreateRegKey(const RegKey& key)
{
    // An existing key writes no record. Otherwise the parent chain is created first, each missing
    // key recorded before it is made.
    if (key.Exists()) return true;
    RegKey parent(key);
    int cut = -1;
    if (parent.CutLastComponent(cut) && !CreateRegKey(parent)) return false;
    RegKey created(key);
    sink_->RegKeyCreated(key);
    if (!created.Create()) {
        char name[600];
        key.FormatLong(name, sizeof name);
        Report("Unable to create registration key %s", name);
        return false;
    }
    created.Close();
    return true;
}

bool InstallOperations::DeleteRegKey(const RegKey& key)
{
    if (!key.Exists()) return true;
    // Subkeys go from the last index down, so removing one does not shift the indexes of those
    // still to be visited.
    for (int n = key.CountSubkeys() - 1; n >= 0; --n) {
        RegKey sub;
        if (key.SubkeyAt(n, sub) && !DeleteRegKey(sub)) return false;
    }
    // The names are collected before any deletion, since each deletion changes the value indexes;
    // DeleteRegValue records every value with its data.
    std::vector<std::string> names;
    for (int n = 0; n < key.CountValues(); ++n) {
        char name[260];
        if (key.ValueNameAt(n, name, sizeof name)) names.push_back(name);
    }
    for (const std::string& name : names)
        if (!DeleteRegValue(key, name.c_str())) return false;
    RegKey doomed(key);
    if (!doomed.Delete()) {
        char name[600];
        key.FormatLong(name, sizeof name);
        Report("Unable to delete registration key %s", name);
        return false;
    }
    // The key itself is recorded only once it is gone, after the records of its values.
    sink_->RegKeyDeleted(key);
    return true;
}

bool InstallOperations::SetRegValue(const RegKey& key, const char* name, std::uint32_t type, std::uint32_t size,
                                    const void* data)
{
    // A value that exists is recorded with its former type and data, so the undo can write it
    // back; otherwise its creation is recorded. A missing key is created (and recorded) first.
    std::uint32_t formerType = 0, formerSize = 0;
    std::unique_ptr<unsigned char[]> former;
    if (key.Exists()) {
        RegKey probe(key);
        former.reset(probe.QueryValue(name, formerType, formerSize));
    } else if (!CreateRegKey(key)) {
        return false;
    }
    RegKey target(key);
    if (former) sink_->RegValueChanged(key, name, formerType, formerSize, former.get());
    else sink_->RegValueCreated(key, name);
    if (!target.SetValue(name, type, size, data)) {
        char text[600];
        key.FormatLong(text, sizeof text);
        Report("Unable to set or create registration key %s", text);
        return false;
    }
    return true;
}

bool InstallOperations::SetRegString(const RegKey& key, const char* name, const char* text)
{
    // The size counts the terminating zero: "abc" is stored in 4 bytes.
    return SetRegValue(key, name, fw::kRegSz, static_cast<std::uint32_t>(std::strlen(text) + 1), text);
}

bool InstallOperations::DeleteRegValue(const RegKey& key, const char* name)
{
    RegKey probe(key);
    std::uint32_t type = 0, size = 0;
    std::unique_ptr<unsigned char[]> former(probe.QueryValue(name, type, size));
    // A missing value counts as deleted and writes no record.
    if (!former) return true;
    RegKey target(key);
    if (!target.DeleteValue(name)) {
        char text[600];
        key.FormatLong(text, sizeof text);
        Report("Unable to set or create registration key %s", text);
        return false;
    }
    // The record follows the deletion and carries the former type, size and data.
    sink_->RegValueDeleted(key, name, type, size, former.get());
    return true;
}

bool InstallOperations::RegKeyHasSubkeys(const RegKey& key)
{
    return key.CountSubkeys() > 0;
}

bool InstallOperations::RegKeyHasValues(const RegKey& key)
{
    return key.CountValues() > 0;
}

// ---- INI files -----------------------------------------------------------------------------

bool InstallOperations::SetIniEntry(const char* file, const char* section, const char* entry, const char* value)
{
    // The records are written between BeginChange and EndChange and before the write: the file's
    // creation, the section's creation, and the entry's change (with its former text) or creation,
    // all at index 0.
    if (!EnsureParentPath(file)) return false;
    const bool fileExisted = PathExists(file);
    // A section line count below zero means the section is not there.
    const bool sectionExisted = fileExisted && CountIniSectionLines(file, section) >= 0;
    char former[kIniTextSize] = {};
    const bool entryExisted = sectionExisted && GetIniEntry(file, section, entry, 0, former, sizeof former);
    sink_->BeginChange();
    if (!fileExisted) sink_->FileCreated(file);
    if (!sectionExisted) sink_->IniSectionCreated(file, section);
    if (entryExisted) sink_->IniEntryChanged(file, section, entry, former, 0);
    else sink_->IniEntryCreated(file, section, entry, 0);
    sink_->EndChange();
    if (!kw::SetIniEntry(file, section, entry, value, 0)) {
        Report("Unable to set INI entry %s in file %s", entry, file);
        return false;
    }
    return true;
}

bool InstallOperations::AddIniSection(const char* file, const char* section)
{
    if (!EnsureParentPath(file)) return false;
    const bool fileExisted = PathExists(file);
    // A section already there writes nothing; here the records follow the change.
    if (fileExisted && CountIniSectionLines(file, section) >= 0) return true;
    if (!kw::AddIniSection(file, section)) {
        Report("Unable to add INI section %s in file %s", section, file);
        return false;
    }
    if (!fileExisted) sink_->FileCreated(file);
    sink_->IniSectionCreated(file, section);
    return true;
}

bool InstallOperations::DeleteIniSection(const char* file, const char* section)
{
    // A missing file or section counts as deleted.
    if (!PathExists(file) || CountIniSectionLines(file, section) < 0) return true;
    // Every entry first, each logged with its value.
    for (;;) {
        char name[kIniTextSize] = {}, value[kIniTextSize] = {};
        // Always takes the section's first entry, since each deletion moves the next one to the
        // front.
        if (!GetIniEntryAt(file, section, 0, name, value, sizeof value)) break;
        if (!DeleteIniEntry(file, section, name, 0)) return false;
    }
    if (!kw::DeleteIniSection(file, section)) {
        Report("Unable to del INI section %s in file %s", section, file);
        return false;
    }
    // Lets FileKept later see whether the user has written text of their own into this file.
    iniFilesEmptied_.insert(fw::ToUpperAscii(file));
    sink_->IniSectionDeleted(file, section);
    return true;
}

bool InstallOperations::IniSectionHasEntries(const char* file, const char* section)
{
    return CountIniSectionLines(file, section) > 0;
}

// Counts the entries of this name and clamps the index to that count: with two "device" entries,
// an index of 5 or -1 becomes 2, an append, which is logged first; an index of 0 is written first
// and logged after.
bool InstallOperations::InsertIniEntry(const char* file, const char* section, const char* entry, const char* value,
                                       int index)
{
    if (!EnsureParentPath(file)) return false;
    const bool fileExisted = PathExists(file);
    const bool sectionExisted = fileExisted && CountIniSectionLines(file, section) >= 0;
    const int count = sectionExisted ? std::max(0, CountIniEntries(file, section, entry)) : 0;
    if (index < 0 || index > count) index = count;
    // The record's undo deletes the entry of that name at that place. An entry added after the
    // others of its name is logged before it is written, so that a run killed between the two
    // leaves a record whose undo finds nothing there. One put before others of its name is
    // logged only once it stands: had its write not happened, the undo would delete the user's
    // own entry that holds the place.
    const bool logFirst = index == count;
    const auto insert = [&] {
        if (kw::InsertIniEntry(file, section, entry, value, index)) return true;
        Report("Unable to insert INI entry %s", entry);
        return false;
    };
    if (!logFirst && !insert()) return false;
    sink_->BeginChange();
    if (!fileExisted) sink_->FileCreated(file);
    if (!sectionExisted) sink_->IniSectionCreated(file, section);
    sink_->IniEntryCreated(file, section, entry, index);
    sink_->EndChange();
    return !logFirst || insert();
}

bool InstallOperations::AppendIniEntry(const char* file, const char* section, const char* entry, const char* value)
{
    // 1 << 30 is above any count, so InsertIniEntry clamps it to the end.
    return InsertIniEntry(file, section, entry, value, 1 << 30);
}

bool InstallOperations::ReplaceIniEntry(const char* file, const char* section, const char* entry, const char* value,
                                        int index)
{
    char former[kIniTextSize] = {};
    // With no entry of that name at that index there is nothing to replace, so the entry is
    // appended instead.
    if (!PathExists(file) || !GetIniEntry(file, section, entry, index, former, sizeof former))
        return AppendIniEntry(file, section, entry, value);
    if (!kw::SetIniEntry(file, section, entry, value, index)) {
        Report("Unable to set INI entry %s", entry);
        return false;
    }
    // The change is recorded after the write, with the former text.
    sink_->IniEntryChanged(file, section, entry, former, index);
    return true;
}

bool InstallOperations::DeleteIniEntry(const char* file, const char* section, const char* entry, int index)
{
    char former[kIniTextSize] = {};
    // A missing file or entry counts as deleted and writes no record.
    if (!PathExists(file) || !GetIniEntry(file, section, entry, index, former, sizeof former)) return true;
    if (!kw::DeleteIniEntry(file, section, entry, index)) {
        Report("Unable to del INI entry %s", entry);
        return false;
    }
    // The record carries the former text and index so the undo can put the entry back in its
    // place.
    sink_->IniEntryDeleted(file, section, entry, former, index);
    return true;
}

// ---- Program Manager -----------------------------------------------------------------------

bool InstallOperations::CreateGroup(const char* group)
{
    ProgmanSession pm(*this);
    if (!pm) return false;
    // An existing group writes no record; a new one is recorded before it is made.
    if (pm->GroupExists(group)) return true;
    sink_->GroupCreated(group);
    if (!pm->CreateGroup(group)) {
        Report("Unable to create group %s", group);
        return false;
    }
    return true;
}

bool InstallOperations::AddProgmanItem(const char* group, const ProgmanItem& item, bool complete)
{
    ProgmanSession pm(*this);
    if (!pm) return false;
    // The group is made sure of, and an item of the same name removed (its full record logged, so
    // the undo restores it), before the new item goes in.
    if (!CreateGroup(group) || !DeleteProgmanItem(group, item.name)) return false;
    if (!pm->ShowGroup(group, 9)) {
        Report("Unable to show group %s", group);
        return false;
    }
    bool added = false;
    // Recorded before the item is added.
    sink_->ItemCreated(group, item.name);
    // The full form is used when asked for or when the item has a working directory or a hot key;
    // otherwise the short form, with an empty last argument.
    if (complete || item.workingDirectory[0] || item.hotKey) {
        added = pm->AddItem(item);
    } else {
        added = pm->AddItem(item.name, item.commandLine, item.iconPath, item.iconIndex, "");
    }
    if (!added) {
        Report("Unable to create PM item %s", item.name);
        return false;
    }
    return true;
}

bool InstallOperations::AddProgmanItem(const char* group, const unsigned char* record)
{
    // An item read back from its 1112-byte log record always goes in with the full form.
    ProgmanItem item;
    UnpackItem(record, item);
    return AddProgmanItem(group, item, true);
}

bool InstallOperations::ReplaceProgmanItem(const char* group, const ProgmanItem& item)
{
    // Writes no record of its own.
    ProgmanSession pm(*this);
    if (!pm) return false;
    if (!pm->ShowGroup(group, 1)) {
        Report("Unable to show group %s", group);
        return false;
    }
    if (!pm->ReplaceItem(item)) {
        Report("Unable to create PM item %s", item.name);
        return false;
    }
    return true;
}

bool InstallOperations::DeleteProgmanItem(const char* group, const char* name)
{
    ProgmanSession pm(*this);
    if (!pm) return false;
    ProgmanItem item;
    // A missing item counts as deleted. The item is read before its deletion so that its full
    // record can be logged after it.
    if (!pm->ItemExists(group, name) || !pm->GetItem(group, name, item)) return true;
    if (!pm->ShowGroup(group, 9)) {
        Report("Unable to show group %s", group);
        return false;
    }
    if (!pm->DeleteItem(name)) {
        Report("Unable to delete PM item %s", name);
        return false;
    }
    unsigned char record[kProgmanItemSize];
    PackItem(item, record);
    sink_->ItemDeleted(group, record);
    return true;
}

bool InstallOperations::DeleteGroup(const char* group)
{
    ProgmanSession pm(*this);
    if (!pm) return false;
    if (!pm->GroupExists(group)) return true;
    // The item list is read before the group is deleted; items.items is freed with delete[] below.
    ProgmanGroupItems items;
    pm->GetGroupItems(group, items);
    if (!pm->DeleteGroup(group)) {
        Report("Unable to delete group %s", group);
        return false;
    }
    // The items are logged last first: the uninstaller undoes the newest record first, so
    // they come back in the group's own order.
    for (int n = items.count - 1; n >= 0; --n) {
        unsigned char record[kProgmanItemSize];
        PackItem(items.items[n], record);
        sink_->ItemDeleted(group, record);
    }
    delete[] items.items;
    // The group's record follows its items' records.
    sink_->GroupDeleted(group);
    return true;
}

bool InstallOperations::GroupHasItems(const char* group)
{
    ProgmanSession pm(*this);
    // False also when the connection fails or the items cannot be listed.
    if (!pm) return false;
    ProgmanGroupItems items;
    const bool listed = pm->GetGroupItems(group, items);
    delete[] items.items;
    return listed && items.count > 0;
}

// ---- fonts, servers and mapped INI files ---------------------------------------------------

namespace {

std::string VersionKey()
{
    // Same default as SharedDllKeyPath when the OS info gives no key.
    const char* version = GetOsInfo().CurrentVersionKey();
    return version ? version : "SOFTWARE\\Microsoft\\Windows\\CurrentVersion";
}

// A file's name without its extension (a leading dot is part of the name).
std::string NameWithoutExtension(const char* path)
{
    // Cuts at the last dot: "a.b.ttf" gives "a.b".
    std::string name = FileNamePart(path);
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) name.erase(dot);
    return name;
}

} // namespace

bool InstallOperations::InstallFont(const char* path)
{
    if (!PathExists(path)) {
        Report("Unable to install font");
        return false;
    }
    // A font in the fonts directory is listed by its name, any other by its full path.
    PathBuffer windows, fonts;
    // IsInsideDirectory gives the part of the path below the fonts directory, or null when the
    // file lies elsewhere; a part without a backslash means directly inside.
    const char* inside = WindowsDirectory(windows) && JoinPath(fonts, windows.Text(), "FONTS")
                             ? IsInsideDirectory(path, fonts.Text())
                             : nullptr;
    const bool inFonts = inside && !std::strchr(inside, '\\');
    const RegKey list(RegKey::kLocalMachine, (VersionKey() + "\\Fonts").c_str());
    // "C:\WINDOWS\FONTS\arial.ttf" is listed as "arial (TrueType)" = "arial.ttf"; "C:\APP\x.ttf"
    // as "x (TrueType)" = the full path. SetRegString records the value, then the font's own
    // record follows.
    if (!SetRegString(list, (NameWithoutExtension(path) + " (TrueType)").c_str(), inFonts ? FileNamePart(path) : path)) {
        Report("Unable to install font");
        return false;
    }
    sink_->FontInstalled(path);
    return true;
}

bool InstallOperations::RemoveFont(const char*)
{
    // The font list's entry has a record of its own, which removes it.
    return true;
}

std::string InstallOperations::ServerClassId(const char* path)
{
    // Two FNV-1a hashes of the upper-cased file name give the 128 bits of the id, so that the
    // same server file has the same id on every machine.
    const std::string name = fw::ToUpperAscii(FileNamePart(path));
    // b starts from a different basis and adds 0x5B to each byte, so its bits differ from a's.
    std::uint64_t a = 0xcbf29ce484222325ull, b = 0x84222325cbf29ce4ull;
    for (unsigned char c : name) {
        a = (a ^ c) * 0x100000001b3ull;
        b = (b ^ (c + 0x5Bu)) * 0x100000001b3ull;
    }
    char id[40];
    // The five groups are a's top 32 bits, a's next 16, a's lowest 16, b's top 16 and b's low 48
    // bits; the id depends only on the file name, so servers of the same name in different
    // directories get the same id.
    std::snprintf(id, sizeof id, "{%08X-%04X-%04X-%04X-%012llX}", static_cast<unsigned>(a >> 32),
                  static_cast<unsigned>((a >> 16) & 0xFFFF), static_cast<unsigned>(a & 0xFFFF),
                  static_cast<unsigned>(b >> 48), static_cast<unsigned long long>(b & 0xFFFFFFFFFFFFull));
    return id;
}

bool InstallOperations::RegisterOleServer(const char* path, bool doRegister)
{
    const std::string id = ServerClassId(path);
    const std::string name = NameWithoutExtension(path);
    const std::string classKey = "CLSID\\" + id;
    bool ok;
    if (doRegister) {
        // An .exe is a local server, any other file an in-process one; the CLSID key's default
        // value is the path, and the name's CLSID key holds the id.
        const char* server = HasExtension(path, ".exe") ? "\\LocalServer32" : "\\InprocServer32";
        ok = SetRegString(RegKey(RegKey::kClassesRoot, (classKey + server).c_str()), "", path) &&
             SetRegString(RegKey(RegKey::kClassesRoot, (name + "\\CLSID").c_str()), "", id.c_str());
    } else {
        // Unregistering deletes both key trees, each value and key recorded by DeleteRegKey; the
        // second deletion is skipped when the first fails.
        ok = DeleteRegKey(RegKey(RegKey::kClassesRoot, classKey.c_str())) &&
             DeleteRegKey(RegKey(RegKey::kClassesRoot, name.c_str()));
    }
    if (!ok) Report(doRegister ? "Unable to register OLE2 server %s" : "Unable to unregister OLE2 server %s", path);
    return ok;
}

bool InstallOperations::MapIniFile(const char* path, const char* section, const char* entry, RegKey& key)
{
    PathBuffer windows, directory;
    // Only a file directly in the Windows directory can be mapped, and only when IniFileMapping
    // has a key of its file name.
    if (!WindowsDirectory(windows) || !DirectoryOf(path, directory) || !SamePath(directory.Text(), windows.Text()))
        return false;
    RegKey file(RegKey::kLocalMachine, (VersionKey() + "\\IniFileMapping\\" + FileNamePart(path)).c_str());
    if (!file.Exists()) return false;
    // The section's own key names the entry's place, else the file's value for the section,
    // else the file's default.
    char mapping[RegKey::kPathSize] = {};
    // The section's own key is tried for the entry and then its default value, then the file key's
    // value for the section, then the file key's default.
    RegKey sectionKey(RegKey::kLocalMachine, (std::string(file.Path()) + "\\" + section).c_str());
    bool found = sectionKey.Exists() && (sectionKey.QueryString(entry, mapping, sizeof mapping) ||
                                         sectionKey.QueryString("", mapping, sizeof mapping));
    if (!found) found = file.QueryString(section, mapping, sizeof mapping) || file.QueryString("", mapping, sizeof mapping);
    if (!found) return false;
    // A leading '#' is skipped, then "USR:" means the current user and "SYS:" the local machine,
    // in any case; "#SYS:Software\X" gives the local machine and "Software\X". Any other prefix
    // gives false.
    const char* text = mapping[0] == '#' ? mapping + 1 : mapping;
    int root;
    if (strncasecmp(text, "USR:", 4) == 0) root = RegKey::kCurrentUser;
    else if (strncasecmp(text, "SYS:", 4) == 0) root = RegKey::kLocalMachine;
    else return false;
    return key.Set(root, text + 4);
}

} // namespace kw
