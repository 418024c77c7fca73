/*
 * Exercises the program's input controls through their public calls: validated text fields rewrite
 * an entry in a standard form when they lose focus, and report a bad entry in a message box; the
 * spinner steps numbers or month names within limits; combo and list boxes load id-keyed entries
 * from a CBdata list and store them back; and the constellation lists and the ListChooser dialog
 * carry a set of chosen ids. fw::ScriptedMessageBoxes captures every box raised while it exists,
 * so a test can count the boxes and read their title, text and style instead of blocking. Each
 * test builds its own controls and shares no state with the others.
 */
#include "ui/ListChooser.h"
#include "ui/Spinner.h"
#include "ui/TEditDEC.h"
#include "ui/TEditDate.h"
#include "ui/TEditFloat.h"
#include "ui/TEditRA.h"
#include "ui/TEditSize.h"
#include "ui/TEditString.h"
#include "ui/TEditTime.h"
#include "ui/TListConstel.h"
#include "ui/TurboCBconstel.h"
#include "ui/TurboComboBox.h"
#include "ui/TurboListBox.h"

#include "astro/ConstellationTable.h"
#include "framework/gui/MessageBox.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(ValidatedFields, LeavingAFieldRewritesItsTextInStandardForm)
{
    // Created before any field, so that every box the fields raise is recorded; the final count of
    // zero shows that none of these entries was treated as an error.
    fw::ScriptedMessageBoxes boxes;
    struct Case { const char* typed; const char* shown; };
    TEditRA ra;
    // Three spellings of one hour angle all end in the same standard form, so the parse accepts
    // spaces, unit letters and a decimal hour (12.5 hours is 12h 30m); MAX is kept as typed.
    for (const Case& c : {Case{"12 30", "12h 30m"}, Case{"12h30m", "12h 30m"}, Case{"12.5", "12h 30m"},
                          Case{"MAX", "MAX"}}) {
        ra.SetText(c.typed);
        ra.LoseFocus();
        EXPECT_EQ(ra.GetText(), c.shown) << c.typed;
    }
    // The last text was MAX, and it reads back as 25.0, the value a typed 25 is refused for in the
    // next test, so MAX gives a value no typed entry can reach.
    EXPECT_EQ(ra.GetValue(), 25.0);
    TEditDEC dec;
    dec.SetText("-45 30");
    dec.LoseFocus();
    // The sign and both parts of the angle survive the rewrite; only the separators change.
    EXPECT_EQ(dec.GetText(), "-45\xC2\xB0 30'");
    TEditSize size;
    size.SetText("15'");
    size.LoseFocus();
    // A trailing apostrophe is read as minutes and shown with the min unit.
    EXPECT_EQ(size.GetText(), "15 min");
    TEditTime time;
    time.SetText("7:05 pm");
    time.LoseFocus();
    // The hour is padded to two digits and the am/pm suffix is kept.
    EXPECT_EQ(time.GetText(), "07:05 pm");
    TEditDate date;
    date.SetText("1/22/96");
    date.LoseFocus();
    // The two-digit year 96 is read as 1996, and the date is shown with the month's name.
    EXPECT_EQ(date.GetText(), "Jan 22, 1996");
    EXPECT_EQ(boxes.Count(), 0);
}

