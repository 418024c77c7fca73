#include "installer/engine/OpLogRecord.h"

#include "installer/support/CheckFailed.h"
#include "installer/support/ResString.h"

#include <cctype>
#include <cstring>
#include <new>

namespace kw {

namespace {

std::string Number(long long v) { return std::to_string(v); }

bool ReadBoundedBlock(PortableReader& r, uint32_t size, size_t available,
                      std::vector<unsigned char>& data)
{
    // The stored size is only believed when the file still holds that many bytes.
    if (size > available) return false;
    try {
        data.assign(size, 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return size == 0 || r.ReadBlock(data.data(), static_cast<long>(size));
}

UndoResult Done(bool ok) { return ok ? UndoResult::kUndone : UndoResult::kFailed; }

const char* S(const StringsRecord& r, int i) { return r.Text(i).Text(); }

// Asks whether to remove a container that still holds something; No, the default, keeps it.
bool AskKeep(UndoOperations& ops, int textId, const char* value, int captionId)
{
    std::string text = FormatWithValues(ResText(textId).c_str(), {value});
    return ops.Ask(text.c_str(), ResText(captionId).c_str(), nullptr, nullptr, 2) != 1;
}

UndoResult UndoDirectoryCreated(UndoOperations& ops, const StringsRecord& r)
{
    // The newer records have taken out what the install put inside. Whatever is left is a
    // file or directory that the log keeps, or one that the user (or the installed program
    // for the user) made: the directory stays with it, without a question.
    if (ops.DirectoryNotEmpty(S(r, 0))) return UndoResult::kKept;
    return Done(ops.RemoveDirectoryTree(S(r, 0)));
}

UndoResult UndoFileCreated(UndoOperations& ops, const StringsRecord& r)
{
    if (ops.FileKept(S(r, 0))) return UndoResult::kKept;
    int count = ops.SharedDllCount(S(r, 0));
    if (count <= 0) return Done(ops.DeleteFile(S(r, 0)));
    if (count == 1) {
        std::string text = FormatWithValues(ResText(4).c_str(), {S(r, 0)});
        std::string first = ResText(68), second = ResText(67);
        if (ops.Ask(text.c_str(), ResText(70).c_str(), first.c_str(), second.c_str(), 1) == 1) {
            ops.SettleSharedCount(S(r, 0), true);
            return UndoResult::kKept;
        }
        ops.DeleteSharedDllValue(S(r, 0));
        ops.SettleSharedCount(S(r, 0), false);
        return Done(ops.DeleteFile(S(r, 0)));
    }
    ops.ReleaseSharedDllRef(S(r, 0));
    ops.SettleSharedCount(S(r, 0), false);
    return UndoResult::kUndone;
}

UndoResult UndoSectionCreated(UndoOperations& ops, const StringsRecord& r)
{
    if (ops.IniSectionHasEntries(S(r, 0), S(r, 1)) && AskKeep(ops, 145, S(r, 1), 146)) {
        ops.KeepFile(S(r, 0)); // the file that the install made for the section stays with it
        return UndoResult::kKept;
    }
    return Done(ops.DeleteIniSection(S(r, 0), S(r, 1)));
}

UndoResult UndoGroupCreated(UndoOperations& ops, const StringsRecord& r)
{
    if (ops.GroupHasItems(S(r, 0)) && AskKeep(ops, 147, S(r, 0), 148)) return UndoResult::kKept;
    return Done(ops.DeleteGroup(S(r, 0)));
}

UndoResult UndoDirectoryRemoved(UndoOperations& ops, const StringsRecord& r) { return Done(ops.MakeDirectory(S(r, 0))); }
UndoResult UndoFileMoved(UndoOperations& ops, const StringsRecord& r)
{
    // Moved back already (by a run cut short before it could note it): the file is at its
    // former place and nothing stands where it was moved to.
    if (!ops.FileExists(S(r, 1)) && ops.FileExists(S(r, 0))) return UndoResult::kUndone;
    return Done(ops.MoveFile(S(r, 1), S(r, 0)));
}
UndoResult UndoSectionDeleted(UndoOperations& ops, const StringsRecord& r)
{
    return Done(ops.AddIniSection(S(r, 0), S(r, 1)));
}
UndoResult UndoItemCreated(UndoOperations& ops, const StringsRecord& r)
{
    return Done(ops.DeleteProgmanItem(S(r, 0), S(r, 1)));
}
UndoResult UndoGroupDeleted(UndoOperations& ops, const StringsRecord& r) { return Done(ops.CreateGroup(S(r, 0))); }
UndoResult UndoFontInstalled(UndoOperations& ops, const StringsRecord& r) { return Done(ops.RemoveFont(S(r, 0))); }

// The record class of a type: the fields after the type and state words (none: not a type).
enum class RecordClass {
    kNone, kStrings, kFileExtended, kAttributesChanged, kIniEntry, kItemDeleted, kRegistry, kDataBlock
};

using StringsUndo = UndoResult (*)(UndoOperations&, const StringsRecord&);

struct TypeRow {
    OpType type;
    RecordClass recordClass;
    // The texts the record holds: its strings; for INI entries file, section, entry and the
    // former value; for registry values the value's name.
    int strings;
    // Language string ids: the type's name (156 + type), its summary text and its detail text.
    int name, summary, detail;
    // A strings record: the text its summary names, and how the change is undone (none: it fails).
    int summaryString;
    StringsUndo undo;
    bool undoable;
};

using T = OpType;
using C = RecordClass;

// Every type, in type order.
constexpr TypeRow kTypes[] = {
    {T::kDirectoryCreated, C::kStrings, 1, 156, 161, 162, 0, UndoDirectoryCreated, true},
    {T::kDirectoryRemoved, C::kStrings, 1, 157, 163, 162, 0, UndoDirectoryRemoved, true},
    {T::kFileMoved, C::kStrings, 2, 158, 164, 165, 0, UndoFileMoved, true},
    {T::kFileDeleted, C::kStrings, 1, 159, 166, 167, 0, nullptr, false},
    {T::kFileCreated, C::kStrings, 1, 160, 168, 167, 0, UndoFileCreated, true},
    {T::kFileExtended, C::kFileExtended, 1, 161, 169, 170, 0, nullptr, true},
    {T::kAttributesChanged, C::kAttributesChanged, 1, 162, 171, 167, 0, nullptr, true},
    {T::kIniEntryCreated, C::kIniEntry, 3, 163, 172, 173, 0, nullptr, true},
    {T::kIniEntryDeleted, C::kIniEntry, 4, 164, 174, 176, 0, nullptr, true},
    {T::kIniEntryChanged, C::kIniEntry, 4, 165, 175, 176, 0, nullptr, true},
    {T::kIniSectionCreated, C::kStrings, 2, 166, 177, 179, 0, UndoSectionCreated, true},
    {T::kIniSectionDeleted, C::kStrings, 2, 167, 178, 179, 0, UndoSectionDeleted, true},
    {T::kGroupCreated, C::kStrings, 1, 168, 182, 180, 0, UndoGroupCreated, true},
    {T::kItemCreated, C::kStrings, 2, 169, 184, 185, 1, UndoItemCreated, true},
    {T::kGroupDeleted, C::kStrings, 1, 170, 183, 180, 0, UndoGroupDeleted, true},
    {T::kItemDeleted, C::kItemDeleted, 1, 171, 186, 187, 0, nullptr, true},
    {T::kRegKeyCreated, C::kRegistry, 0, 172, 188, 189, 0, nullptr, true},
    {T::kRegKeyDeleted, C::kRegistry, 0, 173, 191, 189, 0, nullptr, true},
    {T::kRegValueCreated, C::kRegistry, 1, 174, 193, 194, 0, nullptr, true},
    {T::kRegValueChanged, C::kRegistry, 1, 175, 196, 194, 0, nullptr, true},
    {T::kRegValueDeleted, C::kRegistry, 1, 176, 195, 194, 0, nullptr, true},
    {T::kFontInstalled, C::kStrings, 1, 177, 197, 167, 0, UndoFontInstalled, true},
    {T::kDataBlock, C::kDataBlock, 0, 178, 198, 199, 0, nullptr, true},
};

// The table is keyed by the type: row n is type n, every type has its row, and every strings
// record holds one or two texts and the one its summary names; an undoable strings record
// says how it is undone.
constexpr bool TableKeyedByType()
{
    if (sizeof kTypes / sizeof kTypes[0] != kOpTypeCount) return false;
    for (int i = 0; i < kOpTypeCount; ++i) {
        const TypeRow& row = kTypes[i];
        if (static_cast<int>(row.type) != i) return false;
        const bool strings = row.recordClass == C::kStrings;
        if (strings && (row.strings < 1 || row.strings > 2 || row.summaryString >= row.strings)) return false;
        if (strings && row.undoable != (row.undo != nullptr)) return false;
    }
    return true;
}
static_assert(TableKeyedByType(), "the operation log's type table must hold one row per type, in type order");

// The row of a type; a number cast to a type that is none has an empty row.
const TypeRow& Row(OpType type)
{
    static constexpr TypeRow kNoType{static_cast<OpType>(-1), C::kNone, 0, 0, 0, 0, 0, nullptr, false};
    const int i = static_cast<int>(type);
    return i >= 0 && i < kOpTypeCount ? kTypes[i] : kNoType;
}

template <class Record, class... A>
OpLogRecordPtr Make(A... args)
{
    return OpLogRecordPtr(new (std::nothrow) Record(args...));
}

} // namespace

std::string FormatWithValues(const char* format, const std::vector<std::string>& values)
{
    std::string out;
    size_t next = 0;
    for (const char* p = format; *p; ++p) {
        if (*p != '%') {
            out += *p;
            continue;
        }
        if (p[1] == '%') {
            out += '%';
            ++p;
            continue;
        }
        const char* q = p + 1;
        while (*q && std::strchr("-+ #0123456789.lhz", *q)) ++q;
        if (!*q) break;
        if (next < values.size()) out += values[next];
        ++next;
        p = q;
    }
    return out;
}

std::string ResTextWithValue(int id, const std::string& value)
{
    return FormatWithValues(ResText(id).c_str(), {value});
}

std::string OpLogRecord::Summary() const
{
    return FormatWithValues(ResText(Row(type_).summary).c_str(), SummaryArgs());
}

std::string OpLogRecord::Detail() const
{
    return FormatWithValues(ResText(Row(type_).detail).c_str(), DetailArgs());
}

std::string OpLogRecord::TypeName() const { return ResText(Row(type_).name); }

bool OpLogRecord::IsUndoable() const { return Row(type_).undoable; }

int OpLogRecord::StringCount() const { return Row(type_).strings; }

bool OpLogRecord::CanSwitchTo(int choice) const
{
    return (choice_ == kChoiceUndo && choice == kChoiceKeep) ||
           (choice_ == kChoiceKeep && choice == kChoiceUndo);
}

bool OpLogRecord::Write(PortableWriter& writer) const
{
    return writer.WriteInt(static_cast<int>(TypeCode())) && writer.WriteInt(state_) &&
           WriteFields(writer);
}

bool OpLogRecord::Read(PortableReader& reader, size_t available)
{
    if (!reader.ReadInt(state_)) return false;
    if (state_ < 0 || state_ > 2) return false; // a damaged log is refused, never guessed at
    if (!ReadFields(reader, available)) return false;
    choice_ = !IsUndoable() ? kChoiceNever : state_ == 0 ? kChoiceUndo : kChoiceKeep;
    return true;
}

// --- strings records -----------------------------------------------------------------------

bool StringsRecord::WriteFields(PortableWriter& w) const
{
    for (int i = 0; i < StringCount(); ++i)
        if (!w.WriteString(text_[i])) return false;
    return true;
}

bool StringsRecord::ReadFields(PortableReader& r, size_t)
{
    for (int i = 0; i < StringCount(); ++i)
        if (!r.ReadString(text_[i])) return false;
    return true;
}

UndoResult StringsRecord::Undo(UndoOperations& ops)
{
    const StringsUndo undo = Row(TypeCode()).undo;
    return undo ? undo(ops, *this) : UndoResult::kFailed;
}

std::vector<std::string> StringsRecord::SummaryArgs() const { return {text_[Row(TypeCode()).summaryString].Text()}; }

std::vector<std::string> StringsRecord::DetailArgs() const
{
    std::vector<std::string> v;
    for (int i = 0; i < StringCount(); ++i) v.push_back(text_[i].Text());
    return v;
}

bool FileExtendedRecord::WriteFields(PortableWriter& w) const
{
    return StringsRecord::WriteFields(w) && w.WriteRaw4(length);
}

bool FileExtendedRecord::ReadFields(PortableReader& r, size_t available)
{
    return StringsRecord::ReadFields(r, available) && r.ReadRaw4(length);
}

UndoResult FileExtendedRecord::Undo(UndoOperations& ops) { return Done(ops.SetFileLength(Text(0).Text(), length)); }

std::vector<std::string> FileExtendedRecord::DetailArgs() const
{
    return {Text(0).Text(), Number(length)};
}

bool AttributesChangedRecord::WriteFields(PortableWriter& w) const
{
    return StringsRecord::WriteFields(w) && w.WriteRaw4(former) && w.WriteRaw4(current);
}

bool AttributesChangedRecord::ReadFields(PortableReader& r, size_t available)
{
    return StringsRecord::ReadFields(r, available) && r.ReadRaw4(former) && r.ReadRaw4(current);
}

UndoResult AttributesChangedRecord::Undo(UndoOperations& ops)
{
    return Done(ops.SetFileAttributes(Text(0).Text(), former));
}

// --- INI records ---------------------------------------------------------------------------

IniEntryRecord::IniEntryRecord(OpType type) : OpLogRecord(type)
{
    CheckFailed("OPLOG", __LINE__, Row(type).recordClass == RecordClass::kIniEntry);
}

bool IniEntryRecord::WriteFields(PortableWriter& w) const
{
    return w.WriteString(file) && w.WriteString(section) && w.WriteString(entry) &&
           (!WithValue() || w.WriteString(value)) && w.WriteInt(index);
}

bool IniEntryRecord::ReadFields(PortableReader& r, size_t)
{
    return r.ReadString(file) && r.ReadString(section) && r.ReadString(entry) &&
           (!WithValue() || r.ReadString(value)) && r.ReadInt(index);
}

UndoResult IniEntryRecord::Undo(UndoOperations& ops)
{
    switch (TypeCode()) {
    case OpType::kIniEntryCreated:
        return Done(ops.DeleteIniEntry(file.Text(), section.Text(), entry.Text(), index));
    case OpType::kIniEntryDeleted:
        return Done(ops.InsertIniEntry(file.Text(), section.Text(), entry.Text(), value.Text(), index));
    default:
        return Done(ops.ReplaceIniEntry(file.Text(), section.Text(), entry.Text(), value.Text(), index));
    }
}

std::vector<std::string> IniEntryRecord::DetailArgs() const
{
    std::vector<std::string> v{file.Text(), section.Text(), entry.Text(), Number(index)};
    if (WithValue()) v.push_back(value.Text());
    return v;
}

// --- Program Manager item ------------------------------------------------------------------

namespace {
// Fields of the item record: five 4-byte ints, then name (60), command (512), icon (260),
// working directory (260).
std::string ItemText(const unsigned char* item, size_t offset, size_t size)
{
    const char* p = reinterpret_cast<const char*>(item + offset);
    return std::string(p, strnlen(p, size));
}
} // namespace

std::string ItemDeletedRecord::ItemName() const { return ItemText(item, 20, 60); }

bool ItemDeletedRecord::WriteFields(PortableWriter& w) const
{
    return w.WriteString(group) && w.WriteRaw(item, sizeof item);
}

bool ItemDeletedRecord::ReadFields(PortableReader& r, size_t)
{
    return r.ReadString(group) && r.ReadRaw(item, sizeof item);
}

UndoResult ItemDeletedRecord::Undo(UndoOperations& ops) { return Done(ops.AddProgmanItem(group.Text(), item)); }

std::vector<std::string> ItemDeletedRecord::DetailArgs() const
{
    return {group.Text(), ItemName(), ItemText(item, 80, 512), ItemText(item, 592, 260),
            ItemText(item, 852, 260)};
}

// --- registry ------------------------------------------------------------------------------

RegistryRecord::RegistryRecord(OpType type) : OpLogRecord(type)
{
    CheckFailed("OPLOG", __LINE__, Row(type).recordClass == RecordClass::kRegistry);
}

bool RegistryRecord::WriteFields(PortableWriter& w) const
{
    if (!w.WriteObject(const_cast<RegKey&>(key))) return false;
    if (HasName() && !w.WriteString(name)) return false;
    if (!HasData()) return true;
    return w.WriteRaw4(valueType) && w.WriteRaw4(static_cast<uint32_t>(data.size())) &&
           w.WriteRaw(data.data(), static_cast<int>(data.size()));
}

bool RegistryRecord::ReadFields(PortableReader& r, size_t available)
{
    if (!r.ReadObject(key)) return false;
    if (HasName() && !r.ReadString(name)) return false;
    if (!HasData()) return true;
    uint32_t size;
    return r.ReadRaw4(valueType) && r.ReadRaw4(size) && ReadBoundedBlock(r, size, available, data);
}

UndoResult RegistryRecord::Undo(UndoOperations& ops)
{
    switch (TypeCode()) {
    case OpType::kRegKeyCreated: {
        // The values that the install set were taken out by their own records; a value still
        // there is kept (a shared file's count) or another's, and the key stays with it.
        if (ops.RegKeyHasValues(key)) return UndoResult::kKept;
        char text[600];
        key.FormatShort(text, sizeof text);
        if (ops.RegKeyHasSubkeys(key) && AskKeep(ops, 149, text, 150)) return UndoResult::kKept;
        return Done(ops.DeleteRegKey(key));
    }
    case OpType::kRegKeyDeleted: return Done(ops.CreateRegKey(key));
    default: break;
    }
    // A shared file's count that the file's own record has settled stays as that left it.
    bool kept = false;
    if (ops.SharedCountSettled(key, name.Text(), kept)) return kept ? UndoResult::kKept : UndoResult::kUndone;
    if (TypeCode() == OpType::kRegValueCreated) return Done(ops.DeleteRegValue(key, name.Text()));
    return Done(ops.SetRegValue(key, name.Text(), valueType, static_cast<uint32_t>(data.size()), data.data()));
}

std::vector<std::string> RegistryRecord::SummaryArgs() const
{
    char text[600];
    key.FormatShort(text, sizeof text);
    if (HasName()) return {text, name.Text()};
    return {text};
}

std::vector<std::string> RegistryRecord::DetailArgs() const
{
    char text[600];
    key.FormatLong(text, sizeof text);
    if (HasName()) return {text, name.Text()};
    return {text};
}

// --- data block ----------------------------------------------------------------------------

bool DataBlockRecord::WriteFields(PortableWriter& w) const
{
    return w.WriteInt(value) && w.WriteInt(static_cast<int>(data.size())) &&
           w.WriteRaw(data.data(), static_cast<int>(data.size()));
}

bool DataBlockRecord::ReadFields(PortableReader& r, size_t available)
{
    int size;
    if (!r.ReadInt(value) || !r.ReadInt(size) || size < 0) return false;
    return ReadBoundedBlock(r, static_cast<uint32_t>(size), available, data);
}

std::vector<std::string> DataBlockRecord::SummaryArgs() const { return {Number(value)}; }

std::vector<std::string> DataBlockRecord::DetailArgs() const
{
    return {Number(value), Number(static_cast<long long>(data.size()))};
}

// --- factory -------------------------------------------------------------------------------

std::unique_ptr<StringsRecord> CreateStringsRecord(OpType type)
{
    if (Row(type).recordClass != RecordClass::kStrings) return nullptr;
    return std::unique_ptr<StringsRecord>(new (std::nothrow) StringsRecord(type));
}

OpLogRecordPtr CreateOpLogRecord(int type)
{
    if (type < 0 || type >= kOpTypeCount) return nullptr;
    const TypeRow& row = kTypes[type];
    switch (row.recordClass) {
    case RecordClass::kStrings: return CreateStringsRecord(row.type);
    case RecordClass::kFileExtended: return Make<FileExtendedRecord>();
    case RecordClass::kAttributesChanged: return Make<AttributesChangedRecord>();
    case RecordClass::kIniEntry: return Make<IniEntryRecord>(row.type);
    case RecordClass::kItemDeleted: return Make<ItemDeletedRecord>();
    case RecordClass::kRegistry: return Make<RegistryRecord>(row.type);
    case RecordClass::kDataBlock: return Make<DataBlockRecord>();
    case RecordClass::kNone: break;
    }
    return nullptr;
}

} // namespace kw
