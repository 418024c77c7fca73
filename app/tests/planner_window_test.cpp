// The planner as a user meets it: the program started on the real data files opens the
// delivered "Sample.sl4" with its three panes filled, the planner's commands reach the view by
// their ids through the main window, and the sample's observing list prints.
#include "app/TStellumApp.h"
#include "app/TStellumMDIChild.h"
#include "app/TStellumMDIClient.h"
#include "app/PrintFormatWindow.h"
#include "app/tests/print_choice.h"
#include "app/tests/program_dir.h"
#include "app/StellumMenus.h"
#include "astro/ObsSite.h"
#include "astro/TimeDate.h"
#include "catalog/NGC2000Indexes.h"
#include "catalog/SortNGCdlg.h"
#include "ui/DropWindowPane.h"
#include "chart/ChartPane.h"
#include "chart/ChartWindow.h"
#include "framework/gui/DocManager.h"
#include "framework/gui/Dialog.h"
#include "framework/gui/Document.h"
#include "framework/gui/FileDialog.h"
#include "framework/gui/Help.h"
#include "framework/gui/InputDialog.h"
#include "framework/gui/PopupMenu.h"
#include "framework/gui/MDIFrame.h"
#include "framework/gui/MessageBox.h"
#include "framework/gui/Printer.h"
#include "framework/testsupport/Snapshot.h"
#include "globals/Globals.h"
#include "globals/ListCommands.h"
#include "obslog/ObsDialogView.h"
#include "planner/AltitudePlotWindow.h"
#include "planner/GraphPane.h"
#include "planner/STLM4view.h"
#include "planner/TextPane.h"
#include "ui/ExportOptionsDialog.h"
#include "ui/RScolor.h"
#include "ui/CountryDlg.h"
#include "ui/Locate.h"
#include "ui/TStatusDlg.h"
#include "ui/tZoneDlg.h"

#include <QApplication>
#include <QEventLoop>
#include <QFocusEvent>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QProcess>
#include <QStringList>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

using namespace apptest;

namespace {

// A dialog answered by pressing one of its buttons and then OK.
fw::DialogResponder PressThenOk(int button)
{
    return [button](fw::Dialog& d) {
        d.PressButton(button);
        d.PressButton(fw::IDOK);
        return fw::IDCANCEL;
    };
}

void Settle()
{
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

// The program started on a program directory of its own with the delivered sample.
class PlannerWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        STELLUM_REQUIRE_DATA(program_.DataDir());
        // The first start opens both samples, the log first.
        ASSERT_TRUE(program_.CopySamples());
        app_ = program_.App();
        ASSERT_TRUE(app_->InitInstance());
        ASSERT_EQ(app_->GetDocManager()->GetDocuments().size(), 2u);
        for (fw::Document* doc : app_->GetDocManager()->GetDocuments())
            if (auto* planner = dynamic_cast<STLM4view*>(doc->FirstView())) view_ = planner;
        ASSERT_NE(view_, nullptr) << "the sample opened in a planner view";
        frame_ = app_->GetMainWindow();
        frame_->resize(1200, 800);
        Settle();
    }
    void TearDown() override
    {
        if (app_) {
            // Nothing was changed that needs saving: the planner closes without a question
            // (the boxes are looked at after the closing, which is what would ask).
            EXPECT_TRUE(frame_->close());
            for (const auto& call : boxes_.Calls()) ADD_FAILURE() << call.title << ": " << call.text;
            app_.reset();
        }
    }

    // Makes the planner view the active window, as a click on it would.
    void ActivatePlanner()
    {
        for (auto* child : app_->GetClient()->subWindowList())
            if (child->widget() == view_) app_->GetClient()->setActiveSubWindow(child);
        Settle();
    }

    ProgramDir program_;
    fw::ScriptedMessageBoxes boxes_;
    std::unique_ptr<TStellumApp> app_;
    STLM4view* view_ = nullptr;
    fw::MDIFrame* frame_ = nullptr;
};

TEST_F(PlannerWindow, SampleOpensWithItsPanesFilledAndCommandsReachTheView)
{
    STLM4view* view = view_;
    fw::MDIFrame* frame = frame_;

    // The first object of the filtered list fills every pane.
    NGC2000Indexes& db = *AppGlobals.database;
    EXPECT_EQ(db.Selected(), Browser::kFilteredList);
    const ObjectId first = db.CurrentObject();
    EXPECT_EQ(view->CurrentObject(), first);
    EXPECT_EQ(view->GetTextPane()->StoredObject(), first);
    EXPECT_EQ(view->GetChartPane()->Chart()->currentObject, first);
    EXPECT_EQ(view->GetGraphPane()->GetCaption(), "Altitude - Flagstaff, Arizona");
    EXPECT_EQ(view->windowTitle().toStdString(), "Sample.sl4 - " + first.Name());
    EXPECT_EQ(AppGlobals.site->Name(), "Flagstaff, Arizona");
    testsupport::SaveSnapshot(*frame, "planner_start.png");
    // The log's form beside it, as the Window menu's Tile would place them.
    app_->GetClient()->tileSubWindows();
    Settle();
    testsupport::SaveSnapshot(*frame, "planner_and_log_tiled.png");
    for (auto* child : app_->GetClient()->subWindowList())
        if (child->widget() == view) {
            app_->GetClient()->setActiveSubWindow(child);
            child->showMaximized();
        }
    Settle();

    // Next, by its id through the main window's command chain.
    ASSERT_TRUE(frame->RouteCommand(CM_NEXT));
    Settle();
    EXPECT_EQ(db.Index(), 1);
    EXPECT_NE(view->CurrentObject(), first);
    EXPECT_EQ(view->GetTextPane()->StoredObject(), view->CurrentObject());
    testsupport::SaveSnapshot(*frame, "planner_next.png");

    // Night vision: the scheme and its check mark follow.
    ASSERT_TRUE(frame->RouteCommand(18412));
    Settle();
    EXPECT_EQ(RScolor::Instance().Scheme(), 1);
    EXPECT_EQ(frame->QueryRoute(18412).check, fw::BF_CHECKED);
    EXPECT_EQ(frame->QueryRoute(18411).check, fw::BF_UNCHECKED);
    testsupport::SaveSnapshot(*frame, "planner_night_vision.png");
    ASSERT_TRUE(frame->RouteCommand(18411));

}

