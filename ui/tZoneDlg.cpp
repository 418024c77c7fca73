#include "ui/tZoneDlg.h"

#include "astro/TimeDate.h"
#include "framework/gui/InputDialog.h"
#include "framework/gui/MessageBox.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// An offset in hours as a clock is set to it: whole hours without a fraction ("-5"), the
// quarter and half hours of the world's zones in full ("5.5", "5.75", "12.75").
std::string Hours(double hours)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", hours);
    std::string s = text;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s == "-0" ? "0" : s;
}

// "10 hours east of Greenwich", "5.5 hours west of Greenwich", "Greenwich time".
std::string FromGreenwich(double hours)
{
    if (std::fabs(hours) < 1.0 / 120) return "Greenwich time";
    const std::string size = Hours(std::fabs(hours));
    return size + (size == "1" ? " hour " : " hours ") + (hours > 0 ? "east" : "west") + " of Greenwich";
}

// "5 October 2025"
std::string DayMonthYear(const TimeDate& t)
{
    if (t.month < 1 || t.month > 12) return {};
    return std::to_string(t.day) + " " + TimeDate::kMonthNames[t.month - 1] + " " + std::to_string(t.year);
}

} // namespace

tZoneDlg::tZoneDlg(QWidget* parent) : fw::Dialog(parent, "Time Zone Dialog")
{
    auto* presets = new QGroupBox("Zone", this);
    auto* presetColumn = new QVBoxLayout(presets);
    const struct {
        int id;
        const char* text;
    } buttons[] = {{kPacific, "Pacific"}, {kMountain, "Mountain"}, {kCentral, "Central"}, {kEastern, "Eastern"},
                   {kCustom, "Custom"}};
    // Enter is OK wherever the focus is: a preset button pressed keeps the focus (Custom after
    // its input boxes too), and as the dialog's default it would take Enter for itself.
    for (const auto& b : buttons) {
        auto* button = new QPushButton(b.text, presets);
        button->setAutoDefault(false);
        presetColumn->addWidget(AddControl(b.id, button));
    }
    Body()->addWidget(presets, 0, 0, 2, 1);

    auto* mode = new QGroupBox("Daylight Savings", this);
    auto* modeGrid = new QGridLayout(mode);
    modeGrid->addWidget(AddControl(kAutomatic, new QRadioButton("Automatic", mode)), 0, 0);
    modeGrid->addWidget(AddControl(kManual, new QRadioButton("Manual", mode)), 1, 0);
    modeGrid->addWidget(AddControl(kSavingsTime, new QRadioButton("Savings Time", mode)), 0, 1);
    modeGrid->addWidget(AddControl(kStandardTime, new QRadioButton("Standard Time", mode)), 1, 1);
    modeGrid->addWidget(new QLabel("Begins", mode), 2, 0);
    modeGrid->addWidget(AddControl(kDstBegins, new QLabel(mode)), 2, 1);
    modeGrid->addWidget(new QLabel("Ends", mode), 3, 0);
    modeGrid->addWidget(AddControl(kDstEnds, new QLabel(mode)), 3, 1);
    GroupRadioButtons({kAutomatic, kManual});
    GroupRadioButtons({kSavingsTime, kStandardTime});
    Body()->addWidget(mode, 0, 1);

    auto* summaryLine = Place(kSummary, new QLabel(this), 1, 1);
    summaryLine->setMinimumWidth(380);
    Place(kPlaceZone, new QLabel(this), 2, 0, 1, 2);
    AddStandardButtons(kHelpContext);

    OnCommand(kPacific, [this] { Preset(-8.0, "PACIFIC", 1); });
    OnCommand(kMountain, [this] { Preset(-7.0, "MOUNTAIN", 2); });
    OnCommand(kCentral, [this] { Preset(-6.0, "CENTRAL", 3); });
    OnCommand(kEastern, [this] { Preset(-5.0, "EASTERN", 4); });
    OnCommand(kCustom, [this] { CmCustom(); });
    OnCommand(kAutomatic, [this] {
        automatic = true;
        if (KnowsPlace()) FollowPlace();
        else dstNow = zone.IsDst(TimeDate::Now());
        Refresh();
    });
    OnCommand(kManual, [this] {
        automatic = false;
        shiftHours = 1;
        Refresh();
    });
    OnCommand(kSavingsTime, [this] {
        dstNow = true;
        Refresh();
    });
    OnCommand(kStandardTime, [this] {
        dstNow = false;
        Refresh();
    });
}

