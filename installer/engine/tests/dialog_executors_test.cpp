// The events that ask the user or search the machine, and the start-up file merge wired to
// code 10, run through the script's dispatch on a fresh emulated machine: what each stores
// into its variables, and when each fails.
#include "installer/engine/DialogExecutors.h"
#include "installer/engine/EngineStrings.h"
#include "installer/engine/EventFactory.h"
#include "installer/engine/ScriptEvent.h"
#include "installer/engine/tests/InstallerDialogFixture.h"
#include "installer/engine/tests/ScriptEvents.h"

#include "framework/gui/MessageBox.h"
#include "framework/sys/WinFileSystem.h"
#include "framework/testsupport/RootFixture.h"
#include "installer/support/DialogBox.h"
#include "installer/support/FilePath.h"
#include "installer/support/LanguageLibrary.h"
#include "installer/support/MessageBoxDialog.h"
#include "installer/support/ResString.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using namespace kw;

namespace {

// Each test starts from a fresh script project whose dialog executors are bound to the fixture's
// host, so the host's abort answers and counters, the scripted message-box answers and the dialog
// responder below decide what every event sees.
class DialogExecutors : public InstallerDialogFixture {
protected:
    void SetUp() override
    {
        // ASSERT inside a helper only returns from that helper, so the wrapper is what stops SetUp
        // here when the base fixture's set-up fails.
        ASSERT_NO_FATAL_FAILURE(InstallerDialogFixture::SetUp());
        RegisterEventFactories();
        fw::WinFileSystem::CreateDirectory("C:\\TEMP");
        host.script.SetProject(std::make_unique<ScriptProject>());
        RegisterDialogExecutors(host.script, host);
    }
    // Returns the event's own success; texts are the event's strings in order, ints its numbers,
    // empty when omitted.
    bool Run(EventCode code, std::vector<std::string> texts, std::vector<int> ints = {})
    {
        return RunEvent(host.script, code, texts, ints);
    }
    std::string Text(const char* name) { return StringVariable(host.script, name); }
    int Int(const char* name) { return IntVariable(host.script, name); }
    // Write alone is used for files at the drive root, so nested files go through here to get
    // their parent directories made first under the emulated root.
    bool Put(const std::string& rel, const std::string& bytes)
    {
        std::filesystem::create_directories(std::filesystem::path(C(rel)).parent_path());
        return Write(rel, bytes);
    }

    // Captures the engine's reports separately from the dialog boxes; tests read the last one's
    // text after a failing event.
    fw::ScriptedMessageBoxes reported; // the engine's reports (Report)
    // Per-test script run against every dialog shown; while it is null a shown dialog gets no
    // input.
    std::function<void(Dialog&)> step;
    std::vector<std::string> shown;
    // Records each dialog's template name before running the step, and answers -1 whatever the
    // step did; the outcome comes from the commands the step issues.
    fw::Responder<DialogSeam> dialogs{[this](Dialog& d, const std::string& name) {
        shown.push_back(name);
        if (step) step(d);
        return -1;
    }};
};

TEST_F(DialogExecutors, YesNoQuestion)
{
    host.script.SetStringVariable("what", "the planner");
    // Button 0 is Yes and stores 1, button 1 is No and stores 0; the text is expanded ($what) and
    // its CRLF becomes a single newline.
    for (int pressed : {0, 1}) {
        boxes.clear();
        boxAnswers = {pressed};
        ASSERT_TRUE(Run(kEventQuestion, {"Install $what?\r\nNow", "isyes"}, {0}));
        EXPECT_EQ(Int("isyes"), pressed == 0 ? 1 : 0);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, "Install the planner?\nNow");
        EXPECT_EQ(boxes[0].caption, "Stellum") << "the product name";
        EXPECT_EQ(boxes[0].buttons, (std::vector<std::string>{"&Yes", "&No", "Abort"}));
        EXPECT_EQ(boxes[0].icon, MessageBoxDialog::kIconQuestion);
    }
    // Abort, declined: the question comes back; Abort, confirmed: the event fails.
    boxes.clear();
    // First run: Abort is pressed and the abort question is declined, so the box is shown again
    // and No then stores 0, giving two boxes; the second run's Abort is confirmed, so the event
    // fails.
    boxAnswers = {2, 1};
    host.abortAnswers = {false};
    ASSERT_TRUE(Run(kEventQuestion, {"Again?", "isyes"}));
    EXPECT_EQ(boxes.size(), 2u);
    EXPECT_EQ(Int("isyes"), 0);
    boxAnswers = {2};
    host.abortAnswers = {true};
    EXPECT_FALSE(Run(kEventQuestion, {"Again?", "isyes"}));
    // Counts across both runs: one declined and one confirmed abort question.
    EXPECT_EQ(host.abortQuestions, 2);
    boxes.clear();
    ASSERT_TRUE(Run(kEventQuestion, {"Careful", "isyes"}, {MessageBoxDialog::kIconExclamation}));
    EXPECT_EQ(boxes[0].icon, MessageBoxDialog::kIconExclamation) << "the event's int picks the icon";
    // A name with a space cannot resolve to a variable.
    EXPECT_FALSE(Run(kEventQuestion, {"text", "bad name"})) << "the variable must resolve";
    // $nothing names no variable, so expanding the text fails and the event fails before any box
    // is shown.
    EXPECT_FALSE(Run(kEventQuestion, {"$nothing", "isyes"})) << "an expansion that fails";
}

