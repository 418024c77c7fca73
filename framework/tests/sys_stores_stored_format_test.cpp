// The emulated machine's stores pinned by files they wrote (framework/tests/data): the registry
// "reg.dat" and Program Manager's "progman.dat" read to the keys, values, groups and items
// written out below, and the same changes made again write the same bytes.
#include "framework/sys/ProgmanStore.h"
#include "framework/sys/RegistryStore.h"
#include "framework/testsupport/RootFixture.h"
#include "framework/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// The committed samples are found from the source directory the build passes in as
// STELLUM_SOURCE_DIR, not from the working directory.
const std::string kData = std::string(STELLUM_SOURCE_DIR) + "/framework/tests/data/";

// A key and its values in enumeration order.
struct Key {
    int root;
    std::string path;
    std::vector<fw::RegistryValue> values;
    std::vector<std::string> subkeys;  // in enumeration order: names ignoring case
};

// Four bytes, all set: the DWORD data that the Version value must read back unchanged.
const std::string kDword = std::string("\xFF\xFF\xFF\xFF", 4);

// Every root and value type; text outside ASCII in key, value names and data.
const std::vector<Key> kKeys = {
    {0, "SOFTWARE\\Quillon\\Stellum",
     {{"", fw::kRegSz, std::string("Stellum \xE2\x80\x93 Planer\0", 18)},
      {"Version", fw::kRegDword, kDword},
      {"Daten", fw::kRegBinary, std::string("\x00\x01\xFE\xFF", 4)},
      {"Pfade", fw::kRegMultiSz, std::string("C:\\A\0C:\\B\0\0", 11)},
      {"Hilfe", fw::kRegExpandSz, std::string("%WINDIR%\\stellum.hlp\0", 21)},
      {"Leer", fw::kRegNone, ""}},
     {"beta", "Alpha"}},
    {1, ".sl4", {{"", fw::kRegSz, std::string("Stellum.Plan\0", 13)}}, {}},
    {2, "Software\\Quillon", {}, {}},
    {3, ".DEFAULT\\\xC3\x9C" "bersicht", {{"Z\xC3\xA4hler", fw::kRegDword, std::string("\x07\0\0\0", 4)}}, {}},
    {4, "System", {}, {}},
};

// Builds the registry the committed reg.dat holds, key by key in kKeys order: the key, then its
// subkeys, then its values. A failed ASSERT_TRUE here leaves only this helper, but the test is
// already marked failed, so the byte comparison after it cannot pass it.
void MakeRegistry(fw::RegistryStore& reg)
{
    for (const Key& k : kKeys) {
        // CreateKey makes the missing parents of a nested path as well, so "SOFTWARE\\Quillon"
        // needs no call of its own.
        ASSERT_TRUE(reg.CreateKey(k.root, k.path));
        for (const std::string& sub : k.subkeys)
            ASSERT_TRUE(reg.CreateKey(k.root, k.path + "\\" + sub));
        // Values are set in the order the reading test expects ValueAt to return them, so that
        // order is insertion order (the names are not sorted).
        for (const fw::RegistryValue& v : k.values)
            ASSERT_TRUE(reg.SetValue(k.root, k.path, v.name, v.type, v.data));
    }
    // An explicit Save, so the bytes compared afterwards are on disk whatever the store defers.
    ASSERT_TRUE(reg.Save());
}

// The groups as Program Manager's command strings make them.
const std::vector<std::string> kCommands = {
    R"([CreateGroup("Stellum")])",
    R"([AddItem(C:\STELLUM\STLM32.EXE, "Stellum Planer", C:\STELLUM\STLM32.EXE, 0)])",
    "[AddItem(C:\\STELLUM\\UNINSTAL.EXE, \"Deinstallation \xE2\x80\x93 Stellum\", C:\\STELLUM\\KW.ICO, 2, 10, -20, "
    "C:\\STELLUM, 1234, 1)]",
    "[CreateGroup(\"Zubeh\xC3\xB6r\")]",
    R"([AddItem(C:\WINDOWS\NOTEPAD.EXE, "Notizen", C:\WINDOWS\NOTEPAD.EXE, 1, 5, 6, C:\WINDOWS)])",
};

// ProgmanStore's running flag is static and the program-group test sets it; clearing it here keeps
// it from reaching later tests, before RootFixture's own teardown.
struct StoresStoredFormat : RootFixture {
    void TearDown() override
    {
        fw::ProgmanStore::SetRunning(false);
        RootFixture::TearDown();
    }
};

} // namespace

