#include "installer/engine/UninstallController.h"

#include "framework/stream/AtomicFile.h"
#include "framework/sys/DesktopAssociation.h"
#include "framework/sys/WinFileSystem.h"
#include "framework/sys/WinRoot.h"
#include "framework/sys/WinProfile.h"
#include "installer/engine/EngineStrings.h"
#include "installer/engine/InstallOperations.h"
#include "installer/engine/MoveRequest.h"
#include "installer/engine/PackageSetup.h"
#include "installer/engine/UndoDialog.h"
#include "installer/support/CheckFailed.h"
#include "installer/support/CopyStreams.h"
#include "installer/support/FilePath.h"
#include "installer/support/IniFile.h"
#include "installer/support/LanguageLibrary.h"
#include "installer/support/LanguageTable.h"
#include "installer/support/MessageBoxDialog.h"
#include "installer/support/PathBuffer.h"
#include "installer/support/RegKey.h"
#include "installer/support/OsInfo.h"
#include "installer/support/ResString.h"
#include "installer/support/StdioFile.h"
#include "installer/support/TickTimer.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <cstdio>
#include <set>
#include <strings.h>
#include <utility>
#include <sys/stat.h>

namespace kw {

namespace {
const char kWinIni[] = "win.ini";
const char kHandOverSection[] = "KWMAIN";
// A step time beyond this is a damaged header, not a wish to wait: each record would hold
// the uninstaller for hours.
constexpr uint32_t kMaxStepMilliseconds = 5000;



// The file whose bytes undoing the record changes: the file created, extended or given other
// attributes, or the file moved away (the undo moves it back); "" for any other record.
std::string ChangedFile(const OpLogRecord& record)
{
    switch (record.TypeCode()) {
    case OpType::kFileMoved:
    case OpType::kFileCreated:
    case OpType::kFileExtended:
    case OpType::kAttributesChanged:
        if (const auto* strings = dynamic_cast<const StringsRecord*>(&record)) return strings->Text(0).Text();
        return {};
    default: return {};
    }
}

// The reason that the system gave for a refused write, on a line of its own after what could
// not be done ("" when it gave none): a full disk is said as such.
std::string Why(int error)
{
    const std::string text = WriteFailureText(error);
    return text.empty() ? text : "\n" + text;
}

std::string ModuleFile()
{
    PathBuffer path;
    return ModuleFileName(path) ? path.Text() : std::string();
}

// The installer's operations as the uninstaller uses them: nothing is logged, and the
// questions of a record's undo are put to the user in the installer's own message box.
class UndoingOperations : public InstallOperations {
public:
    UndoingOperations() { AttachLog(NullLogSink()); }
    int Ask(const char* text, const char* caption, const char* first, const char* second,
            int defaultAnswer) override
    {
        MessageBoxDialog box;
        box.SetText("%s", text ? text : "");
        box.SetStandardIcon(MessageBoxDialog::kIconQuestion);
        if (first && second) box.SetButtons2(first, second);
        else box.SetButtons(MessageBoxDialog::kYesNo);
        box.SetDefaultButton(defaultAnswer == 1 ? 0 : 1);
        return box.Run(caption) == 0 ? 1 : 2;
    }
    // A killed install's half-made copies (temporaries that no log holds) go with the
    // directory that they stand in, and from beside the files that the log names.
    bool DirectoryNotEmpty(const char* path) override
    {
        Sweep(path);
        return InstallOperations::DirectoryNotEmpty(path);
    }
    bool MoveFile(const char* from, const char* to) override
    {
        SweepBeside(to);
        return InstallOperations::MoveFile(from, to);
    }
    bool DeleteFile(const char* path) override
    {
        SweepBeside(path);
        // The file type and desktop entry that an installed program registers for itself
        // would point at nothing: they go with the program, before it, so that a run cut short
        // between the two finds the program still there and does both. One that cannot go
        // keeps the program, for a later run.
        std::string host;
        struct stat st {};
        const fw::WinRoot* root = fw::WinRoot::Current();
        const bool program = root && root->ToHost(path, host) && ::lstat(host.c_str(), &st) == 0 &&
                             S_ISREG(st.st_mode) && (st.st_mode & S_IXUSR);
        if (program && !fw::DesktopAssociation::UnregisterProgram(host)) {
            Report("Unable to delete file %s", path);
            return false;
        }
        if (!InstallOperations::DeleteFile(path)) return false;
        // A file that a run cut short had deleted before it could forget the file's stored
        // attributes and version: they go now.
        if (fw::WinRoot* machine = fw::WinRoot::Current()) machine->ForgetFile(path);
        return true;
    }

private:
    void Sweep(const char* directory)
    {
        if (!swept_.insert(directory).second) return;
        RemoveCopyTemporaries(directory);
        // And the temporaries of a file being replaced whole (an INI file, say) that a killed
        // run left beside it: "<name>.tmp<process>-<letters>", removed once that process has
        // ended.
        std::string host;
        const fw::WinRoot* root = fw::WinRoot::Current();
        std::error_code ec;
        if (!root || !root->ToHost(directory, host) || !std::filesystem::is_directory(host, ec)) return;
        std::set<std::string> replaced;
        for (const auto& entry : std::filesystem::directory_iterator(host, ec)) {
            const std::string name = entry.path().filename().string();
            const size_t at = name.rfind(".tmp");
            if (at != std::string::npos && at > 0) replaced.insert(name.substr(0, at));
        }
        for (const std::string& name : replaced) fw::RemoveStaleTemporaries(host + "/" + name);
    }
    void SweepBeside(const char* file)
    {
        PathBuffer directory;
        if (DirectoryOf(file, directory)) Sweep(directory.Text());
    }
    std::set<std::string> swept_;
};

// A run killed while it saved its progress left the log's temporary beside it.
void RemoveLogTemporaries(const std::string& log)
{
    std::string host;
    const fw::WinRoot* root = fw::WinRoot::Current();
    if (root && root->ToHost(log, host)) fw::RemoveStaleTemporaries(host);
}

std::function<void(int, int)>& UndoHook()
{
    static std::function<void(int, int)> hook;
    return hook;
}
} // namespace

UninstallController::UninstallController(const char* programDirectory)
    : programDirectory_(programDirectory ? programDirectory : "")
{
    RegisterEngineStrings();
    // "X:\" names the drive root as "X:" does.
    if (programDirectory_.size() == 3 && programDirectory_[1] == ':' &&
        (programDirectory_[2] == '\\' || programDirectory_[2] == '/'))
        programDirectory_.resize(2);
}

UninstallController::~UninstallController() { Finish(); }

void UninstallController::SetUndoHook(std::function<void(int, int)> hook) { UndoHook() = std::move(hook); }

void UninstallController::Finish() { contents_.records.clear(); }

bool UninstallController::HasFailedUndo() const
{
    return std::any_of(contents_.records.begin(), contents_.records.end(),
                       [](const OpLogRecordPtr& r) { return r->Choice() == kChoiceFailed; });
}

bool UninstallController::IsEntryRecord(int record) const
{
    return record >= 0 && static_cast<size_t>(record) < entryRecords_.size() && entryRecords_[static_cast<size_t>(record)];
}

bool UninstallController::HasUndoLeft() const
{
    const std::vector<OpLogRecordPtr>& records = contents_.records;
    for (size_t i = 0; i < records.size(); ++i)
        if ((records[i]->Choice() == kChoiceUndo || records[i]->Choice() == kChoiceFailed) && !IsEntryRecord(static_cast<int>(i)))
            return true;
    return false;
}

int UninstallController::DoneCount() const
{
    return static_cast<int>(std::count_if(contents_.records.begin(), contents_.records.end(), [](const OpLogRecordPtr& r) {
        return r->Choice() == kChoiceUndone || r->Choice() == kChoiceFailed || r->Choice() == kChoiceKept;
    }));
}

int UninstallController::PendingCount() const
{
    int pending = 0;
    for (size_t i = 0; i < contents_.records.size(); ++i)
        pending += contents_.records[i]->Choice() == kChoiceUndo && !IsEntryRecord(static_cast<int>(i));
    return pending;
}

std::vector<int> UninstallController::SameFileRecords(int record) const
{
    const std::vector<OpLogRecordPtr>& records = contents_.records;
    if (record < 0 || record >= static_cast<int>(records.size())) return {};
    const std::string file = ChangedFile(*records[static_cast<size_t>(record)]);
    if (file.empty()) return {record};
    std::vector<int> same;
    for (size_t i = 0; i < records.size(); ++i)
        if (SamePath(ChangedFile(*records[i]).c_str(), file.c_str())) same.push_back(static_cast<int>(i));
    return same;
}

bool UninstallController::CanChoose(int record, int choice) const
{
    const std::vector<OpLogRecordPtr>& records = contents_.records;
    return record >= 0 && record < static_cast<int>(records.size()) && !IsEntryRecord(record) &&
           records[static_cast<size_t>(record)]->CanSwitchTo(choice);
}

std::vector<int> UninstallController::Choose(int record, int choice)
{
    std::vector<int> changed;
    const std::vector<OpLogRecordPtr>& records = contents_.records;
    if (!CanChoose(record, choice)) return changed;
    for (int i : SameFileRecords(record)) {
        OpLogRecord& r = *records[static_cast<size_t>(i)];
        if (!CanChoose(i, choice)) continue;
        r.SetChoice(choice);
        changed.push_back(i);
    }
    // Saved at once: a run cut short from here on is taken up with the user's choice.
    if (!changed.empty()) KeepRemainingRecords(false);
    return changed;
}

bool UninstallController::IsBackupMove(const OpLogRecord& record) const
{
    // The installer's copy of a file that an install replaced: "kwb..." in the back directory.
    const auto* move = dynamic_cast<const StringsRecord*>(&record);
    if (record.TypeCode() != OpType::kFileMoved || !move) return false;
    const char* backup = move->Text(1).Text();
    PathBuffer directory;
    return DirectoryOf(backup, directory) && SamePath(directory.Text(), backDirectory_.c_str()) &&
           strncasecmp(FileNamePart(backup), "kwb", 3) == 0;
}

std::vector<std::string> UninstallController::CompanionNames() const
{
    const char* code = LanguageCode(contents_.header.languageIndex);
    return {NumberedLogName(logNumber_), std::string("kw") + code + ".dll", "kuuser.dll"};
}

// ---- Init ------------------------------------------------------------------------------------

bool UninstallController::Init()
{
    stage_ = IsBareDrive(programDirectory_.c_str()) ? 2 : 1;
    if (stage_ == 2) {
        char back[kProfileTextSize] = {};
        if (!GetProfileText(kWinIni, kHandOverSection, "b", back, "") || !back[0]) {
            // The hand-over and the log go at the end, before the request that removes this
            // copy and the program items that start it: a copy started again with that request
            // standing, or from such an item, has only its own end left to do.
            FindEntryPoints();
            if (RemovalRequested() || (!entries_.Empty() && !fw::WinFileSystem::Exists(JoinedPath(programDirectory_, NumberedLogName(0))))) {
                endedBefore_ = true;
                return true;
            }
            Report("Back dir is undefined");
            return false;
        }
        if (AnotherRunAtWork()) return false;
        // The hand-over stays until the uninstall has ended: a copy that is cut short is
        // started again, and goes on from the log that it left. It names the run at work.
        fw::WinProfile::WriteString(kWinIni, kHandOverSection, "p", ThisProcess().c_str());
        backDirectory_ = back;
        logNumber_ = 0;
        // Stage 1 moved the log to this drive root with the other companions; a log still in
        // the back directory is read from there. With neither, a run that was cut short had
        // undone the whole log: only its end is left to do.
        logPath_ = JoinedPath(programDirectory_, NumberedLogName(0));
        RemoveLogTemporaries(logPath_);
        if (!fw::WinFileSystem::Exists(logPath_)) logPath_ = JoinedPath(backDirectory_, NumberedLogName(0));
        if (!fw::WinFileSystem::Exists(logPath_)) {
            endedBefore_ = true;
            FindEntryPoints();
            return true;
        }
    } else {
        backDirectory_ = programDirectory_;
        // A hand-over of this directory stands: the copy at the drive root is at work, or was
        // cut short and is taken up again from here.
        char back[kProfileTextSize] = {};
        if (GetProfileText(kWinIni, kHandOverSection, "b", back, "") && SamePath(back, programDirectory_.c_str()) &&
            AnotherRunAtWork())
            return false;
        int count = 0;
        for (int pass = 0; pass < 2 && count == 0; ++pass) {
            if (pass == 1 && !TakeBackHandOver()) break;
            while (count < kMaxLogs && fw::WinFileSystem::Exists(JoinedPath(programDirectory_, NumberedLogName(count)))) ++count;
        }
        if (count == 0) {
            Report("No log file");
            return false;
        }
        logNumber_ = count - 1;
        logPath_ = JoinedPath(programDirectory_, NumberedLogName(logNumber_));
    }
    if (!ReadLog()) return false;
    FindEntryPoints();
    // A log with nothing left to undo (a run cut short had undone the rest, or it is all kept):
    // the uninstall ends as finished, with nothing to show or ask.
    if (PendingCount() == 0) endedBefore_ = true;
    if (stage_ == 2 || logNumber_ > 0) return true;
    HandOver();
    return false; // this instance ends; the copy at the drive root goes on
}

bool UninstallController::AnotherRunAtWork() const
{
    char process[kProfileTextSize] = {};
    if (!GetProfileText(kWinIni, kHandOverSection, "p", process, "") || !OtherProcessRuns(process)) return false;
    Report("The uninstaller is already at work: its window finishes the uninstall");
    return true;
}

std::string UninstallController::DriveRootCopy() const { return programDirectory_.substr(0, 2) + "\\kwmain"; }

void UninstallController::FindEntryPoints()
{
    if (stage_ == 1 && logNumber_ > 0) return; // a later log leaves the uninstaller in place
    std::vector<std::string> programs{DriveRootCopy()};
    if (!backDirectory_.empty()) programs.push_back(JoinedPath(backDirectory_, "kwmain"));
    entries_ = UninstallerEntries(programs);
    entries_.Find();
    // Only the uninstall of the first log removes the uninstaller, and its entry points last.
    const std::vector<OpLogRecordPtr>& records = contents_.records;
    entryRecords_.assign(records.size(), false);
    if (stage_ != 2) return;
    for (size_t i = 0; i < records.size(); ++i) entryRecords_[i] = entries_.Holds(*records[i]);
}

bool UninstallController::ReadLog()
{
    RemoveLogTemporaries(logPath_);
    if (!LoadOpLog(logPath_.c_str(), contents_)) return false;
    // The language names a package; an index outside the table is damage, not a language.
    if (contents_.header.languageIndex < 0 || contents_.header.languageIndex >= kLanguageCount) {
        contents_.records.clear();
        Report("Log file contains bad data");
        return false;
    }
    productName_ = contents_.header.productName.Text();
    // A log with its header alone: a run that was cut short settled every record.
    std::string bytes;
    endedBefore_ = ReadWholeFile(logPath_.c_str(), bytes) == WholeFileRead::kOk && OpLogHeaderSize(bytes) == bytes.size();
    uint32_t& step = contents_.header.stepMilliseconds;
    step = std::min(step, kMaxStepMilliseconds);
    return true;
}

bool UninstallController::MoveCompanions(const std::string& from, const std::string& to, bool reportMissing)
{
    std::vector<std::string> moved;
    const std::vector<std::string> names = CompanionNames();
    for (size_t i = 0; i < names.size(); ++i) {
        const std::string source = JoinedPath(from, names[i]);
        const bool optional = i == 2; // "kuuser.dll" is moved when it is there
        if (!fw::WinFileSystem::Exists(source)) {
            if (optional || !reportMissing) continue;
            Report("%s not found", source.c_str());
        } else if (fw::WinFileSystem::MoveFileEx(source, JoinedPath(to, names[i]), fw::kMoveReplaceExisting)) {
            moved.push_back(names[i]);
            continue;
        } else {
            Report("Unable to move %s", source.c_str());
        }
        for (const std::string& name : moved) fw::WinFileSystem::MoveFile(JoinedPath(to, name), JoinedPath(from, name));
        return false;
    }
    return true;
}

bool UninstallController::RemovalRequested() const
{
    MoveRequest pending;
    long requester = 0;
    return ReadMoveRequest(pending, requester) && pending.target.empty() &&
           !fw::WinFileSystem::Exists(JoinedPath(programDirectory_, NumberedLogName(0))) &&
           SamePath(fw::WinFileSystem::FullPath(pending.file).c_str(), fw::WinFileSystem::FullPath(ModuleFile()).c_str());
}

bool UninstallController::TakeBackHandOver()
{
    // A hand-over that was cut short (the log at the drive root, this copy still here) is
    // taken back: the companions come home and the uninstall begins again.
    char back[kProfileTextSize] = {};
    if (!GetProfileText(kWinIni, kHandOverSection, "b", back, "") || !SamePath(back, programDirectory_.c_str()))
        return false;
    const std::string root = programDirectory_.substr(0, 2);
    logNumber_ = 0;
    if (ReadOpLogFile(JoinedPath(root, NumberedLogName(0)).c_str(), contents_) != OpLogReadResult::kOk) return false;
    const bool moved = MoveCompanions(root, programDirectory_, false);
    contents_.records.clear();
    if (!moved) return false;
    // Where the user starts the uninstaller names this copy again, until it hands over anew.
    UninstallerEntries entries({DriveRootCopy()});
    entries.Find();
    UndoingOperations operations;
    entries.PointAt(ModuleFile(), operations);
    DeleteProfileSection(kWinIni, kHandOverSection);
    return true;
}

bool UninstallController::HandOver()
{
    const std::string root = programDirectory_.substr(0, 2); // "X:"
    const std::string copy = DriveRootCopy();
    errno = 0; // a failure that the system did not give its reason for is said without one
    if (!fw::WinProfile::WriteString(kWinIni, kHandOverSection, "b", programDirectory_.c_str())) {
        Report("Unable to write %s%s", kWinIni, Why(errno).c_str());
        return false;
    }
    auto takeBack = [&] { DeleteProfileSection(kWinIni, kHandOverSection); };
    // The copy that runs the uninstall from the drive root, whole before it takes its name;
    // this one stays where the user finds it.
    PathBuffer temporary;
    RemoveCopyTemporaries(root.c_str());
    errno = 0;
    if (!UniqueFileName(temporary, root.c_str(), "kwt") || !fw::WinFileSystem::CopyFile(ModuleFile(), temporary.Text(), false) ||
        !fw::WinFileSystem::MoveFileEx(temporary.Text(), copy, fw::kMoveReplaceExisting)) {
        const int error = errno;
        fw::WinFileSystem::DeleteFile(temporary.Text());
        Report("Unable to copy %s%s", copy.c_str(), Why(error).c_str());
        takeBack();
        return false;
    }
    if (!MoveCompanions(programDirectory_, root, true)) {
        takeBack();
        return false;
    }
    // From here on, where the user starts the uninstaller starts the copy at work.
    UndoingOperations operations;
    entries_.PointAt(copy, operations);
    MoveRequest request;
    request.file = copy;
    request.target = root;
    request.execute = 1;
    if (!LaunchMover(request)) {
        Report("Unable to launch movexe");
        entries_.PointAt(ModuleFile(), operations);
        MoveCompanions(root, programDirectory_, false);
        takeBack();
        return false;
    }
    return true;
}

namespace {
bool HandOverNames(const std::string& backDirectory)
{
    char back[kProfileTextSize] = {};
    return GetProfileText(kWinIni, kHandOverSection, "b", back, "") && SamePath(back, backDirectory.c_str());
}
} // namespace

bool UninstallController::TakeOverCutShort(const std::string& backDirectory)
{
    const std::string root = backDirectory.substr(0, 2);
    const std::string copy = root + "\\kwmain";
    const std::string rootLog = JoinedPath(root, NumberedLogName(0)), homeLog = JoinedPath(backDirectory, NumberedLogName(0));
    char back[kProfileTextSize] = {};
    const bool handOver = GetProfileText(kWinIni, kHandOverSection, "b", back, "") && back[0];
    if (handOver && !SamePath(back, backDirectory.c_str())) return true; // another product's
    if (handOver) {
        char process[kProfileTextSize] = {};
        if (GetProfileText(kWinIni, kHandOverSection, "p", process, "") && OtherProcessRuns(process)) {
            Report("The uninstaller is at work in %s: let it finish first", backDirectory.c_str());
            return false;
        }
        // The log and the companions come home, where this run's records join the log.
        OpLogContents log;
        const bool logRead =
            ReadOpLogFile(fw::WinFileSystem::Exists(rootLog) ? rootLog.c_str() : homeLog.c_str(), log) == OpLogReadResult::kOk;
        std::vector<std::string> names{NumberedLogName(0), "kuuser.dll"};
        if (logRead) names.push_back(std::string("kw") + LanguageCode(log.header.languageIndex) + ".dll");
        for (const std::string& name : names) {
            const std::string from = JoinedPath(root, name), to = JoinedPath(backDirectory, name);
            if (!fw::WinFileSystem::Exists(from)) continue;
            // One already at home is the one to keep.
            const bool done = fw::WinFileSystem::Exists(to) ? fw::WinFileSystem::DeleteFile(from)
                                                            : fw::WinFileSystem::MoveFileEx(from, to, fw::kMoveReplaceExisting);
            if (!done) {
                Report("Unable to move %s", from.c_str());
                return false;
            }
        }
    }
    // An uninstall that had come to its end (no log left: only its own end was to do) leaves
    // its copy at the drive root for nothing but the program items that start it: the copy
    // goes now, and the install's own item takes the dead one's place (with its group, see
    // UninstallerEntries::LeftOverGroup).
    UninstallerEntries startingTheCopy({copy});
    startingTheCopy.Find();
    if (fw::WinFileSystem::Exists(copy) && !fw::WinFileSystem::Exists(rootLog) && !fw::WinFileSystem::Exists(homeLog) &&
        (handOver || !startingTheCopy.Empty())) {
        MoveRequest request;
        long requester = 0;
        if (ReadMoveRequest(request, requester) &&
            SamePath(fw::WinFileSystem::FullPath(request.file).c_str(), fw::WinFileSystem::FullPath(copy).c_str()))
            DeleteProfileSection(kMoveRequestFile, "x");
        fw::WinFileSystem::DeleteFile(copy);
    }
    return true;
}

void UninstallController::EndTakeOver(const std::string& backDirectory)
{
    if (!HandOverNames(backDirectory)) return;
    const std::string copy = backDirectory.substr(0, 2) + "\\kwmain";
    if (fw::WinFileSystem::Exists(copy) && !fw::WinFileSystem::DeleteFile(copy)) return;
    DeleteProfileSection(kWinIni, kHandOverSection);
}

// ---- Run -------------------------------------------------------------------------------------

int UninstallController::Run()
{
    if (endedBefore_) {
        EndSucceeded();
        return 1;
    }
    int result = kCancelled;
    const std::string library = JoinedPath(programDirectory_, CompanionNames()[1]);
    if (!LanguageLibrary::Instance().LoadFile(library.c_str())) {
        Report("Unable to load language DLL");
    } else {
        result = ShowDialogs();
        LanguageLibrary::Instance().Free();
    }
    if (result == kFinished) EndSucceeded();
    else EndFailed();
    return result == kFinished ? 1 : 0;
}

int UninstallController::ShowDialogs()
{
    int mode = contents_.header.dialogMode;
    if (mode < UndoDialog::kSimple || mode > UndoDialog::kUnattended) mode = UndoDialog::kSimple;
    for (;;) {
        UndoDialog dialog(*this, mode);
        int result = dialog.Show();
        if (result != UndoDialog::kSwitch) return result;
        mode = mode == UndoDialog::kSimple ? UndoDialog::kAdvanced : UndoDialog::kSimple;
    }
}

bool UninstallController::Undo(UndoDialog& dialog, bool confirm)
{
    std::vector<OpLogRecordPtr>& records = contents_.records;
    if (PendingCount() == 0) {
        // Nothing is left to undo (every change kept, or undone by a run cut short): the
        // uninstall has come to its end, and it ends as finished, with nothing to confirm.
        runState_ = kFinished;
        dialog.UndoEnded();
        return true;
    }
    if (confirm && !restart_) {
        MessageBoxDialog box;
        box.SetText("%s", FormatWithValues(ResText(154).c_str(), {productName_}).c_str());
        box.SetStandardIcon(MessageBoxDialog::kIconQuestion);
        box.SetButtons(MessageBoxDialog::kYesNo);
        if (box.Run(ResText(155).c_str()) != 0) return false;
    }
    restart_ = true;
    runState_ = kRunning;
    cancelRequested_ = false;
    dialog.UndoStarted();
    // The user's choices go into the log before anything is undone: a run cut short from here
    // on is taken up with them.
    KeepRemainingRecords(false);
    if (UndoHook()) UndoHook()(0, PendingCount());
    UndoingOperations operations;
    int done = 0;
    for (int i = static_cast<int>(records.size()) - 1; i >= 0; --i) {
        OpLogRecord& record = *records[static_cast<size_t>(i)];
        if (IsEntryRecord(i)) continue; // the uninstaller's own entry points go at the end
        if (record.Choice() == kChoiceKeep && IsBackupMove(record)) {
            // The file stays as it is, so its copy from before the install is of no more use:
            // it goes, and the record is settled with it.
            const char* backup = static_cast<const StringsRecord&>(record).Text(1).Text();
            if (operations.DeleteFile(backup)) {
                record.SetChoice(kChoiceKept);
                KeepRemainingRecords(false);
            }
            dialog.Progress(i);
            continue;
        }
        if (record.Choice() != kChoiceUndo) continue;
        TickTimer step;
        step.Start(contents_.header.stepMilliseconds);
        dialog.Announce(i);
        switch (record.Undo(operations)) {
        case UndoResult::kUndone: record.SetChoice(kChoiceUndone); break;
        case UndoResult::kKept: record.SetChoice(kChoiceKept); break;
        case UndoResult::kFailed: record.SetChoice(kChoiceFailed); break;
        }
        // Saved at once: a run cut short from here on never undoes this record again.
        KeepRemainingRecords(false);
        if (UndoHook()) UndoHook()(++done, PendingCount());
        dialog.Progress(i);
        step.WaitPumping();
        // A change that could not be undone (said by its undo) stops the run: the older
        // changes (the directory of a file that stayed, the group of an item) are undone
        // after it, by a later run that starts from it.
        if (cancelRequested_ || record.Choice() == kChoiceFailed) break;
    }
    runState_ = HasUndoLeft() && (cancelRequested_ || HasFailedUndo()) ? kCancelled : kFinished;
    cancelRequested_ = false;
    dialog.UndoEnded();
    return true;
}

// ---- the ends ------------------------------------------------------------------------------

void UninstallController::EndSucceeded()
{
    if (stage_ == 1) {
        fw::WinFileSystem::DeleteFile(logPath_);
        return;
    }
    // The end goes in an order that leaves, at every step, either an entry point that starts
    // this copy (which then does what is left of it, with no dialog) or nothing of the product
    // at all: a step that fails (said) ends it there. The entry points' records are settled by
    // their removal.
    std::vector<const OpLogRecord*> entryRecords;
    for (size_t i = 0; i < contents_.records.size(); ++i)
        if (IsEntryRecord(static_cast<int>(i))) entryRecords.push_back(contents_.records[i].get());
    const bool haveRecords = !contents_.records.empty();
    UndoingOperations operations;
    // The uninstall entries first, with the keys made for them, while the log tells which;
    // noted as done, so that a run cut short from here on is not shown them again.
    if (!entries_.RemoveRegistryEntries(entryRecords, operations)) return;
    bool registryNoted = false;
    for (size_t i = 0; i < contents_.records.size(); ++i) {
        OpLogRecord& r = *contents_.records[i];
        if (IsEntryRecord(static_cast<int>(i)) && dynamic_cast<RegistryRecord*>(&r)) {
            r.SetChoice(kChoiceUndone);
            registryNoted = true;
        }
    }
    if (registryNoted) KeepRemainingRecords(false);
    const std::vector<std::string> companions = CompanionNames();
    for (size_t i = 1; i < companions.size(); ++i)
        if (!operations.DeleteFile(JoinedPath(programDirectory_, companions[i]).c_str())) return;
    // The product is gone: so is the installer directory of an install that was cut short.
    if (const fw::WinRoot* root = fw::WinRoot::Current()) RemoveLeftoverSetup(*root);
    for (const std::string& log : {logPath_, JoinedPath(programDirectory_, companions[0])})
        if (!operations.DeleteFile(log.c_str())) return;
    errno = 0;
    if (!DeleteProfileSection(kWinIni, kHandOverSection)) {
        Report("Unable to write %s%s", kWinIni, Why(errno).c_str());
        return;
    }
    // The request that removes this copy stands before the program items go (see Init), on a
    // machine without the mover too, where this copy carries it out at the very end.
    MoveRequest request;
    request.file = ModuleFile();
    errno = 0;
    if (!WriteMoveRequest(request)) {
        Report("Unable to write %s%s", kMoveRequestFile, Why(errno).c_str());
        return;
    }
    // The program items last: each in one step, with the group made for them. Then this copy
    // goes, through the mover once this program has ended, or here and now on a machine
    // without the mover.
    if (!entries_.RemoveItems(entryRecords, haveRecords, operations)) return;
    if (!(HasMover() ? StartMover() : LaunchMover(request))) Report("Unable to launch movexe");
}

void UninstallController::EndFailed()
{
    KeepRemainingRecords();
    if (stage_ == 1) return;
    // The undo has taken the back directory or the uninstaller in it away (their records are
    // newer than the change that failed): this copy stays at the drive root with the log and
    // the hand-over, where the entry points name it, and goes on when it is started again.
    const std::string uninstaller = JoinedPath(backDirectory_, "kwmain");
    if (!fw::WinFileSystem::IsDirectory(backDirectory_) || !fw::WinFileSystem::Exists(uninstaller)) return;
    // Companions that cannot go back (said): all stay here with the hand-over, as above.
    if (!MoveCompanions(programDirectory_, backDirectory_, false)) return;
    UndoingOperations operations;
    entries_.PointAt(uninstaller, operations);
    DeleteProfileSection(kWinIni, kHandOverSection);
    MoveRequest request;
    request.file = ModuleFile();
    request.target = backDirectory_;
    if (!LaunchMover(request)) Report("Unable to launch movexe");
}

bool UninstallController::KeepRemainingRecords(bool deleteEmpty)
{
    // The log is written again without the records settled in this run (undone, or kept at
    // the user's word), so that the next run neither repeats them (a deleted INI entry
    // inserted twice, a question answered twice) nor misses the rest. The records left keep
    // the user's choice as their state, which the next run reads it from: 1 for a change to
    // keep, 0 for one to undo (a failed undo is tried again).
    const std::vector<OpLogRecordPtr>& records = contents_.records;
    auto settled = [](const OpLogRecordPtr& r) { return r->Choice() == kChoiceUndone || r->Choice() == kChoiceKept; };
    auto stateOfChoice = [](const OpLogRecord& r) {
        switch (r.Choice()) {
        case kChoiceKeep: return 1;
        case kChoiceUndo:
        case kChoiceFailed: return 0;
        default: return r.State();
        }
    };
    const bool changed = std::any_of(records.begin(), records.end(), [&](const OpLogRecordPtr& r) {
        return settled(r) || r->State() != stateOfChoice(*r);
    });
    if (!changed) return true;
    if (deleteEmpty && std::all_of(records.begin(), records.end(), settled)) return fw::WinFileSystem::DeleteFile(logPath_);
    MemorySink sink;
    PortableWriter writer(sink, false);
    bool ok = contents_.header.Write(writer);
    std::vector<std::pair<OpLogRecord*, int>> saved; // the states that the log holds now
    for (const OpLogRecordPtr& r : records) {
        if (!ok || settled(r)) continue;
        saved.emplace_back(r.get(), r->State());
        r->SetState(stateOfChoice(*r));
        ok = r->Write(writer);
    }
    // Replaced whole: the old log stays intact when the new one cannot be written, and the
    // records keep the states it holds, so that the next save writes the choices again.
    ok = ok && fw::WinFileSystem::ReplaceFile(logPath_, sink.Bytes());
    if (!ok)
        for (const auto& [record, state] : saved) record->SetState(state);
    return ok;
}

} // namespace kw