TEST(ValidatedFields, ABadEntryIsReportedAndGivesTheFallback)
{
    fw::ScriptedMessageBoxes boxes;
    TEditRA ra;
    ra.SetText("25");
    ra.LoseFocus();
    // ASSERT rather than EXPECT, because the Last() calls below need a recorded box.
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().title, "RA Input Error");
    EXPECT_EQ(boxes.Last().text, "Right Ascension Cannot Exceed 24 Hours");
    EXPECT_EQ(boxes.Last().style, fw::MB_OK | fw::MB_ICONEXCLAMATION);
    // After the refusal the field falls back to zero, shown in its standard form.
    EXPECT_EQ(ra.GetText(), "0h");

    TEditDEC dec;
    dec.SetText("-95");
    dec.LoseFocus();
    EXPECT_EQ(boxes.Last().title, "Declination Input Error");
    EXPECT_EQ(dec.GetText(), "0\xC2\xB0");

    // A number beyond what a magnitude or size field holds is refused with the field's message.
    TEditFloat mag;
    // A value far above the field's maximum of 999 is refused rather than clipped, and the field
    // falls back to 0.0.
    mag.SetText("6022280818");
    mag.LoseFocus();
    EXPECT_EQ(boxes.Last().title, "Magnitude Input Error");
    EXPECT_EQ(boxes.Last().text, "Magnitude Cannot Exceed 999");
    EXPECT_EQ(mag.GetText(), "0.0");
    TEditSize size;
    size.SetText("6022280818");
    size.LoseFocus();
    EXPECT_EQ(boxes.Last().text, "Size Cannot Exceed 99999");

    TEditDate date;
    date.SetText("13/45/1996");
    // There is no LoseFocus call here, yet the bad text is still checked: the value read is
    // today's date and the box has already been raised.
    EXPECT_EQ(date.GetValue(), fw::TDate::Today());
    EXPECT_EQ(boxes.Last().title, "Date Input Error");
    // Each fault gets its own line in a single box, followed by a line showing the expected
    // format.
    EXPECT_EQ(boxes.Last().text, "Invalid Month Entry\nInvalid Day Entry\nLooking for Format = 1/1/1996\n");
}

TEST(ValidatedFields, FocusChangesNeverAlterAMagnitude)
{
    fw::ScriptedMessageBoxes boxes;
    TEditFloat mag;
    // Values above 100 are stored magnitudes of a particular kind (212.3 steps to a visual 12.8 in
    // the next test), so the loop covers plain, boundary and encoded values alike.
    for (double stored : {212.3, 406.0, 6.5, 100.0, 500.0, 1000.0}) {
        mag.SetValue(stored);
        const std::string shown = mag.GetText();
        mag.LoseFocus();
        // Called twice, so the text rewritten by the first pass is parsed again and must come out
        // unchanged.
        mag.LoseFocus();
        EXPECT_EQ(mag.GetText(), shown);
        EXPECT_NEAR(mag.GetValue(), stored, 1e-9) << shown;
    }
    EXPECT_EQ(boxes.Count(), 0);
}

TEST(ValidatedFields, MagnitudeArrowsStepWithinTheLimits)
{
    TEditFloat mag;
    // With the default limits, one step up from 99.9 lands on 100.0.
    mag.SetValue(99.9);
    mag.LineUp();
    EXPECT_NEAR(mag.GetValue(), 100.0, 1e-9);
    EXPECT_EQ(mag.GetText(), "-100.0 (visual)") << "100 is a stored visual magnitude";
    mag.LineUp();
    // The step is refused whole rather than clipped, so the value stays at 100.0.
    EXPECT_NEAR(mag.GetValue(), 100.0, 1e-9) << "100.1 would pass the maximum";
    // Limits of 0 to 20 with a step of 0.5.
    mag.SetLimits(0.0, 20.0, 0.5);
    mag.SetValue(0.4);
    // 0.4 - 0.5 would go below 0, so the value is left at 0.4 rather than clamped to 0.
    mag.LineDown();
    EXPECT_NEAR(mag.GetValue(), 0.4, 1e-9);
    mag.LineUp();
    // 0.4 + 0.5 = 0.9.
    EXPECT_NEAR(mag.GetValue(), 0.9, 1e-9);
    EXPECT_EQ(mag.GetText(), "0.9");
    // A visual or photographic magnitude steps within its kind, the limits holding for the
    // magnitude itself.
    mag.SetValue(212.3);
    // 212.3 is shown as a visual 12.3; one step of 0.5 gives 12.8, and the kind is kept.
    mag.LineUp();
    EXPECT_EQ(mag.GetText(), "12.8 (visual)");
    mag.SetValue(419.8);
    mag.LineUp();
    // 419.8 is a photographic 19.8; 19.8 + 0.5 = 20.3 passes the limit of 20, so nothing changes.
    EXPECT_NEAR(mag.GetValue(), 419.8, 1e-9) << "20.3 would pass the maximum";
    mag.LineDown();
    // 19.8 - 0.5 = 19.3, still photographic.
    EXPECT_EQ(mag.GetText(), "19.3 (photo)");
    mag.SetLimits(-100.0, 100.0, 0.1);
    mag.SetValue(299.9);
    mag.LineUp();
    // The step up from a visual 99.9 is refused, and the text stays as it was.
    EXPECT_EQ(mag.GetText(), "99.9 (visual)") << "a step never turns it into a photographic magnitude";
}

