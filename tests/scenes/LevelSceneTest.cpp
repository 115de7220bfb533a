// The stage scenes as built: named objects, touch routing, layout on the screen, registry, seeds.
#include "engine/ui/DrawList.h"
#include "scenes/SceneKit.h"
#include "tests/core/StageTestKit.h"

namespace {

// The lookup takes in inactive objects, so a popup that starts hidden still counts as there. The
// test prints the name that is missing, and a renamed object has to be renamed here too.
const char* const NAMED_OBJECTS[] = {
    "Main Canvas", "Dices", "Dice (1)", "Dice (6)", "Money Area", "Money Text", "Cost Text", "Cost Icon",
    "Attack Power Text", "Attack Gage", "Turn", "Stage Intro", "Stage Number", "Ddack", "Dem", "Army Image",
    "Wizard Image", "Right Area", "No Diamond Popup", "No Diamond Close Button", "Pause Button", "Resume Button",
    "Retry Button", "Map Button", "Home Button", "Dice Ad Button", "Block(Clone)", "Background Image",
    "Background Image Wrapper", "Last Block Oval",
};

// Works in screen pixels, which is what lets the result serve directly as the point of a touch.
engine::Vec2 CentreOf(engine::GameObject* object) { return engine::DrawList::RectOf(object).Center(); }

// A missing object is recorded as a failure under its name and gives an empty rectangle at the
// origin, so the caller goes on to its other checks instead of reading through null.
engine::ScreenRect RectOf(const std::string& name) {
    engine::GameObject* object = engine::World::Get().FindIncludingInactive(name);
    EXPECT_NE(object, nullptr) << name;
    return object ? engine::DrawList::RectOf(object) : engine::ScreenRect{};
}

// Edges count as inside: a rectangle that touches the border, or equals the outer one, passes.
bool Inside(const engine::ScreenRect& inner, const engine::ScreenRect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

// The comparisons are strict, so two rectangles that only share an edge do not overlap. With x 0
// and width 10 against x 10, the test 10 < 10 fails and the answer is false.
bool Overlap(const engine::ScreenRect& a, const engine::ScreenRect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Where a drawn object comes in the frame's drawing order; -1 when it is not drawn.
int DrawIndex(const std::vector<engine::DrawItem>& items, const engine::GameObject* object) {
    // The list is in drawing order, so a larger index lies on top. The first match wins if an
    // object is listed more than once.
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].object == object) return static_cast<int>(i);
    return -1;
}

// The mats the stage background paints, in screen pixels, y up.
constexpr engine::ScreenRect BOARD_MAT{120, 34, 760, 760};
// The board mat ends at x 880 and this one starts at 990, which leaves a strip 110 pixels wide
// between them.
constexpr engine::ScreenRect RIGHT_MAT{990, 34, 760, 760};

// The object only supplies the point. The touch is sent to the screen there, so whatever takes
// touches at that spot receives it, and a cover or a dead button shows up as it would in play.
void Tap(engine::GameObject* object) {
    engine::Vec2 at = CentreOf(object);
    engine::Engine::DispatchInput([at] { engine::DrawList::Tap(at); });
}

}  // namespace

class LevelSceneTest : public StageTest {};

TEST_F(LevelSceneTest, EveryNamedObjectIsThere) {
    for (const char* scene : {"Level", "Tutorial"}) {
        SCOPED_TRACE(scene);
        // The loop variable is a plain character pointer; wrapping the literal in std::string
        // makes this a comparison of text and not of addresses.
        LoadStage(scene == std::string("Level") ? 6 : 1, scene);
        for (const char* name : NAMED_OBJECTS)
            EXPECT_NE(engine::World::Get().FindIncludingInactive(name), nullptr) << name;
        for (int n = 1; n <= 6; ++n) {
            // The picture is looked up by position and the number by name, so the picture has to
            // stay the first child of its die.
            engine::Transform& die = Die(n)->transform();
            EXPECT_EQ(die.GetChild(0)->gameObject->name, "Image");
            EXPECT_NE(die.Find("Number Text"), nullptr);
        }
    }
}

