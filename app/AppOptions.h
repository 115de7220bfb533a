#pragma once
// The command line of the game binary.
#include <cstdint>
#include <string>

struct AppOptions {
    bool headless = false;
    bool help = false;
    std::string script;
    std::string dataDir;
    uint64_t seed = 0;
    bool seedGiven = false;
    std::string scene;  // start in this scene instead of the first screen
};

// False with a message on a bad command line.
bool ParseAppOptions(int argc, const char* const* argv, AppOptions& options, std::string& error);
const char* AppUsage();
