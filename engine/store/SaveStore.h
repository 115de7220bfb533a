#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The save store: text keys (case-sensitive) to an integer or an ordered list of texts. Main thread only.
class SaveStore {
public:
    virtual ~SaveStore() = default;

    [[nodiscard]] virtual bool Exists(std::string_view key) const = 0;
    // Creates or replaces, whatever type the key held before. True when the value is saved; false when the
    // write failed (it logs why) or the store keeps this run's changes in memory only. Either way the value is
    // read back for the rest of the run.
    virtual bool SaveInt(std::string_view key, int32_t value) = 0;
    virtual bool SaveList(std::string_view key, const std::vector<std::string>& values) = 0;
    // A missing key or one of the other type logs a line and gives nullopt.
    [[nodiscard]] virtual std::optional<int32_t> LoadInt(std::string_view key) const = 0;
    [[nodiscard]] virtual std::optional<std::vector<std::string>> LoadList(std::string_view key) const = 0;
    // Whether the key holds a list (false when missing or an integer); logs nothing.
    [[nodiscard]] virtual bool HoldsList(std::string_view key) const = 0;
    virtual void Delete(std::string_view key) = 0;
    // Everything written so far is durable when this returns true.
    virtual bool Flush() = 0;

    // A transaction, as the preference store's (see StoreTransaction).
    virtual void Begin() = 0;
    virtual bool Commit() = 0;
    virtual void Rollback() = 0;
};

} // namespace engine
