// TimeZone: turns the user's local clock time into universal time and back, with a standard
// offset in minutes west of Greenwich, a daylight-saving shift and the start and end of
// daylight saving as weekday rules (the last Sunday of October) or fixed dates. Under
// Automatic daylight saving a zone may follow a zone of the system's zone database instead:
// the clock a place keeps, with its own changes in every year.
#pragma once

#include <cstdint>
#include <string>

#include "astro/JulianDate.h"
#include "astro/TimeDate.h"
#include "framework/sys/SystemTimeZone.h"

namespace fw { class ipstream; }
namespace fw { class opstream; }

class TimeZone {
public:
    // The largest offset or daylight-saving shift a stored zone may hold: a day, in minutes.
    static constexpr std::int32_t kMaxOffsetMinutes = 24 * 60;

    // Flag bits.
    enum : std::uint32_t {
        DstObserved = 0x001,  // daylight-saving time is observed
        StartIsRule = 0x002,  // the start is a weekday rule (else the fixed start date)
        EndIsRule = 0x004,    // the end is a weekday rule (else the fixed end date)
        DstForced = 0x008,    // dates ignored: in force all year with 0x001, never without
        DstLastFound = 0x100, // the last IsDst test found daylight-saving time
    };

    // Five hours west of Greenwich; daylight saving from the second Sunday of March to the first
    // Sunday of November at 2:00 (the United States' rules since 2007) described by rule but not
    // in force (flag word: the two rule bits only).
    TimeZone();

    int SetUtcOffset(int minutes) { offset_ = minutes; return 1; }
    int SetDstShift(int minutes) { shift_ = minutes; return 1; }
    int SetZoneNumber(int n) { zoneNumber_ = n; return 1; }
    int SetName(const std::string& text) { zoneName_ = text; return 1; }
    // OR bits in / clear them; both return the new flag word.
    std::uint32_t SetFlags(std::uint32_t bits) { return flags_ |= bits; }
    std::uint32_t ClearFlags(std::uint32_t bits) { return flags_ &= ~bits; }

    int UtcOffset() const { return offset_; }
    int DstShift() const { return shift_; }
    int ZoneNumber() const { return zoneNumber_; }
    const std::string& ZoneName() const { return zoneName_; }
    std::uint32_t Flags() const { return flags_; }
    int StartOrdinal() const { return startOrdinal_; }
    int EndOrdinal() const { return endOrdinal_; }
    int StartWeekday() const { return startWeekday_; }
    int EndWeekday() const { return endWeekday_; }
    const TimeDate& DstStartDate() const { return dstStart_; }
    const TimeDate& DstEndDate() const { return dstEnd_; }

    // Weekday rules (ordinal 0 first .. 4 last, weekday 0 Sunday .. 6 Saturday); each sets
    // 0x001 and the rule bit of its end.
    void SetDstStartRule(int ordinal, int weekday, int month, int hour, int minute);
    void SetDstEndRule(int ordinal, int weekday, int month, int hour, int minute);
    // Fixed dates; each sets 0x001 and clears the rule bit of its end.
    void SetDstStartDate(int month, int day, int hour, int minute);
    void SetDstEndDate(int month, int day, int hour, int minute);

    // The instants (local clock) at which daylight saving starts and ends in a year.
    TimeDate DstStart(int year) const;
    TimeDate DstEnd(int year) const;

    // The zone of the system's zone database whose clock this one keeps ("Australia/Sydney";
    // empty for none). While daylight saving is Automatic (no flag 0x008) and the system knows
    // the zone, every conversion below takes the offset in force at its instant from that zone,
    // in any year, and the stored offset, shift and rules stand aside. The stream record does
    // not hold it: the site finds it again from its position.
    void SetSystemZone(const std::string& id);
    const std::string& SystemZone() const { return systemZone_.Id(); }
    const fw::SystemTimeZone& SystemClock() const { return systemZone_; }
    bool FollowsSystemZone() const { return !(flags_ & DstForced) && systemZone_.IsValid(); }
    // The stored fields made the system zone's as it stands at an instant: the standard offset,
    // the shift of its daylight saving (or of the one in force) and, for the local year of the
    // instant, its changes as weekday rules with flag 0x001, which is cleared when the year has
    // none; flag 0x008 is cleared. What the record keeps for a reader that finds no zone.
    void TakeSystemZone(const JulianDate& when);

