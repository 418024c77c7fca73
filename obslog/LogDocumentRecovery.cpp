// The log document's crash recovery: the crash files are rotated, a journal left by a crash is
// checked, the copy it was kept on is found, and its records are replayed.
#include "obslog/LogDocument.h"

#include "framework/stream/AppendFile.h"
#include "framework/stream/FileFaults.h"
#include "globals/Globals.h"
#include "ui/TStatusDlg.h"

#include <algorithm>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool FileExists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

// Modification time in nanoseconds; -1 when the file is not there.
long long ModifiedAt(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return -1;
    return static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
}
} // namespace

// ---- crash recovery -------------------------------------------------------------------------

bool LogDocument::WriteRecoveryHeader()
{
    const std::string bytes = LogJournal::EncodeRecoveryHeader(header_);
    std::vector<fw::FileReplacement> files{{oldRecoveryHeaderPath_, bytes}, {recoveryHeaderPath_, bytes}};
    return ReplaceFiles(files);
}

void LogDocument::RotateCrashFiles()
{
    // rename() replaces the previous generation in one step.
    if (FileExists(journalPath_))
        fw::RenameFile(journalPath_, oldJournalPath_);
    if (FileExists(recoveryHeaderPath_))
        fw::RenameFile(recoveryHeaderPath_, oldRecoveryHeaderPath_);
}

void LogDocument::ChoiceListChanged()
{
    // A list entry is kept as surely as a stored record: without a journal, recovery after a
    // crash would never look at the recovery header, so the journal is started here.
    if (journal_.IsOpen())
        WriteRecoveryHeader();
    else
        StartJournal({});
    SetDirty(true);
}

void LogDocument::CheckJournal()
{
    if (!fw::ReadWholeFile(journalPath_, journalBytes_))
        return;
    journalFound_ = LogJournal::Decode(journalBytes_, nullptr);
    const LogJournal::Contents& contents = journalFound_;
    // A journal cut short before it named its log holds nothing to put back: rebuilding would
    // only put an empty log in the place of the one the user opens.
    if (contents.cutInHead && contents.recordsRead == 0) {
        SetEmptyJournalAside();
        return;
    }
    recovering_ = true;
    ReportProgress("Temporary File Found,  Attempting to recover data...", Pinned);
    if (!contents.ReadInFull())
        KeepJournalAside();
    if (!contents.signatureOk || contents.headDamaged)
        ReportProgress("Logmdfy.tmp empty or missing header information", Pinned);
    if (!contents.logPath.empty()) {
        ReportProgress("Recovering " + contents.logPath, CaptionAndLine);
        BackupFileName(contents.logPath);
        RemoveStaleTemporariesOfLog();
        recoveredLogPath_ = contents.logPath;
    }
    // The journal of a log never saved holds all its records, on top of nothing.
    newLogRecovered_ = contents.signatureOk && !contents.headDamaged && contents.checked && contents.baseKnown &&
                       contents.logPath.empty() && contents.base == LogJournal::FingerprintOf(std::string());
    if (contents.signatureOk || contents.baseKnown || contents.recordsRead > 0) {
        if (ReadRecoveryHeader())
            ReportProgress("Recovery appears to have been successful", CaptionAndLine);
        else
            ReportProgress("Sorry, Unable to recover file.", Pinned);
        ReportProgress("Please review your file and save", Pinned);
    }
    if (!baseFound_ && !newLogRecovered_ && contents.recordsRead > 0)
        ReportProgress("PARTIAL RECOVERY: only the records stored since the last save are in RECOVERY.LOG", Pinned);
    // Kept while the copy beneath the records may still turn up beside a moved log.
    if (baseFound_ || newLogRecovered_ || !contents.baseKnown) {
        journalBytes_.clear();
        journalBytes_.shrink_to_fit();
    }
    // Further stores go on in the same journal, after its last whole entry, so that it keeps
    // everything the rebuilt log holds beyond the copy beneath it. A journal of the older form,
    // one not read in full (kept aside above) or one that cannot be cut is replaced, at the
    // next store, by one holding every record.
    journalWhole_ = !(contents.ReadInFull() && contents.checked && contents.baseKnown &&
                      journal_.Continue(journalPath_, contents.wholeSize));
    SetTitle(kRecoveryTitle);
    openState_ = 1;
    newLog_ = false;
    SetDirty(true);
    ApplyFilter();
    NavigationState();
}

