#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "engine/render/Camera.h"
#include "engine/richtext/RichText.h"
#include "engine/services/Log.h"
#include "engine/ui/DrawList.h"
#include "tests/tutorial/TutorialTestKit.h"

namespace {

// (x − x/across, y + y/up) of an object: where the arrow stands to point at it.
engine::Vec3 ArrowSpot(engine::GameObject* o, float across, float up) {
    // With across 3 and up 5, an object at (300, 200) gives (200, 240).
    engine::Vec3 p = o->transform.Position();
    return {p.x - p.x / across, p.y + p.y / up, 0};
}

TEST_F(TutorialTest, TheIntroLeadsToTheMainBoxWhoseFirstLineIsTurnOne) {
    EXPECT_TRUE(Named("Intro Canvas")->ActiveInHierarchy());
    EXPECT_FALSE(Named("Tutorial Guide Canvas")->ActiveInHierarchy());
    Start();
    EXPECT_FALSE(Named("Intro Canvas")->ActiveInHierarchy());
    EXPECT_EQ(Turn(), 1);
    EXPECT_TRUE(Named("Main Dialogue Container")->ActiveInHierarchy());
    // the re-roll area lets touches through until it is asked for
    EXPECT_FALSE(Named("Money Area")->GetComponent<engine::Image>()->raycastTarget);
}

TEST_F(TutorialTest, TurnTwoRunsTwiceAndShowsTheGuideBoxOnTheCastle) {
    Start();
    Advance();
    EXPECT_EQ(Turn(), 2);
    EXPECT_FALSE(Named("Main Dialogue Container")->ActiveSelf());
    EXPECT_TRUE(Named("Sub Dialogue Container")->ActiveInHierarchy());
    EXPECT_FALSE(Script()->isOver);
    EXPECT_EQ(Script()->tutorialDialogueController->currentLine, 2);
    // the castle is raised above the dim and the oval goes round it
    engine::Vec3 castle = BlockController::lastBlock->transform.Position();
    EXPECT_TRUE(BlockController::lastBlock->GetComponent<engine::Canvas>()->overrideSorting);
    EXPECT_EQ(BlockController::lastBlock->GetComponent<engine::Canvas>()->sortingOrder, 102);
    EXPECT_EQ(Alpha("Oval"), 1);
    EXPECT_EQ(Named("Oval")->transform.Position(), engine::Vec3(castle.x, castle.y + 10, 0));
    // The box is placed by shares of the castle's own position: a castle at (400, 500) puts it at
    // (680, 400).
    EXPECT_EQ(Named("Sub Dialogue Container")->transform.Position(),
              engine::Vec3(1.7f * castle.x, castle.y - castle.y / 5, 0));
}

TEST_F(TutorialTest, AtTurnSevenOnlyTheFirstDieAndThenTheFirstLandTakeTheTouch) {
    Start();
    PlayTo(7);
    engine::GameObject* arrow = Named("Mint Arrow");
    EXPECT_EQ(Alpha("Sub Dialogue Container"), 0);
    EXPECT_EQ(Alpha("Toast"), 1);
    EXPECT_FALSE(Named("Panel Setting")->ActiveSelf());
    // Advance stops waiting after 120 frames, so it returns even though the turn stays at 7.
    Advance();
    EXPECT_EQ(Turn(), 7); // the key cannot skip the attack
    // The wrong die is tried before the right one, while a choice is still open.
    SelectDie(2);
    EXPECT_FALSE(Die(2)->CheckIsClicked());
    SelectDie(1);
    EXPECT_TRUE(Die(1)->CheckIsClicked());
    SelectDie(1); // the die is now untouchable: it stays chosen
    EXPECT_TRUE(Die(1)->CheckIsClicked());
    Frames(1);
    engine::Vec3 spot = ArrowSpot(Land(1, 1)->gameObject, 3, 5);
    // The tolerance is the ten units of the bobbing plus a little for rounding.
    EXPECT_NEAR(arrow->transform.Position().x, spot.x, 10.01f); // it bobs from there
    EXPECT_NEAR(arrow->transform.Position().y, spot.y, 10.01f);
    PressLand(1, 1);
    Frames(2);
    EXPECT_EQ(Turn(), 8);
    EXPECT_EQ(Defence(1, 1), 7);
    EXPECT_EQ(Alpha("Sub Dialogue Container"), 1);
    EXPECT_TRUE(TutorialDialogueController::isClickable);
}

// The pair holds the two dice in the order they are chosen.
class TurnElevenOrder : public TutorialTest, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(TurnElevenOrder, BothDiceInEitherOrderFadeTheirArrowsAndThenPointAtTheFirstLand) {
    auto [first, second] = GetParam();
    Start();
    PlayTo(11);
    // Two dice are wanted at this turn, so the arrow has a clone. This must be an ASSERT, as the
    // next line dereferences the object.
    ASSERT_NE(Named("Mint Arrow(Clone)"), nullptr);
    EXPECT_EQ(Named("Mint Arrow(Clone)")->transform.Parent()->gameObject->name, "Guide Item");
    Advance();
    EXPECT_EQ(Turn(), 11); // the hidden box cannot be advanced past the attack either

