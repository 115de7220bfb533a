// The board items: arming from the item bar, the gold mine's exact capture and its gold, the explosive
// warehouse's lands, the counts in the store, bad stored counts, and the random item reward.
#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/services/Log.h"
#include "economy/ProductController.h"
#include "tests/special/LandKindTestKit.h"

namespace {

// Kept outside the fixture because the hook is a free function with no access to a test object.
// SetUp clears it, so no test sees the calls of another.
std::vector<std::string> shopOpenedFor;
void RecordShop(std::string_view type) { shopOpenedFor.emplace_back(type); }

// The true argument makes the count include inactive objects, so a coin that was merely hidden
// would still be counted.
int CountNamed(std::string_view name) {
    return static_cast<int>(engine::World::Get().FindAllByName(name, true).size());
}

// Arming an item marks a land by switching on its background wrapper, so the wrapper's state
// stands for the raised look.
bool Raised(Block* land) { return land->transform().Find("Background Image Wrapper")->gameObject->ActiveSelf(); }

} // namespace

class ItemControllerTest : public SpecialTest {
protected:
    void SetUp() override {
        SpecialTest::SetUp();
        shopOpenedFor.clear();
    }
    // The hook is static and outlives the test, so left in place it would go on recording shop
    // openings in the tests that follow.
    void TearDown() override { ItemController::openItemShop = nullptr; }

    void Stage(int goldMines, int warehouses) {
        LoadStage(10);
        PlainBoard();
        // Set after the stage has loaded, because loading reads the counts from the store and
        // would replace values set earlier.
        ItemController::goldMineAmount = goldMines;
        ItemController::explosiveWarehouseAmount = warehouses;
    }
    static void Arm(const char* button) { Press(Find(button)); }
};

// Lands are raised by whether they can be clicked. (1,1) already can on the plain board, (7,8) is
// made so by hand, and (2,1) stays down. The castle is left out even though it is clickable here.
TEST_F(ItemControllerTest, ArmingShowsTheGuideAndRaisesTheClickableLandsButNeverTheCastle) {
    Stage(1, 1);
    Land(7, 8)->isClickable = true;
    Castle()->isClickable = true;
    Arm("Gold Mine Button");
    EXPECT_EQ(Items()->onClickedType, "GOLD_MINE");
    EXPECT_TRUE(Find("Item Guide Canvas")->ActiveSelf());
    EXPECT_EQ(Text("Item Guide Title"), "황금 광산을 만드세요!");
    EXPECT_EQ(Text("Item Guide Description"),
              "선택한 땅을 즉시 딱뎀으로 점령하고, 그 땅의 방어력만큼 골드를 캐냅니다.");
    EXPECT_EQ(Find("Item Guide Character")->GetComponent<engine::Image>()->sprite, "goldMineIllust");
    EXPECT_TRUE(Raised(Land(1, 1)));
    EXPECT_TRUE(Raised(Land(7, 8)));
    EXPECT_FALSE(Raised(Land(2, 1)));
    EXPECT_FALSE(Raised(Castle()));
    EXPECT_EQ(
        Land(1, 1)->transform().Find("Background Image Wrapper")->gameObject->GetComponent<engine::Image>()->sprite,
        "goldMineBackgroundImage");

    Arm("Explosive Warehouse Button"); // the other button re-arms
    EXPECT_EQ(Items()->onClickedType, "EXPLOSIVE_WAREHOUSE");
    EXPECT_EQ(Text("Item Guide Title"), "화약고를 터뜨리세요!");
    EXPECT_EQ(Text("Item Guide Description"), "선택한 땅과 그 가로줄과 세로줄을 폭파시켜 즉시 딱뎀으로 점령합니다.");
    // Arming the second item has to swap the background of lands already raised, not only the
    // guide's text.
    EXPECT_EQ(
        Land(1, 1)->transform().Find("Background Image Wrapper")->gameObject->GetComponent<engine::Image>()->sprite,
        "explosiveWarehouseBackgroundImage");

    Press(Find("Item Guide Close Button"));
    EXPECT_EQ(Items()->onClickedType, "");
    EXPECT_FALSE(Find("Item Guide Canvas")->ActiveSelf());
    EXPECT_FALSE(Raised(Land(1, 1)));
    EXPECT_EQ(ItemController::goldMineAmount, 1); // closing the guide keeps the item
    EXPECT_EQ(ItemController::explosiveWarehouseAmount, 1);
}

