// The planner started after a crash that left edits of the log unsaved: the user is told what
// the rebuilt log brought back and it comes forward; opening the log again brings the rebuilt
// log forward instead of a save question; leaving asks a question that says what No throws
// away; the recent files and the next start keep the log's own path, never "RECOVERY.LOG".
#include "app/TStellumApp.h"
#include "app/TStellumMDIChild.h"
#include "app/TStellumMDIClient.h"
#include "app/tests/program_dir.h"
#include "framework/gui/DocManager.h"
#include "framework/gui/FileDialog.h"
#include "framework/gui/MDIFrame.h"
#include "framework/gui/MessageBox.h"
#include "framework/testsupport/TestSupport.h"
#include "globals/Globals.h"
#include "obslog/LogDocument.h"
#include "ui/Configuration.h"
#include "ui/StellumConfig.h"

#include <QCoreApplication>
#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace apptest;

namespace {

LogDocument* OpenLog(TStellumApp& app)
{
    for (fw::Document* doc : app.GetDocManager()->GetDocuments())
        if (auto* log = dynamic_cast<LogDocument*>(doc)) return log;
    return nullptr;
}

// Stores an edit of record 1 of the log in a process that then dies before it saves.
void EditLogAndCrash(const ProgramDir& program, const std::string& log, const std::string& name)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        StatusWindow = nullptr;
        LogDocument doc(program.Path(""), program.Path("User/"));
        if (!doc.Open(0, log) || doc.Records().empty()) ::_exit(1);
        ObsRecord edit = doc.Records().front();
        edit.name = name;
        ::_exit(doc.UpdateRecord(edit) ? 0 : 2);  // no destructor: the crash
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// Stores two entries in a new log, never saved, in a process that is then killed.
void NewLogAndKill(const ProgramDir& program)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        StatusWindow = nullptr;
        LogDocument doc(program.Path(""), program.Path("User/"));
        for (const char* name : {"M 81", "M 82"}) {
            const auto added = doc.AddRecord(true);
            if (!added) ::_exit(1);
            ObsRecord entry = *added;
            entry.name = name;
            if (!doc.UpdateRecord(entry)) ::_exit(2);
        }
        ::kill(::getpid(), SIGKILL);
        ::_exit(3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
}

// The message boxes about the rebuilt log (the planner may have its own).
std::vector<fw::MessageBoxCall> RecoveryBoxes(const fw::ScriptedMessageBoxes& boxes)
{
    std::vector<fw::MessageBoxCall> calls;
    for (const auto& call : boxes.Calls())
        if (call.text.find("rebuilt") != std::string::npos || call.text.find("recovered") != std::string::npos ||
            call.title.find("Observing Log") == 0)
            calls.push_back(call);
    return calls;
}

bool IsLogActive(TStellumApp& app)
{
    QCoreApplication::processEvents();
    return app.GetClient()->GetActiveChild() == app.GetClient()->FirstChildOfKind(TStellumMDIChild::kLog);
}

// A program directory with the delivered samples, the log among them.
class RecoveredLog : public ::testing::Test {
protected:
    void SetUp() override
    {
        STELLUM_REQUIRE_DATA(program_.DataDir());
        ASSERT_TRUE(program_.CopySamples());
    }

    ProgramDir program_;
    const std::string log_ = program_.Path("User/Sample.log");
};

} // namespace

