// Lands and capture: hits, perfect hits, surplus captures, item attacks, opening neighbours, land types.
#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/ui/Image.h"
#include "tests/core/StageTestKit.h"

namespace {

// True while the trigger is still set on the object's animator; it turns false again once the look
// has ended. The named object must exist and carry an Animator, as neither is checked.
bool Fired(const char* objectName, const char* trigger) {
    engine::GameObject* object = engine::World::Get().Find(objectName);
    const auto& fired = object->GetComponent<engine::Animator>()->FiredTriggers();
    return std::find(fired.begin(), fired.end(), trigger) != fired.end();
}

// The caption a perfect hit left on the land, by its index; -1 when none shows.
int CaptionShown(Block* land) {
    // The result -1 covers two cases: the caption body is switched off, or it shows a picture that
    // is not in the land's caption list.
    engine::GameObject* body = land->ddackBody.Get();
    if (!body->ActiveSelf()) return -1;
    const std::string& sprite = body->GetComponent<engine::Image>()->sprite;
    for (size_t i = 0; i < land->ddackCaptionImages.size(); ++i)
        if (land->ddackCaptionImages[i] == sprite) return static_cast<int>(i);
    return -1;
}

}  // namespace

class LandCaptureTest : public StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        LoadStage(2);  // 4 x 4, castle at 0, no special lands
        // Fixes the defence that the sums in the tests below rely on.
        Land(1, 1)->SetBlockValue("12");
    }
};

TEST_F(LandCaptureTest, GaugeAgainstDefence) {
    // Dice numbers to select, and the state expected one frame after the attack.
    struct Case {
        const char* name;
        std::initializer_list<int> dice;  // selected from "Dice (1)" on
        const char* defenceAfter;
        bool taken;
        const char* background;
        int gold;
        int usedDice;
    };
    // Gold starts at 25 and a capture adds 1, while a mere hit adds nothing. The hit leaves 12 - 9
    // = 3. The perfect 6 + 6 spends two dice and gets one back, so one stays used; the surplus 6 +
    // 6 + 3 = 15 gets none back, so all three do.
    const Case CASES[] = {
        {"hit 9 on 12", {6, 3}, "3", false, "destroyableBlockImage", 25, 2},
        {"perfect 12 on 12", {6, 6}, "", true, "clearLandOccupiedImage", 26, 1},
        {"surplus 15 on 12", {6, 6, 3}, "", true, "clearLandImage", 26, 3},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        // GoogleTest runs SetUp once per test, so each later case has to reload the stage itself
        // to get back the gold, turns, dice and the land's 12.
        SetUp();
        SetDice({1, 1, 1, 1, 1, 1});
        int n = 1, sum = 0;
        for (int number : c.dice) {
            // The number is written straight into the die's text, before the die is selected,
            // because selecting adds that number to the gauge.
            Die(n)->diceText.Get()->text = std::to_string(number);
            SelectDie(n++);
            sum += number;
        }
        ASSERT_EQ(Gage()->gageNum, sum);
        PressLand(1, 1);
        // A capture finishes one frame after the press; without this step the used dice would
        // still include the one a perfect hit returns.
        Frames(1);

        Block* land = Land(1, 1);
        EXPECT_EQ(land->GetBlockValue(), c.defenceAfter);
        EXPECT_EQ(land->isDestroyed, c.taken);
        EXPECT_EQ(land->isClickable, !c.taken);
        EXPECT_EQ(land->backgroundImage.Get()->ShownSprite(), c.background);
        EXPECT_EQ(Gold(), c.gold);
        // An attack costs a turn whether or not the land falls, and the castle's defence goes up
        // from 0 to 1 along with it.
        EXPECT_EQ(Turns(), 1);
        EXPECT_EQ(Money()->turnText.Get()->text, "1턴");
        EXPECT_EQ(Castle()->GetBlockValue(), "1");
        EXPECT_EQ(UsedDice(), c.usedDice);
        EXPECT_EQ(Gage()->gageNum, 0);
        // The two neighbours of the corner open only if the corner was taken.
        EXPECT_EQ(Land(1, 2)->isClickable, c.taken);
        EXPECT_EQ(Land(2, 1)->isClickable, c.taken);
        // Picks out the perfect row alone: the hit takes nothing and the surplus row has three
        // used dice.
        EXPECT_EQ(Fired("Ddack", "isAnimated"), c.taken && c.usedDice == 1);
    }
}