TEST_F(DialogExecutors, UserNameSetsItsVariables)
{
    host.script.SetStringVariable("user", "Anne");
    // 100 characters go in, but the field shows only 79 of them.
    host.script.SetStringVariable("comp", std::string(100, 'c').c_str());
    step = [&](Dialog& d) {
        EXPECT_EQ(d.ItemText(102), "Anne");
        EXPECT_EQ(d.ItemText(103), std::string(79, 'c')) << "a long variable is cut to the record's buffer";
        Type(d, 102, "Anne Smith");
        Type(d, 103, "Acme");
        d.Command(kCmdOk);
    };
    // Items 102 and 103 are the name and company fields; the first int 0 leaves them editable.
    ASSERT_TRUE(Run(kEventUserName, {"user", "comp", "", "", "", ""}, {0, 0}));
    EXPECT_EQ(Text("user"), "Anne Smith");
    EXPECT_EQ(Text("comp"), "Acme");

    // Read-only: nothing is read, the variables stay.
    step = [&](Dialog& d) {
        Type(d, 102, "x");
        d.Command(kCmdOk);
    };
    // First int 1 makes the dialog read-only, so the typed "x" is not read back.
    ASSERT_TRUE(Run(kEventUserName, {"user", "comp", "", "", "", ""}, {1, 0}));
    EXPECT_EQ(Text("user"), "Anne Smith");

    // Cancel confirmed: the event fails, the variables stay.
    step = [&](Dialog& d) {
        Type(d, 102, "Somebody");
        d.Command(kCmdCancel);
    };
    EXPECT_FALSE(Run(kEventUserName, {"user", "comp", "", "", "", ""}));
    EXPECT_EQ(Text("user"), "Anne Smith");
    // Only this test's cancel has asked the abort question so far, hence 1.
    EXPECT_EQ(host.abortQuestions, 1);
    step = nullptr;
    // The empty texts name no variable and are allowed; "bad name" in the third text is not, even
    // with no dialog input.
    EXPECT_FALSE(Run(kEventUserName, {"user", "comp", "bad name", "", "", ""})) << "every named variable must resolve";
}

// Texts: the default value, the body, the target variable, the caption and a fifth text left empty
// here; the first, second and fourth are expanded before display.
TEST_F(DialogExecutors, PromptCopiesTheTextIntoItsVariable)
{
    host.script.SetStringVariable("default", "C:\\Stellum");
    step = [&](Dialog& d) {
        EXPECT_EQ(d.ItemText(102), "C:\\Stellum");
        EXPECT_EQ(d.ItemText(101), "Where\nto?");
        EXPECT_EQ(d.Window()->windowTitle().toStdString(), "Folder for Stellum");
        // Item 104 stays hidden because no ints are given, so this is not the directory kind that
        // shows it.
        EXPECT_TRUE(d.Item(104)->isHidden());
        d.SetItemText(102, "typed");
        d.Command(kCmdOk);
    };
    host.script.SetStringVariable("product", "Stellum");
    ASSERT_TRUE(Run(kEventPrompt, {"$default", "Where\r\nto?", "str", "Folder for $product", ""}));
    EXPECT_EQ(Text("str"), "typed");
    EXPECT_EQ(shown, std::vector<std::string>{"DLGPROMPTSTR"});
    EXPECT_FALSE(Run(kEventPrompt, {"", "", "bad name", "", ""}));
}

