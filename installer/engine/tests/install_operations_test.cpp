// The installer's operations on a fresh emulated root: every change logged is undone by its
// log record so that the root is as it was; what already stands is no change and no record;
// moves, free space, shared-file counts and INI positions.
#include "installer/engine/EngineStrings.h"
#include "installer/engine/InstallOperations.h"
#include "installer/engine/OpLog.h"

#include "framework/stream/FileFaults.h"
#include "framework/sys/ProgmanStore.h"
#include "framework/sys/WinFileSystem.h"
#include "installer/support/CopyStreams.h"
#include "installer/support/FilePath.h"
#include "installer/support/GroupLink.h"
#include "installer/support/IniFile.h"
#include "installer/support/OsInfo.h"
#include "installer/support/PathBuffer.h"
#include "installer/support/RegKey.h"
#include "installer/support/tests/InstallerRootFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace kw;

namespace {

// Counts what reaches the sink.
struct CountingSink : LogSink {
    // Each record the sink receives, kept as a short tag and its first name argument in arrival
    // order. Tests compare this whole vector, so the tags must match their expected strings
    // exactly.
    std::vector<std::string> seen;
    void DirectoryCreated(const char* p) override { seen.push_back(std::string("dir+ ") + p); }
    void DirectoryRemoved(const char* p) override { seen.push_back(std::string("dir- ") + p); }
    void FileDeleted(const char* p) override { seen.push_back(std::string("file- ") + p); }
    // Only the move's source is kept. The entry "move C:\\A\\f.txt" therefore names where the
    // moved file came from, not where it went.
    void FileMoved(const char* a, const char*) override { seen.push_back(std::string("move ") + a); }
    void FileCreated(const char* p) override { seen.push_back(std::string("file+ ") + p); }
    void AttributesChanged(const char* p, uint32_t, uint32_t) override { seen.push_back(std::string("attr ") + p); }
    void IniSectionCreated(const char*, const char* s) override { seen.push_back(std::string("sect+ ") + s); }
    void IniSectionDeleted(const char*, const char* s) override { seen.push_back(std::string("sect- ") + s); }
    // The position index is kept with the entry's name. For example, "ini+ k 2" shows an insert
    // asked for at position 9 but recorded at 2, the slot after the two existing k entries.
    void IniEntryCreated(const char*, const char*, const char* e, int i) override
    {
        seen.push_back("ini+ " + std::string(e) + " " + std::to_string(i));
    }
    void IniEntryDeleted(const char*, const char*, const char* e, const char*, int) override
    {
        seen.push_back(std::string("ini- ") + e);
    }
    void IniEntryChanged(const char*, const char*, const char* e, const char* v, int) override
    {
        seen.push_back("ini= " + std::string(e) + " was " + v);
    }
    void GroupCreated(const char* g) override { seen.push_back(std::string("group+ ") + g); }
    void GroupDeleted(const char* g) override { seen.push_back(std::string("group- ") + g); }
    void ItemCreated(const char*, const char* i) override { seen.push_back(std::string("item+ ") + i); }
    // A deleted item arrives as raw bytes rather than a name, so only the bare tag is kept.
    void ItemDeleted(const char*, const unsigned char*) override { seen.push_back("item-"); }
    void RegKeyCreated(const RegKey& k) override { seen.push_back(std::string("key+ ") + k.Path()); }
    void RegKeyDeleted(const RegKey& k) override { seen.push_back(std::string("key- ") + k.Path()); }
    void RegValueCreated(const RegKey&, const char* n) override { seen.push_back(std::string("val+ ") + n); }
    void RegValueChanged(const RegKey&, const char* n, uint32_t, uint32_t, const void*) override
    {
        seen.push_back(std::string("val= ") + n);
    }
    void RegValueDeleted(const RegKey&, const char* n, uint32_t, uint32_t, const void*) override
    {
        seen.push_back(std::string("val- ") + n);
    }
};

// Notes each creation's record that reaches the sink once the change it describes stands.
struct CreationOrderSink : LogSink {
    // Left empty until a case sets it. While it is empty, Check records nothing.
    std::function<bool()> made; // whether the change under way stands
    std::vector<std::string> late;
    // Each case asserts that the change is absent before it runs. So if made() is already true
    // when a creation record arrives, the change was made before it was logged, and the record's
    // name goes into late.
    void Check(const char* record)
    {
        if (made && made()) late.push_back(record);
    }
    void DirectoryCreated(const char*) override { Check("directory created"); }
    void FileCreated(const char*) override { Check("file created"); }
    void IniSectionCreated(const char*, const char*) override { Check("INI section created"); }
    void IniEntryCreated(const char*, const char*, const char*, int) override { Check("INI entry created"); }
    void GroupCreated(const char*) override { Check("group created"); }
    void ItemCreated(const char*, const char*) override { Check("item created"); }
    void RegKeyCreated(const RegKey&) override { Check("key created"); }
    void RegValueCreated(const RegKey&, const char*) override { Check("value created"); }
};

// Each test gets a fresh emulated root from RootFixture and one operations object, ops, whose
// messages land in reports. The fixture also has helpers to read drive C:, start a log and undo
// one.
class InstallOps : public RootFixture {
protected:
    void SetUp() override
    {
        RootFixture::SetUp();
        RegisterEngineStrings();
        fw::ProgmanStore::SetRunning(false);
        // Messages are captured instead of shown. Tests expect reports to stay empty on success
        // and compare its exact text on failure.
        InstallOperations::SetReportHook([this](const std::string& text) { reports.push_back(text); });
        // Every question the operations ask is answered yes, so no operation waits on a user.
        InstallOperations::SetAskHook([](const std::string&, const std::string&) { return true; });
    }
    // Every file of drive C: with its bytes.
    std::map<std::string, std::string> Tree() const
    {
        // Keys are paths relative to drive_c and values are file bytes, with "<dir>" for a
        // directory. Two snapshots are equal only if they hold the same directories, empty ones
        // included, and the same files with the same contents.
        std::map<std::string, std::string> files;
        const std::filesystem::path base = rootDir + "/drive_c";
        for (auto& e : std::filesystem::recursive_directory_iterator(base)) {
            const std::string rel = std::filesystem::relative(e.path(), base).string();
            files[rel] = e.is_directory() ? "<dir>" : testsupport::ReadFileBytes(e.path().string());
        }
        return files;
    }
    std::string Value(const RegKey& key, const char* name)
    {
        // Reads through a copy of the key because QueryString is called on a non-const key. A
        // failed query yields "(none)", which tests use to mean the value is absent.
        RegKey k(key);
        char text[256] = {};
        return k.QueryString(name, text, sizeof text) ? text : "(none)";
    }