TEST(ValidatedFields, PlainTextFieldKeepsItsLimit)
{
    // The limit is 5 characters: longer text is cut, not refused.
    TEditString s(nullptr, 5);
    s.SetText("Celestron");
    EXPECT_EQ(s.GetText(), "Celes");
}

TEST(Spinner, StepsNumbersAndMonthsWithinTheirLimits)
{
    spinner seconds(nullptr, 0, 0, 59, 4, spinner::Number);
    // SetValue returns the value held afterwards, so a refused value shows up as the old one.
    EXPECT_EQ(seconds.SetValue(59), 59);
    seconds.LineUp();
    // Stepping up at the maximum stops there; it does not wrap round to 0.
    EXPECT_EQ(seconds.GetValue(), 59);
    seconds.LineDown();
    EXPECT_EQ(seconds.GetText(), "58");
    EXPECT_EQ(seconds.SetValue(60), 58) << "outside the limits changes nothing";
    seconds.SetText("75");
    seconds.LineUp();
    EXPECT_EQ(seconds.GetValue(), 76) << "a typed value beyond the limits steps from where it is";

    // For month names LineUp moves to the earlier month and LineDown to the later one: from
    // December, LineDown stays at 12 and LineUp gives November, and from January LineUp stays.
    spinner month(nullptr, 0, 1, 12, 10, spinner::MonthName);
    month.SetValue(12);
    EXPECT_EQ(month.GetText(), "December");
    month.LineDown();
    EXPECT_EQ(month.GetValue(), 12);
    month.LineUp();
    EXPECT_EQ(month.GetText(), "November");
    month.SetValue(1);
    month.LineUp();
    EXPECT_EQ(month.GetText(), "January");
    month.SetText("march");
    // Names match regardless of case, while a name with extra letters gives 0, outside 1 to 12.
    EXPECT_EQ(month.GetValue(), 3);
    month.SetText("Marchx");
    EXPECT_EQ(month.GetValue(), 0);
}

TEST(Spinner, ItsValidatorGuardsTheDialog)
{
    fw::ScriptedMessageBoxes boxes;
    fw::Dialog d;
    // Created with the dialog as parent and never deleted here; the ids 102 and 103 are what the
    // SetControlText calls address.
    new spinner(&d, 102, 0, 89, 4, spinner::Number);
    new spinner(&d, 103, 1, 12, 10, spinner::MonthName);
    d.SetControlText(102, "89");
    d.SetControlText(103, "May");
    // Both values are within limits: 89 is the maximum and May is a month name.
    EXPECT_TRUE(d.ValidateControls());
    d.SetControlText(102, "90");
    // One control out of range fails the whole dialog.
    EXPECT_FALSE(d.ValidateControls());
    d.SetControlText(102, "0");
    d.SetControlText(103, "Mai");
    // A misspelled month fails it too, even with the number back in range.
    EXPECT_FALSE(d.ValidateControls());
}

TEST(Spinner, ItsTextFillsItButItsSizeFollowsItsOwnFont)
{
    fw::Dialog d;
    // The hints are read before set-up and showing, as the reference the later checks compare
    // against.
    auto* field = d.Place(102, new spinner(&d, 102, 0, 59, 4, spinner::Number), 0, 0);
    const QSize hint = field->sizeHint();
    const QSize least = field->minimumSizeHint();
    d.EnsureSetUp();
    d.show();
    // Pumping events lets the layout run; a second round after the height is read shows that it
    // has stopped changing.
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    const int shown = d.height();
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(d.height(), shown) << "the layout settles";
    EXPECT_LT(shown, 200);
    // Made taller, the field's text grows to fill it; the size it asks for stays, so a layout
    // does not make it taller again (on a real display it grew to tens of thousands of pixels).
    // Squeezed below its size (a window the window manager reports smaller than its least
    // size, for a moment), its text shrinks to the smallest; what it asks for still stays, or
    // the window's least size would grow with that moment and the window keep it.
    for (int height : {60, 200, 0, 12, 60}) {
        // Heights 0 and 12 are below the field's normal size, and 60 and 200 above it.
        field->setFixedHeight(height);
        QCoreApplication::processEvents();
        // The font is at least 12 pixels less than the height and never below 8: at 60 it is at
        // least 48, and at 0 or 12 at least 8.
        EXPECT_GE(field->font().pixelSize(), std::max(8, height - 12)) << height;
        // The hints must not follow the fitted font, or a layout would take each larger font as a
        // request to grow.
        EXPECT_EQ(field->sizeHint(), hint) << height;
        EXPECT_EQ(field->minimumSizeHint(), least) << height;
    }
    // A font change that reaches it from its window while it is enlarged (a style or desktop
    // setting passed down) changes no size: its own size is not the one that fills it.
    QFont windowFont = d.font();
    windowFont.setItalic(true);
    // An italic font set on the window is passed down to the field.
    d.setFont(windowFont);
    QCoreApplication::processEvents();
    EXPECT_TRUE(field->font().italic()) << "the window's font reached the field";
    EXPECT_EQ(field->sizeHint(), hint);
    EXPECT_EQ(field->minimumSizeHint(), least);
    // A size given to the field itself is its own.
    QFont larger = field->font();
    larger.setPixelSize(40);
    // A pixel size set on the field itself does feed into the width it asks for.
    field->setFont(larger);
    EXPECT_GT(field->sizeHint().width(), hint.width());
}

