/*
 * Turns the command line into an AppOptions and settles the window's size. ParseAppOptions walks
 * the arguments once and hands the --window text to ParseWindowSize, which ChosenWindowSize also
 * uses for the stored setting, so both sources obey the same format and limits. Parsing fails by
 * returning false with a message and prints nothing itself. ChosenWindowSize reads the settings,
 * so it has to run after the services are installed, as SetUpAndChoose does.
 */
#include "app/AppOptions.h"

#include <charconv>

#include "app/script/ScriptRunner.h"
#include "engine/services/Log.h"
#include "engine/services/Settings.h"

namespace {

// The smallest window the game keeps readable, and a bound above any phone or tablet: a side more would
// ask gigabytes of the software renderer for one frame.
constexpr int MIN_WIDTH = 320, MIN_HEIGHT = 148, MAX_SIDE = 8192;
constexpr const char* WINDOW_SIZE_SETTING = "window_size";

// True only when the number fills the whole text: "1080" passes, while "", "1080px", " 1080" and a
// value too big for an int fail. A minus sign is accepted, so callers must check the range.
bool WholeNumber(std::string_view text, int& value) {
    const char* end = text.data() + text.size();
    auto [at, ec] = std::from_chars(text.data(), end, value);
    return !text.empty() && ec == std::errc() && at == end;
}

} // namespace

const char* AppUsage() {
    return "usage: dicesiege [--headless] [--script FILE] [--data-dir DIR] [--seed N] [--scene NAME]\n"
           "                 [--window WxH]\n"
           "  --headless       no window and no audio device (needs --script)\n"
           "  --script FILE    play a game script and exit with its status\n"
           "  --data-dir DIR   where the saves, the analytics file and the log are kept\n"
           "  --seed N         seed of the game's random source\n"
           "  --scene NAME     start in this scene\n"
           "  --window WxH     the window's size in pixels (headless: the screenshots' size)\n";
}

// Options are written as they are met, so after a failure they may be partly filled; when one is
// repeated, the last wins.
bool ParseAppOptions(int argc, const char* const* argv, AppOptions& options, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Moves i on to the value, so the loop's own step then passes over it instead of reading
        // it as an option.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--script") {
            if (!value(options.script)) return false;
        } else if (arg == "--data-dir") {
            if (!value(options.dataDir)) return false;
        } else if (arg == "--scene") {
            if (!value(options.scene)) return false;
        } else if (arg == "--window") {
            std::string text;
            if (!value(text)) return false;
            std::string why;
            if (!ParseWindowSize(text, options.window, why)) {
                error = "--window " + why;
                return false;
            }
        } else if (arg == "--seed") {
            std::string text;
            if (!value(text)) return false;
            long long seed;
            // Negatives are refused before the cast, which would wrap -1 to 18446744073709551615.
            if (!script::ParseInt(text, seed) || seed < 0) {
                error = "--seed needs a whole number, not \"" + text + "\"";
                return false;
            }
            options.seed = static_cast<uint64_t>(seed);
            options.seedGiven = true;
        } else {
            error = "unknown option \"" + arg + "\"";
            return false;
        }
    }
    // Checked after the loop so that --script may come after --headless.
    if (options.headless && options.script.empty() && !options.help) {
        error = "--headless needs --script FILE";
        return false;
    }
    return true;
}

bool ParseWindowSize(std::string_view text, WindowSize& size, std::string& error) {
    // Splits at the first x only: "800x600x2" leaves "600x2" as the height, which is refused.
    size_t x = text.find_first_of("xX");
    int width = 0, height = 0;
    if (x == std::string_view::npos || !WholeNumber(text.substr(0, x), width) ||
        !WholeNumber(text.substr(x + 1), height)) {
        error = "needs a size as WIDTHxHEIGHT (2340x1080), not \"" + std::string(text) + "\"";
        return false;
    }
    if (width > MAX_SIDE || height > MAX_SIDE) {
        error = "\"" + std::string(text) + "\" is too large: at most " + std::to_string(MAX_SIDE) + " pixels on a side";
        return false;
    }
    // Catches zero and negative sides too; the limits themselves are allowed, so 320x148 passes.
    if (width < MIN_WIDTH || height < MIN_HEIGHT) {
        error = "\"" + std::string(text) + "\" is too small: at least " + std::to_string(MIN_WIDTH) + "x" +
                std::to_string(MIN_HEIGHT);
        return false;
    }
    size = {width, height};
    return true;
}

WindowSize ChosenWindowSize(const AppOptions& options) {
    if (options.window.Given()) return options.window;
    std::string text = engine::Settings::Get(WINDOW_SIZE_SETTING, "");
    WindowSize size;
    std::string error;
    // With no setting, size stays zero and Given() is false, which tells the caller that none was
    // asked for.
    if (!text.empty() && !ParseWindowSize(text, size, error)) {
        engine::Log::Warn(std::string("settings: ") + WINDOW_SIZE_SETTING + " " + error + "; using the default size");
        return {};
    }
    return size;
}
