#include "app/window/SdlSession.h"

#include <SDL2/SDL_ttf.h>

#include <cstdlib>

#include "app/render/FontLibrary.h"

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
    // the font library first: the game's fonts can then be opened on another thread while SDL starts
    if (TTF_Init() != 0) {
        error_ = TTF_GetError();
        subsystems_ = 0;
        return;
    }
    ttf_ = true;
    render::FontLibrary::FreeTypeReady();
    if (SDL_InitSubSystem(subsystems) != 0) {
        error_ = SDL_GetError();
        subsystems_ = 0;
        return;
    }
    ok_ = true;
}

void SdlSession::KeepInputMethodOut() {
    setenv("XCOMPOSEFILE", "/dev/null", 1);
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/dev/null", 0); // a bus already known stays
}

SdlSession::~SdlSession() {
    render::FontLibrary::ReleaseFreeType(); // the look-up's thread may still be using it
    if (ttf_) TTF_Quit();
    if (subsystems_) SDL_QuitSubSystem(subsystems_);
}

}  // namespace window