// The observing list of the sample (five objects) in three graphics formats and as text.
TEST_F(PlannerWindow, SampleObservingListPrints)
{
    const std::string pdf = program_.Path("list.pdf");
    app_->GetClient()->Printer().SetOutputFile(pdf);
    const struct {
        int format;
        int pages;
        const char* picture;
    } cases[] = {
        {1, 5, "print_format1.png"},  // one object per landscape page
        {2, 2, "print_format2.png"},  // four per landscape page
        {7, 1, "print_format7.png"},  // eight per portrait page
        {8, 2, "print_text.png"},     // the list as text, three objects a page
    };
    const ObjectId shown = view_->CurrentObject();
    // Manual time, so that no clock tick moves the time between the looks at it.
    FollowSystemClock = false;
    const double now = AppGlobals.now->JD();
    for (const auto& c : cases) {
        std::remove(pdf.c_str());
        fw::ScriptedDialogs dialogs(ChoosePrint(PrintSourceObservingList, c.format, true));
        app_->GetClient()->CmFilePrint();
        ASSERT_EQ(dialogs.Count(), 1) << c.format;
        const std::string bytes = testsupport::ReadFileBytes(pdf);
        EXPECT_EQ(testsupport::PdfPageCount(bytes), c.pages) << c.format;
        EXPECT_EQ(PrintingCount, 0);
        EXPECT_EQ(view_->CurrentObject(), shown) << "the view shows its object again";
        EXPECT_EQ(view_->GetTextPane()->StoredObject(), shown) << "the text pane too, format " << c.format;
        EXPECT_EQ(AppGlobals.now->JD(), now) << "the current time is put back, format " << c.format;
        // The first page as a picture, for a person to look at.
        const std::string png = testsupport::SnapshotPath(c.picture);
        if (!png.empty())
            QProcess::execute("pdftoppm", {"-png", "-r", "60", "-f", "1", "-l", "1", "-singlefile",
                                           QString::fromStdString(pdf),
                                           QString::fromStdString(png.substr(0, png.size() - 4))});
    }
    EXPECT_NE(testsupport::ReadFileBytes(program_.Path("User/prntxt.txt")).find("NGC 224"), std::string::npos)
        << "the text printout keeps its copy";

    // The text printout's preview puts the time and the text pane back as well.
    {
        fw::ScriptedDialogs dialogs(std::vector<fw::DialogResponder>{
            ChoosePrint(PrintSourceObservingList, 8, true), [](fw::Dialog&) { return fw::IDCANCEL; }});
        app_->GetClient()->CmFilePrintPreview();
        EXPECT_EQ(dialogs.Count(), 2);
    }
    EXPECT_EQ(view_->GetTextPane()->StoredObject(), shown);
    EXPECT_EQ(AppGlobals.now->JD(), now);
    FollowSystemClock = true;

    // The log window prints the log through its report.
    std::remove(pdf.c_str());
    fw::ScriptedDialogs dialogs(ChoosePrint(PrintSourceLog, 8, false));
    app_->GetClient()->CmFilePrint();
    ASSERT_EQ(dialogs.Count(), 1);
    EXPECT_GE(testsupport::PdfPageCount(testsupport::ReadFileBytes(pdf)), 2);
    EXPECT_NE(testsupport::ReadFileBytes(program_.Path("User/OBSLOG.TXT")).find("M 31 is a Galaxy"), std::string::npos);
}

} // namespace

