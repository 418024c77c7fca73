// The label file that the planetarium program TheSky reads: a header that names the fixed
// columns of the lines, then one line per object with its label, alias, right ascension in
// hours and declination in degrees in those columns. The planner's observing-list export and
// the observing log's export both write it.
#pragma once

#include <string>

namespace TheSkyLabelFile {

// Columns of the fields, counted from 1 (first and last of each field), as the header names
// them. A field never runs past its last column, and the columns between fields stay blank.
constexpr int kLabelFirst = 1, kLabelLast = 30;
constexpr int kAliasFirst = 32, kAliasLast = 43;
constexpr int kRaFirst = 45, kRaLast = 53;
constexpr int kDecFirst = 59, kDecLast = 69;
// Length of a line without its line feed: the last field's room ends one column after it.
constexpr int kLineLength = 70;

// The header block: a comment line, the column lines of the fields above, and the catalogue
// lines with the identifier ("Stellum ObsList", "Stellum Log").
std::string Header(const std::string& identifier);
// One line, ended by a line feed: each field cut to its columns, the rest blank.
std::string Line(const std::string& label, const std::string& alias, double raHours, double decDegrees);
// The text blank-padded or cut to exactly n characters.
std::string PadTo(const std::string& text, std::size_t n);

} // namespace TheSkyLabelFile