TEST_F(LevelSceneTest, RegistryPointsIntoTheStage) {
    LoadStage(3);
    auto& world = engine::World::Get();
    // Each registry entry is compared by address with the object found in the loaded world, so an
    // entry that still pointed at another stage's controller would fail.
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
    // Two sixes make exactly 12, so the attack below is a perfect hit, which the later counts of
    // dice and gold depend on.
    Land(1, 1)->SetBlockValue("12");
    Tap(Die(1)->gameObject);
    Tap(Die(2)->gameObject);
    EXPECT_EQ(Gage()->gageNum, 12);
    Tap(Land(1, 1)->gameObject);
    // The capture is looked at one frame after the touch, once the engine has stepped.
    Frames(1);
    EXPECT_TRUE(Land(1, 1)->isDestroyed);

    Tap(Die(2)->gameObject);  // used up: nothing takes the touch
    EXPECT_FALSE(Die(2)->CheckIsClicked());
    // Two dice were spent and the perfect hit gave one back, so one is still used. The assertion
    // stops the test here, because the reroll below would prove nothing with no die used.
    ASSERT_EQ(UsedDice(), 1);
    Tap(engine::World::Get().Find("Money Area"));
    EXPECT_EQ(UsedDice(), 0);
    // The stage starts with 25 gold, the perfect hit adds 1 and the reroll costs 5, which leaves
    // 21.
    EXPECT_EQ(Gold(), 26 - 5);
}

