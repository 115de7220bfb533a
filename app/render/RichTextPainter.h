#pragma once
// Draws rich texts letter by letter. Each letter is rasterised once per font size, in white, and kept: every
// text and every frame reuses it, and its colour, fade, wave and jitter are applied as it is copied, so a text
// that reads itself out or moves is never rasterised again.
#include <SDL2/SDL.h>

#include <cstdint>
#include <unordered_map>

#include "app/render/FontMetrics.h"
#include "engine/ui/DrawList.h"

namespace render {

class FontLibrary;

class RichTextPainter {
public:
    // Lays the game's rich texts out with the font's own metrics while it lives.
    RichTextPainter(SDL_Renderer* renderer, FontLibrary& fonts);
    RichTextPainter(const RichTextPainter&) = delete;
    RichTextPainter& operator=(const RichTextPainter&) = delete;
    ~RichTextPainter();

    // What the item shows at game time now, for the frame's signature; moving when it changes by itself.
    [[nodiscard]] static uint64_t Signature(const engine::DrawItem& item, double now, bool& moving);
    // Draws the item's letters into box, its rectangle in output pixels.
    void Draw(const engine::DrawItem& item, SDL_FRect box, float alpha, double now);
    // Forgets letters that have not been drawn for a while.
    void EndFrame();
    void Clear();

    // Letters rasterised by every painter of the process so far.
    [[nodiscard]] static long long Rasterisations();
    [[nodiscard]] size_t Count() const { return letters_.size(); }

private:
    struct Letter {
        SDL_Texture* texture = nullptr; // null for a letter with nothing to draw
        int width = 0, height = 0;
        unsigned long long lastUse = 0;
    };
    const Letter* Get(uint32_t codepoint, bool bold, int pixelSize);

    SDL_Renderer* renderer_;
    FontLibrary& fonts_;
    FontMetrics metrics_;
    std::unordered_map<uint64_t, Letter> letters_;
    unsigned long long frame_ = 0;
};

} // namespace render