    // A file of drive C: with its directories.
    bool Put(const std::string& rel, const std::string& bytes) const
    {
        // Parent directories are made first, so nested paths such as "Stellum/a.txt" work on an
        // empty root.
        std::filesystem::create_directories(std::filesystem::path(C(rel)).parent_path());
        return Write(rel, bytes);
    }

    // An operation log in the directory, for the product if named, reaching ops until it is
    // detached.
    void StartLog(OpLog& log, const char* directory, const char* productName = nullptr)
    {
        OpLogHeader header;
        // With no product name given, the header keeps its default name.
        if (productName) header.productName.Assign(productName);
        // An ASSERT inside a void helper only leaves the helper. Callers therefore wrap StartLog
        // in ASSERT_NO_FATAL_FAILURE to stop the test as well.
        ASSERT_TRUE(log.Create(header, directory));
        // From here on, every change ops makes writes a record into log. Each test calls DetachLog
        // before it calls Close on the log.
        ops.AttachLog(log);
    }

    // Loads the log and undoes its records as the uninstaller does: last to first, through
    // operations that log nothing; each must be undone.
    void UndoLog(const char* path, OpLogContents& contents)
    {
        ASSERT_TRUE(LoadOpLog(path, contents));
        // A second operations object with no log attached, so undoing writes no new records.
        InstallOperations undo;
        // Undo runs in reverse order because later records can depend on earlier ones. For
        // example, a file created in a new directory must go before that directory can be removed.
        for (auto r = contents.records.rbegin(); r != contents.records.rend(); ++r)
            EXPECT_EQ((*r)->Undo(undo), UndoResult::kUndone) << (*r)->Summary();
    }