std::string tZoneDlg::Summary(const std::string& name, double offset, bool dst, double shift)
{
    if (!dst) return name + " STANDARD TIME = " + Hours(offset);
    const std::string step = shift < 0 ? " - " + Hours(-shift) : " + " + Hours(shift);
    return name + " DAYLIGHT SAVINGS TIME (" + Hours(offset) + step + ") = " + Hours(offset + shift);
}

void tZoneDlg::SetInstant(const JulianDate& when)
{
    when_ = when;
    whenGiven_ = true;
}

double tZoneDlg::PlaceOffset() const
{
    return zone.SystemStandardMinutesAt(when_) * -(1.0 / 60.0);
}

void tZoneDlg::FollowPlace()
{
    const double place = PlaceOffset();
    if (std::fabs(standardOffset - place) >= 1.0 / 120) {
        // The name and number were another offset's.
        zoneName = zone.SystemZone();
        zoneNumber = 0;
    }
    standardOffset = place;
    // Daylight saving now where the clock stands off the standard offset, by what it does; else
    // the shift of the season shown.
    const double offsetNow = zone.SystemOffsetMinutesAt(when_) * -(1.0 / 60.0);
    dstNow = std::fabs(offsetNow - place) >= 1.0 / 120;
    TimeZone::DaylightSeason season;
    if (dstNow) shiftHours = offsetNow - place;
    else shiftHours = zone.SystemDaylightSeason(when_, season) ? season.shiftMinutes / 60.0 : 1;
}

void tZoneDlg::ShowPlace()
{
    if (!KnowsPlace()) {
        SetControlText(kPlaceZone, "");
        return;
    }
    TimeZone::DaylightSeason season;
    std::string what;
    if (zone.SystemDaylightSeason(when_, season)) {
        const auto clock = [](const TimeDate& t) {
            return t.Format(TimeDate::kClock24WithSeconds, TimeDate::kMonthDayYear, TimeDate::kTimeThenDate);
        };
        SetControlText(kDstBegins, clock(season.startClock));
        SetControlText(kDstEnds, season.ends ? clock(season.endClock) : "None");

        const double shift = season.shiftMinutes / 60.0;
        if (shift < 0) what = "clock " + Hours(-shift) + " h back";
        else if (season.shiftMinutes == 60) what = "daylight saving";
        else what = "daylight saving of " + Hours(shift) + " h";
        if (season.ends) what += " " + DayMonthYear(season.startClock) + " - " + DayMonthYear(season.endClock);
        else what += " from " + DayMonthYear(season.startClock) + ", kept all year";
    } else {
        SetControlText(kDstBegins, "None");
        SetControlText(kDstEnds, "");
        what = "no daylight saving";
    }
    SetControlText(kPlaceZone, automatic ? zone.SystemZone() + ": " + what
                                         : "Set by hand; the place keeps " + zone.SystemZone() + ": " + what);
}

void tZoneDlg::SetupWindow()
{
    if (!whenGiven_) when_ = zone.LocalToUT(TimeDate::Now());
    automatic = (zone.Flags() & TimeZone::DstForced) == 0;
    zoneName = zone.ZoneName();
    zoneNumber = zone.ZoneNumber();
    // The offset the record holds; under Automatic at a known place the place's then replaces it.
    standardOffset = zone.UtcOffset() * -(1.0 / 60.0);
    shiftHours = 1;
    if (automatic && KnowsPlace()) {
        FollowPlace();
    } else {
        dstNow = zone.IsDst(TimeDate::Now());
        const int year = zone.ToLocal(when_).year;
        // "02:00:00 March 8, 2026"
        const auto text = [](const TimeDate& t) {
            return t.Format(TimeDate::kClock24WithSeconds, TimeDate::kMonthDayYear, TimeDate::kTimeThenDate);
        };
        SetControlText(kDstBegins, text(zone.DstStart(year)));
        SetControlText(kDstEnds, text(zone.DstEnd(year)));
        if (automatic) shiftHours = -zone.DstShift() / 60.0;
    }
    Refresh();
}

