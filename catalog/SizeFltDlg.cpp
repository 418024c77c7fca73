/*
 * Dialog for the object size filter. kBoxes ties each checkbox to a bit of sizeCriteria.
 * SetupWindow shows those bits and the diameter limits, and CmOk writes them back only once both
 * diameter fields read successfully. The Modify button opens a separate Dreyer size dialog that
 * edits dreyerSizeMask on its own.
 */
#include "catalog/SizeFltDlg.h"

#include "ui/FieldReading.h"
#include "catalog/FilterSettings.h"
#include "catalog/ObjectFlags.h"
#include "catalog/sizeDlg.h"
#include "framework/gui/MessageBox.h"
#include "ui/TEditSize.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kSizeFieldWidth = 120;

// Pairs a checkbox's control id with the sizeCriteria bit it stands for; SetupWindow and CmOk both
// walk this same table.
struct Box {
    int id;
    std::int32_t bit;
};
const Box kBoxes[] = {
    {SizeFltDlg::kDreyerActive, ObjectFlag::kDreyerSize},
    {SizeFltDlg::kDiameterActive, ObjectFlag::kDiameter},
    {SizeFltDlg::kDiameterRequired, FilterSettings::kNoDiameterFails},
};

} // namespace

SizeFltDlg::SizeFltDlg(QWidget* parent) : fw::Dialog(parent, "Object Size Filter")
{
    auto* dreyer = new QGroupBox("Dreyer Description", this);
    auto* dreyerRow = new QHBoxLayout(dreyer);
    dreyerRow->addWidget(AddControl(kDreyerActive, new QCheckBox("Dreyer Size", dreyer)));
    dreyerRow->addStretch(1);
    auto* modify = AddControl(kModifyDreyer, new QPushButton("Modify...", dreyer));
    // Without auto-default, focusing Modify does not make it the button that Enter presses.
    modify->setAutoDefault(false);
    dreyerRow->addWidget(modify);

    auto* measured = new QGroupBox("Measured Size", this);
    auto* measuredColumn = new QVBoxLayout(measured);
    measuredColumn->addWidget(AddControl(kDiameterActive, new QCheckBox("Diameter", measured)));
    measuredColumn->addWidget(AddControl(kDiameterRequired, new QCheckBox("Must have a Diameter Entry", measured)));
    auto* form = new QFormLayout();
    minimum_ = AddControl(kMinimum, new TEditSize(measured));
    maximum_ = AddControl(kMaximum, new TEditSize(measured));
    minimum_->setMinimumWidth(kSizeFieldWidth);
    maximum_->setMinimumWidth(kSizeFieldWidth);
    form->addRow("Minimum", minimum_);
    form->addRow("Maximum", maximum_);
    measuredColumn->addLayout(form);

    Body()->addWidget(dreyer, 0, 0);
    Body()->addWidget(measured, 1, 0);
    AddStandardButtons(kHelpContext);
    OnCommand(kModifyDreyer, [this] { CmDreyer(); });
}

void SizeFltDlg::SetupWindow()
{
    for (const Box& b : kBoxes)
        CheckButton(b.id, (sizeCriteria & b.bit) ? fw::BF_CHECKED : fw::BF_UNCHECKED);
    minimum_->SetValue(diameterMin);
    maximum_->SetValue(diameterMax);
}

void SizeFltDlg::CmOk()
{
    double minimum = 0, maximum = 0;
    if (!ReadValueField(*minimum_, minimum) || !ReadValueField(*maximum_, maximum))
        return;
    // Rebuilt from zero, so any sizeCriteria bit not listed in kBoxes is cleared when OK is
    // pressed.
    std::int32_t criteria = 0;
    for (const Box& b : kBoxes)
        if (IsButtonChecked(b.id) == fw::BF_CHECKED)
            criteria |= b.bit;
    sizeCriteria = criteria;
    diameterMin = minimum;
    diameterMax = maximum;
    CloseWindow(fw::IDOK);
}

void SizeFltDlg::CmDreyer()
{
    // The mask is written to this dialog's dreyerSizeMask as soon as the size dialog returns IDOK;
    // CmOk does not touch it.
    sizeDlg dlg(this);
    dlg.mask = dreyerSizeMask;
    if (dlg.Execute() == fw::IDOK)
        dreyerSizeMask = dlg.mask;
}