    std::vector<std::string> reports;
    InstallOperations ops;
};

TEST_F(InstallOps, EveryLoggedChangeIsUndoneByItsRecord)
{
    ASSERT_TRUE(Put("SRC/planner.bin", "planner"));
    ASSERT_TRUE(Put("KEEP/old.txt", "old"));
    ASSERT_TRUE(Put("WINDOWS/app.ini", "[Start]\nmode=1\n"));
    const RegKey existing(1, "Software\\Stellum");
    {
        InstallOperations setup;
        ASSERT_TRUE(setup.SetRegString(existing, "Version", "4.3"));
    }
    ASSERT_TRUE(fw::WinFileSystem::CreateDirectory("C:\\LOGS"));
    // The snapshot is taken after C:\LOGS exists, so the log directory counts as old state. Only
    // the log file itself is dropped from the later snapshot.
    const std::map<std::string, std::string> before = Tree();

    OpLog log;
    ASSERT_NO_FATAL_FAILURE(StartLog(log, "C:\\LOGS", "Stellum"));
    // None of the three levels exists yet, so the call reports kCreated.
    EXPECT_EQ(ops.CreateDirectoryPath("C:\\Stellum\\User\\Deep"), InstallOperations::kCreated);
    EXPECT_TRUE(ops.CopyFile("C:\\SRC\\planner.bin", "C:\\Stellum\\stlm32"));
    EXPECT_TRUE(ops.MoveFile("C:\\KEEP\\old.txt", "C:\\Stellum\\old.txt"));
    EXPECT_TRUE(ops.SetFileAttributes("C:\\Stellum\\stlm32", fw::kAttrReadOnly));
    EXPECT_TRUE(ops.SetIniEntry("C:\\WINDOWS\\app.ini", "Start", "mode", "2"));
    EXPECT_TRUE(ops.SetIniEntry("C:\\WINDOWS\\app.ini", "Stellum", "path", "C:\\Stellum"));
    EXPECT_TRUE(ops.SetIniEntry("C:\\Stellum\\new.ini", "A", "b", "c"));
    EXPECT_TRUE(ops.SetRegString(existing, "Version", "4.4"));
    EXPECT_TRUE(ops.SetRegString(RegKey(1, "Software\\Stellum\\Paths\\Data"), "Dir", "C:\\Stellum"));
    ProgmanItem item;
    ProgmanItem::SetField(item.name, sizeof item.name, "Stellum Planner");
    ProgmanItem::SetField(item.commandLine, sizeof item.commandLine, "C:\\Stellum\\stlm32");
    EXPECT_TRUE(ops.AddProgmanItem("Stellum", item, false));
    ops.DetachLog();
    log.Close();
    // The streamed front() is evaluated only when the expectation fails, which is exactly when
    // reports is non-empty.
    EXPECT_TRUE(reports.empty()) << reports.front();
    EXPECT_EQ(Read("WINDOWS/app.ini").find("mode=2") != std::string::npos, true);
    EXPECT_EQ(Value(existing, "Version"), "4.4");

    OpLogContents contents;
    ASSERT_NO_FATAL_FAILURE(UndoLog("C:\\LOGS\\kwlog3.nnn", contents));
    // This is a floor, not an exact count: several calls make more than one logged change, such as
    // the three-level directory path and two new registry keys plus a value.
    EXPECT_GE(contents.records.size(), 14u);
    EXPECT_TRUE(reports.empty()) << reports.front();

    std::map<std::string, std::string> after = Tree();
    // The log file is the one thing undo leaves behind, so it is removed from the snapshot before
    // comparing.
    after.erase("LOGS/kwlog3.nnn");
    EXPECT_EQ(after, before);
    EXPECT_EQ(Value(existing, "Version"), "4.3");
    EXPECT_FALSE(RegKey(1, "Software\\Stellum\\Paths").Exists());
    // The group is queried through a fresh operations object, so the check reads shared
    // program-item state rather than anything held in ops.
    EXPECT_FALSE(InstallOperations().GroupHasItems("Stellum"));
}

// Each creation is logged before it is made: a run killed between the two leaves a record
// whose undo finds nothing to remove, never a change that no record undoes.
TEST_F(InstallOps, EachCreationIsLoggedBeforeItIsMade)
{
    ASSERT_TRUE(Put("SRC/planner.bin", "planner"));
    ASSERT_TRUE(Put("WINDOWS/app.ini", "[Start]\nmode=1\n"));
    // n counts entries of the same name in the section: 0 is the first, 1 the second.
    auto iniHolds = [](const char* file, const char* section, const char* entry, int n) {
        char value[kIniTextSize] = {};
        return GetIniEntry(file, section, entry, n, value);
    };
    const RegKey key(1, "Software\\Stellum");
    ProgmanItem item;
    ProgmanItem::SetField(item.name, sizeof item.name, "Stellum Planner");
    ProgmanItem::SetField(item.commandLine, sizeof item.commandLine, "C:\\Stellum\\stlm32");
    // The cases run in order on one root, and later ones rely on earlier ones. For example, the
    // copy lands in C:\Stellum, which the first case made.
    const struct {
        const char* what;
        std::function<bool()> make;
        std::function<bool()> made;
    } cases[] = {
        {"a directory", [&] { return ops.CreateDirectoryPath("C:\\Stellum\\User") == InstallOperations::kCreated; },
         [] { return DirectoryExists("C:\\Stellum\\User"); }},
        {"a copied file", [&] { return ops.CopyFile("C:\\SRC\\planner.bin", "C:\\Stellum\\stlm32"); },
         [] { return PathExists("C:\\Stellum\\stlm32"); }},
        {"an INI entry set", [&] { return ops.SetIniEntry("C:\\WINDOWS\\app.ini", "Stellum", "path", "C:\\Stellum"); },
         [&] { return iniHolds("C:\\WINDOWS\\app.ini", "Stellum", "path", 0); }},
        {"an INI entry added beside one of its name",
         [&] { return ops.AppendIniEntry("C:\\WINDOWS\\app.ini", "Start", "mode", "2"); },
         [&] { return iniHolds("C:\\WINDOWS\\app.ini", "Start", "mode", 1); }},
        {"an INI entry added in a new file", [&] { return ops.AppendIniEntry("C:\\Stellum\\new.ini", "A", "b", "c"); },
         [] { return PathExists("C:\\Stellum\\new.ini"); }},
        {"a registry value", [&] { return ops.SetRegString(key, "Dir", "C:\\Stellum"); },
         [&] { return Value(key, "Dir") != "(none)"; }},
        {"a program item", [&] { return ops.AddProgmanItem("Stellum", item, false); },
         [] { return InstallOperations().GroupHasItems("Stellum"); }},
    };
    CreationOrderSink sink;
    ops.AttachLog(sink);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sink.made = c.made;
        sink.late.clear();
        // If the change already stood, every record would look late, so the case stops here
        // instead.
        ASSERT_FALSE(c.made());
        EXPECT_TRUE(c.make());
        EXPECT_TRUE(c.made());
        // An empty list means every creation record arrived before its change stood.
        EXPECT_EQ(sink.late, std::vector<std::string>{});
    }
    EXPECT_TRUE(reports.empty()) << reports.front();
}

