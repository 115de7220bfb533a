#pragma once

namespace engine {

// Whether the internet can be reached; a cheap local query asked every frame.
class Reachability {
public:
    virtual ~Reachability() = default;
    [[nodiscard]] virtual bool IsReachable() const = 0;
};

} // namespace engine
