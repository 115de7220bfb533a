#pragma once
// The finger (or the mouse) on the screen, as the front-end and scripts report it. A touch that starts
// over a scroll view waits to see what it is: moved far enough it drags the view, lifted without moving
// it taps where it began, as on a phone. A touch anywhere else taps at once.
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {

class ScrollRect;

class Pointer {
public:
    // Screen pixels a touch moves before it counts as a drag.
    static constexpr float DRAG_THRESHOLD = 12;

    // Screen pixels, origin bottom left.
    static void Down(Vec2 screen);
    static void Move(Vec2 screen);
    static void Up(Vec2 screen);
    // The app went to the background mid-touch: a drag ends where it is, nothing is tapped.
    static void Cancel();

    // A touch on a scroll view is held: its moves matter.
    [[nodiscard]] static bool Tracking() { return phase_ != Phase::IDLE; }
    [[nodiscard]] static bool Dragging() { return phase_ == Phase::DRAGGING; }

    static void ResetStatics();

private:
    enum class Phase { IDLE, PRESSED, DRAGGING };
    static inline Phase phase_ = Phase::IDLE;
    static inline Vec2 start_;
    // the touch stopped a coasting view: lifting it taps nothing
    static inline bool stoppedView_ = false;
    static inline Ref<ScrollRect> view_;
};

} // namespace engine
