// The operation log: header and record bytes, every record type written by the log and read
// back, the choice rules, damaged logs refused whole, and what undoing records asks for.
#include "installer/engine/EngineStrings.h"
#include "installer/engine/OpLog.h"

#include "framework/gui/MessageBox.h"
#include "framework/stream/FileFaults.h"
#include "framework/testsupport/RootFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <typeinfo>

using namespace kw;

namespace {

// Each value becomes one byte; values above 255 lose their high bits.
std::string Bytes(std::initializer_list<int> b)
{
    std::string s;
    for (int x : b) s += static_cast<char>(x);
    return s;
}

// A little-endian 32-bit word, e.g. 0x1234 gives the bytes 34 12 00 00.
std::string Le4(uint32_t v) { return Bytes({int(v & 255), int(v >> 8 & 255), int(v >> 16 & 255), int(v >> 24)}); }
// A text as the log stores it below 256 characters: one length byte, then the characters; a longer
// text would wrap the length byte.
std::string Str(const std::string& s) { return char(s.size()) + s; }

// A header with a distinct value in each word, so a swapped or shifted field changes the bytes.
OpLogHeader Header()
{
    OpLogHeader h;
    h.dialogMode = 1;
    h.languageIndex = 3;
    h.scriptWord1 = 0x11223344;
    h.scriptWord2 = 7;
    h.stepMilliseconds = 100;
    h.productName.Assign("Stellum");
    return h;
}

// Writes a log through the sink operations into a temporary directory and returns its bytes.
struct OpLogFile : RootFixture {
    // The log is closed before its file is read; the file is kwlog3.nnn at the root given to
    // Create.
    std::string WriteLog(const std::function<void(OpLog&)>& body)
    {
        OpLog log;
        EXPECT_TRUE(log.Create(Header(), "C:\\"));
        body(log);
        log.Close();
        return Read("kwlog3.nnn");
    }
};

// Five words in the header's field order, then the name: 20 + 1 + 7 = 28 bytes.
const std::string kHeaderBytes = Le4(1) + Le4(3) + Le4(0x11223344) + Le4(7) + Le4(100) + Str("Stellum");

TEST_F(OpLogFile, HeaderAndRecordBytesAreAsStored)
{
    unsigned char item[kProgmanItemSize] = {};
    std::string bytes = WriteLog([&](OpLog& log) {
        log.SetState(1);
        log.DirectoryCreated("C:\\Stellum");
        log.SetState(7); // not a state: the previous one stays
        log.FileExtended("C:\\a.txt", 0x1234);
        log.SetState(0);
        log.IniEntryChanged("w.ini", "s", "e", "old", 2);
        log.RegValueChanged(RegKey(2, "Software\\X"), "v", 4, 4, "\x01\x02\x03\x04");
        // A data block of zero bytes passes no pointer; its record ends after its size word.
        log.DataBlock(9, 0, nullptr);
        log.ItemDeleted("G", item);
    });
    // Each record: the stored type number (written out, not taken from OpType, so that a
    // renumbered type fails here), the state, the fields.
    std::string expected = kHeaderBytes +
        Le4(0) + Le4(1) + Str("C:\\Stellum") +
        Le4(5) + Le4(1) + Str("C:\\a.txt") + Le4(0x1234) +
        Le4(9) + Le4(0) + Str("w.ini") + Str("s") + Str("e") + Str("old") + Le4(2) +
        Le4(19) + Le4(0) + Le4(2) + Str("Software\\X") + Str("v") + Le4(4) + Le4(4) + "\x01\x02\x03\x04" +
        Le4(22) + Le4(0) + Le4(9) + Le4(0) +
        Le4(15) + Le4(0) + Str("G") + std::string(kProgmanItemSize, '\0');
    // In order: the directory in state 1, the extended file still in state 1, the INI entry, the
    // registry value (root, path, name, type, size, bytes), the empty data block, and the deleted
    // item with its whole zeroed block and no length.
    EXPECT_EQ(bytes, expected);
}

TEST_F(OpLogFile, EveryTypeReadsBackWithItsChoice)
{
    // Zeroed, with the item's name at offset 20, where the summary reads it.
    unsigned char item[kProgmanItemSize] = {};
    std::strcpy(reinterpret_cast<char*>(item) + 20, "Planner");
    // Root 0 for every registry record below.
    RegKey key(0, "Software\\Stellum");
    // Every type once in type number order: state 0 through the INI sections, state 1 from the
    // created group on, and state 2 only for the created value.
    std::string bytes = WriteLog([&](OpLog& log) {
        log.SetState(0);
        log.DirectoryCreated("d0");
        log.DirectoryRemoved("d1");
        log.FileMoved("from", "to");
        log.FileDeleted("gone");
        log.FileCreated("new");
        log.FileExtended("ext", 5);
        log.AttributesChanged("attr", 1, 2);
        log.IniEntryCreated("f", "s", "e", 0);
        log.IniEntryDeleted("f", "s", "e", "v", 1);
        log.IniEntryChanged("f", "s", "e", "v", 2);
        log.IniSectionCreated("f", "s");
        log.IniSectionDeleted("f", "s");
        log.SetState(1);
        log.GroupCreated("g");
        log.ItemCreated("g", "i");
        log.GroupDeleted("g");
        log.ItemDeleted("g", item);
        log.RegKeyCreated(key);
        log.RegKeyDeleted(key);
        log.SetState(2);
        log.RegValueCreated(key, "n"); // state 2: dropped on reading
        log.SetState(1);
        log.RegValueChanged(key, "n", 1, 3, "ab");
        log.RegValueDeleted(key, "n", 3, 0, nullptr);
        log.FontInstalled("font.ttf");
        log.DataBlock(4, 2, "xy");
    });
    OpLogContents log;
    ASSERT_EQ(ReadOpLog(bytes, log), OpLogReadResult::kOk);
    EXPECT_EQ(log.header.productName.Text(), std::string("Stellum"));
    EXPECT_EQ(log.header.scriptWord1, 0x11223344u);
    // 23 types were logged and one is dropped for its state 2, leaving 22 records.
    ASSERT_EQ(log.records.size(), 22u);
    // Every type in order, but the value created in state 2.
    std::vector<OpType> types, expectedTypes;
    for (auto& r : log.records) types.push_back(r->TypeCode());
    // All type numbers but the created value, in written order, since reading must keep that
    // order.
    for (int type = 0; type < kOpTypeCount; ++type)
        if (static_cast<OpType>(type) != OpType::kRegValueCreated) expectedTypes.push_back(static_cast<OpType>(type));
    EXPECT_EQ(types, expectedTypes);
    for (auto& r : log.records) {
        // Written in state 0 up to the group created, in states 1 and 2 from there on.
        const OpType type = r->TypeCode();
        // A deleted file's choice is never, whatever its state; otherwise state 0 gives undo and
        // state 1 gives keep.
        const int expected = type == OpType::kFileDeleted ? kChoiceNever
                             : type < OpType::kGroupCreated ? kChoiceUndo
                                                            : kChoiceKeep;
        EXPECT_EQ(r->Choice(), expected) << int(type);
    }
    // Indices follow the type numbers up to the dropped created value (18); after it they are one
    // less, so 18 is the changed value, 19 the deleted value and 21 the data block.
    auto& moved = static_cast<StringsRecord&>(*log.records[2]);
    EXPECT_STREQ(moved.Text(1).Text(), "to");
    auto& deleted = static_cast<IniEntryRecord&>(*log.records[8]);
    EXPECT_STREQ(deleted.value.Text(), "v");
    EXPECT_EQ(deleted.index, 1);
    auto& changed = static_cast<RegistryRecord&>(*log.records[18]);
    EXPECT_EQ(changed.valueType, 1u);
    // The changed value was logged with size 3 from "ab", so the literal's terminating NUL is its
    // third byte.
    EXPECT_EQ(std::string(changed.data.begin(), changed.data.end()), std::string("ab\0", 3));
    // Size 0 with no pointer reads back as empty data.
    EXPECT_TRUE(static_cast<RegistryRecord&>(*log.records[19]).data.empty());
    EXPECT_STREQ(static_cast<RegistryRecord&>(*log.records[16]).key.Path(), "Software\\Stellum");
    EXPECT_EQ(static_cast<DataBlockRecord&>(*log.records[21]).data.size(), 2u);

    // Summaries and details are built from the engine's strings, so these are registered first.
    RegisterEngineStrings();
    // The deleted item's summary takes the name at offset 20 of its block.
    EXPECT_EQ(log.records[15]->Summary(), "Item deleted: Planner");
    EXPECT_EQ(log.records[2]->Detail(), "From: from\nTo: to");
    // A moved file in state 0 may switch to keep; a deleted file's never choice cannot become
    // undo.
    EXPECT_TRUE(log.records[2]->CanSwitchTo(kChoiceKeep));
    EXPECT_FALSE(log.records[3]->CanSwitchTo(kChoiceUndo));

    OpLogContents onlyHeader;
    // The header alone is a complete log with no records.
    EXPECT_EQ(ReadOpLog(kHeaderBytes, onlyHeader), OpLogReadResult::kOk);
    EXPECT_TRUE(onlyHeader.records.empty());
}

// Each type's line in the uninstaller's list and its details: the summary names the type's own
// text, the detail all of the record's fields.
TEST_F(OpLogFile, EachTypeSaysWhatItChanged)
{
    // The name sits at offset 20 and the command at offset 80; the icon and directory fields stay
    // zero and show empty.
    unsigned char item[kProgmanItemSize] = {};
    std::strcpy(reinterpret_cast<char*>(item) + 20, "Planner");
    std::strcpy(reinterpret_cast<char*>(item) + 80, "stlm32");
    // Root 2 shows as HKCU in summaries and as HKEY_CURRENT_USER in details.
    const RegKey key(2, "Software\\Stellum");
    const std::string bytes = WriteLog([&](OpLog& log) {
        // No state is set, yet all kOpTypeCount records read back, so the log does not start in
        // the state that reading drops.
        log.DirectoryCreated("d0");
        log.DirectoryRemoved("d1");
        log.FileMoved("from", "to");
        log.FileDeleted("gone");
        log.FileCreated("new");
        log.FileExtended("ext", 5);
        log.AttributesChanged("attr", 1, 2);
        log.IniEntryCreated("f", "s", "e", 0);
        log.IniEntryDeleted("f", "s", "e", "v", 1);
        log.IniEntryChanged("f", "s", "e", "w", 2);
        log.IniSectionCreated("f.ini", "sec");
        log.IniSectionDeleted("f.ini", "old");
        log.GroupCreated("g");
        log.ItemCreated("g", "i");
        log.GroupDeleted("h");
        log.ItemDeleted("g", item);
        log.RegKeyCreated(key);
        log.RegKeyDeleted(key);
        log.RegValueCreated(key, "n");
        log.RegValueChanged(key, "n", 1, 3, "ab");
        log.RegValueDeleted(key, "n", 3, 0, nullptr);
        log.FontInstalled("font.ttf");
        log.DataBlock(4, 2, "xy");
    });
    OpLogContents log;
    ASSERT_EQ(ReadOpLog(bytes, log), OpLogReadResult::kOk);
    ASSERT_EQ(log.records.size(), std::size_t(kOpTypeCount));
    RegisterEngineStrings();
    const std::string shortKey = "HKCU\\Software\\Stellum", longKey = "Key: HKEY_CURRENT_USER\\Software\\Stellum";
    // Indexed by type number: the summary first, then the detail with one line per field.
    const std::pair<std::string, std::string> texts[kOpTypeCount] = {
        {"Directory created: d0", "Directory: d0"},
        {"Directory removed: d1", "Directory: d1"},
        {"File moved: from", "From: from\nTo: to"},
        {"File deleted: gone", "File: gone"},
        {"File created: new", "File: new"},
        {"File extended: ext", "File: ext\nFormer length: 5"},
        {"Attributes changed: attr", "File: attr"},
        {"INI entry created: e", "File: f\nSection: s\nEntry: e\nIndex: 0"},
        {"INI entry deleted: e", "File: f\nSection: s\nEntry: e\nIndex: 1\nValue: v"},
        {"INI entry changed: e", "File: f\nSection: s\nEntry: e\nIndex: 2\nValue: w"},
        {"INI section created: f.ini", "File: f.ini\nSection: sec"},
        {"INI section deleted: f.ini", "File: f.ini\nSection: old"},
        {"Group created: g", "Group: g"},
        {"Item created: i", "Group: g\nItem: i"},
        {"Group deleted: h", "Group: h"},
        {"Item deleted: Planner", "Group: g\nItem: Planner\nCommand: stlm32\nIcon: \nDirectory: "},
        {"Registry key created: " + shortKey, longKey},
        {"Registry key deleted: " + shortKey, longKey},
        {"Registry value created: " + shortKey + " n", longKey + "\nValue: n"},
        {"Registry value changed: " + shortKey + " n", longKey + "\nValue: n"},
        {"Registry value deleted: " + shortKey + " n", longKey + "\nValue: n"},
        {"Font installed: font.ttf", "File: font.ttf"},
        {"Data block 4", "Value: 4\nSize: 2"},
    };
    // One record of each type was written in order, so each sits at its type's index.
    for (int type = 0; type < kOpTypeCount; ++type) {
        const OpLogRecord& r = *log.records[std::size_t(type)];
        EXPECT_EQ(int(r.TypeCode()), type);
        EXPECT_EQ(r.Summary(), texts[type].first) << type;
        EXPECT_EQ(r.Detail(), texts[type].second) << type;
    }
}

// A record is filled as texts only when its type's record is texts alone: a type of another
// class is refused rather than made into a record that would be written in the wrong form.
TEST(OpLogRecords, OnlyTheTypesOfTextsAreMadeAsTexts)
{
    // CreateOpLogRecord must make every type's record; CreateStringsRecord must succeed exactly
    // where that record's dynamic class is StringsRecord itself, so a record of any other class,
    // derived or not, gets null.
    for (int type = 0; type < kOpTypeCount; ++type) {
        const OpLogRecordPtr record = CreateOpLogRecord(type);
        ASSERT_NE(record, nullptr) << type;
        EXPECT_EQ(int(record->TypeCode()), type);
        const OpLogRecord& made = *record;
        const std::unique_ptr<StringsRecord> strings = CreateStringsRecord(static_cast<OpType>(type));
        EXPECT_EQ(strings != nullptr, typeid(made) == typeid(StringsRecord)) << type;
        if (strings) {
            EXPECT_EQ(strings->TypeCode(), record->TypeCode());
        }
    }
    // Type numbers outside 0 to kOpTypeCount-1 make no record.
    EXPECT_EQ(CreateOpLogRecord(-1), nullptr);
    EXPECT_EQ(CreateOpLogRecord(kOpTypeCount), nullptr);
}

// A record that the disk refuses never stays torn in the log: the refused write is cut off
// and made again at once; while the disk stays full the log has failed and the records wait,
// and they go with the next ones once the disk takes them again.
TEST_F(OpLogFile, ARefusedRecordIsCutOffAndWrittenAgain)
{
    // A directory-created record in state 0 as stored: type 0, state 0, then the path.
    const auto created = [](const std::string& path) { return Le4(0) + Le4(0) + Str(path); };
    OpLog log;
    fw::FileFaults::Arm(); // the log's file is opened through the gate
    ASSERT_TRUE(log.Create(Header(), "C:\\"));
    log.DirectoryCreated("C:\\A");
    // The write of the next record is refused once; it must still end up whole after the first,
    // with no failure left.
    fw::FileFaults::Arm(1);
    log.DirectoryCreated("C:\\B");
    EXPECT_TRUE(fw::FileFaults::Injected());
    EXPECT_FALSE(log.Failed()) << "written again at once";
    // Both records complete, nothing torn between them.
    EXPECT_EQ(Read("kwlog3.nnn"), kHeaderBytes + created("C:\\A") + created("C:\\B"));
    fw::FileFaults::Arm(1, 1000); // a disk that stays full
    // Logged while writes keep being refused: the log reports failure and holds the record.
    log.DirectoryCreated("C:\\C");
    fw::FileFaults::Disarm();
    EXPECT_TRUE(log.Failed());
    // Writes work again, so D is logged and the held C goes out before it, giving all four in
    // order.
    log.DirectoryCreated("C:\\D");
    log.Close();
    EXPECT_EQ(Read("kwlog3.nnn"), kHeaderBytes + created("C:\\A") + created("C:\\B") + created("C:\\C") +
                                      created("C:\\D"));
}

TEST_F(OpLogFile, ADamagedLogIsRefusedWhole)
{
    // Three records: the created file takes 10 bytes (type, state, length byte, "a"), the deleted
    // value 28 and the data block 19.
    std::string good = WriteLog([](OpLog& log) {
        log.FileCreated("a");
        log.RegValueDeleted(RegKey(1, "k"), "n", 3, 4, "abcd");
        log.DataBlock(1, 3, "xyz");
    });
    // Cut at every byte: only the record boundaries give a (shorter) readable log.
    std::set<size_t> boundaries = {kHeaderBytes.size(), kHeaderBytes.size() + 10};
    boundaries.insert(good.size());
    // End of the registry record: 8 bytes of type and state, 4 of root, 2 each for "k" and "n", 4
    // of type, 4 of size, 4 of data.
    size_t regEnd = kHeaderBytes.size() + 10 + 8 + 4 + 2 + 2 + 4 + 4 + 4;
    boundaries.insert(regEnd);
    // Every cut from 0 bytes to the whole log: a cut inside the header or a record is bad data and
    // leaves no records, not even the complete ones before it.
    for (size_t n = 0; n <= good.size(); ++n) {
        OpLogContents log;
        OpLogReadResult want = boundaries.count(n) ? OpLogReadResult::kOk : OpLogReadResult::kBadData;
        EXPECT_EQ(ReadOpLog(good.substr(0, n), log), want) << n;
        if (want == OpLogReadResult::kBadData) {
            EXPECT_TRUE(log.records.empty()) << n;
        }
    }

    // Each bad record follows the good log, so the three valid records are refused with it: type
    // 23 is past the last, 0xFFFFFFFF is negative, state 3 is past 2, the sizes ask for more bytes
    // than follow, and the registry path has 272 characters.
    struct Case { const char* what; std::string record; } cases[] = {
        {"unknown type", Le4(23) + Le4(0)},
        {"negative type", Le4(0xFFFFFFFF) + Le4(0)},
        {"state 3", Le4(0) + Le4(3) + Str("d")},
        {"value size beyond the file", Le4(19) + Le4(0) + Le4(1) + Str("k") + Str("n") + Le4(1) + Le4(0x7FFFFFF0) + "ab"},
        {"deleted value size beyond the file", Le4(20) + Le4(0) + Le4(1) + Str("k") + Str("n") + Le4(1) + Le4(5) + "abcd"},
        {"block size beyond the file", Le4(22) + Le4(0) + Le4(1) + Le4(1000000000) + "x"},
        {"negative block size", Le4(22) + Le4(0) + Le4(1) + Le4(0xFFFFFFFF)},
        {"registry path over 260", Le4(16) + Le4(0) + Le4(1) + Bytes({255, 0x10, 1}) + std::string(272, 'k')},
    };
    // Collects the message boxes LoadOpLog raises.
    fw::ScriptedMessageBoxes boxes;
    for (const Case& c : cases) {
        OpLogContents log;
        EXPECT_EQ(ReadOpLog(good + c.record, log), OpLogReadResult::kBadData) << c.what;
        EXPECT_TRUE(log.records.empty()) << c.what;
    }

    // The reporting entry point names the fault.
    Write("bad.log", good + Le4(23));
    boxes.Clear();
    OpLogContents log;
    // LoadOpLog returns false and shows one box per fault: the damaged data, then the missing file
    // named by its path.
    EXPECT_FALSE(LoadOpLog("C:\\bad.log", log));
    EXPECT_FALSE(LoadOpLog("C:\\none.log", log));
    ASSERT_EQ(boxes.Count(), 2);
    EXPECT_EQ(boxes.Calls()[0].text, "Log file contains bad data");
    EXPECT_EQ(boxes.Calls()[1].text, "Unable to open C:\\none.log");
}

// Records what undoing asks for and answers questions from a script.
struct FakeOperations : UndoOperations {
    // Every question and every changing operation in call order, e.g. "move new old".
    std::vector<std::string> calls;
    int answer = 0; // 0: the default, as Enter gives it
    // What SharedDllCount returns; a release reports it less one, however often it is called.
    int sharedCount = 0;
    // Answers every emptiness check: directory, INI section, group and subkeys.
    bool notEmpty = false;
    // Shared-count outcomes by path, recorded as the file records settle them.
    std::map<std::string, bool> settled;
    // Logs the question with its first button in brackets, e.g. "[&Keep]"; returns the scripted
    // answer, or the default when that is 0.
    int Ask(const char* text, const char*, const char* first, const char*, int defaultAnswer) override
    {
        calls.push_back(std::string("ask ") + text + (first ? std::string(" [") + first + "]" : ""));
        return answer ? answer : defaultAnswer;
    }
    std::set<std::string> keptFiles;
    void SettleSharedCount(const char* p, bool kept) override { settled[p] = kept; }
    void KeepFile(const char* p) override { keptFiles.insert(p); }
    bool FileKept(const char* p) override { return keptFiles.count(p) > 0; }
    // Looks the outcome up by value name alone, so a count whose value name is the file's path
    // finds that file's outcome whatever the key.
    bool SharedCountSettled(const RegKey&, const char* n, bool& kept) override
    {
        auto it = settled.find(n);
        if (it == settled.end()) return false;
        kept = it->second;
        return true;
    }
    // Every logged operation reports success.
    bool Log(const std::string& s) { calls.push_back(s); return true; }
    std::set<std::string> files; // the files that exist
    bool FileExists(const char* p) override { return files.count(p) > 0; }
    bool DirectoryNotEmpty(const char*) override { return notEmpty; }
    bool RemoveDirectoryTree(const char* p) override { return Log(std::string("rmtree ") + p); }
    bool MakeDirectory(const char* p) override { return Log(std::string("mkdir ") + p); }
    bool MoveFile(const char* a, const char* b) override { return Log(std::string("move ") + a + " " + b); }
    bool DeleteFile(const char* p) override { return Log(std::string("delete ") + p); }
    int SharedDllCount(const char*) override { return sharedCount; }
    int ReleaseSharedDllRef(const char* p) override { Log(std::string("release ") + p); return sharedCount - 1; }
    bool DeleteSharedDllValue(const char* p) override { return Log(std::string("uncount ") + p); }
    bool SetFileLength(const char* p, uint32_t n) override { return Log(std::string("length ") + p + " " + std::to_string(n)); }
    bool SetFileAttributes(const char* p, uint32_t a) override { return Log(std::string("attr ") + p + " " + std::to_string(a)); }
    bool DeleteIniEntry(const char* f, const char* s, const char* e, int i) override { return Log(std::string("inidel ") + f + s + e + std::to_string(i)); }
    bool InsertIniEntry(const char* f, const char* s, const char* e, const char* v, int i) override { return Log(std::string("iniins ") + f + s + e + v + std::to_string(i)); }
    bool ReplaceIniEntry(const char* f, const char* s, const char* e, const char* v, int i) override { return Log(std::string("inirep ") + f + s + e + v + std::to_string(i)); }
    bool IniSectionHasEntries(const char*, const char*) override { return notEmpty; }
    bool DeleteIniSection(const char* f, const char* s) override { return Log(std::string("secdel ") + f + s); }
    bool AddIniSection(const char* f, const char* s) override { return Log(std::string("secadd ") + f + s); }
    bool GroupHasItems(const char*) override { return notEmpty; }
    bool DeleteGroup(const char* g) override { return Log(std::string("grpdel ") + g); }
    bool CreateGroup(const char* g) override { return Log(std::string("grpadd ") + g); }
    bool DeleteProgmanItem(const char* g, const char* i) override { return Log(std::string("itemdel ") + g + i); }
    // Logs the item's name, read from offset 20 of its block.
    bool AddProgmanItem(const char* g, const unsigned char* r) override { return Log(std::string("itemadd ") + g + reinterpret_cast<const char*>(r + 20)); }
    bool RegKeyHasSubkeys(const RegKey&) override { return notEmpty; }
    bool RegKeyHasValues(const RegKey&) override { return false; }
    bool DeleteRegKey(const RegKey& k) override { return Log(std::string("keydel ") + k.Path()); }
    bool CreateRegKey(const RegKey& k) override { return Log(std::string("keyadd ") + k.Path()); }
    bool DeleteRegValue(const RegKey& k, const char* n) override { return Log(std::string("valdel ") + k.Path() + n); }
    // Logs the type and size, not the data.
    bool SetRegValue(const RegKey& k, const char* n, uint32_t t, uint32_t s, const void*) override { return Log(std::string("valset ") + k.Path() + n + " " + std::to_string(t) + " " + std::to_string(s)); }
    bool RemoveFont(const char* p) override { return Log(std::string("unfont ") + p); }
};

// A texts record with its first text and, when b is not empty, a second; the type must be one
// CreateStringsRecord makes, as its result is dereferenced.
OpLogRecordPtr Strings(OpType type, const char* a, const char* b = "")
{
    std::unique_ptr<StringsRecord> r = CreateStringsRecord(type);
    r->Text(0).Assign(a);
    if (*b) r->Text(1).Assign(b);
    return r;
}

TEST(OpLogUndo, EachTypeCallsItsReverseOperation)
{
    RegisterEngineStrings();
    using R = UndoResult;
    struct Case { OpLogRecordPtr record; R result; std::vector<std::string> calls; };
    std::vector<Case> cases;
    using T = OpType;
    // A created directory is removed with all it holds; a moved file goes back from its new path
    // to its old one.
    cases.push_back({Strings(T::kDirectoryCreated, "D"), R::kUndone, {"rmtree D"}});
    cases.push_back({Strings(T::kDirectoryRemoved, "D"), R::kUndone, {"mkdir D"}});
    cases.push_back({Strings(T::kFileMoved, "old", "new"), R::kUndone, {"move new old"}});
    // Undoing a deleted file fails and calls nothing.
    cases.push_back({Strings(T::kFileDeleted, "F"), R::kFailed, {}});
    cases.push_back({Strings(T::kFileCreated, "F"), R::kUndone, {"delete F"}});
    cases.push_back({Strings(T::kIniSectionDeleted, "f", "s"), R::kUndone, {"secadd fs"}});
    cases.push_back({Strings(T::kItemCreated, "G", "I"), R::kUndone, {"itemdel GI"}});
    cases.push_back({Strings(T::kGroupDeleted, "G"), R::kUndone, {"grpadd G"}});
    cases.push_back({Strings(T::kFontInstalled, "t.ttf"), R::kUndone, {"unfont t.ttf"}});
    // A data block changes nothing on undo.
    cases.push_back({CreateOpLogRecord(static_cast<int>(T::kDataBlock)), R::kUndone, {}});
    auto ini = std::make_unique<IniEntryRecord>(OpType::kIniEntryDeleted);
    ini->file.Assign("f"); ini->section.Assign("s"); ini->entry.Assign("e"); ini->value.Assign("v"); ini->index = 2;
    // The deleted INI entry goes back with its value at its index 2.
    cases.push_back({std::move(ini), R::kUndone, {"iniins fsev2"}});
    auto reg = std::make_unique<RegistryRecord>(OpType::kRegValueDeleted);
    reg->key.Set(0, "K"); reg->name.Assign("n"); reg->valueType = 4; reg->data.assign(4, 0);
    // The deleted value is set again with its stored type 4 and its 4 bytes.
    cases.push_back({std::move(reg), R::kUndone, {"valset Kn 4 4"}});
    for (Case& c : cases) {
        // A fresh fake per case: shared count 0, default answers, nothing settled.
        FakeOperations ops;
        EXPECT_EQ(c.record->Undo(ops), c.result) << int(c.record->TypeCode());
        EXPECT_EQ(ops.calls, c.calls) << int(c.record->TypeCode());
    }
}

// The questions of the undo keep by default (Enter); keeping is reported as kept, never as a
// failure; a directory that still holds anything stays without a question.
TEST(OpLogUndo, SharedFilesAndNonEmptyContainersKeepByDefault)
{
    RegisterEngineStrings();
    using R = UndoResult;
    // A count record for value "F" under SharedDLLs; the name matches the file record's path, so
    // SharedCountSettled finds that file's outcome.
    auto countRecord = [](OpType type) {
        auto r = std::make_unique<RegistryRecord>(type);
        r->key.Set(0, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs");
        r->name.Assign("F");
        r->valueType = 4;
        r->data.assign(4, 0);
        return r;
    };
    {
        // Count 3: the created file is released (3 to 2) with no question and no delete; the count
        // record then adds nothing.
        FakeOperations ops; // a shared count of 3: released, the file stays
        ops.sharedCount = 3;
        EXPECT_EQ(Strings(OpType::kFileCreated, "F")->Undo(ops), R::kUndone);
        EXPECT_EQ(ops.calls, (std::vector<std::string>{"release F"}));
        EXPECT_EQ(countRecord(OpType::kRegValueChanged)->Undo(ops), R::kUndone);
        EXPECT_EQ(ops.calls.size(), 1u) << "the release stands; the count's record leaves it";
    }
    {
        FakeOperations ops; // count 1, Enter: the first button, Keep: file and count stay
        ops.sharedCount = 1;
        EXPECT_EQ(Strings(OpType::kFileCreated, "F")->Undo(ops), R::kKept);
        ASSERT_EQ(ops.calls.size(), 1u);
        // Enter picks the first button, which must be Keep.
        EXPECT_NE(ops.calls[0].find("[&Keep]"), std::string::npos);
        EXPECT_EQ(countRecord(OpType::kRegValueCreated)->Undo(ops), R::kKept);
        EXPECT_EQ(ops.calls.size(), 1u) << "the kept file's count is not deleted";
    }
    {
        FakeOperations ops; // count 1, second button: the count goes and the file too
        ops.sharedCount = 1;
        ops.answer = 2;
        EXPECT_EQ(Strings(OpType::kFileCreated, "F")->Undo(ops), R::kUndone);
        EXPECT_EQ(ops.calls.back(), "delete F");
        // The count is removed after the question and before the file.
        EXPECT_EQ(ops.calls[1], "uncount F");
        EXPECT_EQ(countRecord(OpType::kRegValueCreated)->Undo(ops), R::kUndone);
        EXPECT_EQ(ops.calls.size(), 3u);
    }
    {
        FakeOperations ops; // a count that no file record settled is undone as written
        EXPECT_EQ(countRecord(OpType::kRegValueCreated)->Undo(ops), R::kUndone);
        EXPECT_EQ(ops.calls, (std::vector<std::string>{"valdel SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\SharedDLLsF"}));
    }
    // A created INI section or group that is not empty asks and defaults to No: kept after one
    // call; with answer 1 it is removed, a question and the delete.
    for (OpType type : {OpType::kIniSectionCreated, OpType::kGroupCreated}) {
        FakeOperations ops; // not empty, Enter: No, kept
        ops.notEmpty = true;
        EXPECT_EQ(Strings(type, "X", "Y")->Undo(ops), R::kKept) << int(type);
        EXPECT_EQ(ops.calls.size(), 1u) << int(type);
        ops.calls.clear();
        ops.answer = 1;
        EXPECT_EQ(Strings(type, "X", "Y")->Undo(ops), R::kUndone) << int(type);
        EXPECT_EQ(ops.calls.size(), 2u) << int(type);
    }
    FakeOperations ops;
    ops.notEmpty = true;
    ops.answer = 1; // even a user who would say Yes to everything
    // A non-empty created directory is kept without asking, whatever the answer would be.
    EXPECT_EQ(Strings(OpType::kDirectoryCreated, "D")->Undo(ops), R::kKept);
    EXPECT_TRUE(ops.calls.empty()) << "no question, nothing removed";
}

TEST(OpLogFormat, ValuesFillConversionsSafely)
{
    // Each conversion takes the next value in order, whatever its letter, and %% gives one %.
    EXPECT_EQ(FormatWithValues("a %s b %d c %lu %%", {"1", "2", "3"}), "a 1 b 2 c 3 %");
    // Conversions past the last value become empty.
    EXPECT_EQ(FormatWithValues("%s %s %s", {"only"}), "only  ");
    // A lone % at the end gives an empty result.
    EXPECT_EQ(FormatWithValues("%", {"x"}), "");
}

} // namespace
