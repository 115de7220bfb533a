// The layout controller in the game's scenes: the board's scale, the home buttons and the map's header
// and footer by the screen, the background kept per stage and its won look, the numbers recoloured at the
// win, the heart-use animation, and the buttons that stop reacting while a scene is left.
#include <cmath>
#include <map>
#include <set>

#include "core/StageLinks.h"
#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/services/Log.h"
#include "progress/FlowLinks.h"
#include "scenes/HudScene.h"
#include "scenes/SceneKit.h"
#include "tests/hud/HudTestKit.h"

namespace {

using Names = UIAlignController::OBJECT_NAME;

class UIAlignControllerTest : public HudTest {
protected:
    static std::string StageBackground() { return ImageOf("Background")->sprite; }
    // Takes the world position as pixels, which holds only for objects on a canvas laid out in
    // screen pixels. Things on a camera canvas need WorldToScreenPoint first.
    static engine::Vec2 ScreenPointOf(std::string_view name) {
        engine::Vec3 at = Named(name)->transform.Position();
        return {at.x, at.y};
    }
};

TEST_F(UIAlignControllerTest, TheBoardIsScaledByItsWidth) {
    struct Case {
        int width;
        float scale;
    };
    // The scale does not simply shrink with the width: 3 gets 0.9, less than the 1.3 of 4, so
    // every width is listed with its own value.
    for (Case c : {Case{3, 0.9f}, Case{4, 1.3f}, Case{5, 1.2f}, Case{6, 1.1f}, Case{7, 1}, Case{8, 0.9f}})
        EXPECT_FLOAT_EQ(UIAlignController::BoardScale(c.width), c.scale) << c.width;
    // each width the stages have, as the stage lays out its board
    std::map<int, int> stageOfWidth;
    // emplace keeps the first stage found for a width and ignores later ones, so the loop below
    // opens one stage per width instead of all 49.
    for (int stage = 2; stage <= 50; ++stage) stageOfWidth.emplace(BlockController::GetBoardType(stage).width, stage);
    // Guards the loop below, which would check little or nothing if the stages offered few widths.
    ASSERT_GE(stageOfWidth.size(), 4u);
    for (auto [width, stage] : stageOfWidth) {
        SCOPED_TRACE("stage " + std::to_string(stage) + ", " + std::to_string(width) + " wide");
        // SetUp and TearDown are called by hand so that each width starts from a fresh engine. The
        // framework runs them once more around the whole test, so both must bear being called
        // twice in a row.
        SetUp();
        Open("Level", stage);
        EXPECT_EQ(BlockController::boardWidth, width);
        EXPECT_FLOAT_EQ(Named("Board Area")->transform.localScale.x, UIAlignController::BoardScale(width));
        // the lands took their places on the scaled board
        EXPECT_FLOAT_EQ(Block::firstBlockPosition.x, Land(1, 1)->transform().Position().x);
        TearDown();
    }
}

TEST_F(UIAlignControllerTest, AStageKeepsTheBackgroundDrawnOnItsFirstVisit) {
    Open("Level", 5);
    ASSERT_TRUE(Saves().Exists("backgroundIndexByLevel5"));
    // A missing value becomes -1 and fails the range check instead of being read as a valid index.
    int index = Saves().LoadInt("backgroundIndexByLevel5").value_or(-1);
    EXPECT_GE(index, 0);
    EXPECT_LT(index, 3);
    EXPECT_EQ(StageBackground(), "bg_play_" + std::to_string(index));
    // Each round reseeds the generator and leaves the stage through the map, so the background is
    // built anew. If it were drawn again instead of loaded, differing seeds would be likely to
    // show another one.
    for (uint64_t seed : {11u, 12u, 13u}) {
        engine::Random::Seed(seed);
        Open("Map System");
        Open("Level", 5);
        EXPECT_EQ(Layout()->backgroundImageIndex, index) << seed;
        EXPECT_EQ(StageBackground(), "bg_play_" + std::to_string(index));
    }
    EXPECT_EQ(Saves().LoadInt("backgroundIndexByLevel5"), index);

    // every background is drawn for some stage
    std::set<std::string> seen;
    // Comparing the whole set checks both ways: all three backgrounds turn up within these 28
    // stages, and no other sprite name does.
    for (int stage = 2; stage < 30; ++stage) {
        Open("Level", stage);
        seen.insert(StageBackground());
    }
    EXPECT_EQ(seen, (std::set<std::string>{"bg_play_0", "bg_play_1", "bg_play_2"}));
}

TEST_F(UIAlignControllerTest, ASavedBackgroundThatNamesNoneShowsTheFirstAndIsKept) {
    // Valid indices run from 0 to 2, so 7 stands for a damaged or outdated save. It has to be
    // written before the stage opens, because opening is when it is read.
    Saves().SaveInt("backgroundIndexByLevel6", 7);
    // Clearing first makes sure the message found below comes from this opening.
    engine::Log::ClearCapture();
    Open("Level", 6);
    EXPECT_EQ(StageBackground(), "bg_play_0");
    EXPECT_TRUE(engine::Log::Contains("\"backgroundIndexByLevel6\" 7 names no background"));
    // The fallback is for display only; the saved number is not overwritten.
    EXPECT_EQ(Saves().LoadInt("backgroundIndexByLevel6"), 7);
}

TEST_F(UIAlignControllerTest, TheWonBackgroundFadesInOverHalfASecond) {
    // Saving the index ahead takes the random draw out of the test, so the won sprite's name is
    // known: background 2 becomes "bg_play_2_done".
    Saves().SaveInt("backgroundIndexByLevel4", 2);
    Open("Level", 4);
    EXPECT_FLOAT_EQ(GroupAlpha("Won Background"), 0);
    StageLinks::UpdateBackgroundImage();
    EXPECT_EQ(ImageOf("Won Background")->sprite, "bg_play_2_done");
    Seconds(0.25f);
    // Halfway through the fade the bounds are loose, so they hold for different easing curves and
    // frame steps while still ruling out a jump straight to 1.
    EXPECT_GT(GroupAlpha("Won Background"), 0.2f);
    EXPECT_LT(GroupAlpha("Won Background"), 1);
    // 0.25 and 0.3 make 0.55 seconds, just past the half second the fade takes.
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(GroupAlpha("Won Background"), 1);
}

TEST_F(UIAlignControllerTest, AtTheWinOnlyTheUntakenOrdinaryLandsThatCannotBeAttackedAreRecoloured) {
    Open("Level", 4);
    struct Case {
        const char* what;
        int column, row;
        std::string type;
        bool taken, clickable, recoloured;
    };
    // The first case meets every condition for recolouring, and the others each give a reason to
    // be left alone. The table must be built after the stage is opened, since the castle's place
    // is read from boardWidth, which the stage sets.
    const Case cases[] = {
        {"untaken, ordinary, not clickable", 3, 3, "", false, false, true},
        {"still clickable", 2, 1, "", false, true, false},
        {"of a special type", 2, 3, "광산", false, false, false},
        {"taken", 1, 1, "", true, false, false},
        {"the castle", BlockController::boardWidth, BlockController::boardWidth, "마왕성", false, false, false},
    };
    // Any colour will do as long as it differs from UNTAKEN_NUMBER_COLOR; otherwise a recoloured
    // number could not be told from an untouched one.
    const engine::Color before(0.1f, 0.2f, 0.3f, 1);
    // The state of each land is forced here, so the result does not depend on how stage 4 sets
    // them up. All are prepared before the single call that recolours.
    for (const Case& c : cases) {
        Block* land = Land(c.column, c.row);
        land->blocksType = c.type;
        land->isDestroyed = c.taken;
        land->isClickable = c.clickable;
        land->SetNumberColor(before);
    }
    StageLinks::UpdateBlocksNumberColor();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Color now = Land(c.column, c.row)->blockText.Get()->color;
        EXPECT_EQ(now, c.recoloured ? UIAlignController::UNTAKEN_NUMBER_COLOR : before);
    }
    // The loop compares with the constant itself and would follow any change to it, so its actual
    // value is pinned here.
    EXPECT_EQ(UIAlignController::UNTAKEN_NUMBER_COLOR, engine::Color::Rgba(72, 170, 92, 255));
}

