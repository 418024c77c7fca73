/*
 * Implements the observation record's copying, comparing and its binary and tagged-text forms.
 * Copy, move and content comparison go over the field table through ForEachStoredField, with only
 * number, crossRef, date and version handled by hand. The binary form is one template pair,
 * WriteFields and ReadFields, used both over the framework's streams and over the log's in-memory
 * reader and writer. ReadFields fills any field newer than the record's version from a
 * default-constructed record. ReadTagged parses the older tagged versions 1 to 3 item by item and
 * rewinds the input on any failure.
 */
#include "obslog/ObsRecord.h"

#include "obslog/LogBytesReader.h"
#include "obslog/LogBytesWriter.h"
#include "obslog/ObsField.h"
#include "obslog/TaggedText.h"

#include "framework/stream/DateStream.h"
#include "framework/stream/PStream.h"
#include "ui/TextConvert.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <type_traits>
#include <utility>

namespace {

// Used only by SameContents for the four doubles: 1.000004 and 1.00001 differ by 0.000006, which
// is within 0.00001, so they count as the same.
constexpr double kContentsTolerance = 0.00001;

bool Near(double a, double b) { return std::fabs(a - b) <= kContentsTolerance; }

// A value that is not a number or infinite is stored as the field's "no value" marker, so
// that a damaged file cannot hand the filter and the form a value no object has.
double Finite(double v, double noValue) { return std::isfinite(v) ? v : noValue; }

// Field values compared, written and read by type: the doubles compare within the tolerance;
// words are written as 32-bit words.
template <class T>
bool SameValue(const T& a, const T& b) { return a == b; }
// For double arguments, overload resolution prefers this non-template over the template, so only
// the doubles go through Near; ints, strings and times use ==.
bool SameValue(double a, double b) { return Near(a, b); }

// Over the framework's streams and the log's own readers and writers of memory alike; a time
// is its word (fw::WriteTime, fw::ReadTime).
template <class Out>
void WriteValue(Out& out, const std::string& v) { out.writeString(v); }
// The cast keeps the bit pattern, so a crossRef of -1 goes out as the word 0xFFFFFFFF.
template <class Out>
void WriteValue(Out& out, std::int32_t v) { out.writeWord32(static_cast<std::uint32_t>(v)); }
template <class Out>
void WriteValue(Out& out, const fw::TTime& v) { out.writeWord32(fw::TimeToWord(v)); }
template <class Out>
void WriteValue(Out& out, double v) { out.writeDouble(v); }

template <class In>
void ReadValue(In& in, const ObsField&, std::string& v) { v = in.readString(); }
template <class In>
void ReadValue(In& in, const ObsField&, std::int32_t& v) { v = in.readInt32(); }
template <class In>
void ReadValue(In& in, const ObsField&, fw::TTime& v) { v = fw::WordToTime(in.readWord32()); }
// Only doubles are screened on reading: a NaN or an infinity in the file becomes that field's
// no-value marker, for example kNoMagnitude.
template <class In>
void ReadValue(In& in, const ObsField& field, double& v) { v = Finite(in.readDouble(), field.noValue); }

} // namespace

// A new record is stamped with the current date and time.
ObsRecord::ObsRecord() : date(fw::TDate::Today()), time(fw::TTime::Now()) {}

ObsRecord::ObsRecord(const ObsRecord& other) { CopyFrom(other); }

// The self-assignment guard matters for the move form below, where moving a string into itself
// would empty it.
ObsRecord& ObsRecord::operator=(const ObsRecord& other)
{
    if (this != &other)
        CopyFrom(other);
    return *this;
}

void ObsRecord::CopyFrom(const ObsRecord& o)
{
    number = o.number;
    crossRef = o.crossRef;
    date = o.date;
    version = o.version;
    // member is the pointer-to-member that ForEachStoredField hands over, so every field in the
    // table is copied without being named here; valid_ is left as it was.
    ForEachStoredField([&](const ObsField&, auto member) { this->*member = o.*member; });
}

ObsRecord::ObsRecord(ObsRecord&& other) noexcept { MoveFrom(other); }

