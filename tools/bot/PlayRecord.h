#pragma once
// What one play of a stage by the bot came to. Plain data: worker processes hand it back as bytes.
#include <array>
#include <cstdint>

struct PlayRecord {
    static constexpr int KINDS = 10; // StagePosition::Kind, ordinary lands and the castle included

    int32_t stage = 0;
    uint64_t seed = 0;
    bool won = false;
    bool stuck = false; // ended at the no-dice-no-coin screen
    int32_t turns = 0;
    int32_t stars = 0; // 0 unless won
    int32_t captures = 0;
    int32_t perfects = 0;
    int32_t moves = 0;
    int32_t refused = 0; // moves the game did not take: the solver and the game disagree
    int32_t ruleBreaks = 0;
    int32_t goldMinesUsed = 0;
    int32_t explosiveWarehousesUsed = 0;
    std::array<int32_t, KINDS> taken{};  // lands taken, by kind
    std::array<int32_t, KINDS> placed{}; // lands on the board at the start, by kind

    bool operator==(const PlayRecord&) const = default;
};
