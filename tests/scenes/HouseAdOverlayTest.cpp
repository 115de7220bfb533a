// The house advert as the window plays it, over the real stage: drawn over the darkened game, touched
// only through its own skip control, finished by its countdown, and held while the app is away.
#include <gtest/gtest.h>

#include <memory>

#include "app/window/HeadlessHost.h"
#include "core/Dice.h"
#include "core/ResetDiceController.h"
#include "core/StageLinks.h"
#include "economy/AdsController.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/services/HouseAds.h"
#include "engine/services/Services.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/DrawList.h"
#include "scenes/HouseAdOverlay.h"
#include "scenes/Scenes.h"
#include "tests/app/AppTestKit.h"

namespace {

// Each test starts on stage 3 with no coins and no dice left, the state in which an advert is
// offered. The tests then start it by a tap and drive time frame by frame.
class HouseAdOverlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Services::InstallDefaults();
        engine::Engine::Reset();
        RegisterGameScenes();
        auto house = std::make_unique<engine::HouseAds>();
        // The ad service shows its advert through this function, so the overlay must be set before
        // the service is handed over.
        house->SetPlayer(&HouseAdOverlay::Play);
        engine::Services::SetAds(std::move(house));
        // Written before the scene loads, so that the stage opens with this number.
        engine::Services::Preferences().SetInt("currentLevelNumber", 3);
        auto& scenes = engine::SceneManager::Get();
        scenes.LoadNow(scenes.IndexOf("Level"));
        engine::Engine::RunStarts();
        Seconds(3); // the opening banner is gone
        GetStuck();
    }
    void TearDown() override {
        engine::Engine::Reset();
        engine::Services::InstallDefaults();
    }

    static void Seconds(float seconds) {
        // Adding a half rounds to the nearest frame: 2.1 seconds give 126 steps. Plain truncation
        // could lose one when the float product falls just short.
        for (int i = 0; i < int(seconds * 60 + 0.5f); ++i) engine::Engine::Step(1 / 60.0f);
    }
    static engine::GameObject* Named(std::string_view name) { return engine::World::Get().Find(name); }
    static ResetDiceController* Money() { return engine::World::Get().FindObjectOfType<ResetDiceController>(); }
    static bool NoDiceScreenShown() { return Named("No Dice No Coin Screen") != nullptr; }
    // The tap goes to a place on the screen, not to the object itself, so whatever lies on top
    // there receives it. The tests of the covered button depend on this.
    static void Tap(engine::GameObject* object) {
        engine::Vec2 at = engine::DrawList::RectOf(object).Center();
        engine::Engine::DispatchInput([at] { engine::DrawList::Tap(at); });
    }
    static void GetStuck() {
        // Coins and dice both go before the screen is asked for, because it stands for having
        // neither.
        Money()->SpendCurrentMoney(Money()->GetCurrentMoney());
        for (int n = 1; n <= 6; ++n)
            engine::World::Get().Find("Dice (" + std::to_string(n) + ")")->GetComponent<Dice>()->HideDice();
        StageLinks::ToggleNoDiceNoCoinScreen();
    }
    static void WatchAdvert() {
        // A failed ASSERT leaves only this helper; the calling test runs on.
        ASSERT_TRUE(NoDiceScreenShown());
        Tap(Named("Dice Ad Button"));
        ASSERT_NE(Named(HouseAdOverlay::ROOT_NAME), nullptr);
    }
};

// After 2.1 seconds 2.9 are left and show as 3, so the countdown rounds up. At 5.1 seconds the
// reward text stands, and by 5.8 the overlay has closed and the dice are back.
TEST_F(HouseAdOverlayTest, ItCountsDownToTheRewardAndNothingUnderItTakesATouch) {
    WatchAdvert();
    EXPECT_EQ(Named("House Ad Countdown")->GetComponent<engine::Text>()->text, "보상까지 5초");
    engine::GameObject* under = Named("Dice Ad Button");
    EXPECT_NE(engine::DrawList::Hit(engine::DrawList::RectOf(under).Center()), under);
    // This tap must change nothing: the countdown below goes on as if it had not happened.
    Tap(under);
    Seconds(2.1f);
    EXPECT_EQ(Named("House Ad Countdown")->GetComponent<engine::Text>()->text, "보상까지 3초");
    EXPECT_TRUE(NoDiceScreenShown()) << "no reward before the end";
    Seconds(3);
    EXPECT_EQ(Named("House Ad Countdown")->GetComponent<engine::Text>()->text, "보상 획득!");
    Seconds(0.7f);
    EXPECT_EQ(Named(HouseAdOverlay::ROOT_NAME), nullptr);
    EXPECT_FALSE(NoDiceScreenShown()) << "the dice are rolled anew";
    EXPECT_EQ(Money()->GetDestroyedDiceCount(), 0);
}

