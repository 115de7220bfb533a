#pragma once
// Shakes the object it sits on (a board camera or a land) for a moment, then puts it back exactly.
#include "engine/core/Behaviour.h"
#include "engine/routine/Routine.h"

class CameraShaker : public engine::Behaviour {
    ENGINE_COMPONENT(CameraShaker)
public:
    // A shake counts this much as already done when it starts: it lasts this much less than asked.
    static constexpr float HEAD_START = 0.05f;

    // Routines for the caller to host (StartCoroutine): every frame the object stands at a fresh random
    // offset of at most `magnitude` on each axis around where it stood, and at the end exactly there again.
    [[nodiscard]] engine::Routine ShakeCamera(float duration, float magnitude);
    [[nodiscard]] engine::Routine ShakeBlock(float duration, float magnitude);

private:
    // Takes the shaker by handle: the host may outlive the shaken object.
    static engine::Routine Shake(engine::Ref<CameraShaker> shaker, float duration, float magnitude);

    // A shake that starts while another runs on the same object shakes about the same rest, and the
    // last one to end puts the object there: two blows at once never leave it displaced.
    int runningShakes_ = 0;
    engine::Vec3 rest_;
};
