#pragma once
// Frame time, driven by the engine loop (tests drive it with fixed steps).
#include <cstdint>

namespace engine {

struct Time {
    static inline float deltaTime = 0;
    static inline double time = 0;  // game time since the run started
    static inline int64_t frameCount = 0;
    static void Reset() {
        deltaTime = 0;
        time = 0;
        frameCount = 0;
    }
};

}  // namespace engine
