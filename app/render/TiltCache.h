#pragma once
// Pictures turned by a slight tilt, kept as textures of their own: a box that wobbles a few degrees back and
// forth is then a plain copy each frame, where the software renderer would scale and turn the whole picture
// into scratch pictures every time.
#include <SDL2/SDL.h>

#include <cstdint>
#include <map>
#include <tuple>

namespace render {

class TiltCache {
public:
    explicit TiltCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    TiltCache(const TiltCache&) = delete;
    TiltCache& operator=(const TiltCache&) = delete;
    ~TiltCache() { Clear(); }

    struct Tilted {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0; // the turned picture's bounding box, centred where the picture's centre is
        unsigned long long lastUse = 0;
    };

    // Whether a turn of this many degrees is kept: small ones, which a wobble repeats (wider turns, such as a
    // spin, would each be made once and never drawn again).
    [[nodiscard]] static bool Keeps(float degrees);
    // The part source (null: all) of texture drawn width x height and turned by degrees (counter-clockwise)
    // about its centre, for the object owner; null when it cannot be made.
    const Tilted* Get(uint64_t owner, SDL_Texture* texture, const SDL_Rect* source, int width, int height,
                      float degrees);
    // Forgets tilts not drawn for a while.
    void EndFrame();
    void Clear();
    [[nodiscard]] size_t Count() const { return tilts_.size(); }

private:
    // owner, texture, source x, y, w, h, width, height, tilt in steps
    using Key = std::tuple<uint64_t, SDL_Texture*, int, int, int, int, int, int, int>;
    SDL_Renderer* renderer_;
    std::map<Key, Tilted> tilts_;
    unsigned long long frame_ = 0;
};

} // namespace render
