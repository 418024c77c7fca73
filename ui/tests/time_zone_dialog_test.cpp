// The time-zone dialog at a place whose clock is known (a zone of the system's zone database;
// tzdata must be installed, the machine's own zone plays no part): it names the zone and what
// its clock does around the program's date, shows the real shift, takes the place's offset
// where the record held another, and asks before an offset chosen that is not the place's
// replaces it.
#include "astro/JulianDate.h"
#include "astro/TimeDate.h"
#include "astro/TimeZone.h"
#include "framework/gui/InputDialog.h"
#include "framework/gui/MessageBox.h"
#include "ui/tZoneDlg.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// A zone as a plan from before holds it for a place: Arizona's offset and name, Automatic,
// following the place's zone.
TimeZone StaleZoneAt(const char* id, bool manual = false)
{
    TimeZone z;
    z.SetUtcOffset(420);
    z.SetName("MOUNTAIN");
    z.SetZoneNumber(2);
    if (manual) z.SetFlags(TimeZone::DstForced);
    z.SetSystemZone(id);
    return z;
}

struct Shown {
    std::string place, begins, ends, summary;
    bool automatic = false;
};

// Runs the dialog at an instant with a script (typed texts answer the input boxes, answers the
// questions), pressing OK at the end; what it showed before the script, and the zone after OK.
TimeZone RunAt(const TimeZone& start, const TimeDate& utc, Shown& shown,
               const std::function<void(tZoneDlg&)>& script = {}, std::vector<std::string> typed = {})
{
    const TimeDate::Clock previous = TimeDate::SetClock([] { return TimeDate(2000, 1, 1, 0, 0, 0); });
    tZoneDlg dlg;
    dlg.zone = start;
    dlg.SetInstant(JulianDate(utc));
    std::size_t next = 0;
    fw::ScriptedDialogs inputs([&](fw::Dialog& d) {
        if (next < typed.size()) d.SetControlText(fw::InputDialog::kEditId, typed[next]);
        ++next;
        d.PressButton(fw::IDOK);
        return fw::IDCANCEL;
    });
    dlg.EnsureSetUp();
    shown = {dlg.ControlText(tZoneDlg::kPlaceZone), dlg.ControlText(tZoneDlg::kDstBegins),
             dlg.ControlText(tZoneDlg::kDstEnds), dlg.ControlText(tZoneDlg::kSummary),
             dlg.IsButtonChecked(tZoneDlg::kAutomatic) == fw::BF_CHECKED};
    if (script) script(dlg);
    dlg.PressButton(fw::IDOK);
    TimeDate::SetClock(previous);
    return dlg.zone;
}

// Each place's zone and what its clock does around the date: the season in force, the next
// one, or none; the summary with the offset and the shift in force; and after OK the record
// holds the place's offset and shift in place of Arizona's.
TEST(TimeZoneDialogAtAPlace, NamesTheZoneAndWhatItsClockDoes)
{
    const struct {
        const char* id;
        TimeDate utc;
        const char* place;
        const char* begins;
        const char* ends;
        const char* summary;
        int offset, shift;
    } cases[] = {
        {"Australia/Sydney", TimeDate(2025, 12, 1, 0, 0, 0),
         "Australia/Sydney: daylight saving 5 October 2025 - 5 April 2026", "02:00:00 October 5, 2025",
         "03:00:00 April 5, 2026", "Australia/Sydney DAYLIGHT SAVINGS TIME (10 + 1) = 11", -600, -60},
        {"Australia/Sydney", TimeDate(2025, 6, 1, 0, 0, 0),
         "Australia/Sydney: daylight saving 5 October 2025 - 5 April 2026", "02:00:00 October 5, 2025",
         "03:00:00 April 5, 2026", "Australia/Sydney STANDARD TIME = 10", -600, -60},
        {"Australia/Lord_Howe", TimeDate(2026, 1, 15, 0, 0, 0),
         "Australia/Lord_Howe: daylight saving of 0.5 h 5 October 2025 - 5 April 2026", "02:00:00 October 5, 2025",
         "02:00:00 April 5, 2026", "Australia/Lord_Howe DAYLIGHT SAVINGS TIME (10.5 + 0.5) = 11", -630, -30},
        {"Africa/Casablanca", TimeDate(2026, 3, 1, 0, 0, 0),
         "Africa/Casablanca: clock 1 h back 15 February 2026 - 22 March 2026", "03:00:00 February 15, 2026",
         "02:00:00 March 22, 2026", "Africa/Casablanca DAYLIGHT SAVINGS TIME (1 - 1) = 0", -60, 60},
        {"America/Santiago", TimeDate(2026, 1, 15, 0, 0, 0),
         "America/Santiago: daylight saving 7 September 2025 - 5 April 2026", "00:00:00 September 7, 2025",
         "00:00:00 April 5, 2026", "America/Santiago DAYLIGHT SAVINGS TIME (-4 + 1) = -3", 240, -60},
        {"America/Phoenix", TimeDate(2026, 7, 1, 0, 0, 0), "America/Phoenix: no daylight saving", "None", "",
         "MOUNTAIN STANDARD TIME = -7", 420, -60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " " + c.utc.Format(TimeDate::kClock24, TimeDate::kMonthDayYear, TimeDate::kDateOnly));
        Shown shown;
        const TimeZone z = RunAt(StaleZoneAt(c.id), c.utc, shown);
        EXPECT_EQ(shown.place, c.place);
        EXPECT_EQ(shown.begins, c.begins);
        EXPECT_EQ(shown.ends, c.ends);
        EXPECT_EQ(shown.summary, c.summary);
        EXPECT_TRUE(shown.automatic);
        EXPECT_EQ(z.UtcOffset(), c.offset);
        EXPECT_EQ(z.DstShift(), c.shift);
        EXPECT_FALSE(z.Flags() & TimeZone::DstForced);
        EXPECT_EQ(z.SystemZone(), c.id);
    }
    // Manual stays as it is, and says whose clock the place keeps.
    Shown shown;
    const TimeZone manual = RunAt(StaleZoneAt("Australia/Sydney", true), TimeDate(2025, 12, 1, 0, 0, 0), shown);
    EXPECT_FALSE(shown.automatic);
    EXPECT_EQ(shown.place, "Set by hand; the place keeps Australia/Sydney: daylight saving 5 October 2025 - 5 April 2026");
    EXPECT_EQ(shown.summary, "MOUNTAIN STANDARD TIME = -7");
    EXPECT_EQ(manual.UtcOffset(), 420);
    EXPECT_TRUE(manual.Flags() & TimeZone::DstForced);
}

