// The MDI main window: menu merging with the active child, command routing through view,
// child, client, frame and document manager with enablers, accelerators, the tool bar, the
// status bar's gadgets, dropped files, the recent-files list, and documents and their child
// windows closing together.
#include "framework/gui/Application.h"
#include "framework/gui/DocManager.h"
#include "framework/gui/DocTemplate.h"
#include "framework/gui/Document.h"
#include "framework/gui/MDIChild.h"
#include "framework/gui/MDIClient.h"
#include "framework/gui/MDIFrame.h"
#include "framework/gui/MessageBox.h"
#include "framework/gui/RecentFiles.h"
#include "framework/gui/StatusBar.h"
#include "framework/gui/ToolBar.h"
#include "framework/gui/View.h"
#include "framework/testsupport/TestSupport.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QUrl>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace fw;

namespace {

// Each command id has a different carrier: kViewCommand and kViewDisabled only in CommandView,
// kFrameCommand only in the frame, and kNobody in none of the handlers shown. That lets a test
// tell which carrier took a command.
constexpr int kViewCommand = 500;
constexpr int kViewDisabled = 501;
constexpr int kFrameCommand = 600;
constexpr int kNobody = 700;

// Adds nothing to fw::Document, so any behaviour the tests see comes from the framework's own
// document handling.
class PlainDoc : public fw::Document {};

// A window view that carries two commands of its own.
class CommandView : public fw::WindowView {
public:
    // The handlers are registered in the constructor, so they exist as soon as the template builds
    // the view. Both bump the same counter, so a count that does not move shows that a disabled
    // command was not carried out.
    explicit CommandView(PlainDoc& doc) : fw::WindowView(doc)
    {
        OnCommand(kViewCommand, [this] { ++ran; });
        OnCommand(kViewDisabled, [this] { ++ran; });
        // This enabler is what makes the Off menu item disabled and checked, and what keeps the
        // Delete accelerator from running kViewDisabled.
        OnCommandEnable(kViewDisabled, [](fw::CommandEnabler& ce) {
            ce.Enable(false);
            ce.SetCheck(fw::BF_CHECKED);
        });
    }
    std::string GetViewName() const override { return "COMMANDVIEW"; }
    int ran = 0;
};

// The popup order is File, Search, View, Window, Help. Search holds 24351 so the merge test can
// see it replaced, and Window is the anchor the child's new popups are put before.
fw::MenuDescr FrameMenu()
{
    return fw::MenuDescr({
        fw::MenuItem::Popup("&File", {fw::MenuItem::Command(fw::CM_FILEOPEN, "&Open..."),
                                  fw::MenuItem::Command(fw::CM_FILECLOSE, "&Close"), fw::MenuItem::Separator(),
                                  fw::MenuItem::Command(fw::CM_EXIT, "E&xit")}),
        fw::MenuItem::Popup("&Search", {fw::MenuItem::Command(24351, "&Find...")}),
        fw::MenuItem::Popup("&View", {fw::MenuItem::Command(kFrameCommand, "&Frame\tF10"),
                                  fw::MenuItem::Command(kNobody, "&Nobody")}),
        fw::MenuItem::Popup("&Window", {fw::MenuItem::Command(fw::CM_CASCADECHILDREN, "&Cascade")}),
        fw::MenuItem::Popup("&Help", {}),
    });
}

// Search shares a name with a frame popup and replaces it whole. Pla&nner is new and lands just
// before &Window.
fw::MenuDescr ChildMenu()
{
    return fw::MenuDescr({
        fw::MenuItem::Popup("&Search", {fw::MenuItem::Command(24354, "&First")}),
        fw::MenuItem::Popup("Pla&nner", {fw::MenuItem::Command(kViewCommand, "&Run"),
                                     fw::MenuItem::Command(kViewDisabled, "&Off")}),
    });
}

// An application whose documents' views are framed in MDI children with the child menu.
class TestApp : public fw::Application {
public:
    // The template is attached by reference. SW_HIDE keeps the main window hidden unless a test
    // shows it itself.
    TestApp() : fw::Application("Test", {"/x/test"})
    {
        SetDocManager(std::make_unique<fw::DocManager>(fw::dmMDI));
        GetDocManager()->AttachTemplate(*tpl);
        SetCmdShow(fw::SW_HIDE);
    }
    // TermInstance runs in the destructor body, before the members are destroyed, so documents
    // built from tpl are torn down while tpl still exists.
    ~TestApp() override { TermInstance(); }
    // Every new view gets its own MDI child carrying ChildMenu. That menu is what the frame merges
    // while that child is active.
    void EvNewView(fw::View& view) override { GetMainWindow()->FrameView(view, ChildMenu()); }
    // Member initialisers run before the constructor body, so tpl is already built when the body
    // attaches it.
    std::unique_ptr<fw::DocTemplate> tpl = fw::DocTemplate::Make<PlainDoc, CommandView>(
        "Plain Files", "*.pln", "", "pln", fw::dtAutoDelete | fw::dtSingleView);
    int frameRan = 0;

protected:
    // The frame carries kFrameCommand itself. Insert and Delete map to commands that only the
    // active child's view carries, so those keys do something only while a child exists.
    void InitMainWindow() override
    {
        auto* frame = new fw::MDIFrame("Test", FrameMenu());
        frame->OnCommand(kFrameCommand, [this] { ++frameRan; });
        frame->SetAccelerators({{QKeySequence(Qt::Key_F10), kFrameCommand},
                                {QKeySequence(Qt::Key_Insert), kViewCommand},
                                {QKeySequence(Qt::Key_Delete), kViewDisabled}});
        SetMainWindow(frame);
    }
};

// Each test gets a fresh TestApp. InitInstance must succeed before the test body runs, and the
// fixture's helpers rely on the main window it creates.
class Mdi : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(app.InitInstance()); }
    // Dereferenced without a check; SetUp having passed is what makes this valid.
    fw::MDIFrame& Frame() { return *app.GetMainWindow(); }
    // Creates an empty, unnamed document. The cast holds because the attached template makes
    // PlainDoc documents.
    PlainDoc* NewDoc() { return static_cast<PlainDoc*>(app.GetDocManager()->CreateDoc(app.tpl.get(), {}, fw::dtNewDoc)); }
    // processEvents alone does not run deletions queued with deleteLater, so the deferred-delete
    // events are sent explicitly. Closed children are then really gone before Children() is
    // checked.
    static void Settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    TestApp app;
};