TEST_F(UIAlignControllerTest, TheHomeButtonsKeepClearOfTheCornersOfWideScreensOnly) {
    struct Case {
        int width;
        float inset;
    };
    // 1791 and 1792 sit on either side of the step: below it there is no inset, from it on the
    // inset is a fixed 180 and does not grow with the screen.
    for (Case c : {Case{1791, 0}, Case{1792, 180}, Case{2340, 180}}) {
        SCOPED_TRACE(c.width);
        SetUp();
        // The width must be set before the scene opens, because the buttons are placed as it
        // starts.
        engine::Screen::width = c.width;
        Open("Start Screen");
        for (const char* name : {"Credit Button", "Help Button"}) {
            engine::Vec2 size = Named(name)->transform.size;
            // Whole-number division is intended to match the layout: 828 / 5 is 165 and 828 / 15
            // is 55, with the remainder dropped. The same goes for the width below, where 1792 /
            // 15 is 119.
            float fromBottom = std::string(name) == "Credit Button" ? 828 / 5 : 828 / 15;
            engine::Vec2 at = ScreenPointOf(name);
            // The position is the button's centre, so half its width is taken off as well. At 2340
            // wide the right edge ends at 2340 - 156 - 180 = 2004.
            EXPECT_FLOAT_EQ(at.x, float(c.width) - size.x / 2 - float(c.width / 15) - c.inset) << name;
            EXPECT_FLOAT_EQ(at.y, size.y / 2 + fromBottom) << name;
        }
        TearDown();
    }
}

