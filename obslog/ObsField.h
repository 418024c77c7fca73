// The fields of an observation record, in one table of what the files hold: each field's code and
// import keyword, how the record holds it, its choice list, its column of the exported table and
// its criterion of the log filter. The record's comparison, copy and binary form, the report and
// the export, the import's keywords, the filter's criteria and the order of its sets in the
// filter files, and the filter dialog's criteria all run over this table. How the record form
// shows a field (its control, its question, its status text) is the form's own table
// (obslog/ObsDialog.cpp), keyed by the same codes.
//
// The table's order is the record's binary order, which the files already written fix: a new
// field is one entry appended after the stored ones, whose `since` is the next record version,
// with ObsRecord::kBinaryVersion raised to it, a column after the last one, and the code after the
// last one (kLastCode moves to it); the form's table takes its control, and the filter dialog's
// its check box when it has a criterion. Records of the older versions still read, the new field
// taking its default.
#pragma once

#include "framework/stream/Date.h"

#include <cstdint>
#include <string>
#include <vector>

class ObsRecord;

struct ObsField {
    // Field codes: the record form's option codes and the import file's keyword codes.
    enum Code : int {
        Name = 2,
        Type = 3,
        Constellation = 4,
        Time = 5,
        Date = 6,
        Location = 7,
        Telescope = 8,
        Eyepiece = 9,
        Filter = 10,
        RightAscension = 11,
        Declination = 12,
        Magnitude = 13,
        Size = 14,
        Darkness = 15,
        Turbulence = 16,
        Transparency = 17,
        Notes = 18,
    };
    static constexpr int kFirstCode = Name;
    static constexpr int kLastCode = Notes;

    // How the record holds the field and the form shows it.
    enum Kind {
        TextKind,           // a string, typed in an edit (notes: in the notes control)
        ChoiceKind,         // an entry id of one of the log's choice lists
        ConstellationKind,  // a constellation index, chosen from the constellation list
        TimeKind,           // the observation time
        DateKind,           // the date of the observation time: no storage of its own
        NumberKind,         // a double with a "no value" marker, typed as text
    };

    Code code;
    // The field's keyword in the header of an import file.
    const char* importKeyword;
    Kind kind;
    // The binary record version that added the field: records of older versions do not hold it.
    std::uint32_t since;
    // The record's member: the one pointer of the kind's type (none for the date).
    std::string ObsRecord::*text;
    std::int32_t ObsRecord::*number;
    double ObsRecord::*value;
    fw::TTime ObsRecord::*time;
    // For values: the text conversion's kind and the marker a damaged number is read as.
    std::int32_t valueKind;
    double noValue;
    // For choices: the id of the header's list whose entry ids the field holds.
    std::int32_t list;
    // The exported table: the column (from 0) and its heading; a value is written in its
    // standard text when formatted, else as the stored number.
    int exportColumn;
    const char* heading;
    bool exportFormatted;
    // The log filter's criterion of the field (bit 0: none). A choice or the constellation is
    // matched against a set of ids: the set, its place among the sets in the filter files and
    // its word in the filter's text form; the other criteria are ranges and texts (no set).
    std::uint32_t filterBit;
    int filterSet;
    int filterFilePlace;
    const char* filterTag;

    static constexpr int kNoFilterSet = -1;
    bool HasFilterSet() const { return filterSet != kNoFilterSet; }
};

// The table, in the record's binary order.
const std::vector<ObsField>& ObsFields();
// The field of a code; nullptr for a code no field has.
const ObsField* FindObsField(int code);
// The number of columns of the exported table.
int ObsExportColumnCount();
// The column mask of the exported table's every column (bit i: column i).
std::uint32_t ObsExportAllColumns();
// The newest record version a table describes: the version its records are written with.
std::uint32_t ObsNewestVersion(const std::vector<ObsField>& fields);
// The fields with a filter set, in the order of their sets in the filter files.
const std::vector<const ObsField*>& ObsFilterFileSets();

// Calls visit(field, member) for each field of the table the record stores, in the record's
// binary order, with the pointer to the member of the field's type.
template <class Visit>
void ForEachStoredField(const std::vector<ObsField>& fields, Visit&& visit)
{
    for (const ObsField& f : fields) {
        switch (f.kind) {
        case ObsField::TextKind: visit(f, f.text); break;
        case ObsField::ChoiceKind:
        case ObsField::ConstellationKind: visit(f, f.number); break;
        case ObsField::TimeKind: visit(f, f.time); break;
        case ObsField::NumberKind: visit(f, f.value); break;
        case ObsField::DateKind: break;
        }
    }
}

template <class Visit>
void ForEachStoredField(Visit&& visit)
{
    ForEachStoredField(ObsFields(), visit);
}