ObsRecord& ObsRecord::operator=(ObsRecord&& other) noexcept
{
    if (this != &other)
        MoveFrom(other);
    return *this;
}

void ObsRecord::MoveFrom(ObsRecord& o)
{
    number = o.number;
    crossRef = o.crossRef;
    date = o.date;
    version = o.version;
    // The strings of o are moved from; its numbers and doubles keep their values.
    ForEachStoredField([&](const ObsField&, auto member) { this->*member = std::move(o.*member); });
}

std::string ObsRecord::NotesAsShown() const
{
    std::string shown = notes;
    // Turns each stored '`' back into '>': stored "a`b" is shown as "a>b".
    std::replace(shown.begin(), shown.end(), '`', '>');
    return shown;
}

bool ObsRecord::SameContents(const ObsRecord& o) const
{
    // The version is compared too, so a copy that differs only by the deletion mark is not the
    // same.
    bool same = number == o.number && crossRef == o.crossRef && date == o.date && version == o.version;
    ForEachStoredField([&](const ObsField&, auto member) { same = same && SameValue(this->*member, o.*member); });
    return same;
}

// The mark is bit 0x100, above the low byte that holds the format version, so setting or clearing
// it leaves that version intact.
void ObsRecord::SetDeletionMark(bool marked)
{
    if (marked)
        version |= kDeletionMark;
    else
        version &= ~kDeletionMark;
}

std::size_t ObsRecord::MinBinarySize()
{
    // A record written with every string empty; the table does not change while the program runs.
    static const std::size_t size = [] {
        ObsRecord empty;
        ForEachStoredField([&](const ObsField&, auto member) {
            if constexpr (std::is_same_v<std::decay_t<decltype(empty.*member)>, std::string>)
                (empty.*member).clear();
        });
        fw::omstream out;
        empty.Write(out);
        return out.str().size();
    }();
    return size;
}

template <class Out>
void ObsRecord::WriteFields(Out& out, const std::vector<ObsField>& fields) const
{
    // The version word is written both first and last, so a reader can tell a truncated or shifted
    // record by the trailing word.
    const std::uint32_t written = ObsNewestVersion(fields);
    out.writeWord32(written);
    out.writeWord32(static_cast<std::uint32_t>(number));
    out.writeWord32(static_cast<std::uint32_t>(crossRef));
    ForEachStoredField(fields, [&](const ObsField&, auto member) { WriteValue(out, this->*member); });
    out.writeWord32(written);
}

template <class In>
void ObsRecord::ReadFields(In& in, const std::vector<ObsField>& fields)
{
    version = in.readWord32();
    // Version 3 (a tagged-era value), or 5 with a newest of 4, is refused after only the leading
    // word has been read.
    if (version < kFirstBinaryVersion || version > ObsNewestVersion(fields) || in.fail()) {
        valid_ = false;
        return;
    }
    number = in.readInt32();
    crossRef = in.readInt32();
    // Built at most once, and only when needed, because the default constructor reads the clock.
    std::optional<ObsRecord> defaults;  // made only for a field the record's version lacks
    ForEachStoredField(fields, [&](const ObsField& field, auto member) {
        // A field that is present in the record's version is read; a field added later takes the
        // default record's value.
        if (field.since <= version) {
            ReadValue(in, field, this->*member);
        } else {
            if (!defaults)
                defaults.emplace();
            this->*member = (*defaults).*member;
        }
    });
    const std::uint32_t trailing = in.readWord32();
    // The trailing word must repeat the leading one and the stream must be intact.
    valid_ = trailing == version && !in.fail();
}

void ObsRecord::Write(fw::opstream& out) const { WriteLayout(out, ObsFields()); }

void ObsRecord::Read(fw::ipstream& in) { ReadLayout(in, ObsFields()); }

void ObsRecord::Write(LogBytesWriter& out) const { WriteFields(out, ObsFields()); }

void ObsRecord::Read(LogBytesReader& in) { ReadFields(in, ObsFields()); }

void ObsRecord::WriteLayout(fw::opstream& out, const std::vector<ObsField>& fields) const { WriteFields(out, fields); }

