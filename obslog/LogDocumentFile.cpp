// The log document's files: reading a log, opening it, and writing the backup copy and the
// default list set and filter.
#include "obslog/LogDocument.h"

#include "obslog/LogFile.h"

#include "framework/stream/AppendFile.h"
#include "framework/stream/PStream.h"
#include "framework/stream/StringUtil.h"
#include "globals/Globals.h"
#include "ui/TStatusDlg.h"
#include "ui/UserFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

// ---- files ----------------------------------------------------------------------------------

void LogDocument::RemoveStaleTemporariesOfLog()
{
    fw::RemoveStaleTemporaries(fullPath_);
    fw::RemoveStaleTemporaries(backupName_);
}

bool LogDocument::ReplaceFile(const std::string& path, const std::string& bytes, const std::string& what)
{
    errno = 0;
    if (fw::WriteFileReplacing(path, bytes))
        return true;
    const int error = errno;
    ReportProgress("Could not write " + what + " " + path + (error ? ": " + std::string(std::strerror(error)) : ""),
                   Pinned);
    return false;
}

bool LogDocument::ReplaceFiles(std::vector<fw::FileReplacement>& files)
{
    fw::ReplaceFiles(files);
    bool all = true;
    for (const auto& f : files)
        if (!f.replaced) {
            all = false;
            ReportProgress("Could not write " + f.path + (f.error ? ": " + std::string(std::strerror(f.error)) : ""),
                           Pinned);
        }
    return all;
}

