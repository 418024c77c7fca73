#include "obslog/FindDialog.h"
#include "obslog/ObsDialog.h"
#include "obslog/ObsField.h"
#include "obslog/ObsRecordHeader.h"
#include "obslog/RuravAvaviv.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

// A new entry that repeats a code, a column, a criterion or a filter set, or leaves one out,
// would drop a column from the exported table or a choice set from the filter files without a
// word.
TEST(ObsField, TableNamesEachCodeColumnAndFilterSetOnce)
{
    std::set<int> codes, columns, sets, places, lists;
    std::set<std::uint32_t> bits;
    std::set<std::string> keywords;
    for (const ObsField& f : ObsFields()) {
        EXPECT_TRUE(codes.insert(f.code).second) << f.code;
        EXPECT_TRUE(keywords.insert(f.importKeyword).second) << f.importKeyword;
        EXPECT_TRUE(columns.insert(f.exportColumn).second) << f.heading;
        if (f.filterBit != 0) {
            EXPECT_TRUE(bits.insert(f.filterBit).second) << f.code;
        }
        // The choices and the constellation are matched against a set; the rest are ranges.
        EXPECT_EQ(f.HasFilterSet(), f.kind == ObsField::ChoiceKind || f.kind == ObsField::ConstellationKind)
            << f.code;
        if (f.HasFilterSet()) {
            EXPECT_NE(f.filterBit, 0u) << f.code;
            EXPECT_TRUE(sets.insert(f.filterSet).second) << f.filterTag;
            EXPECT_TRUE(places.insert(f.filterFilePlace).second) << f.filterTag;
            EXPECT_NE(f.filterTag, nullptr);
        }
        if (f.kind == ObsField::ChoiceKind) {
            EXPECT_TRUE(lists.insert(f.list).second) << f.list;
        }
        EXPECT_EQ(FindObsField(f.code), &f);
    }
    EXPECT_EQ(*codes.begin(), ObsField::kFirstCode);
    EXPECT_EQ(*codes.rbegin(), ObsField::kLastCode);
    EXPECT_EQ(codes.size(), static_cast<std::size_t>(ObsField::kLastCode - ObsField::kFirstCode + 1));
    EXPECT_EQ(*columns.begin(), 0);
    EXPECT_EQ(*columns.rbegin(), ObsExportColumnCount() - 1);
    EXPECT_EQ(sets.size(), static_cast<std::size_t>(RuravAvaviv::kSetCount));
    EXPECT_EQ(*places.begin(), 0);
    EXPECT_EQ(*places.rbegin(), RuravAvaviv::kSetCount - 1);
    ASSERT_EQ(ObsFilterFileSets().size(), places.size());
    for (std::size_t i = 0; i < ObsFilterFileSets().size(); ++i)
        EXPECT_EQ(ObsFilterFileSets()[i]->filterFilePlace, static_cast<int>(i));
    EXPECT_EQ(lists.size(), static_cast<std::size_t>(ObsRecordHeader::kListCount));
    EXPECT_EQ(FindObsField(ObsField::kLastCode + 1), nullptr);
}

// The record form and the filter dialog show the fields through tables of their own, keyed by
// the field codes: a field the form's table lacks would have no control, a choice no question
// for a typed entry, and a criterion the dialog's table lacks could not be set.
TEST(ObsField, TheFormAndTheFilterDialogTakeEveryField)
{
    std::set<int> controls, boxes;
    for (const ObsField& f : ObsFields()) {
        SCOPED_TRACE(f.importKeyword);
        const ObsDialog::FormField* form = ObsDialog::FindFormField(f.code);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->code, f.code);
        EXPECT_EQ(ObsDialog::ControlOf(f.code), form->control);
        EXPECT_TRUE(controls.insert(form->control).second);
        EXPECT_EQ(form->newEntryCaption != nullptr, f.kind == ObsField::ChoiceKind);
        if (f.filterBit != 0) {
            EXPECT_NE(FindDialog::CheckBoxOf(f.code), 0);
            EXPECT_TRUE(boxes.insert(FindDialog::CheckBoxOf(f.code)).second);
        }
    }
    EXPECT_EQ(ObsDialog::FindFormField(ObsField::kLastCode + 1), nullptr);
    EXPECT_EQ(ObsDialog::ControlOf(ObsField::kLastCode + 1), 0);
}
