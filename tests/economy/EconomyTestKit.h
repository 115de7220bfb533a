#pragma once
// The game's scenes with their hearts, diamonds and adverts, run as a script runs them: every frame the
// fake clock moves with game time, the heart timer ticks in manual mode, the clock check answers. The
// HUD's hooks are stood in for, so a test sees which panels and toasts the game asked for.
#include <optional>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "economy/AdsController.h"
#include "economy/DiamondController.h"
#include "economy/EconomyLinks.h"
#include "economy/NewHeartController.h"
#include "engine/services/FakeAds.h"
#include "engine/services/FakeClock.h"
#include "engine/services/FakeReachability.h"
#include "engine/services/FakeTimeCheck.h"
#include "engine/timer/WorkerTimer.h"
#include "special/ItemController.h"
#include "tests/TestWorld.h"
#include "tests/core/StageTestKit.h"

class EconomyTest : public StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        // before any heart controller makes the timer
        engine::WorkerTimer::SetDefaultMode(engine::WorkerTimer::Mode::MANUAL);
        RegisterGameScenes();
        engine::Engine::ClearFrameHooks();
        AddPlatformFrameHook();
        savedHooks = EconomyLinks::hooks;
        noHeartPanels.clear();
        toasts.clear();
        rewardEffects = 0;
        EconomyLinks::hooks.toggleNoHeartCanvas = [](bool shown) { noHeartPanels.push_back(shown); };
        EconomyLinks::hooks.showToast = [](std::string_view text, int lines) {
            toasts.push_back(std::string(text) + "/" + std::to_string(lines));
        };
        EconomyLinks::hooks.showRewardEffect = [] { ++rewardEffects; };
    }

    void TearDown() override {
        EconomyLinks::hooks = savedHooks;
        engine::Engine::ClearFrameHooks();
        engine::Engine::Reset(); // the heart timer goes, and a thread timer is joined
        engine::WorkerTimer::SetDefaultMode(engine::WorkerTimer::Mode::THREAD);
    }

    // Opens a scene as the game loads it, with its start steps; stage: "currentLevelNumber" (none: deleted).
    static void Open(std::string_view scene, std::optional<int> stage = std::nullopt) { testkit::OpenScene(scene, stage); }
    static std::string Scene() { return engine::SceneManager::Get().ActiveSceneName(); }
    static std::optional<int> SavedStage() { return SavedPref("currentLevelNumber"); }
    static std::optional<int> SavedPref(std::string_view key) {
        if (!Prefs().HasKey(key)) return std::nullopt;
        return Prefs().GetInt(key);
    }
    static LevelLoader* Loader() { return engine::World::Get().FindObjectOfType<LevelLoader>(); }
    static engine::GameObject* Named(std::string_view name) { return engine::World::Get().FindIncludingInactive(name); }
    static bool PressNamed(std::string_view name) {
        engine::GameObject* object = Named(name);
        return object && Press(object);
    }
    // A button of the pause screen, opened first as a player would.
    static bool PressOnPauseScreen(std::string_view name) { return PressNamed("Pause Button") && PressNamed(name); }

    static engine::FakeClock& Clock() { return dynamic_cast<engine::FakeClock&>(engine::Services::Clock()); }
    static int32_t Now() { return static_cast<int32_t>(engine::Services::Clock().NowSeconds()); }
    static void Net(bool on) { dynamic_cast<engine::FakeReachability&>(engine::Services::Reachability()).Set(on); }
    static void TimeCheck(engine::FakeTimeCheck::Answer answer) {
        dynamic_cast<engine::FakeTimeCheck&>(engine::Services::TimeCheck()).SetAnswer(answer);
    }
    static engine::FakeAds& Ads() { return dynamic_cast<engine::FakeAds&>(engine::Services::Ads()); }

    static int Hearts() { return NewHeartController::GetHeartAmount(); }
    static int64_t Target() { return NewHeartController::GetHeartTargetTimeStamp(); }
    // Sets the count the game holds now, as a grant or a spend would, and saves it as a scene change would.
    static void HoldHearts(int count) {
        int held = Hearts();
        if (count > held)
            NewHeartController::AddHeartAmount(count - held);
        else
            NewHeartController::SubtractHeartAmount(held - count);
        NewHeartController::SaveHearts();
    }
    // Everything a random reward can grant, added up: one reward granted raises it by one.
    static int Rewards() {
        return Hearts() + DiamondController::diamondAmount + ItemController::goldMineAmount +
               ItemController::explosiveWarehouseAmount;
    }
    // The same as the stores hold it: what a game killed now would find on its next start.
    static int SavedRewards() {
        auto saved = [](std::string_view key) { return Saves().Exists(key) ? Saves().LoadInt(key).value_or(0) : 0; };
        return Prefs().GetInt("HeartAmount", 5) + saved("diamondAmount") + saved("GOLD_MINE") +
               saved("EXPLOSIVE_WAREHOUSE");
    }

    static inline std::vector<bool> noHeartPanels;
    static inline std::vector<std::string> toasts;
    static inline int rewardEffects = 0;

private:
    EconomyLinks::Hooks savedHooks;
};