// Merging an empty child menu must leave the frame menu as it was.
TEST(MenuMerge, ChildPopupsReplaceTheirNamesakesAndNewOnesGoBeforeWindow)
{
    fw::MenuDescr merged = fw::MenuDescr::Merge(FrameMenu(), ChildMenu());
    EXPECT_EQ(merged.Describe(), "&File|&Search|&View|Pla&nner|&Window|&Help");
    EXPECT_NE(merged.FindItem(24354), nullptr);
    EXPECT_EQ(merged.FindItem(24351), nullptr) << "the frame's Search is replaced whole";
    EXPECT_EQ(fw::MenuDescr::Merge(FrameMenu(), fw::MenuDescr()).Describe(), FrameMenu().Describe());
}

// With no child open, no menu item exists for the view's command.
TEST_F(Mdi, ActiveChildMergesItsMenuAndClosingItRestoresTheFrames)
{
    EXPECT_EQ(Frame().MenuAction(kViewCommand), nullptr);
    PlainDoc* doc = NewDoc();
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(Frame().GetClient()->Children().size(), 1u);
    EXPECT_EQ(Frame().CurrentMenu().Describe(), "&File|&Search|&View|Pla&nner|&Window|&Help");
    EXPECT_NE(Frame().MenuAction(kViewCommand), nullptr);
    EXPECT_EQ(app.GetDocManager()->GetCurrentDoc(), doc);

    // Closing the document takes its child window (and the child's menu) with it.
    app.GetDocManager()->EvCommand(fw::CM_FILECLOSE);
    // The child window and its menu only go after the queued events and deletions are handled.
    Settle();
    EXPECT_TRUE(Frame().GetClient()->Children().empty());
    EXPECT_EQ(Frame().MenuAction(kViewCommand), nullptr);
    // The frame's own Search popup, with Find, is back once the child's menu is gone.
    EXPECT_EQ(Frame().MenuAction(24351)->text().toStdString(), "&Find...");
}

