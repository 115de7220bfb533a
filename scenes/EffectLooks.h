#pragma once
// What the special lands' and items' animation state machines look like: the mercenary's and the
// wizard's item pictures pop in while their trigger is set, the explosive warehouse's dynamite
// jiggles while its fuse burns.
#include <string_view>

#include "scenes/AnimatorLooks.h"

namespace render {

class EffectLooks {
public:
    // Whether an animator on an object of this name is drawn here.
    [[nodiscard]] static bool Draws(std::string_view objectName);
    // The look `seconds` after its trigger fired; `fired` false: at rest.
    [[nodiscard]] static Look LookOf(std::string_view objectName, bool fired, double seconds);
};

} // namespace render
