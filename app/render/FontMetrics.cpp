/*
 * Measures letters and lines at one reference size and returns them as fractions of it, falling
 * back to estimates while there is no font.
 */
#include "app/render/FontMetrics.h"

#include <SDL2/SDL_ttf.h>

#include "app/render/FontLibrary.h"

namespace render {

float FontMetrics::Advance(uint32_t codepoint, bool bold) const {
    // The lowest bit holds the weight: codepoint 65 gives 130 regular and 131 bold.
    uint64_t key = (uint64_t(codepoint) << 1) | (bold ? 1 : 0);
    if (auto it = advances_.find(key); it != advances_.end()) return it->second;
    TTF_Font* font = TTF_WasInit() ? fonts_.Get("", bold, REFERENCE_PIXELS) : nullptr;
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    // Estimates are not stored, so a later call can still measure.
    if (!font || TTF_GlyphMetrics32(font, codepoint, &minX, &maxX, &minY, &maxY, &advance) != 0)
        return estimate_.Advance(codepoint, bold);
    float width = float(advance) / float(REFERENCE_PIXELS);
    advances_[key] = width;
    return width;
}

float FontMetrics::LineHeight(bool bold) const {
    TTF_Font* font = TTF_WasInit() ? fonts_.Get("", bold, REFERENCE_PIXELS) : nullptr;
    if (!font) return estimate_.LineHeight(bold);
    return float(TTF_FontLineSkip(font)) / float(REFERENCE_PIXELS);
}

} // namespace render
