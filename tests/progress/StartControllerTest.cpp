// The stage start screen of the map: the stage it shows with its stars and special-stage bar, the dice
// carousel and the saved dice choice, and how it shows and hides.
#include "engine/ui/DrawList.h"
#include "progress/ButtonController.h"
#include "tests/progress/MapTestKit.h"

namespace {

class StartControllerTest : public MapTest {
protected:
    static std::string Shown() { return StartScreen()->currentDice.Get()->name; }
    static bool Active(std::string_view name) { return Named(name)->ActiveInHierarchy(); }
    // A key that was never written and a saved 0 both read as 0, so a test that must tell them
    // apart asks HasKey as well.
    static int Used(std::string_view type) { return Prefs().GetInt("used-" + std::string(type), 0); }
};

// The map is opened once for all rows, so the bar has to follow the clear saved just before each
// UpdateStageNumber call, not what was saved when the scene loaded.
TEST_F(StartControllerTest, TheSpecialStageBarShowsUntilTheStageIsClearedAndNeverOnOtherStages) {
    struct BarCase {
        int stage;
        bool cleared;
        bool bar;
    };
    // Stages 10 and 20 are the special ones here. Stage 11 has no bar in either state, so a
    // missing bar there does not come from a clear.
    const BarCase cases[] = {{10, false, true},  {10, true, false}, {20, false, true},
                             {11, false, false}, {11, true, false}, {1, false, false}};
    OpenMap();
    for (const BarCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.stage) + (c.cleared ? " cleared" : ""));
        Prefs().SetInt("Level " + std::to_string(c.stage), c.cleared ? 1 : 0);
        StartScreen()->UpdateStageNumber(c.stage);
        EXPECT_EQ(Named("Heart Reward Bar")->ActiveSelf(), c.bar);
        EXPECT_EQ(Named("Stage Title")->GetComponent<engine::Text>()->text, "Stage " + std::to_string(c.stage));
    }
}

TEST_F(StartControllerTest, StarsShowTheSavedBestAsEarnedAndTheRestAsSlots) {
    OpenMap();
    // With 2 saved, i = 0 and 1 are earned and i = 2 is a slot. The objects are named from 1,
    // hence the i + 1. The values 0 and 3 cover the two ends.
    for (int saved : {0, 2, 3}) {
        StartScreen()->UpdateStageStar(saved);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(Named("Stage Star " + std::to_string(i + 1))->GetComponent<engine::Image>()->sprite,
                      i < saved ? "clearStar" : "unclearStar")
                << saved << " saved, star " << i + 1;
    }
}

// The order is default, maldives, goldrush. An arrow is hidden where there is no further dice on
// its side, so the default dice have only the right one and the goldrush dice only the left one.
TEST_F(StartControllerTest, TheCarouselStepsThroughTheDiceAndSavesEachChoice) {
    OpenMap();
    ASSERT_TRUE(PressNamed("Level 1"));
    EXPECT_EQ(StartController::GetCurrentDiceType(), "defaultDice") << "nothing saved";
    EXPECT_EQ(Shown(), "defaultDice");
    EXPECT_FALSE(Active("Left Arrow"));
    EXPECT_TRUE(Active("Right Arrow"));
    EXPECT_EQ(StartScreen()->rightButtonNumber, 1);

    ASSERT_TRUE(PressNamed("Right Arrow"));
    EXPECT_EQ(Shown(), "maldivesdice");
    EXPECT_EQ(Used("maldivesdice"), 1);
    EXPECT_EQ(Used("goldrushdice"), 0);
    EXPECT_TRUE(Active("Left Arrow"));
    EXPECT_TRUE(Active("Right Arrow"));
    EXPECT_TRUE(Named("Maldives In Use")->ActiveSelf());

    ASSERT_TRUE(PressNamed("Right Arrow"));
    EXPECT_EQ(Shown(), "goldrushdice");
    EXPECT_EQ(StartController::GetCurrentDiceType(), "goldrushdice");
    // Stepping on must also take back the earlier choice, otherwise both keys would hold 1 and the
    // next start would see a tie.
    EXPECT_EQ(Used("maldivesdice"), 0);
    EXPECT_FALSE(Active("Right Arrow"));
    EXPECT_TRUE(Named("Goldrush In Use")->ActiveSelf());
    EXPECT_FALSE(Named("Maldives In Use")->ActiveSelf());

    // The first step back passes the maldives dice, which saves 1 for them again. The 0 read below
    // therefore shows that the second step, to the default dice, cleared it.
    ASSERT_TRUE(PressNamed("Left Arrow"));
    ASSERT_TRUE(PressNamed("Left Arrow"));
    EXPECT_EQ(Shown(), "defaultDice");
    EXPECT_EQ(Used("maldivesdice"), 0) << "the default dice write 0 to both keys";
    EXPECT_EQ(Used("goldrushdice"), 0);
    // Used alone could not prove this, since it gives 0 for a missing key too.
    EXPECT_TRUE(Prefs().HasKey("used-goldrushdice"));
}