void LogDocument::KeepJournalAside()
{
    keptJournal_ = fw::KeepDamagedFile(journalPath_);
    const LogJournal::Contents& c = journalFound_;
    std::string what = c.headDamaged || !c.signatureOk ? "its head is damaged"
                                                       : std::to_string(c.damagedStretches) + " damaged part(s) stepped over";
    // A journal that could not be copied aside is not replaced either: stores are then not
    // journaled, and the user is told to save.
    journalUnkept_ = keptJournal_.empty();
    if (keptJournal_.empty())
        ReportProgress("LOGMDFY.TMP could not be read in full (" + what + ") and could not be copied aside: " +
                           "it is left as it is, and edits are not journaled until the log is saved",
                       Pinned);
    else
        ReportProgress("LOGMDFY.TMP could not be read in full (" + what + "): it is kept as " + keptJournal_, Pinned);
}

void LogDocument::SetEmptyJournalAside()
{
    journalBytes_.clear();
    journalFound_ = LogJournal::Contents();
    emptyJournal_ = true;
    keptJournal_ = fw::KeepDamagedFile(journalPath_);
    // Moved, not copied: the next start does not meet it again.
    if (!keptJournal_.empty() && keptJournal_ != journalPath_)
        fw::RemoveFile(journalPath_);
    ReportProgress("LOGMDFY.TMP found empty: nothing to recover" +
                       (keptJournal_.empty() ? std::string() : "; it is kept as " + keptJournal_),
                   CaptionAndLine);
}

void LogDocument::RebuildBesideMovedLog(const std::string& path)
{
    if (baseFound_ || !journalFound_.baseKnown || journalBytes_.empty() || path.empty())
        return;
    BackupFileName(path);
    for (const std::string& copy : {fullPath_, backupName_}) {
        std::string bytes;
        if (!fw::ReadWholeFile(copy, bytes) || LogJournal::FingerprintOf(bytes) != journalFound_.base)
            continue;
        ReportProgress("Rebuilding from " + copy, CaptionAndLine);
        const ObsRecordHeader header = header_;
        if (!ReadLog(copy)) {
            header_ = header;
            continue;
        }
        baseFound_ = true;
        baseFingerprint_ = lastRead_;
        recoveredLogPath_ = path;
        if (!ReadRecoveryHeaderFile(recoveryHeaderPath_))
            ReadRecoveryHeaderFile(oldRecoveryHeaderPath_);
        ReplayJournal();
        ReportProgress("Recovery appears to have been successful", CaptionAndLine);
        journalBytes_.clear();
        journalBytes_.shrink_to_fit();
        openState_ = 1;
        newLog_ = false;
        SetDirty(true);
        ApplyFilter();
        NavigationState();
        return;
    }
    if (!recoveredLogPath_.empty())
        BackupFileName(recoveredLogPath_);
}

std::string LogDocument::RecoveryNotice() const
{
    if (emptyJournal_)
        return "The planner found a crash journal (LOGMDFY.TMP) left when it last stopped, but the journal is "
               "empty: it holds no entries, so there is nothing to recover.\n\nThe log opens as it was last saved." +
               (keptJournal_.empty() ? std::string()
                                     : "\n\nThe empty journal is kept as " + keptJournal_ + "; you may delete it.");
    if (!recovering_)
        return std::string();
    const std::string log = recoveredLogPath_.empty() ? std::string("the observing log") : recoveredLogPath_;
    const std::string records = std::to_string(recoveredRecords_) + (recoveredRecords_ == 1 ? " record" : " records");
    std::string text;
    if (newLogRecovered_) {
        const std::string back = keptJournal_.empty()
                                     ? (recoveredRecords_ == 1 ? std::string("the record you stored is back")
                                                               : "all " + records + " you stored are back")
                                     : "the crash journal could not be read in full: the " + records +
                                           " it still held are back, the rest is lost";
        text = "The planner stopped before this new observing log was ever saved.\n\nIt has been recovered" +
               std::string(keptJournal_.empty() ? " whole" : "") + ": " + back + ". It is open as " + kRecoveryTitle +
               ".\n\nThe log has no name yet: choose File > Save As and give it one, so that it is kept.";
    } else if (baseFound_) {
        text = "The planner stopped before " + log + " was saved.\n\nThe log has been rebuilt from its last saved copy and the " +
               records + " stored after that; it is open as " + kRecoveryTitle + " (" + std::to_string(RecordCount()) +
               " records in all).\n\nReview it and save it: File > Save As over " + log +
               " keeps it under its own name.";
    } else {
        text = "PARTIAL RECOVERY. The planner stopped before " + log + " was saved, and the last saved copy of the log " +
               "could not be found" + (recoveredLogPath_.empty() ? " (the crash journal does not say which log it was)" : "") +
               ".\n\n" + kRecoveryTitle + " holds only the " + records +
               " stored since the last save, not the whole log: do not save it over the log. Open the log from where it " +
               "is now to rebuild it whole, or save " + kRecoveryTitle + " under a name of its own.";
    }
    if (!keptJournal_.empty())
        text += "\n\nThe crash journal could not be read in full; it is kept as " + keptJournal_ + ".";
    return text;
}

