// The events that work on variables, files, INI files and the registry, run through the
// script's event loop on a fresh emulated root: what each stores, and when each fails.
#include "installer/engine/EngineStrings.h"
#include "installer/engine/EventExecutors.h"
#include "installer/engine/EventFactory.h"
#include "installer/engine/InstallOperations.h"
#include "installer/engine/ScriptInstaller.h"
#include "installer/engine/tests/ScriptEvents.h"

#include "framework/gui/MessageBox.h"
#include "framework/sys/RegistryStore.h"
#include "framework/testsupport/RootFixture.h"
#include "installer/support/RegKey.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace kw;

namespace {

// Runs the engine's direct executors on an emulated root; they read the fixture's context when an
// event runs, as the command-line change later in the tests shows, and operation reports land in
// reports.
class Executors : public RootFixture {
protected:
    void SetUp() override
    {
        RootFixture::SetUp();
        RegisterEngineStrings();
        RegisterEventFactories();
        InstallOperations::SetReportHook([this](const std::string& text) { reports.push_back(text); });
        context.operations = &ops;
        context.programDirectory = "C:\\SETUP";
        // Extra spaces around and between the words are ignored: two arguments, "/quiet" at index
        // 0 and "C:\Target" at 1.
        context.commandLine = "  /quiet  C:\\Target ";
        installer.SetProject(std::make_unique<ScriptProject>());
        RegisterDirectExecutors(installer, context);
    }
    // Runs one event with its texts and ints; its success.
    bool Run(EventCode code, std::vector<std::string> texts, std::vector<int> ints = {})
    {
        return RunEvent(installer, code, texts, ints);
    }
    std::string Text(const char* name) { return StringVariable(installer, name); }
    int Int(const char* name) { return IntVariable(installer, name); }
    bool Put(const std::string& rel, const std::string& bytes)
    {
        std::filesystem::create_directories(std::filesystem::path(C(rel)).parent_path());
        return Write(rel, bytes);
    }

