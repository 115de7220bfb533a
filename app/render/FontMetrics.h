#pragma once
// The letter widths and line height of the game's font, for laying rich texts out as they will be drawn.
#include <cstdint>
#include <unordered_map>

#include "engine/richtext/TextMetrics.h"

namespace render {

class FontLibrary;

class FontMetrics : public engine::TextMetrics {
public:
    explicit FontMetrics(FontLibrary& fonts) : fonts_(fonts) {}

    [[nodiscard]] float Advance(uint32_t codepoint, bool bold) const override;
    [[nodiscard]] float LineHeight(bool bold) const override;

    // Measured at this size and scaled: the widths grow in proportion with the size.
    static constexpr int REFERENCE_PIXELS = 64;

private:
    FontLibrary& fonts_;
    engine::EstimatedTextMetrics estimate_; // without a font
    mutable std::unordered_map<uint64_t, float> advances_;
};

} // namespace render
