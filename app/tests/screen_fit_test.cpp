// Every dialog of the planner, by its resource id, on a real X display with a window manager
// (the RealDisplay test runs this program there): each opens within a 1024 x 768 screen with
// all its buttons inside it, and has the same size each time it opens. Windows that the
// offscreen platform lays out differently are seen here as a user sees them.
#include "app/PrintOptionsDlg.h"
#include "app/MainToolbar.h"
#include "app/PrintPreviewFrame.h"
#include "app/StellumStatusBar.h"
#include "app/TStellumAboutDlg.h"
#include "app/TStellumApp.h"
#include "app/TStellumMDIChild.h"
#include "app/TStellumMDIClient.h"
#include "app/tests/program_dir.h"
#include "catalog/BrightFltDlg.h"
#include "catalog/CommonNameDlg.h"
#include "catalog/HistoryFltDlg.h"
#include "catalog/ModifyFilterDialog.h"
#include "catalog/NameFltDlg.h"
#include "catalog/PositFltDlg.h"
#include "catalog/RaDecFltDlg.h"
#include "catalog/SizeFltDlg.h"
#include "catalog/SortNGCdlg.h"
#include "catalog/TFind.h"
#include "catalog/TypeFilterDialog.h"
#include "catalog/brightDlg.h"
#include "catalog/constFilter.h"
#include "catalog/shapeDlg.h"
#include "catalog/sizeDlg.h"
#include "catalog/visible.h"
#include "chart/CoordEntryDlg.h"
#include "chart/EnterLabelDialog.h"
#include "chart/LabelDlg.h"
#include "chart/StarPlotDlg.h"
#include "framework/gui/DocManager.h"
#include "framework/gui/Document.h"
#include "framework/gui/InputDialog.h"
#include "framework/gui/MDIFrame.h"
#include "framework/gui/MessageBox.h"
#include "framework/testsupport/ScreenFit.h"
#include "catalog/NGC2000Indexes.h"
#include "globals/Globals.h"
#include "obslog/FindDialog.h"
#include "obslog/HdrDialog.h"
#include "obslog/LogDocument.h"
#include "obslog/ObsDialog.h"
#include "planner/STLM4view.h"
#include "planner/STLM4viewCommands.h"
#include "ui/RScolor.h"
#include "ui/StellumConfig.h"
#include "ui/Clocks.h"
#include "ui/CountryDlg.h"
#include "ui/ExportOptionsDialog.h"
#include "ui/ListChooser.h"
#include "ui/Locate.h"
#include "ui/ObsSessionDlg.h"
#include "ui/TStatusDlg.h"
#include "ui/timedate.h"
#include "ui/tZoneDlg.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QTimer>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QEventLoop>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

using namespace apptest;

namespace {

// The width a window needs on the screen for its whole caption: the caption in the title
// bar's bold face beside the window's icon and its three title-bar buttons.
int NeededForCaption(const QWidget& window)
{
    QFont titleFont = window.font();
    titleFont.setBold(true);
    return QFontMetrics(titleFont).horizontalAdvance(window.windowTitle()) + 4 * 24;
}

// Fails the test for every window it watches that is shown narrower than its caption needs.
class CaptionWatch : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            auto* window = static_cast<QWidget*>(watched);
            EXPECT_GE(window->width(), NeededForCaption(*window))
                << "\"" << window->windowTitle().toStdString() << "\" is cut on the title bar";
        }
        return false;
    }
};