bool LogDocument::FileHolds(const std::string& path, const std::string& bytes)
{
    const int fd = ::open(fw::ResolvePathIgnoringCase(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    bool same = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && std::uint64_t(st.st_size) == bytes.size();
    char block[65536];
    std::size_t at = 0;
    while (same) {
        const ssize_t n = ::read(fd, block, sizeof block);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            same = n == 0 && at == bytes.size();
            break;
        }
        same = std::size_t(n) <= bytes.size() - at && std::memcmp(block, bytes.data() + at, std::size_t(n)) == 0;
        at += std::size_t(n);
    }
    ::close(fd);
    return same;
}

bool LogDocument::KeepBackupOfLoad(const std::string& loaded)
{
    if (FileHolds(backupName_, loaded))
        return true;
    // A log in the binary form is copied as it was read (the records in memory written again
    // would give the same bytes, or a log that reads the same); one in the older text form
    // becomes a binary backup.
    return LogFile::IsBinary(loaded) ? WriteBackupBytes(backupName_, loaded) : WriteBackup(backupName_);
}

bool LogDocument::ReadLog(const std::string& path)
{
    std::string bytes;
    return ReadLog(path, bytes);
}

bool LogDocument::ReadLog(const std::string& path, std::string& bytes)
{
    ReportProgress("Opening " + path, CaptionAndLine, 0);
    records_.clear();
    if (!fw::ReadWholeFile(path, bytes)) {
        Abort("Error Opening Log File " + path + ": " + WhyUnreadable(errno));
        return false;
    }
    lastRead_ = LogJournal::FingerprintOf(bytes);
    // Room for as many records as the file could hold, never more.
    records_.reserve(std::min<std::size_t>(bytes.size() / ObsRecord::MinBinarySize(), kMaxRecords));

    LogFile::Sink sink;
    TStatusDlg* status = StatusWindow;
    sink.count = [&](std::int32_t count, bool tagged) {
        if (tagged)
            ReportProgress("Log Has " + std::to_string(count) + " Records", LineOnly);
    };
    // A record whose number an earlier one of the file already has is kept too, under a new
    // number once the file is read: an overwrite would lose it at the next save.
    std::vector<ObsRecord> sameNumber;
    sink.record = [&](std::int32_t i, std::int32_t count, ObsRecord& record) {
        if (status)
            status->StepProgress(static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(count), 1);
        // A file's records come in ascending number, each after the last one read.
        if (records_.empty() || record.number > records_.back().number)
            records_.push_back(std::move(record));
        else if (IndexOf(record.number) >= 0)
            sameNumber.push_back(record);
        else
            ApplyRecord(record, false);
    };
    // The log's lists are the file's alone: a list read from the binary form adds to what it
    // holds, so it starts empty, not as the default lists a new log starts with (whose entries
    // would take the place of the file's of the same id or text).
    ObsRecordHeader header;
    const LogFile::ReadResult result = LogFile::Decode(bytes, header, filter_, sink);
    if (result.error != LogFile::Error::NotALog && result.error != LogFile::Error::Header)
        header_ = header;
    KeepUnderNewNumbers(sameNumber);
    switch (result.error) {
    case LogFile::Error::NotALog:
        Abort("Error Reading Log Header: " + path + (bytes.empty() ? " is empty" : " is not an observing log"));
        return false;
    case LogFile::Error::Header:
        Abort("Error Reading Log Header");
        return false;
    case LogFile::Error::Filter:
        Abort("Error Reading Log Filter");
        return false;
    case LogFile::Error::Record:
        Abort("Error Reading Log Record # " + std::to_string(result.recordIndex));
        return false;
    case LogFile::Error::None:
        break;
    }
    newLog_ = false;
    SetDirty(false);
    openState_ = 1;
    filter_.active = 0;
    ApplyFilter();
    ReportProgress("Report Successfully Opened", CaptionAndLine);
    return true;
}

std::string LogDocument::WhyUnreadable(int error)
{
    return UserFile::WhyUnreadable(error, "log file", "larger than 1 GB, far more than any observing log");
}

void LogDocument::KeepDamagedDefaultFile(const std::string& path, const std::string& said)
{
    ReportProgress(said, Pinned);
    const std::string kept = fw::KeepDamagedFile(fw::ResolvePathIgnoringCase(path));
    ReportProgress(kept.empty() ? "    It could not be kept aside under another name"
                                : "    The damaged file is kept as " + kept,
                   Pinned);
}

void LogDocument::KeepUnderNewNumbers(std::vector<ObsRecord>& records)
{
    if (records.empty())
        return;
    ReportProgress(std::to_string(records.size()) + (records.size() == 1 ? " record has" : " records have") +
                       " the number of another record in the log; each is kept under a new number:",
                   Pinned);
    constexpr std::size_t kLinesSaid = 20;
    std::int32_t nextFree = 1;  // the search for a free number, when none is left above the highest
    for (std::size_t i = 0; i < records.size(); ++i) {
        ObsRecord& record = records[i];
        const std::int32_t number = record.number;
        const std::int32_t highest = HighestRecordNumber();
        if (highest < std::numeric_limits<std::int32_t>::max()) {
            record.number = highest + 1;
        } else {
            while (IndexOf(nextFree) >= 0)
                ++nextFree;
            record.number = nextFree;
        }
        ApplyRecord(record, false);
        if (i < kLinesSaid)
            ReportProgress("    record " + std::to_string(number) + " \"" + record.name + "\" is now record " +
                               std::to_string(record.number),
                           LineOnly);
    }
    if (records.size() > kLinesSaid)
        ReportProgress("    and " + std::to_string(records.size() - kLinesSaid) + " more", LineOnly);
}

bool LogDocument::Open(int /*mode*/, const std::string& path)
{
    if (recovering_) {
        // The log may have been moved since the crash: the copy beneath the journal's records
        // is looked for beside the path it is opened from now, and a rebuild that stays
        // partial goes beside that path too, where its folder is known to be.
        const std::string opened = path.empty() ? GetDocPath() : path;
        RebuildBesideMovedLog(opened);
        std::string directory = directory_.empty() ? userDir_ : directory_;
        const auto slash = opened.find_last_of('/');
        if (!baseFound_ && slash != std::string::npos)
            directory = opened.substr(0, slash + 1);
        SetTitle(kRecoveryTitle);
        SetDocPath(directory + kRecoveryTitle);
        return true;
    }
    if (openState_ == 1)
        return true;
    std::string source = path;
    if (source.empty()) {
        if (GetDocPath().empty())
            return false;
        source = GetDocPath();
    }
    BackupFileName(source);
    RemoveStaleTemporariesOfLog();
    std::string loaded;
    if (!ReadLog(fullPath_, loaded))
        return false;
    // The backup copy matches the log as loaded, so that a crash from now on is recovered from
    // it and the journal, which applies to the log as read. The recovery header is written when
    // the journal starts, the only time recovery reads it.
    baseFingerprint_ = lastRead_;
    journalWhole_ = false;
    unjournaled_.clear();
    KeepBackupOfLoad(loaded);
    ReportProgress("GOOD LOAD", GaugeThenHide, 100);
    filter_.active = 0;
    ApplyFilter();
    NavigationState();
    return true;
}

bool LogDocument::WriteBackup(const std::string& name)
{
    return WriteBackupBytes(name, LogFile::Encode(header_, filter_, records_, false));
}

bool LogDocument::WriteBackupBytes(const std::string& name, const std::string& bytes)
{
    ReportProgress("Creating Backup File :" + name, CaptionAndLine);
    const bool ok = ReplaceFile(name, bytes, "the backup copy");
    if (ok)
        ReportProgress("Backup file complete", CaptionAndLine);
    return ok;
}

bool LogDocument::WriteDefaultHeader()
{
    BackupFileName();
    fw::omstream out;
    defaultHeader_.Write(out);
    return ReplaceFile(defaultHeaderPath_, out.str(), "the default header");
}

bool LogDocument::WriteDefaultFilter()
{
    fw::omstream out;
    filter_.Write(out);
    return ReplaceFile(defaultFilterPath_, out.str(), "the default filter");
}
