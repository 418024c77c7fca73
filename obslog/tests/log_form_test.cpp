// The observing log's record form on the delivered "Sample.log", driven by control id: the
// caption, navigation that stores what was edited (in the document and its journal), notes with
// ">", a new choice offered to its list, the deletion mark, Escape's hint, and a new entry
// filled from the planner's current object.
#include "SampleLogFixture.h"

#include "astro/JulianDate.h"
#include "astro/ObsSite.h"
#include "catalog/CatalogueStrings.h"
#include "catalog/CatalogueTable.h"
#include "catalog/NGC2000Indexes.h"
#include "framework/gui/MessageBox.h"
#include "framework/stream/StringUtil.h"
#include "framework/testsupport/ScreenFit.h"
#include "framework/testsupport/Snapshot.h"
#include "framework/testsupport/TestSupport.h"
#include "globals/Globals.h"
#include "globals/ViewEvents.h"
#include "obslog/HdrDialog.h"
#include "obslog/LogDocument.h"
#include "obslog/NotesEdit.h"
#include "obslog/ObsField.h"
#include "obslog/ObsDialogView.h"
#include "framework/gui/DocManager.h"
#include "framework/gui/MDIChild.h"
#include "framework/gui/MDIClient.h"
#include "ui/LogErrors.h"
#include "ui/TurboComboBox.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

using V = ObsDialogView;
using logtest::LogDirs;

using LogForm = logtest::SampleLogForm;

// The planner's catalogue database, with the site and the moment it needs, installed in the
// program's globals while it lives.
struct CatalogueDatabase {
    testsupport::TempDir dir;
    ObsSite site;
    JulianDate now = JulianDate::FromCalendar(2026, 10, 11, 2, 30, 0);
    // The database is built once the site and the moment are in place.
    bool placed = (AppGlobals.site = &site, AppGlobals.now = &now, true);
    NGC2000Indexes db{Linked(dir.path())};
    CatalogueDatabase() { AppGlobals.database = &db; }
    ~CatalogueDatabase()
    {
        AppGlobals.database = nullptr;
        AppGlobals.site = nullptr;
        AppGlobals.now = nullptr;
    }
    static std::string Linked(const std::string& path)
    {
        testsupport::LinkProgramFiles(testsupport::ProgramDataDir("ngc2k.rsx"), path,
                                      {"ngc2k.rsx", "dreyer.rsx", "User/comname.txt"});
        return path;
    }
};

// The form on the screen, active, with the keyboard focus in one of its fields: as a user
// has it before typing.
void FocusField(QWidget& form, QWidget* field)
{
    if (!form.isActiveWindow()) {
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }
    field->setFocus(Qt::MouseFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), field);
}

// Replaces the text of the focused field with a typed one, key by key (a letter beyond ASCII
// as a keyboard that has its key sends it).
void Retype(const QString& text)
{
    QWidget* field = QApplication::focusWidget();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    for (const QChar c : text) {
        if (c.unicode() < 0x80) QTest::keyClick(field, c.toLatin1());
        else QTest::sendKeyEvent(QTest::Click, field, static_cast<Qt::Key>(c.toUpper().unicode()), QString(c), Qt::NoModifier);
    }
}

// The records of a log file as saved.
std::vector<ObsRecord> SavedRecords(const std::string& path)
{
    ObsRecordHeader header;
    RuravAvaviv filter;
    std::vector<ObsRecord> records;
    LogFile::Sink sink;
    sink.record = [&](std::int32_t, std::int32_t, const ObsRecord& r) { records.push_back(r); };
    EXPECT_EQ(LogFile::Decode(testsupport::ReadFileBytes(path), header, filter, sink).error, LogFile::Error::None);
    return records;
}

// A log document rebuilt, in a directory of its own, from the crash files as the program
// directory holds them now: what a crash at this moment would leave.
std::unique_ptr<LogDocument> RecoverAsAfterACrash(const LogDirs& from, const LogDirs& into)
{
    for (const char* name : {"LOGMDFY.TMP", "LOGHDR.TMP", "LOGHDR.~MP"}) {
        const std::string bytes = testsupport::ReadFileBytes(from.File(name));
        if (!bytes.empty()) {
            EXPECT_TRUE(testsupport::WriteFileBytes(into.File(name), bytes));
        }
    }
    return std::make_unique<LogDocument>(into.program, into.user);
}

TEST_F(LogForm, NavigationStoresWhatWasEdited)
{
    EXPECT_EQ(Caption(), "Notes - Record 1 - (1 of 7 Total Records)");
    EXPECT_EQ(view_->ControlText(ObsDialog::kName), "M 31");
    EXPECT_FALSE(view_->QueryCommand(CM_PREVIOUS).enabled);
    EXPECT_TRUE(view_->QueryCommand(CM_NEXT).enabled);
    EXPECT_FALSE(view_->QueryCommand(V::CM_FIND).enabled);

    // Untouched, moving stores nothing.
    const std::string journal = testsupport::ReadFileBytes(doc_->JournalPath());
    ASSERT_TRUE(view_->SendCommand(CM_NEXT));
    EXPECT_EQ(testsupport::ReadFileBytes(doc_->JournalPath()), journal) << "nothing edited, nothing journaled";
    EXPECT_EQ(Caption(), "Notes - Record 2 - (2 of 7 Total Records)");

    // Edited name and notes are stored on the next move, notes with ">" kept as "`".
    view_->SetControlText(ObsDialog::kName, "NGC 869 and NGC 884");
    view_->SetNotesText("a>b\nc");
    ASSERT_TRUE(view_->SendCommand(CM_LAST));
    EXPECT_EQ(doc_->Records()[1].name, "NGC 869 and NGC 884");
    EXPECT_EQ(doc_->Records()[1].notes, "a`b\nc");
    EXPECT_NE(testsupport::ReadFileBytes(doc_->JournalPath()), journal) << "the edit is journaled";
    EXPECT_EQ(Caption(), "Notes - Record 7 - (7 of 7 Total Records)");
    ASSERT_TRUE(view_->SendCommand(CM_FIRST));
    ASSERT_TRUE(view_->SendCommand(CM_NEXT));
    EXPECT_EQ(view_->NotesText(), "a>b\nc") << "shown again with \">\"";
    EXPECT_EQ(view_->WorkingCopy().rightAscension, doc_->Records()[1].rightAscension)
        << "an untouched value field keeps the record's exact value";
}

TEST_F(LogForm, ChoicesDeletionMarkAndEscape)
{
    // A telescope typed that is not on the list: No stores "(no comment)" and selects it.
    auto* telescope = view_->ControlAs<TurboComboBox>(ObsDialog::kTelescope);
    telescope->SetSelIndex(-1);
    telescope->SetText("Dob");
    {
        fw::ScriptedMessageBoxes no({fw::IDNO});
        view_->SendNotify(ObsDialog::kTelescope, fw::CBN_KILLFOCUS);
        ASSERT_EQ(no.Calls().size(), 1u);
        EXPECT_EQ(no.Calls()[0].text, "Add Dob to Options?");
        EXPECT_EQ(no.Calls()[0].title, "New Telescope Entry");
    }
    EXPECT_EQ(telescope->GetSelectedText(), "(no comment)");
    const long id = telescope->GetSelectedId();
    EXPECT_EQ(doc_->Header().ListById(ObsRecordHeader::Telescopes).TextForId(static_cast<std::int32_t>(id)),
              "(no comment)")
        << "the new entry is in the log's list";

    // The deletion mark, twice.
    {
        fw::ScriptedMessageBoxes boxes;
        ASSERT_TRUE(view_->SendCommand(CM_DELETEENTRY));
        EXPECT_EQ(boxes.Calls().at(0).title, "RECORD MARKED FOR DELETION");
        EXPECT_NE(Caption().find(" (Delete On Save)"), std::string::npos);
        EXPECT_EQ(view_->QueryCommand(CM_DELETEENTRY).check, fw::BF_CHECKED);
        ASSERT_TRUE(view_->SendCommand(CM_DELETEENTRY));
        EXPECT_EQ(boxes.Calls().size(), 1u) << "unmarking asks nothing";
        EXPECT_EQ(Caption().find(" (Delete On Save)"), std::string::npos);
    }

    // Escape never closes the form: it gives the hint, in a box without a caption (a hint is
    // no error).
    fw::ScriptedMessageBoxes hint;
    FocusField(*view_, view_->Control(ObsDialog::kName));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    ASSERT_EQ(hint.Calls().size(), 1u);
    EXPECT_EQ(hint.Calls()[0].text, "Choose the option File | Close to close the Log");
    EXPECT_EQ(hint.Calls()[0].title, "");
    EXPECT_EQ(hint.Calls()[0].style, fw::MB_OK);
    EXPECT_TRUE(view_->Result() == 0);
    EXPECT_TRUE(view_->isVisible());
}