    // Catches the message boxes the failing events raise; tests read their texts in order.
    fw::ScriptedMessageBoxes boxes;
    std::vector<std::string> reports;
    InstallOperations ops;
    ExecutorContext context;
    ScriptInstaller installer;
};

TEST_F(Executors, VariablesTextsAndNumbers)
{
    ASSERT_TRUE(Run(kEventSetText, {"d", "C:\\Stellum"}));
    ASSERT_TRUE(Run(kEventSetText, {"user", "$d\\User"}));
    EXPECT_EQ(Text("user"), "C:\\Stellum\\User") << "texts are expanded";
    // The second text is evaluated as an expression: 6 * 7 stores 42, and n + 1 then gives the
    // text "43".
    ASSERT_TRUE(Run(kEventSetNumber, {"n", "6 * 7"}));
    EXPECT_EQ(Int("n"), 42);
    ASSERT_TRUE(Run(kEventNumberToText, {"t", "n + 1"}));
    EXPECT_EQ(Text("t"), "43");

    const struct {
        const char* text;
        bool ok;
        int value;
    } numbers[] = {{"12", true, 12}, {" -7 ", true, -7}, {"12x", false, 0}, {"", false, 0}, {"1 2", false, 0}};
    for (const auto& c : numbers) {
        SCOPED_TRACE(c.text);
        *installer.IntVariable("v", true) = 0;
        EXPECT_EQ(Run(kEventTextToNumber, {"v", c.text}), c.ok);
        EXPECT_EQ(Int("v"), c.value);
    }
    ASSERT_GE(boxes.Count(), 1);
    EXPECT_EQ(boxes.Calls()[0].text, "Unable to convert 12x to integer");

    ASSERT_TRUE(Run(kEventCompare, {"Stellum", "STELLUM", "same"}, {0}));
    // Int 0 compares without letter case and stores 0 when equal; "a" against "B" without case
    // stores -1.
    EXPECT_EQ(Int("same"), 0) << "without letter case";
    ASSERT_TRUE(Run(kEventCompare, {"Stellum", "STELLUM", "same"}, {1}));
    EXPECT_NE(Int("same"), 0) << "with letter case";
    ASSERT_TRUE(Run(kEventCompare, {"a", "B", "same"}, {0}));
    EXPECT_EQ(Int("same"), -1);

    // Split at the last backslash, with none kept on the directory part.
    ASSERT_TRUE(Run(kEventSplitPath, {"C:\\Stellum\\User\\Sample.log", "dpart", "fpart"}));
    EXPECT_EQ(Text("dpart"), "C:\\Stellum\\User");
    EXPECT_EQ(Text("fpart"), "Sample.log");

    ASSERT_TRUE(Run(kEventArgumentCount, {"argc"}));
    EXPECT_EQ(Int("argc"), 2);
    ASSERT_TRUE(Run(kEventArgument, {"arg", "1"}));
    EXPECT_EQ(Text("arg"), "C:\\Target");
    EXPECT_FALSE(Run(kEventArgument, {"arg", "2"}));
    EXPECT_EQ(boxes.Last().text, "No argument at 2");
    // A word longer than a text variable holds is refused, not cut; the variable keeps its text.
    context.commandLine = "/quiet " + std::string(300, 'w');
    EXPECT_FALSE(Run(kEventArgument, {"arg", "1"}));
    EXPECT_EQ(boxes.Last().text, "Text too long for variable arg");
    EXPECT_EQ(Text("arg"), "C:\\Target");
    context.commandLine = "  /quiet  C:\\Target ";
    ASSERT_TRUE(Run(kEventProgramDirectory, {"prog"}));
    EXPECT_EQ(Text("prog"), "C:\\SETUP");
}

TEST_F(Executors, FilesAndDirectories)
{
    ASSERT_TRUE(Put("A/f.txt", "f"));
    // Succeeds without creating the destination directory.
    EXPECT_TRUE(Run(kEventMoveFile, {"C:\\A\\missing.txt", "C:\\B\\x.txt"})) << "a missing source is no work";
    EXPECT_FALSE(std::filesystem::exists(C("B")));
    EXPECT_TRUE(Run(kEventMakeDirectory, {"C:\\B\\C\\D"}));
    EXPECT_TRUE(std::filesystem::is_directory(C("B/C/D")));
    EXPECT_TRUE(Run(kEventMoveFile, {"C:\\A\\f.txt", "C:\\B\\f.txt"}));
    EXPECT_EQ(Read("B/f.txt"), "f");
    EXPECT_TRUE(Run(kEventBackUpFile, {"C:\\B\\f.txt"}));
    EXPECT_TRUE(Run(kEventBackUpFile, {"C:\\B\\none.txt"})) << "nothing to back up";
    int copies = 0;
    for (auto& entry : std::filesystem::directory_iterator(C("B")))
        copies += entry.is_regular_file() && testsupport::ReadFileBytes(entry.path().string()) == "f";
    EXPECT_EQ(copies, 2) << "the file and its back-up";
    EXPECT_TRUE(Run(kEventDeleteFile, {"C:\\B\\f.txt"}));
    EXPECT_FALSE(std::filesystem::exists(C("B/f.txt")));
    // The message is only streamed when the check fails, that is when reports has a first entry to
    // show.
    EXPECT_TRUE(reports.empty()) << reports.front();
}

TEST_F(Executors, RegistryValuesOfEveryKindAndIniReads)
{
    const RegKey key(RegKey::kClassesRoot, "Software\\Stellum");
    ASSERT_TRUE(Put("data.bin", std::string("\x01\x02\x03", 3)));
    const struct {
        RegistryValueKind kind;
        const char* data;
        bool ok;
        std::uint32_t type;
        std::string bytes;
    } cases[] = {
        {kRegText, "C:\\Stellum", true, fw::kRegSz, std::string("C:\\Stellum\0", 11)},
        {kRegNumber, "40 + 2", true, fw::kRegDword, std::string("\x2a\0\0\0", 4)},
        {kRegHexBytes, "0a,FF", true, fw::kRegBinary, std::string("\x0a\xff", 2)},
        {kRegHexBytes, "0a,FG", false, fw::kRegNone, ""},
        {kRegFileBytes, "C:\\data.bin", true, fw::kRegBinary, std::string("\x01\x02\x03", 3)},
        {kRegFileBytes, "C:\\missing.bin", false, fw::kRegNone, ""},
        {kRegTextList, "one", true, fw::kRegMultiSz, std::string("one\0\0", 5)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data);
        EXPECT_EQ(Run(kEventRegistryValue, {"Software\\Stellum", "v", c.data}, {RegKey::kClassesRoot, c.kind}), c.ok);
        if (!c.ok) continue;
        RegKey k(key);
        std::uint32_t type = 0, size = 0;
        // The returned buffer is held in a unique_ptr<unsigned char[]>, so it is released with
        // delete[].
        std::unique_ptr<unsigned char[]> data(k.QueryValue("v", type, size));
        ASSERT_TRUE(data);
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(data.get()), size), c.bytes);
    }

    ASSERT_TRUE(Run(kEventRegistryValue, {"Software\\Stellum", "Path", "C:\\Stellum"}, {RegKey::kClassesRoot, kRegText}));
    ASSERT_TRUE(Run(kEventRegistryRead, {"Software\\Stellum", "Path", "found", "value"}, {RegKey::kClassesRoot}));
    EXPECT_EQ(Int("found"), 1);
    EXPECT_EQ(Text("value"), "C:\\Stellum");
    ASSERT_TRUE(Run(kEventRegistryValue, {"Software\\Stellum", "Count", "7"}, {RegKey::kClassesRoot, kRegNumber}));
    ASSERT_TRUE(Run(kEventRegistryRead, {"Software\\Stellum", "Count", "found", "value"}, {RegKey::kClassesRoot}));
    // A DWORD value is read back into the text variable as its decimal text.
    EXPECT_EQ(Text("value"), "7") << "a number read as text";
    // A missing value is not a failure; only the found variable drops to 0.
    ASSERT_TRUE(Run(kEventRegistryRead, {"Software\\Stellum", "Nothing", "found", "value"}, {RegKey::kClassesRoot}));
    EXPECT_EQ(Int("found"), 0);

    ASSERT_TRUE(Put("WINDOWS/app.ini", "[Start]\nmode=2\n"));
    // The directory and the file name come as separate texts, then section, key and the two
    // variables.
    ASSERT_TRUE(Run(kEventIniRead, {"C:\\WINDOWS", "app.ini", "Start", "mode", "exist", "value"}));
    EXPECT_EQ(Int("exist"), 1);
    EXPECT_EQ(Text("value"), "2");
    ASSERT_TRUE(Run(kEventIniRead, {"C:\\WINDOWS", "app.ini", "Start", "none", "exist", "value"}));
    EXPECT_EQ(Int("exist"), 0);
}

} // namespace
