/*
 * Presents and edits the observing-log record filter held in filter_. The constructor lays out
 * check boxes for nine list criteria, six min/max ranges and two text criteria. It also builds
 * criteria_ from the record fields that have both a kBoxes row and a filter bit, tying each bit to
 * its box. SetupWindow copies filter_ into the controls, and CmOk copies the controls back before
 * closing with IDOK. Checking a list criterion's box opens a ListChooser, filled from header_,
 * that stores the chosen ids in filter_.sets.
 */
#include "obslog/FindDialog.h"

#include "obslog/ObsField.h"
#include "obslog/ObsRecordHeader.h"
#include "ui/ListChooser.h"
#include "ui/TEditDEC.h"
#include "ui/TEditDate.h"
#include "ui/TEditFloat.h"
#include "ui/TEditRA.h"
#include "ui/TEditSize.h"
#include "ui/TEditString.h"
#include "ui/TEditTime.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

#include <tuple>
#include <utility>

namespace {

// The dialog's side of each record field's criterion: its check box and, for a list, the
// caption of its chooser.
struct CriterionBox {
    ObsField::Code code;
    // The check-box control id, which is also the command id that opens the chooser.
    int id;
    // Null for range and text fields, which have no chooser.
    const char* chooserCaption;
};
using F = ObsField;
using D = FindDialog;
// One row per field the dialog can filter on. A field absent from this table gets no criterion,
// even if it has a filter bit.
const CriterionBox kBoxes[] = {
    {F::Type, D::kObjectType, "Object Type Chooser"},
    {F::Constellation, D::kConstellation, "Constellation Chooser"},
    {F::Location, D::kLocation, "Location Chooser"},
    {F::Telescope, D::kTelescope, "Telescope Chooser"},
    {F::Eyepiece, D::kEyepiece, "Eyepiece Chooser"},
    {F::Filter, D::kFilter, "Eyepiece Filter Chooser"},
    {F::Darkness, D::kDarkness, "Sky Darkness Chooser"},
    {F::Transparency, D::kTransparency, "Sky Transparency Chooser"},
    {F::Turbulence, D::kTurbulence, "Sky Turbulence Chooser"},
    {F::RightAscension, D::kRa, nullptr},
    {F::Declination, D::kDec, nullptr},
    {F::Time, D::kTime, nullptr},
    {F::Date, D::kDate, nullptr},
    {F::Magnitude, D::kMagnitude, nullptr},
    {F::Size, D::kSize, nullptr},
    {F::Name, D::kName, nullptr},
    {F::Notes, D::kNotes, nullptr},
};

// A linear search that returns null when the code has no row; CheckBoxOf turns that null into id
// 0.
const CriterionBox* BoxOf(int code)
{
    for (const CriterionBox& b : kBoxes)
        if (b.code == code) return &b;
    return nullptr;
}

} // namespace

int FindDialog::CheckBoxOf(int code)
{
    const CriterionBox* box = BoxOf(code);
    return box ? box->id : 0;
}

// criteria_ keeps only the fields that have both a row in kBoxes and a nonzero filterBit, in
// ObsFields order, holding each field's address rather than a copy.
FindDialog::FindDialog(QWidget* parent, ObsRecordHeader* header)
    : fw::Dialog(parent, "Filter Observing Log Records"), header_(header)
{
    for (const ObsField& f : ObsFields())
        if (const CriterionBox* box = BoxOf(f.code); box && f.filterBit != 0)
            criteria_.push_back({&f, static_cast<RuravAvaviv::Criterion>(f.filterBit), box->id, box->chooserCaption});
    // Creates the box under owner and registers it under id; the value AddControl returns is what
    // goes into the grid.
    const auto check = [this](QWidget* owner, int id, const char* text) {
        return AddControl(id, new QCheckBox(text, owner));
    };
    Place(kActivate, new QCheckBox("Activate Filter", this), 0, 0, 1, 2);

    auto* lists = new QGroupBox("Match Lists", this);
    auto* listGrid = new QGridLayout(lists);
    const struct {
        int id;
        const char* text;
    } listBoxes[] = {{kObjectType, "Obj Type"}, {kConstellation, "Constel"},   {kLocation, "Location"},
                     {kTelescope, "Telescope"}, {kEyepiece, "Eyepiece"},       {kFilter, "Filter"},
                     {kDarkness, "Darkness"},   {kTransparency, "Transparency"}, {kTurbulence, "Turbulence"}};
    // Three boxes per row: n/3 picks the row and n%3 the column. For example, the fifth box,
    // Eyepiece (n=4), sits in row 1, column 1.
    int n = 0;
    for (const auto& b : listBoxes) {
        listGrid->addWidget(check(lists, b.id, b.text), n / 3, n % 3);
        ++n;
    }
    listGrid->setRowStretch(3, 1);  // the boxes at the top, not spread down the group
    Body()->addWidget(lists, 1, 0);

    auto* ranges = new QGroupBox("Match Values", this);
    auto* rangeGrid = new QGridLayout(ranges);
    rangeGrid->addWidget(new QLabel("MIN", ranges), 0, 1, Qt::AlignHCenter);
    rangeGrid->addWidget(new QLabel("MAX", ranges), 0, 2, Qt::AlignHCenter);
    // Row 0 holds the MIN and MAX headings.
    int row = 1;
    // Lays out one row: the check box in column 0, and the min and max editors in columns 1 and 2.
    // It returns both typed pointers so that SetupWindow and CmOk can reach the editors.
    const auto range = [&](int id, const char* text, int minId, auto* min, int maxId, auto* max) {
        rangeGrid->addWidget(check(ranges, id, text), row, 0);
        rangeGrid->addWidget(AddControl(minId, min), row, 1);
        rangeGrid->addWidget(AddControl(maxId, max), row, 2);
        ++row;
        return std::make_pair(min, max);
    };
    std::tie(raMin_, raMax_) = range(kRa, "RA", kRaMin, new TEditRA(ranges, 20), kRaMax, new TEditRA(ranges, 20));
    std::tie(decMin_, decMax_) =
        range(kDec, "DEC", kDecMin, new TEditDEC(ranges, 20), kDecMax, new TEditDEC(ranges, 20));
    std::tie(timeMin_, timeMax_) =
        range(kTime, "Time", kTimeMin, new TEditTime(ranges, 20), kTimeMax, new TEditTime(ranges, 20));
    std::tie(dateMin_, dateMax_) =
        range(kDate, "Date", kDateMin, new TEditDate(ranges, 20), kDateMax, new TEditDate(ranges, 20));
    std::tie(magnitudeMin_, magnitudeMax_) = range(kMagnitude, "Mag", kMagnitudeMin, new TEditFloat(ranges, 20),
                                                   kMagnitudeMax, new TEditFloat(ranges, 20));
    std::tie(sizeMin_, sizeMax_) =
        range(kSize, "Size", kSizeMin, new TEditSize(ranges, 20), kSizeMax, new TEditSize(ranges, 20));
    // Text criteria use a single editor that spans both value columns and is limited to kTextLimit
    // characters.
    const auto text = [&](int id, const char* label, int textId) {
        rangeGrid->addWidget(check(ranges, id, label), row, 0);
        auto* edit = AddControl(textId, new TEditString(ranges, kTextLimit));
        rangeGrid->addWidget(edit, row, 1, 1, 2);
        ++row;
        return edit;
    };
    name_ = text(kName, "Name", kNameText);
    notes_ = text(kNotes, "Notes", kNotesText);
    rangeGrid->setColumnMinimumWidth(1, 130);
    rangeGrid->setColumnMinimumWidth(2, 130);
    Body()->addWidget(ranges, 1, 1);
    AddStandardButtons(kHelpContext);

    // Only criteria whose field HasFilterSet get a chooser command; the lambda captures its own
    // copy of the Criterion.
    for (const Criterion& c : criteria_)
        if (c.field->HasFilterSet()) OnCommand(c.id, [this, c] { ChooseEntries(c); });
}