// A log's lists also go out in its one-line text form, which holds no entry longer than 49
// bytes or with "|". An option box takes no more than that as the user types (55 characters
// give 49; 30 two-byte letters give 24), and what it holds is offered and comes back from the
// text form; a "|" typed is refused as the box is left, and the text stays in the box to be
// corrected, the record's choice as it was.
TEST_F(LogForm, AnOptionBoxHoldsWhatTheListsTextFormCanKeep)
{
    const QString accents(30, QChar(0xE9));
    const struct {
        QString typed;
        QString held;
        bool refused;
    } cases[] = {{QString(55, 'A'), QString(49, 'A'), false},
                 {accents, accents.left(24), false},
                 {"8|inch", "8|inch", true}};
    auto* telescope = view_->ControlAs<TurboComboBox>(ObsDialog::kTelescope);
    const CBdata& list = doc_->Header().ListById(ObsRecordHeader::Telescopes);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        const std::int32_t before = doc_->Records()[0].telescope;
        const std::string held = c.held.toStdString();
        fw::ScriptedMessageBoxes boxes({fw::IDYES});
        FocusField(*view_, telescope);
        Retype(c.typed);
        EXPECT_EQ(telescope->GetText(), held) << "the box holds no more than a list entry";
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(boxes.Count(), 1);
        EXPECT_EQ(boxes.Last().title, "New Telescope Entry");
        if (c.refused) {
            EXPECT_EQ(boxes.Last().text, TurboComboBox::kEntryRule);
            EXPECT_EQ(telescope->GetText(), held) << "the text stays to be corrected";
            EXPECT_EQ(telescope->GetSelIndex(), fw::CB_ERR);
            EXPECT_EQ(QApplication::focusWidget(), telescope);
            ASSERT_TRUE(view_->SendCommand(CM_NEXT));
            ASSERT_TRUE(view_->SendCommand(CM_PREVIOUS));
            EXPECT_EQ(doc_->Records()[0].telescope, before) << "the record keeps its choice";
            continue;
        }
        EXPECT_EQ(boxes.Last().text, "Add " + held + " to Options?");
        ASSERT_TRUE(view_->SendCommand(CM_NEXT));
        ASSERT_TRUE(view_->SendCommand(CM_PREVIOUS));
        const std::int32_t stored = doc_->Records()[0].telescope;
        EXPECT_EQ(list.TextForId(stored), held);
        // What the list holds, its text form holds too.
        std::ostringstream out;
        list.WriteText(out);
        std::istringstream in(out.str());
        CBdata back;
        back.ReadText(in);
        ASSERT_EQ(back.TextReadState(), 1);
        EXPECT_EQ(back.TextForId(stored), held);
        EXPECT_EQ(back.Count(), list.Count());
    }
}

TEST_F(LogForm, TransferFromThePlannerFillsANewEntry)
{
    CatalogueDatabase catalogue;
    NGC2000Indexes& db = catalogue.db;
    db.SetTemporaryObject(NGC2000Indexes::ParseObjectName("M 57"));
    const auto typeText = [&](std::int32_t id) {
        return doc_->Header().ListById(ObsRecordHeader::ObjectTypes).TextForId(id);
    };
    {
        fw::ScriptedMessageBoxes boxes({fw::IDYES});
        doc_->NotifyViews(vnAppEvent, aeTransferToLog);
        for (const auto& call : boxes.Calls()) ADD_FAILURE() << "asked: " << call.text;
    }
    EXPECT_EQ(doc_->RecordCount(), 8);
    const ObsRecord& added = doc_->Records().back();
    EXPECT_EQ(fw::ToLowerAscii(typeText(added.objectType)), "planetary nebula") << "the list's own entry";
    EXPECT_EQ(added.name.rfind("NGC 6720", 0), 0u) << added.name;
    EXPECT_EQ(added.crossRef, NGC2000Indexes::RowIndex(NGC2000Indexes::ParseObjectName("NGC 6720")));
    EXPECT_NEAR(added.rightAscension, 18.89, 0.01);
    EXPECT_NEAR(added.declination, 33.03, 0.01);
    EXPECT_NE(added.notes.find("can be found on SkyAtlas Chart"), std::string::npos);
    EXPECT_NE(added.notes.find("Dreyer described this object as"), std::string::npos);
    EXPECT_EQ(Caption(), "Notes - Record 8 - (8 of 8 Total Records)");
    view_->resize(view_->sizeHint());
    testsupport::SaveDialogSnapshot(*view_, "log_form.png");

    // A type the log's list lacks comes with the object too, and joins the list, unasked:
    // a question answered No used to leave the new record without a type.
    const ObjectId orion = NGC2000Indexes::ParseObjectName("M 42");
    const std::string orionType = fw::ToLowerAscii(ObjectTypeText(db.GetObjectData(orion).type));
    for (const CBentry& entry : doc_->Header().ListById(ObsRecordHeader::ObjectTypes).Entries())
        ASSERT_NE(fw::ToLowerAscii(entry.text), orionType) << "the sample's list lacks the type";
    db.SetTemporaryObject(orion);
    {
        fw::ScriptedMessageBoxes boxes({fw::IDNO});
        doc_->NotifyViews(vnAppEvent, aeTransferToLog);
        for (const auto& call : boxes.Calls()) ADD_FAILURE() << "asked: " << call.text;
    }
    ASSERT_EQ(doc_->RecordCount(), 9);
    EXPECT_EQ(typeText(doc_->Records().back().objectType), orionType);
    doc_.reset();
}

// Log > New Entry with the keyboard in any field of the form: the focus goes to Name with
// "New Entry..." selected, so the object's name typed at once replaces it, and the box the
// focus left neither asks nor changes.
TEST_F(LogForm, ANewEntryTakesTheTypingInItsName)
{
    for (const int from : {ObsDialog::kTelescope, ObsDialog::kNotes, ObsDialog::kName}) {
        SCOPED_TRACE(from);
        const std::int32_t telescopes = doc_->Header().ListById(ObsRecordHeader::Telescopes).Count();
        fw::ScriptedMessageBoxes asked;
        FocusField(*view_, view_->Control(from));
        ASSERT_TRUE(view_->SendCommand(CM_NEWENTRY));
        EXPECT_EQ(QApplication::focusWidget(), view_->Control(ObsDialog::kName));
        QTest::keyClicks(QApplication::focusWidget(), "Veil Nebula");
        EXPECT_EQ(view_->ControlText(ObsDialog::kName), "Veil Nebula");
        EXPECT_EQ(view_->ControlText(ObsDialog::kTelescope), "");
        ASSERT_TRUE(view_->SendCommand(CM_PREVIOUS));
        EXPECT_EQ(doc_->Records().back().name, "Veil Nebula");
        EXPECT_EQ(asked.Count(), 0) << asked.Last().text;
        EXPECT_EQ(doc_->Header().ListById(ObsRecordHeader::Telescopes).Count(), telescopes);
    }
}

