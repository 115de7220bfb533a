#pragma once
// The rules a stage must keep at every frame, checked on the live controllers: what a soak run asks
// after each step of the game.
#include <string>
#include <vector>

class RuleCheck {
public:
    // Each rule broken now, in words; empty when all hold.
    [[nodiscard]] static std::vector<std::string> Breaks();
};
