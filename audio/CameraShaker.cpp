/*
 * Shakes an object through a coroutine that moves its local x and y each frame and leaves z alone.
 * Both public methods start the same routine, and overlapping shakes share one rest position and a
 * running count.
 */
#include "audio/CameraShaker.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"

engine::Routine CameraShaker::ShakeCamera(float duration, float magnitude) {
    return Shake(SelfRef(this), duration, magnitude);
}

engine::Routine CameraShaker::ShakeBlock(float duration, float magnitude) {
    return Shake(SelfRef(this), duration, magnitude);
}

engine::Routine CameraShaker::Shake(engine::Ref<CameraShaker> shaker, float duration, float magnitude) {
    CameraShaker* self = shaker.Get();
    if (!self) co_return;
    if (self->runningShakes_++ == 0) self->rest_ = self->transform().localPosition;
    const engine::Vec3 rest = self->rest_;
    float elapsed = HEAD_START;
    // With a duration of 0.3 and frames of 0.1 s, elapsed runs 0.05, 0.15, 0.25: three offsets.
    while (elapsed < duration) {
        float x = engine::Random::Range(-1.0f, 1.0f) * magnitude;
        float y = engine::Random::Range(-1.0f, 1.0f) * magnitude;
        self->transform().localPosition = {rest.x + x, rest.y + y, rest.z};
        elapsed += engine::Time::deltaTime;
        co_await engine::NextFrame();
        // The object may have been destroyed during the wait, so the pointer is fetched anew.
        self = shaker.Get();
        if (!self) co_return;
    }
    if (--self->runningShakes_ == 0) self->transform().localPosition = rest;
}
