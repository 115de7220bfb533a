#pragma once
// Rasterised texts, kept as textures until they are no longer drawn: a text whose string, size and
// colour are unchanged is never rasterised twice.
#include <SDL2/SDL.h>

#include <cstdint>
#include <string>
#include <string_view>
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
    // What a raster depends on. Looked up through a view of the text's own strings, so that the texts drawn
    // every frame find their rasters without a key being built for them.
    template <typename String> struct KeyOf {
        String text, font;
        uint32_t rgb = 0;
        int fontSize = 0, column = 0, spacing = 0;
        long width = 0;
        bool bold = false;
    };
    using Key = KeyOf<std::string>;
    using KeyView = KeyOf<std::string_view>;
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(const Key& k) const { return Hash(View(k)); }
        size_t operator()(const KeyView& k) const { return Hash(k); }
    };
    struct KeyEqual {
        using is_transparent = void;
        template <typename A, typename B> bool operator()(const A& a, const B& b) const {
            return a.text == b.text && a.font == b.font && a.rgb == b.rgb && a.fontSize == b.fontSize &&
                   a.column == b.column && a.spacing == b.spacing && a.width == b.width && a.bold == b.bold;
        }
    };
    [[nodiscard]] static KeyView ViewOf(const engine::Text& text, float boxWidth);
    [[nodiscard]] static KeyView View(const Key& k) {
        return {k.text, k.font, k.rgb, k.fontSize, k.column, k.spacing, k.width, k.bold};
    }
    [[nodiscard]] static size_t Hash(const KeyView& k);

    TextRaster Rasterise(const engine::Text& text, float boxWidth, float scale);
    void Forget(TextRaster& raster); // its texture and its bytes
    // Forgets every raster stale says is stale, and the texts left with none.
    template <typename Stale> void ForgetIf(Stale stale);
    void TrimUnused();

    SDL_Renderer* renderer_;
    FontLibrary& fonts_;
    std::unordered_map<Key, std::vector<TextRaster>, KeyHash, KeyEqual> rasters_;
    // Texts rasterised at more than one scale: while a text grows or shrinks, each step's raster is
    // drawn for a frame or two and then never again, so these go as soon as they are passed.
    std::vector<Key> rescaled_;
    unsigned long long frame_ = 0;
    size_t bytes_ = 0;
    bool made_ = false; // a raster was made since the last trim
    std::vector<UnusedRaster> unused_;
};

}  // namespace render
