/*
 * Takes SDL events one at a time through Handle, passes on to the engine what concerns the game,
 * and tells the caller in an Outcome what is left for the window and its loop to do. Pointer
 * positions go from window points or finger fractions to output pixels, and from there through the
 * letterbox to logical coordinates. Motion events are switched on when a touch starts being
 * tracked and off when it ends or is cancelled. With playerInput_ false, keys, pointers and
 * automatic pausing are left out, while quitting, full screen and redraws still work.
 */
#include "app/window/InputRouter.h"

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/services/Log.h"
#include "engine/services/Services.h"
#include "engine/store/PreferenceStore.h"
#include "engine/store/SaveStore.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Pointer.h"

namespace window {

std::string InputRouter::KeyName(SDL_Keycode key) {
    switch (key) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return "RETURN";
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return "ESCAPE";
        case SDLK_SPACE: return "SPACE";
        default: break;
    }
    // SDL's letter keycodes run in ASCII order, so SDLK_c becomes 'A' + 2, "C".
    if (key >= SDLK_a && key <= SDLK_z) return std::string(1, char('A' + (key - SDLK_a)));
    return "";
}

namespace {

// A pointer anywhere on the output, bars included, as a point of the logical screen: a drag that leaves the
// stage goes on.
engine::Vec2 Unclamped(float pixelX, float pixelY, const PointerMapping& mapping) {
    engine::PixelRect area = mapping.view.Area();
    float scale = mapping.view.Scale();
    // Pixels count down from the top and logical y counts up from the bottom, hence the flip. With
    // the area at x 100, y 0, 600 high and scale 2, pixel (300, 200) becomes (100, 200), and pixel
    // x 50, in the left bar, becomes -25.
    return {(pixelX - area.x) / scale, (area.h - (pixelY - area.y)) / scale};
}

} // namespace

// SDL drops ignored event types before they reach its queue, so they cannot end the loop's wait.
// The setting is global to SDL, not kept per router.
void InputRouter::WatchMoves(bool watch) {
    SDL_EventState(SDL_MOUSEMOTION, watch ? SDL_ENABLE : SDL_IGNORE);
    SDL_EventState(SDL_FINGERMOTION, watch ? SDL_ENABLE : SDL_IGNORE);
}

void InputRouter::PauseApp() {
    // A held drag is cancelled even in script runs, because its release may go to another window
    // and never arrive here.
    if (engine::Pointer::Tracking()) {
        engine::Engine::DispatchInput([] { engine::Pointer::Cancel(); });
        WatchMoves(false);
    }
    // Losing focus and being minimised often come together: the second finds the game paused and
    // does not pause or flush again.
    if (!playerInput_ || engine::Engine::IsPaused()) return;
    engine::Engine::Pause();
    // a phone may end an app in the background without warning: what the pause wrote must be on disk
    engine::Services::Preferences().Flush();
    engine::Services::Saves().Flush();
}

void InputRouter::ResumeApp() {
    if (playerInput_) engine::Engine::Resume();
}

bool InputRouter::PointerDown(float pixelX, float pixelY, const PointerMapping& mapping) {
    engine::Vec2 at;
    // A touch in the bars returns false, so it does not count as input and does not bring the next
    // step forward.
    if (!mapping.view.ToLogical(pixelX, pixelY, at)) return false;  // in the bars
    // what the touch lands on is looked up before it runs: it may change the screen
    if (!engine::DrawList::Hit(at))
        engine::Log::Debug("input: a touch at " + std::to_string(int(at.x)) + ", " + std::to_string(int(at.y)) + " in \"" +
                           engine::SceneManager::Get().ActiveSceneName() + "\" reached nothing");
    engine::Engine::DispatchInput([at] { engine::Pointer::Down(at); });
    // Asked after Down, which decides whether this touch is followed further. For one that is not,
    // motion events stay off.
    if (engine::Pointer::Tracking()) WatchMoves(true);
    return true;
}

