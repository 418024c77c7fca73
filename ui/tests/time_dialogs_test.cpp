// The time, time-zone, session and clock dialogs driven by control id: the preset and custom
// zones and the daylight-saving choices, the zone dialog at a place whose clock the system's
// zone database knows (tzdata must be installed; the machine's own zone plays no part), the
// date fields in system and manual mode with an
// impossible date refused, the session times read back, and the clocks that run only while the
// planner follows the computer's clock.
#include "astro/Angle.h"
#include "astro/Distance.h"
#include "astro/JulianDate.h"
#include "astro/ObsSite.h"
#include "astro/TimeDate.h"
#include "framework/gui/Dialog.h"
#include "framework/gui/InputDialog.h"
#include "framework/gui/MessageBox.h"
#include "framework/testsupport/ScreenFit.h"
#include "framework/testsupport/Snapshot.h"
#include "globals/Globals.h"
#include "ui/Clocks.h"
#include "ui/ObsSessionDlg.h"
#include "ui/Spinner.h"
#include "ui/timedate.h"
#include "ui/tZoneDlg.h"

#include <QApplication>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The program's clock stands still at a chosen moment for the test's scope.
class FixedClock {
public:
    explicit FixedClock(TimeDate at) : previous_(TimeDate::SetClock([this] { return now; })), now(at) {}
    ~FixedClock() { TimeDate::SetClock(previous_); }
    TimeDate::Clock previous_;
    TimeDate now;
};

// Runs the zone dialog on a zone with a script, pressing OK at the end; the zone after OK.
// Typed texts answer the input boxes in turn; an instant, when given, is the program's date.
TimeZone RunZone(const TimeZone& start, const std::function<void(tZoneDlg&)>& script,
                 std::vector<std::string> typed = {}, const JulianDate* when = nullptr)
{
    tZoneDlg dlg;
    dlg.zone = start;
    if (when) dlg.SetInstant(*when);
    std::size_t next = 0;
    fw::ScriptedDialogs inputs([&](fw::Dialog& d) {
        if (next < typed.size()) d.SetControlText(fw::InputDialog::kEditId, typed[next]);
        ++next;
        d.PressButton(fw::IDOK);
        return fw::IDCANCEL;
    });
    dlg.EnsureSetUp();
    script(dlg);
    dlg.PressButton(fw::IDOK);
    return dlg.zone;
}

TEST(TimeZoneDialog, PresetsCustomZonesAndDaylightSaving)
{
    FixedClock clock(TimeDate(2026, 7, 1, 12, 0, 0));
    TimeZone pacific;
    pacific.SetUtcOffset(480);
    const TimeZone eastern = RunZone(pacific, [](tZoneDlg& d) { d.PressButton(tZoneDlg::kEastern); });
    EXPECT_EQ(eastern.UtcOffset(), 300);
    EXPECT_EQ(eastern.DstShift(), -60);
    EXPECT_EQ(eastern.ZoneName(), "EASTERN");
    EXPECT_EQ(eastern.ZoneNumber(), 4);
    EXPECT_TRUE(eastern.Flags() & TimeZone::DstObserved) << "automatic: the zone's rules decide";
    EXPECT_FALSE(eastern.Flags() & TimeZone::DstForced);
    EXPECT_TRUE(eastern.IsDst(TimeDate(2026, 7, 1, 12, 0, 0)));

    const struct {
        const char* typed;
        int minutesWest;
    } customs[] = {{"5.5", -330}, {"0.05", 0}, {"-3", 180}, {"inf", 300}, {"zone", 0}};
    for (const auto& c : customs) {
        const TimeZone custom =
            RunZone(eastern, [](tZoneDlg& d) { d.PressButton(tZoneDlg::kCustom); }, {"Kathmandu-ish", c.typed});
        EXPECT_EQ(custom.UtcOffset(), c.minutesWest) << c.typed;
        EXPECT_EQ(custom.ZoneNumber(), 0) << c.typed;
        EXPECT_EQ(custom.ZoneName(), "Kathmandu-ish");
    }

    // Manual with Standard Time: forced, never in force.
    const TimeZone standard = RunZone(eastern, [](tZoneDlg& d) {
        d.PressButton(tZoneDlg::kManual);
        EXPECT_TRUE(d.IsControlEnabled(tZoneDlg::kStandardTime));
        d.PressButton(tZoneDlg::kStandardTime);
        EXPECT_EQ(d.ControlText(tZoneDlg::kSummary), "EASTERN STANDARD TIME = -5");
    });
    EXPECT_TRUE(standard.Flags() & TimeZone::DstForced);
    EXPECT_FALSE(standard.Flags() & TimeZone::DstObserved);
    EXPECT_FALSE(standard.IsDst(TimeDate(2026, 7, 1, 12, 0, 0)));
    const TimeZone savings = RunZone(standard, [](tZoneDlg& d) {
        EXPECT_EQ(d.IsButtonChecked(tZoneDlg::kManual), fw::BF_CHECKED) << "a forced zone opens in manual";
        d.PressButton(tZoneDlg::kSavingsTime);
        EXPECT_EQ(d.ControlText(tZoneDlg::kSummary), "EASTERN DAYLIGHT SAVINGS TIME (-5 + 1) = -4");
    });
    EXPECT_TRUE(savings.IsDst(TimeDate(2026, 12, 1, 12, 0, 0))) << "in force all year";
    // Automatic again: the buttons of the manual choice are off.
    RunZone(savings, [](tZoneDlg& d) {
        d.PressButton(tZoneDlg::kAutomatic);
        EXPECT_FALSE(d.IsControlEnabled(tZoneDlg::kSavingsTime));
        EXPECT_EQ(d.ControlText(tZoneDlg::kDstBegins), "02:00:00 March 8, 2026");
    });

    tZoneDlg shown;
    shown.zone = eastern;
    shown.EnsureSetUp();
    testsupport::SaveDialogSnapshot(shown, "time_zone_dialog.png");
}