    SelectDie(first);
    Seconds(0.3f);
    // The original arrow belongs to die 2 and the clone to die 3, so the order of choice decides
    // which one fades first.
    const char* firstArrow = first == 2 ? "Mint Arrow" : "Mint Arrow(Clone)";
    const char* secondArrow = first == 2 ? "Mint Arrow(Clone)" : "Mint Arrow";
    EXPECT_EQ(Alpha(firstArrow), 0);
    EXPECT_EQ(Alpha(secondArrow), 1);
    // The first choice only fades an arrow; the clone has to outlive it, whichever arrow that was.
    EXPECT_NE(Named("Mint Arrow(Clone)"), nullptr);

    SelectDie(second);
    Frames(1);
    // Once both dice are chosen one arrow is enough: the clone goes within a frame and the
    // original is visible again, even if it had faded out first.
    EXPECT_EQ(Named("Mint Arrow(Clone)"), nullptr);
    EXPECT_EQ(Alpha("Mint Arrow"), 1);
    EXPECT_TRUE(Land(1, 1)
                    ->gameObject->transform.Find("Background Image")
                    ->gameObject->GetComponent<engine::Button>()
                    ->interactable);
    PressLand(1, 1);
    Frames(2);
    EXPECT_EQ(Turn(), 12);
    EXPECT_TRUE(Land(1, 1)->isDestroyed);
}

INSTANTIATE_TEST_SUITE_P(Orders, TurnElevenOrder, ::testing::Values(std::pair{2, 3}, std::pair{3, 2}));

TEST_F(TutorialTest, TheRerollOfTurnNineteenRollsNoDieAndTurnTwentyRollsThem) {
    Start();
    // PlayTo would press the money area itself on the way past turn 19, so it has to stop here for
    // the test to make that press.
    PlayTo(19);
    EXPECT_TRUE(Named("Money Area")->GetComponent<engine::Image>()->raycastTarget);
    int used = UsedDice();
    ASSERT_EQ(used, 5); // 1 to 5 are spent; 6 came back at turn 17
    int gold = Gold();
    Press(Named("Money Area"));
    EXPECT_EQ(Gold(), gold - 5);
    // The press takes the 5 gold and moves the turn at once, but the count of used dice must not
    // change until the frame after it.
    EXPECT_EQ(UsedDice(), used);
    EXPECT_EQ(Turn(), 20);
    Frames(1);
    EXPECT_EQ(UsedDice(), 0);
}

TEST_F(TutorialTest, TheLastTurnsSayTheFinalLineAndHandTheStageBack) {
    Start();
    PlayTo(23);
    auto* main = Named("Main Dialogue Container")->GetComponent<TutorialDialogueController>();
    EXPECT_EQ(main->textMesh->Markup(), NewTutorialController::FINAL_LINE);
    EXPECT_FALSE(Named("Sub Dialogue Container")->ActiveSelf());
    EXPECT_EQ(Alpha("Main Dialogue Container"), 1);
    Advance();
    EXPECT_EQ(Turn(), 24);
    EXPECT_FALSE(Named("Tutorial Guide Canvas")->ActiveSelf());
    for (int n = 1; n <= 6; ++n)
        EXPECT_TRUE(
            Die(n)->gameObject->transform.Find("Image")->gameObject->GetComponent<engine::Button>()->interactable)
            << n;
    EXPECT_FALSE(Named("Level Left Area")->GetComponent<engine::Canvas>()->overrideSorting);
    EXPECT_FALSE(Named("Status")->GetComponent<engine::Canvas>()->overrideSorting);
    EXPECT_FALSE(Named("Money Area")->GetComponent<engine::Canvas>()->overrideSorting);
    // the pause button, over the guide until now, goes back under the results' banner
    EXPECT_LT(Named("Top Canvas")->GetComponent<engine::Canvas>()->sortingOrder,
              Named("Result Canvas")->GetComponent<engine::Canvas>()->sortingOrder);
}

// The pair holds a screen width and the factor expected for it.
class GuideBoxAtTurnFour : public TutorialTest, public ::testing::WithParamInterface<std::pair<int, float>> {};

TEST_P(GuideBoxAtTurnFour, StandsAtAShareOfTheCastlesXThatDependsOnTheScreensWidth) {
    auto [width, factor] = GetParam();
    EXPECT_FLOAT_EQ(NewTutorialController::GuideBoxFactor(width), factor);
    Start();
    PlayTo(3);
    // The width is changed before the advance, so that it is already in force when turn 4 places
    // the box.
    engine::Screen::width = width;
    Advance();
    ASSERT_EQ(Turn(), 4);
    engine::Vec3 castle = BlockController::lastBlock->transform.Position();
    engine::Vec3 middle = Land(2, 2)->transform().Position();
    // A castle at x = 400 puts the box at 700 on a screen 999 wide and at 740 on one 1000 wide.
    // The height comes from land (2, 2) instead.
    EXPECT_FLOAT_EQ(Named("Sub Dialogue Container")->transform.Position().x, factor * castle.x);
    EXPECT_FLOAT_EQ(Named("Sub Dialogue Container")->transform.Position().y, middle.y);
}

// The two widths lie on either side of the step between the factors.
INSTANTIATE_TEST_SUITE_P(Widths, GuideBoxAtTurnFour, ::testing::Values(std::pair{999, 1.75f}, std::pair{1000, 1.85f}));

// At every turn the guide box shows, as the screen draws it: its text inside the box and clear of its border,
// clear of the guide picture beside it; the picture whole on the screen; the box over no land.
TEST_F(TutorialTest, TheGuideBoxAtEveryTurnKeepsItsTextClearAndItsPictureWholeAndHidesNoLand) {
    const float MARGIN = 6; // screen pixels between the text and the box's edge
    Start();
    for (int turn = 2; turn <= 22; ++turn) {
        PlayTo(turn);
        SCOPED_TRACE("turn " + std::to_string(turn));
        engine::GameObject* box = Named("Sub Text Box");
        engine::GameObject* words = Named("Sub Rich Text");
        engine::GameObject* picture = Named("Sub Guider Image");
        if (!box->ActiveInHierarchy() || Alpha("Sub Dialogue Container") == 0) continue;
        engine::ScreenRect outer = engine::DrawList::RectOf(box), inner = engine::DrawList::RectOf(words);
        engine::ScreenRect guide = engine::DrawList::RectOf(picture);
        EXPECT_GE(inner.x - outer.x, MARGIN);
        EXPECT_GE(outer.x + outer.w - (inner.x + inner.w), MARGIN);
        EXPECT_GE(inner.y - outer.y, MARGIN) << "the last line on the box's bottom edge";
        EXPECT_GE(outer.y + outer.h - (inner.y + inner.h), MARGIN);
        // and every line of it is on one page
        EXPECT_EQ(words->GetComponent<engine::RichText>()->PageCount(), 1);
        bool crossesPicture = inner.x < guide.x + guide.w && guide.x < inner.x + inner.w;
        EXPECT_FALSE(crossesPicture) << "the text runs into the guide";
        EXPECT_GE(guide.x, 0);
        EXPECT_GE(guide.y, 0);
        EXPECT_LE(guide.x + guide.w, float(engine::Screen::width));
        EXPECT_LE(guide.y + guide.h, float(engine::Screen::height)) << "the guide's hat is cut by the screen's top";
        for (Block* land : engine::World::Get().FindObjectsOfType<Block>()) {
            engine::ScreenRect l = engine::DrawList::RectOf(land->gameObject);
            bool covered = outer.x < l.x + l.w && l.x < outer.x + outer.w && outer.y < l.y + l.h && l.y < outer.y + outer.h;
            EXPECT_FALSE(covered) << "the box hides the land at " << land->gameObject->transform.Position().x << ", "
                                  << land->gameObject->transform.Position().y;
        }
    }
}

// The mark in a box's corner blinks while the box waits for a touch or the advance key, and only then.
TEST_F(TutorialTest, TheContinueMarkShowsOnlyWhileABoxWaitsForTheTouchThatMovesItOn) {
    auto markAlpha = [](const char* box) {
        engine::Transform* mark = Named(box)->transform.Find("Continue Mark");
        if (!mark) return -1.0f;
        engine::GameObject* o = mark->gameObject;
        return o->ActiveInHierarchy() ? engine::CanvasGroup::EffectiveAlpha(o) * o->GetComponent<engine::Image>()->color.a
                                      : 0.0f;
    };
    // the most it shows over a blink
    auto shown = [&](const char* container) {
        float most = 0;
        for (int i = 0; i < 60; ++i) {
            Frames(1);
            most = std::max(most, markAlpha(container));
        }
        return most;
    };
    Start();
    ASSERT_GE(markAlpha("Main Dialogue Box"), 0) << "the main box has its mark";
    EXPECT_TRUE(Reading());
    EXPECT_EQ(markAlpha("Main Dialogue Box"), 0) << "not while the line is read out";
    for (int i = 0; i < 600 && Reading(); ++i) Frames(1);
    EXPECT_GT(shown("Main Dialogue Box"), 0.9f);
    PlayTo(3);
    for (int i = 0; i < 600 && Reading(); ++i) Frames(1);
    EXPECT_GT(shown("Sub Dialogue Container"), 0.9f) << "the guide box has its mark";
    // the box moves on only through the player's action: no mark
    PlayTo(7);
    EXPECT_EQ(shown("Sub Dialogue Container"), 0);
    // nor while the box takes no touch for a second after a new explanation
    PlayTo(17);
    EXPECT_EQ(markAlpha("Sub Dialogue Container"), 0);
}

} // namespace
