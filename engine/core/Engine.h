#pragma once
// The frame loop: start steps, frame steps, delayed calls and routines, tweens, destruction,
// scene changes; and the app's pause, resume and quit.
#include <functional>
#include <vector>

namespace engine {

class Engine {
public:
    // A fresh world, scheduler, tweens, time and input, and the timers' default mode and manual clock;
    // registered scenes stay.
    static void Reset();
    static void Step(float dt);
    // Game seconds until a step would move anything the engine runs by itself: 0 while a tween plays or
    // something waits for the next frame, infinity when nothing waits for a time. Frame steps and what
    // timers change are not foreseen: they show in whatever step runs.
    [[nodiscard]] static double SecondsUntilDue();
    // Asked in a frame step that is in the middle of something gradual the picture shows only now and then
    // (a count going up): the next step is then due at once, as a front-end might otherwise sleep while the
    // picture stays the same.
    static void RequestFrame() { frameRequested_ = true; }
    // Start steps of objects created since the last frame (a scene just loaded).
    static void RunStarts();

    // Runs an input event (a click, a touch) as the frame's event step: scene loads it asks for
    // happen once it is done, never under its feet.
    static void DispatchInput(const std::function<void()>& event);

    static void Pause();
    static void Resume();
    static void Quit();
    [[nodiscard]] static bool IsPaused() { return paused_; }
    // The game asks to close the app; the front-end sees it and ends the loop.
    static void RequestQuit() { quitRequested_ = true; }
    [[nodiscard]] static bool QuitRequested() { return quitRequested_; }

    // Work the platform does at the start of every frame (clock, polls).
    static void AddFrameHook(std::function<void(float)> hook) { hooks_.push_back(std::move(hook)); }
    static void ClearFrameHooks() { hooks_.clear(); }

private:
    static inline bool paused_ = false;
    static inline bool quitRequested_ = false;
    static inline bool frameRequested_ = false;
    static inline std::vector<std::function<void(float)>> hooks_;
};

}  // namespace engine
