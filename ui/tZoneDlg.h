// "Time Zone Dialog": one of four preset zones or a custom one, and whether daylight-saving
// time follows the zone (automatic) or is set by hand. Under Automatic, where the zone follows
// the clock its place keeps (a zone of the system's zone database), the dialog names that zone
// and what its clock does, takes its standard offset, and asks before an offset chosen here
// that is not the place's replaces it.
#pragma once

#include "astro/JulianDate.h"
#include "astro/TimeZone.h"
#include "framework/gui/Dialog.h"

#include <cstdint>
#include <string>

class tZoneDlg : public fw::Dialog {
public:
    static constexpr int kTemplate = 11;
    static constexpr int kHelpContext = 76;
    enum : int {
        kPacific = 101,
        kMountain = 102,
        kCentral = 103,
        kAutomatic = 104,
        kManual = 105,
        kSavingsTime = 106,
        kStandardTime = 107,
        kCustom = 108,
        kEastern = 204,
        kDstBegins = 201,
        kDstEnds = 202,
        kSummary = 203,
        kPlaceZone = 205,  // the zone the place keeps and what its clock does
    };

    explicit tZoneDlg(QWidget* parent = nullptr);

    // The edited zone: the caller copies the site's zone in before running the dialog and
    // takes it back after OK.
    TimeZone zone;

    std::string zoneName;
    bool dstNow = false;
    bool automatic = true;
    double shownOffset = 0;
    double standardOffset = 0;  // hours east of Greenwich
    double shiftHours = 1;      // the daylight-saving shift the summary shows
    std::string summary;
    std::int32_t zoneNumber = 0;

    // The program's instant: the place's daylight saving is shown around it, and whether it
    // is in force then. Without it, the computer's clock read on the zone.
    void SetInstant(const JulianDate& when);

    // The summary line for a zone name, offset, daylight-saving state and shift (hours).
    static std::string Summary(const std::string& name, double standardOffset, bool dst, double shift = 1);

protected:
    void SetupWindow() override;
    void CmOk() override;

private:
    // The zone follows a clock of the system's zone database.
    bool KnowsPlace() const { return zone.SystemClock().IsValid(); }
    // The place's standard offset at the instant, hours east.
    double PlaceOffset() const;
    // Automatic at a known place: its offset, name where the offset was another's, and its
    // daylight saving now.
    void FollowPlace();
    // Under Automatic, an offset chosen that is not the place's: the user keeps the place's
    // clock (the name and number go back to these) or takes the offset by hand.
    void OfferPlaceClock(const std::string& previousName, std::int32_t previousNumber);
    void ShowPlace();
    void Refresh();
    void Preset(double offset, const char* name, int number);
    void CmCustom();

    bool whenGiven_ = false;
    JulianDate when_;
};
