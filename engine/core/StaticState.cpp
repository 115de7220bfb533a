/*
 * Collects reset functions from their owners and runs them in order of registration.
 */
#include "engine/core/StaticState.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {

std::vector<StaticState::Reset>& Resets() {
    // Built on first use, so registering from another source's static initialiser works whatever
    // the initialisation order.
    static std::vector<StaticState::Reset> resets;
    return resets;
}

} // namespace

bool StaticState::Register(Reset reset) {
    std::vector<Reset>& resets = Resets();
    if (reset && std::find(resets.begin(), resets.end(), reset) == resets.end()) resets.push_back(reset);
    return true;
}

void StaticState::ResetAll() {
    for (Reset reset : Resets()) reset();
}

} // namespace engine
