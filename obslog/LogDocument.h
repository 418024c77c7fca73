// LogDocument: the observing-log document. It holds one log in memory (header, filter and the
// records sorted by number), reads it from a "*.log" file in the binary or the older tagged
// form, writes it back in the binary form, keeps the record cursor and the filtered subset for
// the record form, and marks in the catalogue the rows that have log entries.
//
// The log is the user's record of years of nights, so every file it writes replaces the old
// one whole (a temporary file renamed over it, checked at every step), and every record the
// user stores goes to a crash journal on the disk before the store counts as done. A document
// built while a journal is left behind rebuilds the log from the copy the journal was kept
// on (the log or its backup copy; the newest whole one when that is gone), the recovery
// header and the journal, and offers it as "RECOVERY.LOG". It goes on journaling into the same
// journal, so a further crash before the rebuilt log is saved loses nothing either.
#pragma once

#include "obslog/LogJournal.h"
#include "obslog/ObsRecord.h"
#include "obslog/ObsRecordHeader.h"
#include "obslog/RuravAvaviv.h"

#include "framework/gui/Document.h"
#include "framework/stream/AtomicFile.h"
#include "globals/ViewEvents.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class LogDocument : public fw::FileDocument {
public:
    // The property that names the document's kind: "Document Name", read-only text.
    enum { DocumentName = fw::FileDocument::NextProperty };
    // Highest catalogue row the log marks.
    static constexpr int kMaxMarkedRow = 13400;
    // Rows whose marks a refilter clears.
    static constexpr int kCatalogueRows = 13500;
    // The log never grows beyond this many records.
    static constexpr std::int32_t kMaxRecords = 15750;
    static const char* const kDocumentName;   // "Obslog Document"
    static const char* const kRecoveryTitle;  // "RECOVERY.LOG"

    // The document sends vnLogRecordChanged and vnAppEvent (globals/ViewEvents.h).

    // Cursor states for the record form's First/Previous/Next/Last buttons.
    enum NavState : std::int32_t { NoRecord = 0, OneRecord = 1, AtFirst = 2, InBetween = 3, AtLast = 4 };

    // Reporting modes of ReportProgress.
    enum ReportMode : int { LineOnly = 0, CaptionAndLine = 1, GaugeThenHide = 2, Pinned = 3 };

    // Loads "DEFAULT.HDR" and "DEFAULT.FLT" from the user directory and recovers a log from a
    // crash journal left in the program directory (both directories end in '/'; empty: the
    // program's own).
    explicit LogDocument(const std::string& programDir = std::string(), const std::string& userDir = std::string());
    // Closes the journal and moves the crash files to their previous-generation names.
    ~LogDocument() override;
    // Test hook: the next construction meets an exception after reading the default files.
    static void ThrowInNextConstructionForTest();

    // ---- document operations ---------------------------------------------------------------
    // Reads the log at path (empty: the document path). False when the file could not be read
    // whole: nothing is offered for saving then, and the file is left as it is.
    bool Open(int mode, const std::string& path = std::string()) override;
    // Saves the log to the document path through a temporary file renamed over it; only when
    // that succeeded is the document clean and the journal retired. False (and the old file
    // byte for byte as it was) on any failure, which is reported.
    bool Commit(bool force = false) override;
    // The framework's revert; then, unless clear, the log is read again when none is loaded.
    bool Revert(bool clear = false) override;
    bool Close() override;
    bool IsOpen() override { return openState_ == 1; }
    // Tells the views the log is closing (the form stores its pending record), then asks
    // the framework.
    bool CanClose() override;

    int FindProperty(const std::string& name) override;
    int PropertyFlags(int index) override;
    std::string PropertyName(int index) override;
    int GetProperty(int index, char* buffer, int size) override;
    bool SetProperty(int index, const std::string& value) override;

    // ---- the log ---------------------------------------------------------------------------
    bool ReadLog(const std::string& path);
    bool WriteBackup(const std::string& name);
    bool BackupFileName(const std::string& path = std::string());
    bool WriteDefaultHeader();
    bool WriteDefaultFilter();

    // Recomputes the filtered subset and the catalogue marks; answers the filtered count.
    std::int32_t ApplyFilter();
    // A new record numbered after the highest; nothing when the log is full (reported).
    std::optional<ObsRecord> AddRecord(bool go);
    // Stores an edited record over the one with its number and journals it; false when no
    // record has that number.
    bool UpdateRecord(const ObsRecord& record);
    // Sets the record's cross-reference from its name; false for a name that is no NGC/IC
    // object (cross-reference -1).
    bool UpdateCrossRef(ObsRecord& record);
    // Inserts a record with a new number or overwrites the stored one; false for an invalid
    // record.
    bool ApplyRecord(const ObsRecord& record, bool report);
    void GoToRecord(const ObsRecord& record);
    std::int32_t HighestRecordNumber() const;

    ObsRecord FirstRecord();
    ObsRecord LastRecord();
    ObsRecord PreviousRecord();
    ObsRecord NextRecord();
    ObsRecord GetCurrentRecord();
    NavState NavigationState();

    // Sets (Clear: clears) the observed mark of a catalogue row 0 to 13400 and clears the
    // database's history stage-cache bit; true. Any other row changes nothing: false.
    static bool SetLogEntryBit(int row);
    static bool ClearLogEntryBit(int row);

    // Feeds the status window (nothing when there is none): CaptionAndLine shows it with the
    // text as caption and line; Pinned does the same and keeps it open; GaugeThenHide sets
    // the gauge and hides it unless pinned; LineOnly adds the line (value -1) or sets the gauge.
    void ReportProgress(const std::string& text, int mode, int value = -1);

    // ---- crash recovery ----------------------------------------------------------------------
    bool WriteRecoveryHeader();
    // A choice list of the log's header took a new entry (from the form or an import): the
    // recovery header is written, so that recovered records find their entries, and the log
    // is changed.
    void ChoiceListChanged();
    bool ReadRecoveryHeader();
    bool ReadRecoveryHeaderFile(const std::string& name);
    void ReplayJournal();

    // ---- state -------------------------------------------------------------------------------
    ObsRecordHeader& Header() { return header_; }
    ObsRecordHeader& DefaultHeader() { return defaultHeader_; }
    RuravAvaviv& Filter() { return filter_; }
    const std::vector<ObsRecord>& Records() const { return records_; }
    std::int32_t RecordCount() const { return static_cast<std::int32_t>(records_.size()); }
    std::int32_t CurrentIndex() const { return current_; }
    std::int32_t FilteredCount() const { return filteredCount_; }
    std::int32_t FilteredPosition() const { return position_; }
    // Marks the record at an index for deletion (or clears the mark); kept in memory only.
    bool SetDeletionMark(std::int32_t index, bool marked);
    bool IsNewLog() const { return newLog_; }
    // The log was rebuilt after a crash and has not been saved since.
    bool IsRecovering() const { return recovering_; }
    // The log the crash journal belongs to (where it was found again when it was moved);
    // empty when the journal does not say.
    const std::string& RecoveredLogPath() const { return recoveredLogPath_; }
    // Distinct records the crash journal put back.
    std::int32_t RecoveredRecords() const { return recoveredRecords_; }
    // The rebuilt log lacks the copy of the log the journal's records apply to: it holds
    // only the records stored since the last save.
    bool IsPartialRecovery() const { return recovering_ && !baseFound_ && !newLogRecovered_; }
    // The rebuilt log is a new log that was never saved: its journal holds every record.
    bool IsNewLogRecovered() const { return recovering_ && newLogRecovered_; }
    // A crash journal was found cut short before it named a log or held a record: nothing was
    // rebuilt, the log opens as it is, and the journal was set aside.
    bool EmptyJournalSetAside() const { return emptyJournal_; }
    // What the recovery brought back (or why nothing was rebuilt) and what the user is to do,
    // for a window that stays until read; empty when no crash journal was found.
    std::string RecoveryNotice() const;
    // The user has not yet been shown the notice (the program shows it once per document).
    bool RecoveryNoticeDue() const { return (recovering_ || emptyJournal_) && !noticeShown_; }
    void RecoveryNoticeShown() { noticeShown_ = true; }
    const std::string& StatusText() const { return statusText_; }
    const std::string& FullPath() const { return fullPath_; }
    const std::string& BackupName() const { return backupName_; }
    const std::string& JournalPath() const { return journalPath_; }