namespace {

// The paragraph export computes each object for its own moment of the session, in system time
// (the first run's mode) as in manual time: the clock update it asks for keeps the moved time.
// "Currently Displayed Observing Log Entry" prints the entry the log window shows, the log
// source every record.
TEST_F(PlannerWindow, LogPrintsTheDisplayedEntryOrTheWholeLog)
{
    ObsDialogView* form = nullptr;
    for (fw::Document* doc : app_->GetDocManager()->GetDocuments())
        if (auto* view = dynamic_cast<ObsDialogView*>(doc->FirstView())) form = view;
    ASSERT_NE(form, nullptr) << "the sample log opened in its form";
    ASSERT_TRUE(form->SendCommand(CM_FIRST));
    ASSERT_TRUE(form->SendCommand(CM_NEXT));
    ASSERT_TRUE(form->SendCommand(CM_NEXT));
    const std::string shown = form->ControlText(ObsDialog::kName);
    ASSERT_EQ(shown, "M 45");

    const std::string pdf = program_.Path("log.pdf");
    app_->GetClient()->Printer().SetOutputFile(pdf);
    const auto print = [&](int source) {
        std::remove(pdf.c_str());
        fw::ScriptedDialogs dialogs(ChoosePrint(source, 8, false));
        app_->GetClient()->CmFilePrint();
        EXPECT_EQ(dialogs.Count(), 1);
    };
    // The report's entries, each of which starts with the line of dashes.
    const auto reported = [&] {
        std::vector<std::string> names;
        std::istringstream report(testsupport::ReadFileBytes(program_.Path("User/OBSLOG.TXT")));
        bool next = false;
        for (std::string line; std::getline(report, line);) {
            if (next && !line.empty() && line != " ") {
                names.push_back(line.substr(0, line.find(" is ")));
                next = false;
            }
            if (line.size() > 10 && line.find_first_not_of('-') == std::string::npos) next = true;
        }
        return names;
    };

    print(PrintSourceCurrentLogEntry);
    EXPECT_EQ(testsupport::PdfPageCount(testsupport::ReadFileBytes(pdf)), 1);
    EXPECT_EQ(reported(), std::vector<std::string>{shown});

    print(PrintSourceLog);
    EXPECT_GE(testsupport::PdfPageCount(testsupport::ReadFileBytes(pdf)), 2);
    EXPECT_EQ(reported().size(), 7u);
}

TEST_F(PlannerWindow, ParagraphExportSharesOutTheSessionInEitherClockMode)
{
    // The computer's clock in the morning; the sample's session runs from 19:30 to 23:30.
    const TimeDate morning(2026, 10, 10, 10, 0, 0);
    const TimeDate::Clock previous = TimeDate::SetClock([&] { return morning; });
    ActivatePlanner();
    auto exportTo = [&](const std::string& name) {
        fw::ScriptedFileDialogs files({program_.Path(name)});
        fw::ScriptedDialogs dialogs([](fw::Dialog& d) {
            d.PressButton(ExportOptionsDialog::ID_PARAGRAPH);
            d.PressButton(fw::IDOK);
            return fw::IDOK;
        });
        EXPECT_TRUE(frame_->RouteCommand(STLM4view::CM_EXPORT));
        return testsupport::ReadFileBytes(program_.Path(name));
    };
    FollowSystemClock = true;
    app_->UpdateClock();
    const double before = AppGlobals.now->JD();
    const std::string system = exportTo("system.txt");
    EXPECT_TRUE(FollowSystemClock);
    EXPECT_EQ(AppGlobals.now->JD(), before) << "the current time is put back";
    FollowSystemClock = false;
    const std::string manual = exportTo("manual.txt");
    FollowSystemClock = true;
    TimeDate::SetClock(previous);
    ASSERT_NE(system.find("NGC 224"), std::string::npos);
    EXPECT_EQ(system, manual) << "the same session whatever the clock mode";
}

// The time-zone command runs its own clock update though its dialog took the focus from the
// planner view: the site's new zone recomputes the night at once, in manual time too.
TEST_F(PlannerWindow, TimeZoneCommandUpdatesTheClockThoughTheViewLostTheFocus)
{
    ActivatePlanner();
    FollowSystemClock = false;
    const ObsSite before = *AppGlobals.site;
    {
        fw::ScriptedDialogs dialogs([this](fw::Dialog& d) {
            // The dialog takes the focus from the view, as a modal window does.
            QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
            QApplication::sendEvent(view_, &out);
            d.PressButton(tZoneDlg::kPacific);
            d.PressButton(fw::IDOK);
            return fw::IDCANCEL;
        });
        // Pacific taken by hand (Flagstaff keeps Arizona's clock); the site stays; no refilter.
        fw::ScriptedMessageBoxes boxes({fw::IDNO, fw::IDNO, fw::IDNO});
        ASSERT_TRUE(frame_->RouteCommand(CM_TIMEZONE));
    }
    EXPECT_EQ(AppGlobals.site->ZoneName(), "PACIFIC");
    EXPECT_EQ(TStellumApp::savedSite, *AppGlobals.site) << "the night's values were made for the new zone";
    EXPECT_EQ(UpdateInProgress, 0);
    // The planner document changed with the site: put it back so that it closes unasked.
    *AppGlobals.site = before;
    FollowSystemClock = true;
    app_->UpdateClock();
    fw::ScriptedMessageBoxes boxes({fw::IDNO});
    app_->PositionFilterChanged(nullptr);
}

// A change of site asks what the session dialog asks, and the filter then works with the new
// site's horizon: the sample's list for Flagstaff is made again for a southern site.
TEST_F(PlannerWindow, ChangingTheSiteAsksToRefilter)
{
    ActivatePlanner();
    // The program's clock stands still, so that every refilter below sees the same sky.
    const TimeDate::Clock previous = TimeDate::SetClock([] { return TimeDate(2026, 10, 10, 21, 0, 0); });
    NGC2000Indexes& db = *AppGlobals.database;
    const ObsSite before = *AppGlobals.site;
    {
        fw::ScriptedMessageBoxes boxes({fw::IDYES});
        app_->UpdateClock();
        app_->PositionFilterChanged(nullptr);
    }
    const int northern = db.CountOf(Browser::kFilteredList);
    {
        // Eastern is not Flagstaff's clock: taken by hand, then the site is left and the
        // database refiltered.
        fw::ScriptedDialogs dialogs(PressThenOk(tZoneDlg::kEastern));
        fw::ScriptedMessageBoxes boxes({fw::IDNO, fw::IDNO, fw::IDYES});
        ASSERT_TRUE(frame_->RouteCommand(CM_TIMEZONE));
        ASSERT_EQ(boxes.Calls().size(), 3u);
        EXPECT_EQ(boxes.Calls()[2].title, "Position Filter Changed");
        EXPECT_EQ(boxes.Calls()[2].text, "Refilter Database?");
    }
    // The site moved south by hand (the locations dialog's own tests cover its list).
    AppGlobals.site->SetPosition(before.Longitude(), Angle(-35.0, Angle::kDegrees), Distance());
    {
        fw::ScriptedMessageBoxes boxes({fw::IDYES});
        app_->PositionFilterChanged(nullptr);
        EXPECT_EQ(boxes.Calls().size(), 1u);
    }
    EXPECT_NEAR(db.GetFilterSettings().elevationWindow.latitude, -35.0, 1e-9);
    EXPECT_NE(db.CountOf(Browser::kFilteredList), northern) << "the southern sky passes, not the northern";
    *AppGlobals.site = before;
    {
        fw::ScriptedMessageBoxes boxes({fw::IDYES});
        app_->PositionFilterChanged(nullptr);
    }
    EXPECT_EQ(db.CountOf(Browser::kFilteredList), northern);
    TimeDate::SetClock(previous);
}

// The plot's highest point, and where the object culminates at the site's latitude (a night
// of 24 hours holds its culmination).
double PeakAltitude(AltitudePlotWindow& plot)
{
    const std::vector<double> altitudes = plot.SampleAltitudes();
    return altitudes.empty() ? -90.0 : *std::max_element(altitudes.begin(), altitudes.end());
}
double CulminationAltitude(AltitudePlotWindow& plot, double latitude)
{
    RiseSetTransit object = plot.ObjectRiseSet();
    return 90.0 - std::fabs(latitude - object.PositionAt(plot.SessionNight()).Dec().Degrees());
}

// Hours of an instant on the altitude plot's axis: real hours from the night's midnight, the
// evening's above 12.
double PlotHours(const JulianDate& t, const JulianDate& midnight)
{
    const double hours = (t.JD() - midnight.JD()) * 24.0;
    return hours < 0 ? hours + 24.0 : hours;
}

// Keys into a widget as the keyboard sends them: Ctrl+A selects what a field holds, then the
// text is typed over it.
void TypeOver(QWidget* field, const char* text)
{
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, text);
}

