/*
 * Shows the program's current site and instant as sidereal, local and universal clocks, dates,
 * Julian day and site name, all read from AppGlobals. SetupWindow marks the dialog open, notes the
 * clock's second and fills the labels. When FollowSystemClock is set, a 100 ms timer then moves
 * the global instant to the site's present UT each time that second changes, and refills the
 * labels. Closing clears open_.
 */
#include "ui/Clocks.h"

#include "astro/JulianDate.h"
#include "astro/ObsSite.h"
#include "astro/TimeDate.h"
#include "framework/gui/MessageBox.h"
#include "globals/Globals.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>

#include <cstdio>

namespace {

struct Field {
    int id;
    const char* caption;
};
// Rows appear in this order, and each id names the value label that Refresh fills.
constexpr Field kFields[] = {
    {Clocks::kLocalSidereal, "LOCAL SIDEREAL TIME"}, {Clocks::kLocalTime, "LOCAL TIME"},
    {Clocks::kLocalDate, "LOCAL DATE"},              {Clocks::kGreenwichSidereal, "GREENWICH SIDEREAL TIME"},
    {Clocks::kUniversalTime, "UNIVERSAL TIME"},      {Clocks::kUniversalDate, "GREENWICH DATE"},
    {Clocks::kJulianDay, "JULIAN DAY"},              {Clocks::kSiteName, "SITE"},
};

// The seconds of the clock the program reads (the computer's, or a test's).
std::time_t ClockSeconds()
{
    const TimeDate t = TimeDate::Now();
    // A Julian day times 86400 counts seconds from the Julian epoch, and the cast truncates;
    // callers only compare two results for change, so the origin does not matter.
    return static_cast<std::time_t>(JulianDate(t).JD() * 86400.0);
}

} // namespace

Clocks::Clocks(QWidget* parent) : fw::Dialog(parent, "Astronomical Clocks and Data")
{
    int row = 0;
    for (const Field& f : kFields) {
        Body()->addWidget(new QLabel(f.caption, this), row, 0);
        // Place keeps the label under the field id, which SetControlText later addresses.
        auto* value = Place(f.id, new QLabel(this), row, 1);
        value->setMinimumWidth(200);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        ++row;
    }
    AddButton(fw::IDCANCEL, "Close", true);
    AddButton(9, "Help");
    SetHelpContext(kHelpContext);
}

Clocks::~Clocks()
{
    KillTimer(kTimer);
}

void Clocks::SetupWindow()
{
    open_ = true;
    // Seeding with the current second keeps the first ticks within that second from refreshing
    // again.
    lastRefresh_ = ClockSeconds();
    Refresh();
    if (FollowSystemClock) SetTimer(kTimer, 100);
}

void Clocks::Refresh()
{
    const ObsSite* site = AppGlobals.site;
    const JulianDate* now = AppGlobals.now;
    // Without a site or an instant, the labels keep their last text.
    if (!site || !now) return;
    // Times as "14:07:09", dates as "January 5, 1996".
    const auto timeText = [](const TimeDate& t) {
        return t.Format(TimeDate::kClock24WithSeconds, TimeDate::kMonthDayYear, TimeDate::kTimeOnly);
    };
    const auto dateText = [](const TimeDate& t) {
        return t.Format(TimeDate::kClock24WithSeconds, TimeDate::kMonthDayYear, TimeDate::kDateOnly);
    };
    SetControlText(kLocalSidereal, timeText(site->LocalSiderealClock(*now)));
    const TimeDate local = site->ToLocal(*now);
    SetControlText(kLocalTime, timeText(local));
    SetControlText(kLocalDate, dateText(local));
    SetControlText(kGreenwichSidereal, timeText(now->GreenwichSiderealClock()));
    const TimeDate universal = now->Calendar();
    SetControlText(kUniversalTime, timeText(universal));
    SetControlText(kUniversalDate, dateText(universal));
    char jd[32];
    std::snprintf(jd, sizeof jd, "%.5f", now->JD());
    SetControlText(kJulianDay, jd);
    SetControlText(kSiteName, site->Name());
}

void Clocks::EvTimer(int id)
{
    if (id != kTimer) return;
    const std::time_t seconds = ClockSeconds();
    // With a tick every 100 ms, about ten ticks fall in each second; only the first that sees a
    // new second refreshes, and only while a site and an instant exist.
    if (seconds == lastRefresh_ || !AppGlobals.site || !AppGlobals.now) return;
    *AppGlobals.now = AppGlobals.site->NowAsUT();
    lastRefresh_ = seconds;
    Refresh();
}

void Clocks::closeEvent(QCloseEvent* event)
{
    open_ = false;
    fw::Dialog::closeEvent(event);
}