// Tab and Shift+Tab move on from the notes as from every other field of the form, and type no
// tab character into them.
TEST_F(LogForm, TabMovesOnFromTheNotes)
{
    auto* notes = view_->Control(ObsDialog::kNotes);
    for (const Qt::KeyboardModifier shift : {Qt::NoModifier, Qt::ShiftModifier}) {
        SCOPED_TRACE(shift == Qt::ShiftModifier ? "Shift+Tab" : "Tab");
        FocusField(*view_, notes);
        QTest::keyClick(notes, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(notes, "x");
        QTest::keyClick(notes, Qt::Key_Tab, shift);
        EXPECT_NE(QApplication::focusWidget(), notes);
        EXPECT_EQ(view_->NotesText().find('\t'), std::string::npos) << view_->NotesText();
    }
    // Shift+Tab goes back to the field before the notes.
    EXPECT_EQ(QApplication::focusWidget(), view_->Control(ObsDialog::kTransparency));
}

// The log window's title is the log's name, as the document gives it to its views, whatever
// record the form shows: it tells two open logs apart on their title bars and in the Window
// menu. The record's caption is the form's own.
TEST_F(LogForm, TheWindowKeepsTheLogsName)
{
    doc_->SetTitle(doc_->GetTitle());
    ASSERT_EQ(view_->windowTitle().toStdString(), "Sample.log");
    for (const int command : {CM_NEXT, CM_LAST, CM_NEWENTRY, CM_FIRST}) {
        ASSERT_TRUE(view_->SendCommand(command));
        EXPECT_EQ(view_->windowTitle().toStdString(), "Sample.log") << Caption();
    }
    EXPECT_EQ(Caption(), "Notes - Record 1 - (1 of 8 Total Records)");
}

// Save writes what the form shows, whether or not the form has moved on: the typed
// observation, not the "New Entry..." placeholder; and the typed edit makes the log one to save.
TEST_F(LogForm, SaveWritesWhatTheFormShows)
{
    EXPECT_FALSE(doc_->IsDirty()) << "an untouched form holds nothing to save";
    view_->SetNotesText("seen again in the 80 mm");
    EXPECT_TRUE(doc_->IsDirty()) << "an edit not yet stored is something to save";
    EXPECT_TRUE(view_->QueryCommand(fw::CM_FILESAVE).enabled);

    ASSERT_TRUE(view_->SendCommand(CM_NEWENTRY));
    EXPECT_EQ(doc_->Records()[0].notes, "seen again in the 80 mm");
    view_->SetControlText(ObsDialog::kName, "Veil Nebula");
    view_->SendNotify(ObsDialog::kName, fw::EN_KILLFOCUS);  // no catalogue object: asks nothing
    view_->SetNotesText("faint arcs with the OIII filter");
    ASSERT_TRUE(doc_->Commit());
    const std::vector<ObsRecord> saved = SavedRecords(dirs_.File("Sample.log"));
    ASSERT_EQ(saved.size(), 8u);
    EXPECT_EQ(saved.back().name, "Veil Nebula");
    EXPECT_EQ(saved.back().notes, "faint arcs with the OIII filter");
    EXPECT_FALSE(doc_->IsDirty());
    EXPECT_FALSE(view_->QueryCommand(fw::CM_FILESAVE).enabled);
}

// A telescope added from the form reaches the recovery header at once: after a crash the
// record that names it still has its text. The rebuilt log is saved only under a new name.
TEST_F(LogForm, ListEntryAddedByTheFormThenACrash)
{
    view_->SetNotesText("the journal starts here");
    ASSERT_TRUE(view_->SendCommand(CM_NEXT));
    auto* telescope = view_->ControlAs<TurboComboBox>(ObsDialog::kTelescope);
    telescope->SetSelIndex(-1);
    telescope->SetText("12-inch Dobsonian");
    {
        fw::ScriptedMessageBoxes yes({fw::IDYES});
        view_->SendNotify(ObsDialog::kTelescope, fw::CBN_KILLFOCUS);
    }
    const auto id = static_cast<std::int32_t>(telescope->GetSelectedId());
    EXPECT_TRUE(doc_->IsDirty());
    ASSERT_TRUE(view_->SendCommand(CM_NEXT));
    ASSERT_EQ(doc_->Records()[1].telescope, id);

    LogDirs crashed;
    const std::unique_ptr<LogDocument> recovered = RecoverAsAfterACrash(dirs_, crashed);
    ASSERT_TRUE(recovered->IsRecovering());
    EXPECT_EQ(recovered->Records()[0].notes, "the journal starts here");
    EXPECT_EQ(recovered->Records()[1].telescope, id);
    EXPECT_EQ(recovered->Header().ListById(ObsRecordHeader::Telescopes).TextForId(id), "12-inch Dobsonian");

    auto* view = new ObsDialogView(*recovered);
    EXPECT_FALSE(view->QueryCommand(fw::CM_FILESAVE).enabled) << "Save is off in a rebuilt log";
}

// An entry the list set-up adds to the log's lists, with nothing stored since the log was
// opened, is as safe from a crash as a stored record.
TEST_F(LogForm, ListSetUpEntryWithNothingStoredThenACrash)
{
    ASSERT_TRUE(testsupport::ReadFileBytes(doc_->JournalPath()).empty()) << "nothing journaled yet";
    {
        fw::ScriptedDialogs dialogs([](fw::Dialog& d) {
            auto* field = d.ControlAs<fw::ComboBox>(HdrDialog::kField);
            field->SetSelIndex(field->FindItemData(ObsRecordHeader::Eyepieces));
            d.SendNotify(HdrDialog::kField, fw::CBN_SELCHANGE);
            d.ControlAs<TurboComboBox>(HdrDialog::kCurrent)->SetText("13mm Ethos");
            d.SendNotify(HdrDialog::kCurrent, fw::CBN_KILLFOCUS);
            d.PressButton(fw::IDOK);
            return fw::IDCANCEL;
        });
        ASSERT_TRUE(view_->SendCommand(ObsDialog::CM_LOGCONFIG));
    }
    LogDirs crashed;
    const std::unique_ptr<LogDocument> recovered = RecoverAsAfterACrash(dirs_, crashed);
    ASSERT_TRUE(recovered->IsRecovering());
    EXPECT_FALSE(recovered->IsPartialRecovery());
    EXPECT_EQ(recovered->RecordCount(), doc_->RecordCount());
    const CBdata& eyepieces = recovered->Header().ListById(ObsRecordHeader::Eyepieces);
    EXPECT_TRUE(std::any_of(eyepieces.Entries().begin(), eyepieces.Entries().end(),
                            [](const CBentry& e) { return e.text == "13mm Ethos"; }));
}

// The notes hold at most 2000 characters: typing stops there, a longer paste is refused with
// a message, and longer notes from a log file are kept whole unless the user edits them.
TEST_F(LogForm, NotesHoldAtMostTheirLimit)
{
    auto* notes = view_->ControlAs<NotesEdit>(ObsDialog::kNotes);
    ASSERT_NE(notes, nullptr);
    view_->SetNotesText(std::string(1990, 'n'));
    notes->moveCursor(QTextCursor::End);
    {
        fw::ScriptedMessageBoxes boxes;
        QGuiApplication::clipboard()->setText(QString(20, 'p'));
        notes->paste();
        ASSERT_EQ(boxes.Count(), 1);
        EXPECT_NE(boxes.Last().text.find("at most 2000 characters"), std::string::npos) << boxes.Last().text;
        EXPECT_EQ(view_->NotesText().size(), 1990u) << "nothing pasted";
        QGuiApplication::clipboard()->setText(QString(10, 'p'));
        notes->paste();
        EXPECT_EQ(boxes.Count(), 1);
        EXPECT_EQ(view_->NotesText().size(), 2000u);
    }
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QApplication::sendEvent(notes, &key);
    EXPECT_EQ(view_->NotesText().size(), 2000u) << "typing stops at the limit";
    ASSERT_TRUE(view_->SendCommand(CM_NEXT));
    EXPECT_EQ(doc_->Records()[0].notes.size(), 2000u);

    // Notes longer than the limit, from a log file, are shown whole: viewing them keeps
    // them, and an edit may shorten them but never cuts their tail.
    ObsRecord longNotes = doc_->Records()[2];
    longNotes.notes = std::string(2999, 'l') + "T";
    ASSERT_TRUE(doc_->ApplyRecord(longNotes, false));
    ASSERT_TRUE(view_->SendCommand(CM_NEXT));
    EXPECT_EQ(view_->NotesText(), longNotes.notes);
    ASSERT_TRUE(view_->SendCommand(CM_NEXT));
    EXPECT_EQ(doc_->Records()[2].notes, longNotes.notes);
    ASSERT_TRUE(view_->SendCommand(CM_PREVIOUS));
    FocusField(*view_, notes);
    QTest::keyClick(notes, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(notes, Qt::Key_Delete);
    QTest::keyClicks(notes, "ab");
    EXPECT_EQ(view_->NotesText().size(), 2999u) << "a long note does not grow";
    ASSERT_TRUE(view_->SendCommand(CM_NEXT));
    EXPECT_EQ(doc_->Records()[2].notes, std::string(2998, 'l') + "T");

    // The limit counts characters: 1,200 characters beyond the basic plane fit.
    view_->SetNotesText("");
    const QString emoji = QString::fromUcs4(std::u32string(1200, U'\U0001F52D').c_str(), 1200);
    {
        fw::ScriptedMessageBoxes boxes;
        QGuiApplication::clipboard()->setText(emoji);
        notes->paste();
        EXPECT_EQ(boxes.Count(), 0);
    }
    EXPECT_EQ(QString::fromStdString(view_->NotesText()), emoji);
}

// The form's trace lines in the debug log, and the catalogue's list of the log's objects
// (list 2) kept at the log's count and cursor while the planner's own list stays selected.
TEST_F(LogForm, DebugLinesAndTheCatalogueLogList)
{
    testsupport::TempDir temp;
    DebugLog().Reset(temp.file("debug.txt"));
    {
        std::unique_ptr<LogDocument> other = Open(dirs_.File("Sample.log"));
        new ObsDialogView(*other);
    }
    DebugLog().Reset(dirs_.File("debug.txt"));
    std::ifstream in(temp.file("debug.txt"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    EXPECT_EQ(lines, (std::vector<std::string>{"Constructing ObsDialog - ", "ObsDialog - Constructed",
                                               "Constructing Dialog View - ", "Destructing Dialog View",
                                               "Destructing ObsDialog - ", "ObsDialog - Destructed"}));

    CatalogueDatabase catalogue;
    NGC2000Indexes& db = catalogue.db;
    db.SelectList(Browser::kObservingList);
    ASSERT_TRUE(view_->SendCommand(CM_NEXT));
    ASSERT_TRUE(view_->SendCommand(CM_NEXT));
    EXPECT_EQ(db.CountOf(Browser::kLogList), 7);
    EXPECT_EQ(db.IndexOf(Browser::kLogList), 2);
    EXPECT_EQ(db.Selected(), Browser::kObservingList);
}

// A text typed into an option box and left with Tab is offered to the box's list; the answer
// decides what the list and the record keep: Yes the typed entry, No "(no comment)". Cancel
// goes back to the box with the text; a second Cancel as the form moves on leaves the list and
// the record's choice as they were.
TEST_F(LogForm, ATypedOptionIsOfferedToItsListInEveryBox)
{
    using H = ObsRecordHeader;
    const struct {
        int id;
        const char* caption;
        std::int32_t list;
        std::int32_t ObsRecord::*field;
    } boxes[] = {
        {ObsDialog::kLocation, "New Location Entry", H::Locations, &ObsRecord::location},
        {ObsDialog::kTelescope, "New Telescope Entry", H::Telescopes, &ObsRecord::telescope},
        {ObsDialog::kEyepiece, "New Eyepiece Entry", H::Eyepieces, &ObsRecord::eyepiece},
        {ObsDialog::kFilter, "New Eyepiece Filter Entry", H::Filters, &ObsRecord::filter},
        {ObsDialog::kType, "New Object Type Entry", H::ObjectTypes, &ObsRecord::objectType},
        {ObsDialog::kDarkness, "New Sky Darkness Entry", H::SkyDarkness, &ObsRecord::skyDarkness},
        {ObsDialog::kTurbulence, "New Sky Turbulence Entry", H::SkyTurbulence, &ObsRecord::skyTurbulence},
        {ObsDialog::kTransparency, "New Sky Transparency Entry", H::SkyTransparency, &ObsRecord::skyTransparency},
    };
    const auto holds = [](const CBdata& list, const std::string& text) {
        for (const CBentry& e : list.Entries())
            if (e.text == text) return true;
        return false;
    };
    for (const auto& b : boxes) {
        for (const int answer : {fw::IDCANCEL, fw::IDYES, fw::IDNO}) {
            const std::string typed = "8-inch SCT, " + std::to_string(answer);
            SCOPED_TRACE(std::string(b.caption) + ": " + typed);
            auto* box = view_->ControlAs<TurboComboBox>(b.id);
            const std::int32_t before = doc_->Records()[0].*b.field;
            const std::int32_t countBefore = doc_->Header().ListById(b.list).Count();
            ASSERT_EQ(view_->WorkingCopy().number, doc_->Records()[0].number);

            fw::ScriptedMessageBoxes asked({answer});
            FocusField(*view_, box);
            Retype(QString::fromStdString(typed));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            ASSERT_EQ(asked.Count(), 1);
            EXPECT_EQ(asked.Last().text, "Add " + typed + " to Options?");
            EXPECT_EQ(asked.Last().title, b.caption);
            EXPECT_EQ(asked.Last().style, fw::MB_YESNOCANCEL | fw::MB_ICONQUESTION);
            if (answer == fw::IDCANCEL) {
                EXPECT_EQ(QApplication::focusWidget(), box);
                EXPECT_EQ(box->GetText(), typed);
                asked.Answer(fw::IDCANCEL);
            }

            // Stored when the form moves on, and shown again when it comes back.
            ASSERT_TRUE(view_->SendCommand(CM_NEXT));
            ASSERT_TRUE(view_->SendCommand(CM_PREVIOUS));
            EXPECT_EQ(asked.Count(), answer == fw::IDCANCEL ? 2 : 1) << "asked once for each leaving";
            const CBdata& list = doc_->Header().ListById(b.list);
            const std::int32_t stored = doc_->Records()[0].*b.field;
            if (answer == fw::IDYES) {
                EXPECT_EQ(list.TextForId(stored), typed);
                EXPECT_EQ(list.Count(), countBefore + 1);
            } else if (answer == fw::IDNO) {
                EXPECT_EQ(list.TextForId(stored), ObsDialog::kNoComment);
                EXPECT_FALSE(holds(list, typed));
            } else {
                EXPECT_EQ(stored, before);
                EXPECT_EQ(list.Count(), countBefore);
                EXPECT_FALSE(holds(list, typed));
            }
            EXPECT_EQ(box->GetText(), list.IndexOfId(stored) >= 0 ? list.TextForId(stored) : "");
        }
    }
}

// A typed text that is an entry of the list already (letter case aside) is that entry:
// nothing is asked, also when the form is stored with the focus still in the box.
TEST_F(LogForm, ATypedEntryOfTheListIsSelectedUnasked)
{
    auto* telescope = view_->ControlAs<TurboComboBox>(ObsDialog::kTelescope);
    const CBdata& list = doc_->Header().ListById(ObsRecordHeader::Telescopes);
    std::string other;
    for (const CBentry& e : list.Entries())
        if (e.id != doc_->Records()[0].telescope && !e.text.empty()) other = e.text;
    ASSERT_FALSE(other.empty());
    fw::ScriptedMessageBoxes asked;
    FocusField(*view_, telescope);
    Retype(QString::fromStdString(fw::ToLowerAscii(other)));
    ASSERT_TRUE(view_->SendCommand(CM_NEXT));
    EXPECT_EQ(asked.Count(), 0);
    EXPECT_EQ(list.TextForId(doc_->Records()[0].telescope), other);
}

// The focus still in a box with a typed text when the form is stored (a menu command or its
// key): the text is offered all the same, not dropped.
TEST_F(LogForm, ATypedOptionIsOfferedWhenTheFormIsStoredWithTheFocusInItsBox)
{
    auto* telescope = view_->ControlAs<TurboComboBox>(ObsDialog::kTelescope);
    fw::ScriptedMessageBoxes asked({fw::IDYES});
    FocusField(*view_, telescope);
    Retype("8-inch SCT");
    ASSERT_TRUE(doc_->Commit());
    ASSERT_EQ(asked.Count(), 1);
    EXPECT_EQ(asked.Last().text, "Add 8-inch SCT to Options?");
    const std::vector<ObsRecord> saved = SavedRecords(dirs_.File("Sample.log"));
    EXPECT_EQ(doc_->Header().ListById(ObsRecordHeader::Telescopes).TextForId(saved.at(0).telescope), "8-inch SCT");
}

// A box the user empties of its record's choice says no comment when the form is stored with
// the focus still in it (a save, or a step to the next record), as leaving the box does; the
// form counts as changed, so that closing it asks.
TEST_F(LogForm, AnOptionEmptiedByTheUserIsStoredAsNoCommentWhereverTheFocusIs)
{
    const struct {
        bool save;
        int box;
        std::int32_t list;
        std::int32_t ObsRecord::*number;
    } cases[] = {
        {true, ObsDialog::kTelescope, ObsRecordHeader::Telescopes, &ObsRecord::telescope},
        {false, ObsDialog::kEyepiece, ObsRecordHeader::Eyepieces, &ObsRecord::eyepiece},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.save ? "saved" : "next record");
        const CBdata& list = doc_->Header().ListById(c.list);
        const ObsRecord first = doc_->FirstRecord();
        view_->ShowRecord(first);
        ASSERT_NE(list.TextForId(first.*c.number), "(no comment)");
        auto* box = view_->ControlAs<TurboComboBox>(c.box);
        fw::ScriptedMessageBoxes asked;
        FocusField(*view_, box);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Backspace);
        ASSERT_EQ(box->GetText(), "");
        EXPECT_TRUE(view_->FormDiffers());
        if (c.save) {
            ASSERT_TRUE(doc_->Commit());
            EXPECT_EQ(list.TextForId(SavedRecords(dirs_.File("Sample.log")).at(0).*c.number), "(no comment)");
        } else {
            ASSERT_TRUE(view_->SendCommand(CM_NEXT));
        }
        EXPECT_EQ(asked.Count(), 0);
        EXPECT_EQ(list.TextForId(doc_->Records()[0].*c.number), "(no comment)");
    }
}

// A record whose telescope, eyepiece or filter id is no entry of its list (0, the default of
// older logs; -1; an entry lost), or whose constellation is none of the 89, shows nothing in
// those boxes, and moving past it keeps its values: not the choices of the record shown before.
TEST_F(LogForm, AnIdNotInItsListShowsNothingAndIsKept)
{
    const int ids[] = {ObsDialog::kTelescope, ObsDialog::kEyepiece, ObsDialog::kFilter, ObsDialog::kConstellation};
    for (const std::int32_t id : {0, -1, 999}) {
        SCOPED_TRACE(id);
        ObsRecord odd = doc_->Records()[1];
        odd.telescope = odd.eyepiece = odd.filter = id;
        odd.constellation = 200 + id;
        ASSERT_TRUE(doc_->ApplyRecord(odd, false));
        view_->ShowRecord(doc_->FirstRecord());
        for (const int box : ids) ASSERT_NE(view_->ControlAs<fw::ComboBox>(box)->GetSelIndex(), fw::CB_ERR);
        const std::string journal = testsupport::ReadFileBytes(doc_->JournalPath());

        ASSERT_TRUE(view_->SendCommand(CM_NEXT));
        for (const int box : ids) {
            EXPECT_EQ(view_->ControlAs<fw::ComboBox>(box)->GetSelIndex(), fw::CB_ERR);
            EXPECT_EQ(view_->ControlAs<fw::ComboBox>(box)->GetText(), "");
        }
        EXPECT_FALSE(view_->FormDiffers()) << "the form holds nothing to store";
        ASSERT_TRUE(view_->SendCommand(CM_NEXT));
        const ObsRecord& kept = doc_->Records()[1];
        EXPECT_EQ(kept.telescope, id);
        EXPECT_EQ(kept.eyepiece, id);
        EXPECT_EQ(kept.filter, id);
        EXPECT_EQ(kept.constellation, 200 + id);
        EXPECT_EQ(testsupport::ReadFileBytes(doc_->JournalPath()), journal) << "nothing stored";
    }
}

// Names are cut at characters, never inside one, and viewing a record never changes it: 40
// "é" are 80 bytes; a name longer than the field (from a file) stays whole while untouched.
TEST_F(LogForm, NamesKeepWholeCharactersAndViewingChangesNothing)
{
    std::string accents;
    for (int i = 0; i < 40; ++i) accents += "\xC3\xA9";
    const std::string longName = "NGC 7000 " + std::string(100, 'x');
    for (const std::string& name : {accents, longName}) {
        SCOPED_TRACE(name);
        ObsRecord named = doc_->Records()[1];
        named.name = name;
        ASSERT_TRUE(doc_->ApplyRecord(named, false));
        view_->ShowRecord(doc_->FirstRecord());
        const std::string journal = testsupport::ReadFileBytes(doc_->JournalPath());
        ASSERT_TRUE(view_->SendCommand(CM_NEXT));
        ASSERT_TRUE(view_->SendCommand(CM_NEXT));
        ASSERT_TRUE(view_->SendCommand(CM_FIRST));
        EXPECT_EQ(doc_->Records()[1].name, name);
        EXPECT_EQ(testsupport::ReadFileBytes(doc_->JournalPath()), journal) << "viewing journals nothing";
    }

    // Typed, the 40 characters are stored whole.
    ASSERT_TRUE(view_->SendCommand(CM_NEXT));
    FocusField(*view_, view_->Control(ObsDialog::kName));
    Retype(QString(40, QChar(0xE9)));
    ASSERT_TRUE(view_->SendCommand(CM_NEXT));
    EXPECT_EQ(doc_->Records()[1].name, accents);
}

// A save drops the records marked for deletion; the form then shows a record the log holds,
// an edit of it reaches the file at the next save, and Delete Entry marks it.
TEST_F(LogForm, AfterASaveDropsMarkedRecordsTheFormShowsAHeldRecord)
{
    ASSERT_TRUE(view_->SendCommand(CM_NEXT));
    const std::int32_t marked = view_->WorkingCopy().number;
    const std::int32_t following = doc_->Records()[2].number;
    ASSERT_TRUE(view_->SendCommand(CM_DELETEENTRY));
    ASSERT_TRUE(doc_->Commit());
    ASSERT_EQ(doc_->RecordCount(), 6);
    EXPECT_EQ(view_->WorkingCopy().number, following) << "the record that followed the removed one";
    EXPECT_EQ(Caption(), "Notes - Record " + std::to_string(following) + " - (2 of 6 Total Records)");
    EXPECT_FALSE(doc_->IsDirty());
    EXPECT_FALSE(view_->QueryCommand(fw::CM_FILESAVE).enabled);

    FocusField(*view_, view_->Control(ObsDialog::kName));
    Retype("Double Cluster");
    ASSERT_TRUE(doc_->Commit());
    bool found = false;
    for (const ObsRecord& r : SavedRecords(dirs_.File("Sample.log"))) {
        EXPECT_NE(r.number, marked);
        if (r.number == following) found = r.name == "Double Cluster";
    }
    EXPECT_TRUE(found) << "the typed name is in the file";

    fw::ScriptedMessageBoxes boxes;
    ASSERT_TRUE(view_->SendCommand(CM_DELETEENTRY));
    EXPECT_EQ(boxes.Count(), 1);
    EXPECT_TRUE(doc_->Records()[1].IsMarkedForDeletion());
    EXPECT_NE(Caption().find(" (Delete On Save)"), std::string::npos);
}

// With the filter on, a save that drops the shown record moves on to the next record that
// passes the filter; a save that drops the last such record switches the filter off.
TEST_F(LogForm, AfterASaveDropsMarkedRecordsTheFilteredFormShowsAPassingRecord)
{
    doc_->Filter().criteria = RuravAvaviv::ByName;
    doc_->Filter().nameText = "M 4";  // M 45 and M 42, records 3 and 4
    doc_->Filter().active = 1;
    doc_->ApplyFilter();
    view_->ShowRecord(doc_->FirstRecord());
    ASSERT_EQ(Caption(), "Notes - Record 3 - (1 of 2 Filtered Records)");
    ASSERT_TRUE(view_->SendCommand(CM_DELETEENTRY));
    ASSERT_TRUE(doc_->Commit());
    EXPECT_EQ(Caption(), "Notes - Record 4 - (1 of 1 Filtered Records)");
    ASSERT_TRUE(view_->SendCommand(CM_DELETEENTRY));
    ASSERT_TRUE(doc_->Commit());
    EXPECT_EQ(doc_->Filter().active, 0);
    EXPECT_EQ(Caption(), "Notes - Record 5 - (3 of 5 Total Records)");
}


// What the user sees of an option box: "=text" for a selected entry, "~text" for a text that
// is no selection (typed, or nothing).
std::string BoxShows(ObsDialog& form, int id)
{
    const auto* box = form.ControlAs<TurboComboBox>(id);
    return (box->GetSelIndex() >= 0 ? "=" : "~") + box->GetText();
}

// The control of the form that holds the keyboard focus; 0 when none does.
int FocusedControl(ObsDialog& form)
{
    QWidget* focus = QApplication::focusWidget();
    for (const int id : form.ControlIds())
        if (QWidget* control = form.Control(id); control && focus && (control == focus || control->isAncestorOf(focus)))
            return id;
    return 0;
}

// The user leaves a box (or stays in it) by a key or a click into another field.
struct Leave {
    enum How { Tab, Enter, Click } how;
    int to = 0;  // the field clicked
};

// The focus walks from an option box to another field of a new entry, by Tab, Enter or a
// click, with and without a typed text, answering the question each way. Each walk runs in a
// process of its own, so that a form that recursed into a stack overflow fails its case, not
// the suite. Each ends with at most one question per box left, the boxes as answered (and
// the record stored so), and the focus where the user sent it.
TEST_F(LogForm, TheFocusWalksThroughTheOptionBoxesAsTheUserSendsIt)
{
    CatalogueDatabase catalogue;
    catalogue.db.SetTemporaryObject(NGC2000Indexes::ParseObjectName("M 57"));
    enum Start { NewEntry, Transfer };
    constexpr int L = ObsDialog::kLocation, T = ObsDialog::kTelescope, Y = ObsDialog::kType;
    constexpr int N = ObsDialog::kNotes;
    constexpr Leave tab{Leave::Tab}, enter{Leave::Enter};
    const struct Walk {
        const char* what;
        Start start;
        int from;            // the box the user clicks into first
        const char* typed;   // and types into ("" nothing)
        std::vector<Leave> leaves;
        std::vector<int> answers;
        // Expected: the questions asked, the field with the focus, what the box left and the
        // telescope box show, and the text of the entry the record stores for the box left
        // ("" none).
        int questions;
        int focus;
        const char* fromShows;
        const char* telescopeShows;
        const char* stored;
    } walks[] = {
        {"empty, click", NewEntry, L, "", {{Leave::Click, T}}, {}, 0, T, "=(no comment)", "~", "(no comment)"},
        {"empty, Tab", NewEntry, L, "", {tab}, {}, 0, T, "=(no comment)", "~", "(no comment)"},
        {"transferred, empty, click", Transfer, L, "", {{Leave::Click, T}}, {},
         0, T, "=(no comment)", "~", "(no comment)"},
        {"transferred, empty, Tab", Transfer, L, "", {tab}, {}, 0, T, "=(no comment)", "~", "(no comment)"},
        {"typed, Tab, Yes", NewEntry, L, "Meadow", {tab}, {fw::IDYES}, 1, T, "=Meadow", "~", "Meadow"},
        {"typed, Tab, No", NewEntry, L, "Meadow", {tab}, {fw::IDNO}, 1, T, "=(no comment)", "~", "(no comment)"},
        {"typed, click, Yes", NewEntry, L, "Meadow", {{Leave::Click, T}}, {fw::IDYES}, 1, T, "=Meadow", "~", "Meadow"},
        {"typed, click, Cancel", NewEntry, L, "Meadow", {{Leave::Click, T}}, {fw::IDCANCEL}, 1, L, "~Meadow", "~", ""},
        {"typed, Tab, Cancel, Tab, Yes", NewEntry, L, "Meadow", {tab, tab}, {fw::IDCANCEL, fw::IDYES},
         2, T, "=Meadow", "~", "Meadow"},
        {"type typed, click in the notes, Yes", NewEntry, Y, "Dark nebula", {{Leave::Click, N}}, {fw::IDYES},
         1, N, "=Dark nebula", "~", "Dark nebula"},
        {"telescope typed, Tab, Yes", NewEntry, T, "C8", {tab}, {fw::IDYES},
         1, ObsDialog::kEyepiece, "=C8", "=C8", "C8"},
        {"typed, Enter, Yes", NewEntry, L, "Meadow", {enter}, {fw::IDYES}, 1, L, "=Meadow", "~", "Meadow"},
        {"typed, Enter, No", NewEntry, L, "Meadow", {enter}, {fw::IDNO}, 1, L, "=(no comment)", "~", "(no comment)"},
        {"typed, Enter, Cancel", NewEntry, L, "Meadow", {enter}, {fw::IDCANCEL}, 1, L, "~Meadow", "~", ""},
    };
    for (const Walk& w : walks) {
        SCOPED_TRACE(w.what);
        int pipeEnds[2];
        ASSERT_EQ(::pipe(pipeEnds), 0);
        const int status = logtest::InChild([&] {
            ::close(pipeEnds[0]);
            fw::ScriptedMessageBoxes asked(w.answers);
            view_->show();
            view_->activateWindow();
            if (!QTest::qWaitForWindowActive(view_)) return 2;
            if (w.start == NewEntry) view_->SendCommand(CM_NEWENTRY);
            else doc_->NotifyViews(vnAppEvent, aeTransferToLog);
            const std::int32_t record = view_->WorkingCopy().number;
            QWidget* from = view_->Control(w.from);
            QTest::mouseClick(from, Qt::LeftButton, {}, QPoint(6, from->height() / 2));
            if (FocusedControl(*view_) != w.from) return 3;
            if (*w.typed) QTest::keyClicks(QApplication::focusWidget(), w.typed);
            for (const Leave& leave : w.leaves) {
                if (leave.how == Leave::Click) {
                    QWidget* to = view_->Control(leave.to);
                    QTest::mouseClick(to, Qt::LeftButton, {}, QPoint(6, std::min(10, to->height() / 2)));
                } else {
                    const Qt::Key key = leave.how == Leave::Tab ? Qt::Key_Tab : Qt::Key_Return;
                    QTest::keyClick(QApplication::focusWidget(), key);
                }
            }
            std::string outcome = "questions " + std::to_string(asked.Count());
            for (const auto& call : asked.Calls()) outcome += " [" + call.title + ": " + call.text + "]";
            outcome += "; focus " + std::to_string(FocusedControl(*view_)) + "; box left " + BoxShows(*view_, w.from) +
                       "; telescope " + BoxShows(*view_, T);
            // Stored as it stands (a text still typed is asked about once more, and Cancel
            // keeps the record's choice).
            fw::ScriptedMessageBoxes more({fw::IDCANCEL});
            view_->ControlsToRecord();
            const int code = w.from == L ? ObsField::Location : w.from == T ? ObsField::Telescope : ObsField::Type;
            const ObsField& field = *FindObsField(code);
            const auto stored = std::find_if(doc_->Records().begin(), doc_->Records().end(),
                                             [&](const ObsRecord& r) { return r.number == record; });
            if (stored == doc_->Records().end()) return 5;
            outcome += "; stored \"" + doc_->Header().ListById(field.list).TextForId((*stored).*field.number) + "\"";
            const ssize_t written = ::write(pipeEnds[1], outcome.data(), outcome.size());
            return written == static_cast<ssize_t>(outcome.size()) ? 0 : 4;
        });
        ::close(pipeEnds[1]);
        std::string outcome;
        char buffer[512];
        for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;) outcome.append(buffer, std::size_t(n));
        ::close(pipeEnds[0]);
        if (status != 0) {
            ADD_FAILURE() << (status > 100 ? "the form crashed, signal " + std::to_string(status - 100)
                                           : "the walk could not be made: " + std::to_string(status));
            continue;
        }
        const std::string caption = w.from == L ? "New Location Entry" : w.from == T ? "New Telescope Entry"
                                                                                      : "New Object Type Entry";
        std::string expected = "questions " + std::to_string(w.questions);
        for (int i = 0; i < w.questions; ++i) expected += " [" + caption + ": Add " + w.typed + " to Options?]";
        expected += "; focus " + std::to_string(w.focus) + "; box left " + w.fromShows + "; telescope " +
                    w.telescopeShows + "; stored \"" + w.stored + "\"";
        EXPECT_EQ(outcome, expected);
    }
}

// The close box of the log's window closes it after the save question (Yes saves, No drops
// the edit, Cancel keeps it open), and a log without changes closes unasked: never a question
// and a save followed by a refusal to close.
TEST_F(LogForm, TheWindowsCloseBoxClosesTheLogAfterTheSaveQuestion)
{
    const struct {
        const char* what;
        bool edited;
        std::vector<int> answers;
        bool closed;
        bool saved;
        bool inEmptyBox = false;  // the focus left in an option box emptied by the user
    } cases[] = {
        {"unchanged", false, {}, true, false},
        {"edited, Yes", true, {fw::IDYES}, true, true},
        {"edited, No", true, {fw::IDNO}, true, false},
        {"edited, Cancel", true, {fw::IDCANCEL}, false, false},
        {"edited, in an emptied box, Yes", true, {fw::IDYES}, true, true, true},
    };
    const std::string sample = testsupport::ReadFileBytes(data_ + "User/Sample.log");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = dirs_.File("Closed.log");
        ASSERT_TRUE(testsupport::WriteFileBytes(path, sample));
        std::unique_ptr<LogDocument> doc = Open(path);
        fw::DocManager manager;
        doc->SetDocManager(&manager);
        QPointer<ObsDialogView> view = new ObsDialogView(*doc);
        fw::MDIClient client;
        QPointer<fw::MDIChild> child = new fw::MDIChild(client, *view);
        client.show();
        child->Create();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&client));
        if (c.edited) {
            FocusField(*view, view->Control(ObsDialog::kNotes));
            QTest::keyClicks(QApplication::focusWidget(), " Seen again.");
        }
        if (c.inEmptyBox) {
            FocusField(*view, view->Control(ObsDialog::kLocation));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
        }

        fw::ScriptedMessageBoxes asked(c.answers);
        child->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(asked.Count(), static_cast<int>(c.answers.size())) << "only the save question, after a change";
        for (const auto& call : asked.Calls())
            EXPECT_EQ(call.style, fw::MB_YESNOCANCEL | fw::MB_ICONQUESTION) << call.text;
        EXPECT_EQ(child.isNull(), c.closed);
        EXPECT_EQ(view.isNull(), c.closed);
        const std::vector<ObsRecord> saved = SavedRecords(path);
        ASSERT_FALSE(saved.empty());
        EXPECT_EQ(saved[0].notes.find("Seen again.") != std::string::npos, c.saved) << saved[0].notes;
        if (c.closed) {
            EXPECT_FALSE(doc->IsDirty()) << "nothing changed after the question";
        }
        delete child;
        doc->SetDocManager(nullptr);
    }
}

