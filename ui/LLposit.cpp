/*
 * Keeps a named site's latitude and longitude in decimal degrees and converts them to and from
 * degrees, minutes and seconds. The constructor taking values, Read and each successful setter end
 * in Clamp, so stored angles stay within ±90 and ±180. The setters take integers or text and
 * return CheckedDms's code, leaving the angle untouched on failure. The text getters split the
 * stored angle back with SplitDms. The static helpers work on bare numbers.
 */
#include "ui/LLposit.h"

#include "framework/stream/PStream.h"
#include "framework/stream/StringUtil.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// Upper bound handed to readString for a stored name.
constexpr std::uint32_t kMaxNameLength = 1024;

// A text read as an integer: leading blanks, an optional sign and the digits that follow.
int TextToInt(const std::string& text)
{
    // strtol stops at the first non-digit, so "12abc" gives 12 and "" gives 0. The clamp keeps the
    // int cast from overflowing while CheckedDms still rejects the value.
    const long v = std::strtol(text.c_str(), nullptr, 10);
    if (v > 1000000) return 1000000;
    if (v < -1000000) return -1000000;
    return static_cast<int>(v);
}

// Checks the parts of an angle (code 1 degrees, 2 minutes, 3 seconds, 4 sign; 0 when all are
// in range) and only then stores the signed angle in value.
int CheckedDms(int degrees, int minutes, int seconds, int sign, int maxDegrees, double& value)
{
    // Checks run in order, so the first bad part decides the code. Sixty is accepted, e.g. 10, 60,
    // 0 gives 11.0 degrees.
    if (degrees < 0 || degrees > maxDegrees) return 1;
    if (minutes < 0 || minutes > 60) return 2;
    if (seconds < 0 || seconds > 60) return 3;
    if (sign != 1 && sign != -1) return 4;
    value = sign * (degrees + minutes / 60.0 + seconds / 3600.0);
    return 0;
}

} // namespace

LLposit::LLposit() : latitude_(32.0 + 52.0 / 60.0), longitude_(-117.0), name_("San Diego") {}

LLposit::LLposit(double latitude, double longitude, const std::string& name)
    : latitude_(latitude), longitude_(longitude), name_(fw::Trim(name))
{
    Clamp();
}

void LLposit::Clamp()
{
    // Any comparison with NaN is false, so the negated test catches it.
    if (!(latitude_ >= -90.0)) latitude_ = -90.0;  // also catches a NaN from a damaged file
    if (latitude_ > 90.0) latitude_ = 90.0;
    // -180 itself, anything below it and NaN become +180, the same meridian as -180.
    if (!(longitude_ > -180.0)) longitude_ = 180.0;
    if (longitude_ > 180.0) longitude_ = 180.0;
}

// Field order must match Write: latitude, longitude, name.
void LLposit::Read(fw::ipstream& in)
{
    latitude_ = in.readDouble();
    longitude_ = in.readDouble();
    name_ = fw::Trim(in.readString(kMaxNameLength));
    Clamp();
}

void LLposit::Write(fw::opstream& out) const
{
    out.writeDouble(latitude_);
    out.writeDouble(longitude_);
    out.writeString(name_);
}

void LLposit::SetName(const std::string& name)
{
    name_ = fw::Trim(name);
}

int LLposit::SetLatitude(int degrees, int minutes, int seconds, int sign)
{
    // CheckedDms writes latitude_ only when every part passes, so a failing call keeps the old
    // angle.
    const int code = CheckedDms(degrees, minutes, seconds, sign, 90, latitude_);
    if (code == 0)
        Clamp();
    return code;
}

int LLposit::SetLatitude(const std::string& d, const std::string& m, const std::string& s, int sign)
{
    // Unreadable text counts as 0 degrees, minutes or seconds.
    return SetLatitude(TextToInt(d), TextToInt(m), TextToInt(s), sign);
}

int LLposit::SetLongitude(int degrees, int minutes, int seconds, int sign)
{
    const int code = CheckedDms(degrees, minutes, seconds, sign, 180, longitude_);
    if (code == 0)
        Clamp();
    return code;
}

int LLposit::SetLongitude(const std::string& d, const std::string& m, const std::string& s, int sign)
{
    return SetLongitude(TextToInt(d), TextToInt(m), TextToInt(s), sign);
}

void LLposit::SplitDms(double value, int& degrees, int& minutes, int& seconds)
{
    // Only the magnitude is split; the sign stays with the caller's value. E.g. 10.99999 gives 10,
    // 59 and 59 with tenths 9, which rounds up to 60 seconds and carries through to 11, 0, 0.
    double m = std::fabs(value);
    degrees = static_cast<int>(m);
    m = (m - degrees) * 60.0;
    minutes = static_cast<int>(m);
    m = (m - minutes) * 60.0;
    seconds = static_cast<int>(m);
    const int tenths = static_cast<int>((m - seconds) * 10.0);
    if (tenths >= 5 && ++seconds >= 60) {
        seconds = 0;
        if (++minutes >= 60) {
            minutes = 0;
            ++degrees;
        }
    }
}

std::string LLposit::LatitudeDegreesText() const { int d, m, s; SplitDms(latitude_, d, m, s); return std::to_string(d); }
std::string LLposit::LatitudeMinutesText() const { int d, m, s; SplitDms(latitude_, d, m, s); return std::to_string(m); }
std::string LLposit::LatitudeSecondsText() const { int d, m, s; SplitDms(latitude_, d, m, s); return std::to_string(s); }
std::string LLposit::LongitudeDegreesText() const { int d, m, s; SplitDms(longitude_, d, m, s); return std::to_string(d); }
std::string LLposit::LongitudeMinutesText() const { int d, m, s; SplitDms(longitude_, d, m, s); return std::to_string(m); }
std::string LLposit::LongitudeSecondsText() const { int d, m, s; SplitDms(longitude_, d, m, s); return std::to_string(s); }

double LLposit::LocalSidereal(double greenwichSiderealHours) const
{
    // Longitude over 15 gives hours; the result wraps into [0, 24). E.g. 2.0 hours at -117 gives
    // -5.8, then 18.2.
    const double t = greenwichSiderealHours + longitude_ * (1.0 / 15.0);
    return t - 24.0 * std::floor(t / 24.0);
}

double LLposit::DmsToDecimal(double degrees, double minutes, double seconds)
{
    // The sign comes from degrees alone; minutes and seconds count by magnitude, so -10, 30, 0
    // gives -10.5.
    const double parts = std::fabs(minutes) / 60.0 + std::fabs(seconds) / 3600.0;
    return degrees >= 0.0 ? degrees + parts : degrees - parts;
}

std::string LLposit::ClockText(double hours)
{
    // Each part is truncated, not rounded, and hours are not wrapped: 1.75 gives "01:45:00".
    const int h = static_cast<int>(hours);
    const double minutes = (hours - h) * 60.0;
    const int m = static_cast<int>(minutes);
    const int s = static_cast<int>((minutes - m) * 60.0);
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%2.2i:%2.2i:%2.2i", h, m, s);
    return buffer;
}

// A zero, negative or NaN period returns the value unchanged. Otherwise 370 in [0, 360] gives 10,
// and a value equal to high stays high.
double LLposit::RangeWrap(double value, double low, double high)
{
    const double period = high - low;
    if (!(period > 0.0))
        return value;
    if (value > high)
        value -= period * std::ceil((value - high) / period);
    if (value < low)
        value += period * std::ceil((low - value) / period);
    return value;
}
