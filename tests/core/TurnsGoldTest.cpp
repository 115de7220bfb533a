// Turns, gold and re-rolls: starting gold, the price, re-rolls, the turn counter and the re-roll button.
#include <algorithm>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "tests/core/StageTestKit.h"

namespace {

// The object named "Money Area" carries the re-roll button and also the image whose colour shows
// whether it can be used.
engine::GameObject* RerollButton() { return engine::World::Get().Find("Money Area"); }
bool RerollOn() { return RerollButton()->GetComponent<engine::Button>()->interactable; }

}  // namespace

class TurnsGoldTest : public StageTest {};

TEST_F(TurnsGoldTest, StartingGoldByStage) {
    // The stages sit on the edges of the gold bands: 5 is the last with 25, 6 the first with 20,
    // 19 the last with 20 and 20 the first with 15.
    const std::pair<int, int> CASES[] = {{1, 25}, {2, 25}, {5, 25}, {6, 20}, {19, 20}, {20, 15}, {45, 15}};
    for (auto [stage, gold] : CASES) {
        SCOPED_TRACE("stage " + std::to_string(stage));
        // Stage 1 is played in the tutorial scene, the others in the ordinary level scene.
        LoadStage(stage, stage == 1 ? "Tutorial" : "Level");
        EXPECT_EQ(Gold(), gold);
        EXPECT_EQ(engine::World::Get().Find("Money Text")->GetComponent<engine::Text>()->text, std::to_string(gold));
        EXPECT_EQ(engine::World::Get().Find("Cost Text")->GetComponent<engine::Text>()->text, "5");
        EXPECT_EQ(engine::World::Get().Find("Attack Power Text")->GetComponent<engine::Text>()->text, "1-6");
    }
    // the button starts off in a stage, and is left as the scene made it in the tutorial
    EXPECT_FALSE(RerollOn());
    LoadStage(1, "Tutorial");
    EXPECT_TRUE(RerollOn());
}

TEST_F(TurnsGoldTest, RerollRollsExactlyTheUsedDiceAndCountsOneTurn) {
    LoadStage(3);
    SetDice({1, 1, 1, 2, 3, 4});
    for (int n : {1, 2, 3}) Die(n)->HideDice();
    SelectDie(4);
    SelectDie(5);
    Die(4)->diceText.Get()->text = "6";  // changed while selected: the re-roll recomputes the gauge
    // Kept from before the re-roll, because the turn it counts raises the castle's defence by one.
    int castle = Defence(4, 4);
    Frames(1);
    // The dice were hidden directly and not by an attack, so the button's state is refreshed by
    // hand before the press that needs it on.
    Money()->ToggleResetDiceButton();
    ASSERT_TRUE(RerollOn());
    ASSERT_TRUE(Press(RerollButton()));

    for (int n : {1, 2, 3}) EXPECT_FALSE(Die(n)->IsDestroyed()) << n;
    // Die 6 was neither used nor selected, so it must still show the 4 it was given.
    EXPECT_EQ(Die(6)->GetCurrentNumber(), 4);
    EXPECT_TRUE(Die(4)->CheckIsClicked());
    EXPECT_TRUE(Die(5)->CheckIsClicked());
    // The new 6 on die 4 plus the 3 on die 5. The numbers shown when they were selected would give
    // 2 + 3 = 5.
    EXPECT_EQ(Gage()->gageNum, 9);
    // Stage 3 starts with 25 gold, and the re-roll costs 5.
    EXPECT_EQ(Gold(), 20);
    EXPECT_EQ(Turns(), 1);
    EXPECT_EQ(Defence(4, 4), castle + 1);
    EXPECT_FALSE(RerollOn());  // nothing left to roll
}

TEST_F(TurnsGoldTest, LastGoldPaysForARerollAndThenThePlayerIsStuck) {
    LoadStage(3);
    // 25 - 20 leaves 5, exactly the price of one re-roll, so the next one brings the gold to 0.
    Money()->SpendCurrentMoney(20);
    ASSERT_EQ(Gold(), 5);
    Die(1)->HideDice();
    // Calls the click handler itself, so the result does not hang on whether the button is
    // interactable at this moment.
    Money()->OnClickButton();
    EXPECT_EQ(Gold(), 0);
    EXPECT_EQ(UsedDice(), 0);

    // Six dice of 1 to 6 total 36 at most, so 200 cannot be beaten. The land is not captured, and
    // no capture gold arrives to undo being stuck.
    Land(1, 1)->SetBlockValue("200");
    Attack({1, 2, 3, 4, 5, 6}, 1, 1);
    EXPECT_EQ(UsedDice(), 6);
    EXPECT_TRUE(NoDiceScreen()->gameObject->ActiveSelf());
    Money()->OnClickButton();  // too little gold: nothing happens
    EXPECT_EQ(UsedDice(), 6);
}

