/*
 * Converts lengths given in various units to metres, and formats a length as text in a chosen unit
 * or in one picked by its size. The kUnits table holds each unit's text suffix and its factor from
 * metres, and Format indexes it by unit code.
 */
#include "astro/Distance.h"

#include "astro/AstroConstants.h"
#include "astro/TextFormat.h"
#include "framework/stream/PStream.h"

namespace {

constexpr double kAU = astro::kMetresPerAu;
constexpr double kLightYear = astro::kMetresPerLightYear;
constexpr double kParsec = astro::kMetresPerParsec;

struct UnitText {
    const char* suffix;
    double fromMetres;
};

// Indexed by Distance::Unit.
const UnitText kUnits[] = {
    {" meters", 1.0},
    {" km", 0.001},
    {" AU", 1.0 / kAU},
    {" ly", 1.0 / kLightYear},
    {" pc", 1.0 / kParsec},
    {" kpc", 1.0 / (kParsec * 1e3)},
    {" Mpc", 1.0 / (kParsec * 1e6)},
};

// Picks the first unit whose upper bound exceeds the length, so a negative or zero length reads in
// metres; for example 2e7 m is below 5e9 and gives kilometres.
int AutomaticUnit(double m)
{
    if (m < 1000000.0) return Distance::kMeters;
    if (m < 5e9) return Distance::kKilometers;
    if (m < kAU * 1e4) return Distance::kAstronomicalUnits;
    if (m < kLightYear) return Distance::kLightYears;
    if (m < kParsec) return Distance::kParsecs;
    if (m < kParsec * 1e3) return Distance::kKiloparsecs;
    return Distance::kMegaparsecs;
}

} // namespace

Distance::Distance(double value, Unit unit)
{
    switch (unit) {
    case kMeters: m_ = value; break;
    case kKilometers: m_ = value * 1000.0; break;
    case kAstronomicalUnits: m_ = value * kAU; break;
    case kParsecs: m_ = value * kParsec; break;
    case kMegaparsecs: m_ = value * kParsec * 1e6; break;
    default: m_ = 0.0; break;
    }
}

std::string Distance::Format(int unit, int precision) const
{
    if (unit == kAutomatic)
        unit = AutomaticUnit(m_);
    // The range check keeps the index inside the seven table rows; kAutomatic has already been
    // replaced above.
    if (unit < kMeters || unit > kMegaparsecs)
        return "UNKNOWN DISTANCE UNITS";
    const UnitText& u = kUnits[unit];
    // The length is scaled into the unit and printed with a %g format: 2e7 m in kilometres at
    // precision 3 gives 20000, printed as "2e+04 km".
    return FormatText((NumberFormat(precision, 'g') + u.suffix).c_str(), m_ * u.fromMetres);
}

void Distance::WriteTo(fw::opstream& os) const { os.writeDouble(m_); }
void Distance::ReadFrom(fw::ipstream& is) { m_ = is.readDouble(); }