// The pointer as the window system moves it and clicks with it, at a point of a widget. A
// click's release is already waiting in the queue while its press is handled, as it is when a
// user clicks: whatever lets waiting input through as the press is handled meets it there.
class Pointer {
public:
    void MoveTo(QWidget& widget, QPoint at) { Send(widget, at, Qt::NoButton, Qt::NoButton, QEvent::MouseMove); }
    void Click(QWidget& widget, QPoint at)
    {
        bool released = false;
        QPointer<QWidget> target(&widget);
        const QPointF global = widget.mapToGlobal(QPointF(at));
        QWindow* window = widget.window()->windowHandle();
        QTimer::singleShot(0, [&, window] {
            qt_handleMouseEvent(window, window->mapFromGlobal(global), global, Qt::NoButton, Qt::LeftButton,
                                QEvent::MouseButtonRelease, Qt::NoModifier, Stamp());
            released = true;
        });
        Send(widget, at, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress);
        EXPECT_TRUE(QTest::qWaitFor([&released] { return released; }));
    }

private:
    void Send(QWidget& widget, QPoint at, Qt::MouseButtons buttons, Qt::MouseButton button, QEvent::Type type)
    {
        QWindow* window = widget.window()->windowHandle();
        const QPointF global = widget.mapToGlobal(QPointF(at));
        qt_handleMouseEvent(window, window->mapFromGlobal(global), global, buttons, button, type, Qt::NoModifier, Stamp());
    }
    // Far enough apart that no two clicks make a double click.
    int Stamp() { return stamp_ += 5000; }
    int stamp_ = 0;
};

