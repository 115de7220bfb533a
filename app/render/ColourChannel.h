#pragma once
// A colour's or a fade's share, 0 to 1, as the byte SDL takes.
#include <SDL2/SDL_stdinc.h>

#include <algorithm>
#include <cmath>

namespace render {

inline Uint8 Channel(float v) { return Uint8(std::clamp(std::lround(v * 255), 0L, 255L)); }

} // namespace render
