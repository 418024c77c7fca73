// The installer's file transfer: the files of the package put in place, one at a time or a
// file group at a time. For each file it makes the file's disk current, reads the packaged
// file (expanding a compressed one), clears the target's directory of what a killed run left
// there, attaches the copy policy that decides whether the file is copied at all, keeps the
// version stamp and the shared-file count, moves the gauges, and once the file is copied sets
// its attributes and installs a font or registers a server. A file that fails is tried again
// until the user aborts. The copy itself (the back-up of a replaced file, the temporary file
// beside the target, a target in use) is InstallOperations::RunCopyJob.
#pragma once

#include "framework/sys/WinFileSystem.h"
#include "installer/support/FileCopyJob.h"

#include <cstdint>
#include <set>
#include <string>

namespace kw {

class InstallOperations;
class ProgressDialog;
class ScriptEvent;
class ScriptInstaller;

// How a file group decides whether a file is copied: the group's copy policy (stored in the
// install script).
enum FilePolicy : int {
    kPolicyAlways = 0,       // always
    kPolicyIfExists = 1,     // only when the target exists
    kPolicyIfMissing = 2,    // only when the target does not exist
    kPolicyVersionBlock = 3, // by the version blocks of the new and the installed file
    kPolicyVersionStamp = 4, // by the version stamp kept in "kwver.ini" beside the target
    kPolicyFileTime = 5,     // by the files' times
    kPolicySize = 6,         // by the files' sizes
};

// Which answers of a comparing policy copy the file: the group's policy outcome (stored in the
// install script), each standing for one CopyPolicy::Code (PolicyAnswerCode).
enum PolicyOutcome : int {
    kOutcomeNewer = 0,
    kOutcomeNewerOrSame = 1,
    kOutcomeSame = 2,
    kOutcomeDifferent = 3,
    kOutcomeOlder = 4,
    kOutcomeOlderOrSame = 5,
};

// The attributes a file group can give its files (stored in the install script as the
// system's own attribute bits); of several, the first of read-only, system and hidden counts.
constexpr uint32_t kGroupAttributes = fw::kAttrReadOnly | fw::kAttrHidden | fw::kAttrSystem;

// One file to install: where it comes from in the package and where it goes.
struct FileInstallRequest {
    std::string source;        // the packaged file (Windows path); a compressed one ends in "_"
    std::string target;        // the installed file
    bool compressed = false;
    long sizeBytes = 0;        // installed size, for the gauge
    int disk = 1;
    FilePolicy policy = kPolicyAlways;
    PolicyOutcome outcome = kOutcomeNewer;
    FileCopyJob::LockedTarget inUse = FileCopyJob::kLockedAskThenRestart;
    bool deferred = false;     // the policy judges the expanded file beside the target
    int bufferKb = 0;          // copy buffer in KB (0 or more than 31: 2)
    int retry = 1;
    uint32_t attributes = 0;   // of kGroupAttributes
    int flags = 0;             // FileEntry::Flags
    uint16_t time[8] = {};     // the packaged file's time (UTC)
    uint32_t versionHigh = 0, versionLow = 0;
    bool logged = true;        // false: the install is not recorded in the operation log
};

// What the file transfer needs of the installer that runs it.
class FileTransferHost {
public:
    virtual ~FileTransferHost() = default;
    // Makes the disk that holds a file current (1 is the first), asking for it where the
    // package lies on disks the user inserts; false when the user aborts.
    virtual bool MakeDiskCurrent(int disk) = 0;
    // Where a file of the package lies: relative to the package's source, or to the
    // directory of its disk where the disks are directories side by side.
    virtual std::string PackagedPath(int disk, const std::string& relative) const = 0;
    // The abort question ("Installation is incomplete ..."); true when the user confirms.
    virtual bool QueryAbort() = 0;
    // The run's gauges: kb more of the run done, the file being copied at filePercent.
    virtual void AdvanceGauge(int kb, int filePercent) = 0;
    // The "Copying files" box, null while there is none.
    virtual ProgressDialog* CopyingBox() = 0;
};

class FileTransfer {
public:
    // The host, the operations and the script must outlive the transfer.
    FileTransfer(FileTransferHost& host, InstallOperations& operations, ScriptInstaller& script);

    // One file: its disk, source, target, policy, hooks and gauge; true when the file was
    // copied (or scheduled for the next start) or kept as it stands.
    bool InstallFile(const FileInstallRequest& request);
    // Tries the file again after each failure until the user aborts; a file taken takes at
    // least the script's milliseconds per file on the screen.
    bool InstallFileWithRetry(const FileInstallRequest& request);
    // A file group event (code 3): each file of the group, or its one transfer.
    bool InstallFileGroup(ScriptEvent& event, bool logged = true);
    // The same group into another target directory (the back directory, or one the user chose).
    bool InstallFileGroupInto(ScriptEvent& event, const std::string& directory, bool logged);
    // The disk map's auxiliary files (language package, icon, help file) into the program
    // directory, not logged.
    bool InstallAuxiliaryFiles(const std::string& programDirectory);

    // The gauges over kb more: of the run, and of the file being copied.
    void AdvanceGauge(int kb);

    // Set to cancel the copy under way (by the "Copying files" box or the screen's exit).
    bool* CancelFlag() { return &cancelled_; }
    // Whether a file of this run could only be scheduled to replace its target at the next
    // start.
    bool FileDeferred() const { return fileDeferred_; }
    // Whether the last file failed for a package file that cannot be read (said as the
    // package's damage).
    bool PackageDamaged() const { return packageDamaged_; }
    void ClearFileDeferred() { fileDeferred_ = false; }
    // The target directories are cleared of a killed run's temporaries again, each at its first
    // copy.
    void ForgetSweptDirectories() { sweptDirectories_.clear(); }

private:
    FileTransferHost& host_;
    InstallOperations& operations_;
    ScriptInstaller& script_;
    bool cancelled_ = false;
    bool fileDeferred_ = false;
    bool packageDamaged_ = false; // the last file failed for a package file that cannot be read
    long fileSize_ = 0, fileDone_ = 0; // the file being copied, KB
    std::set<std::string> sweptDirectories_; // copy targets cleared of a killed run's temporaries
};

// The answer code of a copy policy that a file group's policy outcome selects: 2, 3, 4, 5, 0, 1
// in the order of PolicyOutcome; a number outside it counts as kOutcomeNewer.
CopyPolicy::Code PolicyAnswerCode(PolicyOutcome outcome);

// The packaged name of a compressed file: the last character of a three-letter (or longer)
// extension becomes "_", a shorter extension gets "_" appended, no extension gets "._".
std::string CompressedFileName(const std::string& name);

} // namespace kw