TEST_F(StartControllerTest, TheSavedChoiceShowsItselfWhenTheMapOpensAndTheMaldivesDiceWinATie) {
    struct SavedCase {
        int maldives, goldrush;
        const char* shown;
    };
    // Both keys are written before the scene opens, because the carousel takes its first dice from
    // them while the map comes up.
    for (const SavedCase& c :
         {SavedCase{0, 1, "goldrushdice"}, SavedCase{1, 0, "maldivesdice"}, SavedCase{1, 1, "maldivesdice"}}) {
        SCOPED_TRACE(c.shown);
        Prefs().SetInt("used-maldivesdice", c.maldives);
        Prefs().SetInt("used-goldrushdice", c.goldrush);
        OpenMap();
        EXPECT_EQ(Shown(), c.shown);
        EXPECT_EQ(StartController::GetCurrentDiceType(), c.shown);
        // In the tie 1 + 1 goes in and a sum of 1 comes out: opening the map also writes the
        // winning choice back, not just shows it.
        EXPECT_EQ(Used("maldivesdice") + Used("goldrushdice"), 1) << "at most one choice after the screen";
    }
    // The last row left the maldives dice chosen, so the default read next can only come from the
    // deletion.
    StartController::DeleteDiceRecords();
    EXPECT_EQ(StartController::GetCurrentDiceType(), "defaultDice");
}

TEST_F(StartControllerTest, TheScreenComesUpHiddenAndShowsOverTheMap) {
    OpenMap();
    StartController* start = StartScreen();
    auto* group = start->gameObject->GetComponent<engine::CanvasGroup>();
    auto* body = Named("Start Body")->GetComponent<engine::CanvasGroup>();
    EXPECT_FALSE(start->gameObject->GetComponent<engine::Animator>()->GetBool("isClicked"));
    EXPECT_EQ(group->alpha, 0);
    EXPECT_FALSE(group->blocksRaycasts);
    // While the body follows its parent groups, the hidden screen's group also governs the Start
    // Button, which is why the button is not interactable yet. ShowScreen turns this around, and
    // the checks after it mirror these.
    EXPECT_FALSE(body->ignoreParentGroups);
    EXPECT_FALSE(Named("Start Button")->GetComponent<engine::Button>()->IsInteractable());

    start->ShowScreen();
    EXPECT_EQ(group->alpha, 1);
    EXPECT_TRUE(group->interactable);
    EXPECT_TRUE(body->ignoreParentGroups);
    EXPECT_TRUE(Named("Start Button")->GetComponent<engine::Button>()->IsInteractable());
    // the dim over the map takes a touch on the map and closes the screen
    engine::Vec2 onTheMap = engine::DrawList::RectOf(Flag(5)).Center();
    // The tap is aimed at the centre of flag 5. Alpha going back to 0 shows that the start screen
    // got the touch, although a flag lies under that point.
    engine::Engine::DispatchInput([onTheMap] { engine::DrawList::Tap(onTheMap); });
    EXPECT_EQ(group->alpha, 0);
    EXPECT_TRUE(StartScreen()->heartShopCanvas) << "the start screen knows the map's heart shop";
}

} // namespace
