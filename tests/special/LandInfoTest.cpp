// What tells the player about the special lands: the new-land card of the stages that bring a kind,
// and every special land's tooltip.
#include "engine/render/Camera.h"
#include "special/LandInfo.h"
#include "special/LandTooltip.h"
#include "special/NewLandInfoController.h"
#include "tests/special/LandKindTestKit.h"

namespace {

// Looks the card up by name on every call and includes inactive objects, because the tests also
// ask about the card while it is hidden.
engine::GameObject* Card() { return engine::World::Get().FindIncludingInactive("New Land Card"); }
// World height of the card's first child. That child does the sliding, while the card object
// itself is only switched on and off, so the two are checked separately.
float PanelHeight() { return Card()->transform.GetChild(0)->Position().y; }

} // namespace

// Readers for the tooltip a land owns. A test that changes a land's type by hand must call
// SetTooltipInfo afterwards, since the tooltip is filled by that call; only then does a touch or
// ShowTooltip have the right line to show.
class LandInfoTest : public SpecialTest {
protected:
    static engine::GameObject* TooltipOf(Block* land) { return land->tooltip.Get(); }
    // Opacity tells open from closed here: a special land's tooltip object stays active even when
    // closed, so ActiveSelf would not show the difference.
    static float TooltipAlpha(Block* land) { return TooltipOf(land)->GetComponent<engine::CanvasGroup>()->alpha; }
    // Relies on the text being the tooltip's first child; reordering the children in the scene
    // would break this and the width test below.
    static std::string TooltipLine(Block* land) {
        return TooltipOf(land)->transform.GetChild(0)->gameObject->GetComponent<engine::Text>()->text;
    }
};

TEST_F(LandInfoTest, TheStagesThatBringAKindShowItsCardWhichSlidesInAndOut) {
    struct Case {
        int stage;
        const char* key;
        const char* title;
        const char* description;
        const char* picture;
    };
    const Case CASES[] = {
        {3, "mine", "광산", "주사위 굴리기 비용 1 감소", "mineImage"},
        {5, "dungeon", "던전", "주사위의 최대 눈 1 증가", "dungeonImage"},
        {7, "bomb", "폭탄", "주변 여덟 땅의 방어력을 반으로 깎음", "bombImage"},
        {8, "horizontal", "기병대", "양옆 모든 땅의 방어력을 반으로 깎음", "horizontalImage"},
        {9, "vertical", "공습", "위아래 모든 땅의 방어력을 반으로 깎음", "verticalImage"},
        {12, "army", "용병", "원할 때 모든 주사위들의 눈을 1 더해주는 아이템 획득", "armyImage"},
        {14, "wizard", "마법사", "원할 때 모든 주사위들의 눈을 2배로 만들어주는 아이템 획득", "wizardImage"},
        {16, "relics", "유물", "원할 때 10배의 눈을 가진 주사위 한 개를 굴려주는 아이템 획득", "relicsImage"},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.stage);
        // Run again for every case so that the card, the event log and the clock of one stage do
        // not carry over into the next.
        SetUp();
        LoadStage(c.stage);
        EXPECT_TRUE(Card()->ActiveSelf());
        EXPECT_EQ(NewLandInfoController::newLandType, c.key);
        EXPECT_EQ(Text("New Land Name"), c.title);
        EXPECT_EQ(Text("New Land Description"), c.description);
        EXPECT_EQ(Find("New Land Image")->GetComponent<engine::Image>()->sprite, c.picture);
        // The logged landType is the same key that newLandType holds, not the Korean title on the
        // card.
        EXPECT_TRUE(EventLogged("\"event\":\"NEW_LAND\",\"params\":{\"landType\":\"" + std::string(c.key) + "\"}"));

        // The panel's two resting heights mirror each other around zero: with a screen 1920 high
        // it waits at -960 and stops at 960.
        float below = -engine::Screen::height / 2.0f;
        EXPECT_FLOAT_EQ(PanelHeight(), below);
        // The panel holds still for 0.95 s after the load and must have arrived by 1.3 s, so the
        // whole slide falls inside the second, shorter wait.
        Seconds(0.95f);
        EXPECT_FLOAT_EQ(PanelHeight(), below);
        Seconds(0.35f);
        EXPECT_FLOAT_EQ(PanelHeight(), float(engine::Screen::height / 2));

        Press(Find("New Land Close Button"));
        // Closing switches the card off at once; the panel's return is only looked at after the
        // longer wait.
        EXPECT_FALSE(Card()->ActiveSelf());
        Seconds(1.3f);
        EXPECT_FLOAT_EQ(PanelHeight(), below); // waiting below the screen for the next showing
    }
}