TEST_F(StoresStoredFormat, RegistryReadsToItsKeysAndValuesAndWritesBack)
{
    std::string committed;
    // The sample is copied into the temporary directory, and committed receives its bytes for the
    // final comparison.
    ASSERT_TRUE(testsupport::CopyCommittedFile(kData + "reg.dat", tmp.file("reg.dat"), committed));
    {
        fw::RegistryStore reg(tmp.file("reg.dat"));
        // A sample taken as damaged would load as an empty registry, and every key check below
        // would fail for that reason instead.
        EXPECT_FALSE(reg.Damaged());
        for (const Key& k : kKeys) {
            SCOPED_TRACE(k.path);
            ASSERT_EQ(reg.CountValues(k.root, k.path), int(k.values.size()));
            for (std::size_t n = 0; n < k.values.size(); ++n) {
                fw::RegistryValue v;
                ASSERT_TRUE(reg.ValueAt(k.root, k.path, int(n), v));
                EXPECT_EQ(v.name, k.values[n].name);
                EXPECT_EQ(v.type, k.values[n].type);
                EXPECT_EQ(v.data, k.values[n].data);
            }
            std::vector<std::string> subkeys;
            std::string name;
            for (int n = 0; reg.SubkeyName(k.root, k.path, n, name); ++n)
                subkeys.push_back(name);
            std::vector<std::string> sorted = k.subkeys;
            // Subkeys are listed by name ignoring case, not in creation order: "Alpha" comes
            // before "beta" although "beta" was made first. Reversing gives that order only for
            // these lists; an empty list stays empty.
            std::reverse(sorted.begin(), sorted.end());  // created "beta" first, listed second
            EXPECT_EQ(subkeys, sorted);
        }
    }
    // The same calls on a fresh file must write the sample byte for byte, so the format is pinned
    // both ways: read and written.
    fw::RegistryStore written(tmp.file("written.dat"));
    MakeRegistry(written);
    EXPECT_EQ(testsupport::ReadFileBytes(tmp.file("written.dat")), committed);
}

TEST_F(StoresStoredFormat, ProgramGroupsReadToTheirItemsAndWriteBack)
{
    std::string committed;
    // Groups takes no path; the sample is put into rootDir, where the fixture's store reads it.
    ASSERT_TRUE(testsupport::CopyCommittedFile(kData + "progman.dat", rootDir + "/progman.dat", committed));
    const std::vector<fw::ProgmanGroup> groups = fw::ProgmanStore::Groups();
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].name, "Stellum");
    EXPECT_EQ(groups[1].name, "Zubeh\xC3\xB6r");
    struct Item {
        std::size_t group;
        fw::ProgmanEntry entry;
    };
    const Item items[] = {
        {0, {"Stellum Planer", "C:\\STELLUM\\STLM32.EXE", "", "C:\\STELLUM\\STLM32.EXE", 0, 0, 0, 0, 0}},
        {0, {"Deinstallation \xE2\x80\x93 Stellum", "C:\\STELLUM\\UNINSTAL.EXE", "C:\\STELLUM", "C:\\STELLUM\\KW.ICO",
             10, -20, 2, 1234, 1}},
        {1, {"Notizen", "C:\\WINDOWS\\NOTEPAD.EXE", "C:\\WINDOWS", "C:\\WINDOWS\\NOTEPAD.EXE", 5, 6, 1, 0, 0}},
    };
    ASSERT_EQ(groups[0].items.size(), 2u);
    ASSERT_EQ(groups[1].items.size(), 1u);
    // next[g] counts the items of group g already checked, so each group's items are matched in
    // their stored order.
    std::size_t next[2] = {0, 0};
    for (const Item& want : items) {
        const fw::ProgmanEntry& got = groups[want.group].items[next[want.group]++];
        SCOPED_TRACE(want.entry.name);
        EXPECT_EQ(got.name, want.entry.name);
        EXPECT_EQ(got.commandLine, want.entry.commandLine);
        EXPECT_EQ(got.workingDirectory, want.entry.workingDirectory);
        EXPECT_EQ(got.iconPath, want.entry.iconPath);
        EXPECT_EQ(got.x, want.entry.x);
        EXPECT_EQ(got.y, want.entry.y);
        EXPECT_EQ(got.iconIndex, want.entry.iconIndex);
        EXPECT_EQ(got.hotKey, want.entry.hotKey);
        EXPECT_EQ(got.minimised, want.entry.minimised);
    }

    // With the file removed, the groups are made again from the command strings alone, and the
    // result must equal the sample.
    std::remove((rootDir + "/progman.dat").c_str());
    fw::ProgmanStore::SetRunning(true);
    for (const std::string& command : kCommands)
        EXPECT_TRUE(fw::ProgmanStore::Execute(command)) << command;
    EXPECT_EQ(testsupport::ReadFileBytes(rootDir + "/progman.dat"), committed);
}
