#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <string_view>

namespace engine {
class GameObject;
}

// Small class-level helpers shared by the timers and the HUD.
class Utils {
public:
    // Whole seconds since 1970-01-01 00:00:00 UTC, from the clock service, whatever the time zone; 64 bits,
    // so that the timers go on past January 2038.
    [[nodiscard]] static int64_t GetTimeStamp();
    // Cheap, asked every frame.
    [[nodiscard]] static bool IsNetworkConnected();
    // The answer comes later, on the main thread; false when no verdict can be reached.
    static void IsDeviceTimeValid(std::function<void(bool)> done);
    // The first object of the scene named name, active or not; null when there is none.
    [[nodiscard]] static engine::GameObject* FindInActiveObjectByName(std::string_view name);
    // A count worked out in 64 bits, brought back to the nearest value a saved int holds.
    [[nodiscard]] static int32_t ClampToInt32(int64_t value) {
        return static_cast<int32_t>(
            std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    }
};
