#pragma once
// Device settings: "key = value" lines in settings.ini of the data directory, each overridable
// by an environment variable DICESIEGE_<KEY> (upper case) where the installed system has an environment.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Settings {
public:
    // Reads DIR/settings.ini if there is one; a line that is not "key = value" is logged and skipped.
    static void Load(const std::filesystem::path& dataDir);
    static void Clear();

    [[nodiscard]] static std::string Get(std::string_view key, std::string_view fallback);
    // A number from min to max. A key that is not set gives the fallback quietly; a value that is not a
    // number, not finite or out of bounds gives it with one warning naming the key and the value.
    [[nodiscard]] static double GetNumber(std::string_view key, double fallback, double min, double max);
    // The same for a whole number ("8080", not "8080.5" or "8e3").
    [[nodiscard]] static int64_t GetInteger(std::string_view key, int64_t fallback, int64_t min, int64_t max);
    // The warning for a value of key that cannot be used, for readers of other kinds of value:
    // settings: KEY = "VALUE" is not WANTED; using FALLBACK
    static void WarnUnusable(std::string_view key, std::string_view wanted, std::string_view fallback);

    static constexpr const char* FILE_NAME = "settings.ini";

private:
    struct Value {
        std::string text;
        std::string from; // the environment variable it came from, empty for the file
    };
    [[nodiscard]] static std::optional<Value> Lookup(std::string_view key);

    static inline std::map<std::string, std::string, std::less<>> values_;
};

}  // namespace engine
