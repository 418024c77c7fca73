// The operation log "kwlog3.nnn" pinned by a committed log the installer wrote
// (installer/engine/tests/data/kwlog3.nnn): one record of every type, in the states 0-2, with
// texts past the one-byte length, bytes outside ASCII and numbers at their limits. The log reads
// to the records written out below, and those records logged again give the same bytes: a type
// number or a field moved would leave the uninstaller undoing the wrong change.
#include "installer/engine/OpLog.h"

#include "framework/testsupport/RootFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace kw;

namespace {

// The committed log, read from the source tree the build names.
const std::string kFixture = std::string(STELLUM_SOURCE_DIR) + "/installer/engine/tests/data/kwlog3.nnn";

// Reads the whole file as raw bytes; a file that cannot be opened is reported as a failure and
// gives an empty string, which the comparisons then reject.
std::string FixtureBytes()
{
    std::ifstream in(kFixture, std::ios::binary);
    EXPECT_TRUE(in.good()) << kFixture;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The header the committed log holds, with both script words at unsigned limits (all bits set, and
// the top bit plus one) so a signed or shortened field shows.
OpLogHeader ExpectedHeader()
{
    OpLogHeader h;
    h.dialogMode = 2;
    h.languageIndex = 5;
    h.scriptWord1 = 0xFFFFFFFFu;
    h.scriptWord2 = 0x80000001u;
    h.stepMilliseconds = 250;
    h.productName.Assign("Stellum \xDC" "bersicht");  // "Ü" as the installer's code page has it
    return h;
}

// One logged change: its type, the state it was logged in, its texts, its numbers (length,
// attributes, index, root, value type), its data bytes and the uninstaller's choice once read.
struct Logged {
    OpType type;
    int state;
    std::vector<std::string> texts;
    // Wide and signed, so both 0xFFFFFFFF and the data block's -7 fit without loss.
    std::vector<long long> numbers;
    std::string data;
    // The choice the reader gives the record: kChoiceUndo, kChoiceKeep or kChoiceNever.
    int choice;
};

// 300 characters of directory name run past what a one-byte length counts (255), so the longer
// length form is written and read.
const std::string kLongPath = "C:\\" + std::string(300, 'd') + "\\stlm32.exe";
// "Software\" plus 250 characters is 259, still within the 260 the reader allows for a registry
// path.
const std::string kLongKey = "Software\\" + std::string(250, 'k');

// Exactly kProgmanItemSize bytes, byte i being (i*7+3)&0xFF: 3, 10, 17, ..., so neighbouring bytes
// differ and a shifted or cut block fails the comparison.
std::string ItemBlock()
{
    std::string block(kProgmanItemSize, '\0');
    for (std::size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<char>((i * 7 + 3) & 0xFF);
    return block;
}

// One entry per type in type number order, built once; the only state 2 entry, the changed INI
// entry, is written but dropped on reading, and the choices follow the state (undo in 0, keep in 1
// and 2) except never for the deleted file.
const std::vector<Logged>& Expected()
{
    using T = OpType;
    static const std::vector<Logged> kLog = {
        {T::kDirectoryCreated, 0, {"C:\\Stellum"}, {}, "", kChoiceUndo},
        {T::kDirectoryRemoved, 1, {"C:\\Alt\\\xDC" "bersicht"}, {}, "", kChoiceKeep},
        {T::kFileMoved, 0, {"C:\\Stellum\\stlm32.exe", "C:\\BACK\\stlm32.exe"}, {}, "", kChoiceUndo},
        {T::kFileDeleted, 0, {"C:\\WINDOWS\\alt.ini"}, {}, "", kChoiceNever},
        {T::kFileCreated, 0, {kLongPath}, {}, "", kChoiceUndo},
        {T::kFileExtended, 1, {"C:\\AUTOEXEC.BAT"}, {0xFFFFFFFFll}, "", kChoiceKeep},
        {T::kAttributesChanged, 0, {"C:\\Stellum\\user.rsx"}, {0x21, 0x01}, "", kChoiceUndo},
        {T::kIniEntryCreated, 0, {"win.ini", "Extensions", "sl4"}, {3}, "", kChoiceUndo},
        {T::kIniEntryDeleted, 0, {"system.ini", "boot", "shell", "progman.exe"}, {0}, "", kChoiceUndo},
        {T::kIniEntryChanged, 2, {"stellum.ini", "Pfade", "Daten", "C:\\Alt"}, {1}, "", kChoiceKeep},
        {T::kIniSectionCreated, 0, {"stellum.ini", "Fen\xEAtre"}, {}, "", kChoiceUndo},
        {T::kIniSectionDeleted, 0, {"win.ini", "Stellum"}, {}, "", kChoiceUndo},
        {T::kGroupCreated, 0, {"Stellum"}, {}, "", kChoiceUndo},
        {T::kItemCreated, 0, {"Stellum", "Stellum Planer"}, {}, "", kChoiceUndo},
        {T::kGroupDeleted, 0, {"Alt"}, {}, "", kChoiceUndo},
        {T::kItemDeleted, 0, {"Zubeh\xF6r"}, {}, ItemBlock(), kChoiceUndo},
        {T::kRegKeyCreated, 0, {"Software\\Quillon\\Stellum"}, {RegKey::kCurrentUser}, "", kChoiceUndo},
        {T::kRegKeyDeleted, 0, {kLongKey}, {RegKey::kCurrentConfig}, "", kChoiceUndo},
        {T::kRegValueCreated, 0, {"Software\\Quillon", "Pfad"}, {RegKey::kLocalMachine}, "", kChoiceUndo},
        {T::kRegValueChanged, 0, {".sl4", ""}, {RegKey::kClassesRoot, 1}, std::string("Stellum\0", 8), kChoiceUndo},
        {T::kRegValueDeleted, 1, {".DEFAULT\\Stellum", "Z\xE4hler"}, {RegKey::kUsers, 4}, "\xFF\x00\x00\x80",
         kChoiceKeep},
        {T::kFontInstalled, 0, {"C:\\WINDOWS\\FONTS\\STELLUM.TTF"}, {}, "", kChoiceUndo},
        {T::kDataBlock, 0, {}, {-7}, std::string("\x01\x00\xFE", 3), kChoiceUndo},
    };
    return kLog;
}

// The entry must hold at least i+1 texts; the pointer stays valid as long as the static list does.
const char* Text(const Logged& e, std::size_t i) { return e.texts[i].c_str(); }

// Logs the changes through the log's own calls, each in its state.
void LogAll(OpLog& log)
{
    using T = OpType;
    for (const Logged& e : Expected()) {
        // Each record takes the state set just before it, so the state is set anew for every
        // entry.
        log.SetState(e.state);
        // Numbers are indexed as the entry lists them, e.g. the attributes record's former then
        // current.
        const auto n = [&](std::size_t i) { return e.numbers[i]; };
        switch (e.type) {
        case T::kDirectoryCreated: log.DirectoryCreated(Text(e, 0)); break;
        case T::kDirectoryRemoved: log.DirectoryRemoved(Text(e, 0)); break;
        case T::kFileMoved: log.FileMoved(Text(e, 0), Text(e, 1)); break;
        case T::kFileDeleted: log.FileDeleted(Text(e, 0)); break;
        case T::kFileCreated: log.FileCreated(Text(e, 0)); break;
        // The stored length is 32 bits, so 0xFFFFFFFF narrows without change.
        case T::kFileExtended: log.FileExtended(Text(e, 0), static_cast<uint32_t>(n(0))); break;
        case T::kAttributesChanged:
            log.AttributesChanged(Text(e, 0), static_cast<uint32_t>(n(0)), static_cast<uint32_t>(n(1)));
            break;
        case T::kIniEntryCreated: log.IniEntryCreated(Text(e, 0), Text(e, 1), Text(e, 2), int(n(0))); break;
        case T::kIniEntryDeleted:
            log.IniEntryDeleted(Text(e, 0), Text(e, 1), Text(e, 2), Text(e, 3), int(n(0)));
            break;
        case T::kIniEntryChanged:
            log.IniEntryChanged(Text(e, 0), Text(e, 1), Text(e, 2), Text(e, 3), int(n(0)));
            break;
        case T::kIniSectionCreated: log.IniSectionCreated(Text(e, 0), Text(e, 1)); break;
        case T::kIniSectionDeleted: log.IniSectionDeleted(Text(e, 0), Text(e, 1)); break;
        case T::kGroupCreated: log.GroupCreated(Text(e, 0)); break;
        case T::kItemCreated: log.ItemCreated(Text(e, 0), Text(e, 1)); break;
        case T::kGroupDeleted: log.GroupDeleted(Text(e, 0)); break;
        case T::kItemDeleted:
            // The log takes a pointer to a fixed-size item block; ItemBlock supplies exactly
            // kProgmanItemSize bytes.
            log.ItemDeleted(Text(e, 0), reinterpret_cast<const unsigned char*>(e.data.data()));
            break;
        case T::kRegKeyCreated: log.RegKeyCreated(RegKey(int(n(0)), Text(e, 0))); break;
        case T::kRegKeyDeleted: log.RegKeyDeleted(RegKey(int(n(0)), Text(e, 0))); break;
        case T::kRegValueCreated: log.RegValueCreated(RegKey(int(n(0)), Text(e, 0)), Text(e, 1)); break;
        case T::kRegValueChanged:
            // The byte count comes from the data, so the ".sl4" default value passes 8 bytes
            // including its trailing NUL.
            log.RegValueChanged(RegKey(int(n(0)), Text(e, 0)), Text(e, 1), uint32_t(n(1)), uint32_t(e.data.size()),
                                e.data.data());
            break;
        case T::kRegValueDeleted:
            log.RegValueDeleted(RegKey(int(n(0)), Text(e, 0)), Text(e, 1), uint32_t(n(1)), uint32_t(e.data.size()),
                                e.data.data());
            break;
        case T::kFontInstalled: log.FontInstalled(Text(e, 0)); break;
        // -7 goes through as a plain int alongside a three-byte block.
        case T::kDataBlock: log.DataBlock(int(n(0)), int(e.data.size()), e.data.data()); break;
        }
    }
}

// Copies a record's byte vector into a string so it compares with Logged::data.
std::string Bytes(const std::vector<unsigned char>& v) { return std::string(v.begin(), v.end()); }

// The fields a read record holds, in the order of the expected entry's texts, numbers and data.
Logged Fields(const OpLogRecord& r)
{
    using T = OpType;
    // Type, state and choice come from every record; the rest depends on the record's class, with
    // the plain texts class tried last.
    Logged got{r.TypeCode(), r.State(), {}, {}, "", r.Choice()};
    if (const auto* ini = dynamic_cast<const IniEntryRecord*>(&r)) {
        got.texts = {ini->file.Text(), ini->section.Text(), ini->entry.Text()};
        // A created INI entry has no value to restore, so only the deleted and changed entries
        // carry a fourth text.
        if (r.TypeCode() != T::kIniEntryCreated) got.texts.push_back(ini->value.Text());
        got.numbers = {ini->index};
    } else if (const auto* item = dynamic_cast<const ItemDeletedRecord*>(&r)) {
        got.texts = {item->group.Text()};
        // The whole fixed item block is taken, with no length read from the file.
        got.data.assign(reinterpret_cast<const char*>(item->item), sizeof item->item);
    } else if (const auto* reg = dynamic_cast<const RegistryRecord*>(&r)) {
        got.texts = {reg->key.Path()};
        got.numbers = {reg->key.Root()};
        // Relies on the type numbers: from kRegValueCreated on a record names a value, from
        // kRegValueChanged on it also stores a value type; key records keep empty data.
        if (r.TypeCode() >= T::kRegValueCreated) got.texts.push_back(reg->name.Text());
        if (r.TypeCode() >= T::kRegValueChanged) got.numbers.push_back(reg->valueType);
        got.data = Bytes(reg->data);
    } else if (const auto* block = dynamic_cast<const DataBlockRecord*>(&r)) {
        // The block's value, e.g. -7, read back as a signed number.
        got.numbers = {block->value};
        got.data = Bytes(block->data);
    } else if (const auto* strings = dynamic_cast<const StringsRecord*>(&r)) {
        // Second texts belong to the moved file, both INI section types and the created item; the
        // created group, numbered between them, has one text only.
        const bool two = r.TypeCode() == T::kFileMoved || (r.TypeCode() >= T::kIniSectionCreated &&
                                                           r.TypeCode() <= T::kItemCreated && r.TypeCode() != T::kGroupCreated);
        got.texts = {strings->Text(0).Text()};
        if (two) got.texts.push_back(strings->Text(1).Text());
        // The file extended and attributes changed records add numbers to their text: the former
        // length, or the former then the current attributes.
        if (const auto* extended = dynamic_cast<const FileExtendedRecord*>(&r)) got.numbers = {extended->length};
        if (const auto* attributes = dynamic_cast<const AttributesChangedRecord*>(&r))
            got.numbers = {attributes->former, attributes->current};
    }
    return got;
}

struct OpLogStoredFormat : RootFixture {};

} // namespace

TEST_F(OpLogStoredFormat, TheCommittedLogReadsToItsRecords)
{
    OpLogContents contents;
    // The committed bytes must read whole before any record is compared.
    ASSERT_EQ(ReadOpLog(FixtureBytes(), contents), OpLogReadResult::kOk);
    const OpLogHeader want = ExpectedHeader();
    EXPECT_EQ(contents.header.dialogMode, 2);
    EXPECT_EQ(contents.header.languageIndex, 5);
    EXPECT_EQ(contents.header.scriptWord1, 0xFFFFFFFFu);
    EXPECT_EQ(contents.header.scriptWord2, 0x80000001u);
    EXPECT_EQ(contents.header.stepMilliseconds, 250u);
    // Compared as texts, since the name holds the installer code page's Ü byte.
    EXPECT_STREQ(contents.header.productName.Text(), want.productName.Text());

    // The reader drops the records of state 2.
    std::vector<Logged> kept;
    // Only the changed INI entry is in state 2, so 22 of the 23 entries remain, in their order.
    for (const Logged& e : Expected())
        if (e.state != 2) kept.push_back(e);
    ASSERT_EQ(contents.records.size(), kept.size());
    for (std::size_t i = 0; i < kept.size(); ++i) {
        // Names the index and type of a failing record.
        SCOPED_TRACE("record " + std::to_string(i) + ", type " + std::to_string(int(kept[i].type)));
        const Logged got = Fields(*contents.records[i]);
        EXPECT_EQ(int(got.type), int(kept[i].type));
        EXPECT_EQ(got.state, kept[i].state);
        EXPECT_EQ(got.choice, kept[i].choice);
        EXPECT_EQ(got.texts, kept[i].texts);
        EXPECT_EQ(got.numbers, kept[i].numbers);
        EXPECT_EQ(got.data, kept[i].data);
    }
}

TEST_F(OpLogStoredFormat, LoggingTheSameChangesWritesTheSameBytes)
{
    OpLog log;
    // A log created at the root "C:\" is the file kwlog3.nnn there, read after Close and compared
    // byte for byte.
    ASSERT_TRUE(log.Create(ExpectedHeader(), "C:\\"));
    LogAll(log);
    log.Close();
    EXPECT_EQ(Read("kwlog3.nnn"), FixtureBytes());
}
