// The install side of kwmain: reads its parameters from "kwmain.ini" beside it, loads the
// script, and runs it: the auxiliary files, the language package, the operation log, the
// install screen and help, the script's events, and at the end the log's numbered copy for
// the uninstaller. It is also the service provider of the event executors (Program Manager
// items, INI entries, programs, end modes, questions, the uninstaller ...); the package's
// files go through its FileTransfer, for which it finds the disks and moves the gauges.
#pragma once

#include "installer/engine/Controller.h"
#include "installer/engine/EventExecutors.h"
#include "installer/engine/FileTransfer.h"
#include "installer/engine/InstallOperations.h"
#include "installer/engine/InstallerHost.h"
#include "installer/engine/OpLog.h"
#include "installer/engine/ScriptInstaller.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QWidget;

namespace kw {

class ProgressDialog;
class InstallScreen;
struct IniEntryRequest;

// An end-mode event's kind (code 8, int 0; stored in the install script): how the run is to end.
// Automatic: a restart of Windows when the start files or "system.ini" changed, else of DOS
// when that was asked for, else completed.
enum EndModeKind : int {
    kEndAutomatic = 0,
    kEndCompleted = 1,
    kEndRestartWindows = 2,
    kEndRestartDos = 3,
    kEndAborted = 4,
};

class InstallController : public Controller, public InstallerHost, public FileTransferHost {
public:
    // Where the package lies: in one place, on disks that the user inserts, or on disks that
    // are directories side by side ("disk001", "disk002" ...).
    enum PackageMedia : int { kSinglePlace = 0, kRemovableDisks = 1, kDiskDirectories = 2 };

    // programDirectory: the Windows directory holding this program and "kwmain.ini".
    explicit InstallController(std::string programDirectory);
    ~InstallController() override;

    bool Init() override;
    int Run() override;
    void Finish() override;

    RunResult RunSequence();
    bool WrapUp(bool joinAllowed);
    bool LoadLanguageDll();
    // The completion box of a run's end (kRunCompleted, kRunAborted or a restart); the end
    // chosen, kRunCompleted when the user stays rather than restarts.
    RunResult ShowCompletion(RunResult kind);
    bool PromptForDisk(int index, bool force);
    bool RegisterUninstaller(ScriptEvent& event);
    // The package's files: file groups, single files and the auxiliary files.
    FileTransfer& Files() { return files_; }
    // The end-mode service (code 8): kind, stop, show now; the loop's result.
    bool EndMode(EndModeKind kind, bool stop, bool showNow, RunResult& result);
    // The INI service (code 5): writes or deletes an entry as the request's mode asks.
    bool WriteIniEntry(const IniEntryRequest& request);
    bool ReadIniEntryExists(const IniEntryRequest& request);
    // The text-request service (code 0): go on, fail, or stop and install file groups elsewhere.
    enum PauseAnswer : int { kPauseGoOn = 0, kPauseInstallElsewhere = 1, kPauseFail = 2 };
    PauseAnswer Pause(const char* text, bool offerElsewhere);
    // The text-block service (code 11): a message box with the text, the style's buttons
    // (its low four bits) and icon (16, 32, 48 or 64), titled with the product name; the
    // pressed button, -1 when the box cannot be shown.
    int ShowTextBlock(const std::string& text, int style);
    // "DLGINSTSF": chosen file groups into a directory, not logged.
    bool InstallGroupsElsewhere();
    int SelectedSize();

    // InstallerHost.
    bool QueryAbort() override;
    std::string ProductName() const override;
    QWidget* DialogParent() override;
    void ShowHelp(int context) override;
    InstallOperations& Operations() override { return operations_; }
    ScriptInstaller& Script() override { return script_; }
    std::string TemporaryDirectory() const override;
    void SetStartFilesChanged() override { startFilesChanged_ = true; }

    // FileTransferHost (QueryAbort above).
    bool MakeDiskCurrent(int disk) override;
    std::string PackagedPath(int disk, const std::string& relative) const override;
    void AdvanceGauge(int kb, int filePercent) override;
    ProgressDialog* CopyingBox() override { return gauge_.get(); }

    // State, for the program's exit and for tests.
    PackageMedia MediaMode() const { return mediaMode_; }
    const std::string& SourcePath() const { return sourcePath_; }
    const std::string& ProgramDirectory() const { return programDirectory_; }
    const std::string& BackDirectory() const { return backDirectory_; }
    const std::string& CommandLine() const { return commandLine_; }
    bool FileDeferred() const { return files_.FileDeferred(); }
    bool StartFilesChanged() const { return startFilesChanged_; }
    bool SystemIniChanged() const { return systemIniChanged_; }
    RunResult EndCode() const { return script_.EndCode(); }
    void SetDosRestart(bool on) { dosRestart_ = on; }
    // The path of the last numbered log that WrapUp kept or joined (empty: none).
    const std::string& KeptLog() const { return keptLog_; }

    // The status texts in the message window of the screen (strings 57, 43, 44, 201): the
    // script's three status events show the first three, the uninstaller's event the last.
    enum StatusText : int { kStatusPreparing = 0, kStatusInstalling = 1, kStatusUpdatingSystem = 2, kStatusFinishing = 3 };
    void ShowStatus(StatusText which);
    void HideStatus();
    // The message window at a point (thousandths of the screen), shown at least minimumMs.
    void ShowMessage(const std::string& title, const std::string& text, int x = 500, int y = 500,
                     uint32_t minimumMs = 0);
    void HideMessage();

private:
    bool CreateScreen();
    void DestroyScreen();
    // The "Copying files" box closes once a file group is done: no later box stands over it.
    void CloseCopyingBox();
    // The executors of the events that the controller serves itself, by group
    // (InstallServices.cpp).
    void RegisterServiceExecutors();
    void RegisterFileExecutors();
    void RegisterSystemChangeExecutors();
    void RegisterCourseExecutors();
    void RegisterMachineQueryExecutors();
    void RegisterScreenExecutors();
    // The log goes into the back directory as soon as that exists, under the number that it
    // keeps (or joined to the product's last log), and grows there record by record. True
    // also when every number is taken (the log then stays where it is); false when it could
    // not be moved.
    bool MoveLogTo(const std::string& back);
    // A run with result 1 that joined another product's log only at the script's word takes a
    // number of its own after all.
    bool SplitJoinedLog();

    std::string programDirectory_;
    std::string sourcePath_;
    std::string commandLine_;
    int sizeFigure_ = 0;
    PackageMedia mediaMode_ = kSinglePlace;
    int currentDisk_ = 0;
    bool startFilesChanged_ = false;
    bool dosRestart_ = false;
    bool systemIniChanged_ = false;
    bool joinLogs_ = false;
    long sizeToDo_ = 0;
    long sizeDone_ = 0;
    std::string backDirectory_;
    std::string keptLog_;
    OpLogHeader logHeader_;
    std::string liveLog_;          // the numbered log being written, empty while in the program directory
    size_t joinedAt_ = 0;          // where this run's records begin in a joined log
    bool joinedByFlagOnly_ = false;

    InstallOperations operations_;
    OpLog log_;
    ScriptInstaller script_;
    FileTransfer files_{*this, operations_, script_};
    ExecutorContext context_;
    std::unique_ptr<InstallScreen> screen_;
    std::unique_ptr<ProgressDialog> gauge_;
};

// Each part of a command that stands in double quotation marks becomes its short 8.3 form,
// the marks dropped, so that no path of the command holds a blank.
std::string ShortenQuotedParts(const std::string& command);

} // namespace kw