// A command is enabled only when some carrier on the route takes it. CM_FILECLOSE needs a current
// document, and cascading needs children.
TEST_F(Mdi, CommandsRouteToTheFirstCarrierAndEnablersDecideTheMenu)
{
    // Without a child: the view's commands and the nobody's command are disabled.
    EXPECT_FALSE(Frame().QueryRoute(kViewCommand).enabled);
    EXPECT_TRUE(Frame().QueryRoute(kFrameCommand).enabled);
    EXPECT_FALSE(Frame().QueryRoute(fw::CM_FILECLOSE).enabled) << "no current document";
    EXPECT_TRUE(Frame().QueryRoute(fw::CM_FILEOPEN).enabled);
    EXPECT_FALSE(Frame().QueryRoute(fw::CM_CASCADECHILDREN).enabled);

    PlainDoc* doc = NewDoc();
    auto* view = static_cast<CommandView*>(doc->FirstView());
    // Runs the enablers over the menu actions; their enabled and checked states are read only
    // after this.
    Frame().PrepareMenus();
    EXPECT_TRUE(Frame().MenuAction(kViewCommand)->isEnabled());
    QAction* off = Frame().MenuAction(kViewDisabled);
    EXPECT_FALSE(off->isEnabled());
    EXPECT_TRUE(off->isChecked());
    // No carrier takes kNobody, so its item stays disabled even with a child open.
    EXPECT_FALSE(Frame().MenuAction(kNobody)->isEnabled());
    EXPECT_TRUE(Frame().MenuAction(fw::CM_FILECLOSE)->isEnabled());
    EXPECT_TRUE(Frame().MenuAction(fw::CM_CASCADECHILDREN)->isEnabled());

    Frame().MenuAction(kViewCommand)->trigger();
    EXPECT_EQ(view->ran, 1);
    EXPECT_TRUE(Frame().RouteCommand(kFrameCommand));
    EXPECT_EQ(app.frameRan, 1);
    // RouteCommand reports false when nothing on the route carries the command.
    EXPECT_FALSE(Frame().RouteCommand(kNobody));

    // Accelerators: a disabled command's key does nothing.
    EXPECT_EQ(Frame().AcceleratorCommand(QKeySequence(Qt::Key_Insert)), kViewCommand);
    EXPECT_TRUE(Frame().PressAccelerator(QKeySequence(Qt::Key_Insert)));
    EXPECT_FALSE(Frame().PressAccelerator(QKeySequence(Qt::Key_Delete)));
    EXPECT_FALSE(Frame().PressAccelerator(QKeySequence(Qt::Key_F1)));
    // One run came from the menu trigger and one from Insert; Delete's disabled command added
    // nothing.
    EXPECT_EQ(view->ran, 2);
}

TEST_F(Mdi, ToolBarButtonsRouteAndFollowTheirEnablers)
{
    auto* bar = new fw::ToolBar("Toolbar", &Frame());
    QAction* first = bar->AddButton(kFrameCommand, QIcon(), "Frame");
    QAction* s1 = bar->AddSeparator();
    QAction* run = bar->AddButton(kViewCommand, QIcon(), "Run");
    QAction* off = bar->AddButton(kViewDisabled, QIcon(), "Off");
    Frame().InsertToolBar(bar);
    // The bar follows the enablers as soon as it is inserted. With no document the view's button
    // is off.
    EXPECT_FALSE(run->isEnabled());
    EXPECT_TRUE(first->isEnabled());

    PlainDoc* doc = NewDoc();
    // Buttons are not refreshed on their own when a document opens; this call applies the enablers
    // again.
    Frame().UpdateCommandStates();
    EXPECT_TRUE(run->isEnabled());
    EXPECT_FALSE(off->isEnabled());
    run->trigger();
    EXPECT_EQ(static_cast<CommandView*>(doc->FirstView())->ran, 1);

    // Taking a button off and putting it back after another keeps the rest in place.
    bar->RemoveAction(run);
    // Layout lists a separator as 0.
    EXPECT_EQ(bar->Layout(), (std::vector<int>{kFrameCommand, 0, kViewDisabled}));
    bar->InsertAfter(s1, run);
    EXPECT_EQ(bar->Layout(), (std::vector<int>{kFrameCommand, 0, kViewCommand, kViewDisabled}));
    EXPECT_EQ(bar->Button(kViewCommand), run);

    // Removing a bar only hides it, so the same object can be inserted again and shown.
    Frame().RemoveToolBar(bar);
    EXPECT_TRUE(bar->isHidden());
    Frame().InsertToolBar(bar);
    EXPECT_FALSE(bar->isHidden());
}

