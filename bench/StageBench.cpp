// Stage costs: building an 8 x 8 board with its special lands and saving it (target 150 us), one
// attack on a land with everything it sets off in that frame (target 30 us), and what the stage's
// draw list and name lookups cost on its 8 x 8 board (no heap allocation in a still frame).
#include <benchmark/benchmark.h>

#include "AllocationCount.h"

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
#include "engine/ui/DrawList.h"
#include "scenes/Scenes.h"
#include "special/SpeicalBlockController.h"

namespace {

using benchkit::Die;
using benchkit::Land;
using benchkit::Press;

constexpr float FRAME = 1.0f / 60;
constexpr int STAGE = 10;  // 8 x 8 with two mines, a dungeon, two air raids and two cavalries

// A Level scene for the stage, every start step run except the board's when holdBoard is set.
BlockController* LoadStage(bool holdBoard) {
    engine::Engine::Reset();
    ControllerManager::ResetRegistry();
    engine::Services::InstallDefaults();
    SpeicalBlockController::ResetCounts();
    BlockController::lastBlock.Reset();
    RegisterGameScenes(); // the stage at its own build position, not taken for the first screen
    auto& scenes = engine::SceneManager::Get();
    engine::Services::Preferences().SetInt("currentLevelNumber", STAGE);
    scenes.LoadNow(scenes.IndexOf("Level"));
    auto* board = engine::World::Get().FindObjectOfType<BlockController>();
    board->enabled = !holdBoard;
    engine::Engine::RunStarts();
    return board;
}

using benchkit::Clock;
using benchkit::Seconds;

// The board's start step and what it sets off; a function of its own for bench/instructions.sh.
[[gnu::noinline]] void BuildHeldBoard(BlockController* board) {
    board->enabled = true;
    engine::Engine::RunStarts();
}

// The board's start step: layout, 64 land copies and their start steps, values, special lands, the save.
void BM_BuildBoard8x8(benchmark::State& state) {
    long long allocations = 0;
    for (auto _ : state) {
        BlockController* board = LoadStage(true);
        long long before = bench::HeapAllocations();
        Clock::time_point start = Clock::now();
        BuildHeldBoard(board);
        state.SetIterationTime(Seconds(start));
        allocations += bench::HeapAllocations() - before;
        if (board->createdBlocks.size() != 64) state.SkipWithError("the board was not built");
    }
    state.counters["allocations"] = double(allocations) / double(state.iterations());
    engine::Engine::Reset();
}
BENCHMARK(BM_BuildBoard8x8)->UseManualTime()->Unit(benchmark::kMicrosecond);

// One die of `number` spent on a land of `defence` at (2, 2), then the frame that follows, which runs
// what the attack left for it (the re-roll button, the no-dice-no-coin screen, the end of a perfect hit).
// With `number` 0 no attack is made: the frame alone, the cost every frame of a stage has anyway.
void Attack(benchmark::State& state, int number, int defence) {
    LoadStage(false);
    engine::Engine::Step(FRAME);
    Block* land = Land(2, 2);
    Dice* die = Die(1);
    for (auto _ : state) {
        land->isDestroyed = false;
        land->isClickable = true;
        land->SetBlockValue(std::to_string(defence));
        die->isDestroyed = false;
        die->diceText.Get()->text = std::to_string(number);
        if (number > 0) Press(die->gameObject);
        Clock::time_point start = Clock::now();
        if (number > 0) Press(land->gameObject);
        engine::Engine::Step(FRAME);
        state.SetIterationTime(Seconds(start));
    }
    engine::Engine::Reset();
}

void BM_StageFrameWithoutAttack(benchmark::State& state) { Attack(state, 0, 0); }
void BM_AttackHit(benchmark::State& state) { Attack(state, 3, 1000000); }
void BM_AttackCaptureWithSurplus(benchmark::State& state) { Attack(state, 6, 4); }
void BM_AttackPerfectHit(benchmark::State& state) { Attack(state, 6, 6); }
BENCHMARK(BM_StageFrameWithoutAttack)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AttackHit)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AttackCaptureWithSurplus)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AttackPerfectHit)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The stage once its opening banner has gone.
void OpenStage() {
    LoadStage(false);
    for (int i = 0; i < 4 * 60; ++i) engine::Engine::Step(FRAME);
}