TEST_F(ItemControllerTest, AnItemNotHeldOpensTheShopPageInsteadOnceThereIsAShop) {
    Stage(0, 0);
    Arm("Gold Mine Button"); // no shop yet: the step is skipped
    // Without the hook the press must do nothing, and in particular must not arm an item whose
    // count is zero.
    EXPECT_EQ(Items()->onClickedType, "");
    EXPECT_FALSE(Find("Item Guide Canvas")->ActiveSelf());

    ItemController::openItemShop = &RecordShop;
    Arm("Gold Mine Button");
    Arm("Explosive Warehouse Button");
    EXPECT_EQ(shopOpenedFor, (std::vector<std::string>{"GOLD_MINE", "EXPLOSIVE_WAREHOUSE"}));
    // Opening the shop page does not arm the item either; the player has to press again after
    // buying.
    EXPECT_EQ(Items()->onClickedType, "");
}

// The defence of 12 is both the price and the pay: it is taken exactly and comes back as 12 gold.
// The capture also blanks the land's value, so the amount has to be read before that.
TEST_F(ItemControllerTest, TheGoldMineTakesTheLandExactlyAndPaysItsDefenceWithoutATurn) {
    Stage(2, 0);
    Block* land = Land(1, 1);
    land->SetBlockValue("12");
    land->blocksType = "광산"; // its reward follows the capture by 0.4 s
    int gold = Gold();
    Arm("Gold Mine Button");
    PressLand(1, 1);

    EXPECT_TRUE(land->isDestroyed);
    EXPECT_EQ(ItemController::goldMineAmount, 1);
    EXPECT_EQ(Items()->onClickedType, "");
    EXPECT_FALSE(Find("Item Guide Canvas")->ActiveSelf());
    EXPECT_TRUE(Raised(land)); // ringed alone until the gold is paid
    EXPECT_FALSE(Raised(Land(1, 2)));
    EXPECT_TRUE(Find("Gold Mine Circle")->ActiveSelf());

    Seconds(0.25f);
    EXPECT_EQ(CountNamed("Coin(Clone)"), 12); // all twelve left within 0.2 s
    // The captured mine pays its own reward later, so the cost is still 5 at 0.25 s and has
    // dropped to 4 at 0.45 s.
    EXPECT_EQ(Money()->GetCost(), 5);
    Seconds(0.2f);
    EXPECT_EQ(Money()->GetCost(), 4);
    // The coins are still on their way at 0.45 s. The gold is added once they arrive, by 0.65 s,
    // and the marks on the land go with it.
    EXPECT_EQ(Gold(), gold);
    Seconds(0.2f);
    EXPECT_EQ(Gold(), gold + 12);
    EXPECT_FALSE(Raised(land));
    EXPECT_FALSE(Find("Gold Mine Circle")->ActiveSelf());
    // An item is not an attack: no turn is counted and the castle keeps its 41.
    EXPECT_EQ(Turns(), 0);
    EXPECT_EQ(Castle()->GetBlockValue(), "41");
    EXPECT_EQ(land->GetBlockValue(), "");
    Seconds(0.3f);
    EXPECT_EQ(CountNamed("Coin(Clone)"), 0);
}

// With an item armed, a press on the castle falls through to the ordinary attack. Without a
// selected die that does nothing, and with a six it takes 41 down to 35. The item stays armed and
// unspent in both cases.
TEST_F(ItemControllerTest, TheCastleIsNeverTakenByAnItem) {
    Stage(1, 0);
    Castle()->isClickable = true;
    Arm("Gold Mine Button");
    PressLand(8, 8); // no die selected: nothing
    EXPECT_EQ(Castle()->GetBlockValue(), "41");
    EXPECT_EQ(Items()->onClickedType, "GOLD_MINE");
    SetDice({6, 1, 1, 1, 1, 1});
    Attack({1}, 8, 8); // the dice attack as usual
    EXPECT_EQ(Castle()->GetBlockValue(), "35");
    EXPECT_EQ(ItemController::goldMineAmount, 1);
    EXPECT_EQ(Items()->onClickedType, "GOLD_MINE");
}