TEST_F(RecoveredLog, StartAfterACrashTellsTheUserAndKeepsTheRebuiltLog)
{
    EditLogAndCrash(program_, log_, "edited before the crash");
    // A list kept by an earlier version that let the rebuilt log in.
    ASSERT_TRUE(testsupport::WriteFileBytes(program_.Path("Stellum.ini"),
                                            "[Recent Files]\nFile1=" + program_.Path("User/RECOVERY.LOG") + "\n"));

    // Every question is answered No (the notice has only OK).
    fw::ScriptedMessageBoxes boxes(std::vector<int>(8, fw::IDNO));
    auto app = program_.App();
    // The planner as it was left maximised: the rebuilt log must still come in front of it.
    AppGlobals.stellumConfig->plannerWindowState |= StellumConfig::kStateMaximized;
    ASSERT_TRUE(app->InitInstance());
    LogDocument* recovered = OpenLog(*app);
    ASSERT_TRUE(recovered && recovered->IsRecovering());
    EXPECT_EQ(recovered->Records().front().name, "edited before the crash");

    // Told once, in a box that stays until read, with the log in front.
    auto told = RecoveryBoxes(boxes);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].title, "Observing Log Recovered");
    EXPECT_NE(told[0].text.find(log_), std::string::npos) << told[0].text;
    EXPECT_NE(told[0].text.find("1 record stored"), std::string::npos) << told[0].text;
    EXPECT_TRUE(IsLogActive(*app));
    const std::vector<std::string> recent = app->Recent().Files();
    EXPECT_NE(std::find(recent.begin(), recent.end(), log_), recent.end());
    for (const std::string& path : recent) EXPECT_EQ(path.find("RECOVERY.LOG"), std::string::npos) << path;

    // Opening the log again (as from the recent files) brings the rebuilt log forward: no
    // question, the same document.
    app->GetClient()->FirstChildOfKind(TStellumMDIChild::kPlanner)->setFocus();
    app->GetClient()->setActiveSubWindow(app->GetClient()->FirstChildOfKind(TStellumMDIChild::kPlanner));
    ASSERT_FALSE(IsLogActive(*app));
    app->OpenFiles({log_});
    EXPECT_EQ(RecoveryBoxes(boxes).size(), 1u);
    EXPECT_EQ(OpenLog(*app), recovered);
    EXPECT_TRUE(IsLogActive(*app));

    // Leaving: the question says what No throws away; the next start opens the log itself.
    ASSERT_TRUE(app->GetMainWindow()->close());
    told = RecoveryBoxes(boxes);
    ASSERT_EQ(told.size(), 2u);
    EXPECT_NE(told[1].text.find("No throws away the 1 record"), std::string::npos) << told[1].text;
    app.reset();
    Configuration store(program_.Path("User/STLMCNFG.RSX"));
    StellumConfig saved("Stellum 4");
    store.Load(saved);
    EXPECT_EQ(saved.lastLogFile, log_);
}

// The log was not open when the planner stopped: the rebuild happens as the user opens a log
// with File > Open, and the user is told then, with the rebuilt log in front.
TEST_F(RecoveredLog, OpeningALogWithFileOpenAfterACrashTellsTheUser)
{
    EditLogAndCrash(program_, log_, "edited before the crash");

    fw::ScriptedMessageBoxes boxes(std::vector<int>(8, fw::IDNO));
    auto app = program_.App();
    AppGlobals.stellumConfig->logWindowState &= ~StellumConfig::kStateOpen;
    ASSERT_TRUE(app->InitInstance());
    ASSERT_EQ(OpenLog(*app), nullptr);
    EXPECT_TRUE(RecoveryBoxes(boxes).empty());

    {
        fw::ScriptedFileDialogs files({log_});
        ASSERT_TRUE(app->GetMainWindow()->RouteCommand(fw::CM_FILEOPEN));
    }
    LogDocument* recovered = OpenLog(*app);
    ASSERT_TRUE(recovered && recovered->IsRecovering());
    EXPECT_EQ(recovered->Records().front().name, "edited before the crash");
    const auto told = RecoveryBoxes(boxes);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].title, "Observing Log Recovered");
    EXPECT_NE(told[0].text.find("1 record stored"), std::string::npos) << told[0].text;
    EXPECT_TRUE(IsLogActive(*app));
    ASSERT_TRUE(app->GetMainWindow()->close());
}

// The rebuilt log saved by the user, with File > Save As or with Yes when the planner is left:
// either way the user chooses the name (the log's own is offered), the log file then holds
// what was brought back, and the saved log is a log like any other (the plain question for a
// later change). Saved as "RECOVERY.LOG" beside the log, it would be found again by nobody.
TEST_F(RecoveredLog, SavingTheRebuiltLogAsksForItsNameAndEndsTheRecovery)
{
    const auto firstNameInFile = [&] {
        LogDocument saved(program_.Path(""), program_.Path("User/"));
        return saved.Open(0, log_) && !saved.Records().empty() ? saved.Records().front().name : std::string();
    };
    for (const bool onLeaving : {false, true}) {
        SCOPED_TRACE(onLeaving ? "Yes when leaving" : "File > Save As");
        const std::string edit = onLeaving ? "saved when leaving" : "saved with Save As";
        EditLogAndCrash(program_, log_, edit);
        fw::ScriptedMessageBoxes boxes(std::vector<int>(8, fw::IDYES));
        auto app = program_.App();
        ASSERT_TRUE(app->InitInstance());
        LogDocument* recovered = OpenLog(*app);
        ASSERT_TRUE(recovered && recovered->IsRecovering());
        {
            fw::ScriptedFileDialogs files({log_});
            if (onLeaving) {
                ASSERT_TRUE(app->GetMainWindow()->close());
            } else {
                ASSERT_TRUE(app->GetMainWindow()->RouteCommand(fw::CM_FILESAVEAS));
            }
            ASSERT_EQ(files.Count(), 1) << "the user chooses the name";
            EXPECT_EQ(files.Requests()[0].path, log_) << "the log's own name is offered";
        }
        EXPECT_EQ(firstNameInFile(), edit);
        EXPECT_FALSE(std::filesystem::exists(program_.Path("User/RECOVERY.LOG")));
        if (!onLeaving) {
            EXPECT_FALSE(recovered->IsRecovering());
            ObsRecord changed = recovered->Records().front();
            changed.name = "changed after the save";
            ASSERT_TRUE(recovered->UpdateRecord(changed));
            const std::size_t asked = boxes.Calls().size();
            ASSERT_TRUE(app->GetMainWindow()->close());
            ASSERT_EQ(boxes.Calls().size(), asked + 1);
            EXPECT_EQ(boxes.Calls().back().text, fw::DocumentMessageText(fw::IDS_DOCCHANGED));
            EXPECT_EQ(firstNameInFile(), "changed after the save");
        }
        app.reset();
    }
}