// The program on its delivered samples, the log and the planner open.
class ScreenFit : public ::testing::Test {
protected:
    void SetUp() override
    {
        STELLUM_REQUIRE_DATA(program_.DataDir());
        ASSERT_TRUE(program_.CopySamples());
        app_ = program_.App();
        // The planner as it was left maximised, the log beside it.
        AppGlobals.stellumConfig->plannerWindowState |= StellumConfig::kStateMaximized;
        ASSERT_TRUE(app_->InitInstance());
        for (fw::Document* doc : app_->GetDocManager()->GetDocuments())
            if (auto* log = dynamic_cast<LogDocument*>(doc)) log_ = log;
        ASSERT_NE(log_, nullptr) << "the sample log opened";
        frame_ = app_->GetMainWindow();
    }
    void TearDown() override
    {
        RScolor::Instance() = colors_;
        if (app_) {
            EXPECT_TRUE(frame_->close());
            app_.reset();
        }
    }

    ProgramDir program_;
    const RScolor colors_ = RScolor::Instance();
    fw::ScriptedMessageBoxes boxes_;
    std::unique_ptr<TStellumApp> app_;
    LogDocument* log_ = nullptr;
    fw::MDIFrame* frame_ = nullptr;
};

TEST_F(ScreenFit, EveryPlannerDialogFitsTheScreenAndKeepsItsSize)
{
    STELLUM_REQUIRE_REAL_DISPLAY();
    QWidget* parent = frame_;
    LogDocument& log = *log_;
    const std::string statusLog = program_.Path("status-test.txt");
    // Resource id, class and how the program makes it.
    const std::vector<testsupport::ScreenEntry<fw::Dialog>> dialogs = {
        {1, "SortNGCdlg", [=]() -> std::unique_ptr<fw::Dialog> { return std::make_unique<SortNGCdlg>(parent); }},
        {2, "TypeFilterDialog", [=]() -> std::unique_ptr<fw::Dialog> { return std::make_unique<TypeFilterDialog>(parent); }},
        {3, "ModifyFilterDialog", [=]() -> std::unique_ptr<fw::Dialog> { return std::make_unique<ModifyFilterDialog>(parent); }},
        {4, "PositFltDlg", [=]() -> std::unique_ptr<fw::Dialog> { return std::make_unique<PositFltDlg>(parent); }},
        {5, "timedate", [=]() -> std::unique_ptr<fw::Dialog> { return std::make_unique<timedate>(parent); }},
        {6, "Locate", [=]() -> std::unique_ptr<fw::Dialog> {
             return std::make_unique<Locate>(parent, UserDirectory + "prefloc.rsx", ProgramDirectory + "defloc.rsx");
         }},
        {7, "sizeDlg", [=]() -> std::unique_ptr<fw::Dialog> { return std::make_unique<sizeDlg>(parent); }},
        {8, "StarPlotDlg", [=]() -> std::unique_ptr<fw::Dialog> { return std::make_unique<StarPlotDlg>(parent); }},
        {9, "brightDlg", [=]() -> std::unique_ptr<fw::Dialog> { return std::make_unique<brightDlg>(parent); }},
        {10, "shapeDlg", [=]() -> std::unique_ptr<fw::Dialog> { return std::make_unique<shapeDlg>(parent); }},
        {11, "tZoneDlg", [=]() -> std::unique_ptr<fw::Dialog> { return std::make_unique<tZoneDlg>(parent); }},
        {12, "Clocks", [=]() -> std::unique_ptr<fw::Dialog> { return std::make_unique<Clocks>(parent); }},
        {13, "visible", [=]() -> std::unique_ptr<fw::Dialog> { return std::make_unique<visible>(parent); }},
        {14, "TStatusDlg", [=]() -> std::unique_ptr<fw::Dialog> { return std::make_unique<TStatusDlg>(parent, statusLog); }},
        {15, "NameFltDlg", [=]() -> std::unique_ptr<fw::Dialog> { return std::make_unique<NameFltDlg>(parent); }},
        {16, "BrightFltDlg", [=]() -> std::unique_ptr<fw::Dialog> { return std::make_unique<BrightFltDlg>(parent); }},
        {19, "ListChooser", [=]() -> std::unique_ptr<fw::Dialog> { return std::make_unique<ListChooser>(parent, 0); }},
        {20, "FindDialog", [=, &log]() -> std::unique_ptr<fw::Dialog> { return std::make_unique<FindDialog>(parent, &log.Header()); }},
        {23, "constFilter", [=]() -> std::unique_ptr<fw::Dialog> { return std::make_unique<constFilter>(parent); }},
        {24, "TFind", [=]() -> std::unique_ptr<fw::Dialog> { return std::make_unique<TFind>(parent); }},
        {25, "RaDecFltDlg", [=]() -> std::unique_ptr<fw::Dialog> { return std::make_unique<RaDecFltDlg>(parent); }},
        {26, "SizeFltDlg", [=]() -> std::unique_ptr<fw::Dialog> { return std::make_unique<SizeFltDlg>(parent); }},
        {28, "HistoryFltDlg", [=]() -> std::unique_ptr<fw::Dialog> { return std::make_unique<HistoryFltDlg>(parent); }},
        {29, "CommonNameDlg", [=]() -> std::unique_ptr<fw::Dialog> { return std::make_unique<CommonNameDlg>(parent); }},
        {30, "PrintOptionsDlg", [=]() -> std::unique_ptr<fw::Dialog> { return std::make_unique<PrintOptionsDlg>(parent); }},
        {31, "EnterLabelDialog", [=]() -> std::unique_ptr<fw::Dialog> { return std::make_unique<EnterLabelDialog>(parent); }},
        {32, "CoordEntryDlg", [=]() -> std::unique_ptr<fw::Dialog> { return std::make_unique<CoordEntryDlg>(parent); }},
        {33, "ObsSessionDlg", [=]() -> std::unique_ptr<fw::Dialog> { return std::make_unique<ObsSessionDlg>(parent); }},
        {35, "ExportOptionsDialog", [=]() -> std::unique_ptr<fw::Dialog> { return std::make_unique<ExportOptionsDialog>(parent); }},
        {0, "InputDialog", [=]() -> std::unique_ptr<fw::Dialog> {
             return std::make_unique<fw::InputDialog>(parent, "Custom Time Zone", "Please Enter Zone Name", "", 20);
         }},
        {40, "LabelDlg", [=]() -> std::unique_ptr<fw::Dialog> { return std::make_unique<LabelDlg>(parent); }},
        {220, "CountryDlg", [=]() -> std::unique_ptr<fw::Dialog> { return std::make_unique<CountryDlg>(parent, ProgramDirectory + "defloc.rsx"); }},
        {230, "ObsDialog", [=, &log]() -> std::unique_ptr<fw::Dialog> { return std::make_unique<ObsDialog>(parent, log); }},
        {260, "HdrDialog", [=, &log]() -> std::unique_ptr<fw::Dialog> { return std::make_unique<HdrDialog>(parent, log.Header(), log.DefaultHeader()); }},
        {22000, "TStellumAboutDlg", [=]() -> std::unique_ptr<fw::Dialog> { return std::make_unique<TStellumAboutDlg>(parent); }},
        {0, "PrintPreviewFrame", [=]() -> std::unique_ptr<fw::Dialog> {
             QImage page(850, 1100, QImage::Format_RGB32);
             page.fill(Qt::white);
             return std::make_unique<PrintPreviewFrame>(parent, page, fw::Size(8500, 11000));
         }},
    };
    const bool logFormOpen = ObservingLogOpen;
    CaptionWatch caption;
    for (const auto& entry : dialogs) {
        SCOPED_TRACE(entry.Name());
        testsupport::CheckFitsAndKeepsItsSize<fw::Dialog>(entry, [&caption](fw::Dialog& d) {
            d.EnsureSetUp();
            d.installEventFilter(&caption);
        });
        // A second form on the log leaves the flag of the one the program shows cleared.
        ObservingLogOpen = logFormOpen;
    }

    // The main window with both documents open.
    SCOPED_TRACE("main window");
    frame_->show();
    testsupport::CheckFits(*frame_);
    testsupport::SaveScreenSnapshot("screen-main-window.png");
}