void FindDialog::SetupWindow()
{
    // Each criterion box is checked exactly when its bit is set in filter_, and every editor takes
    // its stored value.
    CheckButton(kActivate, filter_.active != 0 ? fw::BF_CHECKED : fw::BF_UNCHECKED);
    for (const Criterion& c : criteria_) CheckButton(c.id, filter_.Has(c.bit) ? fw::BF_CHECKED : fw::BF_UNCHECKED);
    raMin_->SetValue(filter_.raFrom);
    raMax_->SetValue(filter_.raTo);
    decMin_->SetValue(filter_.decFrom);
    decMax_->SetValue(filter_.decTo);
    timeMin_->SetValue(filter_.timeFrom);
    timeMax_->SetValue(filter_.timeTo);
    dateMin_->SetValue(filter_.dateFrom);
    dateMax_->SetValue(filter_.dateTo);
    magnitudeMin_->SetValue(filter_.magBright);
    magnitudeMax_->SetValue(filter_.magFaint);
    sizeMin_->SetValue(filter_.sizeFrom);
    sizeMax_->SetValue(filter_.sizeTo);
    name_->SetText(filter_.nameText);
    notes_->SetText(filter_.notesText);
}

// Bound to a criterion's check box. Constellation fields use the chooser's own constellation list,
// while other fields take their choices from header_ by field.list. The chooser starts from the
// ids already stored and replaces them only on OK, so Cancel keeps the old set.
void FindDialog::ChooseEntries(const Criterion& criterion)
{
    // Clearing a box opens nothing; the chosen entries stay for the next time it is checked.
    if (IsButtonChecked(criterion.id) != fw::BF_CHECKED || !header_) return;
    const ObsField& field = *criterion.field;
    const bool constellations = field.kind == ObsField::ConstellationKind;
    ListChooser chooser(this, constellations ? ListChooser::Constellations : ListChooser::Choices);
    chooser.SetCaption(criterion.chooserCaption);
    if (!constellations) chooser.SetChoices(header_->ListById(field.list));
    chooser.SetChosenIds(filter_.sets[field.filterSet]);
    if (chooser.Execute() == fw::IDOK) filter_.sets[field.filterSet] = chooser.GetChosenIds();
}

void FindDialog::CmOk()
{
    filter_.active = IsButtonChecked(kActivate) == fw::BF_CHECKED ? 1 : 0;
    // criteria is zeroed before the loop, so any bit whose box is cleared, or that no criterion
    // covers, ends up off.
    filter_.criteria = 0;
    for (const Criterion& c : criteria_) filter_.Enable(c.bit, IsButtonChecked(c.id) == fw::BF_CHECKED);
    filter_.raFrom = raMin_->GetValue();
    filter_.raTo = raMax_->GetValue();
    filter_.decFrom = decMin_->GetValue();
    filter_.decTo = decMax_->GetValue();
    filter_.sizeFrom = sizeMin_->GetValue();
    filter_.sizeTo = sizeMax_->GetValue();
    filter_.magBright = magnitudeMin_->GetValue();
    filter_.magFaint = magnitudeMax_->GetValue();
    filter_.timeFrom = timeMin_->GetValue();
    filter_.timeTo = timeMax_->GetValue();
    filter_.dateFrom = dateMin_->GetValue();
    filter_.dateTo = dateMax_->GetValue();
    filter_.nameText = name_->GetText();
    filter_.notesText = notes_->GetText();
    CloseWindow(fw::IDOK);
}