// The text pane, the altitude plot (its curve and its day, twilight and night bands) and the
// chart, all made for the program's site and night as they now stand; the chart drawn again
// since it had been drawn drawingsBefore times.
void ExpectPanesFollowTheSite(STLM4view& view, int drawingsBefore)
{
    const ObsSite& site = *AppGlobals.site;
    const JulianDate midnight = site.MidnightOfNight(*AppGlobals.now);
    AltitudePlotWindow& plot = *view.GetGraphPane()->Plot();
    EXPECT_TRUE(view.GetTextPane()->ObjectRiseSet().Site() == site) << "the text pane's rise, transit and set";
    EXPECT_TRUE(plot.ObjectRiseSet().Site() == site) << "the plot's curve";
    EXPECT_EQ(plot.SessionNight().JD(), midnight.JD());
    // The object culminates at the new latitude within the night the plot spans.
    EXPECT_NEAR(PeakAltitude(plot), CulminationAltitude(plot, site.Latitude().Degrees()), 0.5);
    // The bands: the Sun's and twilight's times of the night as the daily values, which the
    // text pane shows for the Sun, give them for the site.
    ASSERT_TRUE(AppGlobals.sunRst->Site() == site) << "the night's values were made for the site";
    EXPECT_NEAR(plot.sunset, PlotHours(AppGlobals.sunRst->Set(), midnight), 1.0 / 60);
    EXPECT_NEAR(plot.sunrise, PlotHours(AppGlobals.sunRst->Rise(), midnight), 1.0 / 60);
    EXPECT_NEAR(plot.eveningTwilight, PlotHours(AppGlobals.twilightRst->Set(), midnight), 1.0 / 60);
    EXPECT_EQ(view.GetGraphPane()->GetCaption(), "Altitude - " + site.Name());
    ChartWindow& chart = *view.GetChartPane()->Chart();
    EXPECT_GT(chart.Drawings(), drawingsBefore) << "the chart was drawn again";
    EXPECT_FALSE(chart.needsRedraw);
}

