#pragma once
// Base of the controllers that can grant a reward: hearts, diamonds and the board items.
#include <string>
#include <string_view>

#include "core/ControllerManager.h"

class ProductController : public ControllerManager {
public:
    // The reward types a grant names.
    struct REWARD_TYPE {
        static constexpr std::string_view HEART = "heart";
        static constexpr std::string_view DIAMOND = "diamond";
        static constexpr std::string_view GOLD_MINE = "goldMine";
        static constexpr std::string_view EXPLOSIVE_WAREHOUSE = "explosiveWarehouse";
    };

    // The type of the reward granted last; the reward announcement shows it.
    static inline std::string rewardType;
    static void ResetStatics(); // a fresh run

    // Grants targetAmount of this controller's reward; the base grants nothing.
    virtual void GetReward(int targetAmount);

protected:
    ProductController() = default;
};
