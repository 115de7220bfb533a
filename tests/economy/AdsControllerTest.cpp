// Rewarded adverts in the real scenes: the one surviving controller, each reward a finished video
// grants, nothing for a skipped or failed one, and the toast when no video is ready.
#include <functional>
#include <string>

#include "core/StageLinks.h"
#include "tests/economy/EconomyTestKit.h"

namespace {

using Reward = AdsController::AD_REWARD_TYPE;

// The helpers are static so that the captureless lambdas in the case tables can call them.
class AdsControllerTest : public EconomyTest {
protected:
    // Looked up at each call, so a test can compare the controller found before a scene load with
    // the one found after it.
    static AdsController* TheAds() { return AdsController::instance.Get(); }

    // Every die spent and too little gold for a re-roll: the no-dice-no-coin screen is up.
    static void GetStuck() {
        // Spends the whole balance, which is why a later check can expect exactly 0 gold after the
        // free re-roll.
        Money()->SpendCurrentMoney(Gold());
        for (int n = 1; n <= 6; ++n) Die(n)->HideDice();
        StageLinks::ToggleNoDiceNoCoinScreen();
        // A failed ASSERT leaves only this helper, not the test that called it, so the calling
        // test still runs on.
        ASSERT_TRUE(NoDiceScreen()->gameObject->ActiveSelf());
    }

    // On the map with stages 1 and 2 cleared: stage 3 chosen, and its start button touched.
    static void ChooseStageThreeOnTheMap() {
        // Both stages are marked before the map opens. The hearts are emptied after it opens but
        // before the start button is touched, so that touch finds none to spend.
        Prefs().SetInt("Level 1", 1);
        Prefs().SetInt("Level 2", 1);
        Open("Map System");
        HoldHearts(0);
        ASSERT_TRUE(PressNamed("Level 3"));
        ASSERT_TRUE(PressNamed("Start Button"));
    }