// A custom zone of half or three-quarter hours is renamed without its offset changing: the
// offer holds the offset in full, and the summary shows it so.
TEST(TimeZoneDialog, RenamingAFractionalZoneKeepsItsOffset)
{
    FixedClock clock(TimeDate(2026, 1, 15, 12, 0, 0));
    const struct {
        double hours;
        const char* offered;
        const char* summary;
    } cases[] = {
        {5.5, "5.5", "Renamed STANDARD TIME = 5.5"},     {5.75, "5.75", "Renamed STANDARD TIME = 5.75"},
        {12.75, "12.75", "Renamed STANDARD TIME = 12.75"}, {-3.5, "-3.5", "Renamed STANDARD TIME = -3.5"},
        {9.5, "9.5", "Renamed STANDARD TIME = 9.5"},     {-5, "-5", "Renamed STANDARD TIME = -5"},
    };
    for (const auto& c : cases) {
        const ObsSite start(Angle(), Angle(), "site", c.hours, Distance());
        std::string offered, summary;
        tZoneDlg dlg;
        dlg.zone = start;
        int input = 0;
        fw::ScriptedDialogs inputs([&](fw::Dialog& d) {
            // The name is typed; the number is confirmed as offered.
            if (input++ == 0) d.SetControlText(fw::InputDialog::kEditId, "Renamed");
            else offered = d.ControlText(fw::InputDialog::kEditId);
            d.PressButton(fw::IDOK);
            return fw::IDCANCEL;
        });
        dlg.EnsureSetUp();
        dlg.PressButton(tZoneDlg::kManual);
        dlg.PressButton(tZoneDlg::kStandardTime);
        dlg.PressButton(tZoneDlg::kCustom);
        summary = dlg.ControlText(tZoneDlg::kSummary);
        dlg.PressButton(fw::IDOK);
        EXPECT_EQ(offered, c.offered) << c.hours;
        EXPECT_EQ(summary, c.summary) << c.hours;
        EXPECT_EQ(dlg.zone.UtcOffset(), start.UtcOffset()) << c.hours;
        EXPECT_EQ(dlg.zone.ZoneName(), "Renamed");
    }
}

// The dialog at a place whose clock is known (a zone of the system's zone database): it names
// the zone and what its clock does around the program's date, shows the real shift, takes the
// place's offset where the record held another, and asks before an offset chosen that is not
// the place's replaces it.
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