// A map with its main layer in the camera's world, a camera of half-height 3 and the border at x -6.
void BuildCameraMap() {
    LinkGame();
    engine::World& world = engine::World::Get();
    engine::GameObject* camera = world.CreateObject("Main Camera");
    camera->AddComponent<engine::Camera>()->orthographicSize = 3;
    world.CreateObject("Border Sign")->transform.localPosition = {-6, 1, 0};
    engine::GameObject* canvas = world.CreateObject("Map Canvas");
    // With the canvas in the camera's space, the positions of the header and footer can be
    // compared directly in world units.
    canvas->AddComponent<engine::Canvas>()->space = engine::CanvasSpace::Camera;
    for (const char* name : {"Header", "Footer"}) {
        engine::GameObject* group = world.CreateObject(name, canvas);
        world.CreateObject("Right", group);
        // Only the header has a left part; the footer's case below checks its right part alone.
        if (std::string(name) == "Header") world.CreateObject("Left", group);
    }
    engine::Image* start = scenekit::Picture(canvas, "Start Button", "startButtonImage", {0, -1, 0}, {1, 0.4f});
    start->gameObject->AddComponent<engine::Button>();
    AddMapHud(canvas);
}

TEST_F(UIAlignControllerTest, TheMapHeaderAndFooterArePlacedFromTheCameraAndTheBorder) {
    // Registering under the game's own name makes Open load this small map instead, until
    // RegisterGameScenes puts the real one back further down.
    engine::SceneManager::Get().Register("Map System", BuildCameraMap);
    Open("Map System");
    engine::Camera* camera = engine::Camera::Main();
    const float s = 3, r = camera->Aspect();
    // The left edge of the camera's view, less the border's x of -6, plus a fixed 0.325. With an
    // aspect of 2 it would be -6 + 6 + 0.325 = 0.325, putting the header's left part at -3.375 and
    // its right part, mirrored, at 3.375.
    const float x = -(2 * s * r) / 2 + 6 + 0.325f;
    struct Case {
        const char* path;
        engine::Vec3 at;
    };
    // Both groups have a child called "Right", so a search by name alone could return the wrong
    // one; the path goes through the group first.
    auto child = [](const char* group, const char* side) {
        return Named("Map Canvas")->transform.Find(group)->Find(side)->gameObject;
    };
    for (Case c : {Case{"Header/Left", {x - 3.7f, 1.65f, 0}}, Case{"Header/Right", {3.7f - x, 1.7f, 0}},
                   Case{"Footer/Right", {2.4f - x, -(2 * s) / 3 - 0.15f, 0}}}) {
        SCOPED_TRACE(c.path);
        std::string path(c.path);
        // "Header" and "Footer" are both six letters long, so the group is the first six
        // characters and the side starts after the slash at 7. A group with a longer or shorter
        // name would break this split.
        engine::Vec3 at = child(path.substr(0, 6).c_str(), path.substr(7).c_str())->transform.Position();
        EXPECT_NEAR(at.x, c.at.x, 1e-4);
        EXPECT_NEAR(at.y, c.at.y, 1e-4);
        EXPECT_NEAR(at.z, 0, 1e-4);
    }

    // the game's own map draws its header on a layer of screen pixels: the same places, as the camera shows them
    RegisterGameScenes();
    Open("Map System");
    camera = engine::Camera::Main();
    // The real map has its own camera size and border, so both are read from the scene and put
    // through the same formula.
    const float s2 = camera->orthographicSize, b = Named("Border Sign")->transform.Position().x;
    const float x2 = -(2 * s2 * camera->Aspect()) / 2 - b + 0.325f;
    // The expected place is worked out in world units and then turned into pixels, because the
    // heart bar's position is already in pixels.
    engine::Vec3 left = camera->WorldToScreenPoint({x2 - 3.7f, 1.65f, 0});
    engine::Vec2 drawn = ScreenPointOf("Heart Bar");
    EXPECT_NEAR(drawn.x, left.x, 1e-3);
    EXPECT_NEAR(drawn.y, left.y, 1e-3);
}

