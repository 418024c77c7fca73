/*
 * Builds the text of a fixed-column label file. Header names each field's columns from the same
 * constants Line fills, so the header and the lines agree, and Line writes each field into a blank
 * line of kLineLength characters.
 */
#include "ui/TheSkyLabelFile.h"

#include <cstdio>

namespace TheSkyLabelFile {

std::string PadTo(const std::string& text, std::size_t n)
{
    // Cut first, then blank-padded: "M31" to 5 gives "M31  ".
    std::string s = text.substr(0, n);
    s.resize(n, ' ');
    return s;
}

std::string Header(const std::string& identifier)
{
    std::string h = "; Label file written by Stellum\n";
    h += ">LABEL " + std::to_string(kLabelFirst) + "," + std::to_string(kLabelLast) + "\n";
    h += ">ALIAS " + std::to_string(kAliasFirst) + "," + std::to_string(kAliasLast) + "\n";
    h += ">RAHOURS " + std::to_string(kRaFirst) + "," + std::to_string(kRaLast) + "\n";
    h += ">DECDEGREES " + std::to_string(kDecFirst) + "," + std::to_string(kDecLast) + "\n";
    h += ">CATALOG CLASS = LABELS\n>LOADMEMORY\n>IDENTIFIER " + identifier + "\n>OBJECT TYPE 20\n";
    return h;
}

std::string Line(const std::string& label, const std::string& alias, double raHours, double decDegrees)
{
    char ra[64], dec[64];
    // Six decimals: 12.5 hours gives "12.500000", exactly the 9 columns 45 to 53; a longer text is
    // cut by PadTo.
    std::snprintf(ra, sizeof ra, "%.6f", raHours);
    std::snprintf(dec, sizeof dec, "%.6f", decDegrees);
    const struct {
        const std::string text;
        int first, last;
    } fields[] = {{label, kLabelFirst, kLabelLast},
                  {alias, kAliasFirst, kAliasLast},
                  {ra, kRaFirst, kRaLast},
                  {dec, kDecFirst, kDecLast}};
    std::string line(kLineLength, ' ');
    for (const auto& f : fields)
        line.replace(f.first - 1, f.last - f.first + 1, PadTo(f.text, std::size_t(f.last - f.first + 1)));
    return line + "\n";
}

} // namespace TheSkyLabelFile
