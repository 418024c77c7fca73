#include "astro/TimeZone.h"

#include "astro/AstroConstants.h"
#include "astro/SignedStreamRecord.h"
#include "framework/stream/PStream.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

namespace {

// Instants as the system zone takes them: whole seconds since 1970-01-01 00:00 UT.
constexpr double kUnixEpochJd = 2440587.5;
constexpr double kSecondsPerDay = 86400.0;

std::int64_t Seconds(const JulianDate& ut)
{
    return std::llround((ut.JD() - kUnixEpochJd) * kSecondsPerDay);
}

JulianDate Instant(std::int64_t seconds)
{
    return JulianDate(kUnixEpochJd + double(seconds) / kSecondsPerDay, JulianDate::kJulianDay);
}

// A local reading's seconds counted as if it were universal time.
std::int64_t ReadingSeconds(const TimeDate& local)
{
    return Seconds(JulianDate(local));
}

// Minutes west of Greenwich of an offset in seconds east.
int MinutesWest(int secondsEast)
{
    return -static_cast<int>(std::lround(secondsEast / 60.0));
}

// The ordinal of a weekday rule (0 first .. 3 fourth, 4 last) that gives this day of its
// month: the last occurrence is named "last", so that the rule holds in the years after.
int Ordinal(int year, int month, int day)
{
    if (day + 7 > TimeDate::MonthLength(year, month)) return 4;
    return (day - 1) / 7;
}

} // namespace

// The United States' rules since 2007: from the second Sunday of March to the first Sunday of
// November, at 2:00 local time.
TimeZone::TimeZone()
    : flags_(StartIsRule | EndIsRule), startOrdinal_(1), endOrdinal_(0),
      dstStart_(TimeDate::FromWeekdayRule(96, 3, 1, 0, 2, 0, 0)),
      dstEnd_(TimeDate::FromWeekdayRule(96, 11, 0, 0, 2, 0, 0))
{
}

void TimeZone::SetDstStartRule(int ordinal, int weekday, int month, int hour, int minute)
{
    startOrdinal_ = ordinal;
    startWeekday_ = weekday;
    dstStart_ = TimeDate::FromWeekdayRule(96, month, ordinal, weekday, hour, minute, 0);
    flags_ |= DstObserved | StartIsRule;
}

void TimeZone::SetDstEndRule(int ordinal, int weekday, int month, int hour, int minute)
{
    endOrdinal_ = ordinal;
    endWeekday_ = weekday;
    dstEnd_ = TimeDate::FromWeekdayRule(96, month, ordinal, weekday, hour, minute, 0);
    flags_ |= DstObserved | EndIsRule;
}

void TimeZone::SetDstStartDate(int month, int day, int hour, int minute)
{
    dstStart_ = TimeDate(96, month, day, hour, minute, 0);
    flags_ = (flags_ & ~static_cast<std::uint32_t>(StartIsRule)) | DstObserved;
}

void TimeZone::SetDstEndDate(int month, int day, int hour, int minute)
{
    dstEnd_ = TimeDate(96, month, day, hour, minute, 0);
    flags_ = (flags_ & ~static_cast<std::uint32_t>(EndIsRule)) | DstObserved;
}

TimeDate TimeZone::DstStart(int year) const
{
    const TimeDate& s = dstStart_;
    if (flags_ & StartIsRule)
        return TimeDate::FromWeekdayRule(year, s.month, startOrdinal_, startWeekday_, s.hour, s.minute, s.second);
    return TimeDate(year, s.month, s.day, s.hour, s.minute, s.second);
}

TimeDate TimeZone::DstEnd(int year) const
{
    const TimeDate& e = dstEnd_;
    if (flags_ & EndIsRule)
        return TimeDate::FromWeekdayRule(year, e.month, endOrdinal_, endWeekday_, e.hour, e.minute, e.second);
    return TimeDate(year, e.month, e.day, e.hour, e.minute, e.second);
}

void TimeZone::SetSystemZone(const std::string& id)
{
    if (id != systemZone_.Id()) systemZone_ = fw::SystemTimeZone(id);
}