// A crash journal left empty (the log itself intact): the log opens as it was saved, and the
// user is told the journal held nothing and where it was put.
TEST_F(RecoveredLog, AnEmptyCrashJournalLeavesTheLogAsSaved)
{
    ASSERT_TRUE(testsupport::WriteFileBytes(program_.Path("LOGMDFY.TMP"), ""));
    fw::ScriptedMessageBoxes boxes(std::vector<int>(8, fw::IDNO));
    auto app = program_.App();
    ASSERT_TRUE(app->InitInstance());
    LogDocument* log = OpenLog(*app);
    ASSERT_NE(log, nullptr);
    EXPECT_FALSE(log->IsRecovering());
    EXPECT_EQ(log->GetTitle(), "Sample.log");
    ASSERT_EQ(log->RecordCount(), 7);
    EXPECT_EQ(log->Records().front().name, "M 31");
    const auto told = RecoveryBoxes(boxes);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].title, "Observing Log: Nothing to Recover");
    EXPECT_NE(told[0].text.find("empty"), std::string::npos) << told[0].text;
    EXPECT_NE(told[0].text.find(program_.Path("LOGMDFY.TMP.bad")), std::string::npos) << told[0].text;
    EXPECT_TRUE(IsLogActive(*app));
    const std::size_t asked = boxes.Calls().size();
    ASSERT_TRUE(app->GetMainWindow()->close());
    EXPECT_EQ(boxes.Calls().size(), asked) << "nothing changed: no question when leaving";
}

// A new log killed before it was ever saved: the user is told it came back whole and asked to
// give it a name; leaving with Yes asks for that name and saves it there.
TEST_F(RecoveredLog, ANewLogRecoveredWholeIsToldSoAndSavedUnderANameOfItsOwn)
{
    NewLogAndKill(program_);
    fw::ScriptedMessageBoxes boxes(std::vector<int>(8, fw::IDYES));
    auto app = program_.App();
    ASSERT_TRUE(app->InitInstance());
    LogDocument* recovered = OpenLog(*app);
    ASSERT_TRUE(recovered && recovered->IsRecovering());
    ASSERT_EQ(recovered->RecordCount(), 2);
    auto told = RecoveryBoxes(boxes);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].title, "Observing Log Recovered");
    EXPECT_NE(told[0].text.find("recovered whole"), std::string::npos) << told[0].text;
    EXPECT_NE(told[0].text.find("File > Save As"), std::string::npos) << told[0].text;

    const std::string named = program_.Path("User/Galaxies.log");
    {
        fw::ScriptedFileDialogs files({named});
        ASSERT_TRUE(app->GetMainWindow()->close());
        ASSERT_EQ(files.Count(), 1) << "the user names the log";
    }
    told = RecoveryBoxes(boxes);
    ASSERT_EQ(told.size(), 2u);
    EXPECT_NE(told[1].text.find("a new observing log"), std::string::npos) << told[1].text;
    EXPECT_NE(told[1].text.find("Yes asks for a name"), std::string::npos) << told[1].text;
    EXPECT_EQ(told[1].text.find("in the log's place"), std::string::npos) << told[1].text;
    app.reset();
    LogDocument saved(program_.Path(""), program_.Path("User/"));
    EXPECT_FALSE(saved.IsRecovering());
    ASSERT_TRUE(saved.Open(0, named));
    ASSERT_EQ(saved.RecordCount(), 2);
    EXPECT_EQ(saved.Records()[1].name, "M 82");
}