    // Two separate searches, not tied to one logged line, so a caller that plays several videos
    // has to clear the log between them. The closing quote keeps a reward from matching a longer
    // name that begins with it.
    static bool AdCompleteLogged(std::string_view reward) {
        return EventLogged(R"("event":"AD_COMPLETE")") &&
               EventLogged(std::string(R"("rewardType":")") + std::string(reward) + "\"");
    }
};

TEST_F(AdsControllerTest, OneControllerLivesThroughTheScenesAndWorksWithEachScenesObjects) {
    Ads().SetReady(true);
    Open("Map System");
    // Kept as a plain pointer because it is only compared for identity once the stage has loaded.
    AdsController* first = TheAds();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(Ads().IsInitialized());
    EXPECT_EQ(Ads().GameId(), "dicesiege");
    EXPECT_TRUE(first->isReady);

    LoadStage(3);
    Frames(1);
    EXPECT_EQ(TheAds(), first);
    EXPECT_EQ(engine::World::Get().FindObjectsOfType<AdsController>(true).size(), 1u) << "the stage's copy went";

    GetStuck();
    ASSERT_TRUE(PressNamed("Dice Ad Button"));
    EXPECT_TRUE(Ads().IsShowing());
    Ads().Finish();
    EXPECT_FALSE(NoDiceScreen()->gameObject->ActiveSelf());
    // The controller was made on the map, before these dice existed, so this shows that it finds
    // the current scene's objects rather than ones remembered from its first scene.
    EXPECT_EQ(UsedDice(), 0) << "the stage's own dice were rolled anew";
}

TEST_F(AdsControllerTest, AFinishedVideoGrantsItsReward) {
    struct RewardCase {
        const char* what;
        std::string_view reward;
        std::function<void()> before; // the move the player could not pay for
        std::function<void()> check;
    };
    // The cases run in order within one test, so each sets up its own scene and hearts. Two of
    // them share LOAD_LEVEL_SCENE and differ only in the move before the video: from stage 4, next
    // leads to 5 and retry leads to 4 again.
    const RewardCase cases[] = {
        {"the reward box's item", Reward::GET_REWARD_ITEM, [] { Open("Map System"); },
         [] { EXPECT_EQ(rewardEffects, 1); }},
        {"fresh dice when stuck", Reward::GET_ALL_DICES,
         [] {
             LoadStage(3);
             GetStuck();
         },
         [] {
             EXPECT_FALSE(NoDiceScreen()->gameObject->ActiveSelf());
             EXPECT_EQ(UsedDice(), 0);
             EXPECT_EQ(Turns(), 1) << "the re-roll counts a turn";
             EXPECT_EQ(Gold(), 0) << "and costs nothing";
         }},
        {"a heart for the stage chosen on the map", Reward::LOAD_CLICKED_MAP, ChooseStageThreeOnTheMap,
         [] {
             // The scene is checked only after half a second of play. Hearts go 0, 1, 0, which
             // equals the starting count, so it is the scene and the saved stage that prove the
             // heart was granted.
             Seconds(0.5f);
             EXPECT_EQ(Scene(), "Level");
             EXPECT_EQ(SavedStage(), 3);
             EXPECT_EQ(Hearts(), 0) << "the stage spent the advert's heart";
         }},
        {"a heart for the next stage", Reward::LOAD_LEVEL_SCENE,
         [] {
             Open("Level", 4);
             HoldHearts(0);
             Loader()->OnClickLoadNextLevel();
         },
         [] {
             Seconds(0.5f);
             EXPECT_EQ(SavedStage(), 5);
             EXPECT_EQ(Hearts(), 0);
         }},
        {"a heart to play the stage again", Reward::LOAD_LEVEL_SCENE,
         [] {
             Open("Level", 4);
             HoldHearts(0);
             ASSERT_TRUE(PressOnPauseScreen("Retry Button"));
         },
         [] {
             // The saved stage is 4 before and after, so the number cannot show a reload. The
             // reference is taken before time moves on, while the old loader still lives, and
             // turns null once that loader is destroyed.
             engine::Ref<LevelLoader> replaced = Loader()->SelfRef(Loader());
             Seconds(0.5f);
             EXPECT_EQ(replaced.Get(), nullptr) << "the stage was loaded again";
             EXPECT_EQ(Scene(), "Level");
             EXPECT_EQ(SavedStage(), 4);
             EXPECT_EQ(Hearts(), 0);
         }},
    };
    for (const RewardCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, a completion logged by an earlier case could satisfy the check below.
        engine::Services::Analytics().ClearLines();
        Ads().SetReady(true);
        c.before();
        TheAds()->PlayAds(c.reward);
        ASSERT_TRUE(Ads().IsShowing());
        EXPECT_EQ(AdsController::rewardType, c.reward);
        Ads().Finish();
        EXPECT_TRUE(AdCompleteLogged(c.reward));
        c.check();
    }
    // The list is not cleared between cases, so this one check covers all of them.
    EXPECT_TRUE(toasts.empty());
}

TEST_F(AdsControllerTest, ASkippedOrFailedVideoGrantsNothingAndTheToastSaysSo) {
    // Each case holds a pointer to the member function that ends the video, called on the fake
    // service below.
    const struct {
        bool (engine::FakeAds::*end)();
        std::string_view toast;
    } cases[] = {{&engine::FakeAds::Skip, AdsController::SKIPPED_TOAST},
                 {&engine::FakeAds::Fail, AdsController::NO_VIDEO_TOAST}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.toast));
        toasts.clear();
        Ads().SetReady(true);
        ChooseStageThreeOnTheMap();
        TheAds()->PlayAds(Reward::LOAD_CLICKED_MAP);
        (Ads().*c.end)();
        Seconds(0.5f);
        EXPECT_EQ(Scene(), "Map System");
        EXPECT_EQ(Hearts(), 0);
        EXPECT_FALSE(EventLogged("AD_COMPLETE"));
        // Comparing the whole list also fails the test on a second toast.
        EXPECT_EQ(toasts, std::vector<std::string>{std::string(c.toast) + "/1"});
    }
}

TEST_F(AdsControllerTest, WithNoVideoReadyTheToastSaysSoAndNothingChanges) {
    LoadStage(3);
    GetStuck();
    // A reward other than the one the dice button asks for, so an overwrite by the refused request
    // would show.
    AdsController::rewardType = Reward::GET_REWARD_ITEM;
    ASSERT_TRUE(PressNamed("Dice Ad Button"));
    EXPECT_EQ(toasts, std::vector<std::string>{"광고를 불러오지 못했어요. 잠시 후에 다시 시도해주세요./1"});
    EXPECT_FALSE(Ads().IsShowing());
    EXPECT_EQ(AdsController::rewardType, Reward::GET_REWARD_ITEM) << "the last request stands";
    EXPECT_TRUE(NoDiceScreen()->gameObject->ActiveSelf());

    // once the service has one, the same button plays it
    Ads().SetReady(true);
    // The screen stayed up after the refusal, so the button can be pressed again without getting
    // stuck anew.
    ASSERT_TRUE(PressNamed("Dice Ad Button"));
    EXPECT_TRUE(Ads().IsShowing());
}

} // namespace
