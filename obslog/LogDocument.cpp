// The log document's construction (the default list set and filter, then a look for a crash
// journal), its status reports, names and properties, and adding and finding records.
#include "obslog/LogDocument.h"

#include "framework/stream/StateReset.h"
#include "framework/gui/MessageBox.h"
#include "framework/stream/AppendFile.h"
#include "framework/stream/PStream.h"
#include "framework/stream/StringUtil.h"
#include "globals/Globals.h"
#include "ui/TStatusDlg.h"

#include <algorithm>
#include <cerrno>
#include <new>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

// The text GetProperty copies out for the DocumentName property.
const char* const LogDocument::kDocumentName = "Obslog Document";
const char* const LogDocument::kRecoveryTitle = "RECOVERY.LOG";
namespace {

// Set by ThrowInNextConstructionForTest and cleared by the constructor before it throws, so
// exactly one later construction fails.
bool gThrowInNextConstruction = false;
const fw::StateReset resetThrow{[] { gThrowInNextConstruction = false; }};

} // namespace

void LogDocument::ThrowInNextConstructionForTest() { gThrowInNextConstruction = true; }

// ---- construction ---------------------------------------------------------------------------

LogDocument::LogDocument(const std::string& programDir, const std::string& userDir)
    : programDir_(fw::WithTrailingSlash(programDir.empty() ? ProgramDirectory : programDir)),
      userDir_(fw::WithTrailingSlash(userDir.empty() ? UserDirectory : userDir))
{
    // Any exception in the body lands in the catch at the end, which shows a message box, so the
    // constructor itself never throws; members set before the throw keep their values.
    try {
        // Clears the observed mark of rows 0 to 13499; rows above kMaxMarkedRow change nothing and
        // answer false.
        for (int row = 0; row < kCatalogueRows; ++row)
            ClearLogEntryBit(row);
        defaultHeaderPath_ = userDir_ + "DEFAULT.HDR";
        defaultFilterPath_ = userDir_ + "DEFAULT.FLT";
        // The crash files live in the program directory, while the default header and filter live
        // in the user directory.
        journalPath_ = programDir_ + "LOGMDFY.TMP";
        oldJournalPath_ = programDir_ + "LOGMDFY.~MP";
        recoveryHeaderPath_ = programDir_ + "LOGHDR.TMP";
        oldRecoveryHeaderPath_ = programDir_ + "LOGHDR.~MP";
        // A save killed mid-write leaves its temporary beside the file; it goes before the
        // files are read.
        for (const std::string* path :
             {&defaultHeaderPath_, &defaultFilterPath_, &journalPath_, &recoveryHeaderPath_, &oldRecoveryHeaderPath_})
            fw::RemoveStaleTemporaries(*path);

        char cwd[4096];
        // When getcwd fails, the reported directory is empty.
        ReportProgress(std::string("Document Directory = ") + (::getcwd(cwd, sizeof cwd) ? cwd : ""), CaptionAndLine);
        ReportProgress("Attempting to open DEFAULT.HDR", CaptionAndLine);
        try {
            std::string bytes;
            // errno separates a missing file, which is only reported, from one that is there but
            // unreadable, which is kept aside so a later save of the defaults does not replace it.
            if (!fw::ReadWholeFile(defaultHeaderPath_, bytes)) {
                if (errno == ENOENT)
                    ReportProgress("DEFAULT.HDR file not found", CaptionAndLine);
                else
                    KeepDamagedDefaultFile(defaultHeaderPath_, "DEFAULT.HDR not read: " + WhyUnreadable(errno));
            } else {
                ReportProgress("DEFAULT.HDR file found", CaptionAndLine);
                ObsRecordHeader read;
                fw::imstream in(bytes);
                read.Read(in);
                // The binary form is used only when its version is the current one; otherwise the
                // same bytes are parsed again as the tagged text form.
                bool ok = read.Version() == ObsRecordHeader::kVersion;
                if (!ok) {
                    ReportProgress("Old Version of DEFAULT.HDR found", Pinned);
                    ReportProgress("   Converting...", Pinned);
                    // Reset first, so fields half-read by the failed binary read do not carry into
                    // the tagged read.
                    read = ObsRecordHeader();
                    std::istringstream text(bytes);
                    read.ReadTagged(text);
                    ok = read.Valid() == 1;
                }
                if (ok) {
                    // If neither form was accepted, defaultHeader_ keeps its default-constructed
                    // value.
                    defaultHeader_ = read;
                    ReportProgress("DEFAULT.HDR read OK", CaptionAndLine);
                } else {
                    KeepDamagedDefaultFile(defaultHeaderPath_, "DEFAULT.HDR not valid");
                }
            }
        } catch (const std::bad_alloc&) {
            // Only memory exhaustion is caught here; any other exception skips the filter and the
            // journal check and goes to the outer catch.
            ReportProgress("Insufficient memory to read DEFAULT.HDR", CaptionAndLine);
        }
        // The log header starts as a copy of the default header, whether or not DEFAULT.HDR was
        // read.
        header_ = defaultHeader_;

        try {
            std::string bytes;
            if (!fw::ReadWholeFile(defaultFilterPath_, bytes)) {
                if (errno == ENOENT)
                    ReportProgress("DEFAULT.FLT file not found", CaptionAndLine);
                else
                    KeepDamagedDefaultFile(defaultFilterPath_, "DEFAULT.FLT not read: " + WhyUnreadable(errno));
            } else {
                RuravAvaviv read;
                fw::imstream in(bytes);
                read.Read(in);
                // A binary read that does not leave valid at 1 is retried on the same bytes as
                // text, from a fresh filter.
                if (read.valid != 1) {
                    ReportProgress("DEFAULT.FLT possible old version", Pinned);
                    ReportProgress("    Converting...", Pinned);
                    read = RuravAvaviv();
                    std::istringstream text(bytes);
                    read.ReadText(text);
                }
                if (read.valid != 1) {
                    KeepDamagedDefaultFile(defaultFilterPath_, "DEFAULT.FLT bad read");
                    ReportProgress("    Fixing...", Pinned);
                } else {
                    filter_ = read;
                    // A filter loaded from disk always starts switched off.
                    filter_.active = 0;
                    ReportProgress("DEFAULT.FLT read OK", CaptionAndLine);
                }
            }
        } catch (const std::bad_alloc&) {
            ReportProgress("Non Fatal Error initializing DEFAULT.FLT stream", Pinned);
        }

        // The throw reaches the outer catch, so CheckJournal and the completion report are
        // skipped.
        if (gThrowInNextConstruction) {
            gThrowInNextConstruction = false;
            throw std::runtime_error("construction failed for a test");
        }
        // Journal recovery runs only after both default files have been dealt with.
        CheckJournal();
        ReportProgress("Document initialization complete", CaptionAndLine);
    } catch (...) {
        fw::MessageBox(nullptr, "Exception in Log Constructor", "", fw::MB_OK | fw::MB_ICONSTOP);
    }
}

