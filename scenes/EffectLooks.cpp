#include "scenes/EffectLooks.h"

#include <cmath>

namespace render {

namespace {

constexpr double POP_SECONDS = 0.25;
constexpr double BOB_SECONDS = 1.4; // longer than the mercenary's 1.31 s showing
constexpr float PI = 3.14159265f;

int Phase(double t) { return int(std::floor(t * 60)); }

} // namespace

bool EffectLooks::Draws(std::string_view objectName) {
    return objectName == "Army Image" || objectName == "Wizard Image" || objectName == "Dynamite Image";
}

Look EffectLooks::LookOf(std::string_view objectName, bool fired, double seconds) {
    Look look;
    if (!fired || seconds < 0) return look;
    float t = float(seconds);
    if (objectName == "Dynamite Image") {
        // the fuse burns down: a quick jiggle that grows until the blast
        look.moving = true;
        look.phase = Phase(seconds);
        float grow = std::min(1.0f, t / 0.4f);
        look.rotation = (4 + 6 * grow) * std::sin(t * 2 * PI * 11);
        look.scale = 1 + 0.08f * grow;
        return look;
    }
    if (seconds > BOB_SECONDS) return look;
    look.moving = true;
    look.phase = Phase(seconds);
    if (seconds < POP_SECONDS) {
        // from small to a little past its size, then settling
        float k = float(seconds / POP_SECONDS);
        look.scale = 0.5f + 0.65f * std::sin(k * PI * 0.5f) - 0.15f * k * k;
    } else {
        look.scale = 1 + 0.04f * std::sin((t - float(POP_SECONDS)) * 2 * PI * 1.5f);
        look.rotation = 3 * std::sin((t - float(POP_SECONDS)) * 2 * PI * 0.75f);
    }
    return look;
}

} // namespace render
