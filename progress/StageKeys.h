#pragma once
// The preference keys of a stage's progress: "Level 12" (cleared) and "LevelStar 12" (best stars).
#include <string>

namespace stagekeys {

[[nodiscard]] inline std::string Level(int stage) { return "Level " + std::to_string(stage); }
[[nodiscard]] inline std::string LevelStar(int stage) { return "LevelStar " + std::to_string(stage); }

} // namespace stagekeys
