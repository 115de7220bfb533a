#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace engine {

// Every value of the game's database, as its two stores give them back.
struct StoredValues {
    using SaveValue = std::variant<int32_t, std::vector<std::string>>;
    using Preferences = std::map<std::string, int64_t, std::less<>>;
    using Saves = std::map<std::string, SaveValue, std::less<>>;

    Preferences preferences;
    Saves saves;
};

} // namespace engine
