#pragma once
// SDL and SDL_ttf set up for as long as a front-end lives, with the hints this game runs best with.
#include <SDL2/SDL.h>

#include <string>

namespace window {

class SdlSession {
public:
    // subsystems: SDL_INIT_VIDEO for a window, 0 for off-screen drawing only.
    explicit SdlSession(Uint32 subsystems);
    SdlSession(const SdlSession&) = delete;
    SdlSession& operator=(const SdlSession&) = delete;
    ~SdlSession();

    // The game has no text field, so the input method is kept out of the start-up, for this process
    // only: libX11 would parse its whole compose table when SDL opens the display, and with no session
    // bus known the D-Bus library would try to start one (dbus-launch) for the input method SDL looks
    // for. Before any thread starts: it sets the environment.
    static void KeepInputMethodOut();

    [[nodiscard]] bool Ok() const { return ok_; }
    [[nodiscard]] const std::string& Error() const { return error_; }

private:
    Uint32 subsystems_;
    bool ok_ = false;
    bool ttf_ = false;
    std::string error_;
};

}  // namespace window