    // The offset in force at an instant, minutes west of Greenwich.
    int OffsetMinutesAt(const JulianDate& ut) const;
    // The system zone's standard offset and its offset in force at an instant, minutes west
    // (0 without one), whatever the flags say.
    int SystemStandardMinutesAt(const JulianDate& ut) const;
    int SystemOffsetMinutesAt(const JulianDate& ut) const;

    // A season in which the system zone's clock stands off its standard time: from start to
    // end (instants), shiftMinutes ahead of it (negative: set back, as Morocco's in Ramadan).
    // It begins where the clock moves off standard time and ends where the clock moves again:
    // a change of the standard and daylight parts that leaves the clock as it was ends none
    // (Paraguay's summer time made its standard time in October 2024), and a season whose
    // clock never moves back has no end (ends false; end is then the last instant looked at).
    struct DaylightSeason {
        JulianDate start, end;
        TimeDate startClock, endClock;  // the readings at the two changes, on the clock before each
        int shiftMinutes = 0;
        bool ends = true;
    };
    // The season in force at an instant, else the next to begin within a year of it, else the
    // last to end within a year before it; false when there is none (or no system zone).
    bool SystemDaylightSeason(const JulianDate& around, DaylightSeason& season) const;

    // Whether daylight-saving time is in force at a local clock time; no date gives false.
    // A start later in the year than the end (southern rules) is a period that wraps the new
    // year. A zone that does not observe daylight saving (no flag 0x001) keeps standard time.
    // A zone that follows a system zone is in daylight-saving time where that zone's clock
    // stands off its standard time (ahead, or back as Morocco's in Ramadan). Records its answer
    // in flag 0x100.
    bool IsDst(const TimeDate* local) const;
    bool IsDst(const TimeDate& local) const { return IsDst(&local); }

    // Standard offset plus the shift while daylight saving is in force (minutes, days); for a
    // zone that follows a system zone, the offset in force at that clock reading, and given no
    // date its standard offset now.
    int OffsetMinutes(const TimeDate* local) const;
    int OffsetMinutes(const TimeDate& local) const { return OffsetMinutes(&local); }
    double OffsetDays(const TimeDate* local) const;
    double OffsetDays(const TimeDate& local) const { return OffsetDays(&local); }

    // Local clock time to universal time and back.
    JulianDate LocalToUT(const TimeDate& local) const;
    JulianDate NowAsUT() const;
    TimeDate ToLocal(const JulianDate& ut) const;
    // Universal time of the local midnight inside the noon-to-noon night holding the instant.
    JulianDate MidnightOfNight(const JulianDate& ut) const;

    // Offset, shift, zone number, the whole flag word (0x100 included), the rule fields, both
    // dates (month to second), the names and the system zone followed.
    bool operator==(const TimeZone& z) const;
    bool operator!=(const TimeZone& z) const { return !(*this == z); }

    // Stream record: signature, version 5, offset, shift, zone number, name, flag word, the
    // four rule fields, both dates, signature again. The reader checks neither signature nor
    // version; an offset or shift beyond kMaxOffsetMinutes or a weekday outside 0..6 fails the
    // stream, and those fields keep their defaults. A zone read follows no system zone.
    void WriteTo(fw::opstream& os) const;
    void ReadFrom(fw::ipstream& is);

private:
    // The instant of a local clock reading in the system zone: in a repeated hour the first,
    // in a skipped one the reading on the clock before the change.
    JulianDate SystemLocalToUT(const TimeDate& local) const;

    std::int32_t offset_ = 300;
    std::int32_t shift_ = -60;
    std::int32_t zoneNumber_ = -5;
    std::string zoneName_;
    // Mutable: IsDst is an enquiry that records its last answer in bit 0x100.
    mutable std::uint32_t flags_;
    std::int32_t startOrdinal_;
    std::int32_t endOrdinal_;
    std::int32_t startWeekday_ = 0;
    std::int32_t endWeekday_ = 0;
    TimeDate dstStart_;
    TimeDate dstEnd_;
    fw::SystemTimeZone systemZone_;
};
