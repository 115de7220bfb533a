/*
 * Draws one of three reward sources by weighted chance, has it grant a single reward, and finds
 * the picture for what was granted. The draw and the picture are linked only through the static
 * ProductController::rewardType, so the picture must be asked for after the grant and before
 * another grant changes that type.
 */
#include "progress/RewardDraw.h"

#include <string>

#include "engine/core/Random.h"
#include "engine/services/Log.h"

int RewardSourceIndex(float r) {
    if (r <= 0.1f) return 2;
    if (r <= 0.55f) return 1;
    return 0;
}

ProductController* GrantRandomReward(const RewardSources& sources) {
    int index = RewardSourceIndex(engine::Random::Value());
    ProductController* source = sources[static_cast<size_t>(index)].Get();
    if (!source) {
        engine::Log::Warn("reward: reward source " + std::to_string(index) + " is missing; nothing is granted");
        return nullptr;
    }
    source->GetReward(1);
    return source;
}

// The pointer leads to the caller's own string, not to a copy, so it outlives the RewardPictures
// passed in but not the strings that one refers to.
const std::string* GrantedRewardPicture(const RewardPictures& pictures) {
    using Type = ProductController::REWARD_TYPE;
    const std::string& type = ProductController::rewardType;
    if (type == Type::HEART) return &pictures.heart;
    if (type == Type::DIAMOND) return &pictures.diamond;
    if (type == Type::GOLD_MINE) return &pictures.goldMine;
    if (type == Type::EXPLOSIVE_WAREHOUSE) return &pictures.dynamite;
    return nullptr;
}
