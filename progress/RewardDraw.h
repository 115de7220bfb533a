#pragma once
// The random reward of the stage results and of the reward box: one draw over three reward sources.
#include <array>
#include <string>

#include "economy/ProductController.h"
#include "engine/core/Handle.h"

using RewardSources = std::array<engine::Ref<ProductController>, 3>;

// r in [0, 1]: the third source up to 0.1, the second up to 0.55, the first above.
[[nodiscard]] int RewardSourceIndex(float r);
// Draws a source and grants one of its reward; the source records the reward type it granted. A missing
// source grants nothing (one log line). Returns the source asked, null when it was missing.
ProductController* GrantRandomReward(const RewardSources& sources);

// The pictures of the four reward types.
struct RewardPictures {
    const std::string& heart;
    const std::string& diamond;
    const std::string& goldMine;
    const std::string& dynamite;
};
// The picture of the reward type last granted (ProductController::rewardType); null for any other type.
[[nodiscard]] const std::string* GrantedRewardPicture(const RewardPictures& pictures);
