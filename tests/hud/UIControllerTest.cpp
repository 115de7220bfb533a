// The HUD in the game's scenes: the recharge timers with their font sizes, the heart bar, the counts,
// the reward box timer, the no-heart panel, the toast, the cameras' shake, the reward effect and adverts.
#include <optional>

#include "economy/EconomyLinks.h"
#include "engine/services/Log.h"
#include "hud/HudLinks.h"
#include "scenes/HudScene.h"
#include "shops/HeartShopController.h"
#include "tests/hud/HudTestKit.h"

namespace {

using Text = UIController::TEXT;
using Names = UIController::OBJECT_NAME;

// Adds measuring helpers to the HUD fixture. Several cases below call SetUp and TearDown
// themselves for each table row, on top of the calls the test framework makes, so both must bear
// being run repeatedly within one test.
class UIControllerTest : public HudTest {
protected:
    void TearDown() override {
        // The hooks are static and would outlive the world, so they are emptied before the base
        // class takes the engine down.
        HudLinks::hooks = {};
        HudTest::TearDown();
    }
    // Follows the pointer unchecked, so the named text must exist in the open scene; Shown gives
    // "(missing)" instead.
    static int FontOf(std::string_view name) { return TextOf(name)->fontSize; }
    static float TitleHeight() { return TextOf(Names::TITLE_IN_SHOP)->transform().localPosition.y; }
    // Counts exact matches among the lines captured since the last ClearCapture. Each comparison
    // adds 0 or 1.
    static int HeartUpdatedLines() {
        int n = 0;
        for (const std::string& line : engine::Log::Lines()) n += line == "[INFO] heart updated";
        return n;
    }
};

TEST(UIControllerTimeTest, SecondsReadAsMinutesAndTwoDigitSeconds) {
    struct Case {
        int64_t seconds;
        const char* shown;
    };
    // Minutes are not carried into hours, so 3600 s reads 60:00, while 65 s is one minute and 5 s,
    // padded to 1:05. Negative times stop at 0:00.
    for (Case c : {Case{0, "0:00"}, Case{5, "0:05"}, Case{65, "1:05"}, Case{599, "9:59"}, Case{600, "10:00"},
                   Case{3600, "60:00"}, Case{-1, "0:00"}, Case{-600, "0:00"}})
        EXPECT_EQ(UIController::FormatTime(c.seconds), c.shown) << c.seconds;
}

TEST_F(UIControllerTest, TheRechargeTimersReadTheTimeLeftInEachSceneWithTheirFontSizes) {
    // One row is a scene with its saved hearts and network state, and the texts and sizes expected
    // after one frame. An empty optional means the value is not checked, except for bar, where it
    // means that the object must be absent.
    struct Case {
        const char* what;
        const char* scene;
        int hearts;
        int left; // seconds to the next heart
        bool online;
        std::optional<std::string> bar; // none: the scene has no heart bar
        int barFont;
        std::string panels; // the no-heart panel's and the shop's timers
        int panelFont;
        std::optional<std::string> timerTitle; // none: left as the scene has it
        std::optional<float> titleHeight;
    };
    // With 5 hearts or more the bar reads "full" and the panel timers are empty; a passed target
    // leaves the bar at 0:00 with the panels empty as well. Going offline shrinks the bar's font
    // from 34 to 24 on the map but leaves it at 34 on a stage, where the panel timers go from 14
    // to 12 instead.
    const Case cases[] = {
        {"65 s left on the map", "Map System", 4, 65, true, "1:05", 34, "1:05", 26, "다음하트", 27},
        {"65 s left on a stage", "Level", 4, 65, true, "1:05", 34, "1:05", 14, "다음하트", 30},
        {"full on the map", "Map System", 5, 65, true, "full", 34, "", 26, "", 24},
        {"full on a stage", "Level", 7, 65, true, "full", 34, "", 14, "", 27},
        {"a target already passed", "Level", 2, -30, true, "0:00", 34, "", 14, "", 27},
        {"offline on the map", "Map System", 4, 65, false, "오프라인", 24, "오프라인", 26, std::nullopt, std::nullopt},
        {"offline on a stage", "Level", 4, 65, false, "오프라인", 34, "오프라인", 12, std::nullopt, std::nullopt},
        {"the tutorial", "Tutorial", 4, 65, true, std::nullopt, 0, "1:05", 14, "다음하트", 30},
        {"the tutorial offline", "Tutorial", 4, 65, false, std::nullopt, 0, "오프라인", 12, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts the row from a fresh world, so no font size or text is carried over from the row
        // before.
        SetUp();
        // Hearts and network are set before the scene opens, because the scene reads the saved
        // hearts back as it loads.
        SaveHearts(c.hearts, c.left);
        Net(c.online);
        Open(c.scene, 3);
        Frames(1);
        if (c.bar) {
            EXPECT_EQ(Shown(Names::HEART_TIMER_TEXT), *c.bar);
            EXPECT_EQ(FontOf(Names::HEART_TIMER_TEXT), c.barFont);
        } else {
            // The lookup includes inactive objects, so null means the tutorial has no heart bar at
            // all, not a hidden one.
            EXPECT_EQ(Named(Names::HEART_TIMER_TEXT), nullptr);
        }
        for (std::string_view panel : {Names::HEART_TIMER_TEXT_IN_NO_HEART_CANVAS, Names::HEART_TIMER_TEXT_IN_SHOP}) {
            EXPECT_EQ(Shown(panel), c.panels) << panel;
            EXPECT_EQ(FontOf(panel), c.panelFont) << panel;
        }
        if (c.timerTitle) {
            EXPECT_EQ(Shown(Names::TIMER_TITLE_IN_SHOP), *c.timerTitle);
        }
        if (c.titleHeight) {
            EXPECT_FLOAT_EQ(TitleHeight(), *c.titleHeight);
        }
        TearDown();
    }
}

TEST_F(UIControllerTest, LosingTheNetworkTurnsTheTimersOfflineAndComingBackRestoresTheirSizes) {
    // 125 s is two minutes and 5 s, hence the 2:05 below.
    SaveHearts(3, 125);
    Open("Map System");
    Frames(1);
    EXPECT_EQ(Shown(Names::HEART_TIMER_TEXT), "2:05");
    Net(false);
    Frames(1);
    EXPECT_EQ(Shown(Names::HEART_TIMER_TEXT), Text::OFFLINE);
    EXPECT_EQ(FontOf(Names::HEART_TIMER_TEXT), 24);
    // The font is checked as well as the text, since the smaller offline size must not stay behind
    // once the time is shown again.
    Net(true);
    Frames(1);
    EXPECT_EQ(FontOf(Names::HEART_TIMER_TEXT), 34);
    EXPECT_NE(Shown(Names::HEART_TIMER_TEXT), Text::OFFLINE);
}

TEST_F(UIControllerTest, TheHeartBarShowsTheCountWithItsPictureAndIsRedrawnOnlyWhenTheCountChanges) {
    struct Case {
        int hearts;
        const char* picture;
    };
    // The rows sit on the edges of the pictures: 0 is empty, 1 and 4 are normal, and from 5 on it
    // is full, even at 53.
    for (Case c : {Case{0, "heartSpriteEmpty"}, Case{1, "heartSpriteNormal"}, Case{4, "heartSpriteNormal"},
                   Case{5, "heartSpriteFull"}, Case{53, "heartSpriteFull"}}) {
        SCOPED_TRACE(c.hearts);
        SetUp();
        SaveHearts(c.hearts, 300);
        Open("Level", 3);
        // Cleared after the scene has opened, so the count covers the three frames alone. One line
        // in three frames shows that an unchanged count is not drawn again.
        engine::Log::ClearCapture();
        Frames(3);
        EXPECT_EQ(Shown(Names::HEART_STATUS), std::to_string(c.hearts));
        EXPECT_EQ(ImageOf("Heart Image")->sprite, c.picture);
        EXPECT_EQ(HeartUpdatedLines(), 1) << "drawn on the first frame only";
        TearDown();
    }
    SetUp();
    SaveHearts(2, 300);
    Open("Map System");
    Frames(1);
    engine::Log::ClearCapture();
    // 2 + 3 = 5 moves the bar from the normal to the full picture. Two frames follow, yet one
    // redraw is expected.
    NewHeartController::AddHeartAmount(3);
    Frames(2);
    EXPECT_EQ(Shown(Names::HEART_STATUS), "5");
    EXPECT_EQ(ImageOf("Heart Image")->sprite, "heartSpriteFull");
    EXPECT_EQ(HeartUpdatedLines(), 1);
}

TEST_F(UIControllerTest, TheDiamondAndItemCountsFollowTheirOwnersEveryFrame) {
    Open("Level", 3);
    Frames(1);
    // Written straight to the owner with no call to the HUD, so the new number can reach the
    // screen only through the frame that follows.
    DiamondController::diamondAmount = 42;
    ItemController::AddItemAmount(ItemController::TYPE::GOLD_MINE, 3);
    ItemController::AddItemAmount(ItemController::TYPE::EXPLOSIVE_WAREHOUSE, 7);
    Frames(1);
    EXPECT_EQ(Shown("Diamond Amount"), "42");
    EXPECT_EQ(Shown("Gold Mine Amount"), "3");
    EXPECT_EQ(Shown("Explosive Warehouse Amount"), "7");
}

TEST_F(UIControllerTest, AWalletThatIsNotANumberShowsNoDiamondsAndIsLoggedOnce) {
    // Stores a list under the key that should hold a number, so the wallet cannot be read as one.
    Saves().SaveList("diamondAmount", {"12"});
    engine::Log::ClearCapture();
    Open("Map System");
    Frames(1);
    EXPECT_EQ(Shown("Diamond Amount"), "0");
    // Changes scene twice more, so the wallet is met again; the single log line counted at the end
    // must hold across all three scenes.
    Open("Level", 3);
    Frames(1);
    Open("Map System");
    Frames(1);
    EXPECT_EQ(Shown("Diamond Amount"), "0");
    int lines = 0;
    for (const std::string& line : engine::Log::Lines()) lines += line.find("\"diamondAmount\"") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

TEST_F(UIControllerTest, TheRewardBoxTimerNeverShowsANegativeTime) {
    // Static, so that the hook's lambda can read it without a capture and sees the value of the
    // moment it is called.
    static int32_t target = 0;
    struct Case {
        int left;
        bool online;
        const char* shown;
    };
    for (Case c :
         {Case{65, true, "1:05"}, Case{0, true, "0:00"}, Case{-40, true, "0:00"}, Case{65, false, "오프라인"}}) {
        SCOPED_TRACE(c.shown);
        SetUp();
        HudLinks::hooks.rewardTargetTimeStamp = [] { return std::optional<int64_t>(target); };
        Net(c.online);
        Open("Map System");
        // Set after the scene has opened, so the time left counts from the clock as it stands just
        // before the checked frame. A target 40 s in the past must read 0:00, not a negative time.
        target = Now() + c.left;
        Frames(1);
        EXPECT_EQ(Shown("Reward Timer Text"), c.shown);
        TearDown();
    }
}

TEST_F(UIControllerTest, TheNoHeartPanelSlidesInWithoutHeartsAndIsSentOutOnceOneIsHeld) {
    struct Case {
        const char* scene;
        const char* mover; // the map moves the panel itself, a stage its first child
        float shown, hidden;
    };
    // On a stage the heights follow the screen: at a height of 800, half is 400, so the panel
    // shows at 380 and hides at -400. The map uses fixed heights instead.
    const float half = float(engine::Screen::height / 2);
    for (Case c : {Case{"Map System", "No Heart Canvas", 0, UIController::NO_HEART_HIDDEN_Y_IN_MAP}, Case{"Level", "No Heart Panel", half - 20, -half}}) {
        SCOPED_TRACE(c.scene);
        SetUp();
        SaveHearts(0, 300);
        Open(c.scene, 3);
        Frames(1);
        EXPECT_FLOAT_EQ(WorldY(c.mover), c.hidden);
        // With no hearts this question does more than answer false: it also sends the panel in,
        // which is why the panel is expected in view after the slide.
        ASSERT_FALSE(engine::World::Get().FindObjectOfType<NewHeartController>()->CanUseHeart());
        Seconds(0.3f);
        EXPECT_FLOAT_EQ(WorldY(c.mover), c.shown);
        EXPECT_EQ(Shown(Names::HEART_TIMER_TEXT_IN_NO_HEART_CANVAS), "5:00");

        // Nothing closes the panel here; gaining a heart is enough to send it out.
        NewHeartController::AddHeartAmount(1);
        Seconds(0.3f);
        EXPECT_FLOAT_EQ(WorldY(c.mover), c.hidden) << "kept out of view while a heart is held";
        TearDown();
    }
}

TEST_F(UIControllerTest, TheHeartShopAndTheNoHeartPanelAreNeverShownTogether) {
    SaveHearts(0, 300);
    Open("Map System");
    Frames(1);
    // Opens the panel through the link the economy code uses, then waits out the slide, so that
    // the button is pressed with the panel in place.
    EconomyLinks::ToggleNoHeartCanvas(true);
    Seconds(0.3f);
    ASSERT_FLOAT_EQ(WorldY("No Heart Canvas"), 0);
    // Pressing the button must do two things at once: bring the shop in and send the panel out.
    ASSERT_TRUE(PressNamed("No Heart Shop Button"));
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(WorldY("No Heart Canvas"), UIController::NO_HEART_HIDDEN_Y_IN_MAP);
    EXPECT_FLOAT_EQ(WorldY("Heart Shop Canvas"), 0);

    // and the panel, asked for again, sends the shop away
    EconomyLinks::ToggleNoHeartCanvas(true);
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(WorldY("Heart Shop Canvas"), HeartShopController::MAP_HIDDEN_Y);
    EXPECT_FLOAT_EQ(WorldY("No Heart Canvas"), 0);
}

TEST_F(UIControllerTest, AToastShowsForThreeSecondsAndIsNeverReplacedWhileItShows) {
    struct Case {
        const char* scene;
        int lines;
        int font;
    };
    // The font depends on the scene and on the number of lines: on the map two lines take 28 and
    // one takes 35, while two lines on a stage take 30.
    for (Case c : {Case{"Map System", 2, 28}, Case{"Map System", 1, 35}, Case{"Level", 2, 30}}) {
        SCOPED_TRACE(std::string(c.scene) + ", " + std::to_string(c.lines) + " lines");
        SetUp();
        Open(c.scene, 3);
        Frames(1);
        engine::GameObject* toast = Hud()->toast.Get();
        ASSERT_NE(toast, nullptr);
        EXPECT_FALSE(toast->ActiveSelf());
        EXPECT_TRUE(EconomyLinks::ShowToast("첫 번째", c.lines));
        Frames(2);
        // Asked for while the first toast is up. The text and the font must stay those of the
        // first, so this request is dropped and not queued.
        EconomyLinks::ShowToast("두 번째", 1);
        EXPECT_TRUE(toast->ActiveSelf());
        EXPECT_EQ(Shown("Toast Description"), "첫 번째");
        EXPECT_EQ(TextOf("Toast Description")->fontSize, c.font);
        // By now the toast has slid to its place at 0. The further 3.05 s carry it past its three
        // seconds and back to the rest height, where it is switched off.
        Seconds(0.25f);
        EXPECT_FLOAT_EQ(toast->transform.localPosition.y, 0);
        Seconds(3.05f);
        EXPECT_FALSE(toast->ActiveSelf());
        EXPECT_FLOAT_EQ(toast->transform.localPosition.y, UIController::TOAST_REST_Y);
        // The text is read with no frame in between, so the call itself must set it.
        EconomyLinks::ShowToast("세 번째", 1);
        EXPECT_EQ(Shown("Toast Description"), "세 번째") << "a new toast once the last has gone";
        TearDown();
    }
}

TEST_F(UIControllerTest, TheExplosiveWarehouseShakesTheBoardThroughTheHudAndPutsItBack) {
    Open("Level", 3);
    Frames(1);
    engine::GameObject* plate = Named("Board Area");
    // Kept as the reference for both halves: the board must leave this position and later return
    // to exactly it.
    const engine::Vec3 rest = plate->transform.localPosition;
    engine::World::Get().FindObjectOfType<ItemController>()->ShakeCamera();
    bool moved = false;
    // Looks at six frames and remembers any difference, since a shake may pass through the rest
    // position in a single frame.
    for (int i = 0; i < 6; ++i) {
        Frames(1);
        moved = moved || !(plate->transform.localPosition == rest);
    }
    EXPECT_TRUE(moved);
    Seconds(0.3f);
    EXPECT_TRUE(plate->transform.localPosition == rest);
}

TEST_F(UIControllerTest, TheRewardEffectAndTheAdvertButtonsGoThroughTheHud) {
    // Made ready before the scene opens, so the advert can start when its button is pressed.
    Ads().SetReady(true);
    SaveHearts(0, 300);
    Open("Map System");
    Frames(1);
    engine::GameObject* effect = engine::World::Get().CreateObject("Reward Effect");
    // Switched off before it is handed to the HUD, so finding it active afterwards shows that the
    // link reached this object.
    effect->SetActive(false);
    SetHudRewardEffect(effect);
    EconomyLinks::ShowRewardEffect();
    EXPECT_TRUE(effect->ActiveSelf());

    // The advert button sits on the no-heart panel, so the panel is brought in and its slide
    // finished before the press.
    EconomyLinks::ToggleNoHeartCanvas(true);
    Seconds(0.3f);
    ASSERT_TRUE(PressNamed("Heart Ad Button"));
    EXPECT_TRUE(Ads().IsShowing());
}

} // namespace
