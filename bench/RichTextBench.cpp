// The tutorial's dialogue box drawn by the software renderer at 1920 x 1080 while it reads out a line of 120
// letters that all wave and jitter (target 3 ms a frame, median of the repetitions): the box alone, and the
// whole tutorial screen around it for comparison. Letters are rasterised once; a frame only copies them.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/render/RichTextPainter.h"
#include "app/render/TextCache.h"
#include "app/window/HeadlessHost.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/richtext/RichMarkup.h"
#include "engine/richtext/RichText.h"
#include "engine/services/Services.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/DrawList.h"
#include "scenes/SceneKit.h"
#include "scenes/Scenes.h"

namespace {

constexpr float FRAME = 1.0f / 60;

// 120 letters, every one of them waving and jittering, some of them burning.
std::string LongLine() {
    std::string line =
        "<w=seasick><j>주군, 이 정도면 수업은 충분한 것 같습니다! <c=fire>이제 주군의 지혜와 강력한 주사위로 "
        "마왕성을 무찔러주십시오!</c> 땅을 넓혀 나가 마왕성을 점령하는 것이 목표입니다. 딱뎀으로 주사위를 "
        "돌려받으십시오! 서두르셔야 합니다 주군</j></w>";
    return line;
}

// The box turns to its next page, or starts the line again, whenever it is through: every frame is one of reading.
void KeepReading(engine::RichText& text) {
    if (!text.IsReading() && !text.ContinueToNextPage()) text.SetText(LongLine());
}

// Reads the line through once, every page drawn, so that the pictures and letters are all rasterised.
void WarmUp(window::HeadlessHost& host, engine::RichText& text) {
    text.SetText(LongLine());
    for (int i = 0; i < 600; ++i) {
        KeepReading(text);
        engine::Engine::Step(FRAME);
        host.DrawNow();
    }
}

void Report(benchmark::State& state, engine::RichText& text, long long letters, long long texts) {
    double frames = double(state.iterations());
    state.counters["letters"] = double(engine::RichMarkup::Parse(LongLine()).size());
    state.counters["letter_rasters_per_frame"] = double(render::RichTextPainter::Rasterisations() - letters) / frames;
    state.counters["text_rasters_per_frame"] = double(render::TextCache::Rasterisations() - texts) / frames;
    state.counters["pages"] = double(text.PageCount());
}

// The main dialogue box of the tutorial on its own: its picture, the guide, the name plate, the rich text.
void BM_DialogueBoxReading1080p(benchmark::State& state) {
    using namespace scenekit;
    engine::Services::InstallDefaults();
    engine::Engine::Reset();
    auto& scenes = engine::SceneManager::Get();
    scenes.ClearRegistry();
    engine::RichText* text = nullptr;
    scenes.Register("Box", [&text] {
        GameObject* canvas = ScreenCanvas("Canvas", 0);
        GameObject* box = Node(canvas, "Main Dialogue Container", {896, 150, 0});
        Picture(box, "Main Dialogue Box", "tutorialDialogueBox", {90, 0, 0}, {1240, 230});
        Picture(box, "Main Guider Image", "guider0", {-585, 30, 0}, {230, 265});
        Picture(box, "Main Name Plate", "tutorialNamePlate", {-330, 118, 0}, {190, 56});
        GameObject* words = Node(box, "Main Rich Text", {110, -8, 0}, {1080, 150});
        text = words->AddComponent<engine::RichText>();
        text->fontSize = 36;
        text->color = Color::Rgba(60, 40, 30);
    });
    scenes.LoadNow(0);
    engine::Engine::RunStarts();
    auto host = window::HeadlessHost::Create(1920, 1080);
    if (!host) {
        state.SkipWithError("no off-screen renderer");
        return;
    }
    WarmUp(*host, *text);
    long long letters = render::RichTextPainter::Rasterisations(), texts = render::TextCache::Rasterisations();
    for (auto _ : state) {
        KeepReading(*text);
        engine::Engine::Step(FRAME);
        host->DrawNow();
    }
    Report(state, *text, letters, texts);
}
BENCHMARK(BM_DialogueBoxReading1080p)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The same line in the main box of the real tutorial screen, board, dice and dim included.
void BM_TutorialScreenReading1080p(benchmark::State& state) {
    engine::Services::InstallDefaults();
    engine::Engine::Reset();
    engine::Random::Seed(7);
    RegisterGameScenes();
    engine::Services::Preferences().SetInt("currentLevelNumber", 1);
    auto& scenes = engine::SceneManager::Get();
    scenes.LoadNow(scenes.IndexOf("Tutorial"));
    engine::Engine::RunStarts();
    engine::GameObject* start = engine::World::Get().Find("Intro Start Button");
    engine::Engine::DispatchInput([start] { start->GetComponent<engine::Button>()->Press(); });
    for (int i = 0; i < 30; ++i) engine::Engine::Step(FRAME);
    engine::GameObject* words = engine::World::Get().Find("Main Rich Text");
    auto host = window::HeadlessHost::Create(1920, 1080);
    if (!host || !words) {
        state.SkipWithError("no off-screen renderer or no dialogue box");
        return;
    }
    auto* text = words->GetComponent<engine::RichText>();
    WarmUp(*host, *text);
    long long letters = render::RichTextPainter::Rasterisations(), texts = render::TextCache::Rasterisations();
    for (auto _ : state) {
        KeepReading(*text);
        engine::Engine::Step(FRAME);
        host->DrawNow();
    }
    Report(state, *text, letters, texts);
}
BENCHMARK(BM_TutorialScreenReading1080p)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
