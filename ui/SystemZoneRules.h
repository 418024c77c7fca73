// SystemZoneRules: a site's daylight-saving rules from the system's zone database. The zone
// table of tzdata (zone.tab, else zone1970.tab) gives each zone's principal location; the zone
// nearest the site among those whose standard offset is the site's is taken, and Qt's time-zone
// support gives that zone's changes of a year, which become the zone record's weekday rules.
#pragma once

#include <istream>
#include <string>
#include <vector>

class TimeZone;

class SystemZoneRules {
public:
    enum Result {
        kNoZone,            // no zone of the table has the site's standard offset
        kNoDaylightSaving,  // the zone keeps standard time all year
        kRules,             // the zone's start and end rules were taken
    };

    // A zone of the table and its principal location (degrees, north and east positive).
    struct Location {
        double latitude = 0, longitude = 0;
        std::string id;
    };
    // The zone table's lines: tab-separated country codes, ISO 6709 coordinates (+DDMM+DDDMM or
    // +DDMMSS+DDDMMSS) and zone id; lines starting with '#' are comments. A line that does not
    // read, or whose position is no place on Earth, is skipped.
    static std::vector<Location> ReadTable(std::istream& in);

    // The directory that holds the zone table: $TZDIR when set, else /usr/share/zoneinfo.
    static std::string TableDirectory();

    // The zone nearest the site (degrees, north and east positive) among those whose standard
    // offset in the year is offsetMinutesWest; empty when none has it.
    static std::string NearestZone(double latitude, double longitudeEast, int offsetMinutesWest, int year);

    // The named zone's daylight saving of the year into the record: start and end as weekday
    // rules at their local clock times (the start on the standard clock, the end on the
    // daylight clock), the shift, and flag 0x001; a zone without daylight saving clears 0x001.
    // Flag 0x008 (set by hand) is cleared. An unknown zone gives kNoZone and changes nothing.
    static Result ApplyZone(TimeZone& zone, const std::string& zoneId, int year);

    // NearestZone for the zone's own standard offset, then ApplyZone. The zone's id goes to
    // *zoneId when asked for.
    static Result Apply(TimeZone& zone, double latitude, double longitudeEast, int year,
                        std::string* zoneId = nullptr);
};