void TimeZone::TakeSystemZone(const JulianDate& when)
{
    if (!systemZone_.IsValid()) return;
    const std::int64_t at = Seconds(when);
    flags_ &= ~static_cast<std::uint32_t>(DstForced);
    // The year's moves of the clock onto and off its daylight time, as the clock read just
    // before each: the start on the standard clock, the end on the daylight clock. A change
    // that leaves the clock as it was moves nothing (Paraguay's summer time made its standard
    // time): the daylight time goes on, and the standard offset is the one it stands off, so
    // that the rules give the year's clock.
    const int year = Instant(at + systemZone_.OffsetAt(at)).Calendar().year;
    const std::int64_t first = ReadingSeconds(TimeDate(year, 1, 1, 0, 0, 0)) - systemZone_.OffsetAt(at);
    const std::int64_t last = ReadingSeconds(TimeDate(year + 1, 1, 1, 0, 0, 0)) - systemZone_.OffsetAt(at);
    int before = systemZone_.OffsetAt(first);
    int beforeDaylight = systemZone_.DaylightOffsetAt(first);
    int daylightAt = beforeDaylight;  // the daylight part of the clock at the instant
    bool haveStart = false, haveEnd = false;
    for (const fw::SystemTimeZone::Change& change : systemZone_.Changes(first, last)) {
        if (change.offset == before) continue;
        const TimeDate clock = Instant(change.at + before).Calendar();
        const int ordinal = Ordinal(clock.year, clock.month, clock.day);
        const int weekday = clock.DayOfWeek();
        if (change.daylightOffset != 0 && beforeDaylight == 0 && !haveStart) {
            SetDstStartRule(ordinal, weekday, clock.month, clock.hour, clock.minute);
            shift_ = MinutesWest(change.daylightOffset);
            haveStart = true;
        } else if (change.daylightOffset == 0 && beforeDaylight != 0 && !haveEnd) {
            SetDstEndRule(ordinal, weekday, clock.month, clock.hour, clock.minute);
            haveEnd = true;
        }
        before = change.offset;
        beforeDaylight = change.daylightOffset;
        if (change.at <= at) daylightAt = change.daylightOffset;
    }
    offset_ = MinutesWest(systemZone_.OffsetAt(at) - daylightAt);
    if (daylightAt != 0) shift_ = MinutesWest(daylightAt);
    if (haveStart && haveEnd) flags_ |= DstObserved;
    else flags_ &= ~static_cast<std::uint32_t>(DstObserved);
}

bool TimeZone::SystemDaylightSeason(const JulianDate& around, DaylightSeason& season) const
{
    if (!systemZone_.IsValid()) return false;
    const std::int64_t at = Seconds(around);
    const std::int64_t yearAndMore = 400 * 86400;
    const std::int64_t from = at - yearAndMore, to = at + yearAndMore;
    // The seasons over the span, a season under way at its start counted from there; only a
    // change that moves the clock begins or ends one.
    std::vector<DaylightSeason> seasons;
    int offset = systemZone_.OffsetAt(from);
    int offPart = systemZone_.DaylightOffsetAt(from);
    std::int64_t start = from;
    const auto clock = [this](std::int64_t change) {
        return Instant(change + systemZone_.OffsetAt(change - 1)).Calendar();
    };
    const auto close = [&](std::int64_t end, bool ends) {
        seasons.push_back({Instant(start), Instant(end), clock(start), clock(end),
                           static_cast<int>(std::lround(offPart / 60.0)), ends});
    };
    for (const fw::SystemTimeZone::Change& change : systemZone_.Changes(from, to)) {
        if (change.offset == offset) continue;
        if (offPart != 0) close(change.at, true);
        offset = change.offset;
        offPart = change.daylightOffset;
        start = change.at;
    }
    // A season under way at the span's end ends where the clock next moves, if it does within
    // ten years more.
    if (offPart != 0) {
        std::int64_t end = 0;
        for (const fw::SystemTimeZone::Change& change : systemZone_.Changes(to, to + 10 * yearAndMore))
            if (change.offset != offset) {
                end = change.at;
                break;
            }
        close(end ? end : to, end != 0);
    }
    const DaylightSeason* chosen = nullptr;
    for (const DaylightSeason& s : seasons) {
        if (s.start.JD() <= around.JD() && (!s.ends || around.JD() < s.end.JD())) {
            chosen = &s;
            break;
        }
        chosen = &s;  // the next to begin, or else the last to have ended
        if (s.start.JD() > around.JD()) break;
    }
    if (!chosen) return false;
    season = *chosen;
    return true;
}

