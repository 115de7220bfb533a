/*
 * Keeps saves in a map from key to either an integer or a list of texts. Both save methods go
 * through one private write, which, like deletion, first lets the transaction note the key's old
 * value and then changes the map at once. Loads therefore see uncommitted writes, and a rollback
 * restores the map from those notes.
 */
#include "engine/store/MemorySaveStore.h"

#include <utility>

#include "engine/services/Log.h"

namespace engine {

MemorySaveStore::MemorySaveStore(StoredValues::Saves entries, Writes writes)
    : entries(std::move(entries)), writes(writes) {}

bool MemorySaveStore::Exists(std::string_view key) const { return entries.find(key) != entries.end(); }

void MemorySaveStore::Put(std::string_view key, Value value) {
    // Must run before the map changes: if "a" holds 1 and a transaction writes 2 then 3, only the
    // 1 is noted, and a rollback restores it.
    transaction.Note(entries, key);
    auto found = entries.find(key);
    if (found != entries.end()) {
        found->second = std::move(value);
    } else {
        entries.emplace(std::string(key), std::move(value));
    }
}

bool MemorySaveStore::SaveInt(std::string_view key, int32_t value) {
    Put(key, value);
    return writes == Writes::SAVED;
}

bool MemorySaveStore::SaveList(std::string_view key, const std::vector<std::string>& values) {
    Put(key, values);
    return writes == Writes::SAVED;
}

std::optional<int32_t> MemorySaveStore::LoadInt(std::string_view key) const {
    auto found = entries.find(key);
    if (found == entries.end()) {
        Log::Warn("save store: no value under \"" + std::string(key) + "\"");
        return std::nullopt;
    }
    // get_if gives null for the other type, so a mismatch reaches the warning below instead of
    // throwing.
    if (const auto* value = std::get_if<int32_t>(&found->second)) {
        return *value;
    }
    Log::Warn("save store: \"" + std::string(key) + "\" holds a list, not an integer");
    return std::nullopt;
}

std::optional<std::vector<std::string>> MemorySaveStore::LoadList(std::string_view key) const {
    auto found = entries.find(key);
    if (found == entries.end()) {
        Log::Warn("save store: no value under \"" + std::string(key) + "\"");
        return std::nullopt;
    }
    if (const auto* value = std::get_if<std::vector<std::string>>(&found->second)) {
        return *value;
    }
    Log::Warn("save store: \"" + std::string(key) + "\" holds an integer, not a list");
    return std::nullopt;
}

bool MemorySaveStore::HoldsList(std::string_view key) const {
    auto found = entries.find(key);
    return found != entries.end() && std::holds_alternative<std::vector<std::string>>(found->second);
}

void MemorySaveStore::Delete(std::string_view key) {
    // Noted after the erase, the key would count as absent and a rollback could not bring it back.
    transaction.Note(entries, key);
    auto found = entries.find(key);
    if (found != entries.end()) {
        entries.erase(found);
    }
}

bool MemorySaveStore::Flush() { return writes == Writes::SAVED; }

void MemorySaveStore::Begin() { transaction.Begin(); }

// The transaction's Commit stays on the left of &&: the other way round, THIS_RUN_ONLY would skip
// it and leave the level open.
bool MemorySaveStore::Commit() { return transaction.Commit(entries) && writes == Writes::SAVED; }

void MemorySaveStore::Rollback() { transaction.Rollback(entries); }

} // namespace engine
