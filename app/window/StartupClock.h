#pragma once
// Time since this process started, for the start-up figure the window logs.

namespace window {

class StartupClock {
public:
    // Milliseconds since the kernel started the process (10 ms steps); negative when unknown.
    [[nodiscard]] static double MillisecondsSinceProcessStart();
};

}  // namespace window