TEST_F(ScreenFit, TheLogOpensBesideTheMaximisedPlannerWithItsTitleBar)
{
    frame_->show();
    QApplication::processEvents();
    TStellumMDIClient* client = app_->GetClient();
    TStellumMDIChild* planner = client->FirstChildOfKind(TStellumMDIChild::kPlanner);
    TStellumMDIChild* log = client->FirstChildOfKind(TStellumMDIChild::kLog);
    ASSERT_TRUE(planner && log);
    client->ActivateChild(log);
    QApplication::processEvents();
    EXPECT_TRUE(planner->isMaximized()) << "the planner stays as it was left";
    EXPECT_FALSE(log->isMaximized()) << "the log's form keeps its own size and title bar";
    EXPECT_GT(log->height(), log->widget()->height()) << "a title bar above the form";
    EXPECT_EQ(frame_->windowTitle().toStdString(), "Stellum - [Sample.log]");
    client->ActivateChild(planner);
    QApplication::processEvents();
    EXPECT_EQ(frame_->windowTitle().toStdString(), "Stellum - [Sample.sl4]");
    client->ActivateChild(log);
    testsupport::CheckFits(*frame_);
    testsupport::SaveScreenSnapshot("screen-log-beside-planner.png");
}

TEST_F(ScreenFit, NightSchemeDarkensTheWholeWindow)
{
    frame_->show();
    // The status window has been on the screen in day colours before (it lives as long as the
    // program).
    ASSERT_NE(StatusWindow, nullptr);
    StatusWindow->Message("Reading");
    StatusWindow->HideUnlessPinned();
    const QPalette day = QApplication::palette();
    const auto dark = [](const QWidget* w) {
        const QColor c = w->palette().color(QPalette::Window);
        return c.green() == 0 && c.blue() == 0 && c.red() < 64;
    };
    ASSERT_TRUE(frame_->RouteCommand(CM_NIGHTVISIONSCHEME));
    QApplication::processEvents();
    for (const QWidget* part : {static_cast<const QWidget*>(frame_->menuBar()),
                                static_cast<const QWidget*>(app_->GetStatusBar()),
                                static_cast<const QWidget*>(app_->GetToolbar()),
                                static_cast<const QWidget*>(frame_)})
        EXPECT_TRUE(dark(part)) << part->metaObject()->className();
    EXPECT_EQ(frame_->menuBar()->palette().color(QPalette::ButtonText),
              TStellumApp::NightVisionPalette().color(QPalette::ButtonText));
    // Nothing the program draws keeps a day colour (the tool bar's pictures, the maximised
    // planner's icon on the menu bar and its window buttons, the status window's bar): no
    // pixel whose green or blue comes near its red, as in a grey or any other hue. (The
    // style's shading lines are greyish reds.)
    const auto dayColoured = [](const QImage& image) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                const int other = std::max(c.green(), c.blue());
                if (other > 40 && other * 10 > c.red() * 9) ++count;
            }
        return count;
    };
    StatusWindow->Message("Calculating");
    StatusWindow->SetProgress(50);
    QApplication::processEvents();
    EXPECT_EQ(dayColoured(frame_->grab().toImage()), 0);
    EXPECT_EQ(dayColoured(StatusWindow->grab().toImage()), 0);
    // The icons the window manager shows on the title bars.
    for (QWidget* window : {static_cast<QWidget*>(frame_), static_cast<QWidget*>(StatusWindow)}) {
        ASSERT_NE(window->windowHandle(), nullptr);
        EXPECT_EQ(dayColoured(window->windowHandle()->icon().pixmap(32).toImage()), 0)
            << window->windowTitle().toStdString();
    }
    StatusWindow->HideUnlessPinned();
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        testsupport::WaitForWindowManager(*frame_);
        testsupport::SaveScreenSnapshot("screen-night-scheme.png");
    }
    ASSERT_TRUE(frame_->RouteCommand(CM_NORMALCOLORSCHEME));
    QApplication::processEvents();
    EXPECT_EQ(QApplication::palette(), day) << "the desktop's palette comes back";
    EXPECT_FALSE(dark(frame_->menuBar()));
    // Night again, and the program's end gives the desktop its palette back.
    ASSERT_TRUE(frame_->RouteCommand(CM_NIGHTVISIONSCHEME));
    EXPECT_TRUE(frame_->close());
    app_.reset();
    EXPECT_EQ(QApplication::palette(), day);
}