// Every way a user moves the site or changes its zone, as he does it: Lat + Long with the
// position typed and the zone dialog after it (48 deg 12' N 15 deg 38' E, zone +1, 15 March
// 2027), the location chooser walked with the keyboard (Norway, Tromso), a preferred location
// picked in the box with the arrow keys, and the zone dialog alone. After each, every pane is
// the new site's at once: the curve, the bands and the text pane's times, and the chart is
// drawn again; nothing waits for a step to another object.
TEST_F(PlannerWindow, EverySiteAndZoneChangeRedrawsEveryPane)
{
    ActivatePlanner();
    const TimeDate::Clock previous = TimeDate::SetClock([] { return TimeDate(2027, 3, 15, 21, 0, 0); });
    app_->UpdateClock();
    const ObsSite before = *AppGlobals.site;
    AltitudePlotWindow& plot = *view_->GetGraphPane()->Plot();
    ChartWindow& chart = *view_->GetChartPane()->Chart();

    // The Lat + Long dialog's fields typed; then the zone question's answer and the dialogs
    // after it.
    const auto typedPosition = [](fw::Dialog& d) {
        TypeOver(d.Control(Locate::kSiteCombo), "St. Poelten");
        const struct {
            int id;
            const char* text;
        } fields[] = {{Locate::kLatDegrees, "48"}, {Locate::kLatMinutes, "12"}, {Locate::kLatSeconds, "0"},
                      {Locate::kLonDegrees, "15"}, {Locate::kLonMinutes, "38"}, {Locate::kLonSeconds, "0"}};
        for (const auto& f : fields) TypeOver(d.Control(f.id), f.text);
        d.PressButton(Locate::kNorth);
        d.PressButton(Locate::kEast);
        d.PressButton(fw::IDOK);
        return fw::IDCANCEL;
    };
    const fw::DialogResponder customZone = PressThenOk(tZoneDlg::kCustom);
    // The zone asked about after the site moved, over panes that already show the moved site.
    const auto zoneAfterTheMove = [&](fw::Dialog& d) {
        EXPECT_TRUE(plot.ObjectRiseSet().Site() == *AppGlobals.site) << "the curve while the zone is asked about";
        EXPECT_TRUE(AppGlobals.sunRst->Site() == *AppGlobals.site) << "the bands while the zone is asked about";
        return customZone(d);
    };
    const auto typeInBox = [](const char* text) {
        return [text](fw::Dialog& d) {
            TypeOver(d.Control(fw::InputDialog::kEditId), text);
            d.PressButton(fw::IDOK);
            return fw::IDCANCEL;
        };
    };
    const fw::DialogResponder chooser = PressThenOk(Locate::kChooseDefault);
    // The chooser's list takes the keyboard: the first letters pick an entry, OK goes on.
    const auto pickInList = [](std::vector<const char*> entries) {
        return [entries](fw::Dialog& d) {
            QWidget* list = d.Control(CountryDlg::kListId);
            for (const char* entry : entries) {
                list->setFocus();
                // A pause first, as the user makes: typed letters run into one search only
                // while they follow each other quickly.
                QTest::qWait(QApplication::keyboardInputInterval() + 50);
                QTest::keyClicks(list, entry);
                d.PressButton(fw::IDOK);
            }
            return fw::IDCANCEL;
        };
    };
    // The preferred location named in the box, reached with the arrow key.
    const auto preferred = [](fw::Dialog& d) {
        QWidget* box = d.Control(Locate::kSiteCombo);
        box->setFocus();
        for (int i = 0; i < 10 && d.ControlText(Locate::kSiteCombo) != "St. Poelten"; ++i) QTest::keyClick(box, Qt::Key_Down);
        EXPECT_EQ(d.ControlText(Locate::kSiteCombo), "St. Poelten");
        EXPECT_EQ(d.ControlText(Locate::kLatDegrees), "48") << "the fields show the chosen location";
        d.PressButton(fw::IDOK);
        return fw::IDCANCEL;
    };
    struct Route {
        const char* what;
        int command;
        std::vector<fw::DialogResponder> dialogs;
        std::vector<int> answers;  // the questions after the dialogs
        double latitude, longitudeEast;
        int minutesWest;           // the zone's standard offset after it
    };
    const Route routes[] = {
        {"Lat + Long typed, then the zone", CM_SITELOCATION,
         {typedPosition, zoneAfterTheMove, typeInBox("CET"), typeInBox("1")},
         {fw::IDYES, fw::IDNO}, 48.2, 15.6333, -60},
        {"the location chooser", CM_SITELOCATION, {chooser, pickInList({"Norway", "Troms"})}, {fw::IDNO, fw::IDNO},
         69.6667, 18.9333, -60},
        {"a preferred location", CM_SITELOCATION, {preferred}, {fw::IDNO, fw::IDNO}, 48.2, 15.6333, -60},
        // An offset the place does not keep is taken by hand (No to keeping the place's clock).
        {"the zone dialog", CM_TIMEZONE, {customZone, typeInBox("CEST-ish"), typeInBox("2")},
         {fw::IDNO, fw::IDNO, fw::IDNO}, 48.2, 15.6333, -120},
    };
    for (const Route& route : routes) {
        SCOPED_TRACE(route.what);
        Settle();
        const int drawingsBefore = chart.Drawings();
        const double sunsetBefore = plot.sunset;
        {
            fw::ScriptedDialogs dialogs(route.dialogs);
            fw::ScriptedMessageBoxes boxes(route.answers);
            ASSERT_TRUE(frame_->RouteCommand(route.command));
            EXPECT_GE(dialogs.Count(), int(route.dialogs.size()));
            ASSERT_EQ(boxes.Calls().size(), route.answers.size());
            EXPECT_EQ(boxes.Calls().back().title, "Position Filter Changed");
        }
        EXPECT_NEAR(AppGlobals.site->Latitude().Degrees(), route.latitude, 1e-3);
        EXPECT_NEAR(-AppGlobals.site->Longitude().Degrees(), route.longitudeEast, 1e-3) << "west positive";
        EXPECT_EQ(AppGlobals.site->UtcOffset(), route.minutesWest);
        Settle();
        ExpectPanesFollowTheSite(*view_, drawingsBefore);
        EXPECT_GT(std::fabs(plot.sunset - sunsetBefore), 0.25) << "the bands moved";
        if (route.command == CM_SITELOCATION && route.answers[0] == fw::IDYES) {
            // On 15 March 2027 the Sun sets at St. Poelten at 18:02 by the zone's clock.
            EXPECT_NEAR(plot.sunset, 18 + 2 / 60.0, 2 / 60.0);
            const TimeDate sunset = AppGlobals.site->ToLocal(AppGlobals.sunRst->Set());
            EXPECT_EQ(sunset.Format(TimeDate::kClock24, TimeDate::kDecimalYear, TimeDate::kTimeOnly), "18:02");
        }
    }

    // The planner document changed with the site: put it back so that it closes unasked.
    *AppGlobals.site = before;
    TimeDate::SetClock(previous);
    app_->UpdateClock();
    fw::ScriptedMessageBoxes boxes({fw::IDNO});
    app_->PositionFilterChanged(nullptr);
}

// View > Moon and View > Sun in manual time report their work in the status window; when the
// work ends (the program waits for the user again) the window is gone, with its bar at 100%: no
// box is left over the chart. (That it never takes the keyboard shows on the real display,
// ScreenFit.StatusWindowLeavesTheKeyboardWithThePlanner: this platform activates every window
// it shows.)
TEST_F(PlannerWindow, StatusWindowEndsItsWorkAtAFullBar)
{
    ActivatePlanner();
    FollowSystemClock = false;
    ASSERT_NE(StatusWindow, nullptr);
    for (const int command : {int(CM_MOON), int(CM_SUN)}) {
        SCOPED_TRACE(command);
        // A new night makes the body's values again.
        *AppGlobals.now += 1.0;
        app_->UpdateClock();
        Settle();
        ASSERT_TRUE(frame_->RouteCommand(command));
        EXPECT_TRUE(StatusWindow->Working()) << "the values were reported";
        QEventLoop idle;
        QTimer::singleShot(50, &idle, &QEventLoop::quit);
        idle.exec();
        EXPECT_FALSE(StatusWindow->Working());
        EXPECT_EQ(StatusWindow->LastPercentage(), 100u);
        EXPECT_FALSE(StatusWindow->isVisible());
    }
    FollowSystemClock = true;
    app_->UpdateClock();
}