TEST_F(ItemControllerTest, TheExplosiveWarehouseTakesTheRowAndColumnButTheCastleAndRewardsOnlyItsLand) {
    struct Case {
        const char* name;
        int x, y;
    };
    // The second case runs the blast along the castle's own row, where the castle must be passed
    // over.
    for (Case c : {Case{"row 2, column 5", 5, 2}, Case{"the castle's row", 5, 8}}) {
        SCOPED_TRACE(c.name);
        SetUp();
        Stage(0, 1);
        Block* chosen = Land(c.x, c.y);
        chosen->isClickable = true;
        chosen->blocksType = "광산";
        Land(2, c.y)->blocksType = "광산"; // blown: no reward
        // This cavalry lies in the blown column, so it must be taken without its effect on the
        // lands around it.
        Land(c.x, 6)->blocksType = "기병대";
        Land(7, c.y)->isDestroyed = true; // already taken: left alone
        Land(7, c.y)->SetBlockValue("");
        engine::GameObject* plate = Find("Board Area");
        engine::Vec3 plateRest = plate->transform.localPosition;
        int gold = Gold();

        Arm("Explosive Warehouse Button");
        PressLand(c.x, c.y);
        EXPECT_EQ(ItemController::explosiveWarehouseAmount, 0);
        for (Block* land : engine::World::Get().FindObjectsOfType<Block>(true)) {
            // The blast covers every land that shares the column or the row with the chosen one,
            // over the whole length of the board.
            bool inCross = land->posX == c.x || land->posY == c.y;
            // The land taken beforehand is left out of the comparison, since its flag was set by
            // the test and would say nothing about the blast.
            bool wasTaken = land->posX == 7 && land->posY == c.y;
            if (land->IsLastBlock()) {
                EXPECT_FALSE(land->isDestroyed);
            } else if (!wasTaken) {
                EXPECT_EQ(land->isDestroyed, inCross) << land->posX << "," << land->posY;
            }
        }
        Seconds(0.45f); // the dynamite has gone off: the board's plate shakes
        EXPECT_FALSE(plate->transform.localPosition == plateRest);
        Seconds(0.65f);
        // The shake has to end exactly at the starting place; a remainder would shift the board a
        // little further with each blast.
        EXPECT_EQ(plate->transform.localPosition, plateRest);
        // Two mines are captured, but only the chosen one pays. The cost falls from 5 to 4; a
        // second reward would make it 3.
        EXPECT_EQ(Money()->GetCost(), 4); // one mine: the chosen land's
        EXPECT_EQ(Gold(), gold);
        EXPECT_EQ(Turns(), 0);
        EXPECT_EQ(Castle()->GetBlockValue(), "41");
        EXPECT_EQ(Land(c.x, 4)->GetBlockValue(), ""); // blown, in the column
        // (6,5) lies outside both the column and the row in either case, so its defence must be
        // unchanged.
        EXPECT_EQ(Land(c.x + 1, 5)->GetBlockValue(), std::to_string(PlainDefence(c.x + 1, 5)));
        EXPECT_EQ(Land(1, 6)->GetBlockValue(), std::to_string(PlainDefence(1, 6))); // the blown cavalry halved nothing
        EXPECT_FALSE(Find("Smog X")->ActiveSelf());
        EXPECT_FALSE(Find("Dynamite Image")->ActiveSelf());
    }
}

