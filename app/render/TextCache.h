#pragma once
// Rasterised texts, kept as textures until they are no longer drawn: a text whose string, size and
// colour are unchanged is never rasterised twice.
#include <SDL2/SDL.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "app/render/UnusedRasters.h"
#include "engine/ui/Text.h"

namespace render {

class FontLibrary;

struct TextRaster {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;  // pixels
    float scale = 1;            // output pixels per text unit it was laid out for
    SDL_Rect ink{};             // the pixels its letters cover, inside width × height
    unsigned long long lastUse = 0;
};

class TextCache {
public:
    TextCache(SDL_Renderer* renderer, FontLibrary& fonts);
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;
    ~TextCache();

    // The text laid out in a box boxWidth text units wide (0: no wrapping) at scale output pixels per
    // unit, in its colour (alpha is applied when drawing); a raster made at a nearby scale is reused. Null for an empty text or without a font.
    const TextRaster* Get(const engine::Text& text, float boxWidth, float scale);
    // Forgets rasters that have not been drawn for a while.
    void EndFrame();
    void Clear();

    // Texts rasterised by every cache of the process so far.
    [[nodiscard]] static long long Rasterisations();
    [[nodiscard]] size_t Count() const;

private:
    TextRaster Rasterise(const engine::Text& text, float boxWidth, float scale);
    void Forget(TextRaster& raster); // its texture and its bytes
    // Forgets every raster stale says is stale, and the texts left with none.
    template <typename Stale> void ForgetIf(Stale stale);
    void TrimUnused();

    SDL_Renderer* renderer_;
    FontLibrary& fonts_;
    std::unordered_map<std::string, std::vector<TextRaster>> rasters_;
    // Texts rasterised at more than one scale: while a text grows or shrinks, each step's raster is
    // drawn for a frame or two and then never again, so these go as soon as they are passed.
    std::vector<std::string> rescaled_;
    unsigned long long frame_ = 0;
    size_t bytes_ = 0;
    bool made_ = false; // a raster was made since the last trim
    std::vector<UnusedRaster> unused_;
};

}  // namespace render
