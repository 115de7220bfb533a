/*
 * Holds integer preferences in a map; the mode chosen at construction decides only what SetInt and
 * Flush report, not whether a value is kept.
 */
#include "engine/store/MemoryPreferenceStore.h"

#include <utility>

namespace engine {

MemoryPreferenceStore::MemoryPreferenceStore(StoredValues::Preferences values, Writes writes)
    : values(std::move(values)), writes(writes) {}

bool MemoryPreferenceStore::SetInt(std::string_view key, int32_t value) {
    auto found = values.find(key);
    // The key is copied into a string only for a new entry.
    if (found != values.end()) {
        found->second = value;
    } else {
        values.emplace(std::string(key), value);
    }
    // On false the value can still be read back, but is not to count as saved.
    return writes == Writes::SAVED;
}

int32_t MemoryPreferenceStore::GetInt(std::string_view key, int32_t defaultValue) const {
    auto found = values.find(key);
    return found != values.end() ? found->second : defaultValue;
}

bool MemoryPreferenceStore::HasKey(std::string_view key) const { return values.find(key) != values.end(); }

void MemoryPreferenceStore::DeleteKey(std::string_view key) {
    auto found = values.find(key);
    if (found != values.end()) {
        values.erase(found);
    }
}

bool MemoryPreferenceStore::Flush() { return writes == Writes::SAVED; }

} // namespace engine
