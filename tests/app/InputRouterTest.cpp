/*
 * Feeds hand-made SDL events to InputRouter and checks what reaches the engine and which Outcome
 * comes back. SetUp loads a small scene of buttons in a 1792x828 logical view; a click goes from a
 * logical point through the letterbox to a window point, and the router has to find the way back
 * to the button. Buttons count into presses, while the stores and PauseWriter write to one
 * journal. Both globals are emptied before each test.
 */
#include "app/window/InputRouter.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/SceneManager.h"
#include "engine/services/Services.h"
#include "engine/store/MemoryPreferenceStore.h"
#include "engine/store/MemorySaveStore.h"
#include "scenes/SceneKit.h"
#include "tests/app/AppTestKit.h"

namespace {

using namespace scenekit;
using window::InputRouter;

// A button gets its entry at the first press, so comparing the whole map also catches a press of
// the wrong button.
std::map<std::string, int> presses;
// Shared by both stores and PauseWriter, so that entries from different objects keep their order
// relative to each other.
std::vector<std::string> journal;

// Stores that write down, in order, what reaches them.
class JournalPreferences : public engine::PreferenceStore {
public:
    bool SetInt(std::string_view key, int32_t value) override {
        journal.push_back("pref " + std::string(key));
        return inner.SetInt(key, value);
    }
    int32_t GetInt(std::string_view key, int32_t d) const override { return inner.GetInt(key, d); }
    bool SetInt64(std::string_view key, int64_t value) override {
        journal.push_back("pref " + std::string(key));
        return inner.SetInt64(key, value);
    }
    int64_t GetInt64(std::string_view key, int64_t d) const override { return inner.GetInt64(key, d); }
    void Begin() override { inner.Begin(); }
    bool Commit() override { return inner.Commit(); }
    void Rollback() override { inner.Rollback(); }
    bool HasKey(std::string_view key) const override { return inner.HasKey(key); }
    void DeleteKey(std::string_view key) override { inner.DeleteKey(key); }
    // Records the call without passing it to inner, and reports success.
    bool Flush() override {
        journal.push_back("pref flush");
        return true;
    }
    engine::MemoryPreferenceStore inner;
};

class JournalSaves : public engine::SaveStore {
public:
    bool Exists(std::string_view key) const override { return inner.Exists(key); }
    bool SaveInt(std::string_view key, int32_t value) override {
        journal.push_back("save " + std::string(key));
        return inner.SaveInt(key, value);
    }
    bool SaveList(std::string_view key, const std::vector<std::string>& values) override {
        return inner.SaveList(key, values);
    }
    std::optional<int32_t> LoadInt(std::string_view key) const override { return inner.LoadInt(key); }
    std::optional<std::vector<std::string>> LoadList(std::string_view key) const override { return inner.LoadList(key); }
    bool HoldsList(std::string_view key) const override { return inner.HoldsList(key); }
    void Delete(std::string_view key) override { inner.Delete(key); }
    bool Flush() override {
        journal.push_back("save flush");
        return true;
    }
    void Begin() override { inner.Begin(); }
    bool Commit() override { return inner.Commit(); }
    void Rollback() override { inner.Rollback(); }
    engine::MemorySaveStore inner;
};

// Writes to both stores when the app goes to the background, as the game's owners of hearts and items do.
class PauseWriter : public engine::Behaviour {
    ENGINE_COMPONENT(PauseWriter)
public:
    void OnApplicationPause(bool paused) override {
        journal.push_back(paused ? "paused" : "resumed");
        if (!paused) return;
        engine::Services::Preferences().SetInt("hearts", 3);
        engine::Services::Saves().SaveInt("diamonds", 7);
    }
    void OnApplicationQuit() override { journal.push_back("quit"); }
};

// The callback holds its own copy of the name, because it runs after this call has returned.
engine::Button* CountedButton(GameObject* parent, const std::string& name, Vec3 at, Vec2 size) {
    return PressButton(parent, name, "", at, size, [name] { ++presses[name]; });
}

// Positions are centres in logical units with y pointing up: Go at 300, 200 with size 100 spans
// 250 to 350 across and 150 to 250 upwards. The canvases get the orders 0, 10 and 20, and the
// click tests rely on the higher one lying on top.
void BuildRouterScene() {
    GameObject* canvas = ScreenCanvas("Canvas", 0);
    canvas->AddComponent<PauseWriter>();
    CountedButton(canvas, "Go", {300, 200, 0}, {100, 100});
    CountedButton(canvas, "Low", {1000, 30, 0}, {200, 60});  // near the bottom: only y flipped right reaches it
    CountedButton(canvas, "Under", {900, 400, 0}, {100, 100});
    CountedButton(canvas, "Pause Button", {1700, 760, 0}, {88, 88});
    GameObject* cover = ScreenCanvas("Cover", 10);
    // Spans 800 to 1000 by 300 to 500 and so covers all of Under, which spans 850 to 950 by 350 to
    // 450. It has no press handler, so a click there must press nothing.
    Picture(cover, "Curtain", "", {900, 400, 0}, {200, 200}, Color::White(), true);
    GameObject* pauseScreen = ScreenCanvas("Pause Screen", 20);
    Picture(pauseScreen, "Dim", "", {896, 414, 0}, {1792, 828}, Color(0, 0, 0, 0.5f), true);
    // Left active, Dim would lie over the full 1792x828 view and above the buttons the tests
    // click.
    pauseScreen->SetActive(false);
}

class InputRouterTest : public ::testing::Test {
protected:
    // The journal stores go in after InstallDefaults, so that the defaults do not take their
    // place. Index 0 is the scene registered here, because the registry is emptied first. The
    // globals are cleared after loading and starting, so nothing from the set-up counts in a test.
    void SetUp() override {
        engine::Services::InstallDefaults();
        engine::Services::SetPreferences(std::make_unique<JournalPreferences>());
        engine::Services::SetSaves(std::make_unique<JournalSaves>());
        engine::Engine::Reset();
        auto& scenes = engine::SceneManager::Get();
        scenes.ClearRegistry();
        scenes.Register("Router Test", BuildRouterScene);
        scenes.LoadNow(0);
        engine::Engine::RunStarts();
        presses.clear();
        journal.clear();
        // a 640 x 400 point window on a high-DPI screen: 1280 x 800 pixels, bars above and below
        mapping.view = engine::Letterbox(1280, 800, 1792, 828);
        // The scale is 1280 / 1792, about 0.714, so the picture is about 591 pixels high and
        // leaves bars of about 104 pixels, or 52 window points, above and below.
        mapping.pixelsPerPointX = mapping.pixelsPerPointY = 2;
    }
    void TearDown() override { engine::Services::InstallDefaults(); }

