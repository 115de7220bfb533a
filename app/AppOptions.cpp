#include "app/AppOptions.h"

#include "app/script/ScriptRunner.h"

const char* AppUsage() {
    return "usage: dicesiege [--headless] [--script FILE] [--data-dir DIR] [--seed N] [--scene NAME]\n"
           "  --headless       no window and no audio device (needs --script)\n"
           "  --script FILE    play a game script and exit with its status\n"
           "  --data-dir DIR   where the saves, the analytics file and the log are kept\n"
           "  --seed N         seed of the game's random source\n"
           "  --scene NAME     start in this scene\n";
}

bool ParseAppOptions(int argc, const char* const* argv, AppOptions& options, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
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
        } else if (arg == "--seed") {
            std::string text;
            if (!value(text)) return false;
            long long seed;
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
    if (options.headless && options.script.empty() && !options.help) {
        error = "--headless needs --script FILE";
        return false;
    }
    return true;
}
