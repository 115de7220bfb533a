/*
 * Checks how a fixed 1792 x 828 logical screen is fitted into outputs of other shapes. Each row of
 * the table at the end gives an output size with the scale and pixel area expected of it. The
 * three parameterised tests build a box from every row and compare its scale and area, its
 * conversion of points both ways, and its refusal of pixels outside the area.
 */
#include "engine/render/Letterbox.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* name;
    int outputWidth, outputHeight;
    float scale;
    engine::PixelRect area; // where the 1792 x 828 screen lands, y down, its corner on a whole pixel
};

class LetterboxTest : public ::testing::TestWithParam<Case> {};

TEST_P(LetterboxTest, KeepsTheAspectWithBarsOnTwoSides) {
    const Case& c = GetParam();
    engine::Letterbox box(c.outputWidth, c.outputHeight, 1792, 828);
    EXPECT_NEAR(box.Scale(), c.scale, 1e-4);
    engine::PixelRect area = box.Area();
    EXPECT_NEAR(area.x, c.area.x, 0.01);
    EXPECT_NEAR(area.y, c.area.y, 0.01);
    EXPECT_NEAR(area.w, c.area.w, 0.01);
    EXPECT_NEAR(area.h, c.area.h, 0.01);
}

TEST_P(LetterboxTest, LogicalPointsGoToPixelsAndBack) {
    const Case& c = GetParam();
    engine::Letterbox box(c.outputWidth, c.outputHeight, 1792, 828);
    // the bottom-left corner of the logical screen is the bottom-left of the area; y is flipped
    engine::PixelRect corner = box.ToPixels({0, 0, 0, 0});
    EXPECT_NEAR(corner.x, c.area.x, 0.01);
    EXPECT_NEAR(corner.y, c.area.y + c.area.h, 0.01);
    // 728 + 100 is 828, the full logical height, so the rectangle's top edge must meet the top of
    // the area.
    engine::PixelRect top = box.ToPixels({100, 728, 50, 100});
    EXPECT_NEAR(top.x, c.area.x + 100 * c.scale, 0.01);
    EXPECT_NEAR(top.y, c.area.y, 0.01);
    EXPECT_NEAR(top.w, 50 * c.scale, 0.01);
    for (engine::Vec2 p : {engine::Vec2{1, 1}, engine::Vec2{896, 414}, engine::Vec2{1791, 827}}) {
        engine::PixelRect at = box.ToPixels({p.x, p.y, 0, 0});
        engine::Vec2 back;
        ASSERT_TRUE(box.ToLogical(at.x, at.y, back));
        EXPECT_NEAR(back.x, p.x, 0.01);
        EXPECT_NEAR(back.y, p.y, 0.01);
    }
}

TEST_P(LetterboxTest, PixelsInTheBarsAreNowhere) {
    const Case& c = GetParam();
    engine::Letterbox box(c.outputWidth, c.outputHeight, 1792, 828);
    engine::Vec2 out;
    // Two pixels out is past the output itself where the bar is thinner or absent: the phone row
    // asks for x = 1 - 2 = -1. Such pixels have to be refused like those in a bar.
    EXPECT_FALSE(box.ToLogical(c.area.x - 2, c.area.y + c.area.h / 2, out));
    EXPECT_FALSE(box.ToLogical(c.area.x + c.area.w / 2, c.area.y + c.area.h + 2, out));
    EXPECT_TRUE(box.ToLogical(c.area.x + 1, c.area.y + 1, out));
}

// The scale is the smaller of the two ratios, so the whole screen fits. For 1920 x 1080 these are
// 1.0714 and 1.3043; 828 * 1.0714 gives a height of 887.14, and half of the spare 192.86 is 96.43,
// rounded down to 96.
INSTANTIATE_TEST_SUITE_P(
    Outputs, LetterboxTest,
    ::testing::Values(Case{"same", 1792, 828, 1, {0, 0, 1792, 828}},
                      Case{"full_hd_bars_above_and_below", 1920, 1080, 1920 / 1792.0f, {0, 96, 1920, 887.1429f}},
                      Case{"square_bars_above_and_below", 1000, 1000, 1000 / 1792.0f, {0, 268, 1000, 462.0536f}},
                      Case{"phone_bars_left_and_right", 2340, 1080, 1080 / 828.0f, {1, 0, 2337.3913f, 1080}},
                      Case{"tablet_bars_above_and_below", 2048, 1536, 2048 / 1792.0f, {0, 294, 2048, 946.2857f}},
                      Case{"wide_bars_left_and_right", 2400, 828, 1, {304, 0, 1792, 828}},
                      Case{"high_dpi_double", 3584, 1656, 2, {0, 0, 3584, 1656}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
