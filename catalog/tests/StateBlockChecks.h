// The database state block (of "indexes.rsx" and of planner files) checked against the
// catalogue: the flag word each row should carry under the block's own filter settings is
// worked out here from the catalogue's columns, the Herschel and Messier lists and the
// altitude formula, not by the filter stages; the block's counts are checked against its
// words. A flag bit written and read in another bit's place, a count in another count's slot,
// or an elevation verdict that drifted from the sky shows here, whatever the program reads
// back and writes again.
#pragma once

#include "catalog/Browser.h"
#include "catalog/CatalogueTable.h"
#include "catalog/FilterSettings.h"
#include "catalog/NGC2000Indexes.h"
#include "catalog/NamedObjects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace statecheck {

// The stored flag bits, one per criterion, and the observing list's.
constexpr std::uint16_t kMagnitude = 0x0001, kDreyerBrightness = 0x0002, kDreyerSize = 0x0004,
                        kDiameter = 0x0008, kRaDec = 0x0010, kElevation = 0x0020, kConstellation = 0x0040,
                        kName = 0x0080, kShape = 0x0100, kType = 0x0200, kHistory = 0x0400,
                        kObservingList = 0x1000;

// What the elevation criterion looked at: the site's latitude and the local sidereal times
// (hours) of the session's start and end, the same twice for one moment.
struct Sky {
    double latitude;
    double lstFrom;
    double lstTo;
};

// The elevation map works in whole degrees of declination and hour angle: an object whose
// highest or lowest altitude of the span lies this close to a limit may fall either way.
constexpr double kMapMarginDegrees = 1.5;

struct ExpectedWords {
    std::vector<std::uint16_t> words;
    std::vector<bool> mapDecides;  // the elevation bit is the map's to decide
    int mapDecidesCount = 0;
};

inline double AltitudeDegrees(double decDegrees, double latitudeDegrees, double hourAngleDegrees)
{
    const double k = M_PI / 180;
    return std::asin(std::sin(decDegrees * k) * std::sin(latitudeDegrees * k) +
                     std::cos(decDegrees * k) * std::cos(latitudeDegrees * k) * std::cos(hourAngleDegrees * k)) /
           k;
}

inline bool Bit(std::int32_t mask, unsigned n) { return n < 32 && ((std::uint32_t(mask) >> n) & 1u); }

// A Dreyer code c from 1 passes with bit c - 1 of the mask; no code passes unless the mask's
// no-code bit is set.
inline bool CodePasses(unsigned code, std::int32_t mask, std::int32_t noCodeBit)
{
    return code != 0 ? Bit(mask, code - 1) : (mask & noCodeBit) == 0;
}