TEST(TurboComboBox, LoadsStoresAndCommitsChoices)
{
    CBdata list(20, "SCOPES");
    list.AddEntry("Alpha", 3);
    list.AddEntry("Gamma", 9);
    list.SetCurrentId(9);
    TurboComboBox box(nullptr, 40, true);
    // Returns the number of entries loaded; the box also takes the list's name and its current id
    // as the selection.
    EXPECT_EQ(box.LoadChoices(list), 2);
    EXPECT_EQ(box.ListName(), "SCOPES");
    EXPECT_EQ(box.GetSelectedId(), 9);
    EXPECT_EQ(box.GetSelectedText(), "Gamma");
    // One more than the highest id loaded: 9 + 1 = 10.
    EXPECT_EQ(box.NextFreeId(), 10);

    // A typed text that begins an item selects it; a new one is added with the next id.
    box.SetText("gam");
    // A case-insensitive prefix of an existing item selects that item and returns 0, because
    // nothing is added.
    EXPECT_EQ(box.CommitEditText(), 0);
    EXPECT_EQ(box.GetSelectedId(), 9);
    box.SetText("Celestron 8");
    // Unmatched text is added under the next free id, 10, and the call returns 1.
    EXPECT_EQ(box.CommitEditText(), 1);
    EXPECT_EQ(box.GetSelectedText(), "Celestron 8");
    EXPECT_EQ(box.GetSelectedId(), 10);
    box.SetText("cel");
    EXPECT_EQ(box.CommitEditText(), 0);
    EXPECT_EQ(box.GetSelectedId(), 10);

    // AddText returns 0 for a text already present and for an empty text, and -1 for id 0.
    EXPECT_EQ(box.AddText("Alpha", 12), 0);
    EXPECT_EQ(box.AddText("", 12), 0);
    EXPECT_EQ(box.AddText("Delta", 0), -1);
    EXPECT_FALSE(box.IsNewText("Gamma"));
    // An id that is not in the box selects nothing and returns 0.
    EXPECT_EQ(box.SelectId(77), 0);

    box.setItemText(box.FindItemData(3), "Alpha Prime");
    // Writes back the renamed item, the added item and the selected id, and returns 1.
    EXPECT_EQ(box.StoreChoices(list), 1);
    EXPECT_EQ(list.TextForId(3), "Alpha Prime");
    EXPECT_EQ(list.TextForId(10), "Celestron 8");
    EXPECT_EQ(list.CurrentId(), 10);
    TurboComboBox empty;
    // With nothing loaded, the next id is 1.
    EXPECT_EQ(empty.NextFreeId(), 1);
}

TEST(TurboControls, AListBoxStopsAtAnIdItCannotHold)
{
    TurboComboBox combo;
    TurboListBox listBox(nullptr, false);
    CBdata ok(20, "SCOPES");
    ok.AddEntry("Alpha", 3);
    ok.AddEntry("Big", 300);  // beyond the id set of a list box
    ok.AddEntry("Gamma", 9);
    combo.LoadChoices(ok);
    EXPECT_EQ(combo.GetCount(), 3);
    // The list box loads Alpha, meets id 300 and stops, so Gamma after it is dropped too, while
    // the combo box holds all three.
    EXPECT_EQ(listBox.LoadChoices(ok), 1) << "a list box stops at the first id it cannot hold";
    EXPECT_EQ(listBox.GetString(0), "Alpha");
}

