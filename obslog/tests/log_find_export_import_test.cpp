// The observing log form's filter dialog, export and import on the delivered "Sample.log":
// criteria chosen through the dialog and its choosers, the three written forms against
// hand-checked copies, and imports of good and bad delimited files.
#include "SampleLogFixture.h"

#include "astro/ConstellationTable.h"
#include "catalog/CatalogueTable.h"
#include "catalog/NGC2000Indexes.h"
#include "framework/gui/FileDialog.h"
#include "framework/gui/MessageBox.h"
#include "framework/gui/StatusBar.h"
#include "framework/testsupport/Snapshot.h"
#include "framework/testsupport/TestSupport.h"
#include "obslog/FindDialog.h"
#include "obslog/LogImport.h"
#include "obslog/LogReport.h"
#include "obslog/NotesEdit.h"
#include "obslog/ObsDialogView.h"
#include "ui/ExportOptionsDialog.h"
#include "ui/ListChooser.h"
#include "ui/TurboListBox.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTextCursor>
#include <QWidget>

#include <gtest/gtest.h>

#include <sstream>

namespace {

using V = ObsDialogView;
using F = FindDialog;
using L = ObsRecordHeader;

// The checked copies are looked up in the source tree, so the comparison does not depend on the
// directory the test runs from.
const std::string kFixtures = std::string(STELLUM_SOURCE_DIR) + "/obslog/tests/data/";

using SampleLog = logtest::SampleLogForm;

// Chooses the entries of a chooser's list by text, then OK.
fw::DialogResponder Choose(std::vector<std::string> texts, const std::string& caption)
{
    // Texts and caption are captured by value because the responder runs later, after Choose has
    // returned, when the chooser opens.
    return [texts, caption](fw::Dialog& d) {
        EXPECT_EQ(d.GetCaption(), caption);
        auto* list = d.ControlAs<TurboListBox>(ListChooser::kListId);
        // Every entry is cleared first (-1 is taken for all of them), so the chosen set is exactly
        // the given texts and not added to the filter's earlier choice.
        list->SetSel(-1, false);
        for (const std::string& t : texts) list->SetSel(list->FindExactString(t), true);
        testsupport::SaveDialogSnapshot(d, "log_filter_chooser.png");
        // Pressing OK ends the chooser; the returned IDCANCEL counts only for a responder that
        // presses nothing, as in the cancel cases below.
        d.PressButton(fw::IDOK);
        return fw::IDCANCEL;
    };
}

// The form starts on the last record so the test shows that turning the filter on moves it back to
// the first match.
TEST_F(SampleLog, FilterByTelescopeShowsTheMatchingRecordsFromTheFirst)
{
    ASSERT_TRUE(view_->SendCommand(CM_LAST));
    {
        // Responders are served in the order the dialogs open: the filter dialog first, then the
        // chooser it opens from inside itself.
        fw::ScriptedDialogs dialogs(std::vector<fw::DialogResponder>{
            [](fw::Dialog& d) {
                EXPECT_EQ(d.GetCaption(), "Filter Observing Log Records");
                d.PressButton(F::kActivate);
                // Checking the telescope box is what opens the chooser; the chooser's responder
                // below answers it before this responder goes on to OK.
                d.PressButton(F::kTelescope);  // opens the chooser
                d.PressButton(fw::IDOK);
                return fw::IDCANCEL;
            },
            Choose({"10-inch f/4.7 Dobsonian"}, "Telescope Chooser")});
        ASSERT_TRUE(view_->SendCommand(ObsDialog::CM_FILTERLOG));
        // Two dialogs were opened by the one command: the filter dialog and the chooser.
        EXPECT_EQ(dialogs.Count(), 2);
    }
    const RuravAvaviv& filter = doc_->Filter();
    EXPECT_EQ(filter.active, 1);
    EXPECT_EQ(filter.criteria, RuravAvaviv::ByTelescope);
    // The Dobsonian's list id is 1, and it is the only bit set in the telescope set.
    EXPECT_TRUE(filter.sets[RuravAvaviv::Telescopes].test(1));
    EXPECT_EQ(filter.sets[RuravAvaviv::Telescopes].count(), 1u);
    // M 31, M 13 and M 57 were seen with the Dobsonian.
    EXPECT_EQ(Caption(), "Notes - Record 1 - (1 of 3 Filtered Records)");
    // Next skips the records the filter refuses, landing on the second match.
    ASSERT_TRUE(view_->SendCommand(CM_NEXT));
    EXPECT_EQ(view_->ControlText(ObsDialog::kName), "M 13");

    // Cancel in the chooser keeps the earlier choice; Cancel in the dialog keeps the filter.
    {
        fw::ScriptedDialogs dialogs(std::vector<fw::DialogResponder>{
            [](fw::Dialog& d) {
                // The box comes up checked from the stored criteria, so the first press clears it
                // and the second sets it again.
                EXPECT_EQ(d.IsButtonChecked(F::kTelescope), fw::BF_CHECKED);
                d.PressButton(F::kTelescope);  // cleared: nothing opens
                d.PressButton(F::kTelescope);  // set again: the chooser, cancelled
                return fw::IDCANCEL;
            },
            [](fw::Dialog& d) {
                auto* list = d.ControlAs<TurboListBox>(ListChooser::kListId);
                // The chooser opens with the filter's choice already picked, so cancelling it
                // leaves that choice in place.
                EXPECT_EQ(list->GetChosenIds().count(), 1u) << "preselected with the filter's choice";
                return fw::IDCANCEL;
            }});
        ASSERT_TRUE(view_->SendCommand(ObsDialog::CM_FILTERLOG));
        EXPECT_EQ(dialogs.Count(), 2);
    }
    // Record 5 is M 13, where the form stood before the cancelled dialog; the filtered position, 2
    // of 3, is unchanged.
    EXPECT_EQ(doc_->Filter().active, 1);
    EXPECT_EQ(Caption(), "Notes - Record 5 - (2 of 3 Filtered Records)");
}

TEST_F(SampleLog, CriteriaAreStoredWhileTheFilterIsOff)
{
    // Moving to record 2 first lets the caption check show the form stays where it was.
    ASSERT_TRUE(view_->SendCommand(CM_NEXT));
    {
        fw::ScriptedDialogs dialogs([](fw::Dialog& d) {
            // The filter is not activated here, so these criteria are stored while active stays 0.
            d.PressButton(F::kMagnitude);
            d.SetControlText(F::kMagnitudeMin, "1");
            d.SetControlText(F::kMagnitudeMax, "5");
            d.PressButton(F::kName);
            d.SetControlText(F::kNameText, "M 4");
            testsupport::SaveDialogSnapshot(d, "log_filter.png");
            d.PressButton(fw::IDOK);
            return fw::IDCANCEL;
        });
        ASSERT_TRUE(view_->SendCommand(ObsDialog::CM_FILTERLOG));
    }
    const RuravAvaviv& filter = doc_->Filter();
    EXPECT_EQ(filter.active, 0);
    // Criteria is a bit mask, so two checked boxes give the two flags or-ed together.
    EXPECT_EQ(filter.criteria, RuravAvaviv::ByMagnitude | RuravAvaviv::ByName);
    // The minimum field is the bright limit and the maximum the faint one.
    EXPECT_DOUBLE_EQ(filter.magBright, 1.0);
    EXPECT_DOUBLE_EQ(filter.magFaint, 5.0);
    EXPECT_EQ(filter.nameText, "M 4");
    EXPECT_EQ(Caption(), "Notes - Record 2 - (2 of 7 Total Records)") << "the form stays on its record";

    // Turned on, the stored criteria apply: M 42 and M 45 are the bright ones named "M 4...".
    {
        fw::ScriptedDialogs dialogs([](fw::Dialog& d) {
            EXPECT_EQ(d.ControlText(F::kNameText), "M 4");
            // Only the activate box is pressed; the name text and magnitude range stored by the
            // earlier dialog are what now apply.
            d.PressButton(F::kActivate);
            d.PressButton(fw::IDOK);
            return fw::IDCANCEL;
        });
        ASSERT_TRUE(view_->SendCommand(ObsDialog::CM_FILTERLOG));
    }
    // Two records pass, and the form moves to the first of them, record 3.
    EXPECT_EQ(Caption(), "Notes - Record 3 - (1 of 2 Filtered Records)");
}

// A filter that no record passes leaves nothing to show: the user is told, the filter is
// switched off with its criteria kept, and the form counts the whole log.
TEST_F(SampleLog, AFilterNoRecordPassesIsSaidAndSwitchedOff)
{
    ASSERT_TRUE(view_->SendCommand(CM_NEXT));
    // The scripted boxes catch the warning so the test is not stopped by a real message box.
    fw::ScriptedMessageBoxes boxes;
    {
        fw::ScriptedDialogs dialogs([](fw::Dialog& d) {
            d.PressButton(F::kActivate);
            d.PressButton(F::kName);
            d.SetControlText(F::kNameText, "no such object");
            d.PressButton(fw::IDOK);
            return fw::IDCANCEL;
        });
        ASSERT_TRUE(view_->SendCommand(ObsDialog::CM_FILTERLOG));
    }
    // One box is shown; after it the filter is off but the name criterion stays set for a later
    // try.
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().title, "Filters Too Restrictive");
    EXPECT_EQ(doc_->Filter().active, 0);
    EXPECT_EQ(doc_->Filter().criteria, RuravAvaviv::ByName);
    EXPECT_EQ(Caption(), "Notes - Record 2 - (2 of 7 Total Records)");
}