LogDocument::~LogDocument()
{
    // The journal is closed and the records are dropped before the crash files are renamed to
    // their previous-generation names.
    journal_.Close();
    records_.clear();
    RotateCrashFiles();
}

// ---- status ---------------------------------------------------------------------------------

void LogDocument::ReportProgress(const std::string& text, int mode, int value)
{
    // Every mode except GaugeThenHide updates statusText_, and LineOnly does so only for value -1.
    // For example, LineOnly with value 40 only moves the gauge, and statusText_ keeps its text.
    const bool line = mode != GaugeThenHide && (mode != LineOnly || value == -1);
    if (line)
        statusText_ = text;
    TStatusDlg* status = StatusWindow;
    // statusText_ has already been updated, so the text is kept even when no status window exists.
    if (!status)
        return;
    switch (mode) {
    case CaptionAndLine:
    case Pinned:
        status->ShowAndActivate();
        status->SetCaption(text);
        status->Message(text);
        // The default value -1 leaves the gauge as it is.
        if (value >= 0)
            status->SetGauge(static_cast<std::uint32_t>(value));
        if (mode == Pinned)
            status->SetKeepOpen(true);
        break;
    case GaugeThenHide:
        if (value >= 0)
            status->SetGauge(static_cast<std::uint32_t>(value));
        status->HideUnlessPinned();
        break;
    // LineOnly and any mode not listed above.
    default:
        if (value == -1)
            status->Message(text, false);
        else
            status->SetGauge(static_cast<std::uint32_t>(value));
        break;
    }
}

void LogDocument::Abort(const std::string& text)
{
    ReportProgress(text, CaptionAndLine);
    // A second, pinned report keeps the window open with the gauge at 100.
    ReportProgress("ABORTING", Pinned, 100);
}

// ---- names ----------------------------------------------------------------------------------

bool LogDocument::BackupFileName(const std::string& path)
{
    // "[^.]+" takes the first run of non-dots, while the extension starts at the last dot. For
    // example, "/logs/m31.v2.log" gives directory "/logs/", base "m31", extension ".log" and
    // backup "/logs/m31.~og". For ".log", the base is "log".
    static const std::regex base("[^.]+");
    fullPath_ = path.empty() ? GetDocPath() : path;
    const auto slash = fullPath_.find_last_of('/');
    directory_ = slash == std::string::npos ? std::string() : fullPath_.substr(0, slash + 1);
    fileName_ = slash == std::string::npos ? fullPath_ : fullPath_.substr(slash + 1);
    std::smatch match;
    baseName_ = std::regex_search(fileName_, match, base) ? match.str() : std::string();
    const auto dot = fileName_.find_last_of('.');
    extension_ = dot == std::string::npos ? std::string() : fileName_.substr(dot);
    backupName_ = directory_ + baseName_ + ".~og";
    return true;
}
// ---- properties -----------------------------------------------------------------------------

