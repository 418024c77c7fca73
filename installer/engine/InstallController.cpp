#include "installer/engine/InstallController.h"

#include "framework/sys/WinFileSystem.h"
#include "framework/sys/WinProfile.h"
#include "framework/sys/WinRoot.h"
#include "installer/engine/ComponentDialog.h"
#include "installer/engine/DialogExecutors.h"
#include "installer/engine/EngineStrings.h"
#include "installer/engine/GroupsElsewhereDialog.h"
#include "installer/engine/InstallScreen.h"
#include "installer/engine/ScriptEvent.h"
#include "installer/engine/UninstallController.h"
#include "installer/engine/UninstallerEntries.h"
#include "installer/support/CheckFailed.h"
#include "installer/support/CopyStreams.h"
#include "installer/support/FilePath.h"
#include "installer/support/GroupLink.h"
#include "installer/support/HelpFile.h"
#include "installer/support/IniFile.h"
#include "installer/support/LanguageLibrary.h"
#include "installer/support/MessageBoxDialog.h"
#include "installer/engine/MoveRequest.h"
#include "framework/gui/FileDialog.h"
#include "installer/support/PortableStream.h"
#include "installer/support/MessageLoop.h"
#include "installer/support/OsInfo.h"
#include "installer/support/PathBuffer.h"
#include "installer/support/ProgressDialog.h"
#include "installer/support/RegKey.h"
#include "installer/support/ResString.h"
#include "installer/support/StdioFile.h"
#include "installer/engine/OpLogRecord.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <strings.h>
#include <vector>