TEST_F(Mdi, AnotherDocumentLeavesTheChildrenAsTheyAreAndTheTitleNamesTheActiveOne)
{
    Frame().show();
    PlainDoc* first = NewDoc();
    first->SetTitle("first.pln");
    fw::MDIChild* maximised = Frame().GetActiveChild();
    ASSERT_NE(maximised, nullptr);
    // Settle lets the maximise and the title update take effect before the title is read.
    maximised->showMaximized();
    Settle();
    EXPECT_EQ(Frame().windowTitle().toStdString(), "Test - [first.pln]");

    PlainDoc* second = NewDoc();
    second->SetTitle("second.pln");
    Settle();
    fw::MDIChild* opened = Frame().GetActiveChild();
    ASSERT_NE(opened, maximised);
    EXPECT_FALSE(opened->isMaximized()) << "a maximised child does not hand its state on";
    EXPECT_TRUE(maximised->isMaximized()) << "and keeps its own";
    EXPECT_EQ(Frame().windowTitle().toStdString(), "Test - [second.pln]");

    Frame().GetClient()->ActivateChild(maximised);
    Settle();
    EXPECT_EQ(Frame().windowTitle().toStdString(), "Test - [first.pln]");
    // With an empty document title the frame title is the bare application name, without brackets.
    EXPECT_EQ(fw::MDIFrame::TitleFor("Test", ""), "Test");
}

TEST(StatusBarGadgets, TextsByIdInOrderAndNeverNarrowerThanAsked)
{
    fw::StatusBar bar;
    bar.AddTextGadget(1, 7);
    bar.AddTextGadget(2, 16);
    // A second gadget with an id already in use is ignored, so gadget 1 keeps its width of 7.
    bar.AddTextGadget(1, 30); // already there: unchanged
    bar.SetText("Filtered List Objects 1 of 10");
    bar.SetGadgetText(1, " LST  12:00");
    // Text for an unknown id is dropped, and reading that id gives an empty string.
    bar.SetGadgetText(9, "nowhere");
    EXPECT_EQ(bar.GetText(), "Filtered List Objects 1 of 10");
    EXPECT_EQ(bar.GadgetText(1), " LST  12:00");
    EXPECT_EQ(bar.GadgetText(9), "");
    EXPECT_EQ(bar.GadgetIds(), (std::vector<int>{1, 2}));
    auto labels = bar.findChildren<QLabel*>();
    int widest = 0;
    for (QLabel* l : labels) widest = std::max(widest, l->minimumWidth());
    // The widest label must be at least as wide as 16 zero digits in the bar's font, the widest
    // width asked for.
    EXPECT_GE(widest, QFontMetrics(bar.font()).horizontalAdvance(QString(16, '0')));
}

TEST_F(Mdi, DroppedLocalFilesReachTheProgram)
{
    std::vector<std::string> dropped;
    Frame().SetDropHandler([&](const std::vector<std::string>& paths) { dropped = paths; });
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile("/data/a.pln"), QUrl("https://example.org/b.pln"),
                  QUrl::fromLocalFile("/data/c.pln")});
    // Only local-file URLs survive, in their original order; the remote one is left out.
    Frame().DropFiles(fw::LocalFilesOf(&data));
    EXPECT_EQ(dropped, (std::vector<std::string>{"/data/a.pln", "/data/c.pln"}));
    EXPECT_TRUE(Frame().GetClient()->viewport()->acceptDrops()) << "drops on the client come too";
}

