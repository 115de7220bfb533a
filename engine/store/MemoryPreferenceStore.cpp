/*
 * Keeps preferences as 64-bit integers in a map, with transactions that can undo changes. The
 * writes mode changes no stored value, only what callers are told: unless it is SAVED, setters,
 * Flush and Commit return false although the value is held and can be read back.
 */
#include "engine/store/MemoryPreferenceStore.h"

#include <limits>
#include <utility>

#include "engine/services/Log.h"

namespace engine {

MemoryPreferenceStore::MemoryPreferenceStore(StoredValues::Preferences values, Writes writes)
    : values(std::move(values)), writes(writes) {}

bool MemoryPreferenceStore::SetInt(std::string_view key, int32_t value) { return SetInt64(key, value); }

bool MemoryPreferenceStore::SetInt64(std::string_view key, int64_t value) {
    // Noted while the map still holds the old value or lacks the key; after the change that state
    // would be gone.
    transaction.Note(values, key);
    auto found = values.find(key);
    if (found != values.end()) {
        found->second = value;
    } else {
        values.emplace(std::string(key), value);
    }
    return writes == Writes::SAVED;
}

int32_t MemoryPreferenceStore::GetInt(std::string_view key, int32_t defaultValue) const {
    auto found = values.find(key);
    if (found == values.end()) return defaultValue;
    // The key may have been set through SetInt64: 3000000000 is above 2147483647, so the default
    // is returned with a warning rather than a cut-off number.
    if (found->second < std::numeric_limits<int32_t>::min() || found->second > std::numeric_limits<int32_t>::max()) {
        Log::Warn("preference store: \"" + std::string(key) + "\" does not hold a 32-bit integer");
        return defaultValue;
    }
    return static_cast<int32_t>(found->second);
}

int64_t MemoryPreferenceStore::GetInt64(std::string_view key, int64_t defaultValue) const {
    auto found = values.find(key);
    return found != values.end() ? found->second : defaultValue;
}

bool MemoryPreferenceStore::HasKey(std::string_view key) const { return values.find(key) != values.end(); }

void MemoryPreferenceStore::DeleteKey(std::string_view key) {
    transaction.Note(values, key);
    auto found = values.find(key);
    if (found != values.end()) {
        values.erase(found);
    }
}

bool MemoryPreferenceStore::Flush() { return writes == Writes::SAVED; }

void MemoryPreferenceStore::Begin() { transaction.Begin(); }

// The transaction is committed first, whatever the mode, so it also ends in a store that reports
// false.
bool MemoryPreferenceStore::Commit() { return transaction.Commit(values) && writes == Writes::SAVED; }

void MemoryPreferenceStore::Rollback() { transaction.Rollback(values); }

} // namespace engine