    // The window point SDL reports for a logical point.
    SDL_Point PointOf(engine::Vec2 logical) const {
        // A rectangle without size stands for the point. Logical 300, 200 lands near pixel 214,
        // 553; halved for two pixels per point and cut to whole numbers, that is window point 107,
        // 276.
        engine::PixelRect p = mapping.view.ToPixels({logical.x, logical.y, 0, 0});
        return {int(p.x / 2), int(p.y / 2)};
    }
    InputRouter::Outcome Click(engine::Vec2 logical, Uint32 which = 0) {
        SDL_Point p = PointOf(logical);
        return router.Handle(apptest::MouseDown(p.x, p.y, which), mapping);
    }

    window::InputRouter router;
    window::PointerMapping mapping;
};

struct ClickCase {
    const char* name;
    float x, y;  // logical, or the window point itself when inBar
    bool inBar;
    const char* pressed;  // "" when nothing is
};

class ClickTest : public InputRouterTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(ClickTest, AClickTapsWhatIsDrawnOnTopUnderThePointer) {
    const ClickCase& c = GetParam();
    InputRouter::Outcome out;
    // A place in a bar lies outside the logical view, so it is given as a window point and goes in
    // unconverted.
    if (c.inBar) out = router.Handle(apptest::MouseDown(int(c.x), int(c.y)), mapping);
    else out = Click({c.x, c.y});
    std::map<std::string, int> expected;
    if (*c.pressed) expected[c.pressed] = 1;
    EXPECT_EQ(presses, expected);
    // A click on an empty place inside the picture still counts as input, though it presses
    // nothing.
    EXPECT_EQ(out.input, !c.inBar);
}

// The edge case lies one unit inside Go's corner at 350, 150. Cutting to whole window points moves
// it to about 347, 154, which is still on the button. Height 808 is 828 - 20, where a click on Low
// would land if y were not flipped.
INSTANTIATE_TEST_SUITE_P(Places, ClickTest,
                         ::testing::Values(ClickCase{"visible_button", 300, 200, false, "Go"},
                                           ClickCase{"edge_of_the_button", 349, 151, false, "Go"},
                                           ClickCase{"near_the_bottom", 1000, 20, false, "Low"},
                                           ClickCase{"mirrored_height_of_the_low_button", 1000, 808, false, ""},
                                           ClickCase{"covered_button", 900, 400, false, ""},
                                           ClickCase{"empty_place", 600, 600, false, ""},
                                           ClickCase{"bar_above", 320, 20, true, ""},
                                           ClickCase{"bar_below", 320, 390, true, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputRouterTest, TouchesTapOnceAndTheirMouseCopiesAreIgnored) {
    engine::PixelRect p = mapping.view.ToPixels({300, 200, 0, 0});
    // SDL gives touch positions as fractions of the window, so the pixel position is divided by
    // the 1280x800 output.
    router.Handle(apptest::FingerDown(p.x / 1280, p.y / 800), mapping);
    // SDL can send a mouse event for the same touch, marked with SDL_TOUCH_MOUSEID; taking it as
    // well would press the button twice.
    Click({300, 200}, SDL_TOUCH_MOUSEID);
    EXPECT_EQ(presses["Go"], 1);
    // other mouse buttons do not tap
    SDL_Event right = apptest::MouseDown(PointOf({300, 200}).x, PointOf({300, 200}).y);
    right.button.button = SDL_BUTTON_RIGHT;
    router.Handle(right, mapping);
    EXPECT_EQ(presses["Go"], 1);
}

TEST_F(InputRouterTest, KeysReachTheGameByTheirNames) {
    const std::pair<SDL_Keycode, const char*> keys[] = {
        {SDLK_RETURN, "RETURN"}, {SDLK_KP_ENTER, "RETURN"}, {SDLK_ESCAPE, "ESCAPE"},
        {SDLK_SPACE, "SPACE"},   {SDLK_a, "A"},             {SDLK_z, "Z"}};
    for (auto [key, name] : keys) {
        // Both Enter keys share the name RETURN, so state left by the first could hide a failure
        // of the second.
        engine::Input::Reset();
        auto out = router.Handle(apptest::Key(SDL_KEYDOWN, key), mapping);
        EXPECT_TRUE(out.input) << name;
        EXPECT_TRUE(engine::Input::GetKeyDown(name)) << name;
        EXPECT_TRUE(engine::Input::GetKey(name)) << name;
        router.Handle(apptest::Key(SDL_KEYUP, key), mapping);
        EXPECT_FALSE(engine::Input::GetKey(name)) << name;
        EXPECT_TRUE(engine::Input::GetKeyUp(name)) << name;
    }
    engine::Input::Reset();
    EXPECT_FALSE(router.Handle(apptest::Key(SDL_KEYDOWN, SDLK_F1), mapping).input);
    // a held key repeating is not pressed again
    router.Handle(apptest::Key(SDL_KEYDOWN, SDLK_SPACE), mapping);
    // Ends the frame of the first press, so that a GetKeyDown seen afterwards could come from the
    // repeat alone.
    engine::Input::EndFrame();
    router.Handle(apptest::Key(SDL_KEYDOWN, SDLK_SPACE, true), mapping);
    EXPECT_FALSE(engine::Input::GetKeyDown("SPACE"));
}

TEST_F(InputRouterTest, F11SwitchesFullScreenAndIsNoGameKey) {
    auto out = router.Handle(apptest::Key(SDL_KEYDOWN, SDLK_F11), mapping);
    EXPECT_TRUE(out.fullscreen);
    EXPECT_FALSE(out.input);
    // Holding F11 sends repeats, which would flip the window back and forth if they counted.
    EXPECT_FALSE(router.Handle(apptest::Key(SDL_KEYDOWN, SDLK_F11, true), mapping).fullscreen);
}

TEST_F(InputRouterTest, EscapeIsAKeyOfTheEngineAndTapsNothingItself) {
    // the stage's pause screen answers the key; the window only passes it on
    auto out = router.Handle(apptest::Key(SDL_KEYDOWN, SDLK_ESCAPE), mapping);
    EXPECT_TRUE(out.input);
    EXPECT_TRUE(engine::Input::GetKeyDown("ESCAPE"));
    EXPECT_EQ(presses["Pause Button"], 0);
}

TEST_F(InputRouterTest, GoingToTheBackgroundPausesAndThenFlushesWhatThePauseWrote) {
    router.Handle(apptest::WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), mapping);
    EXPECT_TRUE(engine::Engine::IsPaused());
    // The flushes must follow the pause handlers. The other way round, hearts and diamonds would
    // be written after the flush and could be lost if the app ends in the background.
    EXPECT_EQ(journal, (std::vector<std::string>{"paused", "pref hearts", "save diamonds", "pref flush", "save flush"}));
    journal.clear();
    // minimising the paused app pauses nothing twice
    EXPECT_TRUE(router.Handle(apptest::WindowEvent(SDL_WINDOWEVENT_MINIMIZED), mapping).hidden);
    EXPECT_TRUE(journal.empty());

    auto out = router.Handle(apptest::WindowEvent(SDL_WINDOWEVENT_RESTORED), mapping);
    EXPECT_TRUE(out.shown);
    EXPECT_TRUE(out.redraw);
    EXPECT_FALSE(engine::Engine::IsPaused());
    EXPECT_EQ(journal, std::vector<std::string>{"resumed"});
}

TEST_F(InputRouterTest, ClosingTheWindowQuitsTheAppOnce) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_TRUE(router.Handle(quit, mapping).quit);
    // A second request still reports quit, yet the journal holds one entry, so OnApplicationQuit
    // must not run again.
    EXPECT_TRUE(router.Handle(quit, mapping).quit);
    EXPECT_TRUE(engine::Engine::QuitRequested());
    EXPECT_EQ(journal, std::vector<std::string>{"quit"});
}

TEST_F(InputRouterTest, AWatchedScriptTakesNoTouchesKeysOrFocusChangesOfThePerson) {
    // Built with false, the router keeps the person's clicks and keys from the game, so they
    // cannot disturb a running script; F11 is still answered.
    window::InputRouter watched(false);
    SDL_Point p = PointOf({300, 200});
    EXPECT_FALSE(watched.Handle(apptest::MouseDown(p.x, p.y), mapping).input);
    EXPECT_FALSE(watched.Handle(apptest::Key(SDL_KEYDOWN, SDLK_SPACE), mapping).input);
    EXPECT_TRUE(presses.empty());
    EXPECT_FALSE(engine::Input::GetKey("SPACE"));
    EXPECT_TRUE(watched.Handle(apptest::Key(SDL_KEYDOWN, SDLK_F11), mapping).fullscreen);
    // Must not pause here, or a script would stall as soon as the person turned to another window.
    watched.Handle(apptest::WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), mapping);
    EXPECT_FALSE(engine::Engine::IsPaused());
    EXPECT_TRUE(journal.empty());
}

}  // namespace
