/*
 * Clears the class-level reward type on a static-state reset, through a registration made during
 * static initialisation.
 */
#include "economy/ProductController.h"

#include "engine/core/StaticState.h"

[[maybe_unused]] static const bool productStaticsRegistered =
    engine::StaticState::Register(&ProductController::ResetStatics);

void ProductController::ResetStatics() { rewardType.clear(); }

void ProductController::GetReward(int targetAmount) {}