void ObsRecord::ReadLayout(fw::ipstream& in, const std::vector<ObsField>& fields) { ReadFields(in, fields); }

void ObsRecord::TaggedFailed(std::istream& in)
{
    valid_ = false;
    tagged::Rewind(in);
}

void ObsRecord::ReadTagged(std::istream& in)
{
    using tagged::ReadItem;
    std::string tag, value;
    // valid_ stays false until the end tag matches, so every early return leaves the record
    // invalid.
    valid_ = false;

    if (!ReadItem(in, tag, value, kMaxTaggedToken))
        return TaggedFailed(in);
    int v = 0;
    // The begin tag fixes the version (1 to 3), and its value is the record number.
    if (tag == "<BEGIN OBSLOG V1 RECORD")
        v = 1;
    else if (tag == "<BEGIN OBSLOG V2 RECORD")
        v = 2;
    else if (tag == "<BEGIN OBSLOG V3 RECORD")
        v = 3;
    else
        return TaggedFailed(in);
    version = static_cast<std::uint32_t>(v);
    number = tagged::ToInt(value);

    // Reads the next item's value; the tag is taken by position and not compared.
    const auto item = [&](std::size_t limit = kMaxTaggedToken) { return ReadItem(in, tag, value, limit); };
    const auto wholeLineItem = [&](std::size_t limit = kMaxTaggedToken) {
        if (!ReadItem(in, tag, value, limit, /*restOfLine=*/true))
            return false;
        return true;
    };

    // Only versions 2 and 3 carry the cross-reference.
    if (v >= 2) {
        if (!wholeLineItem())
            return TaggedFailed(in);
        crossRef = tagged::ToInt(value);
    }
    if (!wholeLineItem())
        return TaggedFailed(in);
    name = value;
    if (!item())
        return TaggedFailed(in);
    objectType = tagged::ToInt(value);
    if (!item())
        return TaggedFailed(in);
    constellation = tagged::ToInt(value);

    if (!item())
        return TaggedFailed(in);
    TextConvert convert;
    // Version 3 stores the time as a word; versions 1 and 2 give time text and then date text, and
    // the two are combined into one TTime on that date.
    if (v == 3) {
        time = fw::WordToTime(tagged::ToWord(value));
    } else {
        const fw::TTime read = convert.ParseTime(value);
        if (!item())
            return TaggedFailed(in);
        date = convert.ParseDate(value);
        time = fw::TTime(date, read.Hour(), read.Minute(), read.Second());
    }

    // This is file order (location first), which is not the order the members are declared in.
    std::int32_t* const choices[] = {&location, &telescope, &eyepiece, &filter,
                                     &skyDarkness, &skyTurbulence, &skyTransparency};
    for (std::int32_t* field : choices) {
        if (!item())
            return TaggedFailed(in);
        *field = tagged::ToInt(value);
    }

    struct Position { double* field; std::int32_t kind; double noValue; };
    const Position positions[] = {
        {&rightAscension, vkRightAscension, kNoRightAscension},
        {&declination, vkDeclination, kNoDeclination},
        {&magnitude, vkMagnitude, kNoMagnitude},
        {&size, vkSize, kNoSize},
    };
    for (const auto& p : positions) {
        if (!item())
            return TaggedFailed(in);
        // Version 3 holds plain doubles; older versions hold display text, which is parsed by
        // value kind.
        const double read = v == 3 ? tagged::ToDouble(value) : convert.ParseValue(value, p.kind);
        *p.field = Finite(read, p.noValue);
    }

    if (!wholeLineItem(kMaxTaggedNotes))
        return TaggedFailed(in);
    notes = value;

    if (!item())
        return TaggedFailed(in);
    // The end tag must name the same version and repeat the number: a record that opened as "V2"
    // with 12 needs "<END OBSLOG V2 RECORD" with value 12.
    if (tag != "<END OBSLOG V" + std::to_string(v) + " RECORD" || tagged::ToInt(value) != number)
        return TaggedFailed(in);
    valid_ = true;
}
