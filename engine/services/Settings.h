#pragma once
// Device settings: "key = value" lines in settings.ini of the data directory, each overridable
// by an environment variable DICESIEGE_<KEY> (upper case).
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace engine {

class Settings {
public:
    // Reads DIR/settings.ini if there is one; a line that is not "key = value" is logged and skipped.
    static void Load(const std::filesystem::path& dataDir);
    static void Clear();

    [[nodiscard]] static std::string Get(std::string_view key, std::string_view fallback);
    [[nodiscard]] static double GetNumber(std::string_view key, double fallback);

    static constexpr const char* FILE_NAME = "settings.ini";

private:
    static inline std::map<std::string, std::string, std::less<>> values_;
};

}  // namespace engine
