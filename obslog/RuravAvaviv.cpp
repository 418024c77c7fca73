/*
 * Keeps a set of criteria for filtering observation records and tests records against them. Each
 * criterion is one bit in criteria, and together they hold the ranges, search texts and per-field
 * 256-bit id sets they test. Match applies only the enabled criteria. The set-based criteria come
 * from ObsFields() entries that have a filter set, and each entry's filterBit is used directly as
 * its criterion bit. The filter is kept in a binary form (Write produces kVersion; Read accepts 4
 * or 5) and in a line-based tagged text form (WriteText and ReadText). The stored sets and their
 * order come from ObsFilterFileSets(). Each reader clears criteria and valid first and sets valid
 * only after the closing marker checks.
 */
#include "obslog/RuravAvaviv.h"

#include "obslog/ObsField.h"
#include "obslog/ObsRecord.h"
#include "obslog/TaggedText.h"

#include "framework/stream/PStream.h"
#include "framework/stream/StringUtil.h"
#include "ui/TextConvert.h"

// Written at both ends of the binary form; only the trailing copy is compared when reading.
const char* const RuravAvaviv::kSignature = "Quillon Software - Stellum - Log Filter";

namespace {

constexpr std::size_t kMaxToken = 99;

// The table's filterBit is the criterion value itself, with no mapping in between.
RuravAvaviv::Criterion CriterionOf(const ObsField& f) { return static_cast<RuravAvaviv::Criterion>(f.filterBit); }

// Both ends are inclusive.
bool InRange(double v, double from, double to) { return v >= from && v <= to; }

// Seconds since midnight (0 to 86399); the date part is ignored.
std::int64_t SecondOfDay(const fw::TTime& t) { return t.Hour() * 3600 + t.Minute() * 60 + t.Second(); }

// Both sides are uppercased as ASCII; an empty part is found in any text, so an empty search text
// matches every record.
bool ContainsIgnoringCase(const std::string& text, const std::string& part)
{
    return fw::ToUpperAscii(text).find(fw::ToUpperAscii(part)) != std::string::npos;
}

} // namespace

// By default the time range covers the whole day and the date range runs from 1901 through today.
RuravAvaviv::RuravAvaviv()
    : timeFrom(fw::TDate::Today(), 0, 0, 0), timeTo(fw::TDate::Today(), 23, 59, 59),
      dateFrom(1u, 1u, 1901), dateTo(fw::TDate::Today())
{
}

void RuravAvaviv::Enable(Criterion c, bool on)
{
    if (on)
        criteria |= c;
    else
        criteria &= ~static_cast<std::uint32_t>(c);
}

bool RuravAvaviv::Match(ObsRecord& r) const
{
    // r.date is derived from r.time before the active check, so every call updates it, even on an
    // inactive filter; the date criterion below relies on it.
    r.date = r.time.Date();
    if (!active)
        return true;
    // The record's id field, masked to its low byte, indexes the 256-bit set: a telescope id of
    // 258 checks bit 258 & 0xFF = 2.
    for (const ObsField& f : ObsFields())
        if (f.HasFilterSet() && Has(CriterionOf(f)) &&
            !sets[f.filterSet][static_cast<std::uint32_t>(r.*f.number) & 0xFFu])
            return false;
    // A record holding a field's no-value marker passes that range criterion: an unknown position
    // is not excluded.
    if (Has(ByRightAscension) && r.rightAscension != ObsRecord::kNoRightAscension &&
        !InRange(r.rightAscension, raFrom, raTo))
        return false;
    if (Has(ByDeclination) && r.declination != ObsRecord::kNoDeclination &&
        !InRange(r.declination, decFrom, decTo))
        return false;
    // The range runs from bright (the lower number) to faint: with 2 and 10, magnitude 6 passes.
    if (Has(ByMagnitude) && r.magnitude != ObsRecord::kNoMagnitude &&
        !InRange(r.magnitude, magBright, magFaint))
        return false;
    if (Has(BySize) && r.size != ObsRecord::kNoSize && !InRange(r.size, sizeFrom, sizeTo))
        return false;
    if (Has(ByTimeOfDay) && r.time != TextConvert::NoEntryTime()) {
        // Seconds since midnight; a range whose end is before its start runs across midnight.
        const std::int64_t s = SecondOfDay(r.time), from = SecondOfDay(timeFrom), to = SecondOfDay(timeTo);
        // From 22:00 (79200) to 02:00 (7200): 01:00 (3600) passes through s <= to, and 12:00
        // (43200) fails both tests.
        const bool inside = from <= to ? (s >= from && s <= to) : (s >= from || s <= to);
        if (!inside)
            return false;
    }
    if (Has(ByDate) && r.date != TextConvert::NoEntryDate() && (r.date < dateFrom || r.date > dateTo))
        return false;
    if (Has(ByName) && !ContainsIgnoringCase(r.name, nameText))
        return false;
    if (Has(ByNotes) && !ContainsIgnoringCase(r.notes, notesText))
        return false;
    return true;
}

