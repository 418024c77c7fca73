// The night's daily values: the Moon's, the Sun's and twilight's rise, transit and set for
// the night that holds the current instant at the site.
#include "app/TStellumApp.h"

#include "astro/Moon.h"
#include "astro/Planets.h"
#include "astro/RiseSetTransit.h"
#include "framework/gui/MessageBox.h"
#include "globals/Globals.h"
#include "ui/TStatusDlg.h"

#include <cstdlib>
#include <exception>

namespace {
constexpr int kSun = 0; // body number of the Sun
}

JulianDate TStellumApp::UpdateDailyCalculations()
{
    JulianDate result;
    TStatusDlg* status = StatusWindow;
    // With no status window, nothing is computed and the default JulianDate is returned.
    if (!status) return result;
    // These globals are checked in this order, and the first missing one is named in the status
    // window before giving up.
    const std::pair<const void*, const char*> needed[] = {
        {AppGlobals.site, "Site"},           {AppGlobals.planets, "Planets"},
        {AppGlobals.moon, "Moon"},           {AppGlobals.moonRst, "MoonRiseSet"},
        {AppGlobals.sunRst, "SunRiseSetInfo"}, {AppGlobals.twilightRst, "TwilightRiseSetInfo"},
    };
    for (const auto& [object, name] : needed)
        if (!object) {
            status->Message(std::string("WARNING: Attempting to use ") + name + " before initialization");
            return result;
        }
    // A missing now gives up quietly, with no message.
    if (!AppGlobals.now) return result;

    const ObsSite& site = *AppGlobals.site;
    Planets& planets = *AppGlobals.planets;
    Moon& moon = *AppGlobals.moon;
    try {
        status->SetProgress(0);
        // m is the midnight of the night holding now; each body is sampled at m−1, m−0.5, m, m+0.5
        // and m+1 days, and the samples are passed in time order even though p3 is computed last.
        const JulianDate m = site.MidnightOfNight(*AppGlobals.now);
        const std::string date =
            site.ToLocal(m).Format(TimeDate::kClock24WithSeconds, TimeDate::kMonthDayYear, TimeDate::kDateOnly);
        status->Message("Calculating Lunar Coordinates \u00B112hr for " + date);
        // Without their series files the bodies have no positions: their values stay as
        // they were rather than being made from nothing.
        const bool sunKnown = planets.IsAvailable(kSun);
        if (sunKnown) planets.ApparentPosition(m, kSun);
        status->SetProgress(20);
        if (moon.IsAvailable()) {
            Coord p1 = moon.ApparentPosition(m - 1.0);
            status->SetProgress(40);
            Coord p2 = moon.ApparentPosition(m - 0.5);
            status->SetProgress(60);
            Coord p4 = moon.ApparentPosition(m + 0.5);
            status->SetProgress(80);
            Coord p5 = moon.ApparentPosition(m + 1.0);
            status->SetProgress(90);
            Coord p3 = moon.ApparentPosition(m);
            status->SetProgress(100);
            // The Moon's rise and set altitude is taken at midnight and used as its horizon.
            Angle h0 = moon.RiseSetAltitude(m);
            *AppGlobals.moonRst = RiseSetTransit::FromNightPositions(p1, p2, p3, p4, p5, m, site, h0);
        } else {
            status->Message("Moon series not loaded");
        }

        status->SetProgress(0);
        status->Message("Calculating Solar Coordinates \u00B112hr for " + date);
        if (sunKnown) {
            Coord p1 = planets.ApparentPosition(m - 1.0, kSun);
            status->SetProgress(20);
            Coord p2 = planets.ApparentPosition(m - 0.5, kSun);
            status->SetProgress(40);
            Coord p4 = planets.ApparentPosition(m + 0.5, kSun);
            status->SetProgress(60);
            Coord p5 = planets.ApparentPosition(m + 1.0, kSun);
            status->SetProgress(80);
            Coord p3 = planets.ApparentPosition(m, kSun);
            status->SetProgress(90);
            *AppGlobals.sunRst =
                RiseSetTransit::FromNightPositions(p1, p2, p3, p4, p5, m, site, Angle(-0.833, Angle::kDegrees));
            *AppGlobals.twilightRst =
                RiseSetTransit::FromNightPositions(p1, p2, p3, p4, p5, m, site, Angle(-18.833, Angle::kDegrees));
        } else {
            status->Message("Sun series not loaded");
        }
        status->SetProgress(100);
        // Saving the site and the night makes DailyValuesOutOfDate false until the site or the
        // night changes.
        savedSite = site;
        lastNight = m;
        result = m;
    } catch (const std::exception&) {
        int answer =
            fw::MessageBox(nullptr, "Error During Update Calculations", fw::kEmptyCaption, fw::MB_ABORTRETRYIGNORE);
        // Abort ends the process at once.
        if (answer == fw::IDABORT) std::exit(0);
    }
    return result;
}