// The words of every row under the settings, the sky of the elevation criterion and the
// observing list's rows. Only the name criteria the fixtures use are worked out (Herschel 400,
// Messier, NGC or IC only); any other fails the test that asks.
inline ExpectedWords WorkOutWords(const FilterSettings& f, const Sky& sky, const std::vector<int>& observingRows)
{
    ExpectedWords e;
    e.words.assign(CatalogueRowCount, 0);
    e.mapDecides.assign(CatalogueRowCount, false);
    const std::int32_t workedOut = 0x2 | 0x4 | 0x8 | 0x10;  // Herschel 400, IC only, Messier, NGC only
    if (f.nameCriteria & ~workedOut)
        ADD_FAILURE() << "name criteria 0x" << std::hex << f.nameCriteria << " are not worked out here";
    const bool wraps = f.raMin > f.raMax;
    const double span = std::fmod((sky.lstTo - sky.lstFrom) * 15 + 720, 360);
    for (int r = 0; r < CatalogueRowCount; ++r) {
        std::uint16_t w = 0;
        // Brightness: the photographic magnitudes carry 1000 more; 0 is none.
        double m = NGCTable.magnitude[r];
        if (m > 500) m -= 1000;
        if (m != 0 ? (f.magnitudeMin < m && m < f.magnitudeMax) : (f.brightnessCriteria & 0x4) == 0) w |= kMagnitude;
        if (CodePasses(NGCTable.brightness[r], f.dreyerBrightnessMask, 0x1000)) w |= kDreyerBrightness;
        // Size: diameters in arcminutes, limits in degrees.
        if (CodePasses(NGCTable.size[r], f.dreyerSizeMask, 0x1000)) w |= kDreyerSize;
        const double d = NGCTable.diameter[r];
        if (d != 0 ? (f.diameterMin * 60 < d && d < f.diameterMax * 60) : (f.sizeCriteria & 0x2) == 0) w |= kDiameter;
        // Position.
        double ra = NGCTable.ra[r];
        const double dec = NGCTable.dec[r];
        if (wraps && ra < f.raMin) ra += 24;
        if (f.decMin <= dec && dec <= f.decMax && f.raMin <= ra && ra <= (wraps ? f.raMax + 24 : f.raMax))
            w |= kRaDec;
        if (f.constellations.Contains(NGCTable.constellation[r])) w |= kConstellation;
        // Elevation: the highest and lowest altitude over the span's hour angles; the object
        // passes when that range meets the limits.
        const double h0 = std::fmod(std::fmod((sky.lstFrom - NGCTable.ra[r]) * 15, 360) + 360, 360);
        const double a0 = AltitudeDegrees(dec, sky.latitude, h0);
        const double a1 = AltitudeDegrees(dec, sky.latitude, h0 + span);
        const bool throughMeridian = h0 == 0 || h0 + span >= 360;
        const bool throughLowerMeridian = (h0 <= 180 && 180 <= h0 + span) || h0 + span >= 540;
        const double highest = throughMeridian ? AltitudeDegrees(dec, sky.latitude, 0) : std::max(a0, a1);
        const double lowest = throughLowerMeridian ? AltitudeDegrees(dec, sky.latitude, 180) : std::min(a0, a1);
        if (highest >= f.minAltitude && lowest <= f.maxAltitude) w |= kElevation;
        if (std::fabs(highest - f.minAltitude) < kMapMarginDegrees ||
            std::fabs(lowest - f.maxAltitude) < kMapMarginDegrees) {
            e.mapDecides[std::size_t(r)] = true;
            ++e.mapDecidesCount;
        }
        // Names.
        const std::int32_t k = NGCTable.catalogueNumber[r];
        bool named = true;
        if (f.nameCriteria & 0x2) named = named && NamedObjects::IsHerschel(k);
        if (f.nameCriteria & 0x4) named = named && k > 10000;
        if (f.nameCriteria & 0x8) named = named && NamedObjects::IsMessier(k);
        if (f.nameCriteria & 0x10) named = named && k < 10000;
        if (named) w |= kName;
        // Shape without the observing log's mark, type, history (marked rows against the
        // criterion: none is marked while no log is open).
        if (CodePasses(NGCTable.shape[r] & 0x7Fu, f.shapeMask, 0x4000)) w |= kShape;
        if (Bit(f.typeMask, NGCTable.type[r] & 31u)) w |= kType;
        if (((NGCTable.shape[r] & 0x80) != 0) != ((f.historyCriteria & 0x1) != 0)) w |= kHistory;
        e.words[std::size_t(r)] = w;
    }
    for (int row : observingRows)
        if (row >= 0 && row < CatalogueRowCount) e.words[std::size_t(row)] |= kObservingList;
    return e;
}

