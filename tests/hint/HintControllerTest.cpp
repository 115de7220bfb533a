#include "hint/HintController.h"

#include "engine/core/Input.h"
#include "hint/HintSettings.h"
#include "tests/core/StageTestKit.h"

namespace {

class HintControllerTest : public StageTest {
protected:
    static HintController* Hint() { return HintController::instance.Get(); }
};

TEST_F(HintControllerTest, TheBestMovePulsesAfterAWhileAndRestsAgainAtTheNextInput) {
    LoadStage(10);
    SetDice({1, 1, 1, 1, 1, 1});
    Land(1, 1)->SetBlockValue("2"); // dice 1 and 2 take it exactly
    Seconds(HintController::IDLE_SECONDS - 0.5f);
    EXPECT_EQ(Hint()->HintText(), "none");
    engine::Vec3 dieScale = Die(1)->transform().localScale;
    engine::Vec3 landScale = Land(1, 1)->transform().localScale;
    Seconds(0.5f + HintController::PULSE_SECONDS / 2);
    ASSERT_EQ(Hint()->HintText(), "dice 1 2 land 1 1");
    EXPECT_GT(Die(1)->transform().localScale.x, dieScale.x);
    EXPECT_GT(Land(1, 1)->transform().localScale.x, landScale.x);
    EXPECT_EQ(Die(3)->transform().localScale.x, 1) << "only the dice of the move pulse";

    engine::Input::KeyDown("A");
    Frames(1);
    EXPECT_EQ(Hint()->HintText(), "none");
    EXPECT_EQ(Die(1)->transform().localScale.x, dieScale.x);
    EXPECT_EQ(Land(1, 1)->transform().localScale.x, landScale.x);
}

TEST_F(HintControllerTest, NoHintWhileOffOrWhileSomethingCoversTheStage) {
    Prefs().SetInt(HintSettings::KEY, HintSettings::OFF);
    LoadStage(10);
    Seconds(HintController::IDLE_SECONDS + 1);
    EXPECT_EQ(Hint()->HintText(), "none");
    EXPECT_FALSE(Hint()->hintButton.Get()->gameObject->ActiveInHierarchy());

    Prefs().SetInt(HintSettings::KEY, HintSettings::ON);
    LoadStage(10);
    engine::World::Get().FindIncludingInactive("Pause Canvas")->SetActive(true);
    Hint()->ShowHint();
    EXPECT_EQ(Hint()->HintText(), "none");
    engine::World::Get().FindIncludingInactive("Pause Canvas")->SetActive(false);
    Hint()->ShowHint();
    EXPECT_NE(Hint()->HintText(), "none");
}

TEST_F(HintControllerTest, TheTutorialHasNone) {
    LoadStage(1, "Tutorial");
    Seconds(HintController::IDLE_SECONDS + 1);
    EXPECT_EQ(HintController::instance.Get(), nullptr);
}

} // namespace