// The Window menu lists the open windows, numbered, the active one checked; choosing one
// brings it to the front.
TEST_F(PlannerWindow, WindowMenuListsTheOpenWindows)
{
    ActivatePlanner();
    QMenu* windowMenu = nullptr;
    for (QAction* top : frame_->menuBar()->actions())
        if (top->text() == "&Window") windowMenu = top->menu();
    ASSERT_NE(windowMenu, nullptr);
    const auto listed = [windowMenu] {
        windowMenu->popup(QPoint(0, 0));
        Settle();
        std::vector<QAction*> entries;
        for (QAction* a : windowMenu->actions())
            if (!a->isSeparator() && a->text().size() > 1 && a->text()[0] == '&' && a->text()[1].isDigit())
                entries.push_back(a);
        return entries;
    };
    std::vector<QAction*> entries = listed();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_TRUE(entries[0]->text().startsWith("&1 ")) << entries[0]->text().toStdString();
    EXPECT_TRUE(entries[1]->text().startsWith("&2 "));
    QMdiSubWindow* planner = app_->GetClient()->activeSubWindow();
    ASSERT_NE(planner, nullptr);
    QAction* other = nullptr;
    for (QAction* a : entries) {
        const bool isPlanner = a->text().endsWith(planner->windowTitle());
        EXPECT_EQ(a->isChecked(), isPlanner) << a->text().toStdString();
        if (!isPlanner) other = a;
    }
    ASSERT_NE(other, nullptr);
    other->trigger();
    windowMenu->close();
    Settle();
    EXPECT_NE(app_->GetClient()->activeSubWindow(), planner) << "the log's window came to the front";
    // Opened again, the menu lists the windows once, the log's now checked.
    entries = listed();
    windowMenu->close();
    ASSERT_EQ(entries.size(), 2u);
    for (QAction* a : entries) EXPECT_EQ(a->isChecked(), !a->text().endsWith(planner->windowTitle()));
}

// A dialog as the user answers it on screen: shown, then keys into its focused widget.
void ShowAndPress(fw::Dialog& d, Qt::Key key)
{
    d.show();
    Settle();
    QTest::keyClick(d.focusWidget() ? d.focusWidget() : static_cast<QWidget*>(&d), key);
}

// Preferences > Site > Lat + Long > Choose From Default Locations, the chooser walked with the
// keyboard, and Enter at every question after it: OK, "Do you want to modify the time zone?"
// (Yes), the zone dialog's OK, "Refilter Database?" (Yes). From Flagstaff to Sydney, then to
// Reykjavik: each site keeps its own clock, which the zone dialog names, and the Sun rises and
// sets at the site's own clock times (the night of 10 January 2026, by NOAA's solar calculator:
// Sydney 20:10 and 05:55 in summer time, Reykjavik 16:06 and 11:04 on Greenwich time).
TEST_F(PlannerWindow, SitesChosenFromTheListKeepTheirOwnClocks)
{
    ActivatePlanner();
    const TimeDate::Clock previous = TimeDate::SetClock([] { return TimeDate(2026, 1, 10, 12, 0, 0); });
    app_->UpdateClock();
    const ObsSite before = *AppGlobals.site;
    struct Choice {
        std::vector<const char*> entries;  // typed into the chooser's list, each with Enter
        const char* name;
        const char* zone;
        int minutesWest;
        const char* place;  // what the zone dialog says the place keeps
        double sunrise, sunset;  // local clock hours
    };
    const Choice choices[] = {
        {{"Australia", "New South Wales", "Sydney"}, "Sydney", "Australia/Sydney", -600,
         "Australia/Sydney: daylight saving 5 October 2025 - 5 April 2026", 5 + 55 / 60.0, 20 + 10 / 60.0},
        {{"Iceland", "Reykjavik"}, "Reykjavik", "Atlantic/Reykjavik", 0, "Atlantic/Reykjavik: no daylight saving",
         11 + 4 / 60.0, 16 + 6 / 60.0},
    };
    for (const Choice& c : choices) {
        SCOPED_TRACE(c.name);
        std::string place, summary;
        {
            const auto locate = [](fw::Dialog& d) {
                d.show();
                Settle();
                QTest::mouseClick(d.Control(Locate::kChooseDefault), Qt::LeftButton);
                ShowAndPress(d, Qt::Key_Return);
                return fw::IDCANCEL;
            };
            const auto chooser = [&c](fw::Dialog& d) {
                d.show();
                QWidget* list = d.Control(CountryDlg::kListId);
                list->setFocus();
                for (const char* entry : c.entries) {
                    // A pause first, as the user makes: letters typed run into one search only
                    // while they follow each other quickly.
                    QTest::qWait(QApplication::keyboardInputInterval() + 50);
                    QTest::keyClicks(list, entry);
                    QTest::keyClick(list, Qt::Key_Return);
                }
                return fw::IDCANCEL;
            };
            const auto zone = [&](fw::Dialog& d) {
                place = d.ControlText(tZoneDlg::kPlaceZone);
                summary = d.ControlText(tZoneDlg::kSummary);
                ShowAndPress(d, Qt::Key_Return);
                return fw::IDCANCEL;
            };
            fw::ScriptedDialogs dialogs(std::vector<fw::DialogResponder>{locate, chooser, zone});
            fw::ScriptedMessageBoxes boxes;  // Enter: each question's default button
            ASSERT_TRUE(frame_->RouteCommand(CM_SITELOCATION));
            EXPECT_EQ(dialogs.Captions(),
                      (std::vector<std::string>{"OBSERVATION LOCATION", "Location Chooser", "Time Zone Dialog"}));
            ASSERT_EQ(boxes.Count(), 2);
            EXPECT_EQ(boxes.Calls()[0].text, "Do you want to modify the time zone?");
            EXPECT_EQ(boxes.Calls()[1].text, "Refilter Database?");
        }
        const ObsSite& site = *AppGlobals.site;
        EXPECT_EQ(site.Name(), c.name);
        EXPECT_EQ(site.SystemZone(), c.zone);
        EXPECT_EQ(site.UtcOffset(), c.minutesWest) << "the standard offset is the new site's";
        EXPECT_EQ(site.ZoneName(), c.zone);
        EXPECT_EQ(place, c.place);
        EXPECT_EQ(summary.rfind(c.zone, 0), 0u) << summary;
        Settle();
        const double rise = site.ToLocal(AppGlobals.sunRst->Rise()).DecimalHours();
        const double set = site.ToLocal(AppGlobals.sunRst->Set()).DecimalHours();
        EXPECT_NEAR(rise, c.sunrise, 3 / 60.0);
        EXPECT_NEAR(set, c.sunset, 3 / 60.0);
        AltitudePlotWindow& plot = *view_->GetGraphPane()->Plot();
        EXPECT_NEAR(plot.sunset, c.sunset, 3 / 60.0) << "the plot's day band ends at the clock's sunset";
    }

    // The planner document changed with the site: put it back so that it closes unasked.
    *AppGlobals.site = before;
    TimeDate::SetClock(previous);
    app_->UpdateClock();
    fw::ScriptedMessageBoxes boxes({fw::IDNO});
    app_->PositionFilterChanged(nullptr);
}