bool LogDocument::ReadRecoveryHeader()
{
    ReportProgress("Reconstructing Log", Pinned);
    bool ok = true;
    if (backupName_.empty()) {
        ReportProgress("No backup file is indicated", CaptionAndLine);
    } else if ((baseFound_ = ReadRecoveryBase())) {
        // A journal started afresh holds what is needed on top of the copy just read.
        baseFingerprint_ = lastRead_;
    } else {
        ReportProgress("ERROR: Could not read the Backup file", Pinned);
        ReportProgress("A corrupted backup file in usually not critical", CaptionAndLine);
        ReportProgress("This kind of error occurs in a post-save system failure", CaptionAndLine);
        ReportProgress("Rename the LOGMDFY.TMP file to LOGMDFY.OLD", CaptionAndLine);
        ReportProgress("  and attempt to reopen your log file", CaptionAndLine);
        ok = false;
    }
    if (ok && !ReadRecoveryHeaderFile(recoveryHeaderPath_)) {
        ReportProgress("ERROR: Could not open the temporary header", CaptionAndLine);
        ReportProgress("Attempting to read backup temp header", CaptionAndLine);
        if (!ReadRecoveryHeaderFile(oldRecoveryHeaderPath_)) {
            ReportProgress("ERROR: Could not open the backup temporary header", Pinned);
            ReportProgress("A bad backup temporary header file in usually not critical", CaptionAndLine);
            ReportProgress("This kind of error occurs if a system failure", CaptionAndLine);
            ReportProgress("  happens during a configuration modification", CaptionAndLine);
            ReportProgress("\t No log entries should be lost, just the last config change", CaptionAndLine);
            ReportProgress("Rename the LOGMDFY.TMP file to LOGMDFY.OLD", CaptionAndLine);
            ReportProgress("  and attempt to reopen your log file", CaptionAndLine);
            ok = false;
        }
    }
    // The records stored since the last save are in the journal whatever became of the backup
    // and the header, so they are always put back.
    ReplayJournal();
    return ok;
}

bool LogDocument::ReadRecoveryBase()
{
    std::vector<std::string> copies{backupName_, fullPath_};
    // The copy the journal was kept on, as long as it is unchanged: a save killed after it
    // replaced the log but before it retired the journal leaves the old backup copy, which
    // the journal's records still apply to.
    if (journalFound_.baseKnown)
        for (const std::string& copy : copies) {
            std::string bytes;
            if (fw::ReadWholeFile(copy, bytes) && LogJournal::FingerprintOf(bytes) == journalFound_.base &&
                ReadLog(copy))
                return true;
        }
    // A damaged journal head names its copy only by the fingerprint.
    if (journalFound_.headDamaged)
        return false;
    // Otherwise the newest copy that reads whole (the backup copy when both are as new).
    std::stable_sort(copies.begin(), copies.end(),
                     [](const std::string& a, const std::string& b) { return ModifiedAt(a) > ModifiedAt(b); });
    for (const std::string& copy : copies)
        if (FileExists(copy) && ReadLog(copy)) {
            if (copy != backupName_)
                ReportProgress("Rebuilding from " + copy, CaptionAndLine);
            return true;
        }
    return false;
}

bool LogDocument::ReadRecoveryHeaderFile(const std::string& name)
{
    std::string bytes;
    if (!fw::ReadWholeFile(name, bytes))
        return true;  // no file: the header stays as it is
    ObsRecordHeader read;
    if (!LogJournal::DecodeRecoveryHeader(bytes, read)) {
        ReportProgress("Bad Read of Header in Header Recovery file", Pinned);
        return false;
    }
    header_ = read;
    return true;
}

void LogDocument::ReplayJournal()
{
    if (journalBytes_.empty())
        return;
    ReportProgress("LOGMDFY.TMP was found, attempting recovery", Pinned);
    TStatusDlg* status = StatusWindow;
    std::uint32_t applied = 0;
    std::set<std::int32_t> numbers;
    const LogJournal::Contents contents = LogJournal::Decode(journalBytes_, [&](const ObsRecord& record) {
        ApplyRecord(record, false);
        numbers.insert(record.number);
        if (status && ++applied % 64 == 0)
            status->SetGauge(std::min<std::uint32_t>(99, applied * 100 / (applied + 64)));
    });
    recoveredRecords_ = static_cast<std::int32_t>(numbers.size());
    ReportProgress(std::to_string(contents.recordsRead) + " records replayed from LOGMDFY.TMP", CaptionAndLine);
    ReportProgress("No More Records Found", CaptionAndLine);
    if (!contents.endedCleanly)
        ReportProgress("ABORTING", CaptionAndLine);
}
