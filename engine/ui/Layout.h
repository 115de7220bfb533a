#pragma once
// Layout helpers: minimum size, a fitter that sizes a box to what it holds, and a group that stacks its children
// inside its padding.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine {

class LayoutElement final : public Behaviour {
    ENGINE_COMPONENT(LayoutElement)
public:
    float minWidth = -1;
    float minHeight = -1;
    float preferredWidth = -1;
    float preferredHeight = -1;
    Vec2 offset; // moved this far from the place its group gives it
};

enum class FitMode { Unconstrained, MinSize, PreferredSize };

// With a layout group on the same object: the box takes the size of its children and its padding. The point
// of the box at pivot (0..1 across its width and height, from the bottom left) stays where it is as it grows.
class ContentSizeFitter final : public Behaviour {
    ENGINE_COMPONENT(ContentSizeFitter)
public:
    FitMode horizontalFit = FitMode::PreferredSize;
    FitMode verticalFit = FitMode::Unconstrained;
    Vec2 pivot{0.5f, 0.5f};

    // Moves the object so that its point at pivot lands on the local position.
    static void PlaceByPivot(Transform& t, Vec2 pivot, Vec3 localPosition);
    [[nodiscard]] static Vec3 PivotPosition(const Transform& t, Vec2 pivot);
};

struct Padding {
    int left = 0, right = 0, top = 0, bottom = 0;
};

// Stacks its active children from the top (or from the left) inside its padding, every frame and on Relayout.
// A child takes the width of its layout element (its own width without one) and, when it holds a rich text,
// the height its lines need; a scaled child takes the room its scale gives it.
class LayoutGroup final : public Behaviour {
    ENGINE_COMPONENT(LayoutGroup)
public:
    enum class Direction { Vertical, Horizontal };
    Direction direction = Direction::Vertical;
    Padding padding;
    float spacing = 0;

    void Update() override { Relayout(); }
    void Relayout();
};

}  // namespace engine