private:
    void CheckJournal();
    // Copies a journal that recovery could not read in full to a name of its own (reported),
    // before a later store replaces it.
    void KeepJournalAside();
    // Moves a journal that holds nothing to recover out of the way, to a name of its own
    // (reported), so that the log opens as it is.
    void SetEmptyJournalAside();
    // Builds the log again from a copy found beside the path the log is now opened from
    // (its folder was moved after the crash), when the copy the journal applies to was not
    // found where the journal says.
    void RebuildBesideMovedLog(const std::string& path);
    // Puts a stored record into the journal, with any earlier one whose store could not be;
    // starts the journal when none is open. False when it could not (reported).
    bool JournalRecord(const ObsRecord& record);
    // The journal's start: the recovery header, then a journal of the records; after a
    // journal could no longer be trusted, one that holds every record of the log.
    bool StartJournal(std::vector<ObsRecord> records);
    // The copy of the log that recovery builds on: the one the journal was kept on when it is
    // there unchanged, else the newest that reads whole. False when none could be read.
    bool ReadRecoveryBase();
    // Removes the temporaries that saves of the log and of its backup copy left beside them
    // when they were killed mid-write (those of a program still running stay).
    void RemoveStaleTemporariesOfLog();
    void RotateCrashFiles();
    bool ReplaceFile(const std::string& path, const std::string& bytes, const std::string& what);
    // Replaces the files together, reporting each that could not be written.
    bool ReplaceFiles(std::vector<fw::FileReplacement>& files);
    // ReadLog that hands back the bytes read.
    bool ReadLog(const std::string& path, std::string& bytes);
    // The backup copy of the log as loaded: one that already holds the bytes read, as the save
    // that wrote the log left it, stays as it is; else it is written (a binary log as read, a
    // tagged one in the binary form).
    bool KeepBackupOfLoad(const std::string& loaded);
    // Whether the file at path holds exactly bytes, compared a block at a time as it is read.
    static bool FileHolds(const std::string& path, const std::string& bytes);
    // Writes bytes as the backup copy under name, saying so on the status window.
    bool WriteBackupBytes(const std::string& name, const std::string& bytes);
    // The index of the first record whose number is not below number (the records ascend by
    // number); RecordCount() when there is none.
    std::int32_t LowerIndexOf(std::int32_t number) const;
    // The index of the record with that number; -1 when there is none.
    std::int32_t IndexOf(std::int32_t number) const;
    bool Matches(std::int32_t index);
    void MoveNext();
    void MovePrevious();
    void ClampCursor();
    // After a save removed the marked records: the cursor on the record with that number, or
    // on the one that followed it, within the filtered set while the filter is on.
    void SettleCursorAfterRemoval(std::int32_t number);
    void RemarkRow(std::int32_t row);
    void Abort(const std::string& text);
    // What a failed read of a log's file (errno error) means, for the user.
    static std::string WhyUnreadable(int error);
    // A default file that is there but could not be read or used: said, and kept aside before
    // a save replaces it with the defaults.
    void KeepDamagedDefaultFile(const std::string& path, const std::string& said);
    // Records read after another of the same number: stored after the highest number, said.
    void KeepUnderNewNumbers(std::vector<ObsRecord>& records);

    std::string programDir_, userDir_;
    ObsRecordHeader header_;
    ObsRecordHeader defaultHeader_;
    RuravAvaviv filter_;
    std::vector<ObsRecord> records_;
    ObsRecord currentRecord_;

    std::int32_t current_ = 0;
    std::int32_t firstFiltered_ = 0;
    std::int32_t lastFiltered_ = 0;
    std::int32_t filteredCount_ = 0;
    std::int32_t position_ = 0;
    NavState nav_ = NoRecord;

    std::int32_t openState_ = 2;
    bool newLog_ = true;
    bool recovering_ = false;
    bool newRecordPending_ = false;

    std::string defaultHeaderPath_, defaultFilterPath_;
    std::string journalPath_, oldJournalPath_, recoveryHeaderPath_, oldRecoveryHeaderPath_;
    std::string fullPath_, directory_, fileName_, baseName_, extension_, backupName_;

    LogJournal journal_;
    std::string journalBytes_;  // the journal found at construction, while it is replayed
    LogJournal::Contents journalFound_;
    bool baseFound_ = false;          // recovery read the copy beneath the journal's records
    bool newLogRecovered_ = false;    // ... or the journal is a never-saved log's, whole in itself
    bool emptyJournal_ = false;       // the journal found held nothing and was set aside
    std::string recoveredLogPath_;
    std::string keptJournal_;         // where a damaged or empty journal was put
    bool journalUnkept_ = false;      // ... and it could not be: no journal replaces it
    std::int32_t recoveredRecords_ = 0;  // distinct records the journal put back
    bool noticeShown_ = false;
    // What the next journal's records apply to: the log file as last read or saved.
    LogJournal::Fingerprint baseFingerprint_;
    LogJournal::Fingerprint lastRead_;  // of the file ReadLog last read
    // The next journal must hold every record (the open one could not be continued or cut).
    bool journalWhole_ = false;
    // Stored records that are not yet in the journal (its append failed).
    std::vector<std::int32_t> unjournaled_;
    std::string statusText_;
};