TEST_F(LandCaptureTest, UsedDiceShowZeroAndAreInvisible) {
    // 6 + 3 = 9 stays below 12, so there is no perfect hit and both dice remain used.
    SetDice({6, 3, 1, 1, 1, 1});
    Attack({1, 2}, 1, 1);
    for (int n : {1, 2}) {
        Dice* die = Die(n);
        EXPECT_TRUE(die->IsDestroyed());
        EXPECT_FALSE(die->CheckIsClicked());
        EXPECT_EQ(die->diceText.Get()->text, "0");
        EXPECT_EQ(die->diceText.Get()->color.a, 0);
        auto* picture = die->gameObject->GetComponentInChildren<engine::Image>(true);
        EXPECT_EQ(picture->color.a, 0);
        EXPECT_FALSE(picture->raycastTarget);
    }
}

TEST_F(LandCaptureTest, PerfectHitGivesBackOneUsedDieRolledAnew) {
    SetDice({6, 6, 1, 1, 1, 1});
    SelectDie(1);
    SelectDie(2);
    PressLand(1, 1);
    EXPECT_EQ(UsedDice(), 2);  // the die comes back once the capture finishes, a frame later
    Frames(1);
    EXPECT_EQ(UsedDice(), 1);
    EXPECT_FALSE(Die(1)->IsDestroyed());  // the first used die in scene order
    EXPECT_TRUE(Die(2)->IsDestroyed());
    int rolled = Die(1)->GetCurrentNumber();
    EXPECT_GE(rolled, 1);
    EXPECT_LE(rolled, 6);
}

TEST_F(LandCaptureTest, PerfectHitCaptionRunsDdackThenDem) {
    // A single die equal to the defence is the shortest way to a perfect hit.
    SetDice({12, 1, 1, 1, 1, 1});
    EXPECT_EQ(CaptionShown(Land(1, 1)), -1);
    Attack({1}, 1, 1);
    int caption = CaptionShown(Land(1, 1));
    // An ordinary perfect hit may show a caption from 0 to 7, so only the range is checked. The
    // explosive warehouse uses 10, outside that range.
    EXPECT_GE(caption, 0);
    EXPECT_LE(caption, 7);
    EXPECT_TRUE(Fired("Ddack", "isAnimated"));
    EXPECT_FALSE(Fired("Dem", "isAnimated"));
    // The second word starts about 0.3 s after the first, and both triggers are gone about 0.3 s
    // later.
    Seconds(0.31f);
    EXPECT_TRUE(Fired("Dem", "isAnimated"));
    Seconds(0.31f);
    EXPECT_FALSE(Fired("Ddack", "isAnimated"));
    EXPECT_FALSE(Fired("Dem", "isAnimated"));
}

TEST_F(LandCaptureTest, ItemAttackTakesTheLandWithoutGoldTurnGrowthOrDie) {
    // stuck: every die used and no gold, so the late update shows the no-dice-no-coin screen
    Money()->SpendCurrentMoney(25);
    for (int n = 1; n <= 6; ++n) Die(n)->HideDice();
    Block* land = Land(1, 1);
    // Passing the land's own defence makes this an exact hit. It is still no dice attack: no gold,
    // no turn, no castle growth, and no die given back, so all six stay used.
    land->ReduceBlockGage(land->GetBlockValue(), true, false);
    // The land counts as taken at once, although its text and look change only when the delayed
    // capture finishes.
    EXPECT_TRUE(land->isDestroyed);
    EXPECT_EQ(land->GetBlockValue(), "12");  // the capture finishes after 0.3 s
    Seconds(0.35f);
    EXPECT_EQ(land->GetBlockValue(), "");
    EXPECT_EQ(land->backgroundImage.Get()->ShownSprite(), "clearLandOccupiedImage");
    EXPECT_TRUE(Land(1, 2)->isClickable);
    EXPECT_EQ(Gold(), 0);
    EXPECT_EQ(Turns(), 0);
    EXPECT_EQ(Castle()->GetBlockValue(), "0");
    EXPECT_EQ(UsedDice(), 6);
    // Even with no dice and no gold, the screen must wait until the item capture is over: it is
    // still hidden after 0.35 s and shown by 0.75 s.
    EXPECT_FALSE(NoDiceScreen()->gameObject->ActiveSelf());
    Seconds(0.4f);
    EXPECT_TRUE(NoDiceScreen()->gameObject->ActiveSelf());
}

