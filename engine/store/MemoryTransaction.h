#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A memory store's transactions: what each key held before the first write to it since the outermost Begin,
// so that a rollback puts every value back. Writes apply at once; nesting as the stores' transactions nest.
template <typename Values>
class MemoryTransaction {
public:
    void Begin() { ++depth; }

    // Before each write or delete of key.
    void Note(const Values& values, std::string_view key) {
        if (depth == 0 || before.find(key) != before.end()) return;
        auto found = values.find(key);
        before.emplace(std::string(key), found != values.end() ? std::optional(found->second) : std::nullopt);
    }

    // Ends one level; true unless its writes, or those of a level inside it, were dropped.
    bool Commit(Values& values) {
        if (depth == 0) return false;
        bool kept = !rolledBack;
        if (--depth == 0) End(values);
        return kept;
    }

    void Rollback(Values& values) {
        if (depth == 0) return;
        rolledBack = true;
        if (--depth == 0) End(values);
    }

private:
    using Before = std::map<std::string, std::optional<typename Values::mapped_type>, std::less<>>;

    void End(Values& values) {
        if (rolledBack) {
            for (auto& [key, value] : before) {
                if (value) {
                    values.insert_or_assign(key, std::move(*value));
                } else {
                    values.erase(key);
                }
            }
        }
        before.clear();
        rolledBack = false;
    }

    Before before;
    int depth = 0;
    bool rolledBack = false;
};

} // namespace engine