TEST_F(TurnsGoldTest, ButtonNeedsAUsedDieAndEnoughGold) {
    LoadStage(3);
    Money()->ToggleResetDiceButton();
    EXPECT_FALSE(RerollOn());  // plenty of gold, no used die
    Die(2)->HideDice();
    Money()->ToggleResetDiceButton();
    EXPECT_TRUE(RerollOn());
    EXPECT_EQ(RerollButton()->GetComponent<engine::Image>()->color, engine::Color::Rgba(255, 255, 255, 255));
    EXPECT_EQ(Money()->costText.Get()->color, engine::Color::Rgba(0, 0, 0, 255));
    // One more than the 25 gold held, so the used die is still there and the price alone turns the
    // button off.
    Money()->SetCost(26);
    Money()->ToggleResetDiceButton();
    EXPECT_FALSE(RerollOn());
    EXPECT_EQ(RerollButton()->GetComponent<engine::Image>()->color, engine::Color::Rgba(255, 255, 255, 100));
    EXPECT_EQ(Money()->costText.Get()->color, engine::Color::Rgba(82, 77, 74, 80));
    EXPECT_EQ(Money()->costText.Get()->text, "26");
}

TEST_F(TurnsGoldTest, CaptureWithDiceEarnsOneGoldAndTheButtonFollowsNextFrame) {
    LoadStage(3);
    // 25 - 21 leaves 4, one short of the price, so the single gold from a capture is what makes a
    // re-roll affordable.
    Money()->SpendCurrentMoney(21);
    ASSERT_EQ(Gold(), 4);
    // 20 is more than a die can roll here. It lets one die take the land alone.
    SetDice({20, 1, 1, 1, 1, 1});
    SelectDie(1);
    // PressLand is used instead of Attack because Attack also runs a frame, and that would hide
    // the moment when the gold is already 5 but the button is still off.
    PressLand(1, 1);
    EXPECT_EQ(Gold(), 5);
    EXPECT_FALSE(RerollOn());
    Frames(1);
    EXPECT_TRUE(RerollOn());
}

TEST_F(TurnsGoldTest, GoldOperations) {
    LoadStage(6);
    ResetDiceController* money = Money();
    // A price above the gold held is refused as a whole: 20 stays 20 and does not drop to 0.
    money->SpendCurrentMoney(21);  // more than held: nothing
    EXPECT_EQ(Gold(), 20);
    money->SpendCurrentMoney(18);
    EXPECT_EQ(Gold(), 2);
    // With all six dice used and 2 gold against a price of 5, the player has no move left, which
    // is when the screen shows.
    for (int n = 1; n <= 6; ++n) Die(n)->HideDice();
    NoDiceScreen()->ToggleScreen();
    ASSERT_TRUE(NoDiceScreen()->gameObject->ActiveSelf());
    money->AddMoney(3);  // enough for a re-roll again: the screen goes and the button comes on
    EXPECT_EQ(Gold(), 5);
    EXPECT_FALSE(NoDiceScreen()->gameObject->ActiveSelf());
    EXPECT_TRUE(RerollOn());
    money->SetAttackPower(8);
    EXPECT_EQ(money->attackPowerText.Get()->text, "1-8");
}

TEST_F(TurnsGoldTest, TurnCounterReadsAndWritesTheCountBeforeItsWord) {
    LoadStage(3);
    // The turn count lives in this text: writing "3턴" makes it 3, and the attack below turns it
    // into "4턴".
    Money()->turnText.Get()->text = "3턴";
    EXPECT_EQ(Turns(), 3);
    Attack({1}, 1, 1);
    EXPECT_EQ(Money()->turnText.Get()->text, "4턴");
}

TEST_F(TurnsGoldTest, ResetOneDiceRollsTheFirstUsedDieOnly) {
    LoadStage(3);
    Die(2)->HideDice();
    Die(4)->HideDice();
    // Used dice are taken from "Dice (1)" upwards, so die 2 comes back and die 4 has to wait for
    // the next call.
    Money()->ResetOneDice();
    EXPECT_FALSE(Die(2)->IsDestroyed());
    EXPECT_TRUE(Die(4)->IsDestroyed());
    Die(4)->diceText.Get()->text = "0";
    Money()->ResetOneDice(10);
    EXPECT_FALSE(Die(4)->IsDestroyed());
    // The roll itself is random, so the check is on the remainder: with the argument 10 the number
    // must be a multiple of ten.
    EXPECT_EQ(Die(4)->GetCurrentNumber() % 10, 0);
    // Bringing back a single die counts no turn, unlike the paid re-roll.
    EXPECT_EQ(Turns(), 0);
    Money()->ResetOneDice();  // nothing used: nothing happens
    EXPECT_EQ(UsedDice(), 0);
}

TEST_F(TurnsGoldTest, MaldivesDiceShowEightOnOneDieOnlyWhileChosen) {
    const std::pair<int, int> CASES[] = {{-1, 0}, {0, 0}, {1, 1}};  // "used-maldivesdice" (-1: missing), eights
    for (auto [used, eights] : CASES) {
        SCOPED_TRACE("used-maldivesdice " + std::to_string(used));
        LoadStage(3);
        // The preference is written after the stage has loaded, so the explicit SetSpeicalDice
        // call below is what puts the 8 on a die. For -1 the key stays absent.
        if (used >= 0) Prefs().SetInt("used-maldivesdice", used);
        // The dice start as 1 to 6, so an 8 found afterwards must come from the call.
        SetDice({1, 2, 3, 4, 5, 6});
        ResetDiceController::SetSpeicalDice(DiceController::AllDice());
        std::vector<std::string> numbers = DiceNumbers();
        EXPECT_EQ(std::count(numbers.begin(), numbers.end(), "8"), eights);
        // Removed so that the value does not reach the next case, or the empty hand tried after
        // the loop.
        Prefs().DeleteKey("used-maldivesdice");
    }
    ResetDiceController::SetSpeicalDice({});  // an empty hand: nothing to show it on
}