// Moving the site with Automatic daylight saving, by typing its position, takes the clock of the
// new site's zone: from Flagstaff to Hermosillo (Sonora, also seven hours west, no daylight
// saving), to Denver (seven hours west with the United States' rules), to Paranal (Chile's
// clock in its summer) and back to Flagstaff.
TEST_F(PlannerWindow, MovingTheSiteTakesTheRulesOfItsZone)
{
    ActivatePlanner();
    const ObsSite before = *AppGlobals.site;
    struct Case {
        const char* name;
        const char *latDegrees, *latMinutes, *lonDegrees, *lonMinutes;
        bool south;
        int januaryMinutesWest, julyMinutesWest;
    };
    const Case cases[] = {
        {"Hermosillo", "29", "4", "110", "57", false, 420, 420},
        {"Denver", "39", "44", "104", "59", false, 420, 360},
        // Chile: four hours west, three in its summer; then back north to Arizona's clock.
        {"Paranal", "24", "38", "70", "24", true, 180, 240},
        {"Flagstaff", "35", "12", "111", "39", false, 420, 420},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            fw::ScriptedDialogs dialogs([&](fw::Dialog& d) {
                TypeOver(d.Control(Locate::kSiteCombo), c.name);
                TypeOver(d.Control(Locate::kLatDegrees), c.latDegrees);
                TypeOver(d.Control(Locate::kLatMinutes), c.latMinutes);
                TypeOver(d.Control(Locate::kLonDegrees), c.lonDegrees);
                TypeOver(d.Control(Locate::kLonMinutes), c.lonMinutes);
                QTest::mouseClick(d.Control(c.south ? Locate::kSouth : Locate::kNorth), Qt::LeftButton);
                d.PressButton(fw::IDOK);
                return fw::IDCANCEL;
            });
            fw::ScriptedMessageBoxes boxes({fw::IDNO, fw::IDNO});  // the zone stays; no refilter
            ASSERT_TRUE(frame_->RouteCommand(CM_SITELOCATION));
        }
        EXPECT_EQ(AppGlobals.site->Name(), c.name);
        EXPECT_EQ(AppGlobals.site->OffsetMinutes(TimeDate(2026, 7, 10, 22, 0, 0)), c.julyMinutesWest);
        EXPECT_EQ(AppGlobals.site->OffsetMinutes(TimeDate(2026, 1, 10, 22, 0, 0)), c.januaryMinutesWest);
    }
    // The planner document changed with the site: put it back so that it closes unasked.
    *AppGlobals.site = before;
    {
        fw::ScriptedMessageBoxes boxes({fw::IDNO});
        app_->PositionFilterChanged(nullptr);
    }
    app_->UpdateClock();
}

// The time-zone dialog at the sample's site, Flagstaff, follows Arizona's zone, which keeps
// standard time all year (the United States' rule is not everyone's): it says so, and after OK
// the site's clock stays seven hours west of Greenwich in summer.
TEST_F(PlannerWindow, TimeZoneDialogFollowsTheZoneOfTheSite)
{
    ActivatePlanner();
    const TimeDate::Clock previous = TimeDate::SetClock([] { return TimeDate(2026, 7, 10, 10, 0, 0); });
    const ObsSite before = *AppGlobals.site;
    std::string begins, place;
    bool automatic = false;
    {
        fw::ScriptedDialogs dialogs([&](fw::Dialog& d) {
            begins = d.ControlText(tZoneDlg::kDstBegins);
            place = d.ControlText(tZoneDlg::kPlaceZone);
            automatic = d.IsButtonChecked(tZoneDlg::kAutomatic) == fw::BF_CHECKED;
            d.PressButton(fw::IDOK);
            return fw::IDCANCEL;
        });
        fw::ScriptedMessageBoxes boxes({fw::IDNO, fw::IDNO});
        ASSERT_TRUE(frame_->RouteCommand(CM_TIMEZONE));
    }
    TimeDate::SetClock(previous);
    EXPECT_TRUE(automatic);
    EXPECT_EQ(begins, "None");
    EXPECT_EQ(place, "America/Phoenix: no daylight saving");
    EXPECT_EQ(AppGlobals.site->OffsetMinutes(TimeDate(2026, 7, 10, 22, 0, 0)), 420);
    EXPECT_EQ(AppGlobals.site->OffsetMinutes(TimeDate(2026, 1, 10, 22, 0, 0)), 420);
    // The planner document changed with the site: put it back so that it closes unasked.
    *AppGlobals.site = before;
    app_->UpdateClock();
}

} // namespace

