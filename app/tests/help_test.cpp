// The planner's help: the help commands open the page at their contexts, the help cursor shows
// the next command's help instead of running it, its keys, and a section of the delivered page
// for every help context the dialogs and commands use.
#include "app/PrintOptionsDlg.h"
#include "app/StellumMenus.h"
#include "app/TStellumApp.h"
#include "app/TStellumMDIClient.h"
#include "app/MainToolbar.h"
#include "app/tests/program_dir.h"
#include "catalog/TFind.h"
#include "chart/CoordEntryDlg.h"
#include "chart/EnterLabelDialog.h"
#include "framework/gui/Dialog.h"
#include "framework/gui/Help.h"
#include "framework/gui/MDIFrame.h"
#include "framework/gui/MessageBox.h"
#include "obslog/FindDialog.h"
#include "obslog/HdrDialog.h"
#include "ui/Locate.h"

#include <QAction>
#include <QApplication>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>

using namespace apptest;

namespace {

TEST(Help, CommandsAndTheHelpCursor)
{
    ProgramDir program;
    STELLUM_REQUIRE_DATA(program.DataDir());
    fw::ScriptedMessageBoxes boxes;
    auto app = program.App();
    ASSERT_TRUE(app->InitInstance());
    fw::MDIFrame* frame = app->GetMainWindow();
    fw::RecordedHelp help;
    for (int command : {CM_HELPCONTENTS, CM_HELPHINTS, CM_HELPUSING, CM_HELPTOPIC7, CM_CUSTOMERSERVICE})
        ASSERT_TRUE(frame->RouteCommand(command)) << command;
    EXPECT_EQ(help.Contexts(), (std::vector<int>{0, 2003, 2002, 7, 58}));
    EXPECT_TRUE(TStellumApp::helpOpen);

    // The help cursor: the next command shows its help and does not run.
    ASSERT_TRUE(frame->RouteCommand(CM_HELPCURSOR));
    EXPECT_TRUE(app->HelpCursorOn());
    EXPECT_EQ(frame->QueryRoute(CM_HELPCURSOR).check, fw::BF_CHECKED);
    fw::ScriptedDialogs dialogs([](fw::Dialog&) { return fw::IDCANCEL; });
    ASSERT_TRUE(frame->RouteCommand(CM_CLOCKS));
    EXPECT_EQ(dialogs.Count(), 0) << "the command did not run";
    EXPECT_EQ(help.Contexts().back(), CM_CLOCKS);
    EXPECT_FALSE(app->HelpCursorOn());
    ASSERT_TRUE(frame->RouteCommand(CM_CLOCKS));
    EXPECT_EQ(dialogs.Count(), 1) << "with the cursor off it runs";

    // Its keys: Shift+F1 on, Escape off (and only then taken), F1 alone left to the accelerator.
    EXPECT_TRUE(app->HelpKey(Qt::Key_F1, Qt::ShiftModifier));
    EXPECT_TRUE(app->HelpCursorOn());
    EXPECT_TRUE(app->HelpKey(Qt::Key_Escape, Qt::NoModifier));
    EXPECT_FALSE(app->HelpCursorOn());
    EXPECT_FALSE(app->HelpKey(Qt::Key_Escape, Qt::NoModifier));
    EXPECT_FALSE(app->HelpKey(Qt::Key_F1, Qt::NoModifier));
    ASSERT_TRUE(frame->close());
}

TEST(Help, WithoutABrowserTheUserIsToldWhereThePageIs)
{
    ProgramDir program;
    STELLUM_REQUIRE_DATA(program.DataDir());
    const std::string page = program.Path("stellum.html");
    ASSERT_TRUE(testsupport::WriteFileBytes(page, "<html></html>"));
    fw::ScriptedMessageBoxes boxes;
    auto app = program.App();
    ASSERT_TRUE(app->InitInstance());
    fw::MDIFrame* frame = app->GetMainWindow();
    fw::Responder<fw::HelpSeam> noBrowser([](int) { return false; });

    ASSERT_TRUE(frame->RouteCommand(CM_HELPCONTENTS));
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_NE(boxes.Calls()[0].text.find("No web browser"), std::string::npos) << boxes.Calls()[0].text;
    EXPECT_NE(boxes.Calls()[0].text.find(page), std::string::npos) << "names the page";
    EXPECT_FALSE(TStellumApp::helpOpen);

    // Without the page, the user learns that it is missing.
    std::remove(page.c_str());
    ASSERT_TRUE(frame->RouteCommand(CM_HELPHINTS));
    ASSERT_EQ(boxes.Calls().size(), 2u);
    EXPECT_NE(boxes.Calls()[1].text.find("is missing"), std::string::npos) << boxes.Calls()[1].text;
    ASSERT_TRUE(frame->close());
}

// The help contexts the planner's sources give: every dialog's kHelpContext, and any number
// handed straight to a dialog's Help button or to the help (read from the sources, so that a
// new dialog cannot be left out).
std::set<int> SourceHelpContexts()
{
    namespace fs = std::filesystem;
    const std::regex given(R"((?:kHelpContext\w*\s*=\s*|(?:AddStandardButtons|SetHelpContext|ShowHelp|Help)\()(\d+))");
    std::set<int> contexts;
    for (const char* folder : {"ui", "catalog", "chart", "planner", "obslog", "app"})
        for (const auto& entry : fs::recursive_directory_iterator(fs::path(STELLUM_SOURCE_DIR) / folder)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp") ||
                entry.path().parent_path().filename() == "tests")
                continue;
            const std::string text = testsupport::ReadFileBytes(entry.path().string());
            for (std::sregex_iterator m(text.begin(), text.end(), given), end; m != end; ++m)
                contexts.insert(std::stoi((*m)[1]));
        }
    return contexts;
}