TEST_F(HouseAdOverlayTest, SkippingEndsItWithoutTheRewardAndTheNextOneIsReady) {
    // Both ways out run in one test on purpose: the second round can only start if the first left
    // an advert ready and the stage still stuck.
    for (const char* how : {"skip control", "back key"}) {
        SCOPED_TRACE(how);
        WatchAdvert();
        Seconds(1);
        if (std::string(how) == "skip control")
            Tap(Named("House Ad Skip Button"));
        else
            engine::Input::KeyDown("ESCAPE");
        // The key stays down for six frames, which gives the stage under the overlay time to react
        // if the press got through to it.
        Seconds(0.1f);
        engine::Input::KeyUp("ESCAPE");
        EXPECT_EQ(Named(HouseAdOverlay::ROOT_NAME), nullptr);
        EXPECT_TRUE(NoDiceScreenShown());
        EXPECT_EQ(Money()->GetDestroyedDiceCount(), 6);
        EXPECT_EQ(Named("Pause Canvas"), nullptr) << "the back key did not reach the stage";
    }
}

TEST_F(HouseAdOverlayTest, ItWaitsWhileTheAppIsAway) {
    WatchAdvert();
    Seconds(1);
    engine::Engine::Pause();
    // Frames are still stepped during the pause. Ten seconds would finish the five-second
    // countdown twice over if they counted.
    Seconds(10);
    EXPECT_NE(Named(HouseAdOverlay::ROOT_NAME), nullptr);
    engine::Engine::Resume();
    // Together with the first second this makes 5.7 seconds of play, enough for the countdown and
    // the short stay of the reward text.
    Seconds(4.7f);
    EXPECT_EQ(Named(HouseAdOverlay::ROOT_NAME), nullptr);
    EXPECT_FALSE(NoDiceScreenShown());
}

TEST_F(HouseAdOverlayTest, ItIsDrawnOverTheDarkenedStage) {
    auto host = window::HeadlessHost::Create(LAYOUT_WIDTH, LAYOUT_HEIGHT);
    ASSERT_TRUE(host);
    WatchAdvert();
    Seconds(1);
    ASSERT_TRUE(host->DrawNow());
    // The copied picture belongs to the test, so the pointer frees it on every way out, including
    // a failed ASSERT.
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> picture(host->CopyPicture(), SDL_FreeSurface);
    SDL_Surface* shot = picture.get();
    ASSERT_NE(shot, nullptr);
    // Maps layout positions to pixels of the picture, so the boxes below fit its real size.
    const engine::Letterbox view(shot->w, shot->h, LAYOUT_WIDTH, LAYOUT_HEIGHT);
    SDL_Rect sky = apptest::PixelBox(view, Named("House Ad Sky"));
    EXPECT_TRUE(apptest::Near(apptest::PixelAt(shot, sky.x + 20, sky.y + 20), {104, 168, 226}));
    apptest::Rgb outside = apptest::PixelAt(shot, 10, LAYOUT_HEIGHT / 2);
    // The three channels together stay under 120, an average below 40 of 255 each.
    EXPECT_LT(outside.r + outside.g + outside.b, 3 * 40) << "the game is dark behind it";
    // Counting light and dark pixels inside the boxes shows that the texts were really drawn,
    // without tying the test to exact glyph shapes.
    EXPECT_GT(apptest::LightPixels(shot, apptest::PixelBox(view, Named("House Ad Countdown"))), 40);
    EXPECT_GT(apptest::DarkPixels(shot, apptest::PixelBox(view, Named("House Ad Skip Label"))), 40);
}

TEST_F(HouseAdOverlayTest, TheHitStampStaysClearOfTheTexts) {
    WatchAdvert();
    Seconds(1.3f); // the first die has just hit the castle
    engine::GameObject* stamp = Named("House Ad Stamp");
    ASSERT_TRUE(stamp->ActiveInHierarchy());
    // Two boxes cross only if they overlap on both axes. The comparisons are strict, so boxes that
    // merely touch do not count: one ending at x 10 and one starting there are apart.
    auto crosses = [](engine::ScreenRect a, engine::ScreenRect b) {
        return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
    };
    for (const char* part : {"House Ad Stamp Ddack", "House Ad Stamp Dem"}) {
        for (const char* text : {"House Ad Title", "House Ad Tagline", "House Ad Countdown"}) {
            EXPECT_FALSE(crosses(engine::DrawList::RectOf(Named(part)), engine::DrawList::RectOf(Named(text))))
                << part << " over " << text;
        }
    }
}

} // namespace