// An entry put before others of its name is logged only once it stands: the record of an
// insert that failed would make the undo delete the user's entry that holds its place.
TEST_F(InstallOps, AnInsertBeforeOthersOfItsNameThatFailsLeavesNoRecord)
{
    ASSERT_TRUE(Put("WINDOWS/app.ini", "[Start]\nmode=1\nmode=2\n"));
    CountingSink sink;
    ops.AttachLog(sink);
    // Armed before the insert, so the first file operation the insert attempts already fails.
    fw::FileFaults::Arm(1, 1000); // the disk refuses every change
    // Position 0 puts the new entry before mode=1. A stray record would later make undo delete the
    // user's mode=1 now sitting in that place.
    EXPECT_FALSE(ops.InsertIniEntry("C:\\WINDOWS\\app.ini", "Start", "mode", "0", 0));
    fw::FileFaults::Disarm();
    EXPECT_EQ(sink.seen, std::vector<std::string>{});
    EXPECT_EQ(Read("WINDOWS/app.ini"), "[Start]\nmode=1\nmode=2\n");
    // The failure is told exactly once.
    ASSERT_EQ(reports.size(), 1u);

    // With the faults disarmed, the same insert succeeds and is logged once it stands, at position
    // 0.
    EXPECT_TRUE(ops.InsertIniEntry("C:\\WINDOWS\\app.ini", "Start", "mode", "0", 0));
    EXPECT_EQ(sink.seen, std::vector<std::string>{"ini+ mode 0"});
}

// A file that a logged copy replaces is kept in the backup directory and comes back when the
// log is undone; a deleted group comes back with its items in their order. A change logged
// to be kept (state 1) leaves no copy behind.
TEST_F(InstallOps, ReplacedFilesAndDeletedGroupsComeBackAsTheyWere)
{
    ASSERT_TRUE(Put("SRC/new.bin", "new"));
    ASSERT_TRUE(Put("APP/tool.bin", "old tool"));
    ASSERT_TRUE(Put("APP/notes.txt", "the user's notes"));
    ASSERT_TRUE(fw::WinFileSystem::CreateDirectory("C:\\BACK"));
    {
        InstallOperations setup;
        for (const char* name : {"One", "Two", "Three"}) {
            ProgmanItem item;
            ProgmanItem::SetField(item.name, sizeof item.name, name);
            ProgmanItem::SetField(item.commandLine, sizeof item.commandLine, "C:\\APP\\tool.bin");
            ASSERT_TRUE(setup.AddProgmanItem("Old", item, false));
        }
    }
    auto itemNames = [] {
        std::vector<std::string> names;
        for (const auto& g : fw::ProgmanStore::Groups())
            if (g.name == "Old")
                for (const auto& i : g.items) names.push_back(i.name);
        return names;
    };
    const std::vector<std::string> order = itemNames();
    ASSERT_EQ(order, (std::vector<std::string>{"One", "Two", "Three"}));
    const auto before = Tree();

    OpLog log;
    ASSERT_NO_FATAL_FAILURE(StartLog(log, "C:\\BACK"));
    // Files that a logged copy replaces are copied into this directory before they are
    // overwritten.
    ops.SetBackupDirectory("C:\\BACK");
    EXPECT_TRUE(ops.CopyFile("C:\\SRC\\new.bin", "C:\\APP\\tool.bin"));
    // Changes logged while the state is 1 are marked to be kept. The copy over notes.txt below
    // gets no backup copy, and undo skips it.
    log.SetState(1);
    EXPECT_TRUE(ops.CopyFile("C:\\SRC\\new.bin", "C:\\APP\\notes.txt"));
    // Back to 0, so the group's deletion is logged as undoable.
    log.SetState(0);
    EXPECT_TRUE(ops.DeleteGroup("Old"));
    ops.DetachLog();
    log.Close();
    EXPECT_TRUE(reports.empty()) << reports.front();
    EXPECT_EQ(Read("APP/tool.bin"), "new");
    EXPECT_EQ(Read("BACK/kwb000.000"), "old tool") << "the replaced file's copy";
    EXPECT_FALSE(std::filesystem::exists(C("BACK/kwb000.001"))) << "no copy for a change that is kept";

    // Undone as the uninstaller does it: the records chosen for undo, last to first.
    OpLogContents contents;
    ASSERT_TRUE(LoadOpLog("C:\\BACK\\kwlog3.nnn", contents));
    InstallOperations undo;
    for (auto r = contents.records.rbegin(); r != contents.records.rend(); ++r)
        if ((*r)->Choice() == kChoiceUndo) {
            EXPECT_EQ((*r)->Undo(undo), UndoResult::kUndone) << (*r)->Summary();
        }
    EXPECT_TRUE(reports.empty()) << reports.front();
    auto after = Tree();
    after.erase("BACK/kwlog3.nnn");
    EXPECT_EQ(after.at("APP/notes.txt"), "new") << "kept, as the log says";
    // notes.txt is patched back to its old bytes in the snapshot, so the comparison covers
    // everything else.
    after["APP/notes.txt"] = before.at("APP/notes.txt");
    EXPECT_EQ(after, before);
    EXPECT_EQ(itemNames(), order);
}

