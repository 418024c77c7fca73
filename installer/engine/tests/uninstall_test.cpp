// The uninstaller on an emulated machine: logs made by the installer's operations doing real
// changes are undone newest first, each change once, under the dialogs' control; the two
// stages hand over through win.ini and the mover; errors end it with their reports.
#include "installer/engine/EngineStrings.h"
#include "installer/engine/InstallOperations.h"
#include "installer/engine/MoveRequest.h"
#include "installer/engine/OpLog.h"
#include "installer/engine/UndoDialog.h"
#include "installer/engine/UninstallController.h"
#include "installer/engine/tests/MachineTree.h"

#include "framework/gui/MessageBox.h"
#include "framework/sys/ProgmanStore.h"
#include "framework/sys/RegistryStore.h"
#include "framework/sys/WinFileSystem.h"
#include "framework/sys/WinProfile.h"
#include "framework/testsupport/FileFaultRun.h"
#include "framework/testsupport/RootFixture.h"
#include "framework/testsupport/Snapshot.h"
#include "installer/support/FilePath.h"
#include "installer/support/GroupLink.h"
#include "installer/support/LanguageLibrary.h"
#include "installer/support/MessageBoxDialog.h"
#include "installer/support/RegKey.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace kw;

namespace {

const char kBack[] = "C:\\Stellum\\Uninstall";
const char kIni[] = "C:\\WINDOWS\\stellum.ini";
const RegKey kSettings(2, "Software\\Stellum\\Settings");
const char kUninstallKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Stellum Planner 4";
const char kOtherKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Stellum";

std::string LogName(int n)
{
    char name[40];
    std::snprintf(name, sizeof name, "C:\\Stellum\\Uninstall\\kwlog3.%03d", n);
    return name;
}

class Uninstalling : public RootFixture {
protected:
    void SetUp() override
    {
        RootFixture::SetUp();
        RegisterEngineStrings();
        ASSERT_EQ(InstallOperations().CreateDirectoryPath(kBack), InstallOperations::kCreated);
        ASSERT_TRUE(fw::WinFileSystem::CreateDirectory("C:\\SRC"));
        ASSERT_TRUE(Write("SRC/data.bin", "data"));
        ASSERT_TRUE(Write("Stellum/Uninstall/kwmain", "uninstaller"));
        SetModulePath("C:\\Stellum\\Uninstall\\kwmain");
        const char* dir = std::getenv("STELLUM_PROGRAM_DIR");
        ASSERT_TRUE(dir);
        ASSERT_TRUE(Write("Stellum/Uninstall/kwenu.dll", testsupport::ReadFileBytes(std::string(dir) + "/kwenu.dll")));
        InstallOperations::SetReportHook([this](const std::string& text) { opReports.push_back(text); });
    }

    // Makes log number n in the back directory from the changes that the installer's
    // operations make while it is their sink.
    void MakeLog(int n, const std::function<void(InstallOperations&, OpLog&)>& changes, int mode = 0)
    {
        OpLogHeader header;
        header.productName.Assign("Stellum");
        header.languageIndex = 3; // enu
        header.dialogMode = mode;
        header.stepMilliseconds = step;
        OpLog log;
        ASSERT_TRUE(log.Create(header, kBack));
        InstallOperations ops;
        ops.AttachLog(log);
        changes(ops, log);
        ops.DetachLog();
        log.Close();
        ASSERT_TRUE(fw::WinFileSystem::MoveFile(std::string(kBack) + "\\kwlog3.nnn", LogName(n)));
        ASSERT_TRUE(opReports.empty()) << opReports.front();
    }

    // One run of the uninstaller from a directory: -1 when Init ends it, else Run's answer.
    int Uninstall(const char* directory = kBack)
    {
        UninstallController controller(directory);
        if (!controller.Init()) return -1;
        int result = controller.Run();
        controller.Finish();
        return result;
    }

