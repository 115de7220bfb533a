#pragma once
// The special lands' and items' part of the stage scene: the land's sweep, blast and tooltip, the item
// slots, the item bar with its guide, the reward pop-ups, the board items' effects, the new-land card.
#include "engine/core/GameObject.h"

struct StageItemsParts {
    engine::GameObject* landTemplate = nullptr;
    engine::GameObject* boardArea = nullptr; // scaled by the board's width, shaken by the explosive warehouse
    engine::GameObject* board = nullptr;     // the lands' parent
    engine::GameObject* rightArea = nullptr;
};

// In "Tutorial" only the land's own parts are added: the tutorial has no special lands and no items.
void BuildStageItems(const StageItemsParts& parts);
