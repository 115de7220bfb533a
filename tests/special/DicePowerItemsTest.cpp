// The dice items: which slot each goes to across fills, uses and replacements; what each does to the
// dice, when it refuses; its animation; and the power-up body.
#include "engine/anim/Animator.h"
#include "special/PowerUpBodyController.h"
#include "special/PowerUpController.h"
#include "tests/special/LandKindTestKit.h"

// Every test starts on a plain board of stage 10 and fills the slots by taking item lands, so the
// items arrive the way they do in play.
class DicePowerItemsTest : public SpecialTest {
protected:
    void SetUp() override {
        SpecialTest::SetUp();
        LoadStage(10);
        PlainBoard();
        // Several tests call SetUp again for each case. The board is new then, so its lands can be
        // taken from the first column again.
        for (int& column : nextColumn) column = 0;
    }
    // The item lands used by the steps, each taken once: mercenaries along row 2, wizards row 3, relics row 4.
    Block* Give(const char* type) {
        // Any type other than the two named here counts as relics and uses row 4.
        int row = std::string(type) == "용병" ? 2 : std::string(type) == "마법사" ? 3 : 4;
        int& next = nextColumn[row];
        // The column is raised before use, so the first land of a kind is in column 1. In "AWRA"
        // the mercenaries come from columns 1 and 2 of row 2.
        return TakeSpecial(type, ++next, row);
    }
    // Indexed by the row itself, so only entries 2 to 4 are used.
    int nextColumn[5] = {0, 0, 0, 0, 0};
};

// An empty slot is filled before a full one is replaced, and replacing alternates between the
// slots. In "AW1RA" the relics go to the emptied slot 1, and the mercenary after them replaces the
// wizard in slot 2.
TEST_F(DicePowerItemsTest, SlotsFillInTurnReplaceWhenFullAndTakeTheEmptiedOneNext) {
    // "A": a mercenary, "W": a wizard, "R": relics; "1", "2": the slot's item used (with a die used,
    // so relics are accepted too)
    struct Case {
        const char* name;
        const char* steps;
        const char* items; // after the steps
    };
    const Case CASES[] = {
        {"first item in slot 1", "A", "용병|-"},
        {"second in slot 2", "AW", "용병|마법사"},
        {"third replaces slot 1", "AWR", "유물|마법사"},
        {"fourth replaces slot 2", "AWRA", "유물|용병"},
        {"slot 2 used while slot 1 is full: the next goes to slot 2", "AW2R", "용병|유물"},
        {"slot 1 used while slot 2 is full: the next to slot 1, the one after replaces slot 2", "AW1RA", "유물|용병"},
        {"both used: slot 1 first again", "AW12R", "유물|-"},
        {"slot 1 used while slot 2 is empty", "A1W", "마법사|-"},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        SetUp();
        for (const char* step = c.steps; *step; ++step) {
            switch (*step) {
                case 'A':
                    Give("용병");
                    break;
                case 'W':
                    Give("마법사");
                    break;
                case 'R':
                    Give("유물");
                    break;
                default:
                    // Relics are refused while no die is used, so one is used up before each use
                    // of a slot. The step's digit gives the slot, '2' - '0' being 2.
                    UseDice(1);
                    UseSlot(*step - '0');
                    Frames(1);
            }
        }
        EXPECT_EQ(SlotItems(), c.items);
        std::string items = c.items;
        // The expected text is split at the bar and "-" stands for an empty slot: "용병|-" means
        // slot 1 full and slot 2 empty.
        EXPECT_EQ(SlotFull(1), items.substr(0, items.find('|')) != "-");
        EXPECT_EQ(SlotFull(2), items.substr(items.find('|') + 1) != "-");
    }
}