namespace kw {

namespace {

std::string LastComponent(const std::string& path)
{
    std::string p = path;
    while (p.size() > 3 && (p.back() == '\\' || p.back() == '/')) p.pop_back();
    const size_t at = p.find_last_of("\\/");
    return at == std::string::npos ? p : p.substr(at + 1);
}

} // namespace

std::string ShortenQuotedParts(const std::string& command)
{
    std::string out;
    for (size_t at = 0; at < command.size();) {
        if (command[at] != '"') {
            out += command[at++];
            continue;
        }
        const size_t end = command.find('"', at + 1);
        if (end == std::string::npos) {
            out += command.substr(at);
            break;
        }
        PathBuffer path;
        const std::string inner = command.substr(at + 1, end - at - 1);
        if (path.SetText(inner.c_str()) && ToShortPathName(path)) out += path.Text();
        else out += inner;
        at = end + 1;
    }
    return out;
}

InstallController::InstallController(std::string programDirectory)
    : programDirectory_(std::move(programDirectory))
{
    RegisterEngineStrings();
}

InstallController::~InstallController()
{
    DestroyScreen();
    log_.Close();
}

bool InstallController::Init()
{
    const std::string ini = JoinedPath(programDirectory_, "kwmain.ini");
    sourcePath_ = fw::WinProfile::GetString(ini, "x", "p", "");
    if (sourcePath_.size() > 128) {
        Report("The source path in kwmain.ini is longer than 128 characters");
        return false;
    }
    if (sourcePath_.empty()) {
        Report("p or sz undefined in kwmain.ini");
        return false;
    }
    const std::string driveRoot = std::string(1, sourcePath_[0]) + ":\\";
    const bool firstDiskDirectory = strcasecmp(LastComponent(sourcePath_).c_str(), "disk001") == 0;
    // Removable drives take disks that the user inserts; on any other drive the disks are
    // directories side by side, or the package is one place.
    const bool removable = operations_.DriveKind(driveRoot.c_str()) == 0;
    if (removable) {
        if (firstDiskDirectory) {
            Report("Invalid packaging-media combination");
            return false;
        }
        mediaMode_ = kRemovableDisks;
    } else {
        mediaMode_ = firstDiskDirectory ? kDiskDirectories : kSinglePlace;
    }
    // The command line for the script, bounded: a longer one is refused rather than cut.
    commandLine_ = fw::WinProfile::GetString(ini, "x", "cmdl", "");
    if (commandLine_.size() > 512) {
        Report("The command line in kwmain.ini is longer than 512 characters");
        return false;
    }
    sizeFigure_ = GetProfileInt(ini.c_str(), "x", "sz", 0);
    if (sizeFigure_ == 0) {
        Report("p or sz undefined in kwmain.ini");
        return false;
    }
    script_.SetSourcePath(sourcePath_);
    return script_.LoadScript(programDirectory_.c_str());
}

int InstallController::Run()
{
    const RunResult result = RunSequence();
    if (result == kRunAborted) return WrapUp(false) ? kRunAbortedLogKept : kRunAborted;
    WrapUp(true);
    return result;
}

void InstallController::Finish()
{
    script_.SetProject(nullptr);
}

std::string InstallController::PackagedPath(int disk, const std::string& relative) const
{
    std::string base = sourcePath_;
    if (mediaMode_ == kDiskDirectories) {
        // The disk directories stand side by side: "...\disk001", "...\disk002".
        PathBuffer parent;
        ParentPath(sourcePath_.c_str(), parent);
        char name[24];
        std::snprintf(name, sizeof name, "disk%03d", std::max(1, disk));
        base = JoinedPath(parent.Text(), name);
    }
    return JoinedPath(base, relative);
}

bool InstallController::MakeDiskCurrent(int disk)
{
    return mediaMode_ == kSinglePlace || PromptForDisk(disk - 1, false);
}

bool InstallController::LoadLanguageDll()
{
    if (LanguageLibrary::Instance().Load(script_.Project()->languages, "kw%s.dll")) return true;
    Report("Unable to load language DLL");
    return false;
}

RunResult InstallController::RunSequence()
{
    ScriptProject* project = script_.Project();
    if (!project) return kRunAborted;
    // 1: the run starts clean.
    files_.ClearFileDeferred();
    startFilesChanged_ = dosRestart_ = systemIniChanged_ = false;
    sizeToDo_ = sizeDone_ = 0;
    script_.SetEndCode(kRunCompleted);
    SetModulePath(JoinedPath(programDirectory_, "kwmain").c_str());
    // New files are written here before they take their places: a run killed during a copy
    // leaves its part in this directory, which the next run (or the uninstaller) clears.
    operations_.SetTemporaryDirectory(programDirectory_);
    InstallOperations::SetAskHook([this](const std::string& text, const std::string& caption) {
        MessageBoxDialog box;
        box.SetText("%s", text.c_str());
        box.SetStandardIcon(MessageBoxDialog::kIconExclamation);
        box.SetButtons(MessageBoxDialog::kRetryCancel);
        return box.RunWithOwner(DialogParent(), caption.c_str()) == 0;
    });
    // 4-5: the disk map and the auxiliary files (language package, icon, help file).
    if (project->diskMap.diskCount < 1) {
        Report("Unable to get the disk map");
        return kRunAborted;
    }
    if (!files_.InstallAuxiliaryFiles(programDirectory_)) {
        // A damaged package has been said as such, which is all there is to say.
        if (!files_.PackageDamaged()) Report("Unable to copy the aux files");
        return kRunAborted;
    }
    // 6: the language package.
    if (!LoadLanguageDll()) return kRunAborted;
    // 7: the operation log, in the program directory.
    OpLogHeader header;
    header.dialogMode = project->uninstall.dialogMode;
    header.languageIndex = project->languages.Choose();
    header.stepMilliseconds = 100;
    header.productName.Assign(project->header.productName.Text());
    header.scriptWord1 = project->header.word1;
    header.scriptWord2 = project->header.word2;
    logHeader_ = header;
    liveLog_.clear();
    joinedAt_ = 0;
    joinedByFlagOnly_ = false;
    files_.ForgetSweptDirectories();
    // A run that was cut short before its log reached the back directory left it here: this
    // run takes it over, so that its changes are undone with this run's.
    if (!log_.CreateOrResume(header, programDirectory_.c_str())) {
        Report("Unable to create the log file");
        LanguageLibrary::Instance().Free();
        return kRunAborted;
    }
    operations_.AttachLog(log_);
    script_.SetLogSink(&log_);
    // 8: the screen.
    if (!CreateScreen()) {
        Report("Unable to realize the install screen");
        operations_.DetachLog();
        log_.Close();
        LanguageLibrary::Instance().Free();
        return kRunAborted;
    }
    // 11: the help file.
    char helpName[32];
    std::snprintf(helpName, sizeof helpName, "kw%s.hlp", LanguageCode(project->languages.Choose()));
    HelpFile::Instance().Set(DialogParent(), JoinedPath(programDirectory_, helpName).c_str(), 0);
    HelpFile::Instance().WatchHelpKey(true);
    // 12: every event selected.
    std::fill(script_.Selection().begin(), script_.Selection().end(), 1);
    sizeToDo_ = SelectedSize() * 10L;
    context_.operations = &operations_;
    context_.programDirectory = programDirectory_;
    context_.commandLine = commandLine_;
    // A skipped file group moves the gauge over its size in steps of at most 2 KB, so that the
    // gauge still ends at 100 % whatever was left out.
    script_.SetGaugeHook([this](int kb) {
        for (int left = kb; left > 0; left -= 2) {
            files_.AdvanceGauge(std::min(left, 2));
            MessageLoop::Instance().Pump(true);
        }
    });
    RegisterDirectExecutors(script_, context_);
    RegisterServiceExecutors();
    RegisterDialogExecutors(script_, *this);
    // 13: the events between the Program Manager connection.
    GetOsInfo().BeforeSequence();
    ProgmanClient::Instance().Connect();
    RunResult result = script_.RunEvents();
    ProgmanClient::Instance().Disconnect(project->header.closeProgman != 0);
    GetOsInfo().AfterSequence();
    // 14: tear down in reverse.
    HelpFile::Instance().WatchHelpKey(false);
    HelpFile::Instance().Quit();
    InstallOperations::SetAskHook(nullptr);
    gauge_.reset();
    DestroyScreen();
    LanguageLibrary::Instance().Free();
    operations_.DetachLog();
    script_.SetLogSink(nullptr);
    log_.Close();
    // 15.
    if (result != kRunAborted && startFilesChanged_) result = kRunRestartWindows;
    return result;
}

namespace {
// A reinstall: the log names the same product. Its records then join that log, so that one
// uninstall undoes both installs, newest first, and removes the product.
bool SameProductLog(const std::string& path, const OpLogHeader& header)
{
    OpLogContents last;
    return ReadOpLogFile(path.c_str(), last) == OpLogReadResult::kOk &&
           std::strcmp(last.header.productName.Text(), header.productName.Text()) == 0;
}
} // namespace

bool InstallController::MoveLogTo(const std::string& back)
{
    auto numbered = [&back](int n) { return JoinedPath(back, NumberedLogName(n)); };
    int firstFree = 0;
    while (firstFree < 1000 && PathExists(numbered(firstFree).c_str())) ++firstFree;
    const bool sameProduct = firstFree > 0 && SameProductLog(numbered(firstFree - 1), logHeader_);
    if (firstFree > 0 && (joinLogs_ || sameProduct)) {
        const std::string last = numbered(firstFree - 1);
        std::string bytes;
        if (ReadWholeFile(last.c_str(), bytes) != WholeFileRead::kOk || !log_.MoveTo(last, true)) return false;
        joinedAt_ = bytes.size();
        joinedByFlagOnly_ = !sameProduct;
    } else if (firstFree >= 1000) {
        return true;
    } else if (!log_.MoveTo(numbered(firstFree), false)) {
        return false;
    }
    liveLog_ = log_.Path();
    return true;
}

bool InstallController::SplitJoinedLog()
{
    std::string bytes;
    if (ReadWholeFile(liveLog_.c_str(), bytes) != WholeFileRead::kOk || joinedAt_ > bytes.size()) return false;
    MemorySink header;
    PortableWriter writer(header, false);
    PathBuffer back;
    int firstFree = 0;
    auto numbered = [&back](int n) { return JoinedPath(back.Text(), NumberedLogName(n)); };
    if (!logHeader_.Write(writer) || !DirectoryOf(liveLog_.c_str(), back)) return false;
    while (firstFree < 1000 && PathExists(numbered(firstFree).c_str())) ++firstFree;
    if (firstFree >= 1000 || !fw::WinFileSystem::ReplaceFile(numbered(firstFree), header.Bytes() + bytes.substr(joinedAt_)))
        return false;
    fw::WinFileSystem::ReplaceFile(liveLog_, bytes.substr(0, joinedAt_));
    liveLog_ = numbered(firstFree);
    joinedAt_ = 0;
    joinedByFlagOnly_ = false;
    return true;
}

bool InstallController::WrapUp(bool joinAllowed)
{
    keptLog_.clear();
    // The log has been in the back directory since the uninstaller was registered; without
    // one (no uninstaller, or no free number) nothing is kept.
    if (backDirectory_.empty() || liveLog_.empty()) return false;
    if (!joinAllowed && joinedByFlagOnly_ && !SplitJoinedLog()) return false;
    std::string bytes;
    if (ReadWholeFile(liveLog_.c_str(), bytes) != WholeFileRead::kOk) return false;
    const size_t first = joinedAt_ ? joinedAt_ : OpLogHeaderSize(bytes);
    if (first == 0 || first >= bytes.size()) {
        // No record of this run: a log of its own goes again.
        if (!joinedAt_) fw::WinFileSystem::DeleteFile(liveLog_);
        return false;
    }
    keptLog_ = liveLog_;
    if (joinAllowed) return false;
    // The installer's own program file goes once it has ended.
    MoveRequest request;
    request.file = JoinedPath(programDirectory_, "kwmain");
    request.execute = 1;
    WriteMoveRequest(request);
    return true;
}

bool InstallController::EndMode(EndModeKind kind, bool stop, bool showNow, RunResult& result)
{
    RunResult value = kRunCompleted;
    switch (kind) {
    case kEndAutomatic:
        value = startFilesChanged_ ? kRunRestartWindows : dosRestart_ ? kRunRestartDos
                : systemIniChanged_ ? kRunRestartWindows : kRunCompleted;
        break;
    case kEndCompleted: value = kRunCompleted; break;
    case kEndRestartWindows: value = kRunRestartWindows; break;
    case kEndRestartDos: value = kRunRestartDos; break;
    case kEndAborted: value = kRunAborted; break;
    }
    if (showNow) value = ShowCompletion(value);
    if (stop) {
        result = value;
        return false;
    }
    script_.SetEndCode(value);
    return true;
}

RunResult InstallController::ShowCompletion(RunResult kind)
{
    CloseCopyingBox();
    const std::string product = ProductName();
    MessageBoxDialog box;
    std::string caption = ResText(66);
    switch (kind) {
    case kRunCompleted:
        box.SetText("%s", ResTextWithValue(61, product).c_str());
        box.SetButtons1(ResText(76).c_str());
        break;
    case kRunAborted:
        box.SetText("%s", ResText(85).c_str());
        caption = ResText(86);
        box.SetButtons1(ResText(76).c_str());
        break;
    case kRunRestartWindows:
    case kRunRestartWindowsOnly:
        box.SetText("%s", ResTextWithValue(62, product).c_str());
        if (kind == kRunRestartWindowsOnly) box.SetButtons1(ResText(63).c_str());
        else box.SetButtons2(ResText(63).c_str(), ResText(64).c_str());
        break;
    case kRunRestartDos:
        box.SetText("%s", ResTextWithValue(65, product).c_str());
        box.SetButtons2(ResText(63).c_str(), ResText(64).c_str());
        break;
    default:
        CheckFailed("ICTRLLER", __LINE__, false);
        return kRunCompleted;
    }
    box.SetStandardIcon(kind == kRunAborted ? MessageBoxDialog::kIconHand : MessageBoxDialog::kIconAsterisk);
    const int pressed = box.RunWithOwner(DialogParent(), caption.c_str());
    // The second button of a restart box is "&Stay here".
    const bool stayHere = (kind == kRunRestartWindows || kind == kRunRestartDos) && pressed == 1;
    return stayHere ? kRunCompleted : kind;
}

bool InstallController::QueryAbort()
{
    MessageBoxDialog box;
    box.SetText("%s", ResText(71).c_str());
    box.SetStandardIcon(MessageBoxDialog::kIconQuestion);
    box.SetButtons(MessageBoxDialog::kYesNo);
    box.SetDefaultButton(1);
    return box.RunWithOwner(DialogParent(), ResText(72).c_str()) == 0;
}

bool InstallController::PromptForDisk(int index, bool force)
{
    if (!force && index == currentDisk_) return true;
    switch (mediaMode_) {
    case kRemovableDisks: {
        ScriptProject* project = script_.Project();
        const std::string volume = std::string(project->diskMap.volumeName.Text()) + " " +
                                   std::to_string(index + 1);
        for (;;) {
            MessageBoxDialog box;
            box.SetText("%s", ResTextWithValue(74, volume).c_str());
            box.SetStandardIcon(MessageBoxDialog::kIconExclamation);
            box.SetButtons(MessageBoxDialog::kOkCancel);
            if (box.RunWithOwner(DialogParent(), ResText(75).c_str()) == 0) {
                currentDisk_ = index;
                return true;
            }
            if (QueryAbort()) return false;
        }
    }
    case kDiskDirectories: {
        PathBuffer parent;
        ParentPath(sourcePath_.c_str(), parent);
        char name[24];
        std::snprintf(name, sizeof name, "disk%03d", index + 1);
        sourcePath_ = JoinedPath(parent.Text(), name);
        script_.SetSourcePath(sourcePath_);
        currentDisk_ = index;
        return true;
    }
    default:
        CheckFailed("ICTRLLER", __LINE__, false);
        return false;
    }
}

void InstallController::AdvanceGauge(int kb, int filePercent)
{
    sizeDone_ += kb;
    const int overall = sizeToDo_ > 0 ? static_cast<int>(std::min<long>(100, sizeDone_ * 100 / sizeToDo_)) : 0;
    if (gauge_ && gauge_->Window()) gauge_->SetPercent(overall);
    if (screen_) screen_->SetProgress(overall, filePercent);
}

void InstallController::CloseCopyingBox()
{
    if (gauge_) gauge_->DestroyWindow();
}

int InstallController::SelectedSize()
{
    ScriptProject* project = script_.Project();
    if (!project) return 0;
    long long kb = 0;
    for (size_t i = 0; i < project->events.size(); ++i) {
        const ScriptEvent& e = *project->events[i];
        const bool selected = !e.selection || i >= script_.Selection().size() || script_.Selection()[i] != 0;
        if (selected) kb += e.Size();
    }
    return static_cast<int>(std::min<long long>(kb / 10, 0x7FFFFFFF));
}

bool InstallController::WriteIniEntry(const IniEntryRequest& request)
{
    const char* file = request.file.Text();
    const char* section = request.section.Text();
    const char* entry = request.entry.Text();
    const char* value = request.value.Text();
    // A file that the registry stands in for takes the entry as a value of its key.
    RegKey mapped;
    if (operations_.MapIniFile(file, section, entry, mapped)) {
        char present[kIniTextSize] = {};
        const bool exists = RegKey(mapped).QueryString(entry, present, sizeof present);
        switch (request.modeFlags) {
        case kIniSetEntry: return operations_.SetRegString(mapped, entry, value);
        case kIniAddIfMissing: return exists || operations_.SetRegString(mapped, entry, value);
        case kIniAddUnlessValue:
            return (exists && strcasecmp(present, value) == 0) || operations_.SetRegString(mapped, entry, value);
        case kIniDeleteEntry: return operations_.DeleteRegValue(mapped, entry);
        default: return false;
        }
    }
    bool ok = true;
    switch (request.modeFlags) {
    case kIniSetEntry:
        ok = operations_.SetIniEntry(file, section, entry, value);
        break;
    case kIniAddIfMissing:
    case kIniAddUnlessValue:
        if (ReadIniEntryExists(request)) return true;
        ok = operations_.AppendIniEntry(file, section, entry, value);
        break;
    case kIniDeleteEntry:
        if (!ReadIniEntryExists(request)) return true;
        ok = operations_.DeleteIniEntry(file, section, entry, 0);
        break;
    default:
        return false;
    }
    PathBuffer windows, systemIni;
    if (ok && WindowsDirectory(windows) && JoinPath(systemIni, windows.Text(), "system.ini") &&
        SamePath(systemIni.Text(), file))
        systemIniChanged_ = true;
    return ok;
}

bool InstallController::ReadIniEntryExists(const IniEntryRequest& request)
{
    // Adding unless a value is present looks for one of the entry's duplicates holding the
    // value; the other modes for the entry.
    for (int index = 0;; ++index) {
        char value[kIniTextSize] = {};
        if (!GetIniEntry(request.file.Text(), request.section.Text(), request.entry.Text(), index, value))
            return false;
        if (request.modeFlags != kIniAddUnlessValue || strcasecmp(value, request.value.Text()) == 0) return true;
        if (index > 4096) return false;
    }
}

bool InstallController::RegisterUninstaller(ScriptEvent& e)
{
    if (!backDirectory_.empty()) return true;
    std::string back, display, itemGroup, keyName;
    HeapString backText;
    backText.Assign(e.Path(0).Text());
    int join = 0;
    bool ok = Expand(script_, backText, back, 512) && Expand(script_, e.Text(0), display, 512) &&
              Expand(script_, e.Text(1), itemGroup, 512) && Expand(script_, e.Text(3), keyName, 512) &&
              (e.Text(2).IsEmpty() || script_.EvaluateCondition(e.Text(2).Text(), join));
    if (e.Int(2)) ShowStatus(kStatusFinishing);
    const std::string language = std::string("kw") + LanguageCode(script_.Project()->languages.Choose()) + ".dll";
    ok = ok && !back.empty() && operations_.CreateDirectoryPath(back.c_str()) != InstallOperations::kFailed;
    // A copy of a replaced file that a run killed meanwhile left half made.
    if (ok) RemoveCopyTemporaries(back.c_str());
    // From here on the log lies beside the uninstaller: a run cut short is undone by it, or
    // taken over by the next run. Without a free number the log stays where it is; a log that
    // cannot be moved there fails the uninstaller (the install's changes would have none).
    joinLogs_ = join != 0;
    // An uninstall of this product that was cut short is taken over: its log comes home and
    // this run's records join it.
    ok = ok && UninstallController::TakeOverCutShort(back);
    if (ok && liveLog_.empty()) ok = MoveLogTo(back);
    for (const char* name : {language.c_str(), "kwmain"}) {
        if (ok) ok = operations_.CopyFile(JoinedPath(programDirectory_, name).c_str(), JoinedPath(back, name).c_str());
    }
    // The event's one or two file groups go into the back directory as well.
    ScriptProject* project = script_.Project();
    for (int n : {e.Int(0), e.Int(1)}) {
        if (!ok || n < 0) continue;
        int seen = 0;
        for (auto& event : project->events) {
            if (event->TypeCode() != kEventFileGroup) continue;
            if (seen++ != n) continue;
            ok = files_.InstallFileGroupInto(*event, back, true);
            break;
        }
    }
    const std::string product = keyName.empty() ? ProductName() : keyName;
    const std::string uninstaller = JoinedPath(back, "kwmain");
    if (ok) {
        const RegKey key(0, UninstallKeyPath(product).c_str());
        ok = operations_.CreateRegKey(key) && operations_.SetRegString(key, "DisplayName", ProductName().c_str()) &&
             operations_.SetRegString(key, "UninstallString", uninstaller.c_str());
    }
    if (ok && !display.empty()) {
        ProgmanItem item;
        const std::string command = ShortenQuotedParts("\"" + uninstaller + "\"");
        const std::string group = itemGroup.empty() ? std::string(project->defaultGroup.Text()) : itemGroup;
        // A group that holds nothing but a dead item of this name is what an uninstall of the
        // product cut short at its very end left: made again, it is this install's own.
        if (UninstallerEntries::LeftOverGroup(group, display)) {
            InstallOperations unlogged;
            unlogged.DeleteGroup(group.c_str());
        }
        ok = ProgmanItem::SetField(item.name, sizeof item.name, display.c_str()) &&
             ProgmanItem::SetField(item.commandLine, sizeof item.commandLine, command.c_str()) &&
             operations_.CreateGroup(group.c_str()) && operations_.AddProgmanItem(group.c_str(), item, false);
    }
    if (e.Int(2)) HideStatus();
    if (!ok) {
        Report("Unable to install the uninstaller");
        return false;
    }
    // The entry points name this run's uninstaller: the taken-over uninstall's copy at the
    // drive root goes.
    UninstallController::EndTakeOver(back);
    backDirectory_ = back;
    // From now on a file that the install replaces is kept there for the uninstaller.
    operations_.SetBackupDirectory(back);
    return true;
}

InstallController::PauseAnswer InstallController::Pause(const char* text, bool offerElsewhere)
{
    for (;;) {
        MessageBoxDialog box;
        box.SetText("%s", text);
        box.SetIcon("ICONSETUP");
        if (offerElsewhere) box.SetButtons3(ResText(58).c_str(), ResText(59).c_str(), ResText(141).c_str());
        else box.SetButtons2(ResText(58).c_str(), ResText(59).c_str());
        box.SetDefaultButton(1);
        box.SetHelpButton(offerElsewhere ? 14 : 18);
        const int pressed = box.RunWithOwner(DialogParent(), ResText(60).c_str());
        if (pressed == 0) return kPauseGoOn;
        if (pressed != 2) return kPauseFail;
        MessageBoxDialog confirm;
        confirm.SetText("%s", ResText(142).c_str());
        confirm.SetIcon("ICONSETUP");
        confirm.SetButtons(MessageBoxDialog::kYesNo);
        confirm.SetDefaultButton(1);
        if (confirm.RunWithOwner(DialogParent(), ProductName().c_str()) == 0) return kPauseInstallElsewhere;
    }
}

bool InstallController::InstallGroupsElsewhere()
{
    // The script's file groups by name; the chosen ones go into the directory the user picks.
    ScriptProject* project = script_.Project();
    std::vector<ScriptEvent*> groups;
    std::vector<std::string> names;
    for (auto& event : project->events) {
        if (event->TypeCode() != kEventFileGroup) continue;
        groups.push_back(event.get());
        names.push_back(event->Text(0).Text());
    }
    std::vector<int> chosen;
    if (!ChooseGroups(*this, names, chosen)) return false;
    fw::FileDialogRequest request;
    request.title = ResText(140);
    request.filters.push_back({"All File (*.*)", "*.*"});
    if (!fw::RunFileDialog(DialogParent(), request)) return false;
    PathBuffer directory;
    // The chosen directory; a typed name with wildcards is dropped with the rest of the name.
    if (request.path.find_first_of("*?") != std::string::npos || !DirectoryExists(request.path.c_str()))
        DirectoryOf(request.path.c_str(), directory);
    else
        directory.SetText(request.path.c_str());
    for (int n : chosen)
        if (!files_.InstallFileGroupInto(*groups[static_cast<size_t>(n)], directory.Text(), false)) return false;
    return true;
}

std::string InstallController::ProductName() const
{
    const ScriptProject* project = const_cast<ScriptInstaller&>(script_).Project();
    return project ? project->header.productName.Text() : "";
}

QWidget* InstallController::DialogParent()
{
    return screen_ ? screen_->Widget() : nullptr;
}

void InstallController::ShowHelp(int context)
{
    HelpFile::Instance().ShowContext(context);
}

std::string InstallController::TemporaryDirectory() const
{
    return programDirectory_;
}

void InstallController::ShowStatus(StatusText which)
{
    static const int kStrings[4] = {57, 43, 44, 201};
    if (which < kStatusPreparing || which > kStatusFinishing) return;
    ShowMessage(ProductName(), ResTextWithValue(kStrings[which], ProductName()), 500, 500, 3000);
}

void InstallController::HideStatus() { HideMessage(); }

void InstallController::ShowMessage(const std::string& title, const std::string& text, int x, int y,
                                    uint32_t minimumMs)
{
    if (screen_) screen_->ShowMessage(title, text, x, y, minimumMs);
}

void InstallController::HideMessage()
{
    if (screen_) screen_->HideMessage();
}

bool InstallController::CreateScreen()
{
    std::string error;
    screen_ = InstallScreen::Create(script_.Project()->screen, ProductName(), &error);
    if (!screen_) return false;
    screen_->onExit = [this] {
        if (QueryAbort()) *files_.CancelFlag() = true;
    };
    screen_->onHelp = [this] { ShowHelp(0); };
    gauge_ = std::make_unique<ProgressDialog>(files_.CancelFlag(), DialogParent());
    gauge_->SetIcon("ICONSETUP");
    return true;
}

void InstallController::DestroyScreen()
{
    gauge_.reset();
    screen_.reset();
}

int InstallController::ShowTextBlock(const std::string& text, int style)
{
    const int buttons = style & 0xF;
    const int icon = style & 0xF0;
    MessageBoxDialog box;
    box.SetText("%s", text.c_str());
    box.SetButtons(buttons == MessageBoxDialog::kOkCancel || buttons == MessageBoxDialog::kYesNo ||
                           buttons == MessageBoxDialog::kRetryCancel
                       ? buttons
                       : MessageBoxDialog::kOk);
    if (icon == MessageBoxDialog::kIconHand || icon == MessageBoxDialog::kIconQuestion ||
        icon == MessageBoxDialog::kIconExclamation || icon == MessageBoxDialog::kIconAsterisk)
        box.SetStandardIcon(icon);
    return box.RunWithOwner(DialogParent(), ProductName().c_str());
}

} // namespace kw