bool InputRouter::PointerMove(float pixelX, float pixelY, const PointerMapping& mapping) {
    if (!engine::Pointer::Tracking()) return false;
    engine::Vec2 at = Unclamped(pixelX, pixelY, mapping);
    engine::Engine::DispatchInput([at] { engine::Pointer::Move(at); });
    return true;
}

bool InputRouter::PointerUp(float pixelX, float pixelY, const PointerMapping& mapping) {
    // Without a tracked touch the release is dropped: Down has already given the game all it gets
    // of that tap.
    if (!engine::Pointer::Tracking()) return false;
    engine::Vec2 at = Unclamped(pixelX, pixelY, mapping);
    engine::Engine::DispatchInput([at] { engine::Pointer::Up(at); });
    WatchMoves(false);
    return true;
}

// The mapping has to be the window's current one, as an earlier event in the same batch may have
// switched full screen and changed the output size.
InputRouter::Outcome InputRouter::Handle(const SDL_Event& event, const PointerMapping& mapping) {
    Outcome out;
    switch (event.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            // The game may have asked to quit already, and Quit is not called a second time then.
            if (!engine::Engine::QuitRequested()) engine::Engine::Quit();
            out.quit = true;
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            PauseApp();
            out.hidden = true;
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            ResumeApp();
            out.shown = true;
            out.redraw = true;
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                // Losing focus pauses the game but does not set hidden, so a window still in view
                // goes on being drawn.
                case SDL_WINDOWEVENT_FOCUS_LOST: PauseApp(); break;
                case SDL_WINDOWEVENT_FOCUS_GAINED: ResumeApp(); break;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    PauseApp();
                    out.hidden = true;
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                    ResumeApp();
                    out.shown = true;
                    out.redraw = true;
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                    // The new size is not passed on: the redraw makes the window's Refresh read it
                    // from the renderer.
                    out.resized = true;
                    out.redraw = true;
                    break;
                case SDL_WINDOWEVENT_EXPOSED: out.redraw = true; break;
                default: break;
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Handled before the playerInput_ test, so it works during script runs too. Repeats
            // are refused, or holding the key would flip the mode back and forth, and neither
            // press nor release reaches the game.
            if (event.key.keysym.sym == SDLK_F11) {
                out.fullscreen = event.type == SDL_KEYDOWN && !event.key.repeat;
                break;
            }
            // A held key reaches the game as one press and one release, without the repeats
            // between.
            if (!playerInput_ || event.key.repeat) break;
            std::string name = KeyName(event.key.keysym.sym);
            if (name.empty()) break;
            if (event.type == SDL_KEYDOWN) engine::Input::KeyDown(name);
            else engine::Input::KeyUp(name);
            out.input = true;
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // touches come as finger events; their mouse copies would tap twice
            if (!playerInput_ || event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
            // Mouse positions come in window points: x 100 at 2 pixels per point is output pixel
            // 200.
            float x = float(event.button.x) * mapping.pixelsPerPointX,
                  y = float(event.button.y) * mapping.pixelsPerPointY;
            out.input = event.type == SDL_MOUSEBUTTONDOWN ? PointerDown(x, y, mapping) : PointerUp(x, y, mapping);
            break;
        }
        case SDL_MOUSEMOTION:
            // a move reaches the game at once, and shows with the next frame: it does not bring the frame forward
            if (!playerInput_ || event.motion.which == SDL_TOUCH_MOUSEID) break;
            PointerMove(float(event.motion.x) * mapping.pixelsPerPointX,
                        float(event.motion.y) * mapping.pixelsPerPointY, mapping);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (!playerInput_) break;
            // Finger positions are fractions of the window, so the output size alone scales them:
            // 0.5 across 1280 pixels is 640.
            float x = event.tfinger.x * float(mapping.view.OutputWidth());
            float y = event.tfinger.y * float(mapping.view.OutputHeight());
            if (event.type == SDL_FINGERDOWN)
                out.input = PointerDown(x, y, mapping);
            else if (event.type == SDL_FINGERMOTION)
                PointerMove(x, y, mapping);
            else
                out.input = PointerUp(x, y, mapping);
            break;
        }
        default: break;
    }
    return out;
}

}  // namespace window
