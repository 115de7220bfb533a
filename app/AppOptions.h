#pragma once
// The command line of the game binary.
#include <cstdint>
#include <string>
#include <string_view>

// A window's size in pixels; zero when none was asked for.
struct WindowSize {
    int width = 0;
    int height = 0;
    [[nodiscard]] bool Given() const { return width > 0 && height > 0; }
};

struct AppOptions {
    bool headless = false;
    bool help = false;
    std::string script;
    std::string dataDir;
    uint64_t seed = 0;
    bool seedGiven = false;
    std::string scene;  // start in this scene instead of the first screen
    WindowSize window;  // --window WxH
};

// False with a message on a bad command line.
bool ParseAppOptions(int argc, const char* const* argv, AppOptions& options, std::string& error);
const char* AppUsage();

// "WxH" (as 2340x1080): false with a message when it is not a size a window can take.
bool ParseWindowSize(std::string_view text, WindowSize& size, std::string& error);
// The size asked for: the command line's, else the "window_size" setting's, else none. A bad
// setting is logged and left out.
WindowSize ChosenWindowSize(const AppOptions& options);
