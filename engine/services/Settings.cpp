#include "engine/services/Settings.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>

#include "engine/services/Log.h"

namespace engine {

static std::string Trim(std::string s) {
    auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    s.erase(s.begin(), std::find_if_not(s.begin(), s.end(), blank));
    s.erase(std::find_if_not(s.rbegin(), s.rend(), blank).base(), s.end());
    return s;
}

void Settings::Load(const std::filesystem::path& dataDir) {
    values_.clear();
    std::ifstream in(dataDir / FILE_NAME);
    if (!in) return;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        line = Trim(line);
        if (line.empty() || line[0] == '#' || line[0] == ';') continue;
        size_t eq = line.find('=');
        std::string key = eq == std::string::npos ? "" : Trim(line.substr(0, eq));
        if (key.empty()) {
            Log::Warn("settings: line " + std::to_string(number) + " of " + (dataDir / FILE_NAME).string() +
                      " is not \"key = value\"; skipped");
            continue;
        }
        values_[key] = Trim(line.substr(eq + 1));
    }
}

void Settings::Clear() { values_.clear(); }

std::string Settings::Get(std::string_view key, std::string_view fallback) {
    std::string env = "DICESIEGE_" + std::string(key);
    std::transform(env.begin(), env.end(), env.begin(), [](unsigned char c) { return std::toupper(c); });
    if (const char* v = std::getenv(env.c_str()); v && *v) return v;
    auto it = values_.find(key);
    return it == values_.end() ? std::string(fallback) : it->second;
}

double Settings::GetNumber(std::string_view key, double fallback) {
    std::string text = Get(key, "");
    if (text.empty()) return fallback;
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    if (end == text.c_str() || *end != '\0') {
        Log::Warn("settings: " + std::string(key) + " = \"" + text + "\" is not a number; using " +
                  std::to_string(fallback));
        return fallback;
    }
    return v;
}

}  // namespace engine