// Runs the dialog at an instant (the computer's clock elsewhere) with a script; what it showed
// before the script, and the zone after OK.
TimeZone RunAt(const TimeZone& start, const TimeDate& utc, Shown& shown,
               const std::function<void(tZoneDlg&)>& script = {}, std::vector<std::string> typed = {})
{
    FixedClock clock(TimeDate(2000, 1, 1, 0, 0, 0));
    const JulianDate when(utc);
    return RunZone(start, [&](tZoneDlg& d) {
        shown = {d.ControlText(tZoneDlg::kPlaceZone), d.ControlText(tZoneDlg::kDstBegins),
                 d.ControlText(tZoneDlg::kDstEnds), d.ControlText(tZoneDlg::kSummary),
                 d.IsButtonChecked(tZoneDlg::kAutomatic) == fw::BF_CHECKED};
        if (script) script(d);
    }, typed, &when);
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
        // Paraguay moved its clock to -3 on 6 October 2024 and kept it there: the database's
        // standard offset became -3 on 15 October, which moved no clock and ends no season.
        {"America/Asuncion", TimeDate(2024, 7, 1, 0, 0, 0),
         "America/Asuncion: daylight saving from 6 October 2024, kept all year", "00:00:00 October 6, 2024", "None",
         "America/Asuncion STANDARD TIME = -4", 240, -60},
        {"America/Asuncion", TimeDate(2024, 12, 1, 0, 0, 0),
         "America/Asuncion: daylight saving from 6 October 2024, kept all year", "00:00:00 October 6, 2024", "None",
         "America/Asuncion STANDARD TIME = -3", 240, -60},
        {"America/Asuncion", TimeDate(2025, 6, 1, 0, 0, 0),
         "America/Asuncion: daylight saving from 6 October 2024, kept all year", "00:00:00 October 6, 2024", "None",
         "America/Asuncion STANDARD TIME = -3", 180, -60},
        {"America/Asuncion", TimeDate(2026, 1, 15, 0, 0, 0), "America/Asuncion: no daylight saving", "None", "",
         "America/Asuncion STANDARD TIME = -3", 180, -60},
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

    // Where no zone of the system is known, the record's own rules and shift stand: Lord Howe's
    // half hour in its summer, kept after OK.
    TimeZone rules;
    rules.SetSystemZone("Australia/Lord_Howe");
    rules.TakeSystemZone(JulianDate(TimeDate(2026, 1, 15, 0, 0, 0)));
    rules.SetSystemZone("");
    rules.SetName("LHST");
    const TimeZone kept = RunAt(rules, TimeDate(2026, 1, 15, 0, 0, 0), shown);
    EXPECT_EQ(shown.place, "");
    EXPECT_EQ(shown.summary, "LHST DAYLIGHT SAVINGS TIME (10.5 + 0.5) = 11");
    EXPECT_EQ(kept.DstShift(), -30);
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

// On the screen, under a window manager (the RealDisplay test runs it there), with real keys and
// a click: Custom opens its two input boxes, each answered by typing into it and Enter; back in
// the dialog, where the focus is on Custom again, Enter presses OK and not Custom.
TEST(TimeZoneDialogOnScreen, EnterAfterCustomPressesOk)
{
    STELLUM_REQUIRE_REAL_DISPLAY();
    FixedClock clock(TimeDate(2026, 1, 15, 12, 0, 0));
    tZoneDlg dlg;
    const std::vector<std::string> typed = {"Nepal", "5.75"};
    std::vector<std::string> prompts;  // of the input boxes, as they came
    // Each input box, as it comes up, is answered from the keyboard; one more than the two
    // that Custom asks is cancelled.
    QTimer inputs;
    inputs.setInterval(50);
    QObject::connect(&inputs, &QTimer::timeout, [&] {
        auto* box = dynamic_cast<fw::InputDialog*>(QApplication::activeModalWidget());
        if (!box || box->property("answered").toBool() || !box->isActiveWindow()) return;
        box->setProperty("answered", true);
        prompts.push_back(box->ControlText(fw::InputDialog::kPromptId));
        QWidget* edit = QApplication::focusWidget();
        ASSERT_NE(edit, nullptr);
        if (prompts.size() > typed.size()) {
            QTest::keyClick(edit, Qt::Key_Escape);
            return;
        }
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, QString::fromStdString(typed[prompts.size() - 1]));
        QTest::keyClick(edit, Qt::Key_Return);
    });
    inputs.start();
    // Whatever goes wrong, the windows close and the test ends.
    QTimer::singleShot(30000, &dlg, [&dlg] {
        while (QWidget* modal = QApplication::activeModalWidget()) {
            if (modal == &dlg) break;
            modal->close();
        }
        dlg.PressButton(fw::IDCANCEL);
    });
    std::string focusAfterCustom;
    QTimer::singleShot(0, [&] {
        testsupport::WaitForWindowManager(dlg);
        auto* custom = dynamic_cast<QPushButton*>(dlg.Control(tZoneDlg::kCustom));
        ASSERT_NE(custom, nullptr);
        QTest::mouseClick(custom, Qt::LeftButton);  // returns when both boxes are answered
        testsupport::WaitForWindowManager(dlg);
        QWidget* focus = QApplication::focusWidget();
        if (auto* button = qobject_cast<QPushButton*>(focus)) focusAfterCustom = button->text().toStdString();
        ASSERT_NE(focus, nullptr);
        ASSERT_EQ(focus->window(), &dlg);
        QTest::keyClick(focus, Qt::Key_Return);
        // A dialog still open after Enter is closed, so that the test ends.
        QTimer::singleShot(2000, &dlg, [&dlg] {
            if (dlg.isVisible()) dlg.PressButton(fw::IDCANCEL);
        });
    });
    const int result = dlg.Execute();
    inputs.stop();
    EXPECT_EQ(result, fw::IDOK) << "focus after Custom: " << focusAfterCustom;
    EXPECT_EQ(prompts.size(), 2u);
    EXPECT_EQ(dlg.zone.ZoneName(), "Nepal");
    EXPECT_EQ(dlg.zone.UtcOffset(), -345);
}

