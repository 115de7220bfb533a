#pragma once
// An orthographic camera: half-height in world units, aspect of the screen.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine {

struct Screen {
    static inline int width = 1792;
    static inline int height = 828;
    static void Reset() {
        width = 1792;
        height = 828;
    }
};

class Camera final : public Behaviour {
    ENGINE_COMPONENT(Camera)
public:
    float orthographicSize = 5;

    [[nodiscard]] float Aspect() const { return Screen::height ? float(Screen::width) / float(Screen::height) : 1.0f; }
    [[nodiscard]] static Camera* Main();
    // Screen pixels (origin bottom left) to world units and back.
    [[nodiscard]] Vec3 ScreenToWorldPoint(Vec3 screen) const;
    [[nodiscard]] Vec3 WorldToScreenPoint(Vec3 world) const;
};

}  // namespace engine
