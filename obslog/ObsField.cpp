/*
 * Builds the one table of observation-record fields and the lookups that read it. Every entry
 * starts from Blank, which sets every member to its empty value, and each kind's builder then
 * fills only its member pointer and extras; Constellation reuses Choice and only changes the kind.
 * ObsFields builds the vector once, on its first call. FindObsField, the export column helpers,
 * ObsNewestVersion and ObsFilterFileSets all read that same vector, and the latter two hand back
 * pointers into it, which stay valid because the vector is static and never changed after it is
 * built.
 */
#include "obslog/ObsField.h"

#include "obslog/ObsRecord.h"
#include "obslog/ObsRecordHeader.h"
#include "obslog/RuravAvaviv.h"
#include "ui/TextConvert.h"

#include <algorithm>

namespace
{

// One builder per kind, so that each entry of the table names only what its kind uses.
struct Column {
    int index;
    const char* heading;
};
// A choice criterion: its bit, its set, the set's place in the filter files and its word.
struct SetCriterion {
    RuravAvaviv::Criterion bit;
    RuravAvaviv::SetIndex set;
    int filePlace;
    const char* tag;
};

// The date entry uses this directly, since it has no member of its own. The other builders start
// from it and set only what their kind needs, so every pointer their kind leaves alone stays null.
ObsField Blank(ObsField::Code code, const char* keyword, ObsField::Kind kind, Column column,
               RuravAvaviv::Criterion criterion)
{
    // Code, keyword and kind; stored since the first binary version; no member; no value kind or
    // marker; no list; the column; the criterion, with no set.
    return ObsField{code,    keyword,        kind,      ObsRecord::kFirstBinaryVersion,
                    nullptr, nullptr,        nullptr,   nullptr,
                    0,       0.0,            0,         column.index,
                    column.heading,          false,     criterion,
                    ObsField::kNoFilterSet,  0,         nullptr};
}

ObsField Text(ObsField::Code code, const char* keyword, std::string ObsRecord::*member, Column column,
              RuravAvaviv::Criterion criterion)
{
    ObsField f = Blank(code, keyword, ObsField::TextKind, column, criterion);
    f.text = member;
    return f;
}

ObsField Choice(ObsField::Code code, const char* keyword, std::int32_t ObsRecord::*member,
                ObsRecordHeader::ListId list, Column column, SetCriterion criterion)
{
    ObsField f = Blank(code, keyword, ObsField::ChoiceKind, column, criterion.bit);
    f.number = member;
    f.list = list;
    f.filterSet = criterion.set;
    f.filterFilePlace = criterion.filePlace;
    f.filterTag = criterion.tag;
    return f;
}

ObsField Constellation(ObsField::Code code, const char* keyword, std::int32_t ObsRecord::*member, Column column,
                       SetCriterion criterion)
{
    // The list id is value-initialised because the constellation list is not one of the header's
    // lists. The filter set, place and word still come from Choice, and the kind is overwritten
    // afterwards.
    ObsField f = Choice(code, keyword, member, ObsRecordHeader::ListId{}, column, criterion);
    f.kind = ObsField::ConstellationKind;
    return f;
}

ObsField Time(ObsField::Code code, const char* keyword, fw::TTime ObsRecord::*member, Column column,
              RuravAvaviv::Criterion criterion)
{
    ObsField f = Blank(code, keyword, ObsField::TimeKind, column, criterion);
    f.time = member;
    return f;
}

ObsField Number(ObsField::Code code, const char* keyword, double ObsRecord::*member, ValueKind kind, double noValue,
                Column column, bool exportFormatted, RuravAvaviv::Criterion criterion)
{
    ObsField f = Blank(code, keyword, ObsField::NumberKind, column, criterion);
    f.value = member;
    f.valueKind = kind;
    f.noValue = noValue;
    f.exportFormatted = exportFormatted;
    return f;
}

using R = ObsRecord;
using F = ObsField;
using H = ObsRecordHeader;
using A = RuravAvaviv;

} // namespace

