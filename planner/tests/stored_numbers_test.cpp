// The planner's codes in STLMCNFG.RSX: the altitude plot's colour slots, the order of a data
// window's colours, and the choices of the coordinate and time windows with the places their
// settings records keep them in.
#include "planner/AltitudePlotWindow.h"
#include "planner/CoordLabelWindow.h"
#include "planner/LabelWindow.h"
#include "planner/TimeDateLabelWindow.h"

#include "framework/testsupport/StoredNumbers.h"

#include <gtest/gtest.h>

// The plot's twelve slots sit at 16 through 27 and the data windows' five colours at 0 through 4,
// so the two groups never share a number; each STORED_NUMBER pairs a constant with the number the
// settings file holds for it, so renumbering any of them shows up here.
TEST(StoredNumbers, TheColourSlotsOfThePlotAndTheDataWindows)
{
    // The order matters only as a listing: TextSlot at 16 through MoonAltitudeSlot at 27 climb by
    // one, then the label window's back, text, data back, data text and outline take 0 to 4.
    EXPECT_TRUE(testsupport::StoredAs({
        STORED_NUMBER(AltitudePlotWindow::TextSlot, 16),
        STORED_NUMBER(AltitudePlotWindow::BackgroundSlot, 17),
        STORED_NUMBER(AltitudePlotWindow::AltitudeLineSlot, 18),
        STORED_NUMBER(AltitudePlotWindow::HourLineSlot, 19),
        STORED_NUMBER(AltitudePlotWindow::DaylightSlot, 20),
        STORED_NUMBER(AltitudePlotWindow::TwilightSlot, 21),
        STORED_NUMBER(AltitudePlotWindow::NightSlot, 22),
        STORED_NUMBER(AltitudePlotWindow::PlotSlot, 23),
        STORED_NUMBER(AltitudePlotWindow::MoonLimbSlot, 24),
        STORED_NUMBER(AltitudePlotWindow::MoonShadowSlot, 25),
        STORED_NUMBER(AltitudePlotWindow::IlluminationSlot, 26),
        STORED_NUMBER(AltitudePlotWindow::MoonAltitudeSlot, 27),
        STORED_NUMBER(LabelWindow::LabelBack, 0),
        STORED_NUMBER(LabelWindow::LabelText, 1),
        STORED_NUMBER(LabelWindow::DataBack, 2),
        STORED_NUMBER(LabelWindow::DataText, 3),
        STORED_NUMBER(LabelWindow::Outline, 4),
    }));
}

// The frame, epoch and reduction choices each start again at 0, so a stored number means something
// only together with the place it is kept in.
TEST(StoredNumbers, TheChoicesOfTheCoordinateAndTimeWindows)
{
    // kFrame, kEpoch and kReduction are the places 0, 1 and 2 where those three choices are kept;
    // kTimeChoices, kThetaChoices and kPhiChoices follow at 3, 7 and 10, four and then three
    // places apart.
    EXPECT_TRUE(testsupport::StoredAs({
        STORED_NUMBER(CoordLabelWindow::Horizon, 0),
        STORED_NUMBER(CoordLabelWindow::Equatorial, 1),
        STORED_NUMBER(CoordLabelWindow::Ecliptic, 2),
        STORED_NUMBER(CoordLabelWindow::Galactic, 3),
        STORED_NUMBER(CoordLabelWindow::SuperGalactic, 4),
        STORED_NUMBER(CoordLabelWindow::J2000, 0),
        STORED_NUMBER(CoordLabelWindow::CurrentEpoch, 1),
        STORED_NUMBER(CoordLabelWindow::Mean, 0),
        STORED_NUMBER(CoordLabelWindow::Apparent, 1),
        STORED_NUMBER(CoordLabelWindow::True, 2),
        STORED_NUMBER(CoordLabelWindow::kFrame, 0),
        STORED_NUMBER(CoordLabelWindow::kEpoch, 1),
        STORED_NUMBER(CoordLabelWindow::kReduction, 2),
        STORED_NUMBER(CoordLabelWindow::kTimeChoices, 3),
        STORED_NUMBER(CoordLabelWindow::kThetaChoices, 7),
        STORED_NUMBER(CoordLabelWindow::kPhiChoices, 10),
    }));
    // The eight time scales run 0 to 7 from TAI to TDB, and the scale, time style, date style and
    // composition are kept in places 0 to 3.
    EXPECT_TRUE(testsupport::StoredAs({
        STORED_NUMBER(TimeDateLabelWindow::TAI, 0),
        STORED_NUMBER(TimeDateLabelWindow::UTC, 1),
        STORED_NUMBER(TimeDateLabelWindow::LMT, 2),
        STORED_NUMBER(TimeDateLabelWindow::UT1, 3),
        STORED_NUMBER(TimeDateLabelWindow::GMST, 4),
        STORED_NUMBER(TimeDateLabelWindow::LAST, 5),
        STORED_NUMBER(TimeDateLabelWindow::TT, 6),
        STORED_NUMBER(TimeDateLabelWindow::TDB, 7),
        STORED_NUMBER(TimeDateLabelWindow::kScale, 0),
        STORED_NUMBER(TimeDateLabelWindow::kTimeStyle, 1),
        STORED_NUMBER(TimeDateLabelWindow::kDateStyle, 2),
        STORED_NUMBER(TimeDateLabelWindow::kComposition, 3),
    }));
}