// A copy that appends to an existing archive is logged as extending it, and undo cuts the file
// back to its former bytes; an archive the copy made is the install's own and goes. The
// file appended to is not copied to the backup directory: its old bytes are still in it.
TEST_F(InstallOps, AnArchiveAppendedToIsCutBackAndANewOneRemoved)
{
    ASSERT_TRUE(Put("SRC/entry.txt", "tonight's entry"));
    ASSERT_TRUE(Put("DATA/season.arc", "the user's earlier entries"));
    ASSERT_TRUE(fw::WinFileSystem::CreateDirectory("C:\\BACK"));
    const auto before = Tree();

    OpLog log;
    ASSERT_NO_FATAL_FAILURE(StartLog(log, "C:\\BACK"));
    ops.SetBackupDirectory("C:\\BACK");
    // A single archive object is shared by both jobs.
    PlainArchive archive;
    for (const char* target : {"C:\\DATA\\season.arc", "C:\\DATA\\new.arc"}) {
        FileCopyJob job;
        // Each job owns a new source and target through unique_ptr, so each loop pass builds its
        // own job.
        job.AttachSource(std::make_unique<FileSource>("C:\\SRC\\entry.txt"));
        job.AttachTarget(std::make_unique<ArchiveTarget>());
        job.archive = &archive;
        job.SetTarget(target);
        EXPECT_EQ(ops.RunCopyJob(job), InstallOperations::kCopied) << target;
    }
    ops.DetachLog();
    log.Close();
    EXPECT_TRUE(reports.empty()) << reports.front();
    // The entry's bytes follow the old contents directly. Undo cuts the file back to the old
    // length.
    EXPECT_EQ(Read("DATA/season.arc"), "the user's earlier entriestonight's entry");
    EXPECT_EQ(Read("DATA/new.arc"), "tonight's entry");
    EXPECT_FALSE(std::filesystem::exists(C("BACK/kwb000.000")));

    OpLogContents contents;
    ASSERT_NO_FATAL_FAILURE(UndoLog("C:\\BACK\\kwlog3.nnn", contents));
    // One record per target, in call order: season.arc existed and is logged as extended, then
    // new.arc as created.
    ASSERT_EQ(contents.records.size(), 2u);
    EXPECT_EQ(contents.records[0]->TypeCode(), OpType::kFileExtended);
    EXPECT_EQ(contents.records[1]->TypeCode(), OpType::kFileCreated);
    auto after = Tree();
    after.erase("BACK/kwlog3.nnn");
    EXPECT_EQ(after, before);
}

// An INI file the install made loses the install's sections on undo; a section the user
// wrote into it since stays, and the file with it. A file holding nothing else goes.
TEST_F(InstallOps, AnIniFileTheInstallMadeKeepsTheUsersOwnSection)
{
    ASSERT_TRUE(fw::WinFileSystem::CreateDirectory("C:\\BACK"));
    OpLog log;
    ASSERT_NO_FATAL_FAILURE(StartLog(log, "C:\\BACK"));
    for (const char* file : {"C:\\APP\\mine.ini", "C:\\APP\\only.ini"}) {
        // Neither file exists before this call, so SetIniEntry creates each one along with its
        // sections.
        EXPECT_TRUE(ops.SetIniEntry(file, "Stellum", "path", "C:\\Stellum"));
        EXPECT_TRUE(ops.SetIniEntry(file, "Chart", "stars", "9"));
    }
    ops.DetachLog();
    log.Close();
    // The user's own section is added after the log is closed, so no record covers it.
    ASSERT_TRUE(Write("APP/mine.ini", Read("APP/mine.ini") + "\n[Observer]\nname=Ada\n"));

    OpLogContents contents;
    ASSERT_TRUE(LoadOpLog("C:\\BACK\\kwlog3.nnn", contents));
    InstallOperations undo;
    std::vector<UndoResult> results;
    // Results are collected rather than each one expected as kUndone, because one creation is
    // expected to be kept.
    for (auto r = contents.records.rbegin(); r != contents.records.rend(); ++r) results.push_back((*r)->Undo(undo));
    EXPECT_EQ(std::count(results.begin(), results.end(), UndoResult::kFailed), 0);
    // Records are undone last to first, so the final result belongs to mine.ini's creation. It is
    // kept because the file still holds [Observer].
    EXPECT_EQ(results.back(), UndoResult::kKept) << "mine.ini's creation, undone last";
    const std::string left = Read("APP/mine.ini");
    EXPECT_NE(left.find("[Observer]"), std::string::npos);
    EXPECT_NE(left.find("name=Ada"), std::string::npos);
    EXPECT_EQ(left.find("Stellum"), std::string::npos);
    EXPECT_EQ(left.find("Chart"), std::string::npos);
    // only.ini held nothing but the install's sections, so undoing its creation removes the file.
    EXPECT_FALSE(std::filesystem::exists(C("APP/only.ini")));
    EXPECT_TRUE(reports.empty()) << reports.front();
}