// The commands of a menu and its submenus.
void MenuCommands(const QMenu& menu, std::set<int>& ids)
{
    for (QAction* action : menu.actions()) {
        if (action->menu()) MenuCommands(*action->menu(), ids);
        if (const int id = action->data().toInt()) ids.insert(id);
    }
}

// Every help context the running planner opens: the Help menu's topics, as choosing each shows,
// and every command that its menus (with the planner and with the log in front), its tool bar
// and its keys give, whose help the help cursor and F1 on a menu item show; with the contexts
// the sources give.
TEST(Help, DeliveredPageHasASectionForEveryContext)
{
    const std::string dir = testsupport::ProgramDataDir("stellum.html");
    STELLUM_REQUIRE_DATA(dir);
    const std::string page = testsupport::ReadFileBytes(dir + "stellum.html");
    std::set<int> contexts = SourceHelpContexts();
    // The scan finds the dialogs of every layer, those of the chart and the log among them.
    for (int known : {PrintOptionsDlg::kHelpContext, TFind::kHelpContext, Locate::kHelpContext,
                      EnterLabelDialog::kHelpContext, CoordEntryDlg::kHelpContext, FindDialog::kHelpContext,
                      HdrDialog::kHelpContext})
        EXPECT_EQ(contexts.count(known), 1u) << known;

    ProgramDir program;
    STELLUM_REQUIRE_DATA(program.DataDir());
    ASSERT_TRUE(program.CopySamples());
    fw::ScriptedMessageBoxes boxes;
    auto app = program.App();
    ASSERT_TRUE(app->InitInstance());
    fw::MDIFrame* frame = app->GetMainWindow();
    ASSERT_EQ(app->GetClient()->subWindowList().size(), 2);
    std::set<int> commands;
    for (QMdiSubWindow* child : app->GetClient()->subWindowList()) {
        app->GetClient()->setActiveSubWindow(child);
        QApplication::processEvents();
        for (QAction* top : frame->menuBar()->actions())
            if (top->menu()) MenuCommands(*top->menu(), commands);
        for (QAction* button : app->GetToolbar()->actions())
            if (const int id = button->data().toInt()) commands.insert(id);
        // A key whose command something of the program carries out.
        for (const fw::Accelerator& key : frame->Accelerators())
            if (frame->QueryRoute(key.id).enabled) commands.insert(key.id);
    }
    EXPECT_GT(commands.size(), 60u);
    EXPECT_EQ(commands.count(CM_LOGSETUP), 1u) << "the log's menus were seen";
    // The help cursor's own command turns it off rather than showing help.
    commands.erase(CM_HELPCURSOR);
    contexts.insert(commands.begin(), commands.end());
    // Each item of the Help menu chosen (About's window closed at once).
    {
        fw::RecordedHelp help;
        fw::ScriptedDialogs about([](fw::Dialog&) { return fw::IDOK; });
        for (QAction* top : frame->menuBar()->actions())
            if (top->text() == "&Help")
                for (QAction* item : top->menu()->actions())
                    if (!item->isSeparator() && item->data().toInt() != CM_HELPCURSOR) item->trigger();
        EXPECT_GE(help.Contexts().size(), 5u);
        contexts.insert(help.Contexts().begin(), help.Contexts().end());
    }
    ASSERT_TRUE(frame->close());

    std::vector<int> missing;
    for (int context : contexts)
        if (page.find("id=\"context-" + std::to_string(context) + "\"") == std::string::npos) missing.push_back(context);
    EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
}

// The page names menu items by the path the menus give them.
TEST(Help, MenuPathsOfThePageAreTheMenus)
{
    const std::string dir = testsupport::ProgramDataDir("stellum.html");
    STELLUM_REQUIRE_DATA(dir);
    const std::string page = testsupport::ReadFileBytes(dir + "stellum.html");
    EXPECT_NE(page.find("Preferences &gt; Display &gt; Night Vision Color Scheme"), std::string::npos);
    EXPECT_EQ(page.find("Preferences &gt; Night Vision"), std::string::npos);
}

} // namespace