const std::vector<ObsField>& ObsFields()
{
    // The entry order is the binary order, but the export columns do not follow it. Time is column
    // 15 and Date column 14, while Turbulence (9) comes before Transparency (8). Each column index
    // must stay unique for the mask of ObsExportAllColumns to cover every column.
    static const std::vector<ObsField> kFields = {
        Text(F::Name, "NAME", &R::name, {0, "Name"}, A::ByName),
        Choice(F::Type, "TYPE", &R::objectType, H::ObjectTypes, {1, "Type"}, {A::ByObjectType, A::ObjectTypes, 0, "TYPE"}),
        Constellation(F::Constellation, "CONSTELLATION", &R::constellation, {2, "Constel"},
                      {A::ByConstellation, A::Constellations, 1, "CONSTEL"}),
        Time(F::Time, "TIME", &R::time, {15, "Time"}, A::ByTimeOfDay),
        Blank(F::Date, "DATE", F::DateKind, {14, "Date"}, A::ByDate),
        Choice(F::Location, "LOCATION", &R::location, H::Locations, {3, "Location"},
               {A::ByLocation, A::Locations, 2, "LOCATION"}),
        Choice(F::Telescope, "TELESCOPE", &R::telescope, H::Telescopes, {4, "Telescope"},
               {A::ByTelescope, A::Telescopes, 3, "TELESCOPE"}),
        Choice(F::Eyepiece, "EYEPIECE", &R::eyepiece, H::Eyepieces, {5, "Eyepiece"},
               {A::ByEyepiece, A::Eyepieces, 5, "EYEPIECE"}),
        Choice(F::Filter, "FILTER", &R::filter, H::Filters, {6, "Filter"}, {A::ByFilter, A::Filters, 4, "FILTER"}),
        Choice(F::Darkness, "DARKNESS", &R::skyDarkness, H::SkyDarkness, {7, "Darkness"},
               {A::BySkyDarkness, A::SkyDarkness, 6, "DARKNESS"}),
        Choice(F::Turbulence, "TURBULENCE", &R::skyTurbulence, H::SkyTurbulence, {9, "Turbulence"},
               {A::BySkyTurbulence, A::SkyTurbulence, 7, "TURBULENCE"}),
        Choice(F::Transparency, "TRANSPARENCY", &R::skyTransparency, H::SkyTransparency, {8, "Transparency"},
               {A::BySkyTransparency, A::SkyTransparency, 8, "TRANSPARENCY"}),
        Number(F::RightAscension, "RA", &R::rightAscension, vkRightAscension, R::kNoRightAscension, {10, "RA"}, false,
               A::ByRightAscension),
        Number(F::Declination, "DEC", &R::declination, vkDeclination, R::kNoDeclination, {11, "DEC"}, false,
               A::ByDeclination),
        Number(F::Magnitude, "MAG", &R::magnitude, vkMagnitude, R::kNoMagnitude, {12, "MAG"}, true, A::ByMagnitude),
        Number(F::Size, "SIZE", &R::size, vkSize, R::kNoSize, {13, "Size"}, false, A::BySize),
        Text(F::Notes, "NOTES", &R::notes, {16, "Notes"}, A::ByNotes),
    };
    return kFields;
}

const ObsField* FindObsField(int code)
{
    const std::vector<ObsField>& fields = ObsFields();
    const auto it = std::find_if(fields.begin(), fields.end(), [code](const ObsField& f) { return f.code == code; });
    // The pointer points into the static table, so it stays valid for the rest of the program.
    return it == fields.end() ? nullptr : &*it;
}

// Every field has a column.
int ObsExportColumnCount() { return static_cast<int>(ObsFields().size()); }

std::uint32_t ObsExportAllColumns()
{
    const int columns = ObsExportColumnCount();
    // With the table's 17 fields this gives (1 << 17) - 1, which is 0x1FFFF: the low 17 bits, one
    // per column. From 32 columns on, the shift would be undefined, so every bit is set instead.
    return columns >= 32 ? ~0u : (1u << columns) - 1u;
}

std::uint32_t ObsNewestVersion(const std::vector<ObsField>& fields)
{
    // Starting from the first binary version means an empty table also yields that version. Every
    // entry built through Blank carries that `since`, so the newest version only rises when an
    // entry's `since` is set higher.
    std::uint32_t newest = ObsRecord::kFirstBinaryVersion;
    for (const ObsField& f : fields)
        newest = std::max(newest, f.since);
    return newest;
}

const std::vector<const ObsField*>& ObsFilterFileSets()
{
    // This lambda is built and run once, on the first call. It keeps pointers into the static
    // table from ObsFields.
    static const std::vector<const ObsField*> kSets = [] {
        std::vector<const ObsField*> sets;
        for (const ObsField& f : ObsFields())
            if (f.HasFilterSet()) sets.push_back(&f);
        // Sorting follows the filter-file places rather than the table order. For example, Filter
        // (place 4) comes before Eyepiece (place 5), although Eyepiece is listed first in the
        // table. The places are distinct, so the unstable sort still gives one fixed order.
        std::sort(sets.begin(), sets.end(),
                  [](const ObsField* a, const ObsField* b) { return a->filterFilePlace < b->filterFilePlace; });
        return sets;
    }();
    return kSets;
}