TEST_F(InstallOps, WhatAlreadyStandsIsNoChangeAndNoRecord)
{
    ASSERT_TRUE(Put("Stellum/a.txt", "a"));
    // A separate object with no log, so these already-standing things leave no record in the sink.
    InstallOperations setup;
    ASSERT_TRUE(setup.CreateGroup("Stellum"));
    ASSERT_TRUE(setup.SetRegString(RegKey(1, "Software\\Stellum"), "v", "1"));
    CountingSink sink;
    ops.AttachLog(sink);
    const RegKey missing(1, "Software\\Nothing");
    // Every call runs while this array is initialized, in order and with the sink already
    // attached. Each result should be true with nothing changed.
    const struct {
        const char* what;
        bool ok;
    } cases[] = {
        {"delete a missing file", ops.DeleteFile("C:\\Stellum\\none.txt")},
        {"remove a missing directory", ops.RemoveDirectoryTree("C:\\Nowhere")},
        {"delete a missing key", ops.DeleteRegKey(missing)},
        {"delete a missing value", ops.DeleteRegValue(RegKey(1, "Software\\Stellum"), "none")},
        {"delete a missing INI entry", ops.DeleteIniEntry("C:\\x.ini", "S", "e", 0)},
        {"delete a missing INI section", ops.DeleteIniSection("C:\\x.ini", "S")},
        {"create an existing key", ops.CreateRegKey(RegKey(1, "Software\\Stellum"))},
        {"create an existing group", ops.CreateGroup("Stellum")},
        {"create an existing directory", ops.CreateDirectoryPath("C:\\Stellum") == InstallOperations::kExisted},
        {"move a file onto itself", ops.MoveFile("C:\\Stellum\\a.txt", "C:\\Stellum\\a.txt")},
        {"set the attributes it has", ops.SetFileAttributes("C:\\Stellum\\a.txt", fw::kAttrNormal) ||
                                          ops.SetFileAttributes("C:\\Stellum\\a.txt", fw::kAttrArchive)},
    };
    for (const auto& c : cases) EXPECT_TRUE(c.ok) << c.what;
    // Only the attribute probe may have changed something: at most one record.
    EXPECT_LE(sink.seen.size(), 1u);
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(Read("Stellum/a.txt"), "a");
}

TEST_F(InstallOps, MovesAcrossDirectoriesAndReportsAMissingSource)
{
    ASSERT_TRUE(Put("A/f.txt", "f"));
    ASSERT_TRUE(Put("B/f.txt", "old"));
    CountingSink sink;
    ops.AttachLog(sink);
    // The target already exists. The log shows its deletion first and then the move, as the
    // expected vector spells out.
    EXPECT_TRUE(ops.MoveFile("C:\\A\\f.txt", "C:\\B\\f.txt"));
    EXPECT_EQ(Read("B/f.txt"), "f");
    EXPECT_EQ(sink.seen, (std::vector<std::string>{"file- C:\\B\\f.txt", "move C:\\A\\f.txt"}))
        << "the replaced target's deletion, then the move";
    // The source was moved away above, so this move fails and reports the missing path in these
    // exact words.
    EXPECT_FALSE(ops.MoveFile("C:\\A\\f.txt", "C:\\B\\g.txt"));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], "C:\\A\\f.txt not found");
}

