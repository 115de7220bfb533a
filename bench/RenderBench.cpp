// Drawing costs of the window front-end with the software renderer: a full 8 x 8 stage at
// 1920 x 1080 (target 8 ms a frame, median of the repetitions), what a frame in which no text
// changed rasterises (target: no text at all), and what a still screen costs when it is only
// checked for changes between frames.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "AllocationCount.h"

#include "app/render/SpriteCache.h"
#include "app/render/TextCache.h"
#include "app/window/GameWindow.h"
#include "app/window/HeadlessHost.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/services/Services.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "scenes/Scenes.h"

namespace {

constexpr int FULL_BOARD_STAGE = 10;  // an 8 x 8 board

// The stage after its opening banner has gone, and an off-screen 1920 x 1080 output.
std::unique_ptr<window::HeadlessHost> OpenStage(benchmark::State& state, int width = 1920, int height = 1080) {
    engine::Services::InstallDefaults();
    engine::Engine::Reset();
    engine::Random::Seed(7);
    RegisterGameScenes();
    engine::Services::Preferences().SetInt("currentLevelNumber", FULL_BOARD_STAGE);
    auto& scenes = engine::SceneManager::Get();
    scenes.LoadNow(scenes.IndexOf("Level"));
    engine::Engine::RunStarts();
    for (int i = 0; i < 4 * 60; ++i) engine::Engine::Step(1 / 60.0f);
    auto host = window::HeadlessHost::Create(width, height);
    if (!host) state.SkipWithError("no off-screen renderer");
    else if (engine::World::Get().FindAllByName("Block(Clone)", false).size() != 64) state.SkipWithError("no 8 x 8 board");
    return host;
}

void Rates(benchmark::State& state, long long texts, long long pictures, const render::SpriteCache& sprites) {
    double frames = double(state.iterations());
    state.counters["text_rasters_per_frame"] = double(render::TextCache::Rasterisations() - texts) / frames;
    state.counters["picture_rasters_per_frame"] = double(render::SpriteCache::Rasterisations() - pictures) / frames;
    state.counters["items"] = double(engine::DrawList::Build().size());
    state.counters["picture_kb"] = double(sprites.HeldBytes()) / 1024;
}

// Every frame drawn in full, nothing changing: the cost of a whole frame and proof that caches hold.
void BM_DrawFullStage1080p(benchmark::State& state) {
    auto host = OpenStage(state);
    if (!host) return;
    host->DrawNow();  // the first frame fills the caches
    long long texts = render::TextCache::Rasterisations(), pictures = render::SpriteCache::Rasterisations();
    for (auto _ : state) {
        host->Scene().Invalidate();
        host->DrawNow();
    }
    Rates(state, texts, pictures, host->Scene().Sprites());
}
BENCHMARK(BM_DrawFullStage1080p)->Unit(benchmark::kMillisecond)->Repetitions(5);

// A new number in the attack gauge every frame: one text rasterised per frame.
void BM_DrawFullStageNewGaugeEveryFrame(benchmark::State& state) {
    auto host = OpenStage(state);
    if (!host) return;
    engine::Text* gauge = engine::World::Get().Find("Attack Gage")->GetComponent<engine::Text>();
    host->DrawNow();
    long long texts = render::TextCache::Rasterisations(), pictures = render::SpriteCache::Rasterisations();
    long long n = 100;
    for (auto _ : state) {
        gauge->text = std::to_string(++n);
        host->DrawNow();
    }
    Rates(state, texts, pictures, host->Scene().Sprites());
}
BENCHMARK(BM_DrawFullStageNewGaugeEveryFrame)->Unit(benchmark::kMillisecond)->Repetitions(5);

// The heaviest stage frame: a tile under every land and the pause screen's dim over everything.
void BM_DrawFullStage1080pTiledAndPaused(benchmark::State& state) {
    auto host = OpenStage(state);
    if (!host) return;
    engine::World& world = engine::World::Get();
    for (engine::GameObject* land : world.FindAllByName("Block(Clone)", false)) {
        engine::GameObject* tile = world.CreateObject("Land Tile", land);
        tile->transform.size = {44, 44};
        tile->transform.SetAsFirstSibling();
        tile->AddComponent<engine::Image>()->sprite = "blockImage";
    }
    if (engine::GameObject* pause = world.Find("Pause Button"))
        engine::Engine::DispatchInput([pause] { pause->GetComponent<engine::Button>()->Press(); });
    engine::Engine::Step(1 / 60.0f);
    host->DrawNow();
    long long texts = render::TextCache::Rasterisations(), pictures = render::SpriteCache::Rasterisations();
    for (auto _ : state) {
        host->Scene().Invalidate();
        host->DrawNow();
    }
    Rates(state, texts, pictures, host->Scene().Sprites());
}
BENCHMARK(BM_DrawFullStage1080pTiledAndPaused)->Unit(benchmark::kMillisecond)->Repetitions(5);

// At a phone's 1792 x 828, one thing changing a frame: a die selected and let go, or a new number in the
// gauge (one text rasterised). Argument 1: only what changed is drawn again (target 1.5 ms with the
// present); 0: every frame drawn whole, as before.
void DieToggled(benchmark::State& state) {
    auto host = OpenStage(state, 1792, 828);
    if (!host) return;
    host->Scene().SetCaching(state.range(0) != 0);
    engine::Button* face =
        engine::World::Get().Find("Dice (3)")->transform.Find("Image")->gameObject->GetComponent<engine::Button>();
    host->DrawNow();
    for (auto _ : state) {
        engine::Engine::DispatchInput([face] { face->Press(); });
        host->DrawNow();
    }
}
BENCHMARK(DieToggled)->Name("BM_Draw828pOneDieToggled")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Repetitions(5);

void GaugeDigit(benchmark::State& state) {
    auto host = OpenStage(state, 1792, 828);
    if (!host) return;
    host->Scene().SetCaching(state.range(0) != 0);
    engine::Text* gauge = engine::World::Get().Find("Attack Gage")->GetComponent<engine::Text>();
    host->DrawNow();
    long long n = 100;
    for (auto _ : state) {
        gauge->text = std::to_string(++n);
        host->DrawNow();
    }
}
BENCHMARK(GaugeDigit)->Name("BM_Draw828pNewGaugeDigit")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Repetitions(5);

// The whole 1792 x 828 stage drawn again (target 3 ms).
void BM_Draw828pWhole(benchmark::State& state) {
    auto host = OpenStage(state, 1792, 828);
    if (!host) return;
    host->DrawNow();
    for (auto _ : state) {
        host->Scene().Invalidate();
        host->DrawNow();
    }
}
BENCHMARK(BM_Draw828pWhole)->Unit(benchmark::kMillisecond)->Repetitions(5);

// The same in a 1792 x 828 window, with its present (run under a display, e.g. xvfb-run, for the copy to the
// screen to count). Argument 1: a die toggled, only what changed drawn and shown; 0: the same, drawn whole;
// 2: the whole stage drawn and shown.
void WindowFrame(benchmark::State& state) {
    auto host = OpenStage(state, 1792, 828);
    if (!host) return;
    window::GameWindow window;
    std::string error;
    if (!window.Open("bench", {1792, 828}, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    int mode = int(state.range(0));
    window.Scene()->SetCaching(mode == 1);
    engine::Button* face =
        engine::World::Get().Find("Dice (3)")->transform.Find("Image")->gameObject->GetComponent<engine::Button>();
    window.Refresh(true);
    for (auto _ : state) {
        if (mode != 2) engine::Engine::DispatchInput([face] { face->Press(); });
        window.Refresh(mode == 2);
    }
}
BENCHMARK(WindowFrame)
    ->Name("BM_Window828pFrame")
    ->Arg(1)
    ->Arg(0)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5);

// What a still screen costs per step: the engine's frame and the check that nothing visible changed,
// and the heap allocations of each (target: none).
void BM_StillStageStepAndCheck(benchmark::State& state) {
    auto host = OpenStage(state);
    if (!host) return;
    // the first check meets every animator for the first time
    engine::Engine::Step(0.1f);
    benchmark::DoNotOptimize(host->Scene().Prepare(engine::DrawList::Build(), 0));
    long long inStep = 0, inCheck = 0;
    for (auto _ : state) {
        long long start = bench::HeapAllocations();
        engine::Engine::Step(0.1f);
        long long stepped = bench::HeapAllocations();
        uint64_t signature = host->Scene().Prepare(engine::DrawList::Build(), 0);
        benchmark::DoNotOptimize(signature);
        inStep += stepped - start;
        inCheck += bench::HeapAllocations() - stepped;
    }
    state.counters["step_allocations_per_frame"] = double(inStep) / double(state.iterations());
    state.counters["check_allocations_per_frame"] = double(inCheck) / double(state.iterations());
}
BENCHMARK(BM_StillStageStepAndCheck)->Unit(benchmark::kMicrosecond)->Repetitions(5);

}  // namespace
