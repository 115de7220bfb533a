// The no-dice-no-coin screen, the pause screen, the no-diamond popup and the special dice screen.
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "shops/DiceShopController.h"
#include "engine/ui/Text.h"
#include "tests/core/StageTestKit.h"

class PopupsTest : public StageTest {};

TEST_F(PopupsTest, NoDiceNoCoinScreenShowsExactlyWhenThePlayerIsStuck) {
    struct Case {
        int usedDice;
        int gold;
        bool shown;
    };
    // The player is stuck only with all six dice used and less than the 5 gold of a reroll: 5 gold
    // is still enough, 4 is not, and one die left is enough without any gold.
    const Case CASES[] = {{5, 0, false}, {6, 5, false}, {6, 4, true}, {6, 0, true}, {0, 0, false}};
    for (const Case& c : CASES) {
        SCOPED_TRACE(std::to_string(c.usedDice) + " used, " + std::to_string(c.gold) + " gold");
        // Each case needs an untouched stage, as the gold and the dice are used up by the one
        // before.
        SetUp();
        LoadStage(4);
        EXPECT_FALSE(NoDiceScreen()->gameObject->ActiveSelf());
        // The stage starts with 25 gold, so a case with 4 gold spends 21.
        Money()->SpendCurrentMoney(25 - c.gold);
        for (int n = 1; n <= c.usedDice; ++n) Die(n)->HideDice();
        NoDiceScreen()->ToggleScreen();
        EXPECT_EQ(NoDiceScreen()->gameObject->ActiveSelf(), c.shown);
    }
}

TEST_F(PopupsTest, StuckAfterAnAttackAndFreedByADieComingBack) {
    LoadStage(4);
    Money()->SpendCurrentMoney(25);
    // Six dice reach 36 at most, so the land holds and the attack uses up every die; with the gold
    // gone as well, the screen must open by itself.
    Land(1, 1)->SetBlockValue("100");
    Attack({1, 2, 3, 4, 5, 6}, 1, 1);
    EXPECT_TRUE(NoDiceScreen()->gameObject->ActiveSelf());
    Money()->ResetOneDice();
    EXPECT_FALSE(NoDiceScreen()->gameObject->ActiveSelf());
}

TEST_F(PopupsTest, PerfectHitWithTheLastDiceDoesNotLeaveThePlayerStuck) {
    LoadStage(4);
    Money()->SpendCurrentMoney(25);
    SetDice({2, 2, 2, 2, 2, 2});
    Land(1, 1)->SetBlockValue("12");
    Attack({1, 2, 3, 4, 5, 6}, 1, 1);  // perfect: one die comes back and one gold is earned
    Frames(1);
    // Six twos hit 12 exactly. The single gold earned would not pay for a reroll, so it is the
    // returned die alone that keeps the screen closed.
    EXPECT_EQ(UsedDice(), 5);
    EXPECT_FALSE(NoDiceScreen()->gameObject->ActiveSelf());
}

TEST_F(PopupsTest, PauseScreenNamesTheStageAndComesAndGoes) {
    LoadStage(7);
    auto* pause = engine::World::Get().FindObjectOfType<PauseController>();
    engine::GameObject* screen = pause->PauseCanvas.Get();
    EXPECT_FALSE(screen->ActiveSelf());
    EXPECT_EQ(pause->stageText.Get()->GetComponent<engine::Text>()->text, "Stage 7");
    ASSERT_TRUE(Press(engine::World::Get().Find("Pause Button")));
    EXPECT_TRUE(screen->ActiveSelf());
    EXPECT_EQ(screen->GetComponent<engine::Canvas>()->sortingOrder, 100);
    ASSERT_TRUE(Press(engine::World::Get().Find("Resume Button")));
    EXPECT_FALSE(screen->ActiveSelf());
}

