/*
 * Runs one file transfer and holds the comparison rule that policies apply. Each part is attached
 * with a pointer back to the job. Run then evaluates the policy (unless it is deferred), picks an
 * alternate file beside the target when needed, and checks and opens the target and source. It
 * copies in sink-sized chunks with progress, commits and closes the target, stamps the time and
 * version, and moves an alternate file into place. Every path out of Run goes through one finish
 * step that records the outcome and calls the completion hook.
 */
#include "installer/support/FileCopyJob.h"

#include "framework/sys/WinFileSystem.h"
#include "framework/sys/WinRoot.h"
#include "installer/support/FilePath.h"
#include "installer/support/MessageBoxDialog.h"
#include "installer/support/MessageLoop.h"
#include "installer/support/OsInfo.h"
#include "installer/support/ResString.h"

#include <cerrno>
#include <vector>

namespace kw {

bool DefaultProgressSink::Progress(int)
{
    MessageLoop::Instance().Pump(true);
    return !(cancel_ && *cancel_);
}

CopyPolicy::Decision CopyPolicy::Decide(Code code, int compareAnswer)
{
    // Answers become ranks so that each code is one comparison. Under kCopyIfNewer, answer 1 gives
    // 2 > 1 and copies, -1 gives 1 > 2 and keeps, and 2 gives kCannotTell.
    int newRank, installedRank;
    switch (compareAnswer) {
    case 1: newRank = 2, installedRank = 1; break;
    case 0: newRank = 1, installedRank = 1; break;
    case -1: newRank = 1, installedRank = 2; break;
    default: return kCannotTell;
    }
    bool copy = false;
    switch (code) {
    case kCopyIfOlder: copy = newRank < installedRank; break;
    case kCopyIfOlderOrSame: copy = newRank <= installedRank; break;
    case kCopyIfNewer: copy = newRank > installedRank; break;
    case kCopyIfNewerOrSame: copy = newRank >= installedRank; break;
    case kCopyIfSame: copy = newRank == installedRank; break;
    case kCopyIfDifferent: copy = newRank != installedRank; break;
    default: return kCannotTell;
    }
    return copy ? kCopy : kKeep;
}

FileCopyJob::~FileCopyJob() = default;

template <typename T>
static void Attach(FileCopyJob* job, std::unique_ptr<T>& slot, std::unique_ptr<T> part)
{
    slot = std::move(part);
    // A null part clears the slot; a non-null one learns its job, which the streams and policies
    // reach through Job().
    if (slot) slot->SetJob(job);
}

void FileCopyJob::AttachSource(std::unique_ptr<CopySource> s) { Attach(this, source_, std::move(s)); }
void FileCopyJob::AttachTarget(std::unique_ptr<CopyTarget> t) { Attach(this, target_, std::move(t)); }
void FileCopyJob::AttachPolicy(std::unique_ptr<CopyPolicy> p) { Attach(this, policy_, std::move(p)); }
void FileCopyJob::AttachSink(std::unique_ptr<ProgressSink> s) { Attach(this, sink_, std::move(s)); }
void FileCopyJob::AttachHook(std::unique_ptr<CompletionHook> h) { Attach(this, hook_, std::move(h)); }

bool FileCopyJob::TakeTimestampFrom(const char* path) { return GetFileTimestamp(path, timestamp); }

CopyPolicy::Decision FileCopyJob::EvaluatePolicy() { return policy_ ? policy_->Evaluate() : CopyPolicy::kCopy; }

int FileCopyJob::BufferBytes()
{
    int kb = sink_ ? sink_->BufferKb() : 0;
    // Sizes out of range fall back to 2 KB: 8 gives 8192 bytes, while 0 or 40 gives 2048.
    if (kb <= 0 || kb > 31) kb = 2;
    return kb * 1024;
}

bool FileCopyJob::Progress(int kb) { return sink_ ? sink_->Progress(kb) : true; }
void FileCopyJob::Begin()
{
    if (sink_) sink_->Begin(sizeKb);
}
void FileCopyJob::Done()
{
    if (sink_) sink_->Done();
}
void FileCopyJob::Failed()
{
    if (sink_) sink_->Failed();
}

Timestamp FileCopyJob::TimestampOf(const char* path, bool& ok) const
{
    int64_t written = 0, accessed = 0;
    ok = fw::WinFileSystem::GetFileTimes(path, written, accessed);
    // Converted in the same base as the job's own time, so the two can be compared. The caller
    // must check ok, because a failed read still yields a value.
    return timestampUtc ? Timestamp::FromUnixTimeUtc(written) : Timestamp::FromUnixTime(written);
}

bool FileCopyJob::StampWritten(const char* path) const
{
    if (HasTimestamp()) {
        // Write and access times both get the job's time. A failure here fails the copy, while the
        // version step below never does.
        const int64_t t = timestampUtc ? timestamp.ToUnixTimeUtc() : timestamp.ToUnixTime();
        if (!fw::WinFileSystem::SetFileTimes(path, t, t)) return false;
    }
    fw::WinRoot* root = fw::WinRoot::Current();
    if (HasVersion() && root) {
        fw::VersionBlock block;
        // A file without a version block gets an empty one, so the job's version is still written.
        // File and product versions take the same numbers.
        if (!root->GetVersionBlock(path, block)) block = fw::VersionBlock{};
        block.fileVersionMS = block.productVersionMS = versionHigh;
        block.fileVersionLS = block.productVersionLS = versionLow;
        root->SetVersionBlock(path, block);
    }
    return true;
}

bool FileCopyJob::AskRetryInUse() const
{
    // "%s\n\n%s %s": the file in use, what to do, and what Cancel does under this setting.
    auto withTarget = [this](std::string text) {
        const size_t at = text.find("%s");
        // Only the first %s of each language string takes the target's name.
        if (at != std::string::npos) text.replace(at, 2, target.Text());
        return text;
    };
    const int cancelText = lockedTarget == kLockedAskThenFail ? 134 : 133;
    MessageBoxDialog box;
    box.SetText("%s\n\n%s %s", withTarget(ResText(131)).c_str(), withTarget(ResText(132)).c_str(),
                withTarget(ResText(cancelText)).c_str());
    box.SetStandardIcon(MessageBoxDialog::kIconExclamation);
    box.SetButtons(MessageBoxDialog::kRetryCancel);
    // An answer of 0 counts as Retry.
    return box.Run(target.Text()) == 0;
}

FileCopyJob::Outcome FileCopyJob::PlaceAlternate()
{
    // discard removes the file written beside the target and clears the flag, so later steps no
    // longer treat that file as the result.
    auto discard = [this] {
        fw::WinFileSystem::DeleteFile(alternateTarget.Text());
        useAlternateTarget = false;
    };
    if (deferredComparison) {
        // The policy judges the expanded copy (the version policy reads the alternate target).
        switch (EvaluatePolicy()) {
        case CopyPolicy::kCopy: break;
        case CopyPolicy::kKeep: discard(); return kKept;
        default: discard(); return kFailed;
        }
    }
    if (beforeReplace && !beforeReplace(alternateTarget.Text())) {
        discard();
        return kFailed;
    }
    fw::WinRoot* root = fw::WinRoot::Current();
    for (;;) {
        // With no WinRoot, the target counts as free. While the target is in use,
        // kLockedReplaceAtRestart leaves the loop at once; the asking modes loop on each Retry and
        // leave on Cancel.
        if (!root || !root->IsInUse(target.Text())) {
            if (!fw::WinFileSystem::MoveFileEx(alternateTarget.Text(), target.Text(), fw::kMoveReplaceExisting)) {
                discard();
                return kFailed;
            }
            useAlternateTarget = false;
            return kCopied;
        }
        if (lockedTarget == kLockedReplaceAtRestart || !AskRetryInUse()) break;
    }
    // Past the loop the target is still in use. kLockedAskThenFail fails, and the other modes
    // schedule the rename for the next restart, leaving the alternate file and useAlternateTarget
    // set.
    if (lockedTarget == kLockedAskThenFail || !RenameFileAtReboot(alternateTarget.Text(), target.Text())) {
        discard();
        return kFailed;
    }
    replacedAtRestart = true;
    return kCopied;
}

bool FileCopyJob::Run()
{
    // Per-run results are cleared first, so a job that runs again reports only this run.
    replacedAtRestart = false;
    useAlternateTarget = false;
    sourceFailed = false;
    writeError = 0;
    // The reason of a failed write, taken at once: the clean-up after it may set errno again.
    auto writeFailed = [this] { writeError = errno; };
    // finish is the single exit. Failed reaches the sink only on kFailed, not on a cancel, the
    // hook always runs, and true means copied or kept.
    auto finish = [this](Outcome result) {
        outcome = result;
        if (result == kFailed) Failed();
        if (hook_) hook_->Completed();
        return result == kCopied || result == kKept;
    };
    if (!deferredComparison) {
        // kCannotTell fails the copy, as does any decision other than copy or keep.
        switch (EvaluatePolicy()) {
        case CopyPolicy::kCopy: break;
        case CopyPolicy::kKeep: return finish(kKept);
        default: return finish(kFailed);
        }
    }
    if (!source_ || !target_) return finish(kFailed);

    // A deferred comparison, or a target in use that cannot be replaced now: the new file is
    // written beside the target first.
    fw::WinRoot* root = fw::WinRoot::Current();
    // The alternate name is set before Check, because FileTarget checks the alternate's directory
    // and ArchiveTarget refuses an alternate target.
    if (deferredComparison || (root && root->IsInUse(target.Text()))) {
        if (!UniqueFileNameBeside(alternateTarget, target.Text(), "tmp")) return finish(kFailed);
        useAlternateTarget = true;
    }

    if (!target_->Check()) return finish(kFailed);
    if (!source_->Open()) {
        sourceFailed = true;
        return finish(kFailed);
    }
    if (!target_->Open()) {
        writeFailed();
        source_->Close();
        return finish(kFailed);
    }
    Begin();
    std::vector<char> buffer(static_cast<size_t>(BufferBytes()));
    Outcome result = kCopied;
    for (;;) {
        int n = source_->Read(buffer.data(), static_cast<int>(buffer.size()));
        // A read of 0 ends the copy. A negative read marks the source as failed, while a short
        // write records errno.
        if (n == 0) break;
        if (n < 0 || target_->Write(buffer.data(), n) != n) {
            sourceFailed = n < 0;
            if (n >= 0) writeFailed();
            result = kFailed;
            break;
        }
        // Progress counts whole KB: a 2048-byte chunk reports 2, and a chunk under 1024 bytes
        // reports 0.
        if (!Progress(n >> 10)) {
            result = kCancelled;
            break;
        }
    }
    source_->Close();
    // Commit runs only after a complete copy. Close runs either way, and for a file target it
    // removes an uncommitted temporary.
    if (result == kCopied && !target_->Commit()) {
        writeFailed();
        result = kFailed;
    }
    if (!target_->Close() && result == kCopied) {
        writeFailed();
        result = kFailed;
    }
    const char* written = useAlternateTarget ? alternateTarget.Text() : target.Text();
    if (result == kCopied && !StampWritten(written)) result = kFailed;
    // A failed or cancelled transfer deletes the alternate file. A copied one is placed, which may
    // still turn the outcome into kept or failed.
    if (useAlternateTarget) {
        if (result == kCopied) result = PlaceAlternate();
        else fw::WinFileSystem::DeleteFile(written);
    }
    // Done reaches the sink only when the file was copied, not when the policy kept the installed
    // one.
    if (result == kCopied) Done();
    return finish(result);
}

} // namespace kw