// Focus coming into the form says whether the log is filtered; moving on to one of its fields
// says "Observing Log".
TEST_F(SampleLog, FocusIntoTheFormShowsTheFilterState)
{
    // A status bar is made the global one so the focus handlers have somewhere to write; it is
    // cleared again at the end so no later test writes to this destroyed bar.
    fw::StatusBar bar;
    AppGlobals.statusBar = &bar;
    // A widget outside the form serves as where focus comes from.
    QWidget elsewhere;
    // The application's report of each focus change, as a click into the form makes it.
    qApp->focusChanged(&elsewhere, view_->Control(ObsDialog::kName));
    EXPECT_EQ(bar.GetText(), "Observing Log not Filtered");
    // The flag is set on the document directly; only the status text depends on it here, so no
    // filter is applied.
    doc_->Filter().active = 1;
    qApp->focusChanged(&elsewhere, view_->Control(ObsDialog::kNotes));
    EXPECT_EQ(bar.GetText(), "Observing Log Filter Active");
    // A move between two fields of the form gives the plain title instead of the filter state.
    qApp->focusChanged(view_->Control(ObsDialog::kName), view_->Control(ObsDialog::kNotes));
    EXPECT_EQ(bar.GetText(), "Observing Log");
    const struct {
        int from, to;
        const char* text;
    } moves[] = {
        {ObsDialog::kNotes, ObsDialog::kTelescope, "Observing Log"},
        {ObsDialog::kTelescope, ObsDialog::kFilter, "other"},  // the filter list says nothing
        {ObsDialog::kFilter, ObsDialog::kConstellation, "other"},
        {ObsDialog::kConstellation, ObsDialog::kFilter, "Observing Log"},  // the constellation list, left
    };
    // Each move starts from "other", so a handler that writes nothing leaves "other" and is told
    // apart from one that writes the title.
    for (const auto& m : moves) {
        bar.SetText("other");
        qApp->focusChanged(view_->Control(m.from), view_->Control(m.to));
        EXPECT_EQ(bar.GetText(), m.text) << m.from << " to " << m.to;
    }
    AppGlobals.statusBar = nullptr;
}