TEST_F(DicePowerItemsTest, ASlotsButtonUsesOnlyTheItemLastPutInIt) {
    Give("용병");
    Give("마법사");
    Give("마법사"); // replaces the mercenary in slot 1
    SetDice({3, 5, 6, 1, 1, 1});
    UseSlot(1);
    // Only the wizard acts, 3 becoming 6. Had the replaced mercenary still been attached to the
    // button, its one would have been added too.
    EXPECT_EQ(DiceNumbers(), (std::vector<std::string>{"6", "10", "12", "2", "2", "2"}));
    EXPECT_FALSE(SlotFull(1));
    EXPECT_FALSE(DicePowerItems::IconOf(Slot(1))->GetComponent<engine::Button>()->IsInteractable());
    UseSlot(1); // an empty slot does nothing
    // A second use would have doubled the 6 to 12.
    EXPECT_EQ(Die(1)->GetCurrentNumber(), 6);
}

// The gauge is the sum of the selected dice and has to be worked out again after an item. The
// first two dice give 3 + 5 = 8, then 4 + 6 = 10 with the mercenary or 6 + 10 = 16 with the
// wizard.
TEST_F(DicePowerItemsTest, MercenaryAddsOneWizardDoublesAndTheGaugeFollows) {
    struct Case {
        const char* type;
        std::vector<std::string> after;
        int gauge; // dice 1 and 2 selected
    };
    for (const Case& c :
         {Case{"용병", {"4", "6", "7", "2", "2", "2"}, 10}, Case{"마법사", {"6", "10", "12", "2", "2", "2"}, 16}}) {
        SCOPED_TRACE(c.type);
        SetUp();
        Give(c.type);
        SetDice({3, 5, 6, 1, 1, 1});
        SelectDie(1);
        SelectDie(2);
        ASSERT_EQ(Gage()->gageNum, 8);
        UseSlot(1);
        EXPECT_EQ(DiceNumbers(), c.after);
        EXPECT_EQ(Gage()->gageNum, c.gauge);
        EXPECT_EQ(Gage()->GetAttackGage(), std::to_string(c.gauge));
        EXPECT_EQ(SlotItems(), "-|-");
    }
}

// Mercenary and wizard need a die still in play, so six used dice leave them nothing to do. Relics
// need a used die and are refused when there is none. A refused item must not be spent.
TEST_F(DicePowerItemsTest, ItemsThatCannotHelpAreRefusedAndStay) {
    struct Case {
        const char* type;
        int usedDice;
    };
    for (Case c : {Case{"용병", 6}, Case{"마법사", 6}, Case{"유물", 0}}) {
        SCOPED_TRACE(c.type);
        SetUp();
        Give(c.type);
        SetDice({3, 3, 3, 3, 3, 3});
        UseDice(c.usedDice);
        std::vector<std::string> before = DiceNumbers();
        UseSlot(1);
        Frames(1);
        EXPECT_EQ(DiceNumbers(), before);
        EXPECT_EQ(UsedDice(), c.usedDice);
        EXPECT_TRUE(SlotFull(1));
        EXPECT_EQ(SlotItems().substr(0, SlotItems().find('|')), c.type);
    }
}

TEST_F(DicePowerItemsTest, RelicsRenewOneUsedDieAtTenTimesItsRollAndFlyOff) {
    Give("유물");
    UseDice(2);
    // Taken before the item is used, because the flight renames this object and a later search by
    // name finds the copy.
    engine::GameObject* picture = Find("Relics Image");
    engine::Vec3 restAt = picture->transform.localPosition;
    UseSlot(1);
    EXPECT_FALSE(Die(1)->IsDestroyed());
    // Two dice were used and only the first comes back, so one item renews one die.
    EXPECT_TRUE(Die(2)->IsDestroyed());
    int renewed = Die(1)->GetCurrentNumber();
    // A roll of 1 to 6 times ten gives 10, 20 and so on up to 60.
    EXPECT_EQ(renewed % 10, 0);
    EXPECT_GE(renewed, 10);
    EXPECT_LE(renewed, 60);
    EXPECT_EQ(SlotItems(), "-|-");

    // the picture flies off under its new name while a fresh copy waits where it stood
    EXPECT_EQ(picture->name, "Relics Image Updated");
    EXPECT_NEAR(picture->GetComponent<engine::CanvasGroup>()->alpha, 1, 0.01);
    Seconds(1.25f);
    EXPECT_GT(picture->transform.localEulerAngles.z, 90);
    // Halfway through the flight the picture is turned but has not completed a full circle.
    EXPECT_LT(picture->transform.localEulerAngles.z, 360);
    Seconds(1.3f);
    engine::GameObject* fresh = Find("Relics Image");
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, picture);
    EXPECT_EQ(fresh->transform.Parent()->gameObject->name, "Right Area");
    EXPECT_EQ(fresh->transform.localPosition, restAt);
    // The copy waits unseen in the old place, ready for the next relics.
    EXPECT_EQ(fresh->GetComponent<engine::CanvasGroup>()->alpha, 0);
    EXPECT_EQ(Find("Relics Image Updated"), nullptr);
}

