/*
 * Fits a logical stage into an output at one uniform scale and converts between the two; the
 * constructor fixes scale and offsets once, and the other methods only apply them, flipping y
 * between bottom-up and top-down.
 */
#include "engine/render/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace engine {

Letterbox::Letterbox(int outputWidth, int outputHeight, int logicalWidth, int logicalHeight)
    : outputWidth_(outputWidth),
      outputHeight_(outputHeight),
      logicalWidth_(std::max(1, logicalWidth)),
      logicalHeight_(std::max(1, logicalHeight)) {
    // The smaller ratio keeps the whole stage visible: 1000x800 in 2000x1000 gives min(2, 1.25) =
    // 1.25, so the stage is 1250 wide and offsetX_ is 375.
    scale_ = std::min(float(outputWidth_) / float(logicalWidth_), float(outputHeight_) / float(logicalHeight_));
    // An output without size would give 0, and ToLogical divides by the scale.
    if (scale_ <= 0) scale_ = 1;
    // the stage starts on a pixel edge: a half-covered first column or row would show the bars' colour
    offsetX_ = std::floor((float(outputWidth_) - float(logicalWidth_) * scale_) / 2 + 1e-3f);
    offsetY_ = std::floor((float(outputHeight_) - float(logicalHeight_) * scale_) / 2 + 1e-3f);
}

PixelRect Letterbox::Area() const {
    return {offsetX_, offsetY_, float(logicalWidth_) * scale_, float(logicalHeight_) * scale_};
}

PixelRect Letterbox::ToPixels(const ScreenRect& rect) const {
    return {offsetX_ + rect.x * scale_, offsetY_ + (float(logicalHeight_) - rect.y - rect.h) * scale_, rect.w * scale_,
            rect.h * scale_};
}

bool Letterbox::ToLogical(float pixelX, float pixelY, Vec2& logical) const {
    float x = (pixelX - offsetX_) / scale_;
    float y = float(logicalHeight_) - (pixelY - offsetY_) / scale_;
    if (x < 0 || y < 0 || x > float(logicalWidth_) || y > float(logicalHeight_)) return false;
    logical = {x, y};
    return true;
}

} // namespace engine