int TimeZone::SystemStandardMinutesAt(const JulianDate& ut) const
{
    return systemZone_.IsValid() ? MinutesWest(systemZone_.StandardOffsetAt(Seconds(ut))) : 0;
}

int TimeZone::SystemOffsetMinutesAt(const JulianDate& ut) const
{
    return systemZone_.IsValid() ? MinutesWest(systemZone_.OffsetAt(Seconds(ut))) : 0;
}

int TimeZone::OffsetMinutesAt(const JulianDate& ut) const
{
    if (FollowsSystemZone()) return MinutesWest(systemZone_.OffsetAt(Seconds(ut)));
    return OffsetMinutes(ToLocal(ut));
}

JulianDate TimeZone::SystemLocalToUT(const TimeDate& local) const
{
    // The offsets a day either side of the reading; a reading is the one at an instant when
    // the offset in force there takes it back to the reading.
    const std::int64_t reading = ReadingSeconds(local);
    const int earlier = systemZone_.OffsetAt(reading - 86400);
    const int later = systemZone_.OffsetAt(reading + 86400);
    for (int offset : {std::max(earlier, later), std::min(earlier, later)})
        if (systemZone_.OffsetAt(reading - offset) == offset) return Instant(reading - offset);
    // Skipped by a change: the reading taken on the clock before it.
    return Instant(reading - earlier);
}

bool TimeZone::IsDst(const TimeDate* local) const
{
    if (!local) return false;
    if (FollowsSystemZone()) {
        const bool dst = systemZone_.DaylightOffsetAt(Seconds(SystemLocalToUT(*local))) != 0;
        if (dst)
            flags_ |= DstLastFound;
        else
            flags_ &= ~static_cast<std::uint32_t>(DstLastFound);
        return dst;
    }
    if (flags_ & DstForced) return (flags_ & DstObserved) != 0;
    // Rules described but not observed give standard time all year.
    if (!(flags_ & DstObserved)) return false;
    const TimeDate start = DstStart(local->year);
    const TimeDate end = DstEnd(local->year);
    bool dst;
    if (start > end)
        // Southern rules: the period runs from the start over the new year to the end.
        dst = *local > start || *local < end;
    else
        dst = *local > start && *local < end;
    if (dst)
        flags_ |= DstLastFound;
    else
        flags_ &= ~static_cast<std::uint32_t>(DstLastFound);
    return dst;
}

int TimeZone::OffsetMinutes(const TimeDate* local) const
{
    if (FollowsSystemZone()) {
        if (!local) return MinutesWest(systemZone_.StandardOffsetAt(Seconds(JulianDate(TimeDate::Now()))));
        const JulianDate ut = SystemLocalToUT(*local);
        IsDst(local);
        return MinutesWest(systemZone_.OffsetAt(Seconds(ut)));
    }
    // Summed wide: a setter takes any int, and the sum of two must not overflow.
    const long long minutes = IsDst(local) ? static_cast<long long>(offset_) + shift_ : offset_;
    return static_cast<int>(std::clamp<long long>(minutes, INT_MIN, INT_MAX));
}

double TimeZone::OffsetDays(const TimeDate* local) const
{
    return OffsetMinutes(local) * astro::kDaysPerMinute;
}

JulianDate TimeZone::LocalToUT(const TimeDate& local) const
{
    if (FollowsSystemZone()) return SystemLocalToUT(local);
    return JulianDate(local) + OffsetDays(local);
}

JulianDate TimeZone::NowAsUT() const
{
    return LocalToUT(TimeDate::Now());
}

// The local reading of an instant. Daylight saving begins when the standard clock reaches the
// start and ends when the daylight clock reaches the end: the clock times at which the change
// happens, the same readings by which LocalToUT decides, so that the two invert each other.
TimeDate TimeZone::ToLocal(const JulianDate& ut) const
{
    if (FollowsSystemZone()) {
        const std::int64_t at = Seconds(ut);
        return Instant(at + systemZone_.OffsetAt(at)).Calendar();
    }
    const JulianDate standard = ut - offset_ * astro::kDaysPerMinute;
    const JulianDate summer = standard - shift_ * astro::kDaysPerMinute;
    const bool dst = IsDst(standard.Calendar()) && IsDst(summer.Calendar());
    return dst ? summer.Calendar() : standard.Calendar();
}