// Every stored word is the one worked out, the elevation bit aside where the map decides.
inline ::testing::AssertionResult WordsAgree(const std::vector<std::uint16_t>& stored, const ExpectedWords& e)
{
    if (stored.size() != e.words.size())
        return ::testing::AssertionFailure() << stored.size() << " words, not " << e.words.size();
    std::ostringstream out;
    int wrong = 0;
    for (std::size_t r = 0; r < stored.size(); ++r) {
        const std::uint16_t ignored = e.mapDecides[r] ? kElevation : 0;
        if ((stored[r] & ~ignored) == (e.words[r] & ~ignored)) continue;
        if (++wrong <= 10)
            out << "row " << r << " (catalogue number " << NGCTable.catalogueNumber[r] << ") holds 0x" << std::hex
                << stored[r] << ", not 0x" << e.words[r] << std::dec << "; ";
    }
    if (wrong == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << wrong << " words differ: " << out.str();
}

// The pass count slots of the block against its words: each criterion's slot counts the rows
// with its bit, each group's slot the rows with its members' bits (every row when it has none),
// slot 0 the filtered list. No observing log was open when the fixtures were saved: the history
// criterion counts 0 and is out of the filtered list.
inline ::testing::AssertionResult CountsAgree(const NGC2000Indexes::StateBlock& b)
{
    const FilterSettings& f = b.filters;
    const auto rowsWith = [&](std::uint16_t bits) {
        return int(std::count_if(b.flags.begin(), b.flags.end(), [bits](std::uint16_t w) { return (w & bits) == bits; }));
    };
    const std::uint16_t position = std::uint16_t(f.positionCriteria & 0x70);
    const std::uint16_t brightness = std::uint16_t(f.brightnessCriteria & 0x3);
    const std::uint16_t size = std::uint16_t(f.sizeCriteria & 0xC);
    const std::int32_t enabled = f.passCounts[15];
    std::uint16_t listed = std::uint16_t(enabled & (kName | kShape | kType));
    if (enabled & 0x70) listed |= position;
    if (enabled & 0x03) listed |= brightness;
    if (enabled & 0x0C) listed |= size;
    struct Slot {
        int index;
        int count;
        const char* what;
    } entries[] = {
        {0, rowsWith(listed), "filtered list"},
        {1, rowsWith(position), "position group"},
        {2, rowsWith(kRaDec), "RA and Dec"},
        {3, rowsWith(kElevation), "elevation"},
        {4, rowsWith(kDreyerBrightness), "Dreyer brightness"},
        {5, rowsWith(kMagnitude), "magnitude"},
        {6, rowsWith(kConstellation), "constellation"},
        {7, rowsWith(brightness), "brightness group"},
        {8, rowsWith(size), "size group"},
        {9, rowsWith(kDreyerSize), "Dreyer size"},
        {10, rowsWith(kDiameter), "diameter"},
        {11, rowsWith(kShape), "shape"},
        {12, rowsWith(kType), "type"},
        {13, rowsWith(kName), "name"},
        {14, 0, "history"},
    };
    std::ostringstream out;
    for (const Slot& s : entries)
        if (f.passCounts[s.index] != s.count)
            out << "slot " << s.index << " (" << s.what << ") holds " << f.passCounts[s.index] << ", the words give "
                << s.count << "; ";
    if (rowsWith(kHistory) != 0) out << rowsWith(kHistory) << " words carry the history bit; ";
    if (b.browser.count[0] != f.passCounts[0])
        out << "the filtered list holds " << b.browser.count[0] << ", its slot " << f.passCounts[0] << "; ";
    if (out.str().empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << out.str();
}

// A list's place in the cursor block.
struct ListCursor {
    std::int32_t index, state, count;
};

// The cursor block holds the selected list and each list's index, state and count.
inline ::testing::AssertionResult BrowserIs(const Browser::Block& b, std::int32_t selected,
                                            const ListCursor (&lists)[3])
{
    std::ostringstream out;
    if (b.selected != selected) out << "list " << b.selected << " selected, not " << selected << "; ";
    for (int l = 0; l < 3; ++l) {
        const ListCursor& w = lists[l];
        if (b.index[l] != w.index || b.state[l] != w.state || b.count[l] != w.count)
            out << "list " << l << " at " << b.index[l] << ", state " << b.state[l] << ", count " << b.count[l]
                << ", not " << w.index << ", " << w.state << ", " << w.count << "; ";
    }
    if (out.str().empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << out.str();
}

// The sixteen pass count slots hold these numbers.
inline ::testing::AssertionResult PassCountsAre(const FilterSettings& f, const std::int32_t (&counts)[16])
{
    std::ostringstream out;
    for (int i = 0; i < 16; ++i)
        if (f.passCounts[i] != counts[i]) out << "slot " << i << " holds " << f.passCounts[i] << ", not " << counts[i] << "; ";
    if (out.str().empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << out.str();
}

// Bytes saved against the committed ones; a difference is named by its first offset rather than
// printed whole.
inline ::testing::AssertionResult BytesAgree(const std::string& got, const std::string& want)
{
    if (got == want) return ::testing::AssertionSuccess();
    std::size_t at = 0;
    while (at < got.size() && at < want.size() && got[at] == want[at]) ++at;
    return ::testing::AssertionFailure() << got.size() << " bytes against " << want.size()
                                         << " committed, the first difference at offset " << at;
}

} // namespace statecheck