namespace {

// Commands a user reaches from the menus, each by its id through the main window, with what
// it shows or changes.

// Pane settings: each pane's menu at its corner; its Full Pane item fills the view with it.
TEST_F(PlannerWindow, PaneSettingsMenuFillsTheViewWithItsPane)
{
    ActivatePlanner();
    const struct {
        int command;
        std::int32_t mode;
    } panes[] = {{CM_CHARTPANESETTINGS, 3},
                 {CM_ALTITUDEPANESETTINGS, 2},
                 {CM_TEXTPANESETTINGS, 1}};
    for (const auto& p : panes) {
        fw::ScriptedMenus menus({CM_TOGGLEFULLPANE});
        ASSERT_TRUE(frame_->RouteCommand(p.command)) << p.command;
        ASSERT_EQ(menus.Shown().size(), 1u) << p.command;
        EXPECT_EQ(menus.Shown()[0].Items()[0].text, "Full Pane");
        Settle();
        EXPECT_EQ(view_->GetPaneMode(), p.mode) << p.command;
        fw::ScriptedMenus back({CM_TOGGLEFULLPANE});
        ASSERT_TRUE(frame_->RouteCommand(p.command));
        EXPECT_EQ(back.Shown()[0].Items()[0].text, "Normal Pane");
        Settle();
        EXPECT_EQ(view_->GetPaneMode(), 0) << p.command;
    }
}

// Sort: by magnitude, the brightest object first; the document's order is put back after.
TEST_F(PlannerWindow, SortCommandOrdersTheList)
{
    ActivatePlanner();
    NGC2000Indexes& db = *AppGlobals.database;
    const SortCriteria sort = db.GetSortCriteria();
    {
        fw::ScriptedDialogs dialogs([](fw::Dialog& d) {
            auto& dialog = dynamic_cast<SortNGCdlg&>(d);
            dialog.criteria.SetKey(1, kSortMagnitude);
            dialog.criteria.SetDirection(1, SortCriteria::kAscending);
            return fw::IDOK;
        });
        ASSERT_TRUE(frame_->RouteCommand(CM_SORT));
        ASSERT_EQ(dialogs.Count(), 1);
        EXPECT_EQ(dialogs.Captions()[0], "Sort Order Selection");
    }
    const double first = db.GetObjectData(db.CurrentObject()).magnitude.Visual();
    db.Next();
    EXPECT_LE(first, db.GetObjectData(db.CurrentObject()).magnitude.Visual()) << "brightest first";
    EXPECT_EQ(db.Index(), 1);
    db.SetSortCriteria(sort, true);
    ASSERT_TRUE(frame_->RouteCommand(CM_FIRST));
}

// Refresh redraws the chart with the shown object.
TEST_F(PlannerWindow, RefreshRedrawsTheChart)
{
    ActivatePlanner();
    ASSERT_FALSE(view_->GetChartPane()->Chart()->needsRedraw) << "the chart was drawn before";
    ASSERT_TRUE(frame_->RouteCommand(STLM4view::CM_REFRESH));
    EXPECT_TRUE(view_->GetChartPane()->Chart()->needsRedraw);
    Settle();
}

// Tool Bar hides and shows the tool bar; its menu item's check follows.
TEST_F(PlannerWindow, ToolBarCommandHidesAndShowsTheToolBar)
{
    ActivatePlanner();
    EXPECT_EQ(frame_->QueryRoute(CM_TOOLBAR).check, fw::BF_CHECKED);
    ASSERT_TRUE(frame_->RouteCommand(CM_TOOLBAR));
    EXPECT_EQ(frame_->QueryRoute(CM_TOOLBAR).check, fw::BF_UNCHECKED);
    ASSERT_TRUE(frame_->RouteCommand(CM_TOOLBAR));
    EXPECT_EQ(frame_->QueryRoute(CM_TOOLBAR).check, fw::BF_CHECKED);
}

// Lat + Long and Clocks open their dialogs; cancelled, the site stays and nothing is asked.
TEST_F(PlannerWindow, SiteAndClocksDialogsCancelledLeaveTheSite)
{
    ActivatePlanner();
    const ObsSite site = *AppGlobals.site;
    {
        fw::ScriptedDialogs dialogs([](fw::Dialog&) { return fw::IDCANCEL; });
        ASSERT_TRUE(frame_->RouteCommand(CM_SITELOCATION));
        ASSERT_TRUE(frame_->RouteCommand(CM_CLOCKS));
        EXPECT_EQ(dialogs.Captions(), (std::vector<std::string>{"OBSERVATION LOCATION", "Astronomical Clocks and Data"}));
    }
    EXPECT_EQ(*AppGlobals.site, site);
}

// The Help buttons of the four time dialogs show their own help.
TEST_F(PlannerWindow, TimeDialogsHelpButtonsShowTheirOwnHelp)
{
    ActivatePlanner();
    fw::RecordedHelp help;
    fw::ScriptedDialogs dialogs([](fw::Dialog& d) {
        d.PressButton(fw::IDHELP);
        return fw::IDCANCEL;
    });
    for (int command : {CM_MANUALTIME, CM_TIMEZONE, CM_OBSERVINGSESSION, CM_CLOCKS})
        ASSERT_TRUE(frame_->RouteCommand(command)) << command;
    EXPECT_EQ(help.Contexts(), (std::vector<int>{80, 76, 93, 78}));
}

} // namespace
