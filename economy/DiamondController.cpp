/*
 * Keeps one diamond count in memory for all instances, filled from EconomyLinks in Awake and
 * written back on pause, quit and destruction. Adding and subtracting go through Sum and change
 * memory alone, while GetReward also saves at once. A later Awake overwrites the count with the
 * stored one, so a change must be saved before then to last.
 */
#include "economy/DiamondController.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string>

#include "economy/EconomyLinks.h"
#include "engine/core/StaticState.h"
#include "engine/services/Log.h"

namespace {

// Adds in 64 bits and then clamps, so a full count stays put instead of wrapping: 2147483647 plus
// 1 gives 2147483647.
int Sum(int amount, int64_t change) {
    return static_cast<int>(std::clamp<int64_t>(int64_t(amount) + change, std::numeric_limits<int>::min(),
                                                std::numeric_limits<int>::max()));
}

} // namespace

[[maybe_unused]] static const bool diamondStaticsRegistered =
    engine::StaticState::Register(&DiamondController::ResetStatics);

void DiamondController::ResetStatics() { diamondAmount = 0; }

void DiamondController::Awake() {
    std::optional<int> saved = EconomyLinks::LoadDiamondAmount();
    // With no load hook there is no value at all, and the shared count stays as it was.
    if (!saved) return;
    if (*saved < 0) {
        engine::Log::Warn("diamonds: the saved \"diamondAmount\" " + std::to_string(*saved) +
                          " is below 0; holding 0 diamonds");
        saved = 0;
    }
    diamondAmount = *saved;
}

void DiamondController::OnApplicationPause(bool paused) { SaveDiamondAmount(diamondAmount); }

void DiamondController::OnApplicationQuit() { SaveDiamondAmount(diamondAmount); }

void DiamondController::OnDestroy() { SaveDiamondAmount(diamondAmount); }

bool DiamondController::ScriptProperty(std::string_view name, std::string& out) const {
    if (name != "diamondAmount") return false;
    out = std::to_string(diamondAmount);
    return true;
}

void DiamondController::AddDiamondAmount(int targetAmount) { diamondAmount = Sum(diamondAmount, targetAmount); }

void DiamondController::SubtractDiamondAmount(int targetAmount) {
    // Widened before the minus sign, since negating the lowest int would overflow in 32 bits.
    diamondAmount = Sum(diamondAmount, -int64_t(targetAmount));
}

void DiamondController::GetReward(int targetAmount) {
    rewardType = REWARD_TYPE::DIAMOND;
    AddDiamondAmount(targetAmount);
    // saved as it is granted, with whatever the grant belongs to when the caller holds a transaction
    SaveDiamondAmount(diamondAmount);
}

void DiamondController::SaveDiamondAmount(int targetAmount) { EconomyLinks::SaveDiamondAmount(targetAmount); }
