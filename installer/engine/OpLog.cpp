#include "installer/engine/OpLog.h"

#include "framework/sys/WinFileSystem.h"
#include "installer/support/StdioFile.h"
#include "installer/support/CheckFailed.h"
#include "installer/support/FilePath.h"
#include "installer/support/PathBuffer.h"

#include <cstring>

namespace kw {

LogSink& NullLogSink()
{
    static LogSink sink;
    return sink;
}

bool OpLogHeader::Write(PortableWriter& w) const
{
    return w.WriteInt(dialogMode) && w.WriteInt(languageIndex) && w.WriteRaw4(scriptWord1) &&
           w.WriteRaw4(scriptWord2) && w.WriteRaw4(stepMilliseconds) && w.WriteString(productName);
}

bool OpLogHeader::Read(PortableReader& r)
{
    return r.ReadInt(dialogMode) && r.ReadInt(languageIndex) && r.ReadRaw4(scriptWord1) &&
           r.ReadRaw4(scriptWord2) && r.ReadRaw4(stepMilliseconds) && r.ReadString(productName);
}

namespace {
std::function<void()>& AppendHook()
{
    static std::function<void()> hook;
    return hook;
}
} // namespace

void OpLog::SetAppendHook(std::function<void()> hook) { AppendHook() = std::move(hook); }

OpLog::~OpLog() { Close(); }

bool OpLog::CreateOrResume(const OpLogHeader& header, const char* directory)
{
    Close();
    PathBuffer path;
    OpLogContents left;
    if (JoinPath(path, directory, kRunningLogName) && ReadOpLogFile(path.Text(), left) == OpLogReadResult::kOk &&
        std::strcmp(left.header.productName.Text(), header.productName.Text()) == 0) {
        file_ = fw::WinFileSystem::Open(path.Text(), "ab");
        if (file_) {
            path_ = path.Text();
            whole_ = FileLength(path_.c_str());
            open_ = true;
            failed_ = false;
            return true;
        }
    }
    return Create(header, directory);
}

bool OpLog::MoveTo(const std::string& target, bool join)
{
    if (!file_ || std::fflush(file_) != 0) return false;
    if (!join) {
        if (fw::WinFileSystem::Exists(target)) return false;
        std::fclose(file_);
        file_ = nullptr;
        // A rename: at every moment the log is whole under one of its two names.
        const bool moved = fw::WinFileSystem::MoveFile(path_, target);
        if (moved) path_ = target;
        file_ = fw::WinFileSystem::Open(path_, "ab");
        if (!file_) failed_ = true; // the records to come have nowhere to go
        return moved && file_;
    }
    std::string bytes, joined;
    const size_t header = ReadWholeFile(path_.c_str(), bytes) == WholeFileRead::kOk ? OpLogHeaderSize(bytes) : 0;
    if (!header || ReadWholeFile(target.c_str(), joined) != WholeFileRead::kOk || !OpLogHeaderSize(joined) ||
        !fw::WinFileSystem::ReplaceFile(target, joined + bytes.substr(header)))
        return false;
    FILE* next = fw::WinFileSystem::Open(target, "ab");
    if (!next) {
        fw::WinFileSystem::ReplaceFile(target, joined);
        return false;
    }
    std::fclose(file_);
    fw::WinFileSystem::DeleteFile(path_);
    file_ = next;
    path_ = target;
    whole_ = static_cast<long>(joined.size() + bytes.size() - header);
    return true;
}

bool OpLog::Create(const OpLogHeader& header, const char* directory)
{
    Close();
    PathBuffer dir, path;
    if (directory) {
        if (!dir.SetText(directory)) return false;
    } else if (!ModuleDirectory(dir)) {
        return false;
    }
    if (!JoinPath(path, dir.Text(), kRunningLogName)) return false;
    file_ = fw::WinFileSystem::Open(path.Text(), "wb");
    if (!file_) return false;
    path_ = path.Text();
    StdioSink sink(file_);
    PortableWriter w(sink, false);
    if (!header.Write(w) || std::fflush(file_) != 0) {
        Close();
        return false;
    }
    whole_ = std::ftell(file_);
    open_ = true;
    failed_ = false;
    return true;
}

void OpLog::Close()
{
    Flush();
    grouping_ = false;
    if (file_) std::fclose(file_);
    file_ = nullptr;
    open_ = false;
}

void OpLog::SetState(int state)
{
    if (state >= 0 && state <= 2) state_ = state;
}

void OpLog::Append(OpLogRecord& record)
{
    // A record that cannot be written is not reported here: the log has failed (Failed), and
    // the install stops at the end of the change's event.
    if (!open_) return;
    record.SetState(state_);
    // One write of whole records, flushed at once: a run killed at any moment leaves whole
    // records behind, and all the records of one change or none.
    MemorySink sink;
    PortableWriter w(sink, false);
    record.Write(w);
    pending_ += sink.Bytes();
    if (!grouping_) Flush();
}

void OpLog::BeginChange() { grouping_ = true; }

void OpLog::EndChange()
{
    grouping_ = false;
    Flush();
}

void OpLog::Flush()
{
    if (pending_.empty() || !open_) return;
    // The file holds whole records only: a write that fails is cut off again and written
    // once more through a new stream (a passing fault, such as one refused write); when that
    // fails too the records wait for the next flush and the log has failed.
    if (!WritePending() && !(Reopen() && WritePending())) {
        Reopen();
        failed_ = true;
        return;
    }
    pending_.clear();
    if (AppendHook()) AppendHook()();
}

bool OpLog::WritePending()
{
    if (!file_) return false;
    if (std::fwrite(pending_.data(), 1, pending_.size(), file_) != pending_.size() || std::fflush(file_) != 0)
        return false;
    whole_ += static_cast<long>(pending_.size());
    return true;
}

bool OpLog::Reopen()
{
    if (file_) std::fclose(file_);
    file_ = nullptr;
    if (!SetFileLength(path_.c_str(), whole_)) return false;
    file_ = fw::WinFileSystem::Open(path_, "ab");
    return file_ != nullptr;
}

void OpLog::Strings(OpType type, const char* a, const char* b)
{
    // A type whose record holds more than texts is a mistake here: reported, and nothing logged.
    std::unique_ptr<StringsRecord> r = CreateStringsRecord(type);
    CheckFailed("OPLOG", __LINE__, r != nullptr);
    if (!r) return;
    r->Text(0).Assign(a);
    if (b) r->Text(1).Assign(b);
    Append(*r);
}

void OpLog::DirectoryCreated(const char* p) { Strings(OpType::kDirectoryCreated, p); }
void OpLog::DirectoryRemoved(const char* p) { Strings(OpType::kDirectoryRemoved, p); }
void OpLog::FileMoved(const char* from, const char* to) { Strings(OpType::kFileMoved, from, to); }
void OpLog::FileDeleted(const char* p) { Strings(OpType::kFileDeleted, p); }
void OpLog::FileCreated(const char* p) { Strings(OpType::kFileCreated, p); }
void OpLog::IniSectionCreated(const char* f, const char* s) { Strings(OpType::kIniSectionCreated, f, s); }
void OpLog::IniSectionDeleted(const char* f, const char* s) { Strings(OpType::kIniSectionDeleted, f, s); }
void OpLog::GroupCreated(const char* g) { Strings(OpType::kGroupCreated, g); }
void OpLog::ItemCreated(const char* g, const char* i) { Strings(OpType::kItemCreated, g, i); }
void OpLog::GroupDeleted(const char* g) { Strings(OpType::kGroupDeleted, g); }
void OpLog::FontInstalled(const char* p) { Strings(OpType::kFontInstalled, p); }

void OpLog::FileExtended(const char* path, uint32_t formerLength)
{
    FileExtendedRecord r;
    r.Text(0).Assign(path);
    r.length = formerLength;
    Append(r);
}

void OpLog::AttributesChanged(const char* path, uint32_t former, uint32_t current)
{
    AttributesChangedRecord r;
    r.Text(0).Assign(path);
    r.former = former;
    r.current = current;
    Append(r);
}

namespace {
void FillIni(IniEntryRecord& r, const char* f, const char* s, const char* e, const char* v, int i)
{
    r.file.Assign(f);
    r.section.Assign(s);
    r.entry.Assign(e);
    if (v) r.value.Assign(v);
    r.index = i;
}
} // namespace

void OpLog::IniEntryCreated(const char* f, const char* s, const char* e, int i)
{
    IniEntryRecord r(OpType::kIniEntryCreated);
    FillIni(r, f, s, e, nullptr, i);
    Append(r);
}

void OpLog::IniEntryDeleted(const char* f, const char* s, const char* e, const char* v, int i)
{
    IniEntryRecord r(OpType::kIniEntryDeleted);
    FillIni(r, f, s, e, v, i);
    Append(r);
}

void OpLog::IniEntryChanged(const char* f, const char* s, const char* e, const char* v, int i)
{
    IniEntryRecord r(OpType::kIniEntryChanged);
    FillIni(r, f, s, e, v, i);
    Append(r);
}

void OpLog::ItemDeleted(const char* group, const unsigned char* record)
{
    ItemDeletedRecord r;
    r.group.Assign(group);
    std::memcpy(r.item, record, sizeof r.item);
    Append(r);
}

void OpLog::RegKeyCreated(const RegKey& key)
{
    RegistryRecord r(OpType::kRegKeyCreated);
    r.key = key;
    Append(r);
}

void OpLog::RegKeyDeleted(const RegKey& key)
{
    RegistryRecord r(OpType::kRegKeyDeleted);
    r.key = key;
    Append(r);
}

void OpLog::RegValueCreated(const RegKey& key, const char* name)
{
    RegistryRecord r(OpType::kRegValueCreated);
    r.key = key;
    r.name.Assign(name);
    Append(r);
}

void OpLog::Value(OpType type, const RegKey& key, const char* name, uint32_t valueType,
                  uint32_t size, const void* data)
{
    RegistryRecord r(type);
    r.key = key;
    r.name.Assign(name);
    r.valueType = valueType;
    const auto* bytes = static_cast<const unsigned char*>(data);
    if (bytes) r.data.assign(bytes, bytes + size);
    Append(r);
}

void OpLog::RegValueChanged(const RegKey& k, const char* n, uint32_t t, uint32_t s, const void* d)
{
    Value(OpType::kRegValueChanged, k, n, t, s, d);
}

void OpLog::RegValueDeleted(const RegKey& k, const char* n, uint32_t t, uint32_t s, const void* d)
{
    Value(OpType::kRegValueDeleted, k, n, t, s, d);
}

void OpLog::DataBlock(int value, int size, const void* data)
{
    DataBlockRecord r;
    r.value = value;
    const auto* bytes = static_cast<const unsigned char*>(data);
    if (bytes && size > 0) r.data.assign(bytes, bytes + size);
    Append(r);
}

// --- reading -------------------------------------------------------------------------------

size_t OpLogHeaderSize(const std::string& bytes)
{
    MemorySource source(bytes);
    PortableReader r(source, false);
    OpLogHeader header;
    return header.Read(r) ? source.Position() : 0;
}

OpLogReadResult ReadOpLog(const std::string& bytes, OpLogContents& out)
{
    out.records.clear();
    MemorySource source(bytes);
    PortableReader r(source, false);
    if (!out.header.Read(r)) return OpLogReadResult::kBadData;
    std::vector<OpLogRecordPtr> records;
    while (source.Position() < bytes.size()) {
        int type;
        if (!r.ReadInt(type)) return OpLogReadResult::kBadData;
        OpLogRecordPtr record = CreateOpLogRecord(type);
        if (!record || !record->Read(r, bytes.size() - source.Position()))
            return OpLogReadResult::kBadData;
        if (record->State() != 2) records.push_back(std::move(record));
    }
    out.records = std::move(records);
    return OpLogReadResult::kOk;
}

OpLogReadResult ReadOpLogFile(const char* path, OpLogContents& out)
{
    std::string bytes;
    switch (ReadWholeFile(path, bytes)) {
    case WholeFileRead::kCannotOpen: return OpLogReadResult::kCannotOpen;
    case WholeFileRead::kReadError: return OpLogReadResult::kBadData;
    case WholeFileRead::kOk: break;
    }
    return ReadOpLog(bytes, out);
}

bool LoadOpLog(const char* path, OpLogContents& out)
{
    switch (ReadOpLogFile(path, out)) {
    case OpLogReadResult::kOk: return true;
    case OpLogReadResult::kCannotOpen: Report("Unable to open %s", path); return false;
    case OpLogReadResult::kBadData: Report("Log file contains bad data"); return false;
    }
    return false;
}

std::string NumberedLogName(int number)
{
    char name[24];
    std::snprintf(name, sizeof name, "kwlog3.%03d", number);
    return name;
}

} // namespace kw
