// "Time Zone Dialog": one of four preset zones or a custom one, and whether daylight-saving
// time follows the zone's rules (automatic) or is set by hand.
#pragma once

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
    std::string summary;
    std::int32_t zoneNumber = 0;

    // The site the zone serves (degrees, north and east positive) and the year of the
    // program's date: Automatic then takes the daylight saving of the system's zone nearest
    // the site with the dialog's standard offset. Without a site the zone's own rules stay.
    void SetSite(double latitude, double longitudeEast, int year);
    // The system's zone that Automatic follows; empty when none (or no site).
    const std::string& SiteZoneId() const { return siteZoneId_; }

    // The summary line for a zone name, offset and daylight-saving state.
    static std::string Summary(const std::string& name, double standardOffset, bool dst);

protected:
    void SetupWindow() override;
    void CmOk() override;

private:
    void Refresh();
    // Automatic at a known site: the rules of the site's zone for the dialog's offset, shown
    // as the dates they give; where no zone has the offset, says so and turns to Manual.
    void FollowSiteZone();
    void ShowRuleDates(const TimeZone& rules);
    void Preset(double offset, const char* name, int number);
    void CmCustom();

    bool siteKnown_ = false;
    double siteLatitude_ = 0, siteLongitude_ = 0;
    int siteYear_ = 0;
    // The zone with the site zone's rules taken in, and what the lookup found.
    TimeZone siteRules_;
    int siteResult_ = 0;
    std::string siteZoneId_;
};
