// The map's frame with its HUD at 1920 x 1080 in the software renderer while the heart recharge counts down:
// every frame the heart timer shows a new second and nothing else on screen changes (target 3 ms, median of
// the repetitions). The step that writes the timers is part of the frame.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/render/TextCache.h"
#include "app/window/HeadlessHost.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/services/FakeClock.h"
#include "engine/services/Services.h"
#include "engine/store/PreferenceStore.h"
#include "engine/timer/WorkerTimer.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Text.h"
#include "scenes/Scenes.h"

namespace {

engine::FakeClock& Clock() { return dynamic_cast<engine::FakeClock&>(engine::Services::Clock()); }

void BM_MapFrameWithTheHeartTimerCountingDown(benchmark::State& state) {
    engine::Services::InstallDefaults();
    engine::WorkerTimer::SetDefaultMode(engine::WorkerTimer::Mode::MANUAL);
    engine::Engine::Reset();
    RegisterGameScenes();
    // four hearts, the next one an hour away: the timer counts down all through the run
    engine::Services::Preferences().SetInt("HeartAmount", 4);
    engine::Services::Preferences().SetInt("HeartTargetTimeStamp", int32_t(Clock().NowSeconds() + 3000));
    auto& scenes = engine::SceneManager::Get();
    scenes.LoadNow(scenes.IndexOf("Map System"));
    engine::Engine::RunStarts();
    for (int i = 0; i < 60; ++i) engine::Engine::Step(1 / 60.0f);
    auto host = window::HeadlessHost::Create(1920, 1080);
    if (!host) {
        state.SkipWithError("no off-screen renderer");
        return;
    }
    engine::Text* timer = engine::World::Get().Find("Heart Timer Text")->GetComponent<engine::Text>();
    host->DrawNow();
    long long texts = render::TextCache::Rasterisations();
    std::string before = timer->text;
    for (auto _ : state) {
        Clock().Advance(1);
        engine::Engine::Step(1 / 60.0f);
        host->DrawNow();
    }
    state.counters["text_rasters_per_frame"] =
        double(render::TextCache::Rasterisations() - texts) / double(state.iterations());
    state.counters["items"] = double(engine::DrawList::Build().size());
    if (timer->text == before) state.SkipWithError("the heart timer did not change");
    engine::Engine::Reset();
    engine::WorkerTimer::SetDefaultMode(engine::WorkerTimer::Mode::THREAD);
}
BENCHMARK(BM_MapFrameWithTheHeartTimerCountingDown)->Unit(benchmark::kMillisecond)->Repetitions(5);

} // namespace