TEST(RecentFileList, NewestFirstOnceEachAtMostTheMaximumAndKeptInItsFile)
{
    testsupport::TempDir dir;
    std::string ini = dir.file("Stellum.ini");
    // Only the Recent Files section counts. File1 is read before File2 whatever the line order.
    // File9 lies beyond the maximum of 4, and the garbage line and the empty File3 are not kept,
    // which is why the file counts as damaged.
    std::ofstream(ini) << "[Other]\nFile1=/no\n[Recent Files]\nFile2=/b.sl4\nFile1=/a.sl4\n"
                          "File9=/too/far\ngarbage\nFile3=\n";
    fw::RecentFiles recent(ini, 4);
    EXPECT_EQ(recent.Files(), (std::vector<std::string>{"/a.sl4", "/b.sl4"}));
    EXPECT_TRUE(recent.Damaged()) << "what the list does not hold would be lost";

    // Tracing from [a, b]: c gives [c, a, b]; d gives [d, c, a, b]; b moves to the front as [b, d,
    // c, a] rather than twice; e gives [e, b, d, c], and /a.sl4 drops off as the fifth.
    for (const char* p : {"/c.log", "/d.sl4", "/b.sl4", "/e.sl4"}) recent.SaveMenuChoice(p);
    EXPECT_EQ(testsupport::ReadFileBytes(ini + ".bad").substr(0, 8), "[Other]\n") << "kept before it was replaced";
    std::vector<std::string> expected{"/e.sl4", "/b.sl4", "/d.sl4", "/c.log"};
    EXPECT_EQ(recent.Files(), expected);
    EXPECT_EQ(fw::RecentFiles(ini, 4).Files(), expected) << "written to its file";
    // Menu command ids count from CM_MRU_FIRST, so +1 is the second file and +4 lies past the four
    // held.
    EXPECT_EQ(recent.GetMenuText(fw::CM_MRU_FIRST + 1), "/b.sl4");
    EXPECT_EQ(recent.GetMenuText(fw::CM_MRU_FIRST + 4), "");
    // The menu label numbers the entries from 1, with that digit as the mnemonic.
    EXPECT_EQ(recent.MenuText(0), "&1 /e.sl4");
    // A name with a line break would smuggle a line into the file: it is not recorded.
    recent.SaveMenuChoice("/f.sl4\nFile1=/elsewhere.sl4");
    EXPECT_EQ(fw::RecentFiles(ini, 4).Files(), expected);

    // The menu shows them before Exit.
    fw::MDIFrame frame("t", FrameMenu());
    // The frame builds one menu item per recent file, the fourth at CM_MRU_FIRST + 3.
    frame.SetRecentFiles(&recent);
    ASSERT_NE(frame.MenuAction(fw::CM_MRU_FIRST + 3), nullptr);
    EXPECT_EQ(frame.MenuAction(fw::CM_MRU_FIRST + 3)->text().toStdString(), "&4 /c.log");
}

