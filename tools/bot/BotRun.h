#pragma once
// Many plays at once: each on its own seed, shared out over worker processes (the game's state is
// one per process), handed back in the order they were asked for whatever the number of workers.
#include <cstdint>
#include <functional>
#include <vector>

#include "tools/bot/PlayRecord.h"
#include "tools/bot/StagePlayer.h"

struct PlayJob {
    int stage = 0;
    uint64_t seed = 0;
    PlayOptions options;
};

// The figures of a set of plays. Turns and stars are of the plays won.
struct BotSummary {
    int plays = 0;
    int won = 0;
    double winRate = 0;
    double turnsMedian = 0;
    double turnsP90 = 0;
    double starShares[3] = {0, 0, 0}; // 1, 2 and 3 stars
    double perfectShare = 0;          // perfect captures among all captures
    double stuckShare = 0;            // plays that ended at the no-dice-no-coin screen
    int refused = 0;
    int ruleBreaks = 0;
};

class BotRun {
public:
    // Called in the calling process as each play comes back: plays done so far, and the job just done.
    using Progress = std::function<void(int done, size_t job)>;

    // The jobs played on `workers` processes (1: in this process), records in the jobs' order.
    [[nodiscard]] static std::vector<PlayRecord> Run(const std::vector<PlayJob>& jobs, int workers,
                                                     const Progress& progress = {});
    // `plays` plays of one stage, play k seeded StagePlayer::PlaySeed(seed, k).
    [[nodiscard]] static std::vector<PlayJob> StageJobs(int stage, int plays, uint64_t seed,
                                                        const PlayOptions& options = {});
    [[nodiscard]] static BotSummary Summarise(const std::vector<PlayRecord>& records);
    // The cores this machine offers.
    [[nodiscard]] static int Cores();
};
