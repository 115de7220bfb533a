// The heart shop, the item shop and the reward announcement in the game's scenes: prices and what they
// buy, the no-diamond popup, one purchase per touch, and a purchase the store cannot keep.
#include <memory>
#include <set>

#include "economy/ProductController.h"
#include "engine/store/MemoryPreferenceStore.h"
#include "engine/store/MemorySaveStore.h"
#include "shops/AfterPurchaseEffectController.h"
#include "shops/HeartShopController.h"
#include "shops/ItemShopController.h"
#include "shops/PopupController.h"
#include "shops/ShopNames.h"
#include "tests/hud/HudTestKit.h"

namespace {

using Item = ItemController::TYPE;

// A save store whose writes of some keys fail, as a disk that fills up mid-write would make them; the rest
// is kept as a healthy store keeps it.
class FailingSaves final : public engine::SaveStore {
public:
    // Both arguments are taken by value and moved in, so the store owns its copy of the starting
    // saves and one shared value can start several stores. The keys in failing refuse SaveInt
    // only; lists and deletes go straight to inner.
    FailingSaves(engine::StoredValues::Saves saved, std::set<std::string, std::less<>> failing)
        : failing(std::move(failing)), inner(std::move(saved)) {}
    bool Exists(std::string_view key) const override { return inner.Exists(key); }
    bool SaveInt(std::string_view key, int32_t value) override {
        // A refused value never reaches inner, so a later LoadInt still gives what was there
        // before. The refusal is also remembered, because Commit must fail even when the caller
        // ignores this false.
        if (failing.count(key)) {
            refused = true;
            return false;
        }
        return inner.SaveInt(key, value);
    }
    bool SaveList(std::string_view key, const std::vector<std::string>& values) override {
        return inner.SaveList(key, values);
    }
    std::optional<int32_t> LoadInt(std::string_view key) const override { return inner.LoadInt(key); }
    std::optional<std::vector<std::string>> LoadList(std::string_view key) const override {
        return inner.LoadList(key);
    }
    bool HoldsList(std::string_view key) const override { return inner.HoldsList(key); }
    void Delete(std::string_view key) override { inner.Delete(key); }
    bool Flush() override { return true; }
    void Begin() override { inner.Begin(); }
    // Without a refusal the result is whatever inner reports. After one, inner is rolled back, so
    // the accepted writes of the same transaction go too, and refused is cleared, or each later
    // Commit would fail as well.
    bool Commit() override {
        // a refused write makes the whole transaction fail, as in the database
        bool saved = !refused;
        if (saved) return inner.Commit();
        inner.Rollback();
        refused = false;
        return false;
    }
    void Rollback() override { inner.Rollback(); }

private:
    bool refused = false;
    // The transparent less<> lets count() look up a string_view without building a string first.
    std::set<std::string, std::less<>> failing;
    engine::MemorySaveStore inner;
};

class ShopsTest : public HudTest {
protected:
    static HeartShopController* HeartShop() { return engine::World::Get().FindObjectOfType<HeartShopController>(true); }
    // The argument true lets the lookup find the shop while its object is inactive; the tests
    // dereference the result after closing it, when ActiveSelf is false.
    static ItemShopController* ItemShop() { return engine::World::Get().FindObjectOfType<ItemShopController>(true); }
    static AfterPurchaseEffectController* Announcement() {
        return engine::World::Get().FindObjectOfType<AfterPurchaseEffectController>(true);
    }
    // A popup that is not there, with Get() giving null, counts as not shown.
    static bool NoDiamondPopupShown() {
        engine::GameObject* popup = PopupController::noDiamondPopup.Get();
        return popup && popup->ActiveSelf();
    }
    static std::string Headline() { return Announcement()->effectText.Get()->text; }
    static float AnnouncementAlpha() { return Announcement()->afterPurchaseEffectCanvas.canvasGroup.Get()->alpha; }
    // Sets the count in memory directly, so a matching value in the store has to come from the
    // purchase under test.
    static void GiveDiamonds(int amount) { DiamondController::diamondAmount = amount; }
    static int Diamonds() { return DiamondController::diamondAmount; }
    // The -1 tells a count that was never written from a saved 0, which a purchase at the exact
    // price leaves behind.
    static int SavedDiamonds() { return Saves().LoadInt("diamondAmount").value_or(-1); }
    static int Items(std::string_view type) { return ItemController::GetItemAmount(type); }
    // A stage with its item shop open on the page of an item the player holds none of.
    static void OpenItemShop(std::string_view type) {
        // Any type but GOLD_MINE opens the explosive warehouse page.
        bool goldMine = type == Item::GOLD_MINE;
        // An ASSERT that fails here returns from this helper only: the calling test is marked as
        // failed but goes on.
        ASSERT_TRUE(PressNamed(goldMine ? "Gold Mine Button" : "Explosive Warehouse Button"));
        ASSERT_TRUE(ItemShop()->gameObject->ActiveSelf());
    }
    static void OpenStage() {
        // A frame runs before the card is looked for and another after it is closed. The result of
        // PressNamed is not asserted, so a stage without the card passes too.
        Open("Level", 3);
        Frames(1);
        // the stage's new-land card would cover the item bar
        PressNamed("New Land Close Button");
        Frames(1);
    }
};

// Both sides of each price are tried: 15 diamonds buy the small pack and leave 0, 14 buy nothing,
// and 120 and 119 do the same for the large one. The row with 130 shows that only the price is
// taken, 130 - 15 = 115. Hearts start at 3, so the packs of 5 and 50 give 8 and 53.
TEST_F(ShopsTest, AHeartPackIsBoughtExactlyWhenTheDiamondsReachItsPrice) {
    struct Case {
        const char* button;
        int diamonds;
        bool bought;
        int diamondsAfter;
        int heartsAfter;
    };
    const Case cases[] = {
        {"Small Heart Button", 15, true, 0, 8},    {"Small Heart Button", 14, false, 14, 3},
        {"Large Heart Button", 120, true, 0, 53},  {"Large Heart Button", 119, false, 119, 3},
        {"Small Heart Button", 130, true, 115, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " with " + std::to_string(c.diamonds));
        // The fixture is rebuilt by hand for each row, so that no diamonds, hearts or open popup
        // carry over. The framework still runs its own SetUp before and TearDown after the whole
        // test, so the fixture has to bear two SetUps in a row.
        SetUp();
        SaveHearts(3, 300);
        Open("Map System");
        GiveDiamonds(c.diamonds);
        Frames(1);
        ASSERT_TRUE(PressNamed("Heart Shop Button"));
        // The shop panel slides in, so a wait comes before a button inside it is pressed.
        Seconds(0.3f);
        ASSERT_TRUE(PressNamed(c.button));
        Frames(1);
        EXPECT_EQ(Diamonds(), c.diamondsAfter);
        EXPECT_EQ(NewHeartController::GetHeartAmount(), c.heartsAfter);
        EXPECT_EQ(NoDiamondPopupShown(), !c.bought);
        EXPECT_EQ(Prefs().GetInt("HeartAmount"), c.heartsAfter) << "the hearts are saved at once";
        if (c.bought) {
            EXPECT_EQ(SavedDiamonds(), c.diamondsAfter);
            EXPECT_EQ(Headline(), ShopNames::TEXT::HEART_CHARGED);
            // The announcement shows the hearts gained, not the new total: 8 - 3 gives "+5".
            EXPECT_EQ(Shown("Heart Reward Amount"), "+" + std::to_string(c.heartsAfter - 3));
        } else {
            EXPECT_FLOAT_EQ(AnnouncementAlpha(), 0);
        }
        EXPECT_FLOAT_EQ(WorldY("Heart Shop Canvas"), 0) << "the shop stays open";
        TearDown();
    }
}

TEST_F(ShopsTest, HeartsBoughtAreNotCappedAndTheBarShowsThemFull) {
    SaveHearts(3, 300);
    Open("Level", 3);
    GiveDiamonds(120);
    Frames(1);
    ASSERT_TRUE(PressNamed("Heart Shop Button"));
    Seconds(0.3f);
    // The panel's y goes from -height / 2 when closed to height / 2 when open, while the canvas
    // stays at 0.
    EXPECT_FLOAT_EQ(WorldY("Heart Shop Panel"), float(engine::Screen::height / 2)) << "its first child moves";
    EXPECT_FLOAT_EQ(WorldY("Heart Shop Canvas"), 0);
    ASSERT_TRUE(PressNamed("Large Heart Button"));
    Frames(1);
    // 3 + 50 = 53 is kept in full, and the status shows the bare number beside the full heart.
    EXPECT_EQ(NewHeartController::GetHeartAmount(), 53);
    EXPECT_EQ(Shown("Heart Status"), "53");
    EXPECT_EQ(ImageOf("Heart Image")->sprite, "heartSpriteFull");
    ASSERT_TRUE(PressNamed("Heart Shop Close Button"));
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(WorldY("Heart Shop Panel"), -float(engine::Screen::height / 2));
}

// One item costs 10 and five cost 40. The two rows with 39 differ only in the button: five are
// refused and nothing changes, while one is sold and leaves 39 - 10 = 29.
TEST_F(ShopsTest, AnItemOfferIsBoughtExactlyWhenTheDiamondsReachItsPrice) {
    struct Case {
        std::string_view page;
        const char* button;
        int diamonds;
        int bought; // items; 0: refused
        int diamondsAfter;
        const char* headline;
    };
    const Case cases[] = {
        {Item::GOLD_MINE, "Buy 1 Button", 10, 1, 0, "황금광산이 충전됐어요!"},
        {Item::GOLD_MINE, "Buy 1 Button", 9, 0, 9, ""},
        {Item::GOLD_MINE, "Buy 5 Button", 39, 0, 39, ""},
        {Item::GOLD_MINE, "Buy 1 Button", 39, 1, 29, "황금광산이 충전됐어요!"},
        {Item::EXPLOSIVE_WAREHOUSE, "Buy 5 Button", 40, 5, 0, "화약고가 충전됐어요!"},
        {Item::EXPLOSIVE_WAREHOUSE, "Buy 5 Button", 50, 5, 10, "화약고가 충전됐어요!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.page) + " " + c.button + " with " + std::to_string(c.diamonds));
        SetUp();
        OpenStage();
        // The diamonds are given after the stage has opened, because opening it loads the saved
        // count and would overwrite an earlier value.
        GiveDiamonds(c.diamonds);
        OpenItemShop(c.page);
        ASSERT_TRUE(PressNamed(c.button));
        Frames(1);
        EXPECT_EQ(Items(c.page), c.bought);
        EXPECT_EQ(Diamonds(), c.diamondsAfter);
        EXPECT_EQ(NoDiamondPopupShown(), c.bought == 0);
        if (c.bought) {
            EXPECT_EQ(Headline(), c.headline);
            std::string amount = c.page == Item::GOLD_MINE ? "Gold Mine Reward Amount" : "Dynamite Reward Amount";
            EXPECT_EQ(Shown(amount), "+" + std::to_string(c.bought));
            EXPECT_EQ(Shown(c.page == Item::GOLD_MINE ? "Gold Mine Amount" : "Explosive Warehouse Amount"),
                      std::to_string(c.bought))
                << "the item bar shows the new count";
            // The item type doubles as the key under which its count is saved.
            EXPECT_EQ(Saves().LoadInt(std::string(c.page)).value_or(-1), c.bought);
        }
        EXPECT_TRUE(ItemShop()->gameObject->ActiveSelf()) << "the shop stays open";
        TearDown();
    }
}

TEST_F(ShopsTest, AfterSwitchingPagesEachButtonBuysOnlyTheItemShown) {
    OpenStage();
    GiveDiamonds(100);
    OpenItemShop(Item::GOLD_MINE);
    EXPECT_EQ(Shown("Item Shop Title"), "황금 광산");
    EXPECT_FLOAT_EQ(TextOf("Item Shop Description")->lineSpacing, 1.4f);
    ASSERT_TRUE(PressNamed("Item Shop Close Button"));
    EXPECT_FALSE(ItemShop()->gameObject->ActiveSelf());
    OpenItemShop(Item::EXPLOSIVE_WAREHOUSE);
    // Opening the same page again without closing it is where click listeners could pile up. The
    // counts below must stay at 1, or one press would buy twice, or also buy the item of the page
    // shown before.
    OpenItemShop(Item::EXPLOSIVE_WAREHOUSE);
    EXPECT_EQ(Shown("Item Shop Title"), "화약고");
    EXPECT_FLOAT_EQ(TextOf("Item Shop Description")->lineSpacing, 1.1f);
    EXPECT_EQ(ImageOf("Item Image 1")->sprite, "explosiveWarehouseIllust");
    EXPECT_EQ(ImageOf("Item Image 2")->sprite, "explosiveWarehouseIllust");
    EXPECT_EQ(ItemShop()->itemButton1.Get()->ListenerCount(), 1u);
    EXPECT_EQ(ItemShop()->itemButton2.Get()->ListenerCount(), 1u);

    ASSERT_TRUE(PressNamed("Buy 1 Button"));
    EXPECT_EQ(Items(Item::EXPLOSIVE_WAREHOUSE), 1);
    EXPECT_EQ(Items(Item::GOLD_MINE), 0);
    EXPECT_EQ(Diamonds(), 90);
}

TEST_F(ShopsTest, TheBackgroundClosesTheItemShopLikeTheCloseButton) {
    OpenStage();
    // Both closers run in one stage, so the second round also shows that the shop opens again
    // after being closed.
    for (const char* closer : {"Item Shop Close Button", "Item Shop Background"}) {
        SCOPED_TRACE(closer);
        OpenItemShop(Item::GOLD_MINE);
        EXPECT_TRUE(ImageOf("Item Shop Background")->raycastTarget);
        ASSERT_TRUE(PressNamed(closer));
        EXPECT_FALSE(ItemShop()->gameObject->ActiveSelf());
        // If the background stayed a raycast target after closing, it could go on catching touches
        // meant for the stage behind it.
        EXPECT_FALSE(ImageOf("Item Shop Background")->raycastTarget);
    }
}

TEST_F(ShopsTest, OneTouchBuysOnceEvenWhenItLandsTwice) {
    OpenStage();
    GiveDiamonds(100);
    OpenItemShop(Item::GOLD_MINE);
    // The button is looked up once, so all four presses reach the same object. The first buys (100
    // - 10 = 90), the next two are ignored and the fourth buys again (80). This bounds the pause
    // after a purchase from both sides: it outlasts five frames and is over 0.4 seconds later.
    engine::GameObject* buy = Named("Buy 1 Button");
    // the same touch delivered twice in a frame, then again a moment later
    Press(buy);
    Press(buy);
    Frames(5);
    Press(buy);
    EXPECT_EQ(Items(Item::GOLD_MINE), 1);
    EXPECT_EQ(Diamonds(), 90);
    // a second purchase meant as one
    Seconds(0.4f);
    Press(buy);
    EXPECT_EQ(Items(Item::GOLD_MINE), 2);
    EXPECT_EQ(Diamonds(), 80);
}

TEST_F(ShopsTest, APurchaseTheStoreCannotKeepTakesNothingGivesNothingAndSaysSo) {
    struct Case {
        const char* what;
        std::function<void()> breakStore;
        std::string_view page; // "": the heart shop
    };
    // the store holds 200 diamonds when the stage starts
    static const engine::StoredValues::Saves saved = {{"diamondAmount", 200}};
    auto readOnly = [] {
        engine::Services::SetSaves(
            std::make_unique<engine::MemorySaveStore>(saved, engine::MemorySaveStore::Writes::THIS_RUN_ONLY));
        engine::Services::SetPreferences(std::make_unique<engine::MemoryPreferenceStore>(
            engine::StoredValues::Preferences{}, engine::MemoryPreferenceStore::Writes::THIS_RUN_ONLY));
    };
    const Case cases[] = {
        {"hearts in a read-only data directory", readOnly, ""},
        {"items in a read-only data directory", readOnly, Item::GOLD_MINE},
        {"items whose count cannot be written",
         [] {
             // Only the item count is refused, so the diamonds alone could still be written. The
             // 200 expected below holds only if the two writes stand or fall together.
             engine::Services::SetSaves(
                 std::make_unique<FailingSaves>(saved, std::set<std::string, std::less<>>{"GOLD_MINE"}));
         },
         Item::GOLD_MINE},
        {"hearts whose diamonds cannot be written",
         [] {
             // Hearts are kept in the preferences and diamonds in the save store, so rolling back
             // the save store cannot take hearts back. This row checks that none are given when
             // the diamonds fail to save.
             engine::Services::SetSaves(
                 std::make_unique<FailingSaves>(saved, std::set<std::string, std::less<>>{"diamondAmount"}));
         },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        // The order matters: the broken store must be in place before the stage opens and loads
        // its 200 diamonds, and SaveHearts must follow the swap, or its 3 hearts would go into the
        // preference store that readOnly replaces.
        c.breakStore();
        SaveHearts(3, 300);
        OpenStage();
        // 200 covers either price, 15 for the small pack and 40 for five items, so a purchase that
        // fails here does so because of the store and not for lack of diamonds.
        ASSERT_EQ(Diamonds(), 200);
        if (c.page.empty()) {
            ASSERT_TRUE(PressNamed("Heart Shop Button"));
            Seconds(0.3f);
            ASSERT_TRUE(PressNamed("Small Heart Button"));
        } else {
            OpenItemShop(c.page);
            ASSERT_TRUE(PressNamed("Buy 5 Button"));
        }
        Frames(1);
        EXPECT_EQ(Diamonds(), 200);
        EXPECT_EQ(NewHeartController::GetHeartAmount(), 3);
        EXPECT_EQ(Items(Item::GOLD_MINE), 0);
        EXPECT_EQ(Saves().LoadInt("diamondAmount").value_or(-1), 200) << "what the store holds is as it was";
        EXPECT_EQ(Prefs().GetInt("HeartAmount"), 3);
        // A missing key and a key holding 0 both mean that no item was saved.
        EXPECT_FALSE(Saves().Exists("GOLD_MINE") && Saves().LoadInt("GOLD_MINE") != 0);
        EXPECT_FLOAT_EQ(AnnouncementAlpha(), 0) << "nothing is announced";
        EXPECT_TRUE(Hud()->toast.Get()->ActiveSelf());
        EXPECT_EQ(Shown("Toast Description"), ShopNames::TEXT::PURCHASE_NOT_SAVED);
        TearDown();
    }
}

TEST_F(ShopsTest, TheAnnouncementFadesInHoldsAndFadesOutAndANewOneTakesOverFromWhereItWas) {
    OpenStage();
    AfterPurchaseEffectController* screen = Announcement();
    EXPECT_FLOAT_EQ(AnnouncementAlpha(), 0);
    // The times add up from here: the fade-in is done by 0.2 s, the hold lasts until about 1.2 s,
    // and the fade-out takes another second. At 0.2 + 1 + 0.5 = 1.7 s half of the fade-out is
    // over, which gives 0.5.
    screen->ShowScreen(ShopNames::ANNOUNCEMENT::GOLD_MINE, 5);
    Seconds(0.2f);
    EXPECT_NEAR(AnnouncementAlpha(), 1, 1e-3);
    Seconds(1);
    EXPECT_NEAR(AnnouncementAlpha(), 1, 1e-3) << "held for a second";
    Seconds(0.5f);
    EXPECT_NEAR(AnnouncementAlpha(), 0.5f, 0.03f) << "a linear fade over a second";
    float reached = AnnouncementAlpha();

    // This call lands in the middle of the fade-out. One frame later the alpha must be above the
    // value reached, so the old fade no longer runs, and below 1, so it climbs from there instead
    // of jumping.
    screen->ShowScreen(ShopNames::ANNOUNCEMENT::EXPLOSIVE_WAREHOUSE, 1);
    Frames(1);
    EXPECT_GT(AnnouncementAlpha(), reached);
    EXPECT_LT(AnnouncementAlpha(), 1);
    EXPECT_FALSE(screen->uiImage.goldMineReward.Get()->gameObject->ActiveSelf()) << "only the new one shows";
    EXPECT_TRUE(screen->uiImage.dynamiteReward.Get()->gameObject->ActiveSelf());
    // A full run takes about 2.2 s, so this wait outlasts the second announcement.
    Seconds(2.3f);
    EXPECT_FLOAT_EQ(AnnouncementAlpha(), 0);
}

TEST_F(ShopsTest, EachAnnouncementShowsItsHeadlinePictureAndAmount) {
    OpenStage();
    AfterPurchaseEffectController* screen = Announcement();
    const auto& sprites = screen->rewardSprite;
    struct Case {
        const char* what;
        // Decides the picture for THREE_STARS and SPECIAL_STAGE. A HEART announcement must not
        // follow it, which is why the first row sets "diamond" and still expects the heart.
        std::string rewardType; // the reward granted last
        std::string_view type;
        // Shown as given for hearts, while the reward announcements show "+1" whatever is passed,
        // as the row with 9 checks.
        int amount;
        const char* headline;
        float height;
        // The rows all name the heart slot, whose sprite is swapped to suit the reward.
        engine::Image* picture;
        std::string sprite;
        const char* amountText;
    };
    const Case cases[] = {
        {"hearts bought after a diamond reward", "diamond", ShopNames::ANNOUNCEMENT::HEART, 50, "하트가 충전됐어요!",
         41, screen->uiImage.heartReward.Get(), sprites.spHeart, "+50"},
        {"three stars gave an explosive warehouse", "explosiveWarehouse", ShopNames::ANNOUNCEMENT::THREE_STARS, 9,
         "별 3개 랜덤 보상!", 45, screen->uiImage.heartReward.Get(), sprites.spDynamite, "+1"},
        {"a special stage gave diamonds", "diamond", ShopNames::ANNOUNCEMENT::SPECIAL_STAGE, 1,
         "특별 스테이지 랜덤 보상!!", 45, screen->uiImage.heartReward.Get(), sprites.spDiamond, "+1"},
        {"a gold mine reward", "goldMine", ShopNames::ANNOUNCEMENT::THREE_STARS, 1, "별 3개 랜덤 보상!", 45,
         screen->uiImage.heartReward.Get(), sprites.spGoldMine, "+1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // the heart slot showed another picture before
        screen->uiImage.heartReward.Get()->sprite = sprites.spGoldMine;
        ProductController::rewardType = c.rewardType;
        // No frame runs before the checks, so ShowScreen itself has to set the text, height and
        // pictures at once. Nor does a row wait for the announcement before it to end.
        screen->ShowScreen(c.type, c.amount);
        EXPECT_EQ(Headline(), c.headline);
        EXPECT_FLOAT_EQ(screen->effectText.Get()->transform().localPosition.y, c.height);
        EXPECT_TRUE(c.picture->gameObject->ActiveSelf());
        EXPECT_EQ(c.picture->sprite, c.sprite);
        EXPECT_EQ(Shown("Heart Reward Amount"), c.amountText);
        EXPECT_EQ(screen->uiImage.dashPoint.Get()->sprite, sprites.spPointYellow);
        EXPECT_FALSE(screen->effectImage.Get()->ActiveSelf());
    }
}

TEST_F(ShopsTest, TheItemRewardOfAGrantIsStillOneItem) {
    OpenStage();
    // Which of the two items comes is left open, so their sum is checked: it is 1 although 5 is
    // passed.
    engine::World::Get().FindObjectOfType<ItemController>()->GetReward(5);
    EXPECT_EQ(Items(Item::GOLD_MINE) + Items(Item::EXPLOSIVE_WAREHOUSE), 1);
}

} // namespace