TEST_F(LandInfoTest, OtherStagesShowNoCard) {
    for (int stage : {2, 4, 6, 10, 17}) {
        SCOPED_TRACE(stage);
        SetUp();
        LoadStage(stage);
        EXPECT_FALSE(Card()->ActiveSelf());
        // Matches on the event name alone, so a card event for any kind of land would fail the
        // test.
        EXPECT_FALSE(EventLogged("NEW_LAND"));
    }
}

TEST_F(LandInfoTest, EverySpecialLandCarriesItsLineAndOrdinaryLandsAndTheCastleNone) {
    LoadStage(20); // every kind on one board
    int special = 0;
    for (Block* land : engine::World::Get().FindObjectsOfType<Block>(true)) {
        // ByType gives null for the ordinary lands and the castle, and that null is what sorts the
        // board into lands with a line and lands without.
        const LandInfo* kind = LandInfo::ByType(land->blocksType);
        if (!kind) {
            EXPECT_FALSE(TooltipOf(land)->ActiveSelf()) << land->blocksType;
            continue;
        }
        ++special;
        EXPECT_TRUE(TooltipOf(land)->ActiveSelf());
        EXPECT_EQ(TooltipLine(land), std::string(kind->type) + ": " + std::string(kind->description));
        // Active but fully transparent: the tooltip is ready from the start and waits for a touch.
        EXPECT_EQ(TooltipAlpha(land), 0);
    }
    const LayoutRecord record = *BlockController::GetBoardType(20).record;
    // Ties the loop to the layout: if a placed land were not recognised by ByType it would be
    // skipped above, and the count would come out short of the record's total.
    EXPECT_EQ(special, record.mine + record.dungeon + record.vertical + record.horizontal + record.bomb + record.army +
                           record.wizard + record.relics);
    EXPECT_EQ(LandInfo::TooltipLine("광산"), "광산: 주사위 굴리기 비용 1 감소");
    EXPECT_EQ(LandInfo::TooltipLine("유물"), "유물: 원할 때 10배의 눈을 가진 주사위 한 개를 굴려주는 아이템 획득");
}

TEST_F(LandInfoTest, TouchingASpecialLandOpensAndClosesItsTooltip) {
    LoadStage(10);
    PlainBoard();
    Block* land = Land(3, 3);
    land->blocksType = "광산";
    land->SetTooltipInfo();
    // Read before the first touch, because opening moves the tooltip away from this height for a
    // moment.
    float rest = TooltipOf(land)->transform.localPosition.y;

    PressLand(3, 3);
    // Opening is immediate in opacity and only the position is animated: it starts 4 below its
    // rest height and has risen to it 0.1 s later.
    EXPECT_EQ(TooltipAlpha(land), 1);
    EXPECT_TRUE(LandTooltip::IsOpen(*land));
    EXPECT_FLOAT_EQ(TooltipOf(land)->transform.localPosition.y, rest - 4);
    EXPECT_FLOAT_EQ(TooltipOf(land)->transform.localPosition.z, 1);
    Seconds(0.1f);
    EXPECT_FLOAT_EQ(TooltipOf(land)->transform.localPosition.y, rest);

    PressLand(3, 3);
    Seconds(0.05f);
    // Closing sinks the tooltip while it fades. Halfway through it must be lower than at rest.
    EXPECT_LT(TooltipOf(land)->transform.localPosition.y, rest);
    Seconds(0.1f);
    EXPECT_EQ(TooltipAlpha(land), 0);
    EXPECT_FALSE(LandTooltip::IsOpen(*land));
    // Once hidden it is put back at its rest height; otherwise every open and close would leave it
    // a little lower.
    EXPECT_FLOAT_EQ(TooltipOf(land)->transform.localPosition.y, rest);

    // a taken land keeps its type, and its tooltip
    land->isDestroyed = true;
    PressLand(3, 3);
    EXPECT_TRUE(LandTooltip::IsOpen(*land));
}

