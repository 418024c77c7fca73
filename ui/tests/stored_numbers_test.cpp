// The codes of the settings records in STLMCNFG.RSX: the colour scheme and window states of
// the saved state, the altitude plot's Moon options, the order of a pane's colours and the first
// colour slot of the plot's and the chart's records.
#include "ui/ChartConfig.h"
#include "ui/GraphConfig.h"
#include "ui/RScolor.h"
#include "ui/RectLabel.h"
#include "ui/StellumConfig.h"

#include "framework/testsupport/StoredNumbers.h"

#include <gtest/gtest.h>

TEST(StoredNumbers, TheSettingsRecordsCodes)
{
    EXPECT_TRUE(testsupport::StoredAs({
        STORED_NUMBER(SchemeNormal, 0),
        STORED_NUMBER(SchemeNightVision, 1),
        STORED_NUMBER(SchemeMonoPrinter, 2),
        STORED_NUMBER(SchemeColorPrinter, 3),
        STORED_NUMBER(SchemeDefault, 4),
        STORED_NUMBER(StellumConfig::kStateOpen, 1),
        STORED_NUMBER(StellumConfig::kStateMinimized, 2),
        STORED_NUMBER(StellumConfig::kStateNormal, 4),
        STORED_NUMBER(StellumConfig::kStateMaximized, 8),
        STORED_NUMBER(GraphConfig::kMoonPercentIllumination, 1),
        STORED_NUMBER(GraphConfig::kDrawMoonGraphic, 2),
        STORED_NUMBER(GraphConfig::kPlotMoonAltitude, 4),
        STORED_NUMBER(GraphConfig::kFirstSlot, 16),
        STORED_NUMBER(ChartConfig::kFirstSlot, 28),
    }));
    // A pane's colours in the record's order.
    EXPECT_TRUE(testsupport::StoredAs({
        STORED_NUMBER(RectLabel::Exterior, 0),
        STORED_NUMBER(RectLabel::Label, 1),
        STORED_NUMBER(RectLabel::Interior, 2),
        STORED_NUMBER(RectLabel::Text, 3),
        STORED_NUMBER(RectLabel::Outline, 4),
    }));
}
