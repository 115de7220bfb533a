#pragma once
// A fade group: alpha and touch behaviour multiplied down the tree.
#include "engine/core/Behaviour.h"

namespace engine {

class CanvasGroup final : public Behaviour {
    ENGINE_COMPONENT(CanvasGroup)
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // Product of the alphas of the groups on and above object, up to one that ignores its parents.
    [[nodiscard]] static float EffectiveAlpha(const GameObject* object);
    [[nodiscard]] static bool EffectiveInteractable(const GameObject* object);
    [[nodiscard]] static bool EffectiveBlocksRaycasts(const GameObject* object);
};

}  // namespace engine