TEST_F(ItemControllerTest, TheBlastShowsDynamiteThenSmokeAcrossTheChosenRowAndColumn) {
    Stage(0, 1);
    Land(3, 1)->isClickable = true;
    // where the lands stand before the blast shakes the board
    const engine::Vec3 chosen = Land(3, 1)->transform().Position();
    // The smoke is centred on the board, not on the chosen land: the band across takes its height
    // from the chosen land and its x from (4,4), and the band down does the reverse.
    const engine::Vec3 middle = Land(4, 4)->transform().Position();
    Arm("Explosive Warehouse Button");
    PressLand(3, 1);
    engine::GameObject* dynamite = Find("Dynamite Image");
    EXPECT_TRUE(dynamite->ActiveSelf());
    EXPECT_EQ(dynamite->GetComponent<engine::Animator>()->LastTrigger(), "start");
    EXPECT_FLOAT_EQ(dynamite->transform.Position().y, chosen.y + 10);
    // By now the dynamite has given way to the smoke, which lasts until some moment before 0.75 s.
    Seconds(0.45f);
    EXPECT_FALSE(dynamite->ActiveSelf());
    engine::GameObject* across = Find("Smog X");
    engine::GameObject* down = Find("Smog Y");
    EXPECT_TRUE(across->ActiveSelf());
    EXPECT_FLOAT_EQ(across->transform.Position().y, chosen.y);
    EXPECT_FLOAT_EQ(across->transform.Position().x, middle.x);
    EXPECT_FLOAT_EQ(down->transform.Position().x, chosen.x);
    EXPECT_FLOAT_EQ(down->transform.Position().y, middle.y);
    Seconds(0.3f);
    EXPECT_FALSE(across->ActiveSelf());
    EXPECT_NEAR(across->transform.localScale.x, 0.476f, 0.001);
}

// The counts are static and outlive the scenes, so each of the three ways out has to write them: a
// pause, the end of a scene and a quit.
TEST_F(ItemControllerTest, CountsLoadAtCreationAndAreStoredOnPauseQuitAndANewScene) {
    LoadStage(10);
    EXPECT_EQ(ItemController::goldMineAmount, 0); // a first start: no key, nothing held
    EXPECT_FALSE(Saves().Exists("GOLD_MINE"));
    ItemController::AddItemAmount("GOLD_MINE", 1);
    engine::Engine::Pause();
    EXPECT_EQ(Saves().LoadInt("GOLD_MINE"), 1);
    // A pause writes both counts, including one that is zero and had no key before.
    EXPECT_EQ(Saves().LoadInt("EXPLOSIVE_WAREHOUSE"), 0);
    engine::Engine::Resume();

    ItemController::AddItemAmount("EXPLOSIVE_WAREHOUSE", 4);
    LoadStage(3); // the stage's controller is destroyed with its scene
    EXPECT_EQ(Saves().LoadInt("EXPLOSIVE_WAREHOUSE"), 4);
    // The old scene's controller has to save before the new one loads. In the other order the new
    // stage would read the 0 stored at the pause instead of 4.
    EXPECT_EQ(ItemController::explosiveWarehouseAmount, 4);

    ItemController::SubtractItemAmount("EXPLOSIVE_WAREHOUSE", 1);
    engine::Engine::Quit();
    EXPECT_EQ(Saves().LoadInt("EXPLOSIVE_WAREHOUSE"), 3);

    // A type that is neither of the two items counts as none held.
    EXPECT_EQ(Items()->GetItemAmount("DIAMOND"), 0);
}

// A count edited up to the largest int stays at it when more is added, and never goes below zero.
TEST_F(ItemControllerTest, CountsStayWithinASavedIntAndAboveZero) {
    // Adding and subtracting are clamped rather than wrapped. With the largest int held, adding as
    // much again stays there, and taking 1 away gives one less. Subtracting a negative number
    // adds, so the last row also ends at the largest int.
    const int most = std::numeric_limits<int>::max();
    struct Case {
        int held, added, subtracted, expected;
    } cases[] = {
        {most, 1, 0, most},
        {most - 1, 5, 0, most},
        {most, most, 1, most - 1},
        {2, 0, 5, 0},
        {3, 0, std::numeric_limits<int>::min() + 1, most},
    };
    for (const Case& c : cases) {
        // The counts are static, so no stage is needed here and each row simply overwrites the
        // previous result.
        ItemController::goldMineAmount = c.held;
        ItemController::AddItemAmount("GOLD_MINE", c.added);
        ItemController::SubtractItemAmount("GOLD_MINE", c.subtracted);
        EXPECT_EQ(ItemController::goldMineAmount, c.expected) << c.held << " + " << c.added << " - " << c.subtracted;
    }
}