// Under Automatic an offset chosen that the place does not keep is a question: the default
// answer keeps the place's clock (and its name), No sets the chosen zone by hand; an offset
// that is the place's is taken with its name, unasked. Pressing Automatic in Manual takes the
// place's clock again.
TEST(TimeZoneDialogAtAPlace, AnOffsetThatIsNotThePlacesIsAChoice)
{
    const TimeDate summer(2025, 12, 1, 0, 0, 0);
    Shown shown;
    {
        fw::ScriptedMessageBoxes boxes;  // every question answered with its default button
        const TimeZone kept = RunAt(StaleZoneAt("Australia/Sydney"), summer, shown,
                                    [](tZoneDlg& d) { d.PressButton(tZoneDlg::kEastern); });
        ASSERT_EQ(boxes.Count(), 1);
        EXPECT_EQ(boxes.Last().title, "Time Zone");
        EXPECT_NE(boxes.Last().text.find("Australia/Sydney, 10 hours east of Greenwich"), std::string::npos)
            << boxes.Last().text;
        EXPECT_NE(boxes.Last().text.find("5 hours west of Greenwich"), std::string::npos);
        EXPECT_EQ(kept.UtcOffset(), -600);
        EXPECT_EQ(kept.ZoneName(), "Australia/Sydney");
        EXPECT_FALSE(kept.Flags() & TimeZone::DstForced);
    }
    {
        fw::ScriptedMessageBoxes boxes({fw::IDNO});
        const TimeZone eastern = RunAt(StaleZoneAt("Australia/Sydney"), summer, shown, [](tZoneDlg& d) {
            d.PressButton(tZoneDlg::kEastern);
            EXPECT_EQ(d.IsButtonChecked(tZoneDlg::kManual), fw::BF_CHECKED);
            EXPECT_TRUE(d.IsControlEnabled(tZoneDlg::kSavingsTime));
        });
        EXPECT_EQ(boxes.Count(), 1);
        EXPECT_EQ(eastern.UtcOffset(), 300);
        EXPECT_EQ(eastern.ZoneName(), "EASTERN");
        EXPECT_TRUE(eastern.Flags() & TimeZone::DstForced);
    }
    {
        fw::ScriptedMessageBoxes boxes;
        const TimeZone named = RunAt(StaleZoneAt("Australia/Sydney"), summer, shown,
                                     [](tZoneDlg& d) { d.PressButton(tZoneDlg::kCustom); }, {"AEST", "10"});
        EXPECT_EQ(boxes.Count(), 0) << "the place's own offset";
        EXPECT_EQ(named.ZoneName(), "AEST");
        EXPECT_EQ(named.UtcOffset(), -600);
        EXPECT_FALSE(named.Flags() & TimeZone::DstForced);
    }
    {
        fw::ScriptedMessageBoxes boxes;
        const TimeZone again = RunAt(StaleZoneAt("Australia/Sydney", true), summer, shown,
                                     [](tZoneDlg& d) {
                                         d.PressButton(tZoneDlg::kAutomatic);
                                         EXPECT_EQ(d.ControlText(tZoneDlg::kSummary),
                                                   "Australia/Sydney DAYLIGHT SAVINGS TIME (10 + 1) = 11");
                                     });
        EXPECT_EQ(boxes.Count(), 0);
        EXPECT_EQ(again.UtcOffset(), -600);
        EXPECT_FALSE(again.Flags() & TimeZone::DstForced);
        EXPECT_EQ(again.ToLocal(JulianDate(summer)), TimeDate(2025, 12, 1, 11, 0, 0));
    }
}

} // namespace
