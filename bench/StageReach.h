#pragma once
// Reaching the lands and dice of a loaded stage, and touching them as a player would.
#include <string>

#include "core/Block.h"
#include "core/Dice.h"
#include "engine/core/Engine.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"

namespace benchkit {

inline void Press(engine::GameObject* object) {
    auto* button = object->GetComponentInChildren<engine::Button>(true);
    engine::Engine::DispatchInput([button] { button->Press(); });
}

inline Block* Land(int x, int y) {
    for (Block* land : engine::World::Get().FindObjectsOfType<Block>())
        if (land->posX == x && land->posY == y) return land;
    return nullptr;
}

inline Dice* Die(int n) { return engine::World::Get().Find("Dice (" + std::to_string(n) + ")")->GetComponent<Dice>(); }

} // namespace benchkit
