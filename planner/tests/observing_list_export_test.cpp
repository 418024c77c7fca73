// The observing-list export on the Messier list: the options dialog, the three forms written
// and read back, the paragraph export's moments through the session, the cursor kept, and
// writes that fail.
#include "PlannerFixture.h"

#include "catalog/Browser.h"
#include "framework/gui/Dialog.h"
#include "framework/gui/FileDialog.h"
#include "framework/gui/Window.h"
#include "planner/AngleLabelWindow.h"
#include "planner/CoordLabelWindow.h"
#include "planner/ObservingListExport.h"
#include "planner/PlannerStrings.h"
#include "planner/TextPane.h"
#include "ui/ExportOptionsDialog.h"
#include "ui/TheSkyLabelFile.h"

#include <QApplication>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Reads the file line by line with newlines stripped; a file that cannot be opened gives an empty
// vector, because the first getline already fails.
std::vector<std::string> ReadLines(const std::string& path)
{
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Splits on c with getline, so "a\tb" gives {"a", "b"}; a line ending in the separator yields no
// empty last part.
std::vector<std::string> Split(const std::string& line, char c)
{
    std::vector<std::string> parts;
    std::stringstream s(line);
    for (std::string part; std::getline(s, part, c);) parts.push_back(part);
    return parts;
}

} // namespace

// Builds a window, a text pane sized to it and the export over them and the database; the two
// hooks record each clock update and each shown object so tests can check them.
class ExportOnTheSky : public PlannerWorld {
protected:
    void SetUp() override
    {
        PlannerWorld::SetUp();
        // Nothing is built when the base world was skipped or failed, so TearDown meets only null
        // pointers.
        if (IsSkipped() || HasFatalFailure()) return;
        window_ = std::make_unique<fw::Window>();
        window_->resize(380, 640);
        pane_ = std::make_unique<TextPane>(window_.get(), "TextWin", &PlannerStrings());
        pane_->setGeometry(0, 0, 380, 640);
        pane_->EnsureSetUp();
        // The export is given the window, the pane and db_, so it has to be created after both and
        // destroyed before them.
        export_ = std::make_unique<ObservingListExport>(window_.get(), *pane_, *db_);
        // Each clock update records now_ as it stands at that call, so a test can see the moments
        // the export steps through.
        export_->updateClock = [this] { clockTimes_.push_back(now_); };
        export_->showObject = [this](ObjectId id) { shown_.push_back(id); };
    }
    void TearDown() override
    {
        // The export is reset before the pane and the window it was built on.
        export_.reset();
        pane_.reset();
        window_.reset();
        PlannerWorld::TearDown();
    }
    // Fills the observing list with M 1 to M 110 by name. Names that parse to id 0 and objects
    // already on the list are skipped, so messier_ holds each added object once, in the order
    // added, which the tests match against file rows.
    void AddMessierList()
    {
        db_->ClearObservingList();
        for (int m = 1; m <= 110; ++m) {
            const ObjectId id = NGC2000Indexes::ParseObjectName("M " + std::to_string(m));
            if (id.Value() != 0 && !db_->IsOnObservingList(id)) {
                db_->AddToObservingList(id);
                messier_.push_back(id);
            }
        }
    }
    std::unique_ptr<fw::Window> window_;
    std::unique_ptr<TextPane> pane_;
    std::unique_ptr<ObservingListExport> export_;
    std::vector<JulianDate> clockTimes_;
    std::vector<ObjectId> shown_;
    std::vector<ObjectId> messier_;
};

