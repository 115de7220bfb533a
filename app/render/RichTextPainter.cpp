/*
 * Draws rich texts by copying one white raster per letter, tinted and faded as each copy is made.
 * Draw asks the text which letters show at a given time and takes their textures from Get, which
 * rasterises what letters_ does not hold yet. Signature sums up the same state without drawing.
 * EndFrame belongs after each drawn frame, because frame_ is the clock by which unused letters
 * age.
 */
#include "app/render/RichTextPainter.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <atomic>
#include <cmath>

#include "app/render/ColourChannel.h"
#include "app/render/FontLibrary.h"
#include "engine/richtext/RichText.h"

namespace render {

namespace {

// Shared by all painters of the process, hence atomic.
std::atomic<long long> rasterisations{0};
constexpr unsigned long long KEEP_FRAMES = 600; // drawn frames an unused letter survives

// The result depends on the order of the calls, so the same values mixed in another order give
// another signature.
uint64_t Mix(uint64_t h, uint64_t v) { return (h ^ v) * 1099511628211ull; }

} // namespace

RichTextPainter::RichTextPainter(SDL_Renderer* renderer, FontLibrary& fonts)
    : renderer_(renderer), fonts_(fonts), metrics_(fonts) {
    engine::TextMetrics::Install(&metrics_);
}

RichTextPainter::~RichTextPainter() {
    // The metrics are a member of this object, so they are withdrawn before they go. The textures
    // freed next need the renderer to be still alive.
    engine::TextMetrics::Uninstall(&metrics_);
    Clear();
}

long long RichTextPainter::Rasterisations() { return rasterisations.load(); }

void RichTextPainter::Clear() {
    for (auto& [key, letter] : letters_)
        if (letter.texture) SDL_DestroyTexture(letter.texture);
    letters_.clear();
}

void RichTextPainter::EndFrame() {
    // The sweep runs every 60th frame. A letter last used at frame 0 survives the sweep at 600,
    // where its age is just KEEP_FRAMES, and goes at 660.
    if (++frame_ % 60 != 0) return;
    std::erase_if(letters_, [&](auto& entry) {
        if (entry.second.lastUse + KEEP_FRAMES >= frame_) return false;
        if (entry.second.texture) SDL_DestroyTexture(entry.second.texture);
        return true;
    });
}

const RichTextPainter::Letter* RichTextPainter::Get(uint32_t codepoint, bool bold, int pixelSize) {
    // A Unicode codepoint fits in 21 bits, so bold takes bit 21 and the size starts at bit 22
    // without overlapping.
    uint64_t key = uint64_t(codepoint) | (uint64_t(bold) << 21) | (uint64_t(pixelSize) << 22);
    auto it = letters_.find(key);
    if (it == letters_.end()) {
        Letter made;
        if (TTF_Font* font = fonts_.Get("", bold, pixelSize)) {
            ++rasterisations;
            if (SDL_Surface* s = TTF_RenderGlyph32_Blended(font, codepoint, SDL_Color{255, 255, 255, 255})) {
                made.texture = SDL_CreateTextureFromSurface(renderer_, s);
                made.width = s->w;
                made.height = s->h;
                SDL_FreeSurface(s);
                if (made.texture) {
                    SDL_SetTextureBlendMode(made.texture, SDL_BLENDMODE_BLEND);
                    SDL_SetTextureScaleMode(made.texture, SDL_ScaleModeLinear);
                }
            }
        }
        // Failures are stored too, with a null texture, so a letter that cannot be rasterised is
        // not tried again on every frame it is drawn.
        it = letters_.emplace(key, made).first;
    }
    it->second.lastUse = frame_;
    return it->second.texture ? &it->second : nullptr;
}

// Raises moving but never clears it, so one flag can gather the answer over many items.
uint64_t RichTextPainter::Signature(const engine::DrawItem& item, double now, bool& moving) {
    const engine::RichText& text = *item.richText;
    uint64_t h = Mix(text.StateSignature(), uint64_t(text.fontSize));
    h = Mix(h, uint64_t(std::lround(item.pixelScale * 1000)));
    h = Mix(h, uint64_t(Channel(text.color.r)) << 16 | uint64_t(Channel(text.color.g)) << 8 | Channel(text.color.b));
    if (text.IsAnimated(now)) {
        moving = true;
        // Time enters in steps of 1/120 s, and only for an animated text; a still one keeps its
        // signature as time passes.
        h = Mix(h, uint64_t(std::llround(now * 120)));
    }
    return h;
}

void RichTextPainter::Draw(const engine::DrawItem& item, SDL_FRect box, float alpha, double now) {
    const engine::RichText& text = *item.richText;
    if (alpha <= 0.002f) return;
    // output pixels per text unit, across and down
    float sx = 0, sy = 0;
    if (!text.UnitsInBox(box.w, box.h, sx, sy)) return;
    // Letters are rasterised for the vertical scale and stretched sideways to fit: size 30 with sy
    // 1.5 and sx 1.2 gives 45 pixel letters drawn at 0.8 of their width.
    int pixelSize = std::max(1, int(std::lround(float(text.fontSize) * sy)));
    float stretch = sx / sy;
    text.ForEachShownLetter(now, [&](const engine::ShownLetter& letter) {
        if (letter.backdrop) {
            engine::Color back = text.backdropColor;
            // One pixel wider on each side, so that the bands of neighbouring letters leave no
            // gap.
            SDL_FRect band{box.x + letter.bandX * sx - 1, box.y + letter.bandY * sy, letter.bandWidth * sx + 2,
                           letter.bandHeight * sy};
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(renderer_, Channel(back.r), Channel(back.g), Channel(back.b),
                                   Channel(alpha * letter.shown * back.a));
            SDL_RenderFillRectF(renderer_, &band);
        }
        // Tested after the backdrop, so a band runs on through the spaces between words.
        if (letter.codepoint == ' ') return;
        const Letter* raster = Get(letter.codepoint, text.bold, pixelSize);
        if (!raster) return;
        SDL_FRect at{box.x + letter.at.x * sx, box.y + letter.at.y * sy, float(raster->width) * stretch,
                     float(raster->height)};
        // The texture is shared by every text that shows this letter, so colour and alpha have to
        // be set again before each copy.
        SDL_SetTextureColorMod(raster->texture, Channel(letter.colour.r), Channel(letter.colour.g),
                               Channel(letter.colour.b));
        SDL_SetTextureAlphaMod(raster->texture, Channel(alpha * letter.shown));
        SDL_RenderCopyF(renderer_, raster->texture, nullptr, &at);
    });
}

} // namespace render
