// Stage outcome: the opening banner, the win routine, the end of a map page and the lose step.
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "tests/core/StageTestKit.h"

class StageOutcomeTest : public StageTest {
protected:
    static LevelController* Level() { return engine::World::Get().FindObjectOfType<LevelController>(); }
    // Needs a loaded stage. The castle lies in the far corner, at board width in both directions,
    // and is opened by hand; 6 against 1 is a sure surplus. The wait lets the win routine finish.
    static void TakeCastle() {
        Castle()->isClickable = true;
        Castle()->SetBlockValue("1");
        SetDice({6, 6, 6, 6, 6, 6});
        Attack({1}, BlockController::boardWidth, BlockController::boardWidth);
        Seconds(0.2f);
    }
};

TEST_F(StageOutcomeTest, WinningTheLastStageOfAMapPageMovesTheMapOn) {
    // A map page has 20 stages, so 20 and 40 end one, while 19 and 21 lie just beside the edge.
    // Stage 0 is a multiple of 20 too but must not count.
    const std::pair<int, bool> CASES[] = {{19, false}, {20, true}, {21, false}, {40, true}, {0, false}};
    for (auto [stage, cycled] : CASES) {
        SCOPED_TRACE("stage " + std::to_string(stage));
        // Also has to clear the stored key: stage 21 runs right after stage 20 and expects none.
        SetUp();
        LoadStage(stage);
        EXPECT_FALSE(Level()->winLabel.Get()->ActiveSelf());
        TakeCastle();
        EXPECT_TRUE(Level()->winLabel.Get()->ActiveSelf());
        EXPECT_EQ(Prefs().HasKey("LevelCycled"), cycled);
        if (cycled) {
            EXPECT_EQ(Prefs().GetInt("LevelCycled"), 1);
        }
    }
}

TEST_F(StageOutcomeTest, WinWaitsItsMomentBeforeTheWonLook) {
    LoadStage(2);
    Level()->waitToSecond = 0.5f;
    Castle()->isClickable = true;
    Castle()->SetBlockValue("1");
    // The dice keep whatever they rolled, since even a 1 is enough against a castle at 1.
    Attack({1}, 4, 4);
    // 0.4 s is still inside the 0.5 s wait; the next step brings it to 0.6 s and past it.
    Seconds(0.4f);
    EXPECT_FALSE(Level()->winLabel.Get()->ActiveSelf());
    Seconds(0.2f);
    EXPECT_TRUE(Level()->winLabel.Get()->ActiveSelf());
}

TEST_F(StageOutcomeTest, OnlyTheTutorialWinReportsTheTutorialComplete) {
    LoadStage(2);
    // The normal win must come first, because the event has to be absent from the log before the
    // tutorial win adds it.
    TakeCastle();
    EXPECT_FALSE(EventLogged("TUTORIAL_COMPLETE"));
    LoadStage(1, "Tutorial");
    TakeCastle();
    EXPECT_TRUE(EventLogged("TUTORIAL_COMPLETE"));
}

TEST_F(StageOutcomeTest, BannerNamesTheStageGrowsThenShrinksAway) {
    LoadStage(12);
    engine::GameObject* banner = engine::World::Get().Find("Stage Intro");
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(engine::World::Get().Find("Stage Number")->GetComponent<engine::Text>()->text, "Stage 12");
    // At 0.7 s the banner is at its largest, and at 1.0 s it has shrunk to 0.4 and faded out. The
    // peak gets a wider tolerance than the end, where the values rest.
    Seconds(0.5f + 0.2f);
    EXPECT_NEAR(banner->transform.localScale.x, 1.15f, 0.02f);
    Seconds(0.3f);
    EXPECT_NEAR(banner->transform.localScale.x, 0.4f, 1e-3f);
    EXPECT_NEAR(banner->GetComponent<engine::CanvasGroup>()->alpha, 0, 1e-3f);
}

TEST_F(StageOutcomeTest, TutorialHidesTheBannerButStillPlaysIt) {
    LoadStage(1, "Tutorial");
    // The tutorial has switched the banner off, so the search has to include inactive objects.
    engine::GameObject* banner = engine::World::Get().FindIncludingInactive("Stage Intro");
    EXPECT_FALSE(banner->ActiveSelf());
    Seconds(1.0f);
    EXPECT_NEAR(banner->transform.localScale.x, 0.4f, 1e-3f);
}

TEST_F(StageOutcomeTest, StageWithoutBannerStartsWithoutIt) {
    Prefs().SetInt("currentLevelNumber", 4);
    auto& scenes = engine::SceneManager::Get();
    // Loads without running the start steps, which leaves room to remove the banner before the
    // level looks for it.
    scenes.LoadNow(scenes.IndexOf("Level"));
    engine::World::Get().Destroy(engine::World::Get().Find("Stage Intro"));
    engine::World::Get().ApplyDestroys();
    engine::Engine::RunStarts();
    Frames(60);
    EXPECT_FALSE(Level()->stageIntro);
    // Width 5 belongs to stage 4, so the start went on to build the board without a banner.
    EXPECT_EQ(BlockController::boardWidth, 5);
}

TEST_F(StageOutcomeTest, LoseStepReportsAndShowsTheLoseLabel) {
    LoadStage(9);
    EXPECT_FALSE(Level()->loseLabel.Get()->ActiveSelf());
    Level()->HandleLoseCondition();
    EXPECT_TRUE(Level()->loseLabel.Get()->ActiveSelf());
    EXPECT_TRUE(EventLogged("LEVEL_FAIL"));
    // The event carries the level number as quoted text, not as a bare number.
    EXPECT_TRUE(EventLogged("\"level\":\"9\""));
}
