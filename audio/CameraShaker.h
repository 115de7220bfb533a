#pragma once
// Shakes the object it sits on (a board camera) when a heavy blow lands.
#include "engine/core/Behaviour.h"

class CameraShaker : public engine::Behaviour {
    ENGINE_COMPONENT(CameraShaker)
};