TEST_F(DialogExecutors, DirectoryPromptTakesTheNeededSpaceFromItsFifthText)
{
    // Space is counted in units of 10240 bytes: 100 units free on C, while "$need" expands to 150
    // units, reported as 150 × 10 = 1500 KB.
    root.SetForcedFreeSpace('C', 100 * 10240);
    host.script.SetStringVariable("need", "150");
    host.abortAnswers = {true};
    step = [&](Dialog& d) {
        EXPECT_FALSE(d.Item(104)->isHidden());
        d.Command(kCmdOk);
        // With the space check on, OK is refused while the need exceeds the free space, so the
        // dialog stays open until Cancel; the confirmed abort then fails the event.
        EXPECT_FALSE(d.Ended()) << "150 units are needed, 100 free";
        d.Command(kCmdCancel);
    };
    // Ints: a needed space of 10 (replaced by the fifth text), kind 1, make no directory, check.
    EXPECT_FALSE(Run(kEventPrompt, {"C:\\Stellum", "Body", "dir", "Caption", "$need"}, {10, 1, 0, 1}));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("1500 KB"), std::string::npos) << reports[0];

    step = [&](Dialog& d) { d.Command(kCmdOk); };
    reports.clear();
    ASSERT_TRUE(Run(kEventPrompt, {"c:\\stellum", "Body", "dir", "Caption", ""}, {10, 1, 1, 1}));
    // Only the drive letter is raised; without a fifth text the int's 10 units (100 KB) fit into
    // 1000 KB free, and the third int 1 makes the directory.
    EXPECT_EQ(Text("dir"), "C:\\stellum") << "the full path; without a fifth text 10 units are needed";
    EXPECT_TRUE(fw::WinFileSystem::IsDirectory("C:\\stellum"));
    EXPECT_TRUE(reports.empty());

    // A fifth text that is not a whole number fails the event and is reported.
    EXPECT_FALSE(Run(kEventPrompt, {"C:\\x", "Body", "dir", "Caption", "12x"}, {0, 1, 0, 1}));
    EXPECT_EQ(reported.Last().text, "Unable to convert 12x to integer");
}

TEST_F(DialogExecutors, FileSearchInItsThreeModes)
{
    ASSERT_TRUE(Put("Astro/Bin/Old/stlm32.exe", "old"));
    ASSERT_TRUE(Put("Tools/readme.txt", "r"));
    ASSERT_TRUE(root.AddDrive('A', fw::DriveType::Removable));
    ASSERT_TRUE(root.AddDrive('B', fw::DriveType::Removable));
    ASSERT_TRUE(root.AddDrive('E', fw::DriveType::CdRom));
    ASSERT_TRUE(root.AddDrive('N', fw::DriveType::Remote));
    // A has 4095 units free and B 4096; the cases show that only B's removable drive is searched
    // along with the fixed drives.
    root.SetForcedFreeSpace('A', 4095 * 10240);
    root.SetForcedFreeSpace('B', 4096 * 10240);
    // Each extra drive's root is a drive_<letter> directory holding one DISK<letter>.ID file;
    // found paths keep that lower-case letter while the drive letter is upper case, so matching
    // ignores case.
    for (char drive : {'a', 'b', 'e', 'n'}) {
        std::filesystem::create_directories(rootDir + "/drive_" + std::string(1, drive));
        testsupport::WriteFileBytes(rootDir + "/drive_" + std::string(1, drive) + "/DISK" + std::string(1, drive) + ".ID", "x");
    }
    // Entries are padded with spaces and one is empty; the PATH cases still find C:\Tools, so
    // entries are trimmed and blanks passed over.
    root.SetEnv("PATH", " C:\\WINDOWS ; ;C:\\Tools;C:\\Astro\\Bin ");

    const struct {
        // Mode 0 searches from the start text, mode 1 along PATH, mode 2 over drive roots chosen
        // by the three drive-kind flags.
        std::vector<int> ints; // display, mode, CD-ROM, fixed, remote, recursive
        const char* start;
        const char* pattern;
        int found;
        const char* path;
    } cases[] = {
        {{0, 0, 0, 1, 0, 1}, "c:", "STLM32.EXE", 1, "C:\\Astro\\Bin\\Old\\stlm32.exe"},
        {{0, 0, 0, 1, 0, 0}, "C:\\Astro", "stlm32.exe", 0, ""},               // not into subdirectories
        {{2, 0, 0, 1, 0, 1}, "C:\\Astro", "*.exe", 1, "C:\\Astro\\Bin\\Old\\stlm32.exe"},
        {{0, 0, 0, 1, 0, 1}, "C:\\Nowhere", "*.*", 0, ""},
        {{0, 1, 0, 0, 0, 0}, "", "readme.*", 1, "C:\\Tools\\readme.txt"},     // along PATH
        {{0, 1, 0, 0, 0, 0}, "", "stlm32.exe", 0, ""},
        {{0, 1, 0, 0, 0, 1}, "", "stlm32.exe", 1, "C:\\Astro\\Bin\\Old\\stlm32.exe"},
        {{0, 2, 0, 1, 0, 0}, "", "DISKA.ID", 0, ""},                          // 4095 units: class 0
        {{0, 2, 0, 1, 0, 0}, "", "DISKB.ID", 1, "B:\\DISKb.ID"},
        {{0, 2, 0, 1, 0, 0}, "", "DISKE.ID", 0, ""},
        {{0, 2, 1, 0, 0, 0}, "", "DISKE.ID", 1, "E:\\DISKe.ID"},
        {{0, 2, 0, 1, 0, 0}, "", "DISKN.ID", 0, ""},
        {{0, 2, 0, 0, 1, 0}, "", "diskn.id", 1, "N:\\DISKn.ID"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " " + c.pattern + " mode " + std::to_string(c.ints[1]));
        // Set before each run so that a miss must visibly clear the path variable to an empty
        // text.
        host.script.SetStringVariable("path", "stale");
        ASSERT_TRUE(Run(kEventFileSearch, {c.start, c.pattern, "found", "path"}, c.ints));
        EXPECT_EQ(Int("found"), c.found);
        EXPECT_EQ(Text("path"), c.path);
    }
    // Both variables are optional; a named one must resolve.
    EXPECT_TRUE(Run(kEventFileSearch, {"c:", "*.*", "", ""}, {0, 0, 0, 1, 0, 1}));
    EXPECT_FALSE(Run(kEventFileSearch, {"c:", "*.*", "bad name", ""}, {0, 0, 0, 1, 0, 1}));

    // A cancelled search finds nothing.
    FileSearchRequest request;
    request.pattern = "stlm32.exe";
    std::string found;
    // The first call fills found; the cancelled second call then fails and empties it again.
    EXPECT_TRUE(SearchForFile(request, found));
    const bool cancel = true;
    EXPECT_FALSE(SearchForFile(request, found, &cancel));
    EXPECT_EQ(found, "");
}

