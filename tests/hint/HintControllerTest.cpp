/*
 * Plays a stage in game time and checks when the hint for the best move shows, pulses, rests and
 * stays away. Cases load a stage, let idle time pass or call ShowHint, then read HintText and the
 * scales of dice and lands. One case also reads the engine's next due time, which tells whether
 * the window may sleep between swells. The covering panels are opened and closed around the same
 * calls, so a hint that comes back afterwards proves that the cover had held it back.
 */
#include "hint/HintController.h"

#include <functional>
#include <limits>

#include "economy/NewHeartController.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "hint/HintSettings.h"
#include "hud/UIController.h"
#include "scenes/HouseAdOverlay.h"
#include "shops/HeartShopController.h"
#include "tests/core/StageTestKit.h"

namespace {

class HintControllerTest : public StageTest {
protected:
    // Looks the instance up anew, so it stays right after a case loads a second stage. It gives
    // null where the scene has no controller, which the tutorial case relies on.
    static HintController* Hint() { return HintController::instance.Get(); }
};

TEST_F(HintControllerTest, TheBestMovePulsesAfterAWhileAndRestsAgainAtTheNextInput) {
    LoadStage(10);
    // With all dice at 1 and the land at 2, the first two dice add up to 1 + 1 = 2, so the
    // expected move is known beforehand.
    SetDice({1, 1, 1, 1, 1, 1});
    Land(1, 1)->SetBlockValue("2"); // dice 1 and 2 take it exactly
    // Stops half a second short of the idle limit. The later step adds that half second and half a
    // pulse, which lands in the middle of the swell, where the scales are above rest.
    Seconds(HintController::IDLE_SECONDS - 0.5f);
    EXPECT_EQ(Hint()->HintText(), "none");
    engine::Vec3 dieScale = Die(1)->transform().localScale;
    engine::Vec3 landScale = Land(1, 1)->transform().localScale;
    Seconds(0.5f + HintController::PULSE_SECONDS / 2);
    ASSERT_EQ(Hint()->HintText(), "dice 1 2 land 1 1");
    EXPECT_GT(Die(1)->transform().localScale.x, dieScale.x);
    EXPECT_GT(Land(1, 1)->transform().localScale.x, landScale.x);
    EXPECT_EQ(Die(3)->transform().localScale.x, 1) << "only the dice of the move pulse";

    // The key takes effect in the frame that follows. The scales are then compared for equality,
    // so the pulse must put back the exact size and not one close to it.
    engine::Input::KeyDown("A");
    Frames(1);
    EXPECT_EQ(Hint()->HintText(), "none");
    EXPECT_EQ(Die(1)->transform().localScale.x, dieScale.x);
    EXPECT_EQ(Land(1, 1)->transform().localScale.x, landScale.x);
}

// Between swells the stage is still and nothing is due until the next one, so the window may sleep.
TEST_F(HintControllerTest, TheHintRestsBetweenSwellsWithNothingToStep) {
    LoadStage(10);
    SetDice({1, 1, 1, 1, 1, 1});
    Land(1, 1)->SetBlockValue("2");
    Seconds(1);
    const engine::Vec3 rest = Die(1)->transform().localScale;
    // Asks for the hint directly, without waiting for the idle time.
    Hint()->ShowHint();
    ASSERT_EQ(Hint()->HintText(), "dice 1 2 land 1 1");
    Seconds(HintController::PULSE_SECONDS / 2);
    EXPECT_GT(Die(1)->transform().localScale.x, rest.x);
    EXPECT_EQ(engine::Engine::SecondsUntilDue(), 0);

    // Ends the pulse begun above and goes half a second into the rest, so REST_SECONDS - 0.5
    // remain. The tolerance of 0.05 allows for time moving in whole frames.
    Seconds(HintController::PULSE_SECONDS / 2 + 0.5f);
    EXPECT_EQ(Die(1)->transform().localScale.x, rest.x);
    EXPECT_NEAR(engine::Engine::SecondsUntilDue(), HintController::REST_SECONDS - 0.5f, 0.05f);

    // the wake-up is the next swell, and the hint still shows
    Seconds(HintController::REST_SECONDS - 0.5f + HintController::PULSE_SECONDS / 2);
    EXPECT_GT(Die(1)->transform().localScale.x, rest.x);
    EXPECT_EQ(Hint()->HintText(), "dice 1 2 land 1 1");

    engine::Input::KeyDown("A");
    Frames(1);
    EXPECT_EQ(Die(1)->transform().localScale.x, rest.x);
    EXPECT_EQ(engine::Engine::SecondsUntilDue(), std::numeric_limits<double>::infinity())
        << "an ended hint leaves nothing due";
}

TEST_F(HintControllerTest, NoHintWhileOffOrWhileSomethingCoversTheStage) {
    // Saved before the stage loads, so the stage starts with the setting; the second half loads
    // again after turning it on.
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

// Every panel and screen over the stage, opened as the game opens it: some are only slid out of view
// when closed, and the advert is built over the game when it plays.
TEST_F(HintControllerTest, NoHintUnderAnyPanelLeftIdle) {
    // Makes a toggle that finds the object by name when called, not when the table is built, since
    // the stage is loaded anew for each cover.
    auto active = [](const char* name) {
        return [name](bool open) { engine::World::Get().FindIncludingInactive(name)->SetActive(open); };
    };
    struct Cover {
        const char* name;
        std::function<void(bool)> toggle;
    };
    const Cover covers[] = {
        {"heart shop",
         [](bool open) { engine::World::Get().FindObjectOfType<HeartShopController>()->ToggleHeartShopCanvas(open); }},
        {"no-heart panel",
         [](bool open) {
             // the panel is sent away every frame while a heart is held
             NewHeartController::SubtractHeartAmount(open ? NewHeartController::GetHeartAmount() : 0);
             // Opening takes all hearts, say 5 of 5, and closing takes 0 and gives 1 back, so a
             // heart is held again and the panel stays away.
             if (!open) NewHeartController::AddHeartAmount(1);
             engine::World::Get().FindObjectOfType<UIController>()->ToggleNoHeartCanvas(open);
         }},
        {"house advert",
         [](bool open) {
             if (open)
                 ASSERT_TRUE(HouseAdOverlay::Play([](engine::Ads::Result) {}));
             else
                 engine::World::Get().FindObjectOfType<HouseAdOverlay>()->Skip();
         }},
        {"item shop", active("Item Shop Canvas")},
        {"pause", active("Pause Canvas")},
        {"new-land card", active("New Land Card")},
        {"results", active("Level Complete Panel")},
        {"no-dice screen", active("No Dice No Coin Screen")},
    };
    for (const Cover& cover : covers) {
        SCOPED_TRACE(cover.name);
        LoadStage(10);
        // Half a second of idle time is left when the cover opens, so the limit passes under it.
        Seconds(HintController::IDLE_SECONDS - 0.5f);
        cover.toggle(true);
        Seconds(1); // the idle time runs out under it
        EXPECT_EQ(Hint()->HintText(), "none");
        Hint()->ShowHint();
        EXPECT_EQ(Hint()->HintText(), "none");
        cover.toggle(false);
        // Gives a sliding panel time to leave the view before the hint is asked for again.
        Seconds(1);
        Hint()->ShowHint();
        EXPECT_NE(Hint()->HintText(), "none");
    }
}

TEST_F(HintControllerTest, TheTutorialHasNone) {
    LoadStage(1, "Tutorial");
    // Waits past the idle limit first, so a controller made late would be noticed too.
    Seconds(HintController::IDLE_SECONDS + 1);
    EXPECT_EQ(HintController::instance.Get(), nullptr);
}

} // namespace