TEST_F(LandInfoTest, ATouchWithDiceOnAClickableLandIsAnAttackNotATooltip) {
    LoadStage(10);
    PlainBoard();
    Block* land = Land(1, 1);
    land->blocksType = "폭탄";
    land->SetTooltipInfo();
    // High enough that the selected die, showing 2, cannot take the land: 30 - 2 = 28.
    land->SetBlockValue("30");
    SetDice({2, 1, 1, 1, 1, 1});
    Attack({1}, 1, 1);
    EXPECT_EQ(land->GetBlockValue(), "28");
    EXPECT_FALSE(LandTooltip::IsOpen(*land));

    // with no die selected the same land explains itself
    PressLand(1, 1);
    EXPECT_TRUE(LandTooltip::IsOpen(*land));
    // an ordinary land or the castle never does
    for (Block* other : {Land(2, 2), Castle()}) {
        // Made clickable so that the tooltip stays shut because of the land's type, not because
        // the press was ignored.
        other->isClickable = true;
        Press(other->gameObject);
        EXPECT_FALSE(LandTooltip::IsOpen(*other));
        EXPECT_EQ(TooltipAlpha(other), 0);
    }
}

TEST_F(LandInfoTest, TheDiceCloseAndThePauseScreenHidesEveryTooltip) {
    LoadStage(10);
    PlainBoard();
    Block* a = Land(3, 3);
    Block* b = Land(5, 6);
    for (Block* land : {a, b}) {
        land->blocksType = "던전";
        land->SetTooltipInfo();
        // Opened directly rather than by touch, so both tooltips are up together before the die is
        // selected.
        land->ShowTooltip();
    }
    SelectDie(1);
    // Selecting a die lets the tooltips fade, so opacity is read after a wait. The pause button
    // below is checked with no wait: there the tooltip must vanish at once.
    Seconds(0.2f);
    EXPECT_FALSE(LandTooltip::IsOpen(*a));
    EXPECT_FALSE(LandTooltip::IsOpen(*b));
    EXPECT_EQ(TooltipAlpha(a), 0);

    a->ShowTooltip();
    Press(Find("Pause Button"));
    EXPECT_FALSE(LandTooltip::IsOpen(*a));
    EXPECT_EQ(TooltipAlpha(a), 0);
}

TEST_F(LandInfoTest, TheBoxFitsItsLineAndThePointerStaysOverTheLand) {
    LoadStage(10);
    PlainBoard();
    struct Case {
        const char* type;
        int column;
    };
    float widths[2] = {0, 0};
    int i = 0;
    for (Case c : {Case{"광산", 2}, Case{"유물", 6}}) {
        Block* land = Land(c.column, 4);
        land->blocksType = c.type;
        land->SetTooltipInfo();
        land->ShowTooltip();
        // Lets the opening movement finish before positions are measured.
        Seconds(0.1f);
        engine::GameObject* tooltip = TooltipOf(land);
        engine::Transform* text = tooltip->transform.GetChild(0);
        float width = text->size.x;
        auto* line = text->gameObject->GetComponent<engine::Text>();
        EXPECT_FLOAT_EQ(width, LandTooltip::TextWidth(line->text, float(line->fontSize)));
        // The box is wider than its text, which leaves a margin around the line.
        EXPECT_GT(tooltip->transform.size.x, width);
        engine::GameObject* pointer = land->backsideTooltipImageObject.Get();
        // The pointer sits 35 in from the left end of the text, whatever its length: a width of
        // 500 puts it at -215 from the middle.
        EXPECT_FLOAT_EQ(pointer->transform.localPosition.x, -(width * 0.5f - 35));
        // Since the pointer is near the left end yet must stay above the land, a longer line has
        // to push the box further to the right.
        EXPECT_NEAR(pointer->transform.Position().x, land->transform().Position().x, 0.01);
        widths[i++] = width;
    }
    EXPECT_GT(widths[1], widths[0] * 1.8f); // the relics line is the long one
    // the advances of the game's font: 12 letters, 5 blanks, a colon and a digit at 100 px
    EXPECT_FLOAT_EQ(LandTooltip::TextWidth("광산: 주사위 굴리기 비용 1 감소", 100), 1359);
}