// The renewal must not hang on the animation, so a missing picture costs only the show.
TEST_F(DicePowerItemsTest, WithoutTheRelicsPictureTheDieIsStillRenewed) {
    engine::World::Get().Destroy(Find("Relics Image"));
    Frames(1);
    Give("유물");
    UseDice(1);
    UseSlot(1);
    EXPECT_FALSE(Die(1)->IsDestroyed());
    EXPECT_EQ(Die(1)->GetCurrentNumber() % 10, 0);
}

TEST_F(DicePowerItemsTest, TheItemPicturesShowForTheirTimeWithTheirTrigger) {
    struct Case {
        const char* type;
        const char* picture;
        float seconds;
    };
    for (Case c : {Case{"용병", "Army Image", 1.31f}, Case{"마법사", "Wizard Image", 0.9f}}) {
        SCOPED_TRACE(c.type);
        SetUp();
        Give(c.type);
        UseSlot(1);
        auto* animator = Find(c.picture)->GetComponent<engine::Animator>();
        EXPECT_EQ(AlphaOf(c.picture), 1);
        EXPECT_EQ(animator->LastTrigger(), "isAnimated");
        // The two checks lie 0.05 s on either side of the picture's time. The mercenary's 1.31 s
        // is checked at 1.26 s, still visible, and at 1.36 s, gone.
        Seconds(c.seconds - 0.05f);
        EXPECT_EQ(AlphaOf(c.picture), 1);
        Seconds(0.1f);
        EXPECT_EQ(AlphaOf(c.picture), 0);
        // The trigger is cleared with the picture, so that the next use can fire it afresh.
        EXPECT_TRUE(animator->FiredTriggers().empty());
    }
}

TEST_F(DicePowerItemsTest, ThePowerUpBodyStartsHiddenAndPaysForItsBonus) {
    auto* power = engine::World::Get().FindObjectOfType<PowerUpController>();
    engine::GameObject* body = power->body.Get();
    EXPECT_FALSE(body->ActiveSelf());
    power->HandlePowerUpBody();
    // The first step shows the body and the second raises its bonus, so two steps give +2.
    power->HandlePowerUpBody();
    EXPECT_TRUE(body->ActiveSelf());
    auto* boost = body->GetComponent<PowerUpBodyController>();
    EXPECT_EQ(boost->powerUpGage, 2);
    EXPECT_EQ(Text("Point Area"), "+2");

    struct Case {
        int money;
        int moneyAfter;
        const char* die;
    };
    // At +2 a press costs 2 gold and adds 2 to every die. With 1 gold nothing happens; with 5 gold
    // 3 remain and the threes become fives.
    for (Case c : {Case{1, 1, "3"}, Case{5, 3, "5"}}) {
        SCOPED_TRACE(c.money);
        SetDice({3, 3, 3, 3, 3, 3});
        // Spending all the gold first makes the amount exact, whatever the stage or the previous
        // case left.
        Money()->SpendCurrentMoney(Gold());
        Money()->AddMoney(c.money);
        Press(body);
        EXPECT_EQ(Gold(), c.moneyAfter);
        EXPECT_EQ(DiceNumbers(), std::vector<std::string>(6, c.die));
    }
}

TEST_F(DicePowerItemsTest, ThePowerUpBonusCountsOnPastNine) {
    auto* power = engine::World::Get().FindObjectOfType<PowerUpController>();
    // Eleven steps take the bonus into two digits, which would show a cap at nine or a label cut
    // to one digit.
    for (int i = 0; i < 11; ++i) power->HandlePowerUpBody();
    EXPECT_EQ(Text("Point Area"), "+11");
}