TEST_F(ItemControllerTest, AFreshRunReadsTheStoreAndAMissingKeyLeavesItsCount) {
    Saves().SaveInt("EXPLOSIVE_WAREHOUSE", 3);
    ItemController::goldMineAmount = 2; // no key for it
    LoadStage(4);
    EXPECT_EQ(ItemController::explosiveWarehouseAmount, 3);
    // Only a key that exists replaces its count. The 2 set in memory stays, while the warehouse
    // count comes from the store.
    EXPECT_EQ(ItemController::goldMineAmount, 2);
    EXPECT_EQ(Text("Gold Mine Amount"), "0"); // the bar shows the counts from the next frame on
    Frames(1);
    EXPECT_EQ(Text("Gold Mine Amount"), "2");
    EXPECT_EQ(Text("Explosive Warehouse Amount"), "3");
}

// A bad entry is read as zero but not repaired, so what was stored stays until the player gains an
// item of that kind.
TEST_F(ItemControllerTest, AStoredCountThatIsNotACountReadsAsZeroWithOneLineAndIsKept) {
    struct Case {
        const char* name;
        void (*store)();
        const char* logged;
    };
    const Case CASES[] = {
        {"negative", [] { Saves().SaveInt("GOLD_MINE", -3); }, "GOLD_MINE holds -3"},
        {"a list",
         [] {
             Saves().SaveList("GOLD_MINE", {"1", "2"});
         },
         "\"GOLD_MINE\" holds a list"},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        SetUp();
        c.store();
        Saves().SaveInt("EXPLOSIVE_WAREHOUSE", 2);
        LoadStage(4);
        EXPECT_EQ(ItemController::goldMineAmount, 0);
        // The bad entry concerns its own key only; the other count still loads.
        EXPECT_EQ(ItemController::explosiveWarehouseAmount, 2);
        auto lines = engine::Log::Lines();
        // Counts the log lines that name the key, so that a second report of the same entry fails
        // the test as well.
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [](const std::string& l) { return l.find("GOLD_MINE") != std::string::npos; }),
                  1);
        EXPECT_TRUE(engine::Log::Contains(c.logged));

        Arm("Gold Mine Button"); // nothing to arm
        EXPECT_EQ(Items()->onClickedType, "");
        engine::Engine::Pause();
        engine::Engine::Resume();
        // A pause normally writes every count. The zero that stands in for a bad entry must not be
        // written, or it would erase what was there.
        EXPECT_FALSE(Saves().LoadInt("GOLD_MINE") == std::optional<int32_t>(0)); // still what was there

        // A gain starts from the zero that was read, so 0 + 1 is stored and the entry is an
        // ordinary count from then on.
        ItemController::AddItemAmount("GOLD_MINE", 1); // a purchase writes over it
        engine::Engine::Pause();
        EXPECT_EQ(Saves().LoadInt("GOLD_MINE"), 1);
        engine::Engine::Resume();
    }
}

TEST_F(ItemControllerTest, ARewardDrawGivesExactlyOneItemAndNamesIt) {
    LoadStage(4);
    bool seen[2] = {false, false};
    // Fixed seeds make the draws repeatable, and sixteen of them are enough for both items to turn
    // up, which the last check requires.
    for (uint64_t seed = 1; seed <= 16; ++seed) {
        engine::Random::Seed(seed);
        // The counts grow from one draw to the next, so each draw is judged by the difference it
        // makes.
        int mines = ItemController::goldMineAmount, warehouses = ItemController::explosiveWarehouseAmount;
        Items()->GetReward(5);
        int gainedMines = ItemController::goldMineAmount - mines;
        int gainedWarehouses = ItemController::explosiveWarehouseAmount - warehouses;
        EXPECT_EQ(gainedMines + gainedWarehouses, 1);
        // The announcement chooses its picture by this name, so it has to match the item that was
        // really added.
        EXPECT_EQ(ProductController::rewardType, gainedMines ? "goldMine" : "explosiveWarehouse");
        seen[gainedMines ? 0 : 1] = true;
    }
    EXPECT_TRUE(seen[0] && seen[1]);
}
