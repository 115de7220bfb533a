// Special land and board item costs on a full 8 x 8 board: a cavalry or bomb capture with its halving
// and the frame after it (target 40 us), and an explosive warehouse taking a whole row and column
// with the frame after it (target 60 us).
#include <benchmark/benchmark.h>

#include "StageReach.h"
#include "WallTime.h"
#include "core/Block.h"
#include "core/BlockController.h"
#include "core/ControllerManager.h"
#include "core/Dice.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/services/Services.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "scenes/Scenes.h"
#include "special/ItemController.h"

namespace {

using benchkit::Die;
using benchkit::Land;
using benchkit::Press;

constexpr float FRAME = 1.0f / 60;
constexpr int STAGE = 10;         // 8 x 8
constexpr int SETTLE_FRAMES = 90; // every delayed write, shake, sweep and capture of the last blow done

using benchkit::Clock;
using benchkit::Seconds;

void LoadStage() {
    engine::Engine::Reset();
    engine::Services::InstallDefaults();
    auto& scenes = engine::SceneManager::Get();
    scenes.ClearRegistry();
    scenes.Register("Level", BuildLevel);
    engine::Services::Preferences().SetInt("currentLevelNumber", STAGE);
    scenes.LoadNow(scenes.IndexOf("Level"));
    engine::Engine::RunStarts();
    engine::Engine::Step(FRAME);
}

void Settle() {
    for (int i = 0; i < SETTLE_FRAMES; ++i) engine::Engine::Step(FRAME);
}

// Every land but the castle untaken and ordinary, at a defence that halving keeps above 1 for a while.
void RestoreBoard() {
    for (Block* land : engine::World::Get().FindObjectsOfType<Block>()) {
        if (land->IsLastBlock()) continue;
        land->isDestroyed = false;
        land->blocksType.clear();
        land->SetBlockValue("40");
    }
}

// A die of 6 spent on a land of 4 at (x, y) of this type (a capture with surplus gives the reward at
// once), and the frame that follows.
void HalvingCapture(benchmark::State& state, const char* type, int x, int y) {
    LoadStage();
    Block* land = Land(x, y);
    Dice* die = Die(1);
    for (auto _ : state) {
        RestoreBoard();
        land->blocksType = type;
        land->isClickable = true;
        land->SetBlockValue("4");
        die->isDestroyed = false;
        die->diceText.Get()->text = "6";
        Press(die->gameObject);
        Clock::time_point start = Clock::now();
        Press(land->gameObject);
        engine::Engine::Step(FRAME);
        state.SetIterationTime(Seconds(start));
        state.PauseTiming();
        Settle();
        state.ResumeTiming();
    }
    engine::Engine::Reset();
}

void BM_CavalryCaptureAndFrame(benchmark::State& state) { HalvingCapture(state, "기병대", 2, 4); }
void BM_BombCaptureAndFrame(benchmark::State& state) { HalvingCapture(state, "폭탄", 4, 4); }
BENCHMARK(BM_CavalryCaptureAndFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BombCaptureAndFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The armed explosive warehouse set on (4, 4): it and the 14 other lands of row 4 and column 4 fall.
void BM_ExplosiveWarehouseRowAndColumnAndFrame(benchmark::State& state) {
    LoadStage();
    Block* land = Land(4, 4);
    auto* items = engine::World::Get().FindObjectOfType<ItemController>();
    for (auto _ : state) {
        RestoreBoard();
        land->isClickable = true;
        ItemController::explosiveWarehouseAmount = 1;
        items->onClickedType = "EXPLOSIVE_WAREHOUSE";
        Clock::time_point start = Clock::now();
        Press(land->gameObject);
        engine::Engine::Step(FRAME);
        state.SetIterationTime(Seconds(start));
        int taken = 0;
        for (int i = 1; i <= 8; ++i) taken += Land(i, 4)->isDestroyed + (i != 4 && Land(4, i)->isDestroyed);
        if (taken != 15) state.SkipWithError("the row and the column did not fall");
        state.PauseTiming();
        Settle();
        state.ResumeTiming();
    }
    engine::Engine::Reset();
}
BENCHMARK(BM_ExplosiveWarehouseRowAndColumnAndFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