// The export command: the options dialog, the file dialog, then the chosen writer.
TEST_F(SampleLog, ExportWritesTheChosenFormAndShowsTheLastWrittenRecord)
{
    // Each case pairs an options button with the file dialog's title and the first bytes the
    // chosen writer puts out.
    const struct {
        int button;
        const char* title;
        const char* start;
    } cases[] = {
        {ExportOptionsDialog::ID_PARAGRAPH, "Export Observing Log as Text", "\n \nM 31 is a Galaxy in Andromeda.\n"},
        {ExportOptionsDialog::ID_TABDELIMITED, "Export Observing Log as Tab Delim Text", "Name\tType\tConstel\t"},
        {ExportOptionsDialog::ID_THESKY, "Export Observing Log to TheSky", ";"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // Starting each round on the first record lets the caption check show the export leaves
        // the form on the last record it wrote, 7 of 7.
        ASSERT_TRUE(view_->SendCommand(CM_FIRST));
        const std::string path = dirs_.File("export.txt");
        // The scripted file dialog answers with this path, so the writer goes to a file the test
        // can read.
        fw::ScriptedFileDialogs files({path});
        fw::ScriptedDialogs dialogs([&c](fw::Dialog& d) {
            d.PressButton(c.button);
            if (c.button == ExportOptionsDialog::ID_THESKY) testsupport::SaveDialogSnapshot(d, "log_export.png");
            d.PressButton(fw::IDOK);
            return fw::IDCANCEL;
        });
        // One command runs the options dialog, then the file dialog, then the writer for the
        // chosen button.
        ASSERT_TRUE(view_->SendCommand(V::CM_EXPORT));
        ASSERT_EQ(files.Count(), 1);
        EXPECT_EQ(files.Requests()[0].title, c.title);
        const std::string written = testsupport::ReadFileBytes(path);
        // Only the start is compared; the whole written forms are checked against their copies in
        // the next test.
        EXPECT_EQ(written.substr(0, std::string(c.start).size()), c.start);
        EXPECT_EQ(Caption(), "Notes - Record 7 - (7 of 7 Total Records)");
    }
    // Cancel in the options dialog asks for no file.
    fw::ScriptedFileDialogs files;
    // Cancelling the options dialog must stop the command before any file dialog, so none is
    // counted.
    fw::ScriptedDialogs dialogs([](fw::Dialog&) { return fw::IDCANCEL; });
    ASSERT_TRUE(view_->SendCommand(V::CM_EXPORT));
    EXPECT_EQ(files.Count(), 0);
}

// The three forms of "Sample.log", each against a copy read and checked by hand.
TEST_F(SampleLog, WrittenFormsMatchTheirCheckedCopies)
{
    // The report works on the fixture's open sample document.
    LogReport report(*doc_);
    const struct {
        const char* fixture;
        std::function<void(const std::string&)> write;
    } cases[] = {
        {"Sample-report-0.txt", [&](const std::string& p) { EXPECT_EQ(report.PrintLogToTextFile(0, 0, p, false), 1); }},
        {"Sample-report-60.txt", [&](const std::string& p) { EXPECT_EQ(report.PrintLogToTextFile(60, 40, p, false), 3); }},
        {"Sample-table.txt", [&](const std::string& p) { EXPECT_TRUE(report.ExportText(p)); }},
        {"Sample-thesky.txt", [&](const std::string& p) { EXPECT_TRUE(report.ExportTheSky(p)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        const std::string path = dirs_.File(c.fixture);
        c.write(path);
        std::string expected;
        // The copy is read from the committed fixture and must match the written file byte for
        // byte.
        ASSERT_TRUE(testsupport::ReadCommittedFile(kFixtures + c.fixture, expected));
        EXPECT_EQ(testsupport::ReadFileBytes(path), expected);
    }
}

// Notes typed with ">" come out of every written form as typed: the export's table and
// report, and the printout of the shown record.
TEST_F(SampleLog, WrittenFormsShowTheNotesAsTyped)
{
    // The notes are typed into the first record, M 31, key by key, so the notes editor's own
    // handling of each key runs as it would for a user.
    ASSERT_TRUE(view_->SendCommand(CM_FIRST));
    auto* notes = view_->ControlAs<NotesEdit>(ObsDialog::kNotes);
    notes->moveCursor(QTextCursor::End);
    for (const char c : std::string(" mag>12")) {
        QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar(c)));
        QApplication::sendEvent(notes, &key);
    }
    // Checks the typed text reached the record's notes before any form is written.
    ASSERT_NE(view_->NotesText().find("mag>12"), std::string::npos);
    // The export command, its form chosen with the button.
    const auto exportAs = [this](int button) {
        // Each writer builds its scripted dialogs inside itself, so they are live only for its own
        // export command.
        return [this, button](const std::string& path) {
            fw::ScriptedFileDialogs files({path});
            fw::ScriptedDialogs dialogs([button](fw::Dialog& d) {
                d.PressButton(button);
                d.PressButton(fw::IDOK);
                return fw::IDCANCEL;
            });
            ASSERT_TRUE(view_->SendCommand(V::CM_EXPORT));
        };
    };
    const struct {
        const char* what;
        std::function<void(const std::string&)> write;
    } cases[] = {
        {"table", exportAs(ExportOptionsDialog::ID_TABDELIMITED)},
        {"report", exportAs(ExportOptionsDialog::ID_PARAGRAPH)},
        {"printout", [&](const std::string& path) {
             // The export rounds leave the form on the last record, so it goes back to the first,
             // whose notes were typed, before printing the shown record.
             ASSERT_TRUE(view_->SendCommand(CM_FIRST));
             EXPECT_EQ(view_->PrintLogToTextFile(60, 40, path, 1), 1);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = dirs_.File("written.txt");
        c.write(path);
        const std::string written = testsupport::ReadFileBytes(path);
        // The typed ">" must appear as such in each form, and no backquote may show anywhere in
        // the written text.
        EXPECT_NE(written.find("mag>12"), std::string::npos);
        EXPECT_EQ(written.find('`'), std::string::npos);
    }
}

// ---- import ---------------------------------------------------------------------------------

std::string TableHeader()
{
    // Tab delimited, 17 fields; each keyword takes column i+1 in turn, the order the tab export
    // writes, so an exported table reads back under this header.
    std::string h = "DELIMITER\n\t\nFIELDS PER ENTRY\n17\n";
    const char* keywords[] = {"NAME",     "TYPE",     "CONSTELLATION", "LOCATION",   "TELESCOPE", "EYEPIECE",
                              "FILTER",   "DARKNESS", "TRANSPARENCY",  "TURBULENCE", "RA",        "DEC",
                              "MAG",      "SIZE",     "DATE",          "TIME",       "NOTES"};
    for (int i = 0; i < 17; ++i) h += std::string(keywords[i]) + "\n{" + std::to_string(i + 1) + "}\n";
    return h + "BEGIN\n\n";
}

// Each import replaces the sample document with a new, empty log in directories of its own and a
// form on it.
class LogImport : public SampleLog {
protected:
    // Imports a text into a new log; gives the records.
    bool Import(const std::string& text)
    {
        EXPECT_TRUE(testsupport::WriteFileBytes(dirs_.File("import.txt"), text));
        // One log is open at a time; the new one has directories of its own.
        doc_.reset();
        // An earlier import's log is closed too before the new one is made.
        fresh_.reset();
        freshDirs_ = std::make_unique<logtest::LogDirs>(true);
        fresh_ = std::make_unique<LogDocument>(freshDirs_->program, freshDirs_->user);  // File New
        // Declared before the form is built so it answers any dialog the form opens while being
        // made.
        fw::ScriptedDialogs none([](fw::Dialog&) { return fw::IDCANCEL; });  // the new log's list set-up
        // The form is held raw and never deleted here; it is left to the document, which deletes
        // its views.
        form_ = new ObsDialogView(*fresh_);
        fw::ScriptedFileDialogs files({dirs_.File("import.txt")});
        // Cleared so the box count sees only this import's messages.
        boxes_.Clear();
        return form_->SendCommand(ObsDialog::CM_IMPORT);
    }
    // The fixture's teardown hook closes the imported log as well.
    void TearDownLogs() override { fresh_.reset(); }
    // Records hold list ids; this gives the text an id stands for in the new log's header.
    std::string Text(std::int32_t list, std::int32_t id) { return fresh_->Header().ListById(list).TextForId(id); }

    std::unique_ptr<logtest::LogDirs> freshDirs_;
    std::unique_ptr<LogDocument> fresh_;
    ObsDialogView* form_ = nullptr;
};

TEST_F(LogImport, TheTabTableReadsBackAsTheSameRecords)
{
    LogReport report(*doc_);
    ASSERT_TRUE(report.ExportText(dirs_.File("table.txt")));
    std::string table = testsupport::ReadFileBytes(dirs_.File("table.txt"));
    // The export's first line names the columns; read after this header it would become an entry.
    table = table.substr(table.find('\n') + 1);  // the heading line is not an entry
    // Copies are taken because Import resets doc_ and destroys the sample document.
    const std::vector<ObsRecord> sample = doc_->Records();
    const ObsRecordHeader sampleHeader = doc_->Header();
    ASSERT_TRUE(Import(TableHeader() + table));
    EXPECT_EQ(boxes_.Count(), 0) << (boxes_.Count() ? boxes_.Last().text : "");
    ASSERT_EQ(fresh_->Records().size(), sample.size()) << "the new log's empty entry takes the first";
    EXPECT_EQ(form_->ControlText(ObsDialog::kCaption), "Notes - Record 7 - (7 of 7 Total Records)");
    for (std::size_t i = 0; i < sample.size(); ++i) {
        const ObsRecord& a = sample[i];
        const ObsRecord& b = fresh_->Records()[i];
        SCOPED_TRACE(a.name);
        EXPECT_EQ(b.name, a.name);
        EXPECT_EQ(b.crossRef, a.crossRef);
        EXPECT_EQ(b.notes, a.notes);
        EXPECT_EQ(b.constellation, a.constellation);
        EXPECT_EQ(b.time, a.time);
        EXPECT_NEAR(b.rightAscension, a.rightAscension, 1e-9);
        EXPECT_NEAR(b.declination, a.declination, 1e-9);
        EXPECT_NEAR(b.magnitude, a.magnitude, 1e-9);
        EXPECT_NEAR(b.size, a.size, 1e-9);
        // The two logs number their list entries independently, so each record's ids are compared
        // through the texts they stand for.
        const std::pair<std::int32_t, std::int32_t ObsRecord::*> lists[] = {
            {L::ObjectTypes, &ObsRecord::objectType},   {L::Telescopes, &ObsRecord::telescope},
            {L::Eyepieces, &ObsRecord::eyepiece},       {L::Filters, &ObsRecord::filter},
            {L::Locations, &ObsRecord::location},       {L::SkyDarkness, &ObsRecord::skyDarkness},
            {L::SkyTransparency, &ObsRecord::skyTransparency}, {L::SkyTurbulence, &ObsRecord::skyTurbulence}};
        for (const auto& l : lists)
            EXPECT_EQ(Text(l.first, b.*l.second), sampleHeader.ListById(l.first).TextForId(a.*l.second)) << l.first;
    }
}

TEST_F(LogImport, NamesLookUpTheCatalogueAndDefaultsFillTheRest)
{
    // Keywords are matched whatever their case; RA and Type at {0} name no column, so they come
    // from the catalogue, while Telescope gets a literal default for every entry.
    ASSERT_TRUE(Import("delimiter\n\t\nfields per entry\n1\nName\n{1}\nRA\n{0}\nType\n{0}\nTelescope\n"
                       "Finder 8x50\nBegin\n\nM 31\nNGC 7000\nComet Lemmon\n"));
    ASSERT_EQ(fresh_->RecordCount(), 3);
    const std::vector<ObsRecord>& r = fresh_->Records();
    const int m31 = NGC2000Indexes::RowIndex(NGC2000Indexes::ParseObjectName("M 31"));
    EXPECT_EQ(r[0].crossRef, m31);
    EXPECT_NEAR(r[0].rightAscension, NGCTable.ra[m31], 1e-5) << "the RA comes from the catalogue";
    EXPECT_EQ(Text(L::ObjectTypes, r[0].objectType), "galaxy");
    EXPECT_EQ(r[0].constellation, ConstellationNoComment) << "constellation: the default, the entry has an object";
    EXPECT_EQ(Text(L::Telescopes, r[2].telescope), "Finder 8x50");
    // Three records use the default telescope text, yet it enters the list once.
    EXPECT_EQ(fresh_->Header().ListById(L::Telescopes).Count(), 1) << "a default text is added once";
    EXPECT_EQ(r[2].crossRef, -1);
    EXPECT_EQ(r[2].constellation, ConstellationNoComment) << "no object, no position";
}

TEST_F(LogImport, AnEntryWithAPositionGetsItsConstellation)
{
    // Pipe delimited; RA and Dec may be hours, minutes, seconds with spaces, or plain numbers; the
    // first entry ends in CRLF and an empty line stands between the second and third entries.
    ASSERT_TRUE(Import("DELIMITER\n|\nFIELDS PER ENTRY\n3\nNAME\n{1}\nRA\n{2}\nDEC\n{3}\nBEGIN\n\n"
                       "Comet Lemmon|5 35 0|-5 23 0\r\nNova|0|10\n\nAt the pole|12|89.9\n"));
    ASSERT_EQ(fresh_->RecordCount(), 3);
    // 5h 35m, -5 23' lies in Orion, so the computed constellation is Ori.
    EXPECT_EQ(ConstellationAbbreviation(fresh_->Records()[0].constellation), std::string("Ori"));
    EXPECT_EQ(fresh_->Records()[1].constellation, ConstellationNoComment) << "RA 0 names no position";
    // RA 12h at declination 89.9 lies next to the pole, inside Ursa Minor.
    EXPECT_EQ(ConstellationAbbreviation(fresh_->Records()[2].constellation), std::string("UMi"));
}

TEST_F(LogImport, BadFilesAreSaidAndImportNothingPastTheError)
{
    // Each case gives an import text, the message box expected and the new log's record count
    // afterwards.
    const struct {
        std::string text;
        const char* message;  // "" when nothing is said
        int records;          // in the new log afterwards (its empty entry is 1)
    } cases[] = {
        {"DELIMITER\n\t\nCOLOUR\nred\n", "Error Reading Import log header line COLOUR", 1},
        {"DELIMITER\n   \nFIELDS PER ENTRY\n1\n", "Invalid Delimiter, try a tab or pipe (|)", 1},
        {"NAME\n{1}\nBEGIN\n\nM 31\n", "Invalid Fields Per Entry, give the number of fields in each line (1 to 254)", 1},
        {"FIELDS PER ENTRY\n2\nNAME\n{1}\nNOTES\n{2}\nBEGIN\n\nM 31\tfine\nM 33\nM 42\tlost\n",
         "Import stopped at line 10: it has fewer than 2 fields", 1},
        {"FIELDS PER ENTRY\n1\nNAME\n{1}\nBEGIN\n", "", 1},
        {"FIELDS PER ENTRY\n1\nNAME\n{1}\nEYEPIECE\nNagler|Pentax\nBEGIN\n\nM 31\n",
         "Invalid default for EYEPIECE \"Nagler|Pentax\": Options may be at most 49 characters long and may not "
         "contain \"|\"", 1},
        {"FIELDS PER ENTRY\n2\nNOTES\n{2}\nBEGIN\n\nM 31\t" + std::string(10 << 20, 'x') + "\nM 33\tok\n", "", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 60));
        Import(c.text);
        // An empty message means no box at all; the last case, a 10 MiB notes field, is read
        // without complaint and gives two records.
        EXPECT_EQ(boxes_.Count(), *c.message ? 1 : 0);
        // Guards Last(), which needs a box to have been shown.
        if (*c.message && boxes_.Count()) {
            EXPECT_EQ(boxes_.Last().text, c.message);
        }
        EXPECT_EQ(fresh_->RecordCount(), c.records);
        fresh_.reset();
    }
}

// Option texts the form refuses when typed ("|", more than 49 characters) are refused by an
// import too: the record takes no comment, the list stays clean, and the user is told once.
TEST_F(LogImport, OptionTextsTheFormRefusesAreRefusedAndSaid)
{
    // 49 characters is the longest text kept; the 50-character one is refused.
    const std::string longest(49, 'b');
    ASSERT_TRUE(Import("FIELDS PER ENTRY\n2\nNAME\n{1}\nTELESCOPE\n{2}\nBEGIN\n\n"
                       "M 31\t8|inch\nM 33\t" + std::string(50, 'a') + "\nM 42\t" + longest + "\n"));
    ASSERT_EQ(fresh_->RecordCount(), 3);
    const std::vector<ObsRecord>& r = fresh_->Records();
    EXPECT_EQ(Text(L::Telescopes, r[0].telescope), "(no comment)");
    EXPECT_EQ(Text(L::Telescopes, r[1].telescope), "(no comment)");
    EXPECT_EQ(Text(L::Telescopes, r[2].telescope), longest);
    // Neither refused text reached the telescope list.
    for (const CBentry& e : fresh_->Header().ListById(L::Telescopes).Entries())
        EXPECT_TRUE(CBdata::FitsTextForm(e.text)) << e.text;
    ASSERT_EQ(boxes_.Count(), 1);
    EXPECT_EQ(boxes_.Last().text,
              "2 options were left as (no comment), the first at line 9 (\"8|inch\"): Options may be at most 49 "
              "characters long and may not contain \"|\".");
}

// One import takes at most 8000 entries; the lines past them are counted and said.
TEST_F(LogImport, EntriesPastTheMostAreCountedAndSaid)
{
    std::string text = "FIELDS PER ENTRY\n1\nNAME\n{1}\nBEGIN\n\n";
    for (int i = 1; i <= ObsDialog::kMaxImportEntries + 3; ++i) text += "Star " + std::to_string(i) + (i % 2 ? "\n" : "\n\n");
    ASSERT_TRUE(Import(text));
    ASSERT_EQ(fresh_->RecordCount(), ObsDialog::kMaxImportEntries);
    // The last entry taken is Star 8000; the count stops at the most one import takes.
    EXPECT_EQ(fresh_->Records().back().name, "Star 8000");
    ASSERT_EQ(boxes_.Count(), 1);
    EXPECT_EQ(boxes_.Last().text,
              "Import stopped after 8000 entries, the most one import takes (line 12005): 3 lines were left out.");
}

// The reader alone: keywords, columns, defaults and a header that ends without BEGIN.
TEST(LogImportReader, HeaderLinesAndFields)
{
    // Spaces around a keyword and braces around the count are allowed; MAG names column 300,
    // beyond the 3 fields; SIZE and NOTES share column 2; LOCATION's default is given with spaces
    // around it.
    std::istringstream in("  delimiter \n;\nFIELDS PER ENTRY\n{3}\nMAG\n{300}\nSIZE\n{2}\nNOTES\n{2}\n"
                          "LOCATION\n  Back garden  \nBEGIN\n{1}\na;b;c;d\n");
    LogImportHeader h;
    std::string message;
    ASSERT_TRUE(h.Read(in, message)) << message;
    EXPECT_EQ(h.delimiter, ';');
    EXPECT_EQ(h.fieldsPerEntry, 3) << "the first run of digits";
    EXPECT_EQ(h.column[ObsField::Magnitude], LogImportHeader::kNoColumn) << "past any field: none";
    // Two fields on one column resolve to the higher field code, so NOTES wins over SIZE.
    EXPECT_EQ(h.CodeOfColumn(2), ObsField::Notes) << "the highest code of a shared column";
    EXPECT_EQ(h.CodeOfColumn(1), -1);
    // The default text is kept with its surrounding spaces trimmed.
    EXPECT_EQ(h.defaults[ObsField::Location], "Back garden");
    LogImportEntries entries(in, h);
    std::string a, b, c;
    ASSERT_TRUE(entries.BeginEntry());
    EXPECT_EQ(entries.LineNumber(), 15);
    // Passing true to the third read makes it take the rest of the line, delimiter included.
    ASSERT_TRUE(entries.ReadField(a, false) && entries.ReadField(b, false) && entries.ReadField(c, true));
    EXPECT_EQ(a + "|" + b + "|" + c, "a|b|c;d") << "the last field runs to the line's end";
    // The input has no line left, so no further entry begins.
    EXPECT_FALSE(entries.BeginEntry());
}

} // namespace
