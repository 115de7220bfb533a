/*
 * Drives the guide panel through loaded stages: its delayed slide in, its closing, a repeated
 * opening and its absence from the tutorial. The slide is followed through the y of one object,
 * which rests at half the screen height when shown and at minus half when hidden, while simulated
 * seconds pass.
 */
#include <gtest/gtest.h>

#include "core/StageLinks.h"
#include "engine/render/Camera.h"
#include "tests/core/StageTestKit.h"
#include "tutorial/GuideCanvasController.h"

namespace {

class GuideCanvasTest : public StageTest {
protected:
    static engine::GameObject* Named(const char* name) { return engine::World::Get().FindIncludingInactive(name); }
    static GuideCanvasController* Guide() { return engine::World::Get().FindObjectOfType<GuideCanvasController>(true); }
    static float BodyY() { return Named("Body")->transform.Position().y; }
};

TEST_F(GuideCanvasTest, StageTwoShowsTheClearConditionSlidingUpASecondLater) {
    LoadStage(2);
    EXPECT_EQ(GuideCanvasController::guideType, "clearCondition");
    EXPECT_TRUE(Named("Guide Canvas")->ActiveSelf());
    float hidden = BodyY();
    Seconds(0.9f);
    // At 0.9 s the delay of one second is still running. The next 0.4 s bring the total to 1.3 s,
    // enough for the delay and the whole slide.
    EXPECT_EQ(BodyY(), hidden);
    EXPECT_FALSE(Named("PanelSetting")->ActiveSelf());
    Seconds(0.4f);
    EXPECT_EQ(BodyY(), float(engine::Screen::height / 2));
    EXPECT_TRUE(Named("PanelSetting")->ActiveSelf());

    Press(Named("Guide Close Button"));
    EXPECT_FALSE(Named("Guide Canvas")->ActiveSelf());
    Seconds(1.3f);
    // The slide down reaches its end although the canvas itself is already inactive.
    EXPECT_EQ(BodyY(), float(-engine::Screen::height / 2));
    EXPECT_TRUE(Named("PanelSetting")->ActiveSelf()); // it stays on once on
}

TEST_F(GuideCanvasTest, ShowingTwiceReplaysTheDelayedSlide) {
    LoadStage(3);
    ASSERT_FALSE(Named("Guide Canvas")->ActiveSelf()); // only stage 2 asks for it
    engine::Screen::height = 827;                      // an odd height: halves truncate
    Guide()->ToggleGuideCanvas(true);
    Seconds(0.6f);
    Guide()->ToggleGuideCanvas(true);
    Seconds(0.9f); // 1.5 s after the first, 0.9 s after the second
    // Without a restart the first call's slide would be over by now. 827 / 2 is 413 in integers,
    // and -827 / 2 is -413.
    EXPECT_NE(BodyY(), 413.0f);
    Seconds(0.4f);
    EXPECT_EQ(BodyY(), 413.0f);
    Guide()->ToggleGuideCanvas(false);
    Seconds(1.3f);
    EXPECT_EQ(BodyY(), -413.0f);
}

TEST_F(GuideCanvasTest, TheTutorialHasNoGuidePanel) {
    LoadStage(1, "Tutorial");
    EXPECT_EQ(Guide(), nullptr);
    EXPECT_FALSE(StageLinks::OpenGuide("clearCondition"));
}

} // namespace
