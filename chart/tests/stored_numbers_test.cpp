// The chart's colour slots: the chart's settings record in STLMCNFG.RSX keeps its colours by
// these numbers.
#include "chart/ChartWindow.h"

#include "framework/testsupport/StoredNumbers.h"

#include <gtest/gtest.h>

TEST(StoredNumbers, TheChartsColourSlots)
{
    EXPECT_TRUE(testsupport::StoredAs({
        STORED_NUMBER(SlotRaLines, 28),
        STORED_NUMBER(SlotDecLines, 29),
        STORED_NUMBER(SlotStarFill, 30),
        STORED_NUMBER(SlotStarOutline, 31),
        STORED_NUMBER(SlotTelrad, 32),
        STORED_NUMBER(SlotConstelLines, 33),
        STORED_NUMBER(SlotChartLabels, 34),
        STORED_NUMBER(SlotSkyBackground, 35),
        STORED_NUMBER(SlotSun, 36),
        STORED_NUMBER(SlotLimb, 37),
        STORED_NUMBER(SlotShadow, 38),
    }));
}
