#pragma once
// The engine's output rectangles as SDL takes them.
#include <SDL2/SDL_rect.h>

#include "engine/render/Letterbox.h"

namespace render {

[[nodiscard]] inline SDL_FRect ToSdl(const engine::PixelRect& r) { return {r.x, r.y, r.w, r.h}; }

} // namespace render