TEST(TurboListBox, SelectionIsASetOfIds)
{
    CBdata list(20, "FILTERS");
    list.AddEntry("UHC", 4);
    list.AddEntry("OIII", 2);
    list.AddEntry("H-Beta", 7);
    TurboListBox box;
    EXPECT_EQ(box.LoadChoices(list), 3);
    TBitSet chosen;
    // Id 100 matches no item; 7 and 2 select H-Beta and OIII.
    chosen.set(7).set(2).set(100);
    box.SetChosenIds(chosen);
    box.ApplySelection();
    EXPECT_EQ(box.GetSelCount(), 2);
    TBitSet expected;
    expected.set(7).set(2);
    // Only ids present in the box come back, so 100 is gone.
    EXPECT_EQ(box.GetChosenIds(), expected);
}

TEST(ConstellationControls, ListNamesWithCodes)
{
    TurboCBconstel combo;
    EXPECT_EQ(combo.GetCount(), 89);
    // Index 9 is Caelum, and the same index reads back from GetSelectedIndex.
    combo.SelectIndex(9);
    EXPECT_EQ(combo.GetSelString(), "Caelum");
    EXPECT_EQ(combo.GetSelectedIndex(), 9);
    combo.SelectIndex(ConstellationNoComment);
    EXPECT_EQ(combo.GetSelString(), "(no comment)");

    TListConstel list;
    EXPECT_EQ(list.GetCount(), 89);
    // Antlia has code 1; code 89 has no row and gives LB_ERR.
    const int antlia = list.IndexOfCode(1);
    ASSERT_NE(antlia, fw::LB_ERR);
    EXPECT_EQ(list.GetString(antlia), "Antlia");
    EXPECT_EQ(list.IndexOfCode(89), fw::LB_ERR);
}

TEST(ListChooser, ConstellationsRoundTripThroughTheDialog)
{
    ListChooser dlg(nullptr, ListChooser::Constellations);
    TBitSet chosen;
    chosen.set(5).set(ConstellationNoComment);
    dlg.SetChosenIds(chosen);
    // The chosen ids are set before EnsureSetUp, which is why both rows are already selected
    // afterwards.
    dlg.EnsureSetUp();
    auto* list = dlg.ControlAs<TListConstel>(ListChooser::kListId);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetSelCount(), 2);
    EXPECT_TRUE(list->GetSel(list->IndexOfCode(ConstellationNoComment)));
    // OK reads the list's selection back into the chosen set, and it comes back unchanged.
    dlg.PressButton(fw::IDOK);
    EXPECT_EQ(dlg.Result(), fw::IDOK);
    EXPECT_EQ(dlg.GetChosenIds(), chosen);
}

TEST(ListChooser, ChoicesDropUnknownIdsAndCancelKeepsTheSet)
{
    CBdata list(30, "SKY");
    list.AddEntry("Clear", 1);
    list.AddEntry("Hazy", 2);
    TBitSet chosen;
    // 40 is not an id in the list.
    chosen.set(2).set(40);

    ListChooser cancelled(nullptr, ListChooser::Choices);
    cancelled.SetChoices(list);
    cancelled.SetChosenIds(chosen);
    cancelled.EnsureSetUp();
    // Cancel keeps the set exactly as given, 40 included.
    cancelled.PressButton(fw::IDCANCEL);
    EXPECT_EQ(cancelled.GetChosenIds(), chosen);

    ListChooser dlg(nullptr, ListChooser::Choices);
    dlg.SetChoices(list);
    dlg.SetChosenIds(chosen);
    EXPECT_EQ(dlg.GetCaption(), "Match Types");
    dlg.EnsureSetUp();
    auto* box = dlg.ControlAs<TurboListBox>(ListChooser::kListId);
    // Clear is added to the selection; OK then yields ids 1 and 2, with the unknown 40 dropped.
    box->SetSel(box->FindExactString("Clear"), true);
    dlg.PressButton(fw::IDOK);
    TBitSet expected;
    expected.set(1).set(2);
    EXPECT_EQ(dlg.GetChosenIds(), expected);
}

} // namespace