// From noon on, the coming midnight; before noon, the midnight just past (noon belongs to the
// night that follows). The midnight is converted as a local clock reading of its own, so that
// a daylight-saving change between it and the instant does not move it by the shift.
JulianDate TimeZone::MidnightOfNight(const JulianDate& ut) const
{
    const TimeDate local = ToLocal(ut);
    TimeDate midnight(local.year, local.month, local.day, 0, 0, 0);
    if (local.DecimalHours() >= 12.0) midnight = (JulianDate(midnight) + 1.0).Calendar();
    return LocalToUT(TimeDate(midnight.year, midnight.month, midnight.day, 0, 0, 0));
}

bool TimeZone::operator==(const TimeZone& z) const
{
    auto sameDate = [](const TimeDate& a, const TimeDate& b) {
        return a.month == b.month && a.day == b.day && a.hour == b.hour && a.minute == b.minute
               && a.second == b.second;
    };
    return offset_ == z.offset_ && shift_ == z.shift_ && zoneNumber_ == z.zoneNumber_ && flags_ == z.flags_
           && startOrdinal_ == z.startOrdinal_ && endOrdinal_ == z.endOrdinal_
           && startWeekday_ == z.startWeekday_ && endWeekday_ == z.endWeekday_
           && sameDate(dstStart_, z.dstStart_) && sameDate(dstEnd_, z.dstEnd_) && zoneName_ == z.zoneName_
           && systemZone_.Id() == z.systemZone_.Id();
}

void TimeZone::WriteTo(fw::opstream& os) const
{
    SignedStreamRecord::WriteHeader(os, SignedStreamRecord::ObsSite);
    os.writeWord32(static_cast<std::uint32_t>(offset_));
    os.writeWord32(static_cast<std::uint32_t>(shift_));
    os.writeWord32(static_cast<std::uint32_t>(zoneNumber_));
    os.writeString(zoneName_);
    SignedStreamRecord::WriteRaw32(os, flags_);
    os.writeWord32(static_cast<std::uint32_t>(startOrdinal_));
    os.writeWord32(static_cast<std::uint32_t>(endOrdinal_));
    os.writeWord32(static_cast<std::uint32_t>(startWeekday_));
    os.writeWord32(static_cast<std::uint32_t>(endWeekday_));
    dstStart_.WriteTo(os);
    dstEnd_.WriteTo(os);
    SignedStreamRecord::WriteSignature(os, SignedStreamRecord::ObsSite);
}

void TimeZone::ReadFrom(fw::ipstream& is)
{
    systemZone_ = fw::SystemTimeZone();
    SignedStreamRecord::ReadHeader(is); // neither signature nor version is checked
    offset_ = is.readInt32();
    shift_ = is.readInt32();
    zoneNumber_ = is.readInt32();
    zoneName_ = SignedStreamRecord::ReadName(is);
    flags_ = SignedStreamRecord::ReadRaw32(is);
    startOrdinal_ = is.readInt32();
    endOrdinal_ = is.readInt32();
    startWeekday_ = is.readInt32();
    endWeekday_ = is.readInt32();
    dstStart_.ReadFrom(is);
    dstEnd_.ReadFrom(is);
    SignedStreamRecord::ReadSignature(is);
    // An offset or shift beyond a day, or a weekday that is none, is damage: the record
    // fails and the zone keeps nothing out of range.
    const auto within = [](std::int32_t v, std::int32_t lo, std::int32_t hi) { return v >= lo && v <= hi; };
    const bool inRange = within(offset_, -kMaxOffsetMinutes, kMaxOffsetMinutes) &&
                         within(shift_, -kMaxOffsetMinutes, kMaxOffsetMinutes) &&
                         within(startWeekday_, 0, 6) && within(endWeekday_, 0, 6);
    if (!inRange) {
        const TimeZone defaults;
        offset_ = defaults.offset_;
        shift_ = defaults.shift_;
        startWeekday_ = defaults.startWeekday_;
        endWeekday_ = defaults.endWeekday_;
        is.setstate(fw::ipstream::failbit);
    }
}
