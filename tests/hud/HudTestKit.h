#pragma once
// The game's own scenes with their HUD, shops and layout, run as a script runs them: the fake clock moves
// with game time and the heart timer ticks in manual mode. Helpers reach the HUD's objects by name.
#include <optional>
#include <string>
#include <string_view>

#include "app/GameApp.h"
#include "tests/TestWorld.h"
#include "economy/DiamondController.h"
#include "economy/NewHeartController.h"
#include "engine/render/Camera.h"
#include "engine/services/FakeAds.h"
#include "engine/services/FakeClock.h"
#include "engine/services/FakeReachability.h"
#include "engine/timer/WorkerTimer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "hud/UIAlignController.h"
#include "hud/UIController.h"
#include "special/ItemController.h"
#include "tests/core/StageTestKit.h"

class HudTest : public StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        engine::WorkerTimer::SetDefaultMode(engine::WorkerTimer::Mode::MANUAL);
        RegisterGameScenes();
        engine::Engine::ClearFrameHooks();
        AddPlatformFrameHook();
    }
    void TearDown() override {
        engine::Engine::ClearFrameHooks();
        engine::Engine::Reset();
        engine::WorkerTimer::SetDefaultMode(engine::WorkerTimer::Mode::THREAD);
    }

    // Opens a scene as the game loads it, with its start steps; stage: "currentLevelNumber" (none: deleted).
    static void Open(std::string_view scene, std::optional<int> stage = std::nullopt) { testkit::OpenScene(scene, stage); }
    // The hearts and the next heart's due time the next scene reads back.
    static void SaveHearts(int hearts, int secondsToNextHeart) {
        Prefs().SetInt(NewHeartController::HEART_AMOUNT_KEY, hearts);
        Prefs().SetInt(NewHeartController::HEART_TARGET_TIME_STAMP_KEY, Now() + secondsToNextHeart);
    }

    static engine::GameObject* Named(std::string_view name) { return engine::World::Get().FindIncludingInactive(name); }
    static engine::Text* TextOf(std::string_view name) {
        engine::GameObject* o = Named(name);
        return o ? o->GetComponentInChildren<engine::Text>(true) : nullptr;
    }
    static std::string Shown(std::string_view name) {
        engine::Text* text = TextOf(name);
        return text ? text->text : "(missing)";
    }
    static engine::Image* ImageOf(std::string_view name) {
        engine::GameObject* o = Named(name);
        return o ? o->GetComponent<engine::Image>() : nullptr;
    }
    static float GroupAlpha(std::string_view name) {
        engine::GameObject* o = Named(name);
        auto* group = o ? o->GetComponent<engine::CanvasGroup>() : nullptr;
        return group ? group->alpha : -1;
    }
    static float WorldY(std::string_view name) { return Named(name)->transform.Position().y; }
    static bool PressNamed(std::string_view name) {
        engine::GameObject* object = Named(name);
        return object && Press(object);
    }

    static UIController* Hud() { return engine::World::Get().FindObjectOfType<UIController>(true); }
    static UIAlignController* Layout() { return engine::World::Get().FindObjectOfType<UIAlignController>(true); }

    static int32_t Now() { return static_cast<int32_t>(engine::Services::Clock().NowSeconds()); }
    static void Net(bool on) { dynamic_cast<engine::FakeReachability&>(engine::Services::Reachability()).Set(on); }
    static engine::FakeAds& Ads() { return dynamic_cast<engine::FakeAds&>(engine::Services::Ads()); }
};
