#pragma once
// Sits on "Item Slot" and remembers which kind of item each of its two slots holds, for the
// screen's captions and for game scripts (the slot's icon alone says whether it is full).
#include <array>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"

class ItemSlotPanel : public engine::Component {
    ENGINE_COMPONENT(ItemSlotPanel)
public:
    std::array<std::string, 2> items; // the land type that gave the item, "" when the slot is empty

    // "items": both slots joined by a vertical bar, "-" for an empty one ("용병|-").
    bool ScriptProperty(std::string_view name, std::string& out) const override;
};
