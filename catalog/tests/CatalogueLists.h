// What the catalogue database's lists hold, for the tests of the catalogue and of the layers
// above it.
#pragma once

#include "CatalogueIds.h"

#include "catalog/NGC2000Indexes.h"
#include "catalog/ObjectFlags.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <vector>

// The observing list holds these NGC objects in this order, its cursor on the place given;
// a failure names every place that differs.
inline ::testing::AssertionResult ObservingListIs(const NGC2000Indexes& db, const std::vector<std::uint32_t>& ngc,
                                                  int cursor)
{
    const int count = db.CountOf(Browser::kObservingList);
    if (count != static_cast<int>(ngc.size()))
        return ::testing::AssertionFailure() << "the observing list holds " << count << " objects, not " << ngc.size();
    std::ostringstream differences;
    for (std::size_t p = 0; p < ngc.size(); ++p) {
        const int want = NGC2000Indexes::RowIndex(Ngc(ngc[p]));
        if (ObservingList[p] != want)
            differences << "place " << p << " holds row " << ObservingList[p] << ", not NGC " << ngc[p] << " (row "
                        << want << "); ";
    }
    const int index = db.IndexOf(Browser::kObservingList);
    if (index != cursor)
        differences << "the cursor is on place " << index << ", not " << cursor;
    if (differences.str().empty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << differences.str();
}