TEST_F(DialogExecutors, StartupFileMergeOnCodeTen)
{
    ASSERT_TRUE(Write("AUTOEXEC.BAT", "@ECHO OFF\r\nPATH C:\\DOS;C:\\WIN\r\n"));
    // C:\WIN is already in the file's PATH, so only C:\NEW is appended to that line; SET STELLUM
    // is new and goes before the existing lines.
    ASSERT_TRUE(Put("TEMP/lines.txt", "SET PATH = C:\\WIN;C:\\NEW\r\nSET STELLUM=C:\\STELLUM\r\n"));
    host.script.SetStringVariable("t", "C:\\TEMP");
    // Text: the lines; ints: AUTOEXEC.BAT, quiet, before the file's lines.
    ASSERT_TRUE(Run(kEventStartupMerge, {"$t\\lines.txt"}, {0, 1, 0}));
    EXPECT_EQ(Read("AUTOEXEC.BAT"), "SET STELLUM=C:\\STELLUM\r\n@ECHO OFF\r\nPATH C:\\DOS;C:\\WIN;C:\\NEW\r\n");
    EXPECT_EQ(host.startFilesChanged, 1);
    EXPECT_TRUE(shown.empty()) << "quiet";

    // The review dialog unless quiet; CONFIG.SYS lines after the file's with append.
    ASSERT_TRUE(Write("CONFIG.SYS", "FILES=30\r\n"));
    ASSERT_TRUE(Put("TEMP/sys.txt", "DEVICE=C:\\STELLUM\\CLOCK.SYS\r\n"));
    step = [&](Dialog& d) { d.Command(kCmdOk); };
    // Ints pick CONFIG.SYS, not quiet (so DLGDOSINFORM is shown and OK pressed), and append after
    // the existing lines.
    ASSERT_TRUE(Run(kEventStartupMerge, {"C:\\TEMP\\sys.txt"}, {1, 0, 1}));
    EXPECT_EQ(shown, std::vector<std::string>{"DLGDOSINFORM"});
    EXPECT_EQ(Read("CONFIG.SYS"), "FILES=30\r\nDEVICE=C:\\STELLUM\\CLOCK.SYS\r\n");
    // The file's previous contents are kept under a .bak name next to it.
    EXPECT_EQ(Read("CONFIG.bak"), "FILES=30\r\n");
    EXPECT_EQ(host.startFilesChanged, 2);

    // A file of lines that is not there: the failure is reported and the event fails.
    EXPECT_FALSE(Run(kEventStartupMerge, {"C:\\TEMP\\missing.txt"}, {0, 1, 0}));
    EXPECT_EQ(reported.Last().text, "Unable to modify AUTOEXEC.BAT or CONFIG.SYS");
    // The counter rises only on a merge that succeeded, so the failed run leaves it at 2.
    EXPECT_EQ(host.startFilesChanged, 2);
}

} // namespace
