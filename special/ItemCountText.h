#pragma once
// Keeps an item button's count text showing how many of its item the player holds, every frame.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/ui/Text.h"

class ItemCountText : public engine::Behaviour {
    ENGINE_COMPONENT(ItemCountText)
public:
    std::string type; // "GOLD_MINE" or "EXPLOSIVE_WAREHOUSE"
    engine::Ref<engine::Text> amountText;

    void Update() override;
};