// On the screen, under a window manager: View > Moon and View > Sun, typed as M and S in the
// planner, report their work in the status window, which never takes the keyboard and is gone
// with its bar full when the work ends. Home and F, typed after it, still reach the planner.
TEST_F(ScreenFit, StatusWindowLeavesTheKeyboardWithThePlanner)
{
    STELLUM_REQUIRE_REAL_DISPLAY();
    frame_->show();
    testsupport::WaitForWindowManager(*frame_);
    TStellumMDIChild* planner = app_->GetClient()->FirstChildOfKind(TStellumMDIChild::kPlanner);
    ASSERT_NE(planner, nullptr);
    app_->GetClient()->ActivateChild(planner);
    auto* view = dynamic_cast<STLM4view*>(planner->widget());
    ASSERT_NE(view, nullptr);
    frame_->activateWindow();
    view->setFocus();
    testsupport::WaitForWindowManager(*frame_);
    const auto inPlanner = [view] {
        QWidget* focus = QApplication::focusWidget();
        return focus && (focus == view || view->isAncestorOf(focus));
    };
    ASSERT_TRUE(inPlanner());
    // The program waits for the user again, as its event loop does between his keys.
    const auto idle = [] {
        QEventLoop loop;
        QTimer::singleShot(300, &loop, &QEventLoop::quit);
        loop.exec();
    };
    NGC2000Indexes& db = *AppGlobals.database;
    ASSERT_NE(StatusWindow, nullptr);
    FollowSystemClock = false;
    const struct {
        Qt::Key key;
        std::uint32_t body;
        const char* picture;
    } bodies[] = {{Qt::Key_M, ObjectId::kMoon, "screen-status-after-moon.png"},
                  {Qt::Key_S, ObjectId::kSun, "screen-status-after-sun.png"}};
    for (const auto& b : bodies) {
        SCOPED_TRACE(b.picture);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown);
        ASSERT_EQ(db.Index(), 1);
        // Another night: the body's values are made again, with the status window's report.
        *AppGlobals.now += 1.0;
        app_->UpdateClock();
        QTest::keyClick(QApplication::focusWidget(), b.key);
        EXPECT_EQ(view->CurrentObject(), ObjectId(b.body));
        EXPECT_TRUE(inPlanner()) << "the planner keeps the keyboard while the window reports";
        idle();
        EXPECT_FALSE(StatusWindow->isVisible()) << "no box is left over the chart";
        EXPECT_EQ(StatusWindow->LastPercentage(), 100u);
        testsupport::SaveScreenSnapshot(b.picture);
        ASSERT_TRUE(inPlanner()) << "the keyboard is still the planner's";
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
        EXPECT_EQ(db.Index(), 0);
        EXPECT_EQ(view->CurrentObject(), db.CurrentObject()) << "Home went to the list's first object";
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F);
        EXPECT_EQ(db.Selected(), Browser::kFilteredList);
    }
    FollowSystemClock = true;
    app_->UpdateClock();
}

