/*
 * The main window's status bar with two text fields, sidereal time (7 wide) and local time (16
 * wide), filled from the global site and instant by UpdateTimes. It registers itself in the
 * globals when made and withdraws only if still the registered one.
 */
#include "app/StellumStatusBar.h"

#include "astro/JulianDate.h"
#include "astro/ObsSite.h"
#include "globals/Globals.h"

StellumStatusBar::StellumStatusBar(QWidget* parent) : fw::StatusBar(parent)
{
    AddTextGadget(kSiderealGadget, 7);
    AddTextGadget(kLocalTimeGadget, 16);
    AppGlobals.statusBar = this;
}

StellumStatusBar::~StellumStatusBar()
{
    if (AppGlobals.statusBar == this) AppGlobals.statusBar = nullptr;
}

void StellumStatusBar::UpdateTimes()
{
    const ObsSite* site = AppGlobals.site;
    const JulianDate* now = AppGlobals.now;
    // Before start-up has made the site or the instant, the fields keep their text.
    if (!site || !now) return;
    // Sidereal time as hours and minutes; local time as hours and minutes, then the date
    // with the month's name.
    const TimeDate sidereal = site->LocalSiderealClock(*now);
    SetGadgetText(kSiderealGadget,
                  " LST  " + sidereal.Format(TimeDate::kClock24, TimeDate::kNumericYear2, TimeDate::kTimeOnly));
    const TimeDate local = site->ToLocal(*now);
    SetGadgetText(kLocalTimeGadget, local.Format(TimeDate::kClock24, TimeDate::kMonthDayYear, TimeDate::kTimeThenDate));
}

void StellumStatusBar::ToggleVisible()
{
    if (!parentWidget()) return;
    // Flips the bar: a hidden bar shows, a shown one hides.
    setVisible(isHidden());
}
