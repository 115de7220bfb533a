// The solver on 8 x 8 positions (target: under 1 ms each): the opening, a wide front half way to the
// castle with every kind of item to weigh, and the same position read out of a loaded stage.
#include <benchmark/benchmark.h>

#include "core/BlockController.h"
#include "core/ControllerManager.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/services/Services.h"
#include "engine/store/PreferenceStore.h"
#include "scenes/Scenes.h"
#include "solver/PositionReader.h"
#include "solver/Solver.h"
#include "special/SpeicalBlockController.h"

namespace {

using Kind = StagePosition::Kind;

StagePosition Opening() {
    StagePosition p;
    p.width = 8;
    for (int i = 0; i < p.LandCount(); ++i) p.lands[size_t(i)].defence = 3 + (i * 7) % 11;
    p.lands[size_t(p.CastleIndex())] = {20, Kind::CASTLE, false, false};
    p.At(1, 1).clickable = true;
    int numbers[] = {1, 3, 4, 5, 6, 2};
    for (int k = 0; k < 6; ++k) p.dice[size_t(k)].number = numbers[k];
    p.gold = 15;
    return p;
}

// Every land below the anti-diagonal taken: eight open lands, specials among them, both board items
// and both slots full.
StagePosition WideFront() {
    StagePosition p = Opening();
    const Kind kinds[] = {Kind::MINE, Kind::DUNGEON, Kind::ARMY, Kind::HORIZONTAL, Kind::VERTICAL, Kind::BOMB};
    for (int c = 1; c <= 8; ++c)
        for (int r = 1; r <= 8; ++r) {
            StagePosition::Land& land = p.At(c, r);
            if (c + r < 9) land.taken = true;
            if (c + r == 9) land.clickable = true;
            if (c + r == 10 && c % 2 == 0) land.kind = kinds[size_t(c / 2)];
        }
    p.goldMines = 1;
    p.explosiveWarehouses = 1;
    p.slots = {Kind::WIZARD, Kind::RELICS};
    p.dice[4].used = true;
    return p;
}

void Rank(benchmark::State& state, const StagePosition& p) {
    for (auto _ : state) benchmark::DoNotOptimize(Solver::Rank(p).size());
}
void BM_SolverOpening8x8(benchmark::State& state) { Rank(state, Opening()); }
void BM_SolverWideFront8x8(benchmark::State& state) { Rank(state, WideFront()); }
BENCHMARK(BM_SolverOpening8x8)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SolverWideFront8x8)->Unit(benchmark::kMicrosecond);

// A loaded 8 x 8 stage: reading it and ranking its moves, as the hint does.
void BM_ReadAndRankStage8x8(benchmark::State& state) {
    engine::Engine::Reset();
    ControllerManager::ResetRegistry();
    engine::Services::InstallDefaults();
    SpeicalBlockController::ResetCounts();
    RegisterGameScenes();
    auto& scenes = engine::SceneManager::Get();
    engine::Services::Preferences().SetInt("currentLevelNumber", 10);
    scenes.LoadNow(scenes.IndexOf("Level"));
    engine::Engine::RunStarts();
    engine::Engine::Step(1.0f / 60);
    for (auto _ : state) benchmark::DoNotOptimize(Solver::Rank(*PositionReader::Read()).size());
    engine::Engine::Reset();
}
BENCHMARK(BM_ReadAndRankStage8x8)->Unit(benchmark::kMicrosecond);

} // namespace