// The middle of the close box on a document window's title bar.
QPoint CloseBoxOf(QMdiSubWindow& child)
{
    QStyleOptionTitleBar title;
    title.initFrom(&child);
    title.subControls = QStyle::SC_All;
    title.titleBarFlags = child.windowFlags();
    title.titleBarState = child.windowState() | Qt::WindowActive;
    title.state |= QStyle::State_Active;
    title.rect = QRect(0, 0, child.width(), child.style()->pixelMetric(QStyle::PM_TitleBarHeight, &title, &child));
    return child.style()->subControlRect(QStyle::CC_TitleBar, &title, QStyle::SC_TitleBarCloseButton, &child).center();
}

// The first click on the close box of the log's window asks the save question or closes it:
// also when the window came up under a pointer that has not moved since (a log closed with a
// click there and opened again from the keyboard), and when the click takes the focus from an
// option box the user emptied, whose "(no comment)" is new to its list (the status window's
// report of the journal's start lets waiting input through as the press is handled).
TEST_F(LogForm, TheCloseBoxAsksOrClosesAtTheFirstClick)
{
    logtest::StatusLines status;
    const std::string sample = testsupport::ReadFileBytes(data_ + "User/Sample.log");
    fw::MDIClient client;
    client.resize(900, 720);
    client.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&client));
    Pointer pointer;
    struct Window {
        std::unique_ptr<LogDocument> doc;
        QPointer<ObsDialogView> view;
        QPointer<fw::MDIChild> child;
    };
    int opened = 0;
    const auto open = [&](fw::DocManager& manager) {
        const std::string path = dirs_.File("Closed" + std::to_string(++opened) + ".log");
        EXPECT_TRUE(testsupport::WriteFileBytes(path, sample));
        Window o{Open(path), nullptr, nullptr};
        o.doc->SetDocManager(&manager);
        o.view = new ObsDialogView(*o.doc);
        o.child = new fw::MDIChild(client, *o.view);
        o.child->Create();
        o.child->move(0, 0);
        QCoreApplication::processEvents();
        return o;
    };
    const auto cleared = [](Window& o) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const bool closed = o.child.isNull();
        delete o.child;
        o.doc->SetDocManager(nullptr);
        return closed;
    };
    for (const bool emptied : {false, true}) {
        SCOPED_TRACE(emptied ? "leaving an emptied box" : "under a still pointer");
        fw::DocManager manager;
        // A log closed with a click on its close box, the pointer moved there first.
        Window first = open(manager);
        const QPoint closeBox = CloseBoxOf(*first.child);
        pointer.MoveTo(*first.child, closeBox + QPoint(-60, 60));
        pointer.MoveTo(*first.child, closeBox);
        pointer.Click(*first.child, closeBox);
        ASSERT_TRUE(cleared(first)) << "the close box is at " << closeBox.x() << "," << closeBox.y();
        // The log opened again, at the same place.
        Window again = open(manager);
        if (emptied) {
            auto* telescope = again.view->ControlAs<TurboComboBox>(ObsDialog::kTelescope);
            ASSERT_EQ(telescope->FindExactString(ObsDialog::kNoComment, 0), fw::CB_ERR) << "the list lacks it";
            FocusField(*again.view, telescope);
            QTest::keyClick(telescope, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(telescope, Qt::Key_Delete);
            pointer.MoveTo(*again.child, closeBox + QPoint(-60, 60));
            pointer.MoveTo(*again.child, closeBox);
        }
        fw::ScriptedMessageBoxes asked({fw::IDNO});
        pointer.Click(*again.child, closeBox);
        EXPECT_EQ(asked.Count(), emptied ? 1 : 0) << "the save question after a change";
        EXPECT_TRUE(cleared(again)) << "closed at the first click";
    }
}

