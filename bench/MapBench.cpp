// The stage map: building "Map System" with 100 cleared stages, flags and pages (target 2 ms), and a frame of
// the map while a finger drags it across five pages, its page objects refilled on the way, stepped and drawn
// at 1920 x 1080 in the software renderer (target 8 ms for every frame, the slowest reported).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "WallTime.h"
#include "app/render/SpriteCache.h"
#include "app/window/HeadlessHost.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/services/Services.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Pointer.h"
#include "engine/ui/ScrollRect.h"
#include "progress/MapController.h"
#include "scenes/Scenes.h"

namespace {

constexpr float FRAME = 1.0f / 60;

using benchkit::Clock;
using benchkit::Seconds;

void ClearStages(int n) {
    engine::PreferenceStore& prefs = engine::Services::Preferences();
    for (int stage = 1; stage <= n; ++stage) {
        prefs.SetInt("Level " + std::to_string(stage), 1);
        prefs.SetInt("LevelStar " + std::to_string(stage), 1 + stage % 3);
    }
}

void LoadMap() {
    auto& scenes = engine::SceneManager::Get();
    scenes.LoadNow(scenes.IndexOf("Map System"));
    engine::Engine::RunStarts();
}

void FreshRun(int cleared) {
    engine::Services::InstallDefaults();
    engine::Engine::Reset();
    RegisterGameScenes();
    ClearStages(cleared);
}

// The scene's creation and start steps: its objects, the progress read back, 80 flags dressed on four pages.
void BM_BuildMapSystem100Cleared(benchmark::State& state) {
    FreshRun(100);
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        LoadMap();
        state.SetIterationTime(Seconds(start));
        if (!engine::World::Get().Find("Level 101")) state.SkipWithError("the map was not built");
    }
    engine::Engine::Reset();
}
BENCHMARK(BM_BuildMapSystem100Cleared)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same with the progress in the saved database, as the game reads it.
void BM_BuildMapSystem100ClearedFromTheDatabase(benchmark::State& state) {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "dicesiege-map-bench";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    engine::Services::OpenDataDirectory(dir);
    engine::Engine::Reset();
    RegisterGameScenes();
    ClearStages(100);
    engine::Services::Preferences().Flush();
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        LoadMap();
        state.SetIterationTime(Seconds(start));
    }
    engine::Engine::Reset();
    engine::Services::InstallDefaults();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_BuildMapSystem100ClearedFromTheDatabase)->UseManualTime()->Unit(benchmark::kMillisecond);

// A finger drags the map from the newest page five pages to the left and back, 40 pixels a frame; each
// iteration is one frame of it: the move, the frame's step and the drawing.
void BM_MapFrameWhileScrolling1080p(benchmark::State& state) {
    FreshRun(100);
    LoadMap();
    auto host = window::HeadlessHost::Create(1920, 1080);
    if (!host) {
        state.SkipWithError("no off-screen renderer");
        return;
    }
    engine::Engine::Step(FRAME);
    host->DrawNow(); // the first frame fills the caches
    auto* map = engine::World::Get().FindObjectOfType<MapController>();
    engine::GameObject* content = map->scrollRect.Get()->content.Get();
    // 5 pages of 10.4 units, at 184 pixels a unit: about 9560 pixels each way
    const float span = 5 * map->PageWidth() * 828 / 4.5f;
    engine::Vec2 finger = {600, 400};
    engine::Engine::DispatchInput([finger] { engine::Pointer::Down(finger); });
    float moved = 0, step = 40;
    double slowest = 0;
    int refills = 0, lastCount = map->leftScrollCount;
    for (auto _ : state) {
        if (moved + step > span || moved + step < 0) step = -step;
        moved += step;
        engine::Vec2 at = {finger.x + moved, finger.y};
        Clock::time_point start = Clock::now();
        engine::Engine::DispatchInput([at] { engine::Pointer::Move(at); });
        engine::Engine::Step(FRAME);
        host->DrawNow();
        double took = Seconds(start);
        state.SetIterationTime(took);
        slowest = std::max(slowest, took);
        refills += map->leftScrollCount != lastCount;
        lastCount = map->leftScrollCount;
    }
    state.counters["slowest_ms"] = slowest * 1000;
    state.counters["page_refills"] = refills;
    state.counters["content_x"] = content->transform.Position().x;
    // what the pictures held take once the drag is over: the pages kept as runs
    state.counters["picture_kb"] = double(host->Scene().Sprites().HeldBytes()) / 1024;
    engine::Engine::Reset();
}
BENCHMARK(BM_MapFrameWhileScrolling1080p)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(720)
    ->Repetitions(3);

} // namespace
