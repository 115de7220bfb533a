/*
 * Keeps the settings of one file in a map and answers each read from the environment first, then
 * from the map, then with the caller's fallback. Load replaces everything held before. Values stay
 * text until a typed getter parses them, so a bad number is reported when it is read, not when it
 * is loaded. The map has no lock, so Load and Clear must not overlap with reads on other threads.
 */
#include "engine/services/Settings.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "engine/services/Log.h"
#include "engine/services/Services.h"
#include "engine/services/System.h"

namespace engine {

// The lambda takes an unsigned char because isspace is undefined for negative values, which bytes
// of UTF-8 text can be as plain char. Text of blanks only becomes empty.
static std::string Trim(std::string s) {
    auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    s.erase(s.begin(), std::find_if_not(s.begin(), s.end(), blank));
    s.erase(std::find_if_not(s.rbegin(), s.rend(), blank).base(), s.end());
    return s;
}

// The whole text as a T, with one leading '+' allowed; nothing for junk, overflow or an empty text.
template <class T>
static std::optional<T> ParseWhole(std::string_view text) {
    // from_chars refuses a leading '+', so it is removed: "+5" reads as 5. "+-5" keeps its sign
    // and is refused, and so is a lone "+".
    if (text.size() > 1 && text[0] == '+' && text[1] != '-') text.remove_prefix(1);
    T value{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end must be reached too: for an integer, "8080.5" stops at the point and is refused.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// %g keeps warnings short: 0.5 prints as "0.5", where std::to_string would give "0.500000".
static std::string FormatDouble(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

void Settings::Load(const std::filesystem::path& dataDir) {
    // Cleared before the file is tried, so a directory without one leaves no settings of an
    // earlier load.
    values_.clear();
    std::ifstream in(dataDir / FILE_NAME);
    if (!in) return;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // an editor may start a UTF-8 file with a byte-order mark
        if (number == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
        // Also removes the '\r' that a file with Windows line ends leaves behind.
        line = Trim(line);
        if (line.empty() || line[0] == '#' || line[0] == ';') continue;
        // Only the first '=' splits: "a = b=c" gives key "a" and value "b=c". A '#' after a value
        // belongs to the value.
        size_t eq = line.find('=');
        std::string key = eq == std::string::npos ? "" : Trim(line.substr(0, eq));
        if (key.empty()) {
            Log::Warn("settings: line " + std::to_string(number) + " of " + (dataDir / FILE_NAME).string() +
                      " is not \"key = value\"; skipped");
            continue;
        }
        // A key given twice keeps its last value.
        values_[key] = Trim(line.substr(eq + 1));
    }
}

void Settings::Clear() { values_.clear(); }

// A key "volume" is looked for as DICESIEGE_VOLUME first. In the map the case of the key has to
// match exactly.
std::optional<Settings::Value> Settings::Lookup(std::string_view key) {
    std::string env = "DICESIEGE_" + std::string(key);
    std::transform(env.begin(), env.end(), env.begin(), [](unsigned char c) { return std::toupper(c); });
    if (std::optional<std::string> v = Services::System().Environment(env)) return Value{std::move(*v), env};
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return Value{it->second, ""};
}

std::string Settings::Get(std::string_view key, std::string_view fallback) {
    std::optional<Value> value = Lookup(key);
    return value ? value->text : std::string(fallback);
}

void Settings::WarnUnusable(std::string_view key, std::string_view wanted, std::string_view fallback) {
    std::optional<Value> value = Lookup(key);
    std::string shown = value ? "\"" + value->text + "\"" : "nothing";
    if (value && !value->from.empty()) shown += " (from " + value->from + ")";
    Log::Warn("settings: " + std::string(key) + " = " + shown + " is not " + std::string(wanted) + "; using " +
              std::string(fallback));
}

double Settings::GetNumber(std::string_view key, double fallback, double min, double max) {
    std::optional<Value> value = Lookup(key);
    // "key =" with nothing after it counts as not set here, while Get returns the empty text.
    if (!value || value->text.empty()) return fallback;
    std::optional<double> number = ParseWhole<double>(value->text);
    // from_chars reads "inf" and "nan" too; neither is inside any bounds
    if (number && std::isfinite(*number) && *number >= min && *number <= max) return *number;
    WarnUnusable(key, "a number from " + FormatDouble(min) + " to " + FormatDouble(max), FormatDouble(fallback));
    return fallback;
}

int64_t Settings::GetInteger(std::string_view key, int64_t fallback, int64_t min, int64_t max) {
    std::optional<Value> value = Lookup(key);
    if (!value || value->text.empty()) return fallback;
    std::optional<int64_t> number = ParseWhole<int64_t>(value->text);
    if (number && *number >= min && *number <= max) return *number;
    WarnUnusable(key, "a whole number from " + std::to_string(min) + " to " + std::to_string(max),
                 std::to_string(fallback));
    return fallback;
}

}  // namespace engine
