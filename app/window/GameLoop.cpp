#include "app/window/GameLoop.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "app/window/StepPlan.h"
#include "engine/core/Engine.h"
#include "engine/services/Services.h"
#include "engine/services/TimeCheck.h"

namespace window {

namespace {

double WallSeconds() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

bool ClockCheckAwaited() { return engine::Services::TimeCheck().IsQuerying(); }

} // namespace

double GameLoop::Now() const { return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency()); }

void GameLoop::Step(double now, double allowed) {
    if (audio_) audio_->Poll();
    engine::Engine::Step(float(std::min(now - lastStep_, allowed)));
    lastStep_ = now;
}

void GameLoop::Run() {
    // the pointer's moves matter only while it drags a scroll view (the router watches them then), and nothing
    // reads typed text: those events would only wake the loop
    SDL_EventState(SDL_MOUSEMOTION, SDL_IGNORE);
    SDL_EventState(SDL_FINGERMOTION, SDL_IGNORE);
    SDL_StopTextInput();

    window_.Refresh(false);  // the first frame is usually on screen already
    lastStep_ = Now();
    double nextStep = lastStep_ + StepPlan::FRAME_SECONDS;
    double stillSleep = 0; // how long a still screen was planned to sleep; 0 while minimised
    bool hidden = false, force = false, closed = false;

    while (!closed && !engine::Engine::QuitRequested()) {
        // a still screen sleeps longer than a stalled frame would be allowed to step
        double allowed = std::max(double(MAX_STEP), stillSleep);
        int waitMs = int(std::ceil(std::max(0.0, nextStep - Now()) * 1000));
        SDL_Event event;
        bool input = false;
        bool got = SDL_WaitEventTimeout(&event, waitMs) != 0;
        // woken in the middle of a long sleep: the game first reaches this moment, so that what the event
        // starts (a tween, a wait) starts now and not back when the screen went still
        if (got && stillSleep > StepPlan::FRAME_SECONDS) {
            double now = Now();
            if (now - lastStep_ > StepPlan::FRAME_SECONDS) Step(now, allowed);
        }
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
            lastStep_ = now;
            nextStep = now + HIDDEN_STEP_SECONDS;
            stillSleep = 0;
            continue;
        }
        Step(now, allowed);
        bool shown = window_.Refresh(force);
        force = false;
        StepPlan::State state;
        state.moving = shown || input || window_.Moving() || (audio_ && audio_->Opening());
        state.dueIn = engine::Engine::SecondsUntilDue();
        state.wallSeconds = WallSeconds();
        state.querying = ClockCheckAwaited();
        stillSleep = StepPlan::SecondsToNextStep(state);
        nextStep = now + stillSleep;
    }
    // a quit the game asked for still runs the quit steps, as closing the window does
    if (!closed) engine::Engine::Quit();
}

}  // namespace window