// A copy that the disk refuses says why, as the system told it: a full disk as such, any
// other failure in the system's words.
TEST_F(InstallOps, ACopyTheDiskRefusesSaysWhy)
{
    ASSERT_TRUE(Put("A/big.txt", std::string(40000, 'b')));
    std::filesystem::create_directories(C("B"));
    // The operations of a whole copy, to fail one of a kind.
    fw::FileFaults::Arm();
    ASSERT_TRUE(ops.CopyFile("C:\\A\\big.txt", "C:\\B\\counted.txt"));
    fw::FileFaults::Disarm();
    const auto operations = fw::FileFaults::Operations();
    // Returns the 1-based index of the first operation of the given kind, or 0 if the copy made
    // none. Arm(k) then fails that k-th operation.
    auto first = [&](fw::FileOp op) {
        for (size_t i = 0; i < operations.size(); ++i)
            if (operations[i].op == op) return static_cast<int>(i) + 1;
        return 0;
    };
    const struct {
        fw::FileOp op;
        const char* reason;
    } cases[] = {
        {fw::FileOp::Create, "There is not enough space on the disk."},
        {fw::FileOp::Write, "There is not enough space on the disk."},
        {fw::FileOp::Rename, "Input/output error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(fw::FileFaults::Name(c.op));
        reports.clear();
        const int k = first(c.op);
        ASSERT_GT(k, 0);
        fw::FileFaults::Arm(k);
        EXPECT_FALSE(ops.CopyFile("C:\\A\\big.txt", "C:\\B\\big.txt"));
        fw::FileFaults::Disarm();
        // Create and write failures read as a full disk, while a rename failure carries the
        // system's own text. Each case expects exactly one report.
        EXPECT_EQ(reports, std::vector<std::string>{std::string("Unable to copy the file C:\\B\\big.txt\n") + c.reason});
        // A refused copy leaves no partial target behind.
        EXPECT_FALSE(std::filesystem::exists(C("B/big.txt")));
    }
}

TEST_F(InstallOps, FreeSpaceIsCountedInTenKilobyteUnitsWithoutOverflow)
{
    const long long kGiB = 1024LL * 1024 * 1024;
    // 500 GiB is 536870912000 bytes, more than 32 bits can hold.
    root.SetForcedFreeSpace('C', 500 * kGiB);
    long long units = 0;
    ASSERT_TRUE(ops.FreeDiskSpace("C:\\Stellum", units));
    // 536870912000 / 10240 = 52428800 units.
    EXPECT_EQ(units, 500 * kGiB / 10240) << "far beyond what 32 bits hold";
    // 4000 units is well under the free space, so the result is 0 and nothing is reported.
    EXPECT_EQ(ops.CheckFreeSpace("C:\\Stellum", 4000), 0);
    EXPECT_TRUE(reports.empty());

    root.SetForcedFreeSpace('C', 391 * 10240);
    EXPECT_EQ(ops.CheckFreeSpace("C:\\Stellum", 400), 1);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("4000"), std::string::npos) << reports[0];
    EXPECT_NE(reports[0].find("3910"), std::string::npos) << reports[0];
    // A drive the root does not hold gives 2.
    EXPECT_EQ(ops.CheckFreeSpace("Q:\\", 1), 2);
}

TEST_F(InstallOps, SharedFileCountsAndIniPositions)
{
    PathBuffer systemDir;
    ASSERT_TRUE(SystemDirectory(systemDir));
    const std::string shared = std::string(systemDir.Text()) + "\\stellum.dll";
    // Each reference to a file in the system directory raises a stored count by one. Releasing
    // lowers it, and the count reads 0 once it is gone.
    EXPECT_EQ(ops.AddSharedDllRef(shared.c_str()), 1);
    EXPECT_EQ(ops.AddSharedDllRef(shared.c_str()), 2);
    EXPECT_EQ(ops.SharedDllCount(shared.c_str()), 2);
    EXPECT_EQ(ops.ReleaseSharedDllRef(shared.c_str()), 1);
    EXPECT_EQ(ops.ReleaseSharedDllRef(shared.c_str()), 0);
    EXPECT_EQ(ops.SharedDllCount(shared.c_str()), 0) << "a count of 1 released removes the value";
    // For a path outside the system directory, the call still answers 1 but stores nothing, so the
    // count reads 0.
    EXPECT_EQ(ops.AddSharedDllRef("C:\\Stellum\\own.dll"), 1) << "outside: nothing written, the count still answered";
    EXPECT_EQ(ops.SharedDllCount("C:\\Stellum\\own.dll"), 0);

    ASSERT_TRUE(Put("x.ini", "[S]\nk=1\nk=2\n"));
    CountingSink sink;
    ops.AttachLog(sink);
    // Position 9 is beyond the two existing k entries, so the entry is appended at position 2 and
    // logged at that position.
    EXPECT_TRUE(ops.InsertIniEntry("C:\\x.ini", "S", "k", "3", 9));
    EXPECT_EQ(sink.seen, (std::vector<std::string>{"ini+ k 2"})) << "after the last, at the position used";
    EXPECT_EQ(Read("x.ini"), "[S]\nk=1\nk=2\nk=3\n");
}

