#pragma once
// Memory stores that remember what was last written under each key, so that a check can read every
// key back and compare.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/store/MemoryPreferenceStore.h"
#include "engine/store/MemorySaveStore.h"

class CheckedStores {
public:
    // Installs a checked preference store and save store, empty.
    static void Install();
    // Every key written since Install that does not read back as written, as "pref KEY" or "save KEY".
    [[nodiscard]] static std::vector<std::string> Mismatches();
};
