#pragma once
// Where the logical screen sits in the output pixels: one uniform scale, bars on two sides, the
// screen's top-left corner on a whole pixel.
#include <SDL2/SDL_rect.h>

#include "engine/core/Math.h"
#include "engine/ui/DrawList.h"

namespace render {

class Letterbox {
public:
    Letterbox() = default;
    Letterbox(int outputWidth, int outputHeight, int logicalWidth, int logicalHeight);

    [[nodiscard]] float Scale() const { return scale_; }
    [[nodiscard]] int OutputWidth() const { return outputWidth_; }
    [[nodiscard]] int OutputHeight() const { return outputHeight_; }
    // The logical screen inside the output, in output pixels (y down).
    [[nodiscard]] SDL_FRect Area() const;
    // A logical rectangle (origin bottom left, y up) in output pixels (origin top left, y down).
    [[nodiscard]] SDL_FRect ToPixels(const engine::ScreenRect& rect) const;
    // An output pixel to a logical point; false in the bars.
    [[nodiscard]] bool ToLogical(float pixelX, float pixelY, engine::Vec2& logical) const;

private:
    int outputWidth_ = 0, outputHeight_ = 0;
    int logicalWidth_ = 1, logicalHeight_ = 1;
    float scale_ = 1, offsetX_ = 0, offsetY_ = 0;
};

}  // namespace render
