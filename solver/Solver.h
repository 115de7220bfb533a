#pragma once
// Finds and ranks the moves of a stage position: a perfect hit first, then the moves that bring the
// castle closest for the fewest turns, weighed by a short search over the dice in hand (dice rolled
// anew are taken at their expected value).
#include <optional>
#include <vector>

#include "solver/StageMove.h"
#include "solver/StagePosition.h"

class Solver {
public:
    struct Ranked {
        StageMove move;
        double turnsLeft = 0; // estimated turns from now until the castle falls
        bool perfect = false; // dice equal to the land's defence
    };

    // Every move the stage allows in the position, every set of ready dice included.
    [[nodiscard]] static std::vector<StageMove> LegalMoves(const StagePosition& position);
    [[nodiscard]] static bool IsLegal(const StagePosition& position, const StageMove& move);
    // The moves worth weighing, best first; empty when nothing can be done.
    [[nodiscard]] static std::vector<Ranked> Rank(const StagePosition& position);
    [[nodiscard]] static std::optional<StageMove> Best(const StagePosition& position);
};
