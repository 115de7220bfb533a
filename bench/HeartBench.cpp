// The heart recharge as the main thread pays for it (target: one tick at most 100 us). In the window the
// ticks run on the timer's thread and the main thread only hands over the clock check's answer; headless
// runs and scripts tick on the main thread, which is what these measure, so they bound the window's share.
// The tick writes nothing to the stores: the count and its target reach them when they are saved, whose
// cost is measured last.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>

#include "economy/NewHeartController.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/services/FakeClock.h"
#include "engine/services/FakeTimeCheck.h"
#include "engine/services/Services.h"
#include "engine/store/PreferenceStore.h"
#include "engine/store/SqliteDatabase.h"
#include "engine/store/SqlitePreferenceStore.h"
#include "engine/timer/WorkerTimer.h"
#include "scenes/Scenes.h"

namespace {

using engine::WorkerTimer;

constexpr double TICK = 0.5;

engine::FakeClock& Clock() { return dynamic_cast<engine::FakeClock&>(engine::Services::Clock()); }

// The map with a recharge under way, its timer in manual mode so that the ticks run here.
void OpenMapWithThreeHearts() {
    engine::Services::InstallDefaults();
    engine::Engine::Reset(); // puts the timers back to threads: manual comes after it
    WorkerTimer::SetDefaultMode(WorkerTimer::Mode::MANUAL);
    RegisterGameScenes();
    dynamic_cast<engine::FakeTimeCheck&>(engine::Services::TimeCheck()).SetAnswer(engine::FakeTimeCheck::Answer::YES);
    engine::Services::Preferences().SetInt("HeartAmount", 3);
    engine::Services::Preferences().SetInt("HeartTargetTimeStamp", int32_t(Clock().NowSeconds()) + 600);
    auto& scenes = engine::SceneManager::Get();
    scenes.LoadNow(scenes.IndexOf("Map System"));
    engine::Engine::RunStarts();
}

void CloseMap() {
    engine::Engine::Reset();
    WorkerTimer::SetDefaultMode(WorkerTimer::Mode::THREAD);
}

// The tick every 500 ms: the next heart is not due yet, so it only starts the timer again.
void BM_HeartTickNotDue(benchmark::State& state) {
    OpenMapWithThreeHearts();
    for (auto _ : state) WorkerTimer::AdvanceManual(TICK);
    // still ticking: once due, the heart comes
    Clock().Set(NewHeartController::GetHeartTargetTimeStamp());
    WorkerTimer::AdvanceManual(TICK);
    engine::Services::Poll();
    WorkerTimer::AdvanceManual(TICK);
    if (NewHeartController::GetHeartAmount() != 4) state.SkipWithError("the timer stopped ticking");
    CloseMap();
}
BENCHMARK(BM_HeartTickNotDue)->Unit(benchmark::kMicrosecond);

// A heart falls due: the tick that asks the clock check, its answer, and the tick that grants the heart.
void BM_HeartTickGrant(benchmark::State& state) {
    OpenMapWithThreeHearts();
    for (auto _ : state) {
        state.PauseTiming();
        NewHeartController::SubtractHeartAmount(NewHeartController::GetHeartAmount() - 3);
        Clock().Set(NewHeartController::GetHeartTargetTimeStamp());
        state.ResumeTiming();
        WorkerTimer::AdvanceManual(TICK);
        engine::Services::Poll();
        WorkerTimer::AdvanceManual(TICK);
    }
    if (NewHeartController::GetHeartAmount() != 4) state.SkipWithError("no heart was granted");
    CloseMap();
}
BENCHMARK(BM_HeartTickGrant)->Unit(benchmark::kMicrosecond);

// Saving the count and its target with a flush, in the game's database: when the app is paused or
// quits, when a scene ends, after hearts are bought or won.
void BM_HeartSave(benchmark::State& state) {
    const char* base = std::getenv("DICESIEGE_BENCH_DIR");
    std::string pattern =
        ((base ? std::filesystem::path(base) : std::filesystem::temp_directory_path()) / "dicesiege-bench-XXXXXX")
            .string();
    if (!mkdtemp(pattern.data())) {
        state.SkipWithError("cannot make a folder");
        return;
    }
    {
        std::shared_ptr<engine::SqliteDatabase> database =
            engine::SqliteDatabase::Open(std::filesystem::path(pattern) / engine::SqliteDatabase::FILE_NAME);
        if (!database) {
            state.SkipWithError("cannot open the database");
            return;
        }
        engine::Services::InstallDefaults();
        engine::Services::SetPreferences(std::make_unique<engine::SqlitePreferenceStore>(database));
        for (auto _ : state) {
            state.PauseTiming();
            NewHeartController::SubtractHeartAmount(1); // something new to write each time
            if (NewHeartController::GetHeartAmount() == 0) NewHeartController::ResetStatics();
            state.ResumeTiming();
            NewHeartController::SaveHearts();
        }
        engine::Services::InstallDefaults();
    }
    std::error_code error;
    std::filesystem::remove_all(pattern, error);
}
BENCHMARK(BM_HeartSave)->Unit(benchmark::kMicrosecond);

} // namespace