TEST_F(ExportOnTheSky, OptionsDialogStartsOnTheCallersChoice)
{
    struct Case {
        int allowed, choice;
        int thesky, tab, paragraph;  // checked
        bool theskyEnabled;
    };
    // Each case gives allowed and choice and the expected state of the three buttons. Choice 2
    // checks tab-delimited and choice 1 paragraph; with allowed 3 and choice 4 no button is
    // checked and the TheSky button is disabled.
    const Case cases[] = {{7, 2, fw::BF_UNCHECKED, fw::BF_CHECKED, fw::BF_UNCHECKED, true},
                          {3, 4, fw::BF_UNCHECKED, fw::BF_UNCHECKED, fw::BF_UNCHECKED, false},
                          {7, 1, fw::BF_UNCHECKED, fw::BF_UNCHECKED, fw::BF_CHECKED, true}};
    for (const Case& c : cases) {
        ExportOptionsDialog dialog(nullptr);
        dialog.allowed = c.allowed;
        dialog.choice = c.choice;
        dialog.EnsureSetUp();
        EXPECT_EQ(dialog.IsButtonChecked(ExportOptionsDialog::ID_THESKY), c.thesky);
        EXPECT_EQ(dialog.IsButtonChecked(ExportOptionsDialog::ID_TABDELIMITED), c.tab);
        EXPECT_EQ(dialog.IsButtonChecked(ExportOptionsDialog::ID_PARAGRAPH), c.paragraph);
        EXPECT_EQ(dialog.IsControlEnabled(ExportOptionsDialog::ID_THESKY), c.theskyEnabled);
    }
    EXPECT_EQ(ExportOptionsDialog(nullptr).GetCaption(), "Export Options");
}