// Message boxes as the user answers them on the screen: each opens as a window of its own,
// and once it is the active window the next key of the script (Enter when the script has run
// out) is typed into it. While it lives no responder answers in the boxes' place.
class BoxesAnsweredByKeys {
public:
    explicit BoxesAnsweredByKeys(std::vector<Qt::Key> keys = {}) : keys_(std::move(keys))
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] { AnswerTheActiveBox(); });
        timer_.start(20);
    }
    // "title: text" of each box answered.
    const std::vector<std::string>& Calls() const { return calls_; }

private:
    void AnswerTheActiveBox()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isActiveWindow() || box->property("answered").toBool()) return;
        box->setProperty("answered", true);
        calls_.push_back(box->windowTitle().trimmed().toStdString() + ": " + box->text().toStdString());
        const Qt::Key key = next_ < keys_.size() ? keys_[next_++] : Qt::Key_Return;
        QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, key);
    }

    fw::Responder<fw::MessageBoxSeam> realBoxes_{nullptr};
    std::vector<Qt::Key> keys_;
    std::size_t next_ = 0;
    std::vector<std::string> calls_;
    QTimer timer_;
};

// The sample log's form in a document window of a workspace on a real X display with a window
// manager, as the planner shows it, active and with the keyboard.
class LogFormOnScreen : public logtest::SampleLogForm {
protected:
    void SetUp() override
    {
        STELLUM_REQUIRE_REAL_DISPLAY();
        SampleLogForm::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        client_ = std::make_unique<fw::MDIClient>();
        child_ = new fw::MDIChild(*client_, *view_);
        client_->resize(900, 720);
        client_->show();
        child_->Create();
        testsupport::WaitForWindowManager(*client_);
        client_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(client_.get()));
    }
    void TearDownLogs() override
    {
        delete child_;
        client_.reset();
    }
    // Waits until no question is open and the form has the keyboard again, as a user waits
    // before typing on.
    static bool BackInTheForm(QWidget& form)
    {
        return QTest::qWaitFor(
            [&form] {
                QWidget* focus = QApplication::focusWidget();
                return !QApplication::activeModalWidget() && form.isActiveWindow() && focus && form.isAncestorOf(focus);
            },
            5000);
    }
    // Clicks into a field at a point of it, as the mouse does.
    void ClickInto(int id, QPoint at = QPoint(6, 0))
    {
        QWidget* field = view_->Control(id);
        if (auto* box = qobject_cast<QComboBox*>(field); box && box->lineEdit()) field = box->lineEdit();
        QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(at.x(), field->height() / 2));
    }
    // The text of a field's edit line.
    QLineEdit* LineOf(int id) const
    {
        QWidget* field = view_->Control(id);
        if (auto* box = qobject_cast<QComboBox*>(field)) return box->lineEdit();
        return qobject_cast<QLineEdit*>(field);
    }

    std::unique_ptr<fw::MDIClient> client_;
    QPointer<fw::MDIChild> child_;
};