// A server's registration, a font's entry in the font list and an entry of a mapped INI file
// are registry changes: written through the log, and gone again once the log is undone.
TEST_F(InstallOps, RegistrationsFontsAndMappedIniEntriesAreWrittenAndUndone)
{
    ASSERT_TRUE(Put("Stellum/viewer.ocx", "server"));
    ASSERT_TRUE(Put("Stellum/helper.exe", "program"));
    ASSERT_TRUE(Put("WINDOWS/FONTS/stars.ttf", "font"));
    ASSERT_TRUE(Put("Stellum/symbols.ttf", "font"));
    ASSERT_TRUE(fw::WinFileSystem::CreateDirectory("C:\\LOGS"));
    const std::string version = GetOsInfo().CurrentVersionKey();
    const RegKey mapping(0, (version + "\\IniFileMapping\\stellum.ini").c_str());
    {
        InstallOperations setup;
        ASSERT_TRUE(setup.SetRegString(mapping, "Paths", "USR:Software\\Stellum\\Paths"));
    }
    RegKey mapped;
    EXPECT_FALSE(ops.MapIniFile("C:\\Stellum\\stellum.ini", "Paths", "Data", mapped)) << "only the Windows directory's";
    EXPECT_FALSE(ops.MapIniFile("C:\\WINDOWS\\other.ini", "Paths", "Data", mapped)) << "an unmapped file";
    // The file name is matched regardless of case, but only for the Windows directory.
    ASSERT_TRUE(ops.MapIniFile("C:\\WINDOWS\\STELLUM.INI", "Paths", "Data", mapped));
    EXPECT_EQ(mapped.Root(), 2);
    EXPECT_STREQ(mapped.Path(), "Software\\Stellum\\Paths");

    OpLog log;
    ASSERT_NO_FATAL_FAILURE(StartLog(log, "C:\\LOGS", "Stellum"));
    ASSERT_TRUE(ops.RegisterOleServer("C:\\Stellum\\viewer.ocx", true));
    ASSERT_TRUE(ops.RegisterOleServer("C:\\Stellum\\helper.exe", true));
    ASSERT_TRUE(ops.InstallFont("C:\\WINDOWS\\FONTS\\stars.ttf"));
    ASSERT_TRUE(ops.InstallFont("C:\\Stellum\\symbols.ttf"));
    ASSERT_TRUE(ops.SetRegString(mapped, "Data", "C:\\Stellum"));
    ops.DetachLog();
    log.Close();
    EXPECT_TRUE(reports.empty()) << reports.front();

    const std::string viewer = InstallOperations::ServerClassId("C:\\Stellum\\viewer.ocx");
    const std::string helper = InstallOperations::ServerClassId("C:\\Stellum\\helper.exe");
    // The class id depends only on the file name, regardless of case and directory. Its length is
    // fixed at 38.
    EXPECT_EQ(viewer, InstallOperations::ServerClassId("D:\\other\\VIEWER.OCX")) << "the name decides";
    EXPECT_NE(viewer, helper);
    EXPECT_EQ(viewer.size(), 38u);
    const RegKey inproc(1, ("CLSID\\" + viewer + "\\InprocServer32").c_str());
    const RegKey local(1, ("CLSID\\" + helper + "\\LocalServer32").c_str());
    const RegKey fonts(0, (version + "\\Fonts").c_str());
    EXPECT_EQ(Value(inproc, ""), "C:\\Stellum\\viewer.ocx");
    EXPECT_EQ(Value(local, ""), "C:\\Stellum\\helper.exe");
    // A key named after the server's base name holds the class id.
    EXPECT_EQ(Value(RegKey(1, "viewer\\CLSID"), ""), viewer);
    EXPECT_EQ(Value(fonts, "stars (TrueType)"), "stars.ttf");
    EXPECT_EQ(Value(fonts, "symbols (TrueType)"), "C:\\Stellum\\symbols.ttf");
    EXPECT_EQ(Value(mapped, "Data"), "C:\\Stellum");

    OpLogContents contents;
    ASSERT_NO_FATAL_FAILURE(UndoLog("C:\\LOGS\\kwlog3.nnn", contents));
    EXPECT_FALSE(RegKey(1, ("CLSID\\" + viewer).c_str()).Exists());
    EXPECT_FALSE(RegKey(1, ("CLSID\\" + helper).c_str()).Exists());
    EXPECT_FALSE(RegKey(1, "viewer").Exists());
    EXPECT_EQ(Value(fonts, "stars (TrueType)"), "(none)");
    EXPECT_EQ(Value(fonts, "symbols (TrueType)"), "(none)");
    // Undo removes the mapped value and the Software\Stellum key it lived under on root 2.
    EXPECT_FALSE(RegKey(2, "Software\\Stellum").Exists());

    // Unregistering removes what registering made; a missing font is refused.
    ASSERT_TRUE(ops.RegisterOleServer("C:\\Stellum\\viewer.ocx", true));
    ASSERT_TRUE(ops.RegisterOleServer("C:\\Stellum\\viewer.ocx", false));
    EXPECT_FALSE(RegKey(1, ("CLSID\\" + viewer).c_str()).Exists());
    EXPECT_FALSE(ops.InstallFont("C:\\Stellum\\missing.ttf"));
    // The missing font gives the only report this test produces.
    EXPECT_EQ(reports, (std::vector<std::string>{"Unable to install font"}));
}

} // namespace