// The scripted options dialog must open on tab-delimited, and the script switches it to TheSky;
// the save dialog then gets the path, and the file has 9 header lines plus one per object.
TEST_F(ExportOnTheSky, CommandAsksFormAndFileAndWritesIt)
{
    AddMessierList();
    const std::string path = dir_.file("STLM2Sky.txt");
    fw::ScriptedFileDialogs files({path});
    fw::ScriptedDialogs dialogs([](fw::Dialog& d) {
        EXPECT_EQ(d.GetCaption(), "Export Observing List");
        EXPECT_EQ(d.IsButtonChecked(ExportOptionsDialog::ID_TABDELIMITED), fw::BF_CHECKED);
        d.PressButton(ExportOptionsDialog::ID_THESKY);
        d.PressButton(fw::IDOK);
        return fw::IDOK;
    });
    EXPECT_TRUE(export_->CmExport());
    ASSERT_EQ(files.Count(), 1);
    EXPECT_EQ(files.Requests()[0].title, "Export Observing List to TheSky");
    EXPECT_EQ(files.Requests()[0].kind, fw::FileDialogRequest::Save);
    EXPECT_EQ(ReadLines(path).size(), 9 + messier_.size());

    // Cancel in either dialog writes nothing.
    std::filesystem::remove(path);
    {
        // Cancel in the options dialog ends the command before any save dialog.
        fw::ScriptedDialogs cancel([](fw::Dialog&) { return fw::IDCANCEL; });
        EXPECT_FALSE(export_->CmExport());
    }
    {
        // An empty path from the save dialog counts as cancel; the count shows the dialog was
        // still asked.
        fw::ScriptedFileDialogs none({""});
        EXPECT_FALSE(export_->CmExport());
        EXPECT_EQ(none.Count(), 1);
    }
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(ExportOnTheSky, EmptyListSaysSo)
{
    db_->ClearObservingList();
    fw::ScriptedDialogs dialogs([](fw::Dialog&) { return fw::IDOK; });
    EXPECT_FALSE(export_->CmExport());
    // With an empty list the options dialog is never shown, only the message box.
    EXPECT_EQ(dialogs.Count(), 0);
    ASSERT_EQ(boxes_.Count(), 1);
    EXPECT_EQ(boxes_.Last().text, "No Records Available for Export");
}

TEST_F(ExportOnTheSky, TheSkyFileOfTheMessierList)
{
    AddMessierList();
    ASSERT_GT(messier_.size(), 100u);
    const std::string path = dir_.file("STLM2Sky.txt");
    ASSERT_TRUE(export_->Export(ExportOptionsDialog::TheSky, path));
    const std::vector<std::string> lines = ReadLines(path);
    ASSERT_EQ(lines.size(), 9 + messier_.size());
    // rfind with position 0 tests for a prefix.
    EXPECT_EQ(lines[0].rfind("; ", 0), 0u);
    const std::vector<std::string> header(lines.begin() + 1, lines.begin() + 9);
    EXPECT_EQ(header, (std::vector<std::string>{">LABEL 1,30", ">ALIAS 32,43", ">RAHOURS 45,53", ">DECDEGREES 59,69",
                                                ">CATALOG CLASS = LABELS", ">LOADMEMORY",
                                                ">IDENTIFIER Stellum ObsList", ">OBJECT TYPE 20"}));
    // The fields are read where the header says they are; every other column is blank.
    struct Columns {
        std::size_t first, last;
    };
    std::vector<Columns> columns;
    // Reads the 1-based column range of the four fields from the header: in ">LABEL 1,30" the
    // number after the blank is 1 and the one after the comma is 30, because stoul stops at the
    // comma.
    for (int k = 0; k < 4; ++k) {
        const std::string& h = header[std::size_t(k)];
        const std::size_t blank = h.find(' '), comma = h.find(',');
        columns.push_back({std::stoul(h.substr(blank + 1)), std::stoul(h.substr(comma + 1))});
    }
    for (std::size_t i = 0; i < messier_.size(); ++i) {
        const std::string& line = lines[9 + i];
        SCOPED_TRACE(line);
        ASSERT_EQ(line.size(), 70u);
        std::vector<std::string> field;
        std::string outside = line;
        for (const Columns& c : columns) {
            // The header's columns are 1-based, hence first - 1. Each field is also blanked in the
            // copy, so whatever is left over is text outside the named columns.
            field.push_back(line.substr(c.first - 1, c.last - c.first + 1));
            outside.replace(c.first - 1, c.last - c.first + 1, c.last - c.first + 1, ' ');
        }
        EXPECT_EQ(outside, std::string(70, ' ')) << "text outside the columns the header names";
        // The label is "V" followed by the object's 1-based place in the list, padded to 30
        // columns.
        EXPECT_EQ(field[0], TheSkyLabelFile::PadTo("V" + std::to_string(i + 1), 30));
        EXPECT_EQ(field[1], TheSkyLabelFile::PadTo(messier_[i].Name(), 12));
        // Right ascension and declination read back near the catalogue's (of date, apparent).
        const Coord p = db_->GetObjectData(messier_[i]).position;
        const double ra = std::stod(field[2]);
        const double dec = std::stod(field[3]);
        EXPECT_NEAR(dec, p.Dec().Degrees(), 0.5);
        // RA wraps at 24 h: 23.9 against 0.1 gives 23.8, folded to 0.2 h. Times 15 makes that 3
        // degrees, and cos(dec) turns it into arc on the sky, so objects near the pole are not
        // held to a tighter bound.
        double dRa = std::fabs(ra - p.RA().Hours());
        if (dRa > 12) dRa = 24 - dRa;
        EXPECT_LT(dRa * 15 * std::cos(p.Dec().Radians()), 0.5);
    }
    // The view shows the entry it showed before.
    ASSERT_FALSE(shown_.empty());
    // After the export, the pane's caption is back to the last list entry's name.
    EXPECT_EQ(pane_->GetCaption(), messier_.back().Name());
}

TEST_F(ExportOnTheSky, TabDelimitedMessierList)
{
    AddMessierList();
    const std::string path = dir_.file("OBSLIST.TXT");
    ASSERT_TRUE(export_->Export(ExportOptionsDialog::TabDelimited, path));
    const std::vector<std::string> lines = ReadLines(path);
    // One title line, one column-name line, then one line per object.
    ASSERT_EQ(lines.size(), 2 + messier_.size());
    EXPECT_EQ(lines[0], "Observing List for " + now_.Calendar().Format(TimeDate::kClock24WithSeconds, TimeDate::kMonthDayYear,
                                                                       TimeDate::kTimeThenDate));
    EXPECT_EQ(lines[1], "Name\tType\tConstellation\tRA\tDEC\tNotes");
    for (std::size_t i = 0; i < messier_.size(); ++i) {
        const std::vector<std::string> fields = Split(lines[2 + i], '\t');
        ASSERT_EQ(fields.size(), 6u) << lines[2 + i];
        EXPECT_EQ(fields[0], messier_[i].Name());
        EXPECT_EQ(fields[5], db_->FullName(messier_[i]));
    }
}

TEST_F(ExportOnTheSky, ParagraphsOfTheMessierList)
{
    AddMessierList();
    const std::string path = dir_.file("OBSLIST.TXT");
    ASSERT_TRUE(export_->Export(ExportOptionsDialog::ParagraphText, path));
    const std::vector<std::string> lines = ReadLines(path);
    // Two heading lines, then a block of 19 lines for each object.
    ASSERT_EQ(lines.size(), 2 + 19 * messier_.size());
    for (std::size_t i = 0; i < messier_.size(); ++i) {
        const std::size_t first = 2 + 19 * i;
        EXPECT_EQ(lines[first], "");
        EXPECT_EQ(lines[first + 1], db_->FullName(messier_[i]));
        EXPECT_EQ(lines[first + 2].rfind("  ", 0), 0u);
        EXPECT_NE(lines[first + 2].find(" in "), std::string::npos);
        EXPECT_EQ(lines[first + 9], "  -----Equatorial Coordinates, Appar of Date");
        EXPECT_EQ(lines[first + 15].rfind("  Rise Time", 0), 0u);
    }
}

TEST_F(ExportOnTheSky, ParagraphsTakeEachObjectAtItsMomentOfTheSession)
{
    db_->ClearObservingList();
    const ObjectId ids[4] = {Ngc(224), Ngc(7078), Ngc(6705), Ngc(869)};
    for (ObjectId id : ids) db_->AddToObservingList(id);
    FilterSettings f = db_->GetFilterSettings();
    f.sessionStartHour = 21;
    f.sessionStartMinute = 0;
    f.sessionEndHour = 23;
    f.sessionEndMinute = 30;
    // A session from 21:00 to 23:30 lasts 2.5 h, which is 9000 s; split over the four objects that
    // is 2250 s each, hence timeStep.
    db_->SetFilterSettings(f, false);
    const JulianDate before = now_;
    const std::string path = dir_.file("OBSLIST.TXT");
    ASSERT_TRUE(export_->Export(ExportOptionsDialog::ParagraphText, path));
    EXPECT_EQ(export_->timeStep, 2250);
    // The export puts the time back afterwards: the first clock update is at the session's start
    // and the last is at the original moment.
    EXPECT_EQ(now_, before);
    ASSERT_EQ(clockTimes_.size(), 2u);
    EXPECT_EQ(site_.ToLocal(clockTimes_[0]).Format(TimeDate::kClock24WithSeconds, TimeDate::kDecimalYear, TimeDate::kTimeOnly),
              "21:00:00");
    EXPECT_EQ(clockTimes_[1], before);

    const std::vector<std::string> lines = ReadLines(path);
    ASSERT_EQ(lines.size(), 2 + 4 * 19u);
    EXPECT_EQ(lines[1], "\tObserving List for October 24, 2026");
    auto* alt = dynamic_cast<AngleLabelWindow*>(pane_->DataWindow(TextPane::W::HPhi));
    // Each object's moment is the start plus 2250 s times its index: 21:00:00, 21:37:30, 22:15:00,
    // 22:52:30.
    const char* const moments[4] = {"21:00:00", "21:37:30", "22:15:00", "22:52:30"};
    for (int i = 0; i < 4; ++i) {
        const int first = 2 + 19 * i;
        EXPECT_EQ(lines[first], "");
        EXPECT_EQ(lines[first + 1], db_->FullName(ids[i]));
        EXPECT_EQ(lines[first + 18], "");
        // The altitude written is the object's altitude at its own moment.
        const TimeDate local = site_.ToLocal(before);
        // Takes HH, MM and SS from the moment string, sets them on the local date of the original
        // time, and converts the result to UT.
        const int h = std::stoi(std::string(moments[i]).substr(0, 2));
        const int m = std::stoi(std::string(moments[i]).substr(3, 2));
        const int s = std::stoi(std::string(moments[i]).substr(6, 2));
        const JulianDate moment = site_.LocalToUT(TimeDate(local.year, local.month, local.day, h, m, s));
        // The catalogue position is reduced to apparent place at that moment, and the altitude
        // then comes from the site's horizontal conversion, as the pane shows it.
        const Coord apparent = Coord::Reduce(db_->GetObjectData(ids[i]).position, moment, Coord::MaskApparentPlace,
                                             CoordLabelWindow::SunLongitude(moment), Angle(), Angle());
        const Angle altitude = site_.ToHorizontal(moment, apparent, 0).Latitude();
        EXPECT_EQ(lines[first + 14],
                  TheSkyLabelFile::PadTo("       Alt", 30) + "\t" +
                      Angle::Format(altitude, alt->units, alt->format, alt->precision))
            << moments[i];
    }
    // A session that crosses midnight wraps: 22:00 to 02:00 is 4 hours.
    EXPECT_DOUBLE_EQ(ObservingListExport::SessionHours(22, 0, 2, 0), 4.0);
    EXPECT_DOUBLE_EQ(ObservingListExport::SessionHours(21, 0, 23, 30), 2.5);
}

TEST_F(ExportOnTheSky, CursorsComeBackAfterTheExport)
{
    AddMessierList();
    db_->SelectList(Browser::kFilteredList);
    // The list selection and the index are set here so the test can see that both come back after
    // the export.
    db_->GoTo(5);
    db_->SetTemporaryObject(ObjectId(ObjectId::kMoon));
    ASSERT_TRUE(export_->Export(ExportOptionsDialog::TabDelimited, dir_.file("list.txt")));
    EXPECT_EQ(db_->Selected(), Browser::kFilteredList);
    EXPECT_EQ(db_->Index(), 5);
    ASSERT_EQ(shown_.size(), 1u);
    // Exactly one object is shown afterwards, and it is not the Moon that was set as the temporary
    // object.
    EXPECT_NE(shown_[0], ObjectId(ObjectId::kMoon));  // the temporary object is gone
}

TEST_F(ExportOnTheSky, FailedWriteSaysSoAndLeavesNoFileUnderTheName)
{
    AddMessierList();
    namespace fs = std::filesystem;
    std::vector<std::string> paths = {dir_.file("missing/OBSLIST.TXT")};
    // A directory stands at the target name, so opening it as a file fails.
    fs::create_directories(dir_.file("OBSLIST.TXT"));  // a directory where the file should go
    paths.push_back(dir_.file("OBSLIST.TXT"));
    // The superuser bypasses mode 0555, so this case is added only for other users.
    if (geteuid() != 0) {  // a read-only directory stops everyone but the superuser
        fs::create_directories(dir_.file("readonly"));
        chmod(dir_.file("readonly").c_str(), 0555);
        paths.push_back(dir_.file("readonly/OBSLIST.TXT"));
    }
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        boxes_.Clear();
        EXPECT_FALSE(export_->Export(ExportOptionsDialog::TabDelimited, path));
        ASSERT_EQ(boxes_.Count(), 1);
        EXPECT_EQ(boxes_.Last().title, "Export Observing List");
        // The message names the path that failed.
        EXPECT_NE(boxes_.Last().text.find(path), std::string::npos);
        EXPECT_FALSE(fs::is_regular_file(path));
        const fs::path parent = fs::path(path).parent_path();
        // Looks for leftover files with ".tmp" in their names beside the target, whenever its
        // parent directory exists.
        if (fs::exists(parent)) {
            for (const auto& e : fs::directory_iterator(parent))
                EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
        }
    }
    // Gives write access back to the read-only directory.
    chmod(dir_.file("readonly").c_str(), 0755);
}
