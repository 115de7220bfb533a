#pragma once
// Turns SDL events into what the engine understands: touches on the logical screen, key names,
// and the app being paused, resumed or closed.
#include <SDL2/SDL.h>

#include <string>

#include "engine/render/Letterbox.h"

namespace window {

// From where SDL reports pointers to the logical screen.
struct PointerMapping {
    engine::Letterbox view;          // output pixels
    float pixelsPerPointX = 1;       // output pixels per window point (high-DPI screens have more)
    float pixelsPerPointY = 1;
};

class InputRouter {
public:
    struct Outcome {
        bool quit = false;        // the window was closed
        bool fullscreen = false;  // F11
        bool redraw = false;      // the output must be drawn again (exposed, resized)
        bool resized = false;
        bool input = false;       // something reached the game
        bool hidden = false;      // minimised or sent to the background
        bool shown = false;
    };

    // Script runs show the game but take no touches or keys of the person watching, and the window
    // losing focus does not pause the game under the script's feet: the script says when it pauses.

    explicit InputRouter(bool playerInput = true) : playerInput_(playerInput) {}

    Outcome Handle(const SDL_Event& event, const PointerMapping& mapping);

    // The engine's name of a key; empty for keys the game does not know.
    [[nodiscard]] static std::string KeyName(SDL_Keycode key);
    // Moves matter only while a touch on a scroll view is held: otherwise they would only wake the loop.
    static void WatchMoves(bool watch);

private:
    void PauseApp();
    void ResumeApp();
    // A finger or the left mouse button goes down, moves, comes up: a tap, or a drag of a scroll view.
    bool PointerDown(float pixelX, float pixelY, const PointerMapping& mapping);
    bool PointerMove(float pixelX, float pixelY, const PointerMapping& mapping);
    bool PointerUp(float pixelX, float pixelY, const PointerMapping& mapping);

    bool playerInput_;
};

}  // namespace window
