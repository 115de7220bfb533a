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
