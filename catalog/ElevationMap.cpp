/*
 * Builds a grid of sky positions whose rows run by declination from +90 down to -90 and whose
 * columns run by hour angle, with column 180 on the meridian. A cell stays nonzero only where the
 * position's altitude at the site lies between a minimum and a maximum. Generate rebuilds the grid
 * only when the window changes or Reset has forced it, and it also records each row's horizon hour
 * angle. MarkCrossing flags the columns where the altitude limits are crossed.
 */
#include "catalog/ElevationMap.h"

#include "astro/AstroConstants.h"

#include "framework/stream/StateReset.h"
#include "globals/Globals.h"
#include "ui/TStatusDlg.h"

#include <algorithm>
#include <cmath>
#include <cstring>

ElevationMap TheElevationMap;

namespace {
const fw::StateReset resetElevationMap{[] { TheElevationMap.Reset(); }};
} // namespace

// Fills every cell with 1 and every horizon entry with kNeverRises, and sets force_ so that the
// next Generate rebuilds even for an equal window.
void ElevationMap::Reset()
{
    std::memset(cells_, 1, sizeof cells_);
    std::memset(horizon_, kNeverRises, sizeof horizon_);
    window_ = ElevationWindow();
    force_ = true;
}

void ElevationMap::ClearRows(int from, int to)
{
    from = std::max(from, 0);
    to = std::min(to, kRows - 1);
    for (int c = 0; c < kColumns; ++c)
        for (int r = from; r <= to; ++r)
            cells_[c][r] = 0;
}

void ElevationMap::ClearColumns(int row, int from, int to)
{
    from = std::max(from, 0);
    to = std::min(to, kColumns - 1);
    for (int c = from; c <= to; ++c)
        cells_[c][row] = 0;
}

void ElevationMap::SetBit(int row, int column, std::uint8_t bit)
{
    if (column >= 0 && column < kColumns)
        cells_[column][row] |= bit;
}

void ElevationMap::SetBitRange(int row, int from, int to, std::uint8_t bit)
{
    from = std::max(from, 0);
    to = std::min(to, kColumns - 1);
    for (int c = from; c <= to; ++c)
        cells_[c][row] |= bit;
}

// Sets the bit at the columns for hour angle -h and +h, and flags 2*half columns around each as
// kCrossedInSession. With h 30 and half 15 these are columns 135 to 164 and 195 to 224. A half of
// zero or less flags nothing.
void ElevationMap::MarkCrossing(int row, int h, std::uint8_t bit, int half)
{
    SetBit(row, 180 - h, bit);
    SetBit(row, 180 + h, bit);
    SetBitRange(row, std::max(0, 180 - h - half), 180 - h + half - 1, kCrossedInSession);
    SetBitRange(row, 180 + h - half, std::min(360, 180 + h + half) - 1, kCrossedInSession);
}

int ElevationMap::Generate(const ElevationWindow& window)
{
    if (!force_ && window == window_)
        return 0;
    window_ = window;
    // The width is bounded so that a damaged window cannot make the ranges below overflow.
    const double width = std::isfinite(window.width) ? std::clamp(window.width, -720.0, 720.0) : 0.0;
    const int half = int(width / 2);
    std::memset(cells_, 1, sizeof cells_);
    const int minimum = window.minAltitude;
    const int maximum = window.maxAltitude;

    // At a pole, altitude equals declination (north) or its negative (south), so whole rows fall
    // outside the window, the bound rows included. At the south pole a minimum of 10 clears rows 0
    // to 100, which are declinations +90 to -10.
    if (window.latitude <= -90.0) {
        ClearRows(0, 90 + minimum);
        ClearRows(90 + maximum, 180);
    } else if (window.latitude >= 90.0) {
        ClearRows(0, 90 - maximum);
        ClearRows(90 - minimum, 180);
    } else {
        std::memset(horizon_, kNeverRises, sizeof horizon_);
        const double sinMin = std::sin(minimum * astro::kRadiansPerDegree);
        const double sinMax = std::sin(maximum * astro::kRadiansPerDegree);
        const double sinLat = std::sin(window.latitude * astro::kRadiansPerDegree);
        const double cosLat = std::cos(window.latitude * astro::kRadiansPerDegree);
        if (StatusWindow)
            StatusWindow->Message("Generating Elevation Filter...", true);
        for (int d = 90; d >= -90; --d) {
            const int r = 90 - d;
            if (StatusWindow && r % 10 == 0)
                StatusWindow->SetProgress(std::uint32_t(r * 100 / 180));
            if (d == 90 || d == -90) {
                if (d == 90)
                    horizon_[r] = window.latitude > 0 ? kAlwaysAbove : kNeverRises;
                else
                    horizon_[r] = window.latitude >= 0 ? kNeverRises : kAlwaysAbove;
                // A celestial pole stands at the altitude of the site's latitude (north) or its
                // negative (south) at every hour angle; the row also holds the positions within
                // one degree of the pole.
                const double poleAltitude = d == 90 ? window.latitude : -window.latitude;
                if (poleAltitude < minimum || poleAltitude > maximum)
                    ClearRows(r, r);
                continue;
            }
            // From sin alt = sin d sin lat + cos d cos lat cos H, cos H at altitude zero is A/B.
            // Below -1 the position never sets and above 1 it never rises; otherwise the horizon
            // hour angle is stored, truncated to whole degrees.
            const double A = -std::sin(d * astro::kRadiansPerDegree) * sinLat;
            const double B = std::cos(d * astro::kRadiansPerDegree) * cosLat;
            const double x = A / B;
            if (x < -1)
                horizon_[r] = kAlwaysAbove;
            else if (x > 1)
                horizon_[r] = kNeverRises;
            else
                horizon_[r] = std::uint8_t(int(std::acos(x) / astro::kRadiansPerDegree));

            bool crossing = false;
            bool alwaysAboveMinimum = false;
            // a is cos H at the minimum altitude. The position is above the minimum only within h
            // of the meridian, so the columns outside are cleared, the boundary columns included
            // until MarkCrossing sets them.
            const double a = (sinMin + A) / B;
            if (a < -1) {
                alwaysAboveMinimum = true;
            } else if (a <= 1) {
                crossing = true;
                const int h = int(std::acos(a) / astro::kRadiansPerDegree);
                ClearColumns(r, 180 + h, 360);
                ClearColumns(r, 0, 180 - h);
                MarkCrossing(r, h, kCrossesMinimum, half);
            }
            // b is cos H at the maximum altitude: within h of the meridian the position is too
            // high, and below -1 it is too high at every hour angle.
            const double b = (sinMax + A) / B;
            if (b < -1) {
                ClearRows(r, r);
            } else if (b <= 1) {
                crossing = true;
                const int h = int(std::acos(b) / astro::kRadiansPerDegree);
                ClearColumns(r, 180 - h, 180 + h);
                MarkCrossing(r, h, kCrossesMaximum, half);
            }
            // Clears a row that crosses neither limit and is not always above the minimum.
            if (!crossing && !alwaysAboveMinimum)
                ClearRows(r, r);
        }
    }
    force_ = false;
    return 1;
}
