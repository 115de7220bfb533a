/*
 * Runs plays in sequence through StagePlayer with the rules checked, adds up their records and
 * samples the peak memory twice, at the checkpoint and at the end.
 */
#include "tools/bot/Soak.h"

#include <algorithm>
#include <fstream>

#include "tools/bot/StagePlayer.h"

long Soak::PeakKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    // substr(6) drops the label; stol skips the blanks before the number and stops at the unit
    // after it.
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

SoakResult Soak::Run(int plays, uint64_t seed, int checkpoint, const std::function<void(int done)>& progress) {
    SoakResult result;
    PlayOptions options;
    options.checkRules = true;
    for (int k = 0; k < plays; ++k) {
        // The range holds 59 stages: play 0 gets stage 2, play 58 stage 60, and play 59 starts
        // again at 2.
        int stage = FIRST_STAGE + k % (LAST_STAGE - FIRST_STAGE + 1);
        uint64_t playSeed = StagePlayer::PlaySeed(seed, k);
        // every tenth play holds board items, so that they are used too
        options.goldMines = options.explosiveWarehouses = k % 10 == 9 ? 1 : 0;
        PlayRecord record = StagePlayer::Play(stage, playSeed, options);
        ++result.plays;
        result.won += record.won ? 1 : 0;
        result.ruleBreaks += record.ruleBreaks;
        result.refused += record.refused;
        for (const std::string& rule : StagePlayer::LastBreaks()) {
            // Kept entries carry a stage and seed after the rule, so they are matched by their
            // beginning.
            bool known = std::any_of(result.breaks.begin(), result.breaks.end(),
                                     [&](const std::string& b) { return b.rfind(rule, 0) == 0; });
            if (!known)
                result.breaks.push_back(rule + " (stage " + std::to_string(stage) + ", seed " +
                                        std::to_string(playSeed) + ")");
        }
        if (k + 1 == checkpoint) result.peakKbAtCheckpoint = PeakKb();
        if (progress) progress(k + 1);
    }
    result.peakKbAtEnd = PeakKb();
    return result;
}
