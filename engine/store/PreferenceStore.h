#pragma once

#include <cstdint>
#include <string_view>

namespace engine {

// The preference store: text keys (case-sensitive) to 32-bit integers. Main thread only.
class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;

    // True when the value is saved; false when the write failed (it logs why) or the store keeps this run's
    // changes in memory only.
    virtual bool SetInt(std::string_view key, int32_t value) = 0;
    // A missing key reads as defaultValue.
    [[nodiscard]] virtual int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const = 0;
    [[nodiscard]] virtual bool HasKey(std::string_view key) const = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    // Everything written so far is durable when this returns true.
    virtual bool Flush() = 0;
};

} // namespace engine
