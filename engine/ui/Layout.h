#pragma once
// Layout helpers: minimum size, width fitter, padding of a box of children.
#include "engine/core/Behaviour.h"

namespace engine {

class LayoutElement final : public Behaviour {
    ENGINE_COMPONENT(LayoutElement)
public:
    float minWidth = -1;
    float minHeight = -1;
    float preferredWidth = -1;
    float preferredHeight = -1;
};

enum class FitMode { Unconstrained, MinSize, PreferredSize };

class ContentSizeFitter final : public Behaviour {
    ENGINE_COMPONENT(ContentSizeFitter)
public:
    FitMode horizontalFit = FitMode::PreferredSize;
    FitMode verticalFit = FitMode::Unconstrained;
};

struct Padding {
    int left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutGroup final : public Behaviour {
    ENGINE_COMPONENT(LayoutGroup)
public:
    enum class Direction { Vertical, Horizontal };
    Direction direction = Direction::Vertical;
    Padding padding;
    float spacing = 0;
};

}  // namespace engine