TEST_F(UIAlignControllerTest, LeavingASceneHoldsItsStartRetryAndNextButtons) {
    engine::SceneManager::Get().Register("Map System", BuildCameraMap);
    Open("Map System");
    FlowLinks::DeactiveStartButton();
    EXPECT_EQ(ImageOf("Start Button")->sprite, "startButtonLoadingImage");
    EXPECT_FALSE(Named("Start Button")->GetComponent<engine::Button>()->interactable);

    Open("Level", 4);
    // The button is added by hand so that the call has both a retry and a next button to hold.
    engine::Button* next = scenekit::PressButton(Named("Main Canvas"), "Next Level Button", "", {}, {10, 10});
    // Checked beforehand, so that the button being off afterwards is the work of the call.
    ASSERT_TRUE(Named("Retry Button")->GetComponent<engine::Button>()->interactable);
    FlowLinks::DeactiveStartButton();
    EXPECT_FALSE(Named("Retry Button")->GetComponent<engine::Button>()->interactable);
    EXPECT_FALSE(next->interactable);

    // elsewhere nothing is held
    Open("Tutorial", 1);
    // The tutorial has a retry button too, which shows that the choice is made by scene and not by
    // whether such a button exists.
    FlowLinks::DeactiveStartButton();
    EXPECT_TRUE(Named("Retry Button")->GetComponent<engine::Button>()->interactable);
}

TEST_F(UIAlignControllerTest, TheHeartUseAnimationWaitsHiddenAndPlaysWhenAStageTakesAHeart) {
    // The hearts and the level entries are written before the map opens, so that it finds them
    // when it starts.
    SaveHearts(5, 0);
    for (int stage = 1; stage <= 3; ++stage)
        engine::Services::Preferences().SetInt("Level " + std::to_string(stage), 1);
    Open("Map System");
    Frames(1);
    engine::GameObject* animation = Named(Names::HEART_USE_ANIMATION);
    EXPECT_FLOAT_EQ(GroupAlpha(Names::HEART_USE_ANIMATION), 0);
    EXPECT_FALSE(animation->GetComponent<engine::Animator>()->enabled);
    // Choosing the level comes first and the start button second; the asserts end the test here if
    // either press is not taken, as the checks below would then mean nothing.
    ASSERT_TRUE(PressNamed("Level 4"));
    ASSERT_TRUE(PressNamed("Start Button"));
    // No frame runs between the press and this check, so the animation has to be shown by the
    // press itself.
    EXPECT_FLOAT_EQ(GroupAlpha(Names::HEART_USE_ANIMATION), 1);
    EXPECT_TRUE(animation->GetComponent<engine::Animator>()->enabled);
    // Half a second is enough for the stage to be loaded, so the name below finds the animation
    // object of the new scene.
    Seconds(0.5f);
    EXPECT_EQ(engine::SceneManager::Get().ActiveSceneName(), "Level");
    EXPECT_FLOAT_EQ(GroupAlpha(Names::HEART_USE_ANIMATION), 0) << "the stage starts with it hidden";
}

TEST_F(UIAlignControllerTest, ATouchWhereNothingElseTakesItLetsGoOfTheDice) {
    Open("Level", 4);
    Frames(1);
    // Two dice are selected, so the touch has to let go of all of them and not just the latest.
    SelectDie(1);
    SelectDie(2);
    ASSERT_TRUE(Die(1)->CheckIsClicked());
    ASSERT_TRUE(PressNamed("Unclick Dices Area"));
    EXPECT_FALSE(Die(1)->CheckIsClicked());
    EXPECT_FALSE(Die(2)->CheckIsClicked());
    // The gauge has to fall back to 0 together with the dice; a sum left standing would no longer
    // match the selection.
    EXPECT_EQ(Gage()->gameObject->GetComponent<engine::Text>()->text, "0");
}

} // namespace