// A question asked as the user leaves a field by Tab, Shift+Tab or a click (an option box's
// "Add ... to Options?" answered Yes or No, a value field's error) takes the keyboard into its
// own window for a moment; the keyboard then comes back to the field the user sent it to as the
// key or click brings it there: after Tab and Shift+Tab the field's text is selected and the
// text typed next replaces it; after a click the cursor stands where the click put it.
TEST_F(LogFormOnScreen, TheFieldReachedAfterAQuestionTakesTheTypingAsTabOrClickBringsIt)
{
    constexpr int L = ObsDialog::kLocation, T = ObsDialog::kTelescope;
    const struct {
        const char* what;
        int from;
        const char* typed;
        Qt::Key leave;  // Tab, Backtab, or none for a click into the field reached
        Qt::Key answer;
        int reached;
        const char* typedThen;
        const char* question;
        const char* fromShows;
    } cases[] = {
        {"Tab, Yes", L, "LocA1", Qt::Key_Tab, Qt::Key_Return, T, "TelB1", "New Location Entry: Add LocA1 to Options?", "LocA1"},
        {"Tab, No", L, "LocA2", Qt::Key_Tab, Qt::Key_N, T, "TelB2", "New Location Entry: Add LocA2 to Options?",
         "(no comment)"},
        {"Shift+Tab, Yes", T, "TelB3", Qt::Key_Backtab, Qt::Key_Return, L, "LocA3",
         "New Telescope Entry: Add TelB3 to Options?", "TelB3"},
        {"a bad RA, Tab, OK", ObsDialog::kRightAscension, "25", Qt::Key_Tab, Qt::Key_Return, ObsDialog::kDeclination,
         "+10 00 00", "RA Input Error", nullptr},
        {"click, Yes", L, "LocA5", Qt::Key_unknown, Qt::Key_Return, T, "TelB5", "New Location Entry: Add LocA5 to Options?",
         "LocA5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(view_->SendCommand(CM_NEWENTRY));
        // Both boxes show "(no comment)", as after a first walk through the new entry.
        view_->AddOptionEntry(ObsField::Location, ObsDialog::kNoComment);
        view_->AddOptionEntry(ObsField::Telescope, ObsDialog::kNoComment);
        BoxesAnsweredByKeys boxes({c.answer});
        ClickInto(c.from);
        ASSERT_EQ(FocusedControl(*view_), c.from);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), c.typed);
        QLineEdit* reached = LineOf(c.reached);
        const QString before = reached->text();
        // Near the end of the text reached, where a click puts the cursor in it.
        const QPoint clicked(reached->width() - 8, 0);
        if (c.leave == Qt::Key_unknown) ClickInto(c.reached, clicked);
        else QTest::keyClick(QApplication::focusWidget(), c.leave == Qt::Key_Backtab ? Qt::Key_Tab : c.leave,
                             c.leave == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        ASSERT_EQ(boxes.Calls().size(), 1u);
        EXPECT_EQ(boxes.Calls()[0].rfind(c.question, 0), 0u) << boxes.Calls()[0];
        ASSERT_TRUE(BackInTheForm(*view_));
        EXPECT_EQ(FocusedControl(*view_), c.reached);
        const int cursor = c.leave == Qt::Key_unknown ? reached->cursorPositionAt(QPoint(clicked.x(), reached->height() / 2)) : 0;
        QTest::keyClicks(QApplication::focusWidget(), c.typedThen);
        QString expected = c.typedThen;
        if (c.leave == Qt::Key_unknown) expected = QString(before).insert(cursor, c.typedThen);
        EXPECT_EQ(reached->text(), expected) << "was " << before.toStdString();
        if (c.fromShows) {
            EXPECT_EQ(LineOf(c.from)->text().toStdString(), c.fromShows);
        }
    }
}