    bool Exists(const std::string& path) const { return fw::WinFileSystem::Exists(path); }
    std::string Setting(const char* name) const
    {
        RegKey key(kSettings);
        char text[64] = {};
        return key.QueryString(name, text, sizeof text) ? text : "(none)";
    }
    // A file of the machine by its Windows path.
    std::string ReadPath(const std::string& path) const
    {
        std::string host;
        return root.ToHost(path, host) ? testsupport::ReadFileBytes(host) : std::string();
    }
    // The simple dialog (shown first) switches to the advanced one: null there; the advanced
    // dialog's list of changes.
    static QTreeWidget* SwitchToList(Dialog& d, const std::string& name)
    {
        if (name == "DLGUNDOMAINSIM") {
            d.Command(UndoDialog::kSwitch);
            return nullptr;
        }
        auto* list = qobject_cast<QTreeWidget*>(d.Item(UndoDialog::kList));
        EXPECT_TRUE(list) << name;
        return list;
    }
    std::string MoveKey(const char* key) const { return fw::WinProfile::GetString("movexe.ini", "x", key, "(none)"); }
    // One run of the uninstaller from a directory in a child process, killed (no clean-up,
    // nothing saved beyond what it saved itself) once it has undone that many records; the
    // machine as the child left it.
    void UninstallKilledAfter(int records, const char* directory = kBack)
    {
        std::fflush(nullptr);
        const pid_t pid = fork();
        if (pid == 0) {
            UninstallController::SetUndoHook([records](int done, int) {
                if (done == records) _exit(0);
            });
            Uninstall(directory);
            _exit(3);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the run ended before its kill";
        root.Registry().Reload();
        root.ReloadStore();
    }

    uint32_t step = 0;
    std::vector<std::string> opReports;
    fw::ScriptedMessageBoxes reports; // the uninstaller's own error boxes

    // The user: questions answered with their first button (Yes) unless told otherwise; an
    // answer of -1 is Enter, the default button.
    std::vector<std::string> questions;
    std::vector<int> answers;
    fw::Responder<MessageBoxSeam> ask{[this](const MessageBoxRequest& r) {
        questions.push_back(r.text);
        if (onQuestion) onQuestion(r);
        if (answers.empty()) return 0;
        int a = answers.front();
        answers.erase(answers.begin());
        return a < 0 ? r.defaultButton : a;
    }};
    std::function<void(const MessageBoxRequest&)> onQuestion;
    // The dialogs: the main dialogs by default start the undo and close; "DLGUNDOASKQUIT"
    // answers quitAnswer.
    Dialog* shown = nullptr;
    int quitAnswer = UndoDialog::kQuitCancelled;
    std::function<void(Dialog&, const std::string&)> onDialog;
    std::vector<std::string> dialogs;
    fw::Responder<DialogSeam> user{[this](Dialog& d, const std::string& name) {
        dialogs.push_back(name);
        if (name == "DLGUNDOASKQUIT") return quitAnswer;
        shown = &d;
        if (onDialog) {
            onDialog(d, name);
        } else {
            d.Command(UndoDialog::kStart);
            d.Command(UndoDialog::kClose);
        }
        shown = nullptr;
        return 0;
    }};
    // The mover is started in place of a process.
    std::vector<std::string> moverStarts;
    bool moverStarts_ok = true;
    fw::Responder<MoverStartSeam> mover{[this](const std::string& program) {
        moverStarts.push_back(program);
        return moverStarts_ok;
    }};
};

TEST_F(Uninstalling, TheNewestLogIsUndoneAndDeletedThenTheNextOne)
{
    const char* files[] = {"C:\\Stellum\\a.bin", "C:\\Stellum\\b.bin", "C:\\Stellum\\c.bin"};
    for (int n = 0; n < 3; ++n)
        MakeLog(n, [&](InstallOperations& ops, OpLog&) {
            EXPECT_TRUE(ops.CopyFile("C:\\SRC\\data.bin", files[n]));
            EXPECT_TRUE(ops.SetIniEntry(kIni, "Logs", ("n" + std::to_string(n)).c_str(), "1"));
        });

    answers = {1}; // "No" to the confirmation: nothing happens, the log stays
    EXPECT_EQ(Uninstall(), 0);
    ASSERT_EQ(questions, std::vector<std::string>{"Remove Stellum from this computer?"});
    EXPECT_TRUE(Exists(files[2]));
    EXPECT_TRUE(Exists(LogName(2)));

    EXPECT_EQ(Uninstall(), 1);
    EXPECT_FALSE(Exists(files[2]));
    EXPECT_FALSE(Exists(LogName(2)));
    EXPECT_EQ(fw::WinProfile::GetString(kIni, "Logs", "n2", "gone"), "gone");
    EXPECT_TRUE(Exists(files[1]) && Exists(LogName(1)) && Exists(files[0]) && Exists(LogName(0)));

    EXPECT_EQ(Uninstall(), 1);
    EXPECT_FALSE(Exists(files[1]) || Exists(LogName(1)));
    EXPECT_EQ(fw::WinProfile::GetString(kIni, "Logs", "n1", "gone"), "gone");
    EXPECT_TRUE(Exists(files[0]) && Exists(LogName(0)));
    EXPECT_EQ(fw::WinProfile::GetString(kIni, "Logs", "n0", "gone"), "1");
    EXPECT_EQ(reports.Count(), 0);
    EXPECT_TRUE(opReports.empty()) << opReports.front();
}

TEST_F(Uninstalling, ALogOfRecordsNeverOfferedUndoesNothing)
{
    MakeLog(0, [](InstallOperations&, OpLog&) {}); // the first install's log: numbers count from 000
    MakeLog(1, [](InstallOperations& ops, OpLog& log) {
        log.SetState(2);
        EXPECT_TRUE(ops.CopyFile("C:\\SRC\\data.bin", "C:\\Stellum\\a.bin"));
        EXPECT_TRUE(ops.SetRegString(kSettings, "Night", "1"));
    });
    EXPECT_EQ(Uninstall(), 1) << "nothing to undo: Uninstall ends it as finished";
    EXPECT_TRUE(questions.empty()) << "nothing to undo, nothing to confirm";
    EXPECT_TRUE(Exists("C:\\Stellum\\a.bin"));
    EXPECT_EQ(Setting("Night"), "1");
    EXPECT_FALSE(Exists(LogName(1)));
}

TEST_F(Uninstalling, TheUnattendedDialogUndoesAtOnceWithoutAsking)
{
    MakeLog(0, [](InstallOperations&, OpLog&) {}); // the first install's log: numbers count from 000
    MakeLog(1, [](InstallOperations& ops, OpLog&) {
        EXPECT_TRUE(ops.CopyFile("C:\\SRC\\data.bin", "C:\\Stellum\\a.bin"));
        EXPECT_TRUE(ops.SetRegString(kSettings, "Night", "1"));
    }, UndoDialog::kUnattended);
    EXPECT_EQ(Uninstall(), 1);
    EXPECT_TRUE(questions.empty());
    EXPECT_TRUE(dialogs.empty()) << "nothing to answer";
    EXPECT_FALSE(Exists("C:\\Stellum\\a.bin"));
    EXPECT_EQ(Setting("Night"), "(none)");
    EXPECT_FALSE(Exists(LogName(1)));
}

TEST_F(Uninstalling, NewestFirstAKeptRecordStaysAndTheOlderOnesAreStillUndone)
{
    step = 20;
    ASSERT_TRUE(Write("WINDOWS/stellum.ini", "[Paths]\nold=1\n"));
    MakeLog(0, [](InstallOperations&, OpLog&) {}); // the first install's log: numbers count from 000
    MakeLog(1, [](InstallOperations& ops, OpLog&) {
        EXPECT_EQ(ops.CreateDirectoryPath("C:\\Stellum\\Data"), InstallOperations::kCreated);
        EXPECT_TRUE(ops.CopyFile("C:\\SRC\\data.bin", "C:\\Stellum\\Data\\a.bin"));
        EXPECT_TRUE(ops.SetIniEntry(kIni, "Paths", "data", "C:\\Stellum\\Data"));
        EXPECT_TRUE(ops.SetRegString(kSettings, "Night", "1"));
    });
    // The simple dialog switches to the advanced one, where the INI entry is kept.
    std::vector<std::string> states;
    onDialog = [&](Dialog& d, const std::string& name) {
        QTreeWidget* list = SwitchToList(d, name);
        if (!list) return;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->text(0).startsWith("INI entry created")) list->setCurrentItem(list->topLevelItem(i));
        d.Command(UndoDialog::kKeepChoice);
        EXPECT_EQ(list->currentItem()->text(1).toStdString(), "Keep");
        d.Command(UndoDialog::kStart);
        for (int i = 0; i < list->topLevelItemCount(); ++i) states.push_back(list->topLevelItem(i)->text(1).toStdString());
        EXPECT_EQ(d.ItemText(UndoDialog::kLabel), "Uninstall finished");
        d.Command(UndoDialog::kClose);
    };
    const auto began = std::chrono::steady_clock::now();
    EXPECT_EQ(Uninstall(), 1);
    const auto took = std::chrono::steady_clock::now() - began;

