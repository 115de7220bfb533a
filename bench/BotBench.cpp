// The bot on one core: whole plays of an 8 x 8 stage through the real scene and frame loop (target: at
// least 200 plays a second), with and without the rules checked after every step.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "tools/bot/StagePlayer.h"

namespace {

constexpr int STAGE = 10; // 8 x 8 with two mines, a dungeon, two air raids and two cavalries

void Plays(benchmark::State& state, bool checkRules) {
    PlayOptions options;
    options.checkRules = checkRules;
    int k = 0;
    long moves = 0;
    for (auto _ : state) moves += StagePlayer::Play(STAGE, StagePlayer::PlaySeed(1, k++), options).moves;
    state.SetItemsProcessed(state.iterations());
    state.counters["moves_per_play"] = double(moves) / double(state.iterations());
    engine::Engine::Reset();
}
void BM_BotPlay8x8(benchmark::State& state) { Plays(state, false); }
void BM_BotPlay8x8CheckingRules(benchmark::State& state) { Plays(state, true); }
BENCHMARK(BM_BotPlay8x8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BotPlay8x8CheckingRules)->Unit(benchmark::kMillisecond);

} // namespace
