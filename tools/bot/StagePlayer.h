#pragma once
// Plays one stage headless as a player would: the real "Level" scene, touches on its dice, lands and
// buttons, and the frame loop, with the solver choosing each move. Waits where nothing waits on input
// are stepped over in one go.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/bot/PlayRecord.h"

struct PlayOptions {
    int goldMines = 0; // board items held when the stage starts
    int explosiveWarehouses = 0;
    bool checkRules = false; // check the rules after every step (and keep the first breaks)
    int moveLimit = 400;     // a play that runs longer gives up
};

class StagePlayer {
public:
    // The seed of play `index` of a run seeded `seed`: plays do not depend on one another.
    [[nodiscard]] static uint64_t PlaySeed(uint64_t seed, int index);

    [[nodiscard]] static PlayRecord Play(int stage, uint64_t seed, const PlayOptions& options);
    // The rules broken in the last play with checkRules, each once, as RuleCheck words them.
    [[nodiscard]] static const std::vector<std::string>& LastBreaks();

    // Game seconds a play may wait for the stage to settle after one move before giving up on it.
    static constexpr double SETTLE_LIMIT = 8;
    static constexpr float FRAME = 1.0f / 60;
    // While something moves on screen the stage is stepped this far at a time; nothing in a stage
    // waits on the picture, only on game time.
    static constexpr float MOVING_STEP = 0.5f;
};
