/*
 * These tests build a small box with one text child, run the layout by hand and compare sizes and
 * positions with sums of padding, text lines and minimum width. The fixture makes a fresh world
 * for each test, and a test then changes the text, scale, pivot or offset and calls Relayout
 * before it reads any transform. Positions are centres with y pointing up, so edges are worked out
 * by adding or taking away half a size.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/World.h"
#include "engine/richtext/RichText.h"
#include "engine/richtext/TextMetrics.h"
#include "engine/ui/Layout.h"

using namespace engine;

namespace {

class LayoutGroupTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        box = World::Get().CreateObject("Box");
        box->transform.size = {100, 40};
        group = box->AddComponent<LayoutGroup>();
        // The order is left, right, top, bottom: the tests expect 10 + 20 added to the width and 5
        // + 15 to the height.
        group->padding = {10, 20, 5, 15};
        fitter = box->AddComponent<ContentSizeFitter>();
        fitter->verticalFit = FitMode::PreferredSize;
        GameObject* words = World::Get().CreateObject("Words", box);
        text = words->AddComponent<RichText>();
        text->fontSize = 10;
        element = words->AddComponent<LayoutElement>();
        // The expected widths are built on this minimum, 10 + 200 + 20 = 230, so the texts used
        // here must stay narrower than it.
        element->minWidth = 200;
    }
    // The factor 10 is the font size given in SetUp; change both together or the expected heights
    // go wrong.
    [[nodiscard]] float Line() const { return TextMetrics::Current().LineHeight(false) * 10; }

    GameObject* box = nullptr;
    LayoutGroup* group = nullptr;
    ContentSizeFitter* fitter = nullptr;
    RichText* text = nullptr;
    LayoutElement* element = nullptr;
};

TEST_F(LayoutGroupTest, TheBoxFitsItsTextAndPaddingAndKeepsItsPivotWhereItWas) {
    fitter->pivot = {0, 0.5f};                 // the left edge stays
    // The box is still 100 wide here, so a centre at 50 puts its left edge at 0. Growing to 230
    // must move the centre to 115 to keep that edge.
    box->transform.localPosition = {50, 0, 0}; // left edge at 0
    text->SetText("one<br>two<br>three");
    group->Relayout();
    EXPECT_FLOAT_EQ(box->transform.size.x, 10 + 200 + 20);
    EXPECT_FLOAT_EQ(box->transform.size.y, 5 + 3 * Line() + 15);
    EXPECT_FLOAT_EQ(box->transform.localPosition.x - box->transform.size.x / 2, 0);
    // the text sits inside the padding, from the top
    Transform& words = text->transform();
    EXPECT_FLOAT_EQ(words.size.x, 200);
    // The text is 200 wide, so its left edge is its centre minus 100. In a box of 230 that edge
    // belongs at -115 + 10 = -105, which puts the centre at -5.
    EXPECT_FLOAT_EQ(words.localPosition.x - 100, -box->transform.size.x / 2 + 10);
    EXPECT_FLOAT_EQ(words.localPosition.y + words.size.y / 2, box->transform.size.y / 2 - 5);

    // a wider minimum and a shorter text: the box follows, its left edge stays put
    element->minWidth = 300;
    text->SetText("one");
    group->Relayout();
    EXPECT_FLOAT_EQ(box->transform.size.x, 330);
    EXPECT_FLOAT_EQ(box->transform.size.y, 5 + Line() + 15);
    // Half of the new width 330 is 165, so the centre has to stand at 165 for the left edge to
    // remain at 0.
    EXPECT_FLOAT_EQ(box->transform.localPosition.x - 165, 0);
}

TEST_F(LayoutGroupTest, AScaledChildTakesTheRoomItsScaleGivesItSoItStaysInside) {
    text->SetText("one<br>two");
    text->transform().localScale = {1, 1.4f, 1};
    box->transform.localScale = {1, 0.7f, 1};
    group->Relayout();
    float inner = box->transform.size.y - 5 - 15;
    // Sizes are in the box's own units, so the child's scale of 1.4 counts and the box's 0.7 does
    // not: two lines take the room of 2.8.
    EXPECT_FLOAT_EQ(inner, 2 * Line() * 1.4f);
    // on screen the text is 0.98 tall and the box holds it with its padding
    EXPECT_LE(text->transform().size.y * 1.4f * 0.7f, (box->transform.size.y - 20) * 0.7f + 1e-3f);
}

TEST_F(LayoutGroupTest, AnOffsetNudgesTheChildFromItsPlace) {
    text->SetText("one");
    group->Relayout();
    // The place is copied before the offset is set, since the second Relayout moves the child and
    // the expected values are relative to where it stood.
    Vec3 at = text->transform().localPosition;
    element->offset = {3.8f, -1};
    group->Relayout();
    EXPECT_FLOAT_EQ(text->transform().localPosition.x, at.x + 3.8f);
    EXPECT_FLOAT_EQ(text->transform().localPosition.y, at.y - 1);
}

} // namespace