    EXPECT_EQ(dialogs, (std::vector<std::string>{"DLGUNDOMAINSIM", "DLGUNDOMAINADV"}));
    // Newest first: the file goes before its directory, which is then empty and goes unasked.
    EXPECT_EQ(questions, std::vector<std::string>{"Remove Stellum from this computer?"});
    EXPECT_FALSE(Exists("C:\\Stellum\\Data"));
    EXPECT_EQ(Setting("Night"), "(none)");
    EXPECT_EQ(fw::WinProfile::GetString(kIni, "Paths", "data", "gone"), "C:\\Stellum\\Data");
    ASSERT_FALSE(states.empty());
    EXPECT_EQ(std::count(states.begin(), states.end(), "Keep"), 1);
    EXPECT_EQ(std::count(states.begin(), states.end(), "Undone"), static_cast<long>(states.size()) - 1);
    // Every undone record took at least the header's step time.
    EXPECT_GE(took, std::chrono::milliseconds(20 * (states.size() - 1)));
    EXPECT_FALSE(Exists(LogName(1))) << "the undone log is deleted";
}

// A reinstall's records join the first install's log: for a file, the first install's "File
// created", then the reinstall's "File moved" to its backup and its own "File created". Keep
// on any of them keeps the file with the bytes it has when the uninstall starts (the user's
// edit), and its backup goes; Undo again on one of them gives the whole file back to the undo.
TEST_F(Uninstalling, KeepOnAnyChangeOfAReinstalledFileKeepsItAsItIs)
{
    const char* file = "C:\\Stellum\\Data\\a.bin";
    ASSERT_TRUE(Write("SRC/new.bin", "version 2"));
    struct Case {
        const char* what;
        std::vector<int> rows; // rows pressed, in order: Keep, then Undo for a second press of a row
        bool kept;
    };
    // The rows: 0 the directory, 1 the first "File created", 2 "File moved", 3 the later "File created".
    const Case cases[] = {
        {"the later row", {3}, true},
        {"both rows", {3, 1}, true},
        {"the File moved row", {2}, true},
        {"kept, then undone again on another row", {3, 1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakeLog(0, [](InstallOperations&, OpLog&) {}); // the first install's log: numbers count from 000
        const auto before = testsupport::Tree(rootDir);
        MakeLog(1, [&](InstallOperations& ops, OpLog&) {
            ops.SetBackupDirectory(kBack);
            EXPECT_EQ(ops.CreateDirectoryPath("C:\\Stellum\\Data"), InstallOperations::kCreated);
            EXPECT_TRUE(ops.CopyFile("C:\\SRC\\data.bin", file)); // the install
            EXPECT_TRUE(ops.CopyFile("C:\\SRC\\new.bin", file));  // the reinstall, a newer file
        });
        ASSERT_TRUE(Write("Stellum/Data/a.bin", "version 2, edited by the user"));
        std::vector<std::string> rows, states;
        onDialog = [&](Dialog& d, const std::string& name) {
            QTreeWidget* list = SwitchToList(d, name);
            if (!list) return;
            for (int i = 0; i < list->topLevelItemCount(); ++i) rows.push_back(list->topLevelItem(i)->text(0).toStdString());
            for (size_t n = 0; n < c.rows.size(); ++n) {
                list->setCurrentItem(list->topLevelItem(c.rows[n]));
                d.Command(!c.kept && n + 1 == c.rows.size() ? UndoDialog::kUndoChoice : UndoDialog::kKeepChoice);
            }
            // Before the user confirms, every row of the file shows what becomes of it.
            for (int i = 1; i <= 3; ++i) states.push_back(list->topLevelItem(i)->text(1).toStdString());
            d.Command(UndoDialog::kStart);
            d.Command(UndoDialog::kClose);
        };
        EXPECT_EQ(Uninstall(), 1);
        EXPECT_EQ(rows, (std::vector<std::string>{"Directory created: C:\\Stellum\\Data", std::string("File created: ") + file,
                                                  std::string("File moved: ") + file, std::string("File created: ") + file}));
        const std::string choice = c.kept ? "Keep" : "Undo";
        EXPECT_EQ(states, (std::vector<std::string>{choice, choice, choice}));
        auto expected = before;
        if (c.kept) {
            expected["drive_c/Stellum/Data"] = "<dir>";
            expected["drive_c/Stellum/Data/a.bin"] = "version 2, edited by the user";
        }
        testsupport::ExpectSameTree(expected, testsupport::Tree(rootDir));
        EXPECT_TRUE(opReports.empty()) << opReports.front();
        fw::WinFileSystem::DeleteFile(file);
        fw::WinFileSystem::RemoveDirectory("C:\\Stellum\\Data");
        fw::WinFileSystem::DeleteFile(LogName(0));
    }
}

// The user's Keep is saved before anything is undone, and with the progress: an uninstall
// killed on its way, started again and run with what it shows, keeps the file the user chose
// to keep, with its bytes. Killed as it begins to undo, the Keep is saved, also where the
// disk refused to save it when the user chose it. Killed after the last change it had to
// undo, only kept changes are left: the next run has nothing to undo, and Uninstall ends it
// as finished, log and all.
TEST_F(Uninstalling, KeepSurvivesARunCutShortAndAKeptLogEndsFinished)
{
    enum Cut { kBeforeTheFirstChange, kAfterTheFirstChange, kAfterTheLastChangeToUndo };
    const struct Case {
        const char* what;
        Cut cut;
        bool choiceRefused; // the disk refuses to save the user's choice as it is made
    } cases[] = {
        {"killed before the first change", kBeforeTheFirstChange, false},
        {"killed before the first change, the choice's save refused", kBeforeTheFirstChange, true},
        {"killed after the first change", kAfterTheFirstChange, false},
        {"killed after the last change to undo", kAfterTheLastChangeToUndo, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const bool allButTheKept = c.cut == kAfterTheLastChangeToUndo;
        MakeLog(0, [](InstallOperations&, OpLog&) {}); // the first install's log: numbers count from 000
        const auto before = testsupport::Tree(rootDir);
        MakeLog(1, [](InstallOperations& ops, OpLog&) {
            EXPECT_TRUE(ops.CopyFile("C:\\SRC\\data.bin", "C:\\Stellum\\kept.txt"));
            EXPECT_TRUE(ops.CopyFile("C:\\SRC\\data.bin", "C:\\Stellum\\a.bin"));
            EXPECT_TRUE(ops.CopyFile("C:\\SRC\\data.bin", "C:\\Stellum\\b.bin"));
            EXPECT_TRUE(ops.SetRegString(kSettings, "Night", "1"));
        });
        ASSERT_TRUE(Write("Stellum/kept.txt", "data, and the user's line"));
        OpLogContents log;
        ASSERT_TRUE(LoadOpLog(LogName(1).c_str(), log));
        const int killedAfter = allButTheKept ? static_cast<int>(log.records.size()) - 1 : c.cut == kAfterTheFirstChange;
        // The first run: Advanced, the user's file set to Keep, Uninstall, Yes; killed.
        onDialog = [&c](Dialog& d, const std::string& name) {
            QTreeWidget* list = SwitchToList(d, name);
            if (!list) return;
            for (int i = 0; i < list->topLevelItemCount(); ++i)
                if (list->topLevelItem(i)->text(0) == "File created: C:\\Stellum\\kept.txt")
                    list->setCurrentItem(list->topLevelItem(i));
            {
                std::unique_ptr<testsupport::FullDisk> full(c.choiceRefused ? new testsupport::FullDisk : nullptr);
                d.Command(UndoDialog::kKeepChoice);
            }
            d.Command(UndoDialog::kStart);
        };
        UninstallKilledAfter(killedAfter);
        ASSERT_TRUE(Exists(LogName(1)));
        // Started again: Uninstall, Yes (when asked), Close, with what it shows.
        onDialog = nullptr;
        questions.clear();
        EXPECT_EQ(Uninstall(), 1);
        EXPECT_EQ(questions.size(), allButTheKept ? 0u : 1u) << "nothing left to undo, nothing to confirm";
        auto expected = before;
        expected["drive_c/Stellum/kept.txt"] = "data, and the user's line";
        testsupport::ExpectSameTree(expected, testsupport::Tree(rootDir));
        EXPECT_EQ(Setting("Night"), "(none)");
        EXPECT_EQ(reports.Count(), 0);
        EXPECT_TRUE(opReports.empty()) << opReports.front();
        fw::WinFileSystem::DeleteFile("C:\\Stellum\\kept.txt");
        fw::WinFileSystem::DeleteFile(LogName(0));
    }
}

// A run killed after it put a replaced file's backup back, before it saved that step: the
// next run finds the backup gone and the file in its place, and counts that change as
// undone, as it counts a file already gone as deleted.
TEST_F(Uninstalling, AnUndoThatFindsItsChangeAlreadyUndoneCountsItDone)
{
    const char* file = "C:\\Stellum\\Data\\a.bin";
    ASSERT_TRUE(Write("SRC/new.bin", "version 2"));
    MakeLog(0, [](InstallOperations&, OpLog&) {}); // the first install's log: numbers count from 000
    const auto before = testsupport::Tree(rootDir);
    std::string backup;
    MakeLog(1, [&](InstallOperations& ops, OpLog&) {
        ops.SetBackupDirectory(kBack);
        EXPECT_EQ(ops.CreateDirectoryPath("C:\\Stellum\\Data"), InstallOperations::kCreated);
        EXPECT_TRUE(ops.CopyFile("C:\\SRC\\data.bin", file)); // the install
        EXPECT_TRUE(ops.CopyFile("C:\\SRC\\new.bin", file));  // the reinstall keeps a backup
    });
    OpLogContents log;
    ASSERT_TRUE(LoadOpLog(LogName(1).c_str(), log));
    for (const auto& r : log.records)
        if (r->TypeCode() == OpType::kFileMoved) backup = static_cast<const StringsRecord&>(*r).Text(1).Text();
    ASSERT_FALSE(backup.empty());
    // What the killed run did: the reinstall's file gone (saved: the log without its record),
    // then the backup back in its place (not saved).
    ASSERT_TRUE(fw::WinFileSystem::DeleteFile(file));
    MemorySink saved;
    PortableWriter writer(saved, false);
    ASSERT_TRUE(log.header.Write(writer));
    for (size_t i = 0; i + 1 < log.records.size(); ++i) ASSERT_TRUE(log.records[i]->Write(writer));
    ASSERT_TRUE(fw::WinFileSystem::ReplaceFile(LogName(1), saved.Bytes()));
    ASSERT_TRUE(fw::WinFileSystem::MoveFile(backup, file));
    EXPECT_EQ(Uninstall(), 1);
    EXPECT_EQ(reports.Count(), 0);
    EXPECT_TRUE(opReports.empty()) << opReports.front();
    testsupport::ExpectSameTree(before, testsupport::Tree(rootDir));
}

// A file replaced by the same bytes (a reinstall of the same package, or a machine's own file
// that the package holds too) is no change: no backup, no record. The uninstall still removes
// what the first install made and leaves what the machine had.
TEST_F(Uninstalling, AFileReplacedByTheSameBytesNeedsNoBackup)
{
    ASSERT_TRUE(Write("WINDOWS/same.bin", "data")); // the machine's own, as the package has it
    MakeLog(0, [](InstallOperations&, OpLog&) {}); // the first install's log: numbers count from 000
    const auto before = testsupport::Tree(rootDir);
    MakeLog(1, [](InstallOperations& ops, OpLog&) {
        ops.SetBackupDirectory(kBack);
        for (int pass = 0; pass < 2; ++pass) {
            EXPECT_TRUE(ops.CopyFile("C:\\SRC\\data.bin", "C:\\Stellum\\a.bin"));
            EXPECT_TRUE(ops.CopyFile("C:\\SRC\\data.bin", "C:\\WINDOWS\\same.bin"));
        }
    });
    OpLogContents log;
    ASSERT_TRUE(LoadOpLog(LogName(1).c_str(), log));
    ASSERT_EQ(log.records.size(), 1u);
    EXPECT_EQ(log.records[0]->Summary(), "File created: C:\\Stellum\\a.bin");
    auto withLog = before;
    withLog["drive_c/Stellum/a.bin"] = "data";
    withLog["drive_c/Stellum/Uninstall/kwlog3.001"] = testsupport::ReadFileBytes(C("Stellum/Uninstall/kwlog3.001"));
    testsupport::ExpectSameTree(withLog, testsupport::Tree(rootDir)); // no backup beside the log

    EXPECT_EQ(Uninstall(), 1);
    testsupport::ExpectSameTree(before, testsupport::Tree(rootDir));
    EXPECT_TRUE(opReports.empty()) << opReports.front();
}

// The simple dialog's gauge shows the share of the uninstall done: empty before the start,
// growing with each change undone and full when it has finished, whatever the log holds that
// is never undone (a deleted file) or that the install keeps. Once it has finished, Close is
// the only button left to press, and the one that Enter presses.
TEST_F(Uninstalling, TheGaugeFillsWithTheWorkAndCloseIsLeftAtTheEnd)
{
    MakeLog(0, [](InstallOperations&, OpLog&) {}); // the first install's log: numbers count from 000
    ASSERT_TRUE(Write("Stellum/old.txt", "old"));
    MakeLog(1, [](InstallOperations& ops, OpLog& log) {
        EXPECT_TRUE(ops.DeleteFile("C:\\Stellum\\old.txt"));
        EXPECT_TRUE(ops.CopyFile("C:\\SRC\\data.bin", "C:\\Stellum\\a.bin"));
        EXPECT_TRUE(ops.CopyFile("C:\\SRC\\data.bin", "C:\\Stellum\\b.bin"));
        log.SetState(1);
        EXPECT_TRUE(ops.CopyFile("C:\\SRC\\data.bin", "C:\\Stellum\\kept.bin"));
    });
    std::vector<int> percents;
    UndoDialog* dialog = nullptr;
    UninstallController::SetUndoHook([&](int done, int) {
        if (done > 0) percents.push_back(dialog->GaugePercent());
    });
    onDialog = [&](Dialog& d, const std::string&) {
        dialog = static_cast<UndoDialog*>(&d);
        auto* start = qobject_cast<QPushButton*>(d.Item(UndoDialog::kStart));
        auto* close = qobject_cast<QPushButton*>(d.Item(UndoDialog::kClose));
        ASSERT_TRUE(start && close);
        EXPECT_TRUE(start->isDefault());
        percents.push_back(dialog->GaugePercent());
        d.Command(UndoDialog::kStart);
        EXPECT_EQ(d.ItemText(UndoDialog::kLabel), "Uninstall finished");
        percents.push_back(dialog->GaugePercent());
        EXPECT_FALSE(start->isEnabled()) << "nothing is left to uninstall";
        EXPECT_TRUE(close->isEnabled());
        EXPECT_TRUE(close->isDefault());
        EXPECT_FALSE(start->isDefault());
        d.Command(UndoDialog::kClose);
    };
    EXPECT_EQ(Uninstall(), 1);
    UninstallController::SetUndoHook(nullptr);
    // Before the start, after each of the two files (the hook runs before the gauge moves on:
    // it sees the share before that file), and at the end.
    EXPECT_EQ(percents, (std::vector<int>{0, 0, 50, 100}));
    EXPECT_FALSE(Exists("C:\\Stellum\\a.bin"));
    EXPECT_TRUE(Exists("C:\\Stellum\\kept.bin"));
}

TEST_F(Uninstalling, ARunAfterACancelUndoesTheRestEachChangeOnce)
{
    ASSERT_TRUE(Write("WINDOWS/stellum.ini", "[Old]\nk=1\n"));
    MakeLog(0, [](InstallOperations&, OpLog&) {}); // the first install's log: numbers count from 000
    MakeLog(1, [](InstallOperations& ops, OpLog&) {
        EXPECT_TRUE(ops.CopyFile("C:\\SRC\\data.bin", "C:\\Stellum\\a.bin"));
        EXPECT_TRUE(ops.SetRegString(kSettings, "Night", "1"));
        EXPECT_TRUE(ops.SetIniEntry(kIni, "New", "x", "1"));
        EXPECT_EQ(ops.CreateDirectoryPath("C:\\Stellum\\Notes"), InstallOperations::kCreated);
        EXPECT_TRUE(ops.DeleteIniEntry(kIni, "Old", "k", 0));
    });
    // Not the installer's: the user's note, and an entry the user added to the new section.
    ASSERT_TRUE(Write("Stellum/Notes/mine.txt", "the user's"));
    ASSERT_TRUE(fw::WinProfile::WriteString(kIni, "New", "y", "2"));
    // Cancel is pressed while the question on the section is up; the question is answered
    // with Enter.
    onQuestion = [this](const MessageBoxRequest& r) {
        if (r.text.find("still has entries") != std::string::npos && shown) shown->Command(UndoDialog::kStart);
    };
    answers = {0, -1}; // Yes to the uninstall, Enter to the section
    quitAnswer = UndoDialog::kQuitCancelled;
    onDialog = [](Dialog& d, const std::string&) {
        d.Command(UndoDialog::kStart);
        EXPECT_EQ(d.ItemText(UndoDialog::kLabel), "Uninstall cancelled");
        d.Command(UndoDialog::kClose);
    };
    EXPECT_EQ(Uninstall(), 0);
    EXPECT_EQ(dialogs.back(), "DLGUNDOASKQUIT") << "records remained: closing asks";
    EXPECT_EQ(Read("WINDOWS/stellum.ini"), "[Old]\nk=1\n\n[New]\ny=2\n") << "the user's entry and section stay";
    EXPECT_EQ(Read("Stellum/Notes/mine.txt"), "the user's") << "kept with its directory, unasked";
    EXPECT_EQ(Setting("Night"), "1") << "left for the next run";
    EXPECT_TRUE(Exists("C:\\Stellum\\a.bin"));
    ASSERT_TRUE(Exists(LogName(1)));

    // The next run undoes the two changes left, and only those: what was kept is settled.
    onQuestion = nullptr;
    onDialog = nullptr;
    questions.clear();
    OpLogContents left;
    ASSERT_TRUE(LoadOpLog(LogName(1).c_str(), left));
    EXPECT_EQ(left.header.productName.Text(), std::string("Stellum"));
    EXPECT_EQ(left.records.size(), 4u) << "the file, and the setting with its two keys";
    EXPECT_EQ(Uninstall(), 1);
    EXPECT_EQ(questions, std::vector<std::string>{"Remove Stellum from this computer?"});
    EXPECT_EQ(Read("WINDOWS/stellum.ini"), "[Old]\nk=1\n\n[New]\ny=2\n") << "the deleted entry is inserted once";
    EXPECT_EQ(Setting("Night"), "(none)");
    EXPECT_FALSE(Exists("C:\\Stellum\\a.bin"));
    EXPECT_TRUE(Exists("C:\\Stellum\\Notes\\mine.txt"));
    EXPECT_FALSE(Exists(LogName(1)));
    EXPECT_TRUE(opReports.empty()) << opReports.front();
}

TEST_F(Uninstalling, InitErrorsEndTheRunWithTheirReport)
{
    struct Case {
        const char* what;
        std::function<void()> setup;
        const char* directory;
        const char* report;
    };
    const Case cases[] = {
        {"no log", [] {}, kBack, "No log file"},
        {"damaged log", [this] { ASSERT_TRUE(Write("Stellum/Uninstall/kwlog3.000", "\x01\x02")); }, kBack,
         "Log file contains bad data"},
        {"unknown language",
         [this] {
             OpLogHeader h;
             h.languageIndex = 99;
             MemorySink sink;
             PortableWriter w(sink, false);
             ASSERT_TRUE(h.Write(w));
             ASSERT_TRUE(Write("Stellum/Uninstall/kwlog3.000", sink.Bytes()));
         },
         kBack, "Log file contains bad data"},
        {"stage 2 without a back directory", [] {}, "C:", "Back dir is undefined"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fw::WinFileSystem::DeleteFile(LogName(0));
        reports.Clear();
        c.setup();
        EXPECT_EQ(Uninstall(c.directory), -1);
        ASSERT_EQ(reports.Count(), 1);
        EXPECT_EQ(reports.Last().text, c.report);
    }
    EXPECT_TRUE(moverStarts.empty());
}

// Log 000 removes the back directory: stage 1 hands over to a copy at the drive root, which
// undoes the log and then has the mover delete it (or move it back when the uninstall did
// not end). The log holds the uninstaller's own changes as an install makes them: its back
// directory and files, its uninstall entry and its program item.
class TwoStages : public Uninstalling {
protected:
    void SetUp() override
    {
        Uninstalling::SetUp();
        // Another product's entry under this product's name.
        ASSERT_TRUE(InstallOperations().SetRegString(RegKey(0, kOtherKey), "UninstallString", "C:\\Other\\Uninstall\\kwmain"));
        ASSERT_TRUE(Write("Stellum/Uninstall/kuuser.dll", "ui"));
        ASSERT_TRUE(Write("WINDOWS/movexe", "the mover"));
        MakeLog(0, [](InstallOperations& ops, OpLog& log) {
            // The uninstaller's registration, under a name of the script's own.
            log.DirectoryCreated("C:\\Stellum");
            log.DirectoryCreated(kBack);
            for (const char* name : {"kwenu.dll", "kwmain", "kuuser.dll"}) log.FileCreated((std::string(kBack) + "\\" + name).c_str());
            EXPECT_TRUE(ops.SetRegString(RegKey(0, kUninstallKey), "DisplayName", "Uninstall Stellum"));
            EXPECT_TRUE(ops.SetRegString(RegKey(0, kUninstallKey), "UninstallString", "C:\\Stellum\\Uninstall\\kwmain"));
            ProgmanItem item;
            ProgmanItem::SetField(item.name, sizeof item.name, "Uninstall Stellum");
            ProgmanItem::SetField(item.commandLine, sizeof item.commandLine, "C:\\Stellum\\UNINST~1\\kwmain");
            EXPECT_TRUE(ops.AddProgmanItem("Stellum", item, false));
            EXPECT_TRUE(ops.CopyFile("C:\\SRC\\data.bin", "C:\\Stellum\\a.bin"));
            EXPECT_TRUE(ops.SetRegString(kSettings, "Night", "1"));
        });
    }
    // Stage 1 and the mover's part of the handover.
    void HandOver()
    {
        EXPECT_EQ(Uninstall(kBack), -1) << "stage 1 ends after the handover";
        EXPECT_EQ(reports.Count(), 0);
        MoveRunOptions options;
        options.requesterRunning = [](long) { return false; };
        options.start = [this](const std::string& p) {
            copyStarts.push_back(p);
            return true;
        };
        EXPECT_EQ(RunMoveRequest(options), kMoveDone);
        SetModulePath("C:\\kwmain");
    }
    // What the uninstall entry and the program item start.
    std::string EntryProgram() const
    {
        RegKey key(0, kUninstallKey);
        char text[128] = {};
        return key.QueryString("UninstallString", text, sizeof text) ? text : "(none)";
    }
    std::string ItemCommand() const
    {
        for (const fw::ProgmanGroup& g : fw::ProgmanStore::Groups())
            for (const fw::ProgmanEntry& e : g.items)
                if (e.name == "Uninstall Stellum") return e.commandLine;
        return "(none)";
    }
    std::vector<std::string> copyStarts;
};

// Stage 1 leaves the uninstaller where the user finds it and hands over to a copy of it at the
// drive root, which the entry points then start; the other product's entry is not touched.
TEST_F(TwoStages, StageOneHandsOverToACopyAtTheDriveRoot)
{
    EXPECT_EQ(Uninstall(kBack), -1);
    EXPECT_EQ(reports.Count(), 0);
    for (const char* name : {"kwlog3.000", "kwenu.dll", "kuuser.dll"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(Exists(std::string("C:\\") + name));
        EXPECT_FALSE(Exists(std::string(kBack) + "\\" + name));
    }
    EXPECT_EQ(Read("kwmain"), "uninstaller");
    EXPECT_EQ(Read("Stellum/Uninstall/kwmain"), "uninstaller") << "the uninstaller stays where the user finds it";
    EXPECT_EQ(EntryProgram(), "C:\\kwmain");
    EXPECT_EQ(ItemCommand(), "C:\\kwmain");
    RegKey other(0, kOtherKey);
    char text[128] = {};
    EXPECT_TRUE(other.QueryString("UninstallString", text, sizeof text));
    EXPECT_STREQ(text, "C:\\Other\\Uninstall\\kwmain");
    EXPECT_EQ(fw::WinProfile::GetString("win.ini", "KWMAIN", "b", ""), kBack);
    EXPECT_EQ(moverStarts, std::vector<std::string>{"C:\\WINDOWS\\movexe"});
    EXPECT_EQ(MoveKey("f"), "C:\\kwmain") << "the copy, which the mover finds in place and starts";
    EXPECT_EQ(MoveKey("t"), "C:");
    EXPECT_EQ(MoveKey("x"), "1");
    EXPECT_TRUE(Exists("C:\\Stellum\\a.bin")) << "nothing undone yet";
}

TEST_F(TwoStages, StageTwoUndoesTheFirstLogAndRemovesEveryTrace)
{
    HandOver();
    EXPECT_EQ(copyStarts, std::vector<std::string>{"C:\\kwmain"});

    EXPECT_EQ(Uninstall("C:"), 1);
    EXPECT_EQ(reports.Count(), 0);
    EXPECT_FALSE(Exists("C:\\Stellum")) << "the back directory with the uninstaller, and the program's";
    EXPECT_EQ(Setting("Night"), "(none)");
    EXPECT_FALSE(RegKey(0, kUninstallKey).Exists()) << "the entry that starts this uninstaller goes";
    EXPECT_TRUE(RegKey(0, kOtherKey).Exists()) << "another's stays, whatever its name";
    EXPECT_TRUE(fw::ProgmanStore::Groups().empty()) << "the item goes with the group made for it";
    EXPECT_EQ(fw::WinProfile::GetString("win.ini", "KWMAIN", "b", "(none)"), "(none)");
    for (const char* name : {"C:\\kwlog3.000", "C:\\kwenu.dll", "C:\\kuuser.dll"}) EXPECT_FALSE(Exists(name)) << name;
    // The mover removes the running copy after it has ended.
    EXPECT_EQ(moverStarts.size(), 2u);
    EXPECT_EQ(MoveKey("f"), "C:\\kwmain");
    EXPECT_EQ(MoveKey("t"), "");
    EXPECT_EQ(MoveKey("x"), "0");
    EXPECT_EQ(RunMoveRequest({0, [](long) { return false; }, nullptr}), kMoveDone);
    EXPECT_FALSE(Exists("C:\\kwmain"));
}

TEST_F(TwoStages, AStageTwoThatDoesNotEndPutsEverythingBack)
{
    HandOver();
    onDialog = [](Dialog& d, const std::string&) { d.Command(UndoDialog::kClose); }; // closed at once
    EXPECT_EQ(Uninstall("C:"), 0);
    EXPECT_TRUE(Exists("C:\\Stellum\\a.bin"));
    EXPECT_TRUE(RegKey(0, kUninstallKey).Exists());
    for (const char* name : {"kwlog3.000", "kwenu.dll", "kuuser.dll"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(Exists(std::string(kBack) + "\\" + name));
        EXPECT_FALSE(Exists(std::string("C:\\") + name));
    }
    EXPECT_EQ(EntryProgram(), "C:\\Stellum\\Uninstall\\kwmain");
    EXPECT_EQ(ItemCommand(), "C:\\Stellum\\UNINST~1\\kwmain");
    EXPECT_EQ(MoveKey("f"), "C:\\kwmain");
    EXPECT_EQ(MoveKey("t"), "C:\\Stellum\\UNINST~1");
    EXPECT_EQ(MoveKey("x"), "0");
    EXPECT_EQ(RunMoveRequest({0, [](long) { return false; }, nullptr}), kMoveDone);
    EXPECT_TRUE(Exists("C:\\Stellum\\Uninstall\\kwmain"));
    EXPECT_FALSE(Exists("C:\\kwmain"));

    // The uninstall can begin again from the back directory.
    SetModulePath("C:\\Stellum\\Uninstall\\kwmain");
    onDialog = nullptr;
    EXPECT_EQ(Uninstall(kBack), -1);
    EXPECT_EQ(fw::WinProfile::GetString("win.ini", "KWMAIN", "b", ""), kBack);
}

// A machine without the mover: the uninstaller starts its copy and removes it (this machine
// lets a running program move and delete its file), and leaves no request behind.
TEST_F(TwoStages, WithoutTheMoverTheUninstallerEndsOnItsOwn)
{
    ASSERT_TRUE(fw::WinFileSystem::DeleteFile("C:\\WINDOWS\\movexe"));
    EXPECT_EQ(Uninstall(kBack), -1);
    EXPECT_EQ(reports.Count(), 0);
    EXPECT_EQ(moverStarts, std::vector<std::string>{"C:\\kwmain"}) << "the copy at the drive root";
    EXPECT_EQ(Read("kwmain"), "uninstaller");

    // A stage 2 that does not end puts its copy back.
    SetModulePath("C:\\kwmain");
    onDialog = [](Dialog& d, const std::string&) { d.Command(UndoDialog::kClose); };
    EXPECT_EQ(Uninstall("C:"), 0);
    EXPECT_TRUE(Exists("C:\\Stellum\\Uninstall\\kwmain"));
    EXPECT_FALSE(Exists("C:\\kwmain"));

    // Begun again and run to the end, the copy removes itself.
    SetModulePath("C:\\Stellum\\Uninstall\\kwmain");
    onDialog = nullptr;
    EXPECT_EQ(Uninstall(kBack), -1);
    SetModulePath("C:\\kwmain");
    EXPECT_EQ(Uninstall("C:"), 1);
    EXPECT_EQ(reports.Count(), 0);
    EXPECT_FALSE(Exists("C:\\kwmain"));
    EXPECT_FALSE(Exists("C:\\Stellum"));
    EXPECT_EQ(moverStarts.size(), 2u);
    EXPECT_FALSE(Exists("C:\\WINDOWS\\movexe.ini")) << "no request for a mover that is not there";
}

// While the copy at the drive root is at work, the uninstaller started again from where the
// user looks for it (the entry points, or the program's folder) says so and leaves it be;
// once that copy has ended, started again, it goes on.
TEST_F(TwoStages, WhileTheCopyIsAtWorkAnotherStartLeavesItBe)
{
    HandOver();
    // The copy at work: a process of its own, named in the hand-over as the copy names itself.
    int channel[2];
    ASSERT_EQ(pipe(channel), 0);
    std::fflush(nullptr);
    const pid_t copy = fork();
    if (copy == 0) {
        const std::string self = ThisProcess();
        if (write(channel[1], self.data(), self.size()) < 0) _exit(1);
        pause();
        _exit(0);
    }
    char text[64] = {};
    ASSERT_GT(read(channel[0], text, sizeof text - 1), 0);
    close(channel[0]);
    close(channel[1]);
    ASSERT_TRUE(fw::WinProfile::WriteString("win.ini", "KWMAIN", "p", text));
    const auto atWork = testsupport::Tree(rootDir);
    for (const char* directory : {"C:", kBack}) {
        SCOPED_TRACE(directory);
        SetModulePath((std::string(directory) + "\\kwmain").c_str());
        reports.Clear();
        EXPECT_EQ(Uninstall(directory), -1);
        ASSERT_EQ(reports.Count(), 1);
        EXPECT_EQ(reports.Last().text, "The uninstaller is already at work: its window finishes the uninstall");
        testsupport::ExpectSameTree(atWork, testsupport::Tree(rootDir));
    }
    kill(copy, SIGKILL);
    waitpid(copy, nullptr, 0);
    reports.Clear();
    SetModulePath("C:\\kwmain");
    EXPECT_EQ(Uninstall("C:"), 1);
    EXPECT_EQ(reports.Count(), 0);
    EXPECT_FALSE(Exists("C:\\Stellum"));
}

TEST_F(TwoStages, AHandoverThatFailsLeavesTheBackDirectoryAsItWas)
{
    struct Case {
        const char* what;
        const char* missing;
        bool moverStarts;
        std::string report;
    };
    const Case cases[] = {
        {"no mover", nullptr, false, "Unable to launch movexe"},
        {"no language package", "kwenu.dll", true, "C:\\Stellum\\Uninstall\\kwenu.dll not found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reports.Clear();
        moverStarts_ok = c.moverStarts;
        std::string removed;
        if (c.missing) {
            removed = Read(std::string("Stellum/Uninstall/") + c.missing);
            ASSERT_TRUE(fw::WinFileSystem::DeleteFile(std::string(kBack) + "\\" + c.missing));
        }
        EXPECT_EQ(Uninstall(kBack), -1);
        ASSERT_EQ(reports.Count(), 1);
        EXPECT_EQ(reports.Last().text, c.report);
        EXPECT_TRUE(Exists(LogName(0)));
        EXPECT_TRUE(Exists(std::string(kBack) + "\\kuuser.dll"));
        EXPECT_FALSE(Exists("C:\\kwlog3.000") || Exists("C:\\kuuser.dll") || Exists("C:\\kwenu.dll"));
        EXPECT_EQ(EntryProgram(), "C:\\Stellum\\Uninstall\\kwmain") << "the entry points still start this one";
        EXPECT_EQ(ItemCommand(), "C:\\Stellum\\UNINST~1\\kwmain");
        EXPECT_EQ(fw::WinProfile::GetString("win.ini", "KWMAIN", "b", "(none)"), "(none)");
        EXPECT_EQ(MoveKey("f"), "(none)") << "no request is left behind";
        if (c.missing) {
            ASSERT_TRUE(Write(std::string("Stellum/Uninstall/") + c.missing, removed));
        }
    }
}

TEST_F(Uninstalling, TheMoverMovesDeletesAndStarts)
{
    ASSERT_TRUE(fw::WinFileSystem::CreateDirectory("C:\\Long Directory Name"));
    struct Case {
        const char* what;
        const char* target;
        int execute;
        MoveRunResult result;
        const char* remains; // where the file is afterwards ("" gone)
        std::vector<std::string> started;
    };
    const Case cases[] = {
        {"move and start", "C:\\Long Directory Name", 1, kMoveDone, "C:\\Long Directory Name\\long program name",
         {"C:\\LONGDI~1\\long program name"}},
        {"move only", "C:\\Long Directory Name", 0, kMoveDone, "C:\\Long Directory Name\\long program name", {}},
        {"delete", "", 0, kMoveDone, "", {}},
        {"delete; nothing to start", "", 1, kMoveDone, "", {}},
        {"into no directory", "C:\\Missing", 1, kMoveFailed, "C:\\Stellum\\long program name", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Write("Stellum/long program name", "program"));
        fw::WinFileSystem::DeleteFile("C:\\Long Directory Name\\long program name");
        MoveRequest request;
        request.file = "C:\\Stellum\\long program name";
        request.target = c.target;
        request.execute = c.execute;
        ASSERT_TRUE(WriteMoveRequest(request));
        EXPECT_EQ(MoveKey("f"), "C:\\Stellum\\LONGPR~1");
        std::vector<std::string> started;
        MoveRunOptions options;
        options.requesterRunning = [](long pid) { return pid == 0; };
        options.start = [&](const std::string& p) {
            started.push_back(p);
            return true;
        };
        EXPECT_EQ(RunMoveRequest(options), c.result);
        EXPECT_EQ(started, c.started);
        if (*c.remains) {
            EXPECT_EQ(ReadPath(c.remains), "program");
        } else {
            EXPECT_FALSE(Exists(request.file));
        }
        EXPECT_EQ(MoveKey("f"), "(none)") << "the request is done with";
    }

    // The requester still runs: after the wait the request is left as it was.
    MoveRequest request;
    request.file = "C:\\Stellum\\long program name";
    ASSERT_TRUE(WriteMoveRequest(request));
    EXPECT_EQ(MoveKey("p"), std::to_string(static_cast<long>(getpid())));
    EXPECT_TRUE(HostProcessRunning(static_cast<long>(getppid())));
    EXPECT_EQ(RunMoveRequest({50, [](long) { return true; }, nullptr}), kMoveRequesterRunning);
    EXPECT_TRUE(Exists(request.file));
    EXPECT_EQ(MoveKey("t"), "");
    // A directory is never moved or deleted.
    request.file = "C:\\Long Directory Name";
    ASSERT_TRUE(WriteMoveRequest(request));
    EXPECT_EQ(RunMoveRequest({0, [](long) { return false; }, nullptr}), kMoveFailed);
    EXPECT_TRUE(fw::WinFileSystem::IsDirectory("C:\\Long Directory Name"));
    fw::WinProfile::WriteString("movexe.ini", "x", nullptr, nullptr);
    EXPECT_EQ(RunMoveRequest(), kMoveNoRequest);
}

TEST_F(Uninstalling, DialogPictures)
{
    MakeLog(0, [](InstallOperations&, OpLog&) {}); // the first install's log: numbers count from 000
    MakeLog(1, [](InstallOperations& ops, OpLog&) {
        EXPECT_EQ(ops.CreateDirectoryPath("C:\\Stellum\\Data"), InstallOperations::kCreated);
        EXPECT_TRUE(ops.CopyFile("C:\\SRC\\data.bin", "C:\\Stellum\\Data\\ngc2k.rsx"));
        EXPECT_TRUE(ops.SetIniEntry(kIni, "Paths", "data", "C:\\Stellum\\Data"));
        EXPECT_TRUE(ops.SetRegString(kSettings, "Night", "1"));
    });
    onDialog = [](Dialog& d, const std::string& name) {
        if (name == "DLGUNDOMAINSIM") {
            d.SetItemText(UndoDialog::kRecordText, "INI entry created: data");
            testsupport::SaveDialogSnapshot(*d.Window(), "kw_uninstall_simple.png");
            d.Command(UndoDialog::kSwitch);
            return;
        }
        auto* list = qobject_cast<QTreeWidget*>(d.Item(UndoDialog::kList));
        ASSERT_TRUE(list);
        EXPECT_GE(list->topLevelItemCount(), 4);
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->text(0).startsWith("INI entry created")) list->setCurrentItem(list->topLevelItem(i));
        EXPECT_NE(d.ItemText(UndoDialog::kDetails).find("Section: Paths"), std::string::npos);
        d.Window()->show(); // laid out as on the screen before the picture
        QCoreApplication::processEvents();
        testsupport::SaveDialogSnapshot(*d.Window(), "kw_uninstall_advanced.png");
        d.Command(UndoDialog::kClose);
    };
    EXPECT_EQ(Uninstall(), 0);
    EXPECT_EQ(UndoDialog::AlignedDetails("File: a\nSection: b\nplain"), "   File: a\nSection: b\nplain");
}

} // namespace
