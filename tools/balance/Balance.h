#pragma once
// The balance report's figures: the bot over a range of stages, each stage's win rate, turns and stars,
// what each board item and special land does to the turns, and the stages that look out of line.
#include <cmath>
#include <string>
#include <vector>

#include "tools/bot/BotRun.h"

struct StageFigures {
    int stage = 0;
    int width = 0;
    BotSummary bot;
    // Turns of won plays holding one item, minus the same plays (same seeds) without it; NaN when no pair won.
    double goldMineTurns = NAN;
    double explosiveWarehouseTurns = NAN;
    bool threeStarsOutOfReach = false; // the bot never took three stars here
    bool easierThanBefore = false;     // a clearly higher win rate than the stage before, in no more turns
};

// Turns a board item or a special land makes, over the stages where it could be measured.
struct TurnEffect {
    std::string name;
    double turns = NAN; // negative: fewer turns
    int stages = 0;
};

struct BalanceResult {
    std::vector<StageFigures> stages;
    std::vector<TurnEffect> effects;
    int plays = 0;
    uint64_t seed = 0;
};

class Balance {
public:
    // A stage counts as easier than the one before when its win rate is higher by this much.
    static constexpr double EASIER_BY = 0.05;

    struct Options {
        int firstStage = 2;
        int lastStage = 60;
        int plays = 200; // per stage; each board item gets a quarter as many more, paired with the first ones
        uint64_t seed = 1;
        int workers = 1;
    };
    // Plays every stage and works the figures out; `progress` sees stages done and plays done.
    [[nodiscard]] static BalanceResult Run(
        const Options& options, const std::function<void(int stagesDone, int playsDone, int plays)>& progress = {});
    // The figures of plays already made (the jobs as Run makes them).
    [[nodiscard]] static BalanceResult Figures(const Options& options, const std::vector<PlayJob>& jobs,
                                               const std::vector<PlayRecord>& records);
    [[nodiscard]] static std::vector<PlayJob> Jobs(const Options& options);
    // Plays of each board item per stage.
    [[nodiscard]] static int ItemPlays(int plays) { return std::max(1, plays / 4); }
};
