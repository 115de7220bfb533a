#include "app/window/InputRouter.h"

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/services/Log.h"
#include "engine/services/Services.h"
#include "engine/store/PreferenceStore.h"
#include "engine/store/SaveStore.h"
#include "engine/core/World.h"
#include "engine/ui/DrawList.h"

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
    if (key >= SDLK_a && key <= SDLK_z) return std::string(1, char('A' + (key - SDLK_a)));
    return "";
}

void InputRouter::PauseApp() {
    if (!playerInput_ || engine::Engine::IsPaused()) return;
    engine::Engine::Pause();
    // a phone may end an app in the background without warning: what the pause wrote must be on disk
    engine::Services::Preferences().Flush();
    engine::Services::Saves().Flush();
}

void InputRouter::ResumeApp() {
    if (playerInput_) engine::Engine::Resume();
}

bool InputRouter::Tap(float pixelX, float pixelY, const PointerMapping& mapping) {
    engine::Vec2 at;
    if (!mapping.view.ToLogical(pixelX, pixelY, at)) return false;  // in the bars
    engine::Engine::DispatchInput([at] { engine::DrawList::Tap(at); });
    return true;
}

InputRouter::Outcome InputRouter::Handle(const SDL_Event& event, const PointerMapping& mapping) {
    Outcome out;
    switch (event.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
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
                    out.resized = true;
                    out.redraw = true;
                    break;
                case SDL_WINDOWEVENT_EXPOSED: out.redraw = true; break;
                default: break;
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (event.key.keysym.sym == SDLK_F11) {
                out.fullscreen = event.type == SDL_KEYDOWN && !event.key.repeat;
                break;
            }
            if (!playerInput_ || event.key.repeat) break;
            std::string name = KeyName(event.key.keysym.sym);
            if (name.empty()) break;
            if (event.type == SDL_KEYDOWN) engine::Input::KeyDown(name);
            else engine::Input::KeyUp(name);
            out.input = true;
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
            // touches come as finger events; their mouse copies would tap twice
            if (!playerInput_ || event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
            out.input = Tap(float(event.button.x) * mapping.pixelsPerPointX,
                            float(event.button.y) * mapping.pixelsPerPointY, mapping);
            break;
        case SDL_FINGERDOWN:
            if (!playerInput_) break;
            out.input = Tap(event.tfinger.x * float(mapping.view.OutputWidth()),
                            event.tfinger.y * float(mapping.view.OutputHeight()), mapping);
            break;
        default: break;
    }
    return out;
}

}  // namespace window
