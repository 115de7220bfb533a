#pragma once
// A picture drawn in the object's rectangle, tinted by its colour.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine {

class Image final : public Behaviour {
    ENGINE_COMPONENT(Image)
public:
    std::string sprite;          // picture id, the name of an SVG in assets/
    std::string overrideSprite;  // drawn instead of sprite while set
    Color color = Color::White();
    bool raycastTarget = true;   // a touch target
    bool preserveAspect = false;
    float fillAmount = 1;        // 0..1, horizontal fill from the left

    [[nodiscard]] const std::string& ShownSprite() const { return overrideSprite.empty() ? sprite : overrideSprite; }
};

}  // namespace engine