TEST_F(LandCaptureTest, ExplosiveWarehouseShowsItsOwnCaption) {
    Block* land = Land(1, 1);
    // The last argument is what differs from the item attack above, and it selects the special
    // caption.
    land->ReduceBlockGage(land->GetBlockValue(), true, true);
    Seconds(0.35f);
    EXPECT_EQ(CaptionShown(land), 10);
}

TEST_F(LandCaptureTest, CapturesOpenOnlyUntakenOrthogonalNeighbours) {
    SetDice({20, 20, 20, 20, 20, 20});
    Attack({1}, 1, 1);  // a corner: two neighbours
    int clickable = 0;
    // Counts over the whole board, so a land opened by mistake anywhere, the castle included,
    // would raise the sum above 2.
    for (int x = 1; x <= 4; ++x)
        for (int y = 1; y <= 4; ++y) clickable += Land(x, y)->isClickable ? 1 : 0;
    EXPECT_EQ(clickable, 2);

    // Land 2,2 touches 1,1 only diagonally, so the first capture left it closed and it has to be
    // opened by hand.
    Land(2, 2)->isClickable = true;
    Attack({2}, 2, 2);
    // Lands 1,2 and 2,1 were open already; 3,2 and 2,3 are the ones this capture opens. Land 3,3
    // is diagonal and stays closed.
    for (auto [x, y] : {std::pair{1, 2}, {3, 2}, {2, 1}, {2, 3}}) EXPECT_TRUE(Land(x, y)->isClickable) << x << "," << y;
    EXPECT_FALSE(Land(1, 1)->isClickable);  // taken lands stay closed
    EXPECT_FALSE(Land(3, 3)->isClickable);
    // Opening a land also gives it its dark text colour and switches its background on.
    EXPECT_EQ(Land(2, 3)->blockText.Get()->color, engine::Color::Rgba(32, 32, 32));
    EXPECT_TRUE(Land(2, 3)->backgroundImage.Get()->enabled);
}

TEST_F(LandCaptureTest, TouchesThatAreNoAttack) {
    SetDice({5, 5, 5, 5, 5, 5});
    PressLand(1, 1);  // clickable, but no die selected
    Frames(1);
    EXPECT_EQ(Defence(1, 1), 12);
    EXPECT_EQ(Turns(), 0);

    SelectDie(1);
    PressLand(2, 2);  // not clickable
    Frames(1);
    EXPECT_EQ(Defence(2, 2), TextNumber::Parse(Land(2, 2)->GetBlockValue()));
    EXPECT_TRUE(Die(1)->CheckIsClicked());
    EXPECT_EQ(Turns(), 0);

    // Die 1 is still selected after the refused touch, so its 5 is already in the gauge and only
    // two more dice are needed.
    Attack({2, 3}, 1, 1);  // 5 + 5 + 5 against 12: taken
    SelectDie(4);
    PressLand(1, 1);  // already taken
    Frames(1);
    // Pressing a taken land must not spend the selection, and the turn count stays at the one real
    // attack.
    EXPECT_TRUE(Die(4)->CheckIsClicked());
    EXPECT_EQ(Turns(), 1);
}

TEST_F(LandCaptureTest, WithoutAGaugeSelectedDiceAreNotSpent) {
    engine::World::Get().Destroy(engine::World::Get().Find("Attack Gage"));
    // Destroy only marks the object; this carries it out, so the attack below really runs without
    // a gauge.
    engine::World::Get().ApplyDestroys();
    SetDice({6, 6, 1, 1, 1, 1});
    Attack({1, 2}, 1, 1);
    // With no gauge the press has no effect at all: defence, turn and castle stay as they were,
    // and the dice remain selected for another try.
    EXPECT_EQ(Defence(1, 1), 12);
    EXPECT_FALSE(Land(1, 1)->isDestroyed);
    EXPECT_EQ(UsedDice(), 0);
    EXPECT_TRUE(Die(1)->CheckIsClicked());
    EXPECT_EQ(Turns(), 0);
    EXPECT_EQ(Castle()->GetBlockValue(), "0");
}