// Done as a user does it every evening: three entries in a row, each started with Log > New
// Entry and filled by typing and Tab alone, from the name through the notes and out of them,
// every question answered with Enter. Every field holds exactly what was typed, and so does
// every stored record.
TEST_F(LogFormOnScreen, ThreeEntriesFilledByTypingAndTabAlone)
{
    using F = ObsField;
    const int firstNew = doc_->RecordCount();
    const auto typed = [](int entry, int code) -> std::string {
        const std::string n = std::to_string(entry);
        switch (code) {
        case F::Name: return "NGC 70" + n;
        case F::Type: return "Comet " + n;
        case F::Location: return "Hill " + n;
        case F::Telescope: return "Refractor " + n;
        case F::Eyepiece: return "Plossl " + n;
        case F::Filter: return "UHC " + n;
        case F::Darkness: return "Rural " + n;
        case F::Turbulence: return "Steady " + n;
        case F::Transparency: return "Clear " + n;
        case F::Notes: return "Seen in entry " + n + ", faint.";
        default: return "";
        }
    };
    BoxesAnsweredByKeys boxes;
    for (int entry = 1; entry <= 3; ++entry) {
        SCOPED_TRACE(entry);
        ASSERT_TRUE(view_->SendCommand(CM_NEWENTRY));
        ASSERT_EQ(FocusedControl(*view_), ObsDialog::kName);
        // The walk: what the table has for the field with the focus is typed, then Tab.
        std::vector<int> walked;
        for (int step = 0; step < 40 && (walked.empty() || walked.back() != ObsDialog::kNotes); ++step) {
            const int control = FocusedControl(*view_);
            int code = 0;
            for (const F& f : ObsFields())
                if (control == ObsDialog::ControlOf(f.code)) code = f.code;
            ASSERT_NE(code, 0) << "the focus left the form's fields: " << control;
            walked.push_back(control);
            QTest::keyClicks(QApplication::focusWidget(), QString::fromStdString(typed(entry, code)));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            ASSERT_TRUE(BackInTheForm(*view_));
        }
        EXPECT_EQ(walked.size(), 17u) << "every field once";
        EXPECT_NE(FocusedControl(*view_), ObsDialog::kNotes) << "Tab left the notes";
        for (const F& f : ObsFields()) {
            const std::string text = typed(entry, f.code);
            if (text.empty()) continue;
            EXPECT_EQ(view_->ControlText(ObsDialog::ControlOf(f.code)), text);
        }
        testsupport::SaveScreenSnapshot("log-form-entry-" + std::to_string(entry) + ".png");
    }
    // For each entry: the name of a catalogue object offers its information (taken), and each
    // of the eight boxes asks about its new text.
    ASSERT_EQ(boxes.Calls().size(), 3u * 9u);
    const auto transfers = std::count_if(boxes.Calls().begin(), boxes.Calls().end(), [](const std::string& call) {
        return call.rfind("AUTO TRANSFER: ", 0) == 0;
    });
    EXPECT_EQ(transfers, 3);
    ASSERT_TRUE(view_->SendCommand(CM_FIRST));
    ASSERT_EQ(doc_->RecordCount(), firstNew + 3);
    for (int entry = 1; entry <= 3; ++entry) {
        SCOPED_TRACE(entry);
        const ObsRecord& r = doc_->Records()[static_cast<std::size_t>(firstNew + entry - 1)];
        EXPECT_EQ(r.name, typed(entry, F::Name));
        EXPECT_EQ(r.notes, typed(entry, F::Notes));
        for (const F& f : ObsFields())
            if (f.kind == F::ChoiceKind) {
                EXPECT_EQ(doc_->Header().ListById(f.list).TextForId(r.*f.number), typed(entry, f.code));
            }
    }
}

} // namespace