void RuravAvaviv::Write(fw::opstream& out) const
{
    // The binary form writes a single criteria bitmask, and the doubles go out in the order RA,
    // Dec, size, faint, bright; ReadVersion5 reads them in the same order.
    out.writeWord32(static_cast<std::uint32_t>(kVersion));
    out.writeString(kSignature);
    out.writeWord32(criteria);
    out.writeString(nameText);
    for (const ObsField* f : ObsFilterFileSets())
        fw::WriteBitSet(out, sets[f->filterSet]);
    for (double v : {raFrom, raTo, decFrom, decTo, sizeFrom, sizeTo, magFaint, magBright})
        out.writeDouble(v);
    fw::WriteTime(out, timeFrom);
    fw::WriteTime(out, timeTo);
    fw::WriteDate(out, dateFrom);
    fw::WriteDate(out, dateTo);
    out.writeString(notesText);
    out.writeString(kSignature);
}

void RuravAvaviv::Read(fw::ipstream& in)
{
    criteria = 0;
    active = 0;
    valid = 0;
    const std::uint32_t word = in.readWord32();
    // Only 4 and 5 are accepted; any other word sets version to -1, and nothing more is read.
    if (in.fail() || (word != 4 && word != 5)) {
        version = -1;
        return;
    }
    version = static_cast<std::int32_t>(word);
    if (word == 5)
        ReadVersion5(in);
    else
        ReadVersion4(in);
}

void RuravAvaviv::ReadVersion5(fw::ipstream& in)
{
    // The leading signature is consumed and then discarded.
    in.readString(kMaxText);  // leading signature, not compared
    criteria = in.readWord32();
    nameText = in.readString(kMaxText);
    for (const ObsField* f : ObsFilterFileSets())
        sets[f->filterSet] = fw::ReadBitSet(in);
    for (double* v : {&raFrom, &raTo, &decFrom, &decTo, &sizeFrom, &sizeTo, &magFaint, &magBright})
        *v = in.readDouble();
    timeFrom = fw::ReadTime(in);
    timeTo = fw::ReadTime(in);
    dateFrom = fw::ReadDate(in);
    dateTo = fw::ReadDate(in);
    notesText = in.readString(kMaxText);
    const std::string trailing = in.readString(kMaxText);
    // Valid only when the stream has not failed and the trailing signature matches.
    valid = !in.fail() && trailing == kSignature ? 1 : 0;
}

// Version 4 has no bitmask: each criterion's on/off word comes just before its values, and any
// nonzero word enables it.
void RuravAvaviv::ReadVersion4(fw::ipstream& in)
{
    const auto activeWord = [&](Criterion c) { Enable(c, in.readWord32() != 0); };
    activeWord(ByName);
    nameText = in.readString(kMaxText);
    for (const ObsField* f : ObsFilterFileSets()) {
        activeWord(CriterionOf(*f));
        sets[f->filterSet] = fw::ReadBitSet(in);
    }
    activeWord(ByRightAscension);
    raFrom = in.readDouble();
    raTo = in.readDouble();
    activeWord(ByDeclination);
    decFrom = in.readDouble();
    decTo = in.readDouble();
    activeWord(BySize);
    sizeFrom = in.readDouble();
    sizeTo = in.readDouble();
    activeWord(ByMagnitude);
    magFaint = in.readDouble();
    magBright = in.readDouble();
    activeWord(ByTimeOfDay);
    timeFrom = fw::ReadTime(in);
    timeTo = fw::ReadTime(in);
    activeWord(ByDate);
    dateFrom = fw::ReadDate(in);
    dateTo = fw::ReadDate(in);
    activeWord(ByNotes);
    notesText = in.readString(kMaxText);
    const std::uint32_t trailing = in.readWord32();
    // A trailing word other than 4 sets version to -1; a failed stream with the right word keeps
    // version 4 and leaves valid at 0.
    if (trailing != 4 || in.fail()) {
        if (trailing != 4)
            version = -1;
        return;
    }
    valid = 1;
}

