#pragma once
// Time since this process started, and the steps of the start-up, for the figures the window logs.
#include <string>

namespace window {

class StartupClock {
public:
    // Milliseconds since the kernel started the process; negative when unknown.
    [[nodiscard]] static double MillisecondsSinceProcessStart();
    // A step of the start-up ended now (main thread, a name that lives for the whole run; the first
    // step, the libraries loaded before main, is there by itself).
    static void Mark(const char* step);
    // Each step's length since the one before, in order: "libraries 9.8, SDL 3.0, ..." (ms).
    [[nodiscard]] static std::string Steps();
};

}  // namespace window
