// Dice and the attack gauge: rolls, selection, using up, rolling anew and the hand's operations.
#include <map>

#include "engine/anim/Animator.h"
#include "engine/ui/Image.h"
#include "tests/core/StageTestKit.h"

class DiceTest : public StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        // Stage 2 has a board 4 wide and no record of special lands.
        LoadStage(2);
    }
    static DiceController* Hand() { return engine::World::Get().FindObjectOfType<DiceController>(); }
    static std::string GageText() { return Gage()->gageText.Get()->text; }
};

TEST_F(DiceTest, SelectingAndDeselectingMovesTheGauge) {
    SetDice({3, 5, 1, 1, 1, 1});
    SelectDie(1);
    SelectDie(2);
    // 3 + 5 gives 8; deselecting the second die takes its 5 off again and leaves 3.
    EXPECT_EQ(GageText(), "8");
    EXPECT_EQ(Hand()->GetClickedDiceCount(), 2);
    EXPECT_EQ(Die(2)->diceAnimator.Get()->LastTrigger(), "isClicked");
    SelectDie(2);
    EXPECT_EQ(GageText(), "3");
    EXPECT_FALSE(Die(2)->CheckIsClicked());
    EXPECT_EQ(Die(2)->gameObject->GetComponentInChildren<engine::Image>(true)->sprite, "unclickedDiceImage");
}

TEST_F(DiceTest, UsedUpDieCannotBeSelected) {
    SetDice({4, 1, 1, 1, 1, 1});
    // A used die must refuse the touch, otherwise its number would reach the gauge a second time.
    Die(1)->HideDice();
    SelectDie(1);
    EXPECT_FALSE(Die(1)->CheckIsClicked());
    EXPECT_EQ(GageText(), "0");
}

TEST_F(DiceTest, GaugeNeverSpendsMoreThanItHolds) {
    Gage()->AddGageNum(4);
    // Asking for 5 out of 4 is refused as a whole: the gauge keeps 4 and is not cut down to 0.
    // Spending exactly what it holds is allowed.
    Gage()->SpendGageNum(5);
    EXPECT_EQ(GageText(), "4");
    Gage()->SpendGageNum(4);
    EXPECT_EQ(GageText(), "0");
}

TEST_F(DiceTest, RollsStopOneBelowMaxNumberAndGrowWithDungeons) {
    for (int dungeons = 0; dungeons <= 2; ++dungeons) {
        SCOPED_TRACE(std::to_string(dungeons) + " dungeons");
        Dice* die = Die(1);
        std::map<int, int> seen;
        // With this many rolls a face that can come up is practically certain to be seen, so the
        // checks on the extremes don't depend on luck.
        for (int i = 0; i < 600; ++i) {
            die->SetDiceNumber(die->minNumber, die->maxNumber);
            ++seen[die->GetCurrentNumber()];
        }
        EXPECT_EQ(seen.begin()->first, 1);
        EXPECT_EQ(seen.rbegin()->first, 6 + dungeons);
        // With lowest face 1 and highest 6 + dungeons, this count means there are no gaps. After
        // one dungeon, for example, it must be 7 distinct faces, 1 to 7.
        EXPECT_EQ(seen.size(), static_cast<size_t>(6 + dungeons));
        // Runs after the checks and on the same die, so the range grows by one per round: 1 to 6,
        // then 1 to 7, then 1 to 8.
        die->AddMaxNumber();
    }
}

TEST_F(DiceTest, RollingAnewRestoresTheLookAndPlaysTheRoll) {
    Dice* die = Die(3);
    die->HideDice();
    die->ResetDice();
    EXPECT_FALSE(die->IsDestroyed());
    auto* picture = die->gameObject->GetComponentInChildren<engine::Image>(true);
    EXPECT_TRUE(picture->raycastTarget);
    EXPECT_EQ(picture->color, engine::Color::White());
    EXPECT_EQ(die->diceText.Get()->color.a, 0);  // the number shows once the roll look ends
    EXPECT_EQ(die->diceAnimator.Get()->LastTrigger(), "isAnimated");
    // Just past the end of the roll look, when the number turns opaque and the trigger is cleared.
    Seconds(0.16f);
    EXPECT_EQ(die->diceText.Get()->color, engine::Color(0, 0, 0, 1));
    EXPECT_TRUE(die->diceAnimator.Get()->FiredTriggers().empty());

    die->diceText.Get()->text = "3";
    die->HideDice();
    die->ResetDice(10);
    EXPECT_EQ(die->GetCurrentNumber() % 10, 0);
    // Needed beside the remainder check, because 0 is divisible by 10 as well and is what a used
    // die shows.
    EXPECT_GE(die->GetCurrentNumber(), 10);
}

