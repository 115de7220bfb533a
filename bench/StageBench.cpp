// Stage costs: building an 8 x 8 board with its special lands and saving it (target 300 us), and one
// attack on a land with everything it sets off in that frame (target 30 us).
#include <benchmark/benchmark.h>

#include <chrono>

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
#include "special/SpeicalBlockController.h"

namespace {

constexpr float FRAME = 1.0f / 60;
constexpr int STAGE = 10;  // 8 x 8 with two mines, a dungeon, two air raids and two cavalries

// A Level scene for the stage, every start step run except the board's when holdBoard is set.
BlockController* LoadStage(bool holdBoard) {
    engine::Engine::Reset();
    ControllerManager::ResetRegistry();
    engine::Services::InstallDefaults();
    SpeicalBlockController::ResetCounts();
    BlockController::lastBlock.Reset();
    auto& scenes = engine::SceneManager::Get();
    scenes.ClearRegistry();
    scenes.Register("Level", BuildLevel);
    engine::Services::Preferences().SetInt("currentLevelNumber", STAGE);
    scenes.LoadNow(scenes.IndexOf("Level"));
    auto* board = engine::World::Get().FindObjectOfType<BlockController>();
    board->enabled = !holdBoard;
    engine::Engine::RunStarts();
    return board;
}

void Press(engine::GameObject* object) {
    auto* button = object->GetComponentInChildren<engine::Button>(true);
    engine::Engine::DispatchInput([button] { button->Press(); });
}

Block* Land(int x, int y) {
    for (Block* land : engine::World::Get().FindObjectsOfType<Block>())
        if (land->posX == x && land->posY == y) return land;
    return nullptr;
}

Dice* Die(int n) {
    return engine::World::Get().Find("Dice (" + std::to_string(n) + ")")->GetComponent<Dice>();
}

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

// The board's start step: layout, 64 land copies and their start steps, values, special lands, the save.
void BM_BuildBoard8x8(benchmark::State& state) {
    for (auto _ : state) {
        BlockController* board = LoadStage(true);
        Clock::time_point start = Clock::now();
        board->enabled = true;
        engine::Engine::RunStarts();
        state.SetIterationTime(Seconds(start));
        if (board->createdBlocks.size() != 64) state.SkipWithError("the board was not built");
    }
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

}  // namespace
