#pragma once
// The letter widths and line height of the page's font, measured by the browser, for laying rich texts
// out as the canvas draws them.
#include <cstdint>
#include <unordered_map>

#include "engine/richtext/TextMetrics.h"

namespace web {

class WebTextMetrics final : public engine::TextMetrics {
public:
    [[nodiscard]] float Advance(uint32_t codepoint, bool bold) const override;
    [[nodiscard]] float LineHeight(bool bold) const override;

    // Measured at this size and scaled.
    static constexpr int REFERENCE_PIXELS = 64;

private:
    mutable std::unordered_map<uint64_t, float> advances_;
    mutable float lineHeights_[2] = {0, 0};
};

} // namespace web