TEST_F(DiceTest, ADieSpentDuringItsRollStaysInvisible) {
    // Far above what one die can roll, so the land survives. A perfect hit would give the die back
    // and spoil the check.
    Land(1, 1)->SetBlockValue("50");
    Die(1)->HideDice();
    Money()->ResetDices();
    Attack({1}, 1, 1);  // within the roll look
    ASSERT_TRUE(Die(1)->IsDestroyed());
    // Long enough for the roll look to end. Its last step must not make the number of a spent die
    // visible again.
    Seconds(0.2f);
    EXPECT_EQ(Die(1)->diceText.Get()->color.a, 0);
    EXPECT_TRUE(Die(1)->diceAnimator.Get()->FiredTriggers().empty());
}

TEST_F(DiceTest, PowerUpsAndTheMaldivesFace) {
    SetDice({2, 1, 1, 1, 1, 1});
    Die(1)->PowerUpDice(3);
    EXPECT_EQ(Die(1)->GetCurrentNumber(), 5);
    Die(1)->EffectMaldivesDice();
    EXPECT_EQ(Die(1)->GetCurrentNumber(), 8);
}

TEST_F(DiceTest, RandomDieNumberComesOnlyFromReadyDice) {
    SetDice({1, 2, 3, 4, 5, 6});
    for (int n = 1; n <= 5; ++n) Die(n)->HideDice();
    // Five of the six dice are used up, so one draw of anything but 6 would mean a used die took
    // part. With none left the answer is 0.
    for (int i = 0; i < 50; ++i) EXPECT_EQ(Hand()->GetDiceNumberRandomly(), 6);
    Die(6)->HideDice();
    EXPECT_EQ(Hand()->GetDiceNumberRandomly(), 0);
}

TEST_F(DiceTest, HandOperations) {
    DiceController* hand = Hand();
    EXPECT_EQ(hand->GetOneDice("Dice (4)"), Die(4));
    EXPECT_EQ(hand->GetOneDice("Dice (7)"), nullptr);

    SelectDie(2);
    SelectDie(3);
    // Only the named dice count: both are selected here, one of two in the next call, and none of
    // three in the last, which holds although dice 2 and 3 are still selected elsewhere in the
    // hand.
    EXPECT_TRUE(hand->isDicesPickRight({"Dice (2)", "Dice (3)"}, 2));
    EXPECT_FALSE(hand->isDicesPickRight({"Dice (2)", "Dice (4)"}, 2));
    EXPECT_TRUE(hand->isDicesPickRight({"Dice (4)", "Dice (5)", "Dice (6)"}, 0));

    hand->BounceDices();
    EXPECT_EQ(hand->dicesCanvas.Get()->sortingOrder, 102);
    EXPECT_TRUE(hand->dicesCanvas.Get()->overrideSorting);
    // Besides lowering the canvas from 102 to 6, this drops the selection of dice 2 and 3 and
    // empties the gauge.
    hand->UnbounceDices();
    EXPECT_EQ(hand->dicesCanvas.Get()->sortingOrder, 6);
    EXPECT_FALSE(hand->dicesCanvas.Get()->overrideSorting);
    EXPECT_EQ(hand->GetClickedDiceCount(), 0);
    EXPECT_EQ(GageText(), "0");

    // Closes die 5 alone, so die 4 still takes a press until the whole hand is closed below.
    hand->ToggleOneDiceClick("Dice (5)", false);
    EXPECT_FALSE(Press(Die(5)->gameObject));
    EXPECT_TRUE(Press(Die(4)->gameObject));
    hand->ToggleDicesClick(false);
    EXPECT_FALSE(Press(Die(4)->gameObject));
}

class TutorialDiceTest : public StageTest {};

TEST_F(TutorialDiceTest, TutorialStartsWithItsFixedNumbers) {
    LoadStage(1, "Tutorial");
    EXPECT_EQ(DiceNumbers(), (std::vector<std::string>{"4", "5", "3", "3", "6", "2"}));
    // A name outside the six fixed dice falls back to 1.
    EXPECT_EQ(Dice::GetTutorialDiceNumber("Dice (7)"), 1);
}