// ---- text form --------------------------------------------------------------------------

namespace {

// The first and last lines must equal these exactly.
const char* const kTextBegin = "<RURAVAVAVIV FILE VER 1.0 BEGIN>";
const char* const kTextEnd = "<END RURAVAVAVIV FILE VER 1.0>";

// Reads "<WORD IS ACTIVE" or "<WORD IS INACTIVE" up to ":"; false for anything else.
bool ReadActiveTag(std::istream& in, const std::string& word, bool& on)
{
    std::string tag;
    if (!fw::ReadUpTo(in, ':', kMaxToken, tag))
        return false;
    if (tag == "<" + word + " IS ACTIVE")
        on = true;
    else if (tag == "<" + word + " IS INACTIVE")
        on = false;
    else
        return false;
    return true;
}

void SkipLineEnd(std::istream& in)
{
    // Consumes one line end: "\n", "\r\n", or a lone '\r'.
    int c = in.get();
    if (c == '\r' && in.peek() == '\n')
        in.get();
}

// "SUB=value" up to `end`.
bool ReadSubItem(std::istream& in, char end, std::size_t max, std::string& value)
{
    // The sub-name before '=' (such as "NAME TEXT") is read but not compared.
    std::string sub;
    return fw::ReadUpTo(in, '=', kMaxToken, sub) && fw::ReadUpTo(in, end, max, value);
}

} // namespace

