#pragma once

#include <functional>

namespace engine {

// The device-clock check: asks, asynchronously, whether the device's clock can be trusted.
class TimeCheck {
public:
    using Done = std::function<void(bool trusted)>;

    virtual ~TimeCheck() = default;
    // Callable from any thread. The answer is false when no verdict can be reached, and it is
    // delivered on the thread that calls Poll.
    virtual void Check(Done done) = 0;
    // Called by the frame loop on the main thread: moves pending checks on and runs their callbacks.
    virtual void Poll() = 0;
    // An answer is on its way (the frame loop keeps polling for it even when nothing else moves).
    [[nodiscard]] virtual bool IsQuerying() const { return false; }
};

} // namespace engine
