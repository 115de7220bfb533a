#pragma once
// A drawing layer: a root layer, or a nested one that sorts on its own when overrideSorting is set.
#include "engine/core/Behaviour.h"

namespace engine {

enum class CanvasSpace { Screen, Camera };

class Canvas final : public Behaviour {
    ENGINE_COMPONENT(Canvas)
public:
    bool overrideSorting = false;
    int sortingOrder = 0;
    CanvasSpace space = CanvasSpace::Screen;  // screen pixels, or the camera's world units

    // The drawing order of an object: the order of the nearest layer that sorts on its own.
    [[nodiscard]] static int SortingOrderOf(const GameObject* object);
    [[nodiscard]] static const Canvas* SortingCanvasOf(const GameObject* object);
    // The space an object is drawn in: that of its outermost layer (screen pixels without one).
    [[nodiscard]] static CanvasSpace SpaceOf(const GameObject* object);
};

}  // namespace engine