void RuravAvaviv::ReadText(std::istream& in)
{
    criteria = 0;
    valid = 0;
    // On failure the input is rewound, but members assigned before the failure keep their new
    // values.
    const auto failed = [&] { tagged::Rewind(in); };
    std::string line, value, low, high;
    bool on = false;

    if (!tagged::ReadLine(in, kMaxToken, line) || line != kTextBegin)
        return failed();

    if (!ReadActiveTag(in, "NAME", on) || !ReadSubItem(in, '>', kMaxText, value))
        return failed();
    SkipLineEnd(in);
    Enable(ByName, on);
    nameText = value;

    for (const ObsField* f : ObsFilterFileSets()) {
        // The text up to '=' (written as "Bitset") is read and discarded.
        if (!ReadActiveTag(in, f->filterTag, on) || !fw::ReadUpTo(in, '=', kMaxToken, value))
            return failed();
        Enable(CriterionOf(*f), on);
        fw::BitSet256& set = sets[f->filterSet];
        // The set is cleared first, so ids from an earlier load do not survive.
        set.reset();
        // Ids each followed by ",", up to ">"; at most one pass per possible id and a few more.
        for (int pass = 0;; ++pass) {
            // 256 possible ids plus some slack; a list of more than 1025 items fails.
            if (pass > 1024)
                return failed();
            if (in.peek() == '>') {
                in.get();
                break;
            }
            if (!fw::ReadUpTo(in, ',', kMaxToken, value))
                return failed();
            const std::int32_t id = tagged::ToInt(value);
            // Ids outside 0 to 255 are skipped, so "300," adds nothing.
            if (id >= 0 && id < 256)
                set.set(static_cast<std::size_t>(id));
        }
        SkipLineEnd(in);
    }

    TextConvert convert;
    struct Range { const char* word; Criterion bit; std::int32_t kind; double* low; double* high; };
    const Range ranges[] = {
        {"RA", ByRightAscension, vkRightAscension, &raFrom, &raTo},
        {"DEC", ByDeclination, vkDeclination, &decFrom, &decTo},
        {"SIZE", BySize, vkSize, &sizeFrom, &sizeTo},
        {"MAG", ByMagnitude, vkMagnitude, &magFaint, &magBright},
    };
    for (const auto& r : ranges) {
        // Each line has the form "<RA IS ACTIVE:RA MIN=x|RA MAX=y>"; for MAG, MIN goes to magFaint
        // and MAX to magBright, as WriteText writes them.
        if (!ReadActiveTag(in, r.word, on) || !ReadSubItem(in, '|', kMaxToken, low) ||
            !ReadSubItem(in, '>', kMaxToken, high))
            return failed();
        SkipLineEnd(in);
        // The criterion is enabled only after its whole line has parsed.
        Enable(r.bit, on);
        *r.low = convert.ParseValue(low, r.kind);
        *r.high = convert.ParseValue(high, r.kind);
    }

    if (!ReadActiveTag(in, "TIME", on) || !ReadSubItem(in, '|', kMaxToken, low) ||
        !ReadSubItem(in, '>', kMaxToken, high))
        return failed();
    SkipLineEnd(in);
    Enable(ByTimeOfDay, on);
    timeFrom = convert.ParseTime(low);
    timeTo = convert.ParseTime(high);

    if (!ReadActiveTag(in, "DATE", on) || !ReadSubItem(in, '|', kMaxToken, low) ||
        !ReadSubItem(in, '>', kMaxToken, high))
        return failed();
    SkipLineEnd(in);
    Enable(ByDate, on);
    dateFrom = convert.ParseDate(low);
    dateTo = convert.ParseDate(high);

    if (!ReadActiveTag(in, "NOTES", on) || !ReadSubItem(in, '>', kMaxText, value))
        return failed();
    SkipLineEnd(in);
    Enable(ByNotes, on);
    notesText = value;

    if (!tagged::ReadLine(in, kMaxToken, line) || line != kTextEnd)
        return failed();
    valid = 1;
}

void RuravAvaviv::WriteText(std::ostream& out) const
{
    // The state text ends with ':', which ReadActiveTag reads up to.
    const auto state = [&](Criterion c) { return Has(c) ? " IS ACTIVE:" : " IS INACTIVE:"; };
    out << kTextBegin << "\n";
    out << "<NAME" << state(ByName) << "NAME TEXT=" << nameText << ">\n";
    for (const ObsField* f : ObsFilterFileSets()) {
        out << "<" << f->filterTag << state(CriterionOf(*f)) << "Bitset=";
        // Ids go out in ascending order, each followed by ',': the set {3, 17} becomes "3,17,>",
        // the shape ReadText's loop expects.
        for (std::size_t id = 0; id < 256; ++id)
            if (sets[f->filterSet][id])
                out << id << ",";
        out << ">\n";
    }
    TextConvert convert;
    struct Range { const char* word; Criterion bit; std::int32_t kind; double low; double high; };
    const Range ranges[] = {
        {"RA", ByRightAscension, vkRightAscension, raFrom, raTo},
        {"DEC", ByDeclination, vkDeclination, decFrom, decTo},
        {"SIZE", BySize, vkSize, sizeFrom, sizeTo},
        {"MAG", ByMagnitude, vkMagnitude, magFaint, magBright},
    };
    for (const auto& r : ranges)
        out << "<" << r.word << state(r.bit) << r.word << " MIN=" << convert.FormatValue(r.low, r.kind)
            << "|" << r.word << " MAX=" << convert.FormatValue(r.high, r.kind) << ">\n";
    out << "<TIME" << state(ByTimeOfDay) << "TIME MIN=" << convert.FormatTime(timeFrom)
        << "|TIME MAX=" << convert.FormatTime(timeTo) << ">\n";
    out << "<DATE" << state(ByDate) << "DATE MIN=" << convert.FormatDate(dateFrom)
        << "|DATE MAX=" << convert.FormatDate(dateTo) << ">\n";
    out << "<NOTES" << state(ByNotes) << "NOTES TEXT=" << notesText << ">\n";
    out << kTextEnd << "\n";
}
