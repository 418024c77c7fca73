// One change in the operation log "kwlog3.nnn": its type (0-22), the state it was written with,
// the uninstaller's choice for it, and its own fields; each type knows how to undo itself. What
// a type's record holds and says and whether and how it is undone stand in one table keyed by the
// type (OpLogRecord.cpp).
#pragma once

#include "installer/engine/UndoOperations.h"
#include "installer/support/HeapString.h"
#include "installer/support/LinkedList.h"
#include "installer/support/PortableStream.h"
#include "installer/support/RegKey.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kw {

enum class OpType {
    kDirectoryCreated = 0, kDirectoryRemoved, kFileMoved, kFileDeleted, kFileCreated,
    kFileExtended, kAttributesChanged, kIniEntryCreated, kIniEntryDeleted, kIniEntryChanged,
    kIniSectionCreated, kIniSectionDeleted, kGroupCreated, kItemCreated, kGroupDeleted,
    kItemDeleted, kRegKeyCreated, kRegKeyDeleted, kRegValueCreated, kRegValueChanged,
    kRegValueDeleted, kFontInstalled, kDataBlock
};
enum { kOpTypeCount = 23 };

// The uninstaller's choice for a record; after the undo, what became of it (kept: the undo
// left the change in place, at the user's word or because it was not the install's alone).
enum OpChoice { kChoiceUndo = 0, kChoiceKeep = 1, kChoiceNever = 2, kChoiceUndone = 3,
                kChoiceFailed = 4, kChoiceKept = 5, kChoiceUnset = -1 };

class OpLogRecord : public ListNode {
public:
    virtual ~OpLogRecord() = default;
    OpType TypeCode() const { return type_; }
    virtual bool WriteFields(PortableWriter& writer) const = 0;
    // available: the bytes that the file still holds, which bounds every stored size.
    virtual bool ReadFields(PortableReader& reader, size_t available) = 0;
    virtual UndoResult Undo(UndoOperations& operations) = 0;
    // False for a change that is never undone (a deleted file).
    bool IsUndoable() const;
    std::string Summary() const;
    std::string Detail() const;
    std::string TypeName() const;

    int State() const { return state_; }
    void SetState(int state) { state_ = state; }
    int Choice() const { return choice_; }
    void SetChoice(int choice) { choice_ = choice; }
    bool CanSwitchTo(int choice) const;

    // Type code, state, fields.
    bool Write(PortableWriter& writer) const;
    // State and fields (the caller read the type code). A state other than 0-2 fails the read.
    // Then the choice: 0 for state 0, 1 for states 1 and 2; 2 for a record never undoable.
    bool Read(PortableReader& reader, size_t available);

protected:
    explicit OpLogRecord(OpType type) : type_(type) {}
    // The number of texts the type's record holds.
    int StringCount() const;
    // The values that the type's summary and detail texts format.
    virtual std::vector<std::string> SummaryArgs() const = 0;
    virtual std::vector<std::string> DetailArgs() const = 0;

private:
    OpType type_;
    int state_ = 0;
    int choice_ = kChoiceUnset;
};

using OpLogRecordPtr = std::unique_ptr<OpLogRecord>;
class StringsRecord;

// A new, empty record of the type; null for a type outside 0-22.
OpLogRecordPtr CreateOpLogRecord(int type);
// A new, empty record of a type whose fields are its texts alone; null for a type whose record
// holds other fields, so that no caller can fill a record of one class as another.
std::unique_ptr<StringsRecord> CreateStringsRecord(OpType type);

// Fills a language-library text: each printf conversion ("%s", "%d", "%lu" ...) takes the next
// value as text, so a text with unexpected conversions can never read a wrong argument.
std::string FormatWithValues(const char* format, const std::vector<std::string>& values);
// The language string id filled with one value, as FormatWithValues fills it.
std::string ResTextWithValue(int id, const std::string& value);

// --- record classes ----------------------------------------------------------------------

