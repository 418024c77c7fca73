#include "installer/engine/FileTransfer.h"

#include "framework/sys/WinRoot.h"
#include "installer/engine/InstallOperations.h"
#include "installer/engine/OpLogRecord.h"
#include "installer/engine/ScriptEvent.h"
#include "installer/engine/ScriptInstaller.h"
#include "installer/support/CheckFailed.h"
#include "installer/support/CopyPolicies.h"
#include "installer/support/CopyStreams.h"
#include "installer/support/FilePath.h"
#include "installer/support/MessageLoop.h"
#include "installer/support/PathBuffer.h"
#include "installer/support/ProgressDialog.h"
#include "installer/support/ResString.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>
#include <vector>

namespace kw {

namespace {

// A copy policy on the target's existence alone.
class ExistencePolicy : public CopyPolicy {
public:
    explicit ExistencePolicy(bool copyWhenExists) : CopyPolicy(kCopyIfSame), whenExists_(copyWhenExists) {}
    int Compare() override
    {
        const bool exists = Job() && PathExists(Job()->target.Text());
        return exists == whenExists_ ? 0 : 1;
    }

private:
    bool whenExists_;
};

// The progress of one file on the installer's gauge: the transfer's counters advance with
// every chunk, and the cancel flag stops the copy.
class GaugeSink : public DefaultProgressSink {
public:
    GaugeSink(const bool* cancel, int bufferKb, std::function<void(int)> advance)
        : DefaultProgressSink(cancel), bufferKb_(bufferKb), advance_(std::move(advance)) {}
    int BufferKb() override { return bufferKb_; }
    bool Progress(int kb) override
    {
        if (advance_) advance_(kb);
        return DefaultProgressSink::Progress(kb);
    }

private:
    int bufferKb_;
    std::function<void(int)> advance_;
};

// The completion hooks of one copy (the version stamp and the shared-file count may both
// apply), called in the order they were added.
class HookChain : public CompletionHook {
public:
    void Add(std::unique_ptr<CompletionHook> hook) { hooks_.push_back(std::move(hook)); }
    void Completed() override
    {
        for (auto& hook : hooks_) {
            hook->SetJob(Job());
            hook->Completed();
        }
    }

private:
    std::vector<std::unique_ptr<CompletionHook>> hooks_;
};

// The one attribute a copied file is given: the first of read-only, system and hidden that
// the group asks for, or none.
uint32_t WantedAttribute(uint32_t asked)
{
    for (uint32_t attribute : {uint32_t(fw::kAttrReadOnly), uint32_t(fw::kAttrSystem), uint32_t(fw::kAttrHidden)})
        if (asked & attribute) return attribute;
    return 0;
}

} // namespace

CopyPolicy::Code PolicyAnswerCode(PolicyOutcome outcome)
{
    static const CopyPolicy::Code kCodes[6] = {CopyPolicy::kCopyIfNewer, CopyPolicy::kCopyIfNewerOrSame,
                                               CopyPolicy::kCopyIfSame,  CopyPolicy::kCopyIfDifferent,
                                               CopyPolicy::kCopyIfOlder, CopyPolicy::kCopyIfOlderOrSame};
    return kCodes[outcome >= kOutcomeNewer && outcome <= kOutcomeOlderOrSame ? outcome : kOutcomeNewer];
}

std::string CompressedFileName(const std::string& name)
{
    const size_t dot = name.rfind('.');
    const size_t slash = name.find_last_of("\\/");
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return name + "._";
    // "stlm32.exe" is "stlm32.ex_", "index.html" is "index.htm_": only the last letter goes.
    if (name.size() - dot - 1 >= 3) return name.substr(0, name.size() - 1) + "_";
    return name + "_";
}

FileTransfer::FileTransfer(FileTransferHost& host, InstallOperations& operations, ScriptInstaller& script)
    : host_(host), operations_(operations), script_(script)
{
}

bool FileTransfer::InstallAuxiliaryFiles(const std::string& programDirectory)
{
    ScriptProject* project = script_.Project();
    for (const DiskMapEntry& entry : project->diskEntries) {
        if (!(entry.flags & DiskMapEntry::kAuxiliary)) continue;
        FileInstallRequest request;
        request.source = host_.PackagedPath(entry.flags & DiskMapEntry::kDiskMask, entry.packedName.Text());
        request.compressed = !request.source.empty() && request.source.back() == '_';
        request.target = JoinedPath(programDirectory, FileNamePart(entry.target.Text()));
        request.disk = entry.flags & DiskMapEntry::kDiskMask;
        request.logged = false;
        if (!InstallFile(request)) return false;
    }
    return true;
}

bool FileTransfer::InstallFile(const FileInstallRequest& request)
{
    if (!host_.MakeDiskCurrent(request.disk)) return false;
    // A copy that a killed run left half done beside its target (one on another drive than
    // the installer's directory) has a temporary name that no log holds: the first copy into
    // each directory clears them.
    PathBuffer targetDirectory;
    if (DirectoryOf(request.target.c_str(), targetDirectory) && sweptDirectories_.insert(targetDirectory.Text()).second)
        RemoveCopyTemporaries(targetDirectory.Text());
    FileCopyJob job;
    std::unique_ptr<CopySource> source = std::make_unique<FileSource>(request.source.c_str());
    if (request.compressed) source = std::make_unique<DecompressingSource>(std::move(source));
    job.AttachSource(std::move(source));
    job.packageFile = request.source;
    packageDamaged_ = false;
    if (!job.SetTarget(request.target.c_str())) {
        Report("Unable to copy the file %s", request.target.c_str());
        return false;
    }
    job.AttachTarget(std::make_unique<FileTarget>());
    job.SetSourceLength(request.sizeBytes);
    job.retryAllowed = request.retry;
    job.lockedTarget = request.inUse;
    job.deferredComparison = request.deferred;
    // The package's file time (universal time) and version go with the installed file.
    Timestamp& t = job.timestamp;
    t.year = request.time[0], t.month = request.time[1], t.dayOfWeek = request.time[2];
    t.day = request.time[3], t.hour = request.time[4], t.minute = request.time[5];
    t.second = request.time[6], t.milliseconds = request.time[7];
    job.timestampUtc = true;
    job.versionHigh = request.versionHigh;
    job.versionLow = request.versionLow;
    const CopyPolicy::Code code = PolicyAnswerCode(request.outcome);
    auto chain = std::make_unique<HookChain>();
    HookChain* hooks = chain.get();
    job.AttachHook(std::move(chain));
    switch (request.policy) {
    case kPolicyAlways: break;
    case kPolicyIfExists: job.AttachPolicy(std::make_unique<ExistencePolicy>(true)); break;
    case kPolicyIfMissing: job.AttachPolicy(std::make_unique<ExistencePolicy>(false)); break;
    case kPolicyVersionBlock: job.AttachPolicy(std::make_unique<VersionPolicy>(code, request.source.c_str())); break;
    case kPolicyVersionStamp: {
        PathBuffer directory, stamp;
        DirectoryOf(request.target.c_str(), directory);
        JoinPath(stamp, directory.Text(), kStampFileName);
        const VersionPair version = VersionPair::Of(static_cast<int>(request.versionHigh >> 16),
                                                    static_cast<int>(request.versionHigh & 0xFFFF),
                                                    static_cast<int>(request.versionLow >> 16),
                                                    static_cast<int>(request.versionLow & 0xFFFF));
        job.AttachPolicy(std::make_unique<StampPolicy>(code, stamp.Text(), version));
        // The stamp is an INI entry of the install's own: logged, so that an uninstall removes it.
        hooks->Add(std::make_unique<StampWriter>(
            stamp.Text(), version, [this](const char* file, const char* section, const char* key, const char* value) {
                return operations_.SetIniEntry(file, section, key, value);
            }));
        break;
    }
    case kPolicyFileTime: job.AttachPolicy(std::make_unique<TimePolicy>(code)); break;
    case kPolicySize: job.AttachPolicy(std::make_unique<SizePolicy>(code, request.sizeBytes)); break;
    }
    if (request.flags & FileEntry::kShared) {
        // A shared file's count goes up just before the new file takes its place, ahead of the
        // file's own record, so that an uninstall (newest first) settles the count with the
        // file; a file kept as it stands is counted once the copy has ended.
        job.beforeReplace = [this, &job](const char*) {
            operations_.AddSharedDllRef(job.target.Text());
            return true;
        };
        hooks->Add(std::make_unique<SharedFileReference>([this, &job](const char* path) {
            return job.outcome == FileCopyJob::kCopied || operations_.AddSharedDllRef(path) >= 0;
        }));
    }
    fileSize_ = request.sizeBytes / 1024;
    fileDone_ = 0;
    job.AttachSink(std::make_unique<GaugeSink>(&cancelled_, request.bufferKb, [this](int kb) { AdvanceGauge(kb); }));
    if (ProgressDialog* box = host_.CopyingBox()) {
        if (!box->Window()) box->Create();
        box->SetTitle("%s", ResText(46).c_str());
        box->SetLine1("%s", ResTextWithValue(47, FileNamePart(request.source.c_str())).c_str());
        box->SetLine2("%s", ResTextWithValue(48, request.target).c_str());
        box->SetLine3("%s", ResText(49).c_str());
    }
    // Changes of the auxiliary files and of groups installed elsewhere are not recorded.
    if (!request.logged) operations_.AttachLog(NullLogSink());
    const InstallOperations::CopyState state = operations_.RunCopyJob(job);
    packageDamaged_ = state == InstallOperations::kCopyFailed && job.sourceFailed;
    if (!request.logged) operations_.DetachLog();
    // A file left as it was (the installed one is up to date), or read in pieces that are no
    // whole KB, still passes its whole share of the gauges.
    if ((state == InstallOperations::kCopied || state == InstallOperations::kNothingToDo) && fileDone_ < fileSize_)
        AdvanceGauge(static_cast<int>(fileSize_ - fileDone_));
    switch (state) {
    case InstallOperations::kCopied: {
        if (job.replacedAtRestart) fileDeferred_ = true;
        uint32_t present = 0;
        const uint32_t wanted = WantedAttribute(request.attributes);
        if (!job.replacedAtRestart && GetAttributes(request.target.c_str(), present) == 0 &&
            (present & kGroupAttributes) != wanted)
            operations_.SetFileAttributes(request.target.c_str(), (present & ~kGroupAttributes) | wanted);
        // A font or server that cannot be made known fails the file rather than pass unnoticed.
        if ((request.flags & FileEntry::kFont) && !operations_.InstallFont(request.target.c_str())) return false;
        if ((request.flags & FileEntry::kSelfRegister) && !operations_.RegisterOleServer(request.target.c_str(), true))
            return false;
        return true;
    }
    case InstallOperations::kNothingToDo: return true;
    case InstallOperations::kCopyFailed:
    case InstallOperations::kCopyCancelled: return false;
    }
    return false;
}

bool FileTransfer::InstallFileWithRetry(const FileInstallRequest& request)
{
    const int least = script_.Project() ? script_.Project()->header.msPerFile : 0;
    for (;;) {
        fw::WinRoot* root = fw::WinRoot::Current();
        const uint32_t began = root ? root->TickCount() : 0;
        if (InstallFile(request)) {
            if (least > 0 && root) {
                while (root->TickCount() - began < static_cast<uint32_t>(least))
                    MessageLoop::Instance().Pump(true);
            }
            return true;
        }
        // A damaged package (said by the copy) fails again however often it is tried.
        if (packageDamaged_ || host_.QueryAbort()) return false;
        cancelled_ = false;
    }
}

bool FileTransfer::InstallFileGroup(ScriptEvent& e, bool logged)
{
    auto expand = [this](const HeapString& text, std::string& out) { return Expand(script_, text, out, 512); };
    std::string source, targetDirectory;
    if (!expand(e.Text(1), source) || !expand(e.Text(2), targetDirectory)) return false;
    // The group's settings as the script stores them; a number out of range keeps the default.
    auto settings = [&](FileInstallRequest& r) {
        auto inRange = [](int v, int lo, int hi) { return v >= lo && v <= hi; };
        if (inRange(e.Int(3), kPolicyAlways, kPolicySize)) r.policy = static_cast<FilePolicy>(e.Int(3));
        if (inRange(e.Int(4), FileCopyJob::kLockedAskThenRestart, FileCopyJob::kLockedAskThenFail))
            r.inUse = static_cast<FileCopyJob::LockedTarget>(e.Int(4));
        if (inRange(e.Int(5), kOutcomeNewer, kOutcomeOlderOrSame)) r.outcome = static_cast<PolicyOutcome>(e.Int(5));
        r.deferred = e.Int(2) != 0;
        if (inRange(e.Int(9), 0, 31)) r.bufferKb = e.Int(9);
        r.retry = e.Int(6) != 0;
        r.attributes = static_cast<uint32_t>(e.Int(7)) & kGroupAttributes;
        r.logged = logged;
    };
    if (e.Int(0) == FileGroupEvent::kOneTransfer) {
        // One transfer: a source and a target, each a directory and a name.
        std::string sourceName, targetName;
        if (!expand(e.Text(4), sourceName) || !expand(e.Text(5), targetName)) return false;
        FileInstallRequest r;
        settings(r);
        r.source = JoinedPath(source, sourceName);
        r.target = JoinedPath(targetDirectory, targetName);
        r.sizeBytes = FileLength(r.source.c_str());
        return InstallFileWithRetry(r);
    }
    // "+dir" / "++dir" / "-dir" / "--dir": every file comes from that directory instead.
    std::string override;
    if (!source.empty() && (source[0] == '+' || source[0] == '-')) {
        size_t at = 1;
        if (source.size() > 1 && source[1] == source[0]) at = 2;
        const size_t end = source.find_first_of("+-", at);
        override = source.substr(at, end == std::string::npos ? std::string::npos : end - at);
    }
    for (const DirectoryEntry& d : e.Directories()) {
        const std::string path = JoinedPath(targetDirectory, d.path.Text());
        if (operations_.CreateDirectoryPath(path.c_str()) == InstallOperations::kFailed) return false;
    }
    if (operations_.CreateDirectoryPath(targetDirectory.c_str()) == InstallOperations::kFailed) return false;
    // The group's installed size (KB) must fit on the target's drive (units of 10 KB).
    if (operations_.CheckFreeSpace(targetDirectory.c_str(), (e.Size() + 9) / 10) != 0) return false;
    for (const FileEntry& f : e.Files()) {
        FileInstallRequest r;
        settings(r);
        const bool compressed = (f.flags & FileEntry::kCompressed) != 0 || e.Int(0) == FileGroupEvent::kCompressedFiles;
        const std::string packed = compressed ? CompressedFileName(f.name.Text()) : std::string(f.name.Text());
        r.source = override.empty() ? host_.PackagedPath(f.disk, JoinedPath(source, packed)) : JoinedPath(override, packed);
        r.compressed = compressed;
        r.target = JoinedPath(targetDirectory, f.targetName.IsEmpty() ? f.name.Text() : f.targetName.Text());
        r.sizeBytes = (f.flags & FileEntry::kInstalledSize) ? f.installedSize : f.storedSize;
        r.disk = f.disk;
        r.flags = f.flags;
        std::copy(std::begin(f.time), std::end(f.time), r.time);
        r.versionHigh = f.versionHigh;
        r.versionLow = f.versionLow;
        if (!InstallFileWithRetry(r)) return false;
    }
    return true;
}

bool FileTransfer::InstallFileGroupInto(ScriptEvent& event, const std::string& directory, bool logged)
{
    HeapString saved;
    saved.Assign(event.Text(2).Text());
    event.Text(2).Assign(directory.c_str());
    const bool ok = InstallFileGroup(event, logged);
    event.Text(2).Assign(saved.Text());
    return ok;
}

void FileTransfer::AdvanceGauge(int kb)
{
    fileDone_ += kb;
    const int file = fileSize_ > 0 ? static_cast<int>(std::min<long>(100, fileDone_ * 100 / fileSize_)) : 100;
    host_.AdvanceGauge(kb, file);
}

} // namespace kw
