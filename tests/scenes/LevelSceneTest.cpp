// The stage scenes as built: named objects, touch routing, layout on the screen, registry, seeds.
#include "engine/ui/DrawList.h"
#include "tests/core/StageTestKit.h"

namespace {

const char* const NAMED_OBJECTS[] = {
    "Main Canvas", "Dices", "Dice (1)", "Dice (6)", "Money Area", "Money Text", "Cost Text", "Cost Icon",
    "Attack Power Text", "Attack Gage", "Turn", "Stage Intro", "Stage Number", "Ddack", "Dem", "Army Image",
    "Wizard Image", "Right Area", "No Diamond Popup", "No Diamond Close Button", "Pause Button", "Resume Button",
    "Retry Button", "Map Button", "Home Button", "Dice Ad Button", "Block(Clone)", "Background Image",
    "Background Image Wrapper", "Last Block Oval",
};

engine::Vec2 CentreOf(engine::GameObject* object) { return engine::DrawList::RectOf(object).Center(); }

void Tap(engine::GameObject* object) {
    engine::Vec2 at = CentreOf(object);
    engine::Engine::DispatchInput([at] { engine::DrawList::Tap(at); });
}

}  // namespace

class LevelSceneTest : public StageTest {};

TEST_F(LevelSceneTest, EveryNamedObjectIsThere) {
    for (const char* scene : {"Level", "Tutorial"}) {
        SCOPED_TRACE(scene);
        LoadStage(scene == std::string("Level") ? 6 : 1, scene);
        for (const char* name : NAMED_OBJECTS)
            EXPECT_NE(engine::World::Get().FindIncludingInactive(name), nullptr) << name;
        for (int n = 1; n <= 6; ++n) {
            engine::Transform& die = Die(n)->transform();
            EXPECT_EQ(die.GetChild(0)->gameObject->name, "Image");
            EXPECT_NE(die.Find("Number Text"), nullptr);
        }
    }
}

TEST_F(LevelSceneTest, RegistryPointsIntoTheStage) {
    LoadStage(3);
    auto& world = engine::World::Get();
    EXPECT_EQ(ControllerManager::levelLoader.Get(), world.FindObjectOfType<LevelLoader>());
    EXPECT_EQ(ControllerManager::diceController.Get(), world.FindObjectOfType<DiceController>());
    EXPECT_EQ(ControllerManager::blockController.Get(), world.FindObjectOfType<BlockController>());
    EXPECT_EQ(ControllerManager::noDiceNoCoinController.Get(), NoDiceScreen());
    EXPECT_EQ(ControllerManager::speicalBlockController.Get(), world.FindObjectOfType<SpeicalBlockController>());
    EXPECT_EQ(ControllerManager::resetDiceController.Get(), Money());
}

TEST_F(LevelSceneTest, TouchesReachDiceLandsAndTheRerollButton) {
    LoadStage(2);
    SetDice({6, 6, 1, 1, 1, 1});
    Land(1, 1)->SetBlockValue("12");
    Tap(Die(1)->gameObject);
    Tap(Die(2)->gameObject);
    EXPECT_EQ(Gage()->gageNum, 12);
    Tap(Land(1, 1)->gameObject);
    Frames(1);
    EXPECT_TRUE(Land(1, 1)->isDestroyed);

    Tap(Die(2)->gameObject);  // used up: nothing takes the touch
    EXPECT_FALSE(Die(2)->CheckIsClicked());
    ASSERT_EQ(UsedDice(), 1);
    Tap(engine::World::Get().Find("Money Area"));
    EXPECT_EQ(UsedDice(), 0);
    EXPECT_EQ(Gold(), 26 - 5);
}

TEST_F(LevelSceneTest, BoardAndPanelsFitTheScreenSideBySide) {
    for (int stage : {2, 10}) {
        SCOPED_TRACE("stage " + std::to_string(stage));
        LoadStage(stage);
        Frames(1);
        float boardRight = 0;
        for (Block* land : engine::World::Get().FindObjectsOfType<Block>(true)) {
            engine::ScreenRect r = engine::DrawList::RectOf(land->gameObject);
            EXPECT_GT(r.w, 40);
            EXPECT_GE(r.x, 0);
            EXPECT_GE(r.y, 0);
            EXPECT_LE(r.y + r.h, LAYOUT_HEIGHT);
            boardRight = std::max(boardRight, r.x + r.w);
        }
        for (const char* name : {"Dice (1)", "Dice (6)", "Money Area", "Money Text", "Turn", "Attack Gage"}) {
            engine::ScreenRect r = engine::DrawList::RectOf(engine::World::Get().Find(name));
            EXPECT_GT(r.x, boardRight) << name;
            EXPECT_LE(r.x + r.w, LAYOUT_WIDTH) << name;
            EXPECT_GE(r.y, 0) << name;
            EXPECT_LE(r.y + r.h, LAYOUT_HEIGHT) << name;
        }
    }
}

TEST_F(LevelSceneTest, ScriptsReadLandsAndDice) {
    LoadStage(3);
    std::string value;
    Block* first = Land(1, 1);
    for (auto [name, expected] : {std::pair{"type", ""}, {"clickable", "true"}, {"taken", "false"}, {"posX", "1"}, {"posY", "1"}}) {
        ASSERT_TRUE(first->ScriptProperty(name, value)) << name;
        EXPECT_EQ(value, expected) << name;
    }
    ASSERT_TRUE(Castle()->ScriptProperty("type", value));
    EXPECT_EQ(value, "마왕성");
    SelectDie(2);
    ASSERT_TRUE(Die(2)->ScriptProperty("selected", value));
    EXPECT_EQ(value, "true");
    ASSERT_TRUE(Die(2)->ScriptProperty("used", value));
    EXPECT_EQ(value, "false");
    EXPECT_FALSE(Die(2)->ScriptProperty("type", value));
}

TEST_F(LevelSceneTest, TheSameSeedPlaysTheSameStage) {
    auto play = [this](uint64_t seed) {
        SetUp();
        engine::Random::Seed(seed);
        LoadStage(13);
        Attack({1, 2, 3}, 1, 1);
        std::string board;
        for (Block* land : engine::World::Get().FindObjectsOfType<Block>(true))
            board += land->GetBlockType() + ":" + land->GetBlockValue() + " ";
        for (const std::string& number : DiceNumbers()) board += number + " ";
        return board;
    };
    EXPECT_EQ(play(42), play(42));
    EXPECT_NE(play(42), play(43));
}
