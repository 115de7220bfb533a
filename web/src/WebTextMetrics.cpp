/*
 * Measures a letter once per weight at REFERENCE_PIXELS and keeps the result as a fraction of the
 * font size: 32 pixels wide at 64 is 0.5.
 */
#include "web/src/WebTextMetrics.h"

extern "C" {
double web_measure_letter(int codepoint, int bold, int pixels);
double web_line_height(int bold, int pixels);
}

namespace web {

float WebTextMetrics::Advance(uint32_t codepoint, bool bold) const {
    uint64_t key = uint64_t(codepoint) << 1 | uint64_t(bold);
    auto it = advances_.find(key);
    if (it == advances_.end()) {
        float advance = float(web_measure_letter(int(codepoint), bold ? 1 : 0, REFERENCE_PIXELS)) / REFERENCE_PIXELS;
        it = advances_.emplace(key, advance).first;
    }
    return it->second;
}

float WebTextMetrics::LineHeight(bool bold) const {
    float& height = lineHeights_[bold ? 1 : 0];
    // Zero means not measured yet; if the page gives no positive height, 1.25 is returned and the
    // next call asks again.
    if (height <= 0) height = float(web_line_height(bold ? 1 : 0, REFERENCE_PIXELS)) / REFERENCE_PIXELS;
    return height > 0 ? height : 1.25f;
}

} // namespace web