TEST_F(LandCaptureTest, TakingTheCastleWinsWithSurplusAndWithAPerfectHit) {
    // The die shows 6, so a castle at 5 falls with a surplus of 1 and a castle at 6 falls to a
    // perfect hit. Both ways must reach the same win.
    for (int defence : {5, 6}) {
        SCOPED_TRACE("castle at " + std::to_string(defence));
        SetUp();
        Block* castle = Castle();
        // No neighbour has been taken, so the castle would refuse the press unless opened by hand.
        castle->isClickable = true;
        castle->SetBlockValue(std::to_string(defence));
        SetDice({6, 1, 1, 1, 1, 1});
        auto* level = engine::World::Get().FindObjectOfType<LevelController>();
        EXPECT_FALSE(level->winLabel.Get()->ActiveSelf());
        Attack({1}, 4, 4);
        Seconds(0.15f);
        EXPECT_TRUE(castle->isDestroyed);
        EXPECT_EQ(CastleState(), "isDying");
        EXPECT_TRUE(level->winLabel.Get()->ActiveSelf());
        EXPECT_EQ(Turns(), 0);  // attacks on the castle count no turn
        EXPECT_EQ(castle->uiTransform.backgroundImageRect.Get()->transform.localPosition, engine::Vec3(0, 0, 1));
    }
}

TEST_F(LandCaptureTest, SpecialTypesTakeTheirLookAndBonus) {
    struct Case {
        const char* type;
        const char* emblem;
        const char* background;
        engine::Color color;
        int bonus;
    };
    const Case CASES[] = {
        {"용병", "armyImage", "armyBackgroundImage", engine::Color::Rgba(113, 110, 110), 4},
        {"던전", "dungeonImage", "dungeonBackgroundImage", engine::Color::Rgba(231, 134, 134), 4},
        {"폭탄", "bombImage", "bombBackgroundImage", engine::Color::Rgba(128, 120, 168), 5},
        {"기병대", "horizontalImage", "horizontalBackgroundImage", engine::Color::Rgba(128, 120, 168), 6},
        {"공습", "verticalImage", "verticalBackgroundImage", engine::Color::Rgba(128, 120, 168), 6},
        {"광산", "mineImage", "mineBackgroundImage", engine::Color::Rgba(191, 155, 48), 6},
        {"마법사", "wizardImage", "wizardBackgroundImage", engine::Color::Rgba(146, 100, 172), 6},
        {"유물", "relicsImage", "relicsBackgroundImage", engine::Color::Rgba(82, 119, 132), 3},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.type);
        Block* land = Land(2, 3);
        // One land serves all the rows, so the type and defence of the row before must be cleared
        // first.
        land->blocksType.clear();
        land->SetBlockValue("10");
        land->SetBlockType(c.type);
        EXPECT_EQ(land->GetBlockType(), c.type);
        EXPECT_EQ(land->specialBlockImage.Get()->sprite, c.emblem);
        EXPECT_TRUE(land->specialBlockImage.Get()->enabled);
        EXPECT_EQ(land->backgroundImage.Get()->ShownSprite(), c.background);
        EXPECT_EQ(land->blockText.Get()->color, c.color);
        // The type adds its bonus to the defence already set, for example 10 + 4 = 14 in the first
        // row. The value must therefore be set before the type.
        EXPECT_EQ(Defence(2, 3), 10 + c.bonus);
    }

    Block* castle = Castle();
    castle->SetBlockValue("7");
    // The castle refuses another type: it keeps its own and its 7 does not grow by the bonus of 6.
    castle->SetBlockType("광산");
    EXPECT_EQ(castle->GetBlockType(), "마왕성");
    EXPECT_EQ(castle->GetBlockValue(), "7");
}
