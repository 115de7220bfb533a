#include "app/window/GameLoop.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/tween/Tween.h"

namespace window {

double GameLoop::Now() const { return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency()); }

void GameLoop::Run() {
    // the pointer's moves matter only while it drags a scroll view (the router watches them then), and nothing
    // reads typed text: those events would only wake the loop
    SDL_EventState(SDL_MOUSEMOTION, SDL_IGNORE);
    SDL_EventState(SDL_FINGERMOTION, SDL_IGNORE);
    SDL_StopTextInput();

    window_.Refresh(false);  // the first frame is usually on screen already
    double lastStep = Now();
    double nextStep = lastStep + FRAME_SECONDS;
    bool hidden = false, force = false, closed = false;

    while (!closed && !engine::Engine::QuitRequested()) {
        int waitMs = int(std::ceil(std::max(0.0, nextStep - Now()) * 1000));
        SDL_Event event;
        bool input = false;
        bool got = SDL_WaitEventTimeout(&event, waitMs) != 0;
        while (got) {
            InputRouter::Outcome o = router_.Handle(event, window_.Mapping());
            input = input || o.input;
            force = force || o.redraw;
            if (o.fullscreen) {
                window_.ToggleFullscreen();
                force = true;
            }
            if (o.hidden) hidden = true;
            if (o.shown) hidden = false;
            if (o.quit) closed = true;
            got = SDL_PollEvent(&event) != 0;
        }
        if (closed) break;
        double now = Now();
        if (!input && !force && now < nextStep) continue;  // woken early by an event of no consequence
        if (hidden) {
            // minimised: the app sleeps, as a phone app in the background does
            lastStep = now;
            nextStep = now + HIDDEN_STEP_SECONDS;
            continue;
        }
        if (audio_) audio_->Poll();
        engine::Engine::Step(float(std::min(now - lastStep, double(MAX_STEP))));
        lastStep = now;
        bool shown = window_.Refresh(force);
        force = false;
        bool busy = shown || input || window_.Moving() || engine::TweenManager::Get().ActiveCount() > 0 ||
                    (audio_ && audio_->Opening());
        nextStep = now + (busy ? FRAME_SECONDS : IDLE_STEP_SECONDS);
    }
    // a quit the game asked for still runs the quit steps, as closing the window does
    if (!closed) engine::Engine::Quit();
}

}  // namespace window
