#pragma once
// Where the logical screen sits in the output pixels: one uniform scale, bars on two sides, the
// screen's top-left corner on a whole pixel. Every front-end fits the stage to its output this way.
#include "engine/core/Math.h"
#include "engine/ui/DrawList.h"

namespace engine {

// Output pixels: origin top left, y down.
struct PixelRect {
    float x = 0, y = 0, w = 0, h = 0;
};

class Letterbox {
public:
    Letterbox() = default;
    Letterbox(int outputWidth, int outputHeight, int logicalWidth, int logicalHeight);

    [[nodiscard]] float Scale() const { return scale_; }
    [[nodiscard]] int OutputWidth() const { return outputWidth_; }
    [[nodiscard]] int OutputHeight() const { return outputHeight_; }
    // The logical screen inside the output, in output pixels.
    [[nodiscard]] PixelRect Area() const;
    // A logical rectangle (origin bottom left, y up) in output pixels.
    [[nodiscard]] PixelRect ToPixels(const ScreenRect& rect) const;
    // An output pixel to a logical point; false in the bars.
    [[nodiscard]] bool ToLogical(float pixelX, float pixelY, Vec2& logical) const;

private:
    int outputWidth_ = 0, outputHeight_ = 0;
    int logicalWidth_ = 1, logicalHeight_ = 1;
    float scale_ = 1, offsetX_ = 0, offsetY_ = 0;
};

} // namespace engine