TEST(TimeDateDialog, SystemFollowsTheClockManualEditsAndAnImpossibleDateIsRefused)
{
    FixedClock clock(TimeDate(2026, 10, 10, 19, 30, 5));
    timedate dlg;
    dlg.edited = TimeDate(2026, 2, 3, 4, 5, 6);
    dlg.follow = false;
    dlg.EnsureSetUp();
    auto field = [&](int id) { return dlg.ControlAs<spinner>(id); };
    EXPECT_EQ(dlg.IsButtonChecked(timedate::kManual), fw::BF_CHECKED);
    EXPECT_EQ(field(timedate::kMonth)->GetValue(), 2);
    EXPECT_EQ(field(timedate::kYear)->GetValue(), 2026);
    EXPECT_FALSE(field(timedate::kHour)->isReadOnly());
    EXPECT_TRUE(dlg.HasTimer(timedate::kTimer));
    testsupport::SaveDialogSnapshot(dlg, "time_date_dialog.png");

    // SYSTEM: the fields show the clock and cannot be changed; the timer keeps them running.
    dlg.PressButton(timedate::kSystem);
    EXPECT_TRUE(dlg.follow);
    EXPECT_TRUE(field(timedate::kHour)->isReadOnly());
    EXPECT_EQ(field(timedate::kHour)->GetValue(), 19);
    clock.now = TimeDate(2026, 10, 10, 19, 31, 0);
    dlg.FireTimer(timedate::kTimer);
    EXPECT_EQ(field(timedate::kMinute)->GetValue(), 31);

    // MANUAL: edited fields give the date; 31 February is refused and the dialog stays open.
    dlg.PressButton(timedate::kManual);
    EXPECT_FALSE(field(timedate::kHour)->isReadOnly());
    field(timedate::kMonth)->SetValue(2);
    field(timedate::kDay)->SetValue(31);
    fw::ScriptedMessageBoxes boxes;
    dlg.PressButton(fw::IDOK);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].title, "ENTRY ERROR");
    EXPECT_EQ(boxes.Calls()[0].text, "Invalid Date Entered...");
    EXPECT_EQ(dlg.Result(), 0) << "still open";
    field(timedate::kDay)->SetValue(28);
    dlg.PressButton(fw::IDOK);
    EXPECT_EQ(dlg.Result(), fw::IDOK);
    EXPECT_EQ(dlg.edited, TimeDate(2026, 2, 28, 19, 31, 0));
}

