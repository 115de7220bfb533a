/*
 * Feeds a table of unused rasters and budgets to KeepUnusedFrom and compares the frame number it
 * returns: rasters drawn from that frame on stay, and 0 means nothing has to go.
 */
#include "app/render/UnusedRasters.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Case {
    const char* what;
    std::vector<render::UnusedRaster> unused;
    size_t budget;
    // One past the newest frame that goes: of 60, 30 and 40 the first two fit in 100, so frame 5
    // goes and 6 is expected.
    unsigned long long keepFrom;
};

TEST(UnusedRastersTest, TheMostRecentlyDrawnStayWithinTheBudget) {
    const Case cases[] = {
        {"nothing unused", {}, 100, 0},
        {"all fit", {{5, 40}, {9, 60}}, 100, 0},
        {"the oldest goes first", {{5, 40}, {9, 60}, {7, 30}}, 100, 6},
        {"in any order", {{7, 30}, {5, 40}, {9, 60}}, 100, 6},
        {"one raster past the budget goes alone", {{9, 500}}, 100, 10},
        {"a recent one past the budget takes the older with it", {{3, 10}, {9, 500}}, 100, 10},
        {"one frame's rasters go together", {{8, 30}, {8, 30}, {9, 50}}, 100, 9},
        {"a budget of nothing keeps nothing", {{4, 1}}, 0, 5},
    };
    for (const Case& c : cases) {
        std::vector<render::UnusedRaster> unused = c.unused;
        EXPECT_EQ(render::KeepUnusedFrom(unused, c.budget), c.keepFrom) << c.what;
    }
}

} // namespace
