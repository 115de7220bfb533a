#pragma once
// The soak: the bot plays seeded stages one after another in one process, every rule checked after
// every step, and the process's peak memory watched as the plays pile up.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct SoakResult {
    int plays = 0;
    int won = 0;
    int ruleBreaks = 0;
    int refused = 0;
    std::vector<std::string> breaks; // each rule broken, once, with the stage and seed of its first break
    long peakKbAtCheckpoint = 0;     // the process's peak resident memory after `checkpoint` plays
    long peakKbAtEnd = 0;
};

class Soak {
public:
    static constexpr int FIRST_STAGE = 2;
    static constexpr int LAST_STAGE = 60;

    // Plays `plays` stages, stage FIRST_STAGE + k mod the range for play k, on seeds from `seed`.
    [[nodiscard]] static SoakResult Run(int plays, uint64_t seed, int checkpoint,
                                        const std::function<void(int done)>& progress = {});
    // This process's peak resident memory so far, in kB (0 where the system does not say).
    [[nodiscard]] static long PeakKb();
};
