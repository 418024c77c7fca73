/*
 * Dialog that edits the time and altitude filter. The constructor builds two groups side by side.
 * The first picks the time interval with two grouped radio buttons and holds session start and end
 * fields. The second is the altitude window, with minimum and maximum fields. SetupWindow copies
 * elevationMode, sessionStart, sessionEnd, minAltitude and maxAltitude into the controls. CmOk
 * writes them back and closes with IDOK, but only once all four fields read successfully.
 */
#include "catalog/visible.h"

#include "ui/FieldReading.h"
#include "framework/gui/MessageBox.h"
#include "ui/TEditDEC.h"
#include "ui/TEditTime.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// The minimum width given to all four entry fields, the time fields and the altitude fields alike.
constexpr int kHourFieldWidth = 120;
} // namespace

visible::visible(QWidget* parent) : fw::Dialog(parent, "Time & Altitude Filter")
{
    auto* note = new QLabel("In order to pass this filter, an object must enter the altitude window at some "
                            "point during the specified time interval",
                            this);
    note->setWordWrap(true);
    // The note fills row 0 across both columns of the body grid, and the two groups share row 1
    // below it.
    Body()->addWidget(note, 0, 0, 1, 2);

    auto* time = AddControl(kTimeGroup, new QGroupBox("Time Interval", this));
    auto* timeColumn = new QVBoxLayout(time);
    timeColumn->addWidget(AddControl(kCurrentTime, new QRadioButton("Current Time", time)));
    timeColumn->addWidget(AddControl(kSession, new QRadioButton("Observing Session", time)));
    auto* sessionForm = new QFormLayout();
    sessionForm->setContentsMargins(20, 0, 0, 0);
    start_ = AddControl(kSessionStart, new TEditTime(time));
    end_ = AddControl(kSessionEnd, new TEditTime(time));
    sessionForm->addRow("Observing Session Start", start_);
    sessionForm->addRow("Observing Session End", end_);
    timeColumn->addLayout(sessionForm);
    timeColumn->addStretch(1);

    auto* altitude = AddControl(kAltitudeGroup, new QGroupBox("Altitude Window", this));
    auto* altitudeForm = new QFormLayout(altitude);
    minimum_ = AddControl(kMinAltitude, new TEditDEC(altitude));
    maximum_ = AddControl(kMaxAltitude, new TEditDEC(altitude));
    altitudeForm->addRow("Minimum Altitude", minimum_);
    altitudeForm->addRow("Maximum Altitude", maximum_);

    for (QWidget* field : {static_cast<QWidget*>(start_), static_cast<QWidget*>(end_),
                           static_cast<QWidget*>(minimum_), static_cast<QWidget*>(maximum_)})
        field->setMinimumWidth(kHourFieldWidth);
    Body()->addWidget(time, 1, 0);
    Body()->addWidget(altitude, 1, 1, Qt::AlignTop);
    // Grouping makes the two radio buttons exclusive, and SetupWindow checks at most one of them.
    GroupRadioButtons({kCurrentTime, kSession});
    AddStandardButtons(kHelpContext);
}

void visible::SetupWindow()
{
    // When both mode bits are set, Current Time wins. When neither is set, no button is checked.
    if (elevationMode & kAtCurrentTime)
        CheckButton(kCurrentTime, fw::BF_CHECKED);
    else if (elevationMode & kDuringSession)
        CheckButton(kSession, fw::BF_CHECKED);
    start_->SetValue(sessionStart);
    end_->SetValue(sessionEnd);
    minimum_->SetValue(minAltitude.Degrees());
    maximum_->SetValue(maxAltitude.Degrees());
}

void visible::CmOk()
{
    fw::TTime start, end;
    double minimum = 0, maximum = 0;
    // Every value goes into a local first, so a field that fails to read returns before any member
    // changes and leaves the dialog open. The reads stop at the first bad field.
    if (!ReadTimeField(*start_, start) || !ReadTimeField(*end_, end) || !ReadValueField(*minimum_, minimum) ||
        !ReadValueField(*maximum_, maximum))
        return;
    sessionStart = start;
    sessionEnd = end;
    minAltitude = Angle(minimum, Angle::kDegrees);
    maxAltitude = Angle(maximum, Angle::kDegrees);
    // The mode is stored as a single bit, or 0 when neither button is checked, replacing whatever
    // bits it held before.
    if (IsButtonChecked(kCurrentTime) == fw::BF_CHECKED)
        elevationMode = kAtCurrentTime;
    else if (IsButtonChecked(kSession) == fw::BF_CHECKED)
        elevationMode = kDuringSession;
    else
        elevationMode = 0;
    CloseWindow(fw::IDOK);
}