TEST_F(LevelSceneTest, BoardAndPanelsFitTheScreenSideBySide) {
    for (int stage : {2, 10}) {
        SCOPED_TRACE("stage " + std::to_string(stage));
        LoadStage(stage);
        Frames(1);
        // Collects the furthest right edge of any land. The panels are measured against it
        // afterwards, so the loop over the lands has to come first.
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
            // Starting beyond the rightmost land is what keeps a panel off the board, whatever its
            // height on the screen.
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
    // The first element is spelled out as a pair because the others are bare braces and take their
    // type from it. Numbers and booleans come back from ScriptProperty as text, hence "1" and
    // "true".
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
    // The return value tells whether the object knows the property: a land has a type and a die
    // does not.
    EXPECT_FALSE(Die(2)->ScriptProperty("type", value));
}

TEST_F(LevelSceneTest, TheSameSeedPlaysTheSameStage) {
    auto play = [this](uint64_t seed) {
        // SetUp runs again for every play, so the second run does not start from the world the
        // first one left behind.
        SetUp();
        // Seeding comes before the load, so that the numbers drawn while the stage is built follow
        // the seed as well as those drawn by the attack.
        engine::Random::Seed(seed);
        LoadStage(13);
        Attack({1, 2, 3}, 1, 1);
        // The result is one string holding each land's type and value and then the dice, so a
        // single difference anywhere makes two plays unequal.
        std::string board;
        for (Block* land : engine::World::Get().FindObjectsOfType<Block>(true))
            board += land->GetBlockType() + ":" + land->GetBlockValue() + " ";
        for (const std::string& number : DiceNumbers()) board += number + " ";
        return board;
    };
    EXPECT_EQ(play(42), play(42));
    // Without this check a stage that ignored the seed altogether would pass the one above.
    EXPECT_NE(play(42), play(43));
}

TEST_F(LevelSceneTest, TheBoardSitsInTheMiddleOfItsMatForEveryWidth) {
    struct Case {
        int level;
        const char* scene;
        int width;
    };
    // The levels are picked so that the widths run from 3 to 8, one case for each.
    for (Case c : {Case{1, "Tutorial", 3}, {3, "Level", 4}, {5, "Level", 5}, {7, "Level", 6}, {9, "Level", 7},
                   {10, "Level", 8}}) {
        SCOPED_TRACE(std::string(c.scene) + " " + std::to_string(c.level));
        SetUp();
        LoadStage(c.level, c.scene);
        // The castle's neighbours are looked up below by this width, so a wrong one ends the test
        // before those lookups.
        ASSERT_EQ(BlockController::boardWidth, c.width);
        // The box starts inside out, so the first land replaces all four edges and the others can
        // only widen it.
        float left = 1e9f, bottom = 1e9f, right = -1e9f, top = -1e9f;
        for (Block* land : engine::World::Get().FindObjectsOfType<Block>(true)) {
            engine::ScreenRect r = engine::DrawList::RectOf(land->gameObject);
            left = std::min(left, r.x);
            bottom = std::min(bottom, r.y);
            right = std::max(right, r.x + r.w);
            top = std::max(top, r.y + r.h);
        }
        // The mat's centre is 120 + 380 = 500 across and 34 + 380 = 414 up; the board may be off
        // by at most one pixel either way.
        EXPECT_NEAR((left + right) / 2, BOARD_MAT.x + BOARD_MAT.w / 2, 1);
        EXPECT_NEAR((bottom + top) / 2, BOARD_MAT.y + BOARD_MAT.h / 2, 1);
        // the castle's picture stays in its own cell, off its neighbours' numbers, at rest and once taken
        Block* leftOfIt = Land(c.width - 1, c.width);
        // The castle stands at the highest column and row. Since y points up, one row less is the
        // land under it.
        Block* below = Land(c.width, c.width - 1);
        // The distance between two neighbouring centres is the size of one cell, gaps included.
        // The cell is then a square of that size around the castle's centre.
        float pitch = CentreOf(Castle()->gameObject).x - CentreOf(leftOfIt->gameObject).x;
        engine::Vec2 middle = CentreOf(Castle()->gameObject);
        engine::ScreenRect cell{middle.x - pitch / 2, middle.y - pitch / 2, pitch, pitch};
        engine::GameObject* castle = Castle()->backgroundImage.Get()->gameObject;
        // The order matters: at rest comes first, because the call for the second pass changes the
        // castle and nothing here undoes it.
        for (bool taken : {false, true}) {
            SCOPED_TRACE(taken ? "taken" : "at rest");
            if (taken) Castle()->MakeNextBlockClickable(); // what a capture of the castle does to its picture
            EXPECT_TRUE(Inside(engine::DrawList::RectOf(castle), cell));
            for (Block* neighbour : {leftOfIt, below})
                EXPECT_FALSE(Overlap(engine::DrawList::RectOf(castle),
                                     engine::DrawList::RectOf(neighbour->blockText.Get()->gameObject)));
        }
        // the lands recorded where they stand once the board is in place
        EXPECT_NEAR(Block::firstBlockPosition.x, Land(1, 1)->transform().Position().x, 0.01f);
        EXPECT_NEAR(Block::lastBlockPosition.y, Castle()->transform().Position().y, 0.01f);
    }
}

TEST_F(LevelSceneTest, EveryLandShowsItsTileUnderItsOtherPictures) {
    LoadStage(5);
    Frames(1);
    std::vector<engine::DrawItem> items = engine::DrawList::Build();
    for (Block* land : engine::World::Get().FindObjectsOfType<Block>(true)) {
        SCOPED_TRACE(std::to_string(land->posX) + "," + std::to_string(land->posY));
        engine::Transform* tile = land->transform().Find("Land Tile");
        ASSERT_NE(tile, nullptr);
        int tileAt = DrawIndex(items, tile->gameObject);
        // A tile that is not drawn gives -1, and every drawn picture would then seem to lie above
        // it, so the test stops here.
        ASSERT_GE(tileAt, 0);
        for (const char* above : {"Background Image", "Special Block Image", "Block Text"}) {
            int at = DrawIndex(items, land->transform().Find(above)->gameObject);
            // Pictures that a land does not show have the index -1 and are passed over; only those
            // drawn must come after the tile.
            if (at >= 0) {
                EXPECT_GT(at, tileAt) << above;
            }
        }
    }
}

// A plate lies under a number wherever it would not read on its tile: the number reads on the plate, and the
// plate is a shade of the land's own tile, so lands on different tiles have plates of their own. Boards of every
// kind of land, at rest and once the lands around a taken one have changed their tiles and number colours.
TEST_F(LevelSceneTest, ANumberOnAPlateReadsOnItAndThePlateFollowsItsTile) {
    // One plate seen on some board, with the tile it lay on. They are gathered across all levels
    // so that tiles which do not share a board are compared too.
    struct Plated {
        std::string tile;
        engine::Color plate;
    };
    std::vector<Plated> plated;
    // Adds to the shared list through a reference, so the boards at rest and the boards after an
    // attack end up in the same comparison.
    auto check = [&plated] {
        for (Block* land : engine::World::Get().FindObjectsOfType<Block>(true)) {
            SCOPED_TRACE(land->GetBlockType() + " " + std::to_string(land->posX) + "," + std::to_string(land->posY));
            engine::Text* number = land->blockText.Get();
            auto* plate = land->transform().Find("Number Plate")->gameObject->GetComponent<engine::Image>();
            // A plate that is switched off means the number stands directly on its tile, and there
            // is nothing to measure.
            if (!plate->enabled) continue;
            EXPECT_FALSE(number->text.empty());
            // Only the colour of the number is judged: its alpha is set to 1, so a faded number
            // does not change the contrast.
            engine::Color opaque(number->color.r, number->color.g, number->color.b, 1);
            EXPECT_GE(scenekit::ContrastRatio(opaque, plate->color), 4.5);
            // The plate has to grow with its text, at 11 units a character: "12" needs more than
            // 22. The size counts bytes, which equals characters for plain digits.
            EXPECT_GT(plate->transform().size.x, 11.0f * float(number->text.size()));
            plated.push_back({land->backgroundImage.Get()->ShownSprite(), plate->color});
        }
    };
    for (int level : {10, 15, 17}) {
        SCOPED_TRACE(level);
        SetUp();
        LoadStage(level);
        Frames(1);
        check();
        // A land worth 1 falls to the first die's six, which takes it and changes the lands around
        // it for the second check.
        Land(1, 1)->SetBlockValue("1");
        SetDice({6, 1, 1, 1, 1, 1});
        Attack({1}, 1, 1);
        Seconds(1);
        check();
    }
    ASSERT_FALSE(plated.empty()) << "no land needed a plate: the check saw nothing";
    // Every plate meets every other, itself included, and pairs on the same tile are skipped
    // because they may share a colour.
    for (const Plated& a : plated)
        for (const Plated& b : plated)
            if (a.tile != b.tile) {
                EXPECT_NE(a.plate, b.plate) << a.tile << " and " << b.tile << " share a plate";
            }
}

TEST_F(LevelSceneTest, APerfectHitStampsItsLandAboveTheLandsDrawnAfterIt) {
    LoadStage(3);
    SetDice({6, 1, 1, 1, 1, 1});
    Land(1, 1)->SetBlockValue("6");
    Attack({1}, 1, 1);
    // The stamp is looked at shortly after the hit, while it is showing; the assertion below fails
    // if this wait no longer falls within that time.
    Seconds(0.2f);
    engine::GameObject* stamp = Land(1, 1)->ddackBody.Get();
    ASSERT_TRUE(stamp->ActiveInHierarchy());
    EXPECT_TRUE(Inside(engine::DrawList::RectOf(stamp), engine::DrawList::RectOf(Land(1, 1)->gameObject)));
    std::vector<engine::DrawItem> items = engine::DrawList::Build();
    int stampAt = DrawIndex(items, stamp);
    ASSERT_GE(stampAt, 0);
    int stampOrder = engine::Canvas::SortingOrderOf(stamp);
    // Parts on a higher sorting order than the stamp are left out. The rest must be drawn before
    // it, and a part that is not drawn passes because its index is -1.
    for (Block* land : engine::World::Get().FindObjectsOfType<Block>(true))
        for (engine::Transform* part : land->transform().Children())
            // a land's tooltip and sweeps are meant to lie over the whole board
            if (part->gameObject != stamp && engine::Canvas::SortingOrderOf(part->gameObject) <= stampOrder) {
                EXPECT_LT(DrawIndex(items, part->gameObject), stampAt) << part->gameObject->name;
            }
}

TEST_F(LevelSceneTest, PanelsHoldTheirControlsAndTheStageControlsKeepApart) {
    LoadStage(10);
    struct Panel {
        const char* panel;
        std::vector<const char*> contents;
    };
    for (const Panel& p : {Panel{"Pause Panel", {"Pause Title", "Stage Text", "Resume Button", "Retry Button", "Map Button",
                                                 "Home Button"}},
                           Panel{"No Dice No Coin Panel", {"No Dice No Coin Text", "Dice Ad Button"}},
                           Panel{"No Diamond Panel", {"No Diamond Text", "No Diamond Close Button"}}}) {
        // RectOf finds inactive objects as well, so the panels are measured without being opened.
        engine::ScreenRect panel = RectOf(p.panel);
        for (const char* item : p.contents) EXPECT_TRUE(Inside(RectOf(item), panel)) << p.panel << ": " << item;
    }

    std::vector<std::string> controls = {"Money Panel", "Attack Power Panel", "Turn Panel", "Attack Gage Panel",
                                         "Money Area", "Pause Button"};
    // With the six dice there are twelve controls, which the loops below compare two by two.
    for (int n = 1; n <= 6; ++n) controls.push_back("Dice (" + std::to_string(n) + ")");
    // the pause button keeps clear of both mats and of the screen's edges
    engine::ScreenRect pause = RectOf("Pause Button");
    EXPECT_FALSE(Overlap(pause, RIGHT_MAT));
    EXPECT_FALSE(Overlap(pause, BOARD_MAT));
    EXPECT_TRUE(Inside(pause, {0, 0, float(LAYOUT_WIDTH), float(LAYOUT_HEIGHT)}));
    for (size_t i = 0; i < controls.size(); ++i) {
        // The pause button is the one control that lives outside the right mat, as checked just
        // above.
        if (controls[i] != "Pause Button") {
            EXPECT_TRUE(Inside(RectOf(controls[i]), RIGHT_MAT)) << controls[i];
        }
        // Starting at i + 1 compares each pair once and keeps a control from being compared with
        // itself, which would count as an overlap.
        for (size_t j = i + 1; j < controls.size(); ++j)
            EXPECT_FALSE(Overlap(RectOf(controls[i]), RectOf(controls[j]))) << controls[i] << " / " << controls[j];
    }
}