void tZoneDlg::Refresh()
{
    if (std::fabs(standardOffset) < 0.1) standardOffset = 0;
    shownOffset = dstNow ? standardOffset + shiftHours : standardOffset;
    CheckButton(kAutomatic, automatic ? fw::BF_CHECKED : fw::BF_UNCHECKED);
    CheckButton(kManual, automatic ? fw::BF_UNCHECKED : fw::BF_CHECKED);
    EnableControl(kSavingsTime, !automatic);
    EnableControl(kStandardTime, !automatic);
    CheckButton(kSavingsTime, dstNow ? fw::BF_CHECKED : fw::BF_UNCHECKED);
    CheckButton(kStandardTime, dstNow ? fw::BF_UNCHECKED : fw::BF_CHECKED);
    summary = Summary(zoneName, standardOffset, dstNow, shiftHours);
    SetControlText(kSummary, summary);
    ShowPlace();
}

void tZoneDlg::OfferPlaceClock(const std::string& previousName, std::int32_t previousNumber)
{
    if (!automatic || !KnowsPlace()) return;
    const double place = PlaceOffset();
    if (std::fabs(standardOffset - place) < 1.0 / 120) {
        standardOffset = place;
        return;
    }
    const std::string text = "This place keeps the clock of " + zone.SystemZone() + ", " + FromGreenwich(place) +
                             " in standard time; the zone chosen is " + FromGreenwich(standardOffset) +
                             ".\n\nKeep the place's own clock? (No sets the zone chosen, with daylight saving "
                             "by hand.)";
    if (fw::MessageBox(this, text, "Time Zone", fw::MB_YESNO | fw::MB_ICONQUESTION) == fw::IDYES) {
        standardOffset = place;
        zoneName = previousName;
        zoneNumber = previousNumber;
    } else {
        automatic = false;
        shiftHours = 1;
    }
}

void tZoneDlg::Preset(double offset, const char* name, int number)
{
    const std::string previousName = zoneName;
    const std::int32_t previousNumber = zoneNumber;
    standardOffset = offset;
    zoneName = name;
    zoneNumber = number;
    OfferPlaceClock(previousName, previousNumber);
    Refresh();
}

void tZoneDlg::CmCustom()
{
    const std::string previousName = zoneName;
    const std::int32_t previousNumber = zoneNumber;
    zoneNumber = 0;
    std::string name = zoneName;
    if (fw::InputBox(this, "Custom Time Zone", "Please Enter Zone Name", name, 20) == fw::IDOK) zoneName = name;
    // The offer is the offset as it stands, fractions kept: confirming it changes nothing.
    std::string number = Hours(standardOffset);
    if (fw::InputBox(this, "Custom Time Zone", "Please Enter Zone Number (-12 to 11)", number) == fw::IDOK) {
        // Hours east as typed, fractions allowed; a text that is no number of hours a clock
        // can be off (nothing readable, infinite, beyond a day) keeps the offset as it was.
        const double hours = std::strtod(number.c_str(), nullptr);
        if (std::isfinite(hours) && std::fabs(hours) <= 24.0) standardOffset = hours;
    }
    OfferPlaceClock(previousName, previousNumber);
    Refresh();
}

void tZoneDlg::CmOk()
{
    if (automatic && KnowsPlace()) {
        // The place's clock: its offset, shift and the year's changes kept in the record.
        zone.TakeSystemZone(when_);
        zone.SetName(zoneName);
        zone.SetZoneNumber(zoneNumber);
        fw::Dialog::CmOk();
        return;
    }
    zone.SetUtcOffset(static_cast<int>(standardOffset * -60.0));
    // Daylight saving set by hand moves the clock an hour; the zone's own rules keep the shift
    // they came with (half an hour at Lord Howe), an hour where they had none.
    if (!automatic || zone.DstShift() == 0) zone.SetDstShift(-60);
    zone.ClearFlags(TimeZone::DstForced);
    if (automatic) {
        zone.ClearFlags(TimeZone::DstForced);
        zone.SetFlags(TimeZone::DstObserved);
    } else {
        zone.SetFlags(TimeZone::DstForced);
        if (dstNow) zone.SetFlags(TimeZone::DstObserved);
        else zone.ClearFlags(TimeZone::DstObserved);
    }
    zone.SetName(zoneName);
    zone.SetZoneNumber(zoneNumber);
    fw::Dialog::CmOk();
}
