#include "framework/gui/PdfFile.h"

#include <cstdint>
#include <string>

namespace fw {

namespace {

// Steps over blanks and one line end ("\n", "\r\n" or "\r") at `at`; false when there is no
// line end.
bool SkipLineEnd(std::string_view b, std::size_t& at)
{
    while (at < b.size() && b[at] == ' ')
        ++at;
    if (at < b.size() && b[at] == '\r') {
        ++at;
        if (at < b.size() && b[at] == '\n') ++at;
        return true;
    }
    if (at < b.size() && b[at] == '\n') {
        ++at;
        return true;
    }
    return false;
}

// Reads the decimal digits at `at` (at most 18 of them); false when there are none.
bool ReadNumber(std::string_view b, std::size_t& at, std::uint64_t& value)
{
    value = 0;
    const std::size_t from = at;
    while (at < b.size() && b[at] >= '0' && b[at] <= '9' && at - from < 18)
        value = value * 10 + std::uint64_t(b[at++] - '0');
    return at > from && (at == b.size() || b[at] < '0' || b[at] > '9');
}

// One entry of the cross-reference table, "oooooooooo ggggg n" and a two-character line end,
// for object `number`: a free entry, or one whose object starts at its offset (before the
// table) with "<number> <generation> obj".
bool EntryHolds(std::string_view b, std::string_view entry, std::uint64_t number, std::size_t table)
{
    if (entry[10] != ' ' || entry[16] != ' ') return false;
    if (entry[17] == 'f') return true;
    std::uint64_t offset = 0, generation = 0;
    std::size_t at = 0;
    if (entry[17] != 'n' || !ReadNumber(entry, at, offset) || at != 10) return false;
    at = 11;
    if (!ReadNumber(entry, at, generation) || at != 16) return false;
    const std::string head = std::to_string(number) + " " + std::to_string(generation) + " obj";
    return offset < table && b.substr(std::size_t(offset), head.size()) == head;
}

} // namespace

bool IsWholePdf(std::string_view b)
{
    if (b.substr(0, 5) != "%PDF-") return false;
    // The end: "startxref", the table's offset and "%%EOF", each on a line of its own.
    std::size_t end = b.size();
    if (end >= 2 && b.substr(end - 2) == "\r\n") end -= 2;
    else if (end >= 1 && (b[end - 1] == '\n' || b[end - 1] == '\r')) end -= 1;
    else return false;
    if (end < 5 || b.substr(end - 5, 5) != "%%EOF") return false;
    const std::size_t start = b.rfind("startxref", end);
    if (start == std::string_view::npos) return false;
    std::size_t at = start + 9;
    std::uint64_t table = 0;
    if (!SkipLineEnd(b, at) || !ReadNumber(b, at, table) || !SkipLineEnd(b, at) || at != end - 5) return false;
    if (table >= start || b.substr(std::size_t(table), 4) != "xref") return false;
    // The table: sections of "first count" and count entries of 20 bytes, up to the trailer.
    at = std::size_t(table) + 4;
    if (!SkipLineEnd(b, at)) return false;
    std::uint64_t objects = 0;
    while (at < start && b.substr(at, 7) != "trailer") {
        std::uint64_t first = 0, count = 0;
        if (!ReadNumber(b, at, first) || at >= start || b[at++] != ' ' || !ReadNumber(b, at, count) ||
            !SkipLineEnd(b, at))
            return false;
        if (count > (start - at) / 20) return false;
        for (std::uint64_t i = 0; i < count; ++i, at += 20)
            if (!EntryHolds(b, b.substr(at, 20), first + i, std::size_t(table))) return false;
        objects += count;
    }
    return at < start && objects > 0;
}

} // namespace fw
