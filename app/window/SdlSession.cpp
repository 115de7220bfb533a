#include "app/window/SdlSession.h"

#include <SDL2/SDL_ttf.h>

#include <cstdlib>

namespace window {

SdlSession::SdlSession(Uint32 subsystems) : subsystems_(subsystems) {
    // The software renderer straight onto the window surface is the fastest and leanest here;
    // the environment can still choose otherwise.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    if (SDL_InitSubSystem(subsystems) != 0) {
        error_ = SDL_GetError();
        subsystems_ = 0;
        return;
    }
    if (TTF_Init() != 0) {
        error_ = TTF_GetError();
        return;
    }
    ttf_ = true;
    ok_ = true;
}

void SdlSession::KeepInputMethodOut() {
    setenv("XCOMPOSEFILE", "/dev/null", 1);
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/dev/null", 0); // a bus already known stays
}

SdlSession::~SdlSession() {
    if (ttf_) TTF_Quit();
    if (subsystems_) SDL_QuitSubSystem(subsystems_);
}

}  // namespace window