// The planner's message boxes on the screen: each is wide enough for its whole caption beside
// the title bar's icon and buttons, and a question meant to have no caption has none.
TEST_F(ScreenFit, MessageBoxesShowTheirWholeCaption)
{
    STELLUM_REQUIRE_REAL_DISPLAY();
    fw::Responder<fw::MessageBoxSeam> realBoxes(nullptr);
    const struct {
        const char* text;
        std::string title;
        const char* shownTitle;
    } boxes[] = {
        {"Refilter Database?", "Position Filter Changed", "Position Filter Changed"},
        {"Do you want to modify the time zone?", fw::kEmptyCaption, ""},
        {"No Objects Passed Filters", "Filters Too Restrictive", "Filters Too Restrictive"},
    };
    for (const auto& b : boxes) {
        SCOPED_TRACE(b.text);
        bool seen = false;
        QTimer::singleShot(0, [&] {
            QWidget* box = QApplication::activeModalWidget();
            ASSERT_NE(box, nullptr);
            testsupport::WaitForWindowManager(*box);
            seen = true;
            EXPECT_EQ(box->windowTitle().trimmed().toStdString(), b.shownTitle);
            EXPECT_GE(box->width(), NeededForCaption(*box)) << box->width();
            testsupport::CheckFits(*box);
            testsupport::SaveScreenSnapshot(std::string("screen-box-") + b.shownTitle + ".png");
            box->close();
        });
        fw::MessageBox(frame_, b.text, b.title, fw::MB_YESNO | fw::MB_ICONQUESTION);
        EXPECT_TRUE(seen);
    }
}