// A profile that holds anything but the list (a damaged file, a folder, a link to an endless
// device, a pipe, a file far too long) is read as far as the list goes, told as damaged, and
// kept aside under a backup name before the list takes its place; one that holds only the
// list, with either line end, or nothing at all, is not damaged.
TEST(RecentFileList, ADamagedFileIsReadWithABoundToldAndKeptAsideBeforeTheListReplacesIt)
{
    const std::string list = "[Recent Files]\nFile1=/a.sl4\nFile2=/b.sl4\n";
    const std::vector<std::string> both{"/a.sl4", "/b.sl4"}, none;
    const struct {
        const char* what;
        std::string bytes;
        std::vector<std::string> files;
    } whole[] = {
        {"the list", list, both},
        {"the list with CR LF line ends", "[Recent Files]\r\nFile1=/a.sl4\r\nFile2=/b.sl4\r\n", both},
        {"empty", "", none},
    };
    // Each case gets its own directory, so no backup or profile carries over to the next.
    for (const auto& c : whole) {
        testsupport::TempDir dir;
        ASSERT_TRUE(testsupport::WriteFileBytes(dir.file("Stellum.ini"), c.bytes));
        fw::RecentFiles recent(dir.file("Stellum.ini"), 4);
        EXPECT_FALSE(recent.Damaged()) << c.what;
        EXPECT_EQ(recent.Files(), c.files) << c.what;
    }

    // Each change keeps the length, so only the content can tell the reader that the file is
    // damaged.
    std::string flipped = list;
    flipped[12] ^= 0x01;  // "[Recent Filer]"
    std::string commented = list;
    commented[0] ^= 0x60;  // ";Recent Files]"
    std::string key = list;
    key[16] ^= 0x0B;  // "Fble1="
    const struct {
        const char* what;
        std::string bytes;  // a regular file's; empty for the others
        std::function<void(const std::string&)> make;
        std::vector<std::string> files;
    } damaged[] = {
        {"its header changed", flipped, nullptr, none},
        {"its header made a comment", commented, nullptr, none},
        {"a key changed", key, nullptr, {"/b.sl4"}},
        {"cut in its header", list.substr(0, 10), nullptr, none},
        {"zeros", std::string(64, '\0'), nullptr, none},
        {"an image", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), nullptr, none},
        {"another section after it", list + "[Other]\nx=1\n", nullptr, both},
        {"a folder", "", [](const std::string& p) { ASSERT_EQ(::mkdir(p.c_str(), 0755), 0); }, none},
        {"a link to an endless device", "", [](const std::string& p) { ASSERT_EQ(::symlink("/dev/zero", p.c_str()), 0); },
         none},
        {"a pipe", "", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, none},
        {"far too long", "", [](const std::string& p) {
             // Extending with truncate fills past the valid header with zero bytes, to one byte
             // beyond kMaxProfileBytes.
             ASSERT_TRUE(testsupport::WriteFileBytes(p, "[Recent Files]\n"));
             ASSERT_EQ(::truncate(p.c_str(), off_t(fw::RecentFiles::kMaxProfileBytes) + 1), 0);
         }, none},
    };
    for (const auto& c : damaged) {
        testsupport::TempDir dir;
        const std::string ini = dir.file("Stellum.ini");
        // Entries that are not regular files are built by their own function instead of written as
        // bytes.
        if (c.make) {
            c.make(ini);
        } else {
            ASSERT_TRUE(testsupport::WriteFileBytes(ini, c.bytes));
        }
        // lstat records the link itself rather than the device it points to, so the type check
        // below can tell a kept link from a kept device.
        struct stat before {};
        ASSERT_EQ(::lstat(ini.c_str(), &before), 0);
        // Read first where a reader without a bound would never come back.
        const pid_t child = ::fork();
        // In the child, alarm(10) ends a read that never returns, and the parent then sees an exit
        // status other than a normal 0. _exit leaves the child without running the test process's
        // exit handlers or destructors.
        if (child == 0) {
            ::alarm(10);
            fw::RecentFiles recent(ini, 4);
            ::_exit(recent.Damaged() && recent.Files() == c.files ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.what << ": status " << status;

        // Read again in the parent, now that the forked read has shown it comes back.
        fw::RecentFiles recent(ini, 4);
        // Saving must succeed whatever the path held, a folder, a link or a pipe included.
        ASSERT_TRUE(recent.SaveMenuChoice("/new.sl4")) << c.what;
        struct stat kept {};
        ASSERT_EQ(::lstat((ini + ".bad").c_str(), &kept), 0) << c.what;
        // The backup keeps the entry's own type: a folder stays a folder and a link stays a link.
        EXPECT_EQ(kept.st_mode & S_IFMT, before.st_mode & S_IFMT) << c.what;
        // Contents are compared only for the regular-file cases.
        if (!c.make) {
            EXPECT_EQ(testsupport::ReadFileBytes(ini + ".bad"), c.bytes) << c.what;
        }
        // After saving, the new name comes first, followed by whatever the damaged file still
        // yielded.
        std::vector<std::string> now{"/new.sl4"};
        now.insert(now.end(), c.files.begin(), c.files.end());
        fw::RecentFiles again(ini, 4);
        // Once replaced, the profile holds only the list and reads as undamaged.
        EXPECT_FALSE(again.Damaged()) << c.what;
        EXPECT_EQ(again.Files(), now) << c.what;
    }
}

TEST_F(Mdi, UserClosingTheLastViewAsksTheDocumentAndTheFrameAsksThemAll)
{
    // Stands in for the user at every message box, giving the scripted answers and counting the
    // boxes shown.
    fw::ScriptedMessageBoxes boxes;
    PlainDoc* doc = NewDoc();
    // A dirty document makes closing its last view ask the user first.
    doc->SetDirty();
    fw::MDIChild* child = Frame().GetClient()->Children().front();

    boxes.Answer(fw::IDCANCEL);
    child->close();
    Settle();
    ASSERT_EQ(Frame().GetClient()->Children().size(), 1u) << "Cancel keeps the window";
    EXPECT_EQ(boxes.Count(), 1);

    boxes.Answer(fw::IDCANCEL);
    // Closing the frame asks every document, and a Cancel stops the whole close.
    EXPECT_FALSE(Frame().close()) << "the application asks its documents";
    EXPECT_EQ(boxes.Count(), 2);

    // Answering No lets the child close, and its document goes with it.
    boxes.Answer(fw::IDNO);
    child->close();
    Settle();
    EXPECT_TRUE(Frame().GetClient()->Children().empty());
    EXPECT_TRUE(app.GetDocManager()->GetDocuments().empty()) << "the document went with its view";
}

} // namespace
