#pragma once
// Reads the stage now loaded into a compact position, from the same controllers the player drives.
#include <optional>

#include "solver/StagePosition.h"

class PositionReader {
public:
    // None while no stage board is loaded.
    [[nodiscard]] static std::optional<StagePosition> Read();
};