int LogDocument::FindProperty(const std::string& name)
{
    // Only the exact name maps to DocumentName; every other name goes to the base class.
    return name == "Document Name" ? DocumentName : fw::FileDocument::FindProperty(name);
}

int LogDocument::PropertyFlags(int index)
{
    return index == DocumentName ? fw::pfGetText | fw::pfConstant : fw::FileDocument::PropertyFlags(index);
}

std::string LogDocument::PropertyName(int index)
{
    return index == DocumentName ? "Document Name" : fw::FileDocument::PropertyName(index);
}

int LogDocument::GetProperty(int index, char* buffer, int size)
{
    // The answer is whatever CopyPropertyText returns for the fixed kind name.
    if (index == DocumentName)
        return CopyPropertyText(kDocumentName, buffer, size);
    return fw::FileDocument::GetProperty(index, buffer, size);
}

bool LogDocument::SetProperty(int index, const std::string& value)
{
    // DocumentName is flagged constant here, so every index is handed to the base class.
    return fw::FileDocument::SetProperty(index, value);
}

// ---- records --------------------------------------------------------------------------------

std::int32_t LogDocument::LowerIndexOf(std::int32_t number) const
{
    // By number alone: a whole record as the key would read the clock for its default date.
    const auto it = std::lower_bound(records_.begin(), records_.end(), number,
                                     [](const ObsRecord& r, std::int32_t n) { return r.number < n; });
    return static_cast<std::int32_t>(it - records_.begin());
}

std::int32_t LogDocument::IndexOf(std::int32_t number) const
{
    const std::int32_t index = LowerIndexOf(number);
    // Returns -1 both past the end and when the lower bound holds a higher number, e.g. number 5
    // among records 3, 7.
    if (index == RecordCount() || records_[static_cast<std::size_t>(index)].number != number)
        return -1;
    return index;
}

// index must lie within records_; nothing here checks it.
bool LogDocument::Matches(std::int32_t index) { return filter_.Match(records_[static_cast<std::size_t>(index)]); }

bool LogDocument::ApplyRecord(const ObsRecord& record, bool report)
{
    // An invalid record changes nothing.
    if (!record.IsValid())
        return false;
    // Inserting at the lower bound keeps the records ascending by number, which LowerIndexOf's
    // binary search relies on.
    const auto it = records_.begin() + LowerIndexOf(record.number);
    if (it == records_.end() || it->number != record.number) {
        records_.insert(it, record);
        // An insert leaves the dirty flag as it is, while an overwrite below sets it.
        if (report)
            ReportProgress("Adding New Record No." + std::to_string(record.number), CaptionAndLine);
    } else {
        *it = record;
        SetDirty(true);
        if (report)
            ReportProgress("Modified Record No." + std::to_string(record.number), CaptionAndLine);
    }
    return true;
}

// The records ascend by number, so the last one holds the highest; an empty log answers 0, which
// makes the first new record number 1.
std::int32_t LogDocument::HighestRecordNumber() const { return records_.empty() ? 0 : records_.back().number; }

bool LogDocument::SetDeletionMark(std::int32_t index, bool marked)
{
    // An out-of-range index answers false and leaves the document clean.
    if (index < 0 || index >= RecordCount())
        return false;
    records_[static_cast<std::size_t>(index)].SetDeletionMark(marked);
    SetDirty(true);
    return true;
}
std::optional<ObsRecord> LogDocument::AddRecord(bool go)
{
    // Marks the log open even when the record limit turns the add away.
    openState_ = 1;
    if (RecordCount() >= kMaxRecords) {
        ReportProgress("At Windows 16-bit Memory Limitation", CaptionAndLine);
        ReportProgress(std::to_string(kMaxRecords) + " Record Limit: save and open new log", CaptionAndLine);
        return std::nullopt;
    }
    ObsRecord record;
    // Records 1, 2 and 7 give the new record number 8; since it exceeds every number, push_back
    // keeps the order.
    record.number = HighestRecordNumber() + 1;
    // -1 means no NGC/IC cross-reference.
    record.crossRef = -1;
    record.name = "New Entry...";
    records_.push_back(record);
    newRecordPending_ = true;
    SetDirty(true);
    if (go)
        GoToRecord(record);
    // The caller gets a copy of the record, not the stored element.
    return record;
}