TEST_F(PopupsTest, EscapeWorksThePauseButtonOnlyWhileItIsUncovered) {
    LoadStage(3);
    engine::GameObject* screen = engine::World::Get().FindObjectOfType<PauseController>()->PauseCanvas.Get();
    // The engine steps once with the key down and once with it up, so every call is a press of its
    // own and not a key held on.
    auto escape = [] {
        engine::Input::KeyDown("ESCAPE");
        engine::Engine::Step(1 / 60.0f);
        engine::Input::KeyUp("ESCAPE");
        engine::Engine::Step(1 / 60.0f);
    };
    escape();
    EXPECT_TRUE(screen->ActiveSelf());
    escape();  // the open screen covers the button: Escape does not close or reopen it
    EXPECT_TRUE(screen->ActiveSelf());
    ASSERT_TRUE(Press(engine::World::Get().Find("Resume Button")));
    EXPECT_FALSE(screen->ActiveSelf());
}

TEST_F(PopupsTest, TutorialPauseScreenIsDrawnAboveTheGuideLayers) {
    LoadStage(1, "Tutorial");
    auto* pause = engine::World::Get().FindObjectOfType<PauseController>();
    pause->ShowScreen();
    EXPECT_EQ(pause->PauseCanvas.Get()->GetComponent<engine::Canvas>()->sortingOrder, 103);
}

TEST_F(PopupsTest, PauseButtonsLeaveTheStage) {
    LoadStage(7);
    Press(engine::World::Get().Find("Pause Button"));
    Press(engine::World::Get().FindIncludingInactive("Retry Button"));
    EXPECT_EQ(engine::SceneManager::Get().ActiveSceneName(), "Level");
    EXPECT_EQ(Prefs().GetInt("currentLevelNumber"), 7);
    // Retry has loaded the stage again, so the new objects must run their start code before the
    // pause button is looked up and pressed.
    engine::Engine::RunStarts();
    Press(engine::World::Get().Find("Pause Button"));
    Press(engine::World::Get().FindIncludingInactive("Map Button"));
    EXPECT_EQ(engine::SceneManager::Get().ActiveSceneName(), "Map System");
    // Leaving for the map forgets the current level, while the retry above kept it.
    EXPECT_FALSE(Prefs().HasKey("currentLevelNumber"));
    EXPECT_TRUE(EventLogged("LEVEL_QUIT"));
}

TEST_F(PopupsTest, NoDiamondPopupIsFoundAgainAfterASceneChange) {
    LoadStage(3);
    engine::GameObject* first = PopupController::noDiamondPopup.Get();
    ASSERT_NE(first, nullptr);
    PopupController::ToggleNoDiamondPopup(true);
    EXPECT_TRUE(first->ActiveSelf());
    Press(engine::World::Get().Find("No Diamond Close Button"));
    EXPECT_FALSE(first->ActiveSelf());

    LoadStage(4);
    // The popup is reached through the class and not through a stage object, so it outlives a
    // scene change. It is fetched again here because the first pointer belongs to the stage that
    // was replaced.
    engine::GameObject* second = PopupController::noDiamondPopup.Get();
    ASSERT_NE(second, nullptr);
    PopupController::ToggleNoDiamondPopup(true);
    EXPECT_TRUE(second->ActiveSelf());
}

TEST_F(PopupsTest, SpecialDiceScreenStartsHiddenAndCatchesTouchesOnlyWhenShown) {
    // The screen is put together by hand without a stage. Its start code hides it through the
    // group's alpha and touch blocking, so both have to change together: an invisible screen that
    // still blocked touches would cover what lies under it.
    engine::GameObject* screen = engine::World::Get().CreateObject("Dice Shop");
    auto* group = screen->AddComponent<engine::CanvasGroup>();
    auto* shop = screen->AddComponent<DiceShopController>();
    engine::Engine::RunStarts();
    EXPECT_EQ(group->alpha, 0);
    EXPECT_FALSE(group->blocksRaycasts);
    shop->ShowScreen();
    EXPECT_EQ(group->alpha, 1);
    EXPECT_TRUE(group->blocksRaycasts);
}
