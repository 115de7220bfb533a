#pragma once
// A UTF-8 text drawn in the object's rectangle.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine {

enum class TextAlign { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

class Text final : public Behaviour {
    ENGINE_COMPONENT(Text)
public:
    std::string text;
    Color color = Color::White();
    int fontSize = 24;
    float lineSpacing = 1;
    TextAlign alignment = TextAlign::MiddleCenter;
    bool bold = false;
    bool raycastTarget = false;
    std::string font;  // empty: the game's Korean font
};

}  // namespace engine
