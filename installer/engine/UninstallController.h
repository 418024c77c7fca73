// The uninstaller: kwmain started without "kwmain.ini" beside it. It reads the newest
// operation log of its directory ("kwlog3.000" upward) and undoes its records, newest first,
// under the user's control, then removes its traces.
//
// It runs in two stages. Stage 1 runs from the back directory where the installer left it. A
// log above 000 is undone there and deleted. Log 000 removes the back directory itself, so for
// it stage 1 moves the log and the language package to the root of its drive, notes the back
// directory in win.ini ("KWMAIN", "b") and has the mover start a copy of the program at that
// drive root; that copy (stage 2) undoes log 000, and then has the mover delete it, or move it
// back into the back directory when the uninstall did not end.
//
// The log is written again after each record without the records that were undone or kept,
// and with the user's choices, so that a run that is cut short (cancelled, closed, or killed)
// leaves a log that the next run finishes, settling each change once; the hand-over in
// win.ini stays until the uninstall has ended. Where the user starts the uninstaller (its
// uninstall entry and its program items) names the copy at the drive root while the hand-over
// stands, and the copy in the back directory stays there too, so that the run can be started
// again from either: these entry points are the last of the product to go.
#pragma once

#include "installer/engine/Controller.h"
#include "installer/engine/OpLog.h"
#include "installer/engine/UninstallerEntries.h"

#include <functional>
#include <string>
#include <vector>

namespace kw {

class UndoDialog;

class UninstallController : public Controller {
public:
    // Run states.
    enum { kNotStarted = 0, kFinished = 1, kCancelled = 2, kRunning = 3 };
    enum { kMaxLogs = 1000, kPathSize = 128 };

    // The program's own directory, a Windows path ("C:\Stellum\Uninstall", or "C:" for the
    // copy at a drive root).
    explicit UninstallController(const char* programDirectory);
    explicit UninstallController(const std::string& programDirectory)
        : UninstallController(programDirectory.c_str()) {}
    ~UninstallController();
    UninstallController(const UninstallController&) = delete;
    UninstallController& operator=(const UninstallController&) = delete;

    // Finds and reads the log; false ends the program (after a report, or after the handover
    // of log 000 to the copy at the drive root).
    bool Init() override;
    // Loads the language package, shows the dialogs, and ends the run: true when the uninstall
    // ran to its end.
    int Run() override;
    // Frees the records.
    void Finish() override;

    int Stage() const { return stage_; }
    const std::string& ProgramDirectory() const { return programDirectory_; }
    const std::string& BackDirectory() const { return backDirectory_; }
    const std::string& LogPath() const { return logPath_; }
    const OpLogHeader& Header() const { return contents_.header; }
    const std::string& ProductName() const { return productName_; }
    std::vector<OpLogRecordPtr>& Records() { return contents_.records; }

    // What the dialogs drive.
    int RunState() const { return runState_; }
    void RequestCancel() { cancelRequested_ = true; }
    bool CancelRequested() const { return cancelRequested_; }
    // Records whose undo failed in this run.
    bool HasFailedUndo() const;
    // Records chosen for undo and not undone: still to do, or failed. An uninstall that ends
    // with any keeps them in its log for a later run.
    bool HasUndoLeft() const;
    // Records settled in this run (undone, failed, or kept by their undo) and records still
    // chosen for undo: the gauge shows the share done.
    int DoneCount() const;
    int PendingCount() const;
    // The user's choice (undo or keep) for a record, given to every record that changes the
    // same file: a file is kept or undone with its whole history, so that a kept file is
    // neither deleted by an older install's record nor overwritten by its backup. The choice
    // is saved with the log at once. Answers the records whose choice changed; none when the
    // record's own choice cannot change.
    std::vector<int> Choose(int record, int choice);
    // Whether the user may give the record that choice: not for a record of the uninstaller's
    // own entry points, which go at the end of every uninstall.
    bool CanChoose(int record, int choice) const;
    // A record of the uninstaller's own entry points (its uninstall entry, its program items,
    // and the key and group made to hold them): settled by the end of the uninstall.
    bool IsEntryRecord(int record) const;
    // The records that change the same file as this one, itself included.
    std::vector<int> SameFileRecords(int record) const;
    // The undo from the last record chosen for undo down to the first, asking first (language
    // strings 154 and 155) unless it ran before or the dialog needs no confirmation; the
    // user's choices are saved with the log first. With no record left to undo the run ends
    // as finished at once, unasked. False when the user said no.
    bool Undo(UndoDialog& dialog, bool confirm);

    // Called once the user's choices have been saved, before the first record's undo (none
    // done yet), and after each record's undo has been saved, with the records undone so far
    // in this run and those left to undo; tests end a run there.
    static void SetUndoHook(std::function<void(int done, int left)> hook);

    // An install into the back directory of an uninstall that was cut short (its hand-over
    // stands) takes that uninstall over: its log and companions come home from the drive
    // root, so that the install's records join the log and one uninstall undoes both. False,
    // said, when that uninstall is at work now.
    static bool TakeOverCutShort(const std::string& backDirectory);
    // The take-over's end, once the entry points name the installed uninstaller again: the
    // copy at the drive root and the hand-over go.
    static void EndTakeOver(const std::string& backDirectory);

private:
    bool ReadLog();
    // The entry points that start this uninstaller (in the back directory or as the copy at
    // the drive root) and the records that made them.
    void FindEntryPoints();
    // Whether another run of this uninstaller (the copy at the drive root) is at work now:
    // said, and this one ends.
    bool AnotherRunAtWork() const;
    std::string DriveRootCopy() const;
    bool HandOver();
    bool MoveCompanions(const std::string& from, const std::string& to, bool reportMissing);
    std::vector<std::string> CompanionNames() const;
    int ShowDialogs();
    void EndSucceeded();
    void EndFailed();
    bool TakeBackHandOver();
    // Whether this copy at the drive root is the one that an ended uninstall asked the mover
    // to remove (the request stands, no log is left here).
    bool RemovalRequested() const;
    // Writes the log again without the records settled so far; an emptied log is deleted
    // when deleteEmpty, else kept with its header alone.
    bool KeepRemainingRecords(bool deleteEmpty = true);
    bool IsBackupMove(const OpLogRecord& record) const;

    int stage_ = 1;
    std::string programDirectory_;
    std::string backDirectory_;
    std::string logPath_;
    int logNumber_ = 0;
    std::string productName_;
    OpLogContents contents_;
    int runState_ = kNotStarted;
    bool cancelRequested_ = false;
    bool restart_ = false;
    bool endedBefore_ = false; // a run that was cut short had undone everything already
    UninstallerEntries entries_;
    std::vector<bool> entryRecords_; // by record: one of the entry points' records
};

} // namespace kw
