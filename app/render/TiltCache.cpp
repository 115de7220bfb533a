/*
 * Draws a slightly turned picture into a texture of its own and returns that texture while the
 * same turn is asked for again. Angles are rounded to quarter degrees, so a wobble runs through a
 * small set of entries. Get stamps an entry with the current frame, and EndFrame, called once per
 * drawn frame, drops those left unused.
 */
#include "app/render/TiltCache.h"

#include <cmath>

namespace render {

namespace {

constexpr float MOST_DEGREES = 8;
constexpr float STEPS_PER_DEGREE = 4;        // a quarter of a degree moves a corner of a large box by a pixel
constexpr unsigned long long KEEP_FRAMES = 120; // drawn frames an unused tilt survives

} // namespace

bool TiltCache::Keeps(float degrees) { return std::abs(degrees) >= 0.01f && std::abs(degrees) <= MOST_DEGREES; }

const TiltCache::Tilted* TiltCache::Get(uint64_t owner, SDL_Texture* texture, const SDL_Rect* source, int width,
                                        int height, float degrees) {
    if (!texture || width <= 0 || height <= 0 || !Keeps(degrees)) return nullptr;
    // 3.1 degrees is 12.4 steps, rounded to 12, and is drawn at exactly 3.
    int steps = int(std::lround(degrees * STEPS_PER_DEGREE));
    SDL_Rect part = source ? *source : SDL_Rect{0, 0, 0, 0};
    Key key{owner, texture, part.x, part.y, part.w, part.h, width, height, steps};
    auto found = tilts_.find(key);
    if (found != tilts_.end()) {
        found->second.lastUse = frame_;
        // A tilt that could not be made is remembered as well, so it is not attempted again while
        // it is being asked for.
        return found->second.texture ? &found->second : nullptr;
    }

    double turn = double(steps) / STEPS_PER_DEGREE * M_PI / 180;
    double c = std::abs(std::cos(turn)), s = std::abs(std::sin(turn));
    Tilted made;
    // The box around the turned picture plus a pixel of margin on each side: 200 by 100 at 8
    // degrees needs 211.97 by 126.86, giving 214 by 129.
    made.width = int(std::ceil(width * c + height * s)) + 2;
    made.height = int(std::ceil(width * s + height * c)) + 2;
    made.lastUse = frame_;
    made.texture =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, made.width, made.height);
    if (made.texture) {
        SDL_Texture* before = SDL_GetRenderTarget(renderer_);
        SDL_SetRenderTarget(renderer_, made.texture);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
        SDL_RenderClear(renderer_);
        // copied as it is, its own transparency kept: the tint and fade are applied when the tilt is drawn
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
        SDL_FRect at{float(made.width - width) / 2, float(made.height - height) / 2, float(width), float(height)};
        // SDL turns clockwise for a positive angle, hence the minus. The target is put back
        // afterwards, but not the draw colour, the draw blend mode or the source's modes, so later
        // drawing must set its own.
        SDL_RenderCopyExF(renderer_, texture, source, &at, -double(steps) / STEPS_PER_DEGREE, nullptr,
                          SDL_FLIP_NONE);
        SDL_SetRenderTarget(renderer_, before);
        SDL_SetTextureBlendMode(made.texture, SDL_BLENDMODE_BLEND);
    }
    auto placed = tilts_.emplace(key, made).first;
    return placed->second.texture ? &placed->second : nullptr;
}

void TiltCache::EndFrame() {
    if (++frame_ % 60 != 0) return;
    std::erase_if(tilts_, [&](auto& entry) {
        // At frame 180 a tilt last used in 59 goes and one from 60 stays.
        if (entry.second.lastUse + KEEP_FRAMES >= frame_) return false;
        if (entry.second.texture) SDL_DestroyTexture(entry.second.texture);
        return true;
    });
}

void TiltCache::Clear() {
    for (auto& [key, tilt] : tilts_)
        if (tilt.texture) SDL_DestroyTexture(tilt.texture);
    tilts_.clear();
}

} // namespace render
