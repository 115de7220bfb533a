#pragma once
// The name of the last reward granted ("heart", "diamond", "goldMine", "explosiveWarehouse"), which
// the announcement screen shows. It belongs to the product controllers; until they hold it, the
// item controller writes it here.
#include <string>

struct ProductRewardType {
    static inline std::string rewardType;
    static void ResetStatics() { rewardType.clear(); }
};
