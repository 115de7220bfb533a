/*
 * Turns touches into drags of a scroll view or taps. With no view under the point, Down taps at
 * once and stays idle; otherwise it holds the view until Move reaches the threshold or Up ends the
 * touch. The static phase and view reference carry the touch between calls.
 */
#include "engine/ui/Pointer.h"

#include <cmath>

#include "engine/core/StaticState.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/ScrollRect.h"

namespace engine {

[[maybe_unused]] static const bool pointerStaticsRegistered = StaticState::Register(&Pointer::ResetStatics);

void Pointer::Down(Vec2 screen) {
    Cancel();
    ScrollRect* view = ScrollRect::Under(screen);
    if (!view) {
        DrawList::Tap(screen);
        return;
    }
    phase_ = Phase::PRESSED;
    start_ = screen;
    view_ = RefOf(view);
    // Read before StopMovement, so that Up can tell a touch that halted the view.
    stoppedView_ = view->IsMoving();
    view->StopMovement();
}

void Pointer::Move(Vec2 screen) {
    ScrollRect* view = view_.Get();
    if (phase_ == Phase::IDLE || !view) return;
    if (phase_ == Phase::PRESSED) {
        Vec2 moved = screen - start_;
        if (std::hypot(moved.x, moved.y) < DRAG_THRESHOLD) return;
        phase_ = Phase::DRAGGING;
        // the content follows from where the finger went down, so it does not jump by the threshold
        view->OnBeginDrag(start_);
    }
    view->OnDrag(screen);
}

void Pointer::Up(Vec2 screen) {
    // The release point counts as a move, so a lift 12 or more pixels away ends as a drag even
    // without an earlier Move.
    Move(screen);
    Phase phase = phase_;
    ScrollRect* view = view_.Get();
    phase_ = Phase::IDLE;
    view_.Reset();
    if (phase == Phase::DRAGGING) {
        if (view) view->OnEndDrag();
    } else if (phase == Phase::PRESSED && !stoppedView_) {
        DrawList::Tap(start_);
    }
}

void Pointer::Cancel() {
    if (phase_ == Phase::DRAGGING)
        if (ScrollRect* view = view_.Get()) view->OnEndDrag();
    phase_ = Phase::IDLE;
    view_.Reset();
}

void Pointer::ResetStatics() {
    phase_ = Phase::IDLE;
    view_.Reset();
    stoppedView_ = false;
    start_ = {};
}

} // namespace engine
