#pragma once

#include <cstdint>
#include <string_view>

namespace engine {

// The preference store: text keys (case-sensitive) to integers, 32-bit for most keys and 64-bit for time
// stamps. Main thread only.
class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;

    // True when the value is saved; false when the write failed (it logs why) or the store keeps this run's
    // changes in memory only. Either way the value is read back for the rest of the run.
    virtual bool SetInt(std::string_view key, int32_t value) = 0;
    // A missing key reads as defaultValue, and so does one that holds a value past 32 bits (with a log line).
    [[nodiscard]] virtual int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const = 0;
    // The same for values that may not fit 32 bits; a 32-bit value reads back as it was.
    virtual bool SetInt64(std::string_view key, int64_t value) = 0;
    [[nodiscard]] virtual int64_t GetInt64(std::string_view key, int64_t defaultValue = 0) const = 0;
    [[nodiscard]] virtual bool HasKey(std::string_view key) const = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    // Everything written so far is durable when this returns true.
    virtual bool Flush() = 0;

    // A transaction (see StoreTransaction): the writes from Begin to the matching Commit are saved together
    // or none is. Transactions nest; only the outermost one commits. A Rollback drops every write since the
    // outermost Begin.
    virtual void Begin() = 0;
    virtual bool Commit() = 0;
    virtual void Rollback() = 0;
};

} // namespace engine