// The spin fields look editable while they are (the window's own field background) and grey
// while the dialog follows the computer's clock.
TEST(TimeDateDialog, SpinFieldsLookEditableOnlyWhileTheyAre)
{
    timedate dlg;
    dlg.EnsureSetUp();
    const QColor editable = QLineEdit(&dlg).palette().color(QPalette::Base);
    const QColor grey(192, 192, 192);
    ASSERT_NE(editable, grey);
    const struct {
        int mode;
        QColor base;
    } modes[] = {{timedate::kManual, editable}, {timedate::kSystem, grey}, {timedate::kManual, editable}};
    for (const auto& m : modes) {
        dlg.PressButton(m.mode);
        for (int id : {timedate::kMonth, timedate::kDay, timedate::kYear, timedate::kHour, timedate::kMinute,
                       timedate::kSecond})
            EXPECT_EQ(dlg.ControlAs<spinner>(id)->palette().color(QPalette::Base), m.base) << m.mode << " " << id;
    }
}

TEST(ObsSessionDialog, TimesAreReadBackAndABadOneKeepsTheDialogOpen)
{
    ObsSessionDlg dlg;
    const fw::TDate day = fw::TTime::Now().Date();
    dlg.sessionStart = fw::TTime(day, 20, 30, 0);
    dlg.sessionFinish = fw::TTime(day, 23, 45, 0);
    dlg.EnsureSetUp();
    testsupport::SaveDialogSnapshot(dlg, "observing_session_dialog.png");
    dlg.SetControlText(ObsSessionDlg::kFinish, "1:15");
    dlg.PressButton(fw::IDOK);
    EXPECT_EQ(dlg.sessionStart.Hour(), 20);
    EXPECT_EQ(dlg.sessionStart.Minute(), 30);
    EXPECT_EQ(dlg.sessionFinish.Hour(), 1);
    EXPECT_EQ(dlg.sessionFinish.Minute(), 15);

    ObsSessionDlg bad;
    bad.EnsureSetUp();
    bad.SetControlText(ObsSessionDlg::kStart, "late");
    fw::ScriptedMessageBoxes boxes;
    bad.PressButton(fw::IDOK);
    EXPECT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(bad.Result(), 0) << "still open";
}

TEST(ClocksDialog, ShowsTheInstantAndRunsOnlyWhileFollowingTheClock)
{
    FixedClock clock(TimeDate(2026, 10, 10, 19, 30, 0));
    ObsSite site(Angle(111.65, Angle::kDegrees), Angle(35.19, Angle::kDegrees), "Flagstaff", -7.0, Distance());
    JulianDate now = JulianDate::FromCalendar(2026, 10, 11, 2, 30, 0);
    AppGlobals.site = &site;
    AppGlobals.now = &now;
    for (bool following : {false, true}) {
        FollowSystemClock = following;
        Clocks dlg;
        dlg.EnsureSetUp();
        EXPECT_TRUE(dlg.IsOpen());
        EXPECT_EQ(dlg.HasTimer(Clocks::kTimer), following);
        EXPECT_EQ(dlg.ControlText(Clocks::kSiteName), "Flagstaff");
        EXPECT_EQ(dlg.ControlText(Clocks::kLocalTime), "19:30:00");
        EXPECT_EQ(dlg.ControlText(Clocks::kUniversalTime), "02:30:00");
        EXPECT_EQ(dlg.ControlText(Clocks::kJulianDay), "2461324.60417");
        if (following) {
            // A tick in a new second moves the program's instant on with the clock.
            clock.now = TimeDate(2026, 10, 10, 19, 30, 1);
            dlg.FireTimer(Clocks::kTimer);
            EXPECT_EQ(dlg.ControlText(Clocks::kUniversalTime), "02:30:01");
            EXPECT_NEAR(now.JD(), JulianDate::FromCalendar(2026, 10, 11, 2, 30, 1).JD(), 1e-9);
            testsupport::SaveDialogSnapshot(dlg, "clocks_dialog.png");
        }
    }
}

} // namespace