void CountStage(benchmark::State& state) {
    state.counters["objects"] = double(engine::World::Get().ObjectCount());
    state.counters["items"] = double(engine::DrawList::Build().size());
}

// What is drawn, listed after a land has moved: the whole list is made again.
void BM_DrawListBuildAfterAMove(benchmark::State& state) {
    OpenStage();
    engine::Transform& land = Land(2, 2)->transform();
    float step = 0.5f;
    for (auto _ : state) {
        land.localPosition.x += step;
        step = -step;
        benchmark::DoNotOptimize(engine::DrawList::Build().size());
    }
    CountStage(state);
    engine::Engine::Reset();
}
BENCHMARK(BM_DrawListBuildAfterAMove)->Unit(benchmark::kMicrosecond);

// What is drawn, listed again when nothing changed since the last list (a still frame).
void BM_DrawListBuildStill(benchmark::State& state) {
    OpenStage();
    (void)engine::DrawList::Build();
    long long before = bench::HeapAllocations();
    for (auto _ : state) benchmark::DoNotOptimize(engine::DrawList::Build().size());
    state.counters["allocations_per_build"] = double(bench::HeapAllocations() - before) / double(state.iterations());
    CountStage(state);
    engine::Engine::Reset();
}
BENCHMARK(BM_DrawListBuildStill)->Unit(benchmark::kMicrosecond);

// A touch on a land in a still frame: what is under the finger, found in the list.
void BM_DrawListHitStill(benchmark::State& state) {
    OpenStage();
    engine::Vec2 at = engine::DrawList::RectOf(Land(3, 3)->gameObject).Center();
    for (auto _ : state) benchmark::DoNotOptimize(engine::DrawList::Hit(at));
    CountStage(state);
    engine::Engine::Reset();
}
BENCHMARK(BM_DrawListHitStill)->Unit(benchmark::kMicrosecond);

// A still stage frame as the front-end runs it, without drawing: the engine's step and the draw list.
// Counts the heap allocations of each.
void BM_StillStageFrameAllocations(benchmark::State& state) {
    OpenStage();
    (void)engine::DrawList::Build();
    long long inStep = 0, inList = 0;
    for (auto _ : state) {
        long long start = bench::HeapAllocations();
        engine::Engine::Step(FRAME);
        long long stepped = bench::HeapAllocations();
        benchmark::DoNotOptimize(engine::DrawList::Build().size());
        inStep += stepped - start;
        inList += bench::HeapAllocations() - stepped;
    }
    state.counters["step_allocations_per_frame"] = double(inStep) / double(state.iterations());
    state.counters["draw_list_allocations_per_frame"] = double(inList) / double(state.iterations());
    CountStage(state);
    engine::Engine::Reset();
}
BENCHMARK(BM_StillStageFrameAllocations)->Unit(benchmark::kMicrosecond);

// Name lookups on the stage's tree: a name no object has, and one found deep in it.
void FindOnStage(benchmark::State& state, const char* name, bool includeInactive) {
    OpenStage();
    engine::World& world = engine::World::Get();
    for (auto _ : state)
        benchmark::DoNotOptimize(includeInactive ? world.FindIncludingInactive(name) : world.Find(name));
    CountStage(state);
    engine::Engine::Reset();
}
void BM_FindMissOnStage(benchmark::State& state) { FindOnStage(state, "No Such Object", true); }
void BM_FindActiveMissOnStage(benchmark::State& state) { FindOnStage(state, "No Such Object", false); }
void BM_FindLastDieOnStage(benchmark::State& state) { FindOnStage(state, "Dice (6)", false); }
BENCHMARK(BM_FindMissOnStage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindActiveMissOnStage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindLastDieOnStage)->Unit(benchmark::kMicrosecond);

}  // namespace