// Lets the program run for a while as its event loop does between the user's keys.
void RunFor(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// The first start after the settings file was damaged, on the screen: the box that says so
// takes the keyboard as it shows, so that Enter answers it, and once it is answered the first
// click on the File menu opens the menu. The key goes where the window system sends the
// keyboard (the window that has the focus), the click to the window under the pointer.
TEST(ScreenFitAtStart, TheBoxAboutADamagedSettingsFileTakesEnterAndFileTheNextClick)
{
    STELLUM_REQUIRE_REAL_DISPLAY();
    ProgramDir program;
    STELLUM_REQUIRE_DATA(program.DataDir());
    ASSERT_TRUE(program.CopySamples());
    ASSERT_TRUE(testsupport::WriteFileBytes(program.Path("User/STLMCNFG.RSX"), "not a settings file\n"));
    fw::Responder<fw::MessageBoxSeam> realBoxes(nullptr);
    std::string told, keyboardAt;
    bool answered = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QPointer<QMessageBox> box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !told.empty()) return;
        told = box->text().toStdString();
        testsupport::WaitForWindowManager(*box);
        testsupport::SaveScreenSnapshot("screen-start-damaged-settings.png");
        QWindow* keyboard = QGuiApplication::focusWindow();
        keyboardAt = keyboard ? keyboard->title().toStdString() : "no window";
        if (keyboard) QTest::keyClick(keyboard, Qt::Key_Return);
        RunFor(300);
        answered = !box || !box->isVisible();
        if (box && box->isVisible()) box->done(QMessageBox::Ok);
    });
    watch.start(50);
    auto app = program.App({"\\L"});
    ASSERT_TRUE(app->InitInstance());
    watch.stop();
    EXPECT_EQ(told.compare(0, 18, "The settings file "), 0) << told;
    EXPECT_TRUE(answered) << "Enter went to " << keyboardAt;

    fw::MDIFrame* frame = app->GetMainWindow();
    testsupport::WaitForWindowManager(*frame);
    QMenuBar* bar = frame->menuBar();
    QAction* file = bar->actions().value(0);
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(file->text().toStdString(), "&File");
    const QPoint at = bar->mapTo(frame, bar->actionGeometry(file).center());
    QTest::mouseClick(frame->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
    RunFor(300);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    EXPECT_TRUE(menu && menu->menuAction() == file) << "the click opened no File menu";
    testsupport::SaveScreenSnapshot("screen-start-file-menu.png");
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    EXPECT_TRUE(frame->close());
    app.reset();
}

} // namespace