// Records of one or two texts (the type's table row says how many, which one the summary names
// and how the change is undone), and the base of the records of one text and numbers. Made by
// CreateStringsRecord, which refuses the other types.
class StringsRecord : public OpLogRecord {
public:
    bool WriteFields(PortableWriter& writer) const override;
    bool ReadFields(PortableReader& reader, size_t available) override;
    UndoResult Undo(UndoOperations& operations) override;
    HeapString& Text(int i) { return text_[i]; }
    const HeapString& Text(int i) const { return text_[i]; }

protected:
    explicit StringsRecord(OpType type) : OpLogRecord(type) {}
    std::vector<std::string> SummaryArgs() const override;
    std::vector<std::string> DetailArgs() const override;

private:
    friend std::unique_ptr<StringsRecord> CreateStringsRecord(OpType type);
    HeapString text_[2];
};


class FileExtendedRecord : public StringsRecord {
public:
    FileExtendedRecord() : StringsRecord(OpType::kFileExtended) {}
    bool WriteFields(PortableWriter& writer) const override;
    bool ReadFields(PortableReader& reader, size_t available) override;
    UndoResult Undo(UndoOperations& ops) override;
    uint32_t length = 0;

protected:
    std::vector<std::string> DetailArgs() const override;
};

class AttributesChangedRecord : public StringsRecord {
public:
    AttributesChangedRecord() : StringsRecord(OpType::kAttributesChanged) {}
    bool WriteFields(PortableWriter& writer) const override;
    bool ReadFields(PortableReader& reader, size_t available) override;
    UndoResult Undo(UndoOperations& ops) override;
    uint32_t former = 0, current = 0;
};

// INI entry records: file, section, entry, [former value,] occurrence index. The former value is
// there when the type's record holds four texts.
class IniEntryRecord : public OpLogRecord {
public:
    // One of the three INI entry types; another is reported.
    explicit IniEntryRecord(OpType type);
    bool WriteFields(PortableWriter& writer) const override;
    bool ReadFields(PortableReader& reader, size_t available) override;
    UndoResult Undo(UndoOperations& ops) override;
    HeapString file, section, entry, value;
    int index = 0;

protected:
    std::vector<std::string> SummaryArgs() const override { return {entry.Text()}; }
    std::vector<std::string> DetailArgs() const override;

private:
    bool WithValue() const { return StringCount() == 4; }
};

class ItemDeletedRecord : public OpLogRecord {
public:
    ItemDeletedRecord() : OpLogRecord(OpType::kItemDeleted) {}
    bool WriteFields(PortableWriter& writer) const override;
    bool ReadFields(PortableReader& reader, size_t available) override;
    UndoResult Undo(UndoOperations& ops) override;
    HeapString group;
    unsigned char item[1112] = {};
    std::string ItemName() const;

protected:
    std::vector<std::string> SummaryArgs() const override { return {ItemName()}; }
    std::vector<std::string> DetailArgs() const override;
};

// Registry records: a key, for value records a name (the one text the type's record holds), for
// changed and deleted values the former type, size and data.
class RegistryRecord : public OpLogRecord {
public:
    // One of the five registry types; another is reported.
    explicit RegistryRecord(OpType type);
    bool WriteFields(PortableWriter& writer) const override;
    bool ReadFields(PortableReader& reader, size_t available) override;
    UndoResult Undo(UndoOperations& ops) override;
    RegKey key;
    HeapString name;
    uint32_t valueType = 0;
    std::vector<unsigned char> data;

protected:
    std::vector<std::string> SummaryArgs() const override;
    std::vector<std::string> DetailArgs() const override;

private:
    bool HasName() const { return StringCount() == 1; }
    bool HasData() const { return TypeCode() == OpType::kRegValueChanged || TypeCode() == OpType::kRegValueDeleted; }
};

class DataBlockRecord : public OpLogRecord {
public:
    DataBlockRecord() : OpLogRecord(OpType::kDataBlock) {}
    bool WriteFields(PortableWriter& writer) const override;
    bool ReadFields(PortableReader& reader, size_t available) override;
    UndoResult Undo(UndoOperations&) override { return UndoResult::kUndone; }
    int value = 0;
    std::vector<unsigned char> data;

protected:
    std::vector<std::string> SummaryArgs() const override;
    std::vector<std::string> DetailArgs() const override;
};

} // namespace kw
